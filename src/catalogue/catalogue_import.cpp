/*
 * Reads a "|"-separated catalogue file into entries and checks every record; only when all of them
 * read are they written into OPERA in one write step. readCatalogueFile walks the file with
 * DelimitedReader and readRecord and keeps one entry per code. applyEntries first collects the
 * stored codes above kHighestReplacedCode and then deletes the codes at or below it. It then runs
 * UPDATE for the collected codes and INSERT for the rest. importCatalogueFile chains the two.
 * Execute asks the host for a file, runs the import, and shows ImportOutcome::message() unless the
 * write step already told the user.
 */
#include "catalogue/catalogue_import.h"

#include "core/delimited_file.h"
#include "core/messages.h"
#include "data/app_database.h"
#include "data/sql_names.h"
#include "data/write_step.h"

#include <QHash>
#include <QSet>

#include <array>
#include <type_traits>

namespace catalogue {

namespace {

// Lines at fault named in a message; the rest are counted.
constexpr int kFaultsShown = 10;

// Gives the singular for one and the plural otherwise: 1 gives "1 registro", 3 gives "3
// registros".
QString recordsText(int n) {
    return n == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(n);
}

QString wrongFieldCount(int line, int fieldCount) {
    return QStringLiteral("Línea %1: tiene %2; un registro del nomenclador tiene %3 campos")
        .arg(line)
        .arg(fieldCount == 1 ? QStringLiteral("1 campo") : QStringLiteral("%1 campos").arg(fieldCount))
        .arg(kFieldCount);
}

// The least magnitude that does not fit the field's size (its digits, of which `decimals`
// stand after the point), in units of the last digit kept: amounts keep four decimals.
qint64 sizeLimit(const FieldInfo& f, int keptDecimals) {
    // Holds 10^0 to 10^15, computed at compile time. The largest index this file reaches is 10 - 2
    // + 4 = 12, for the ten-digit amounts with two decimals.
    constexpr std::array<qint64, 16> kPowersOfTen = [] {
        std::array<qint64, 16> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    // For example, the base aliquot has 6 digits, 4 of them decimals, and four decimals are kept,
    // so the limit is 10^(6-4+4) = 10^6: raw values from -999999 to 999999 fit, which is up to
    // 99.9999. The code has 4 digits and no kept decimals, so its limit is 10^4, which allows
    // -9999 to 9999.
    return kPowersOfTen[size_t(f.digits - f.decimals + keptDecimals)];
}

// The fault of a number that does not fit its field's size (see sizeLimit()).
QString sizeFault(int line, int index, qint64 value, int keptDecimals) {
    const FieldInfo& f = fields()[size_t(index)];
    const qint64 limit = sizeLimit(f, keptDecimals);
    const QString head = QStringLiteral("Línea %1, campo %2: ").arg(line).arg(index + 1);
    // Whole numbers show their range as plain integers; for the one-digit type that is -9 to 9.
    // Amounts show the raw value as a decimal again, together with the count of whole digits
    // allowed.
    if (keptDecimals == 0)
        return head + QStringLiteral("%1 está fuera del rango de %2 (%3 a %4)")
                          .arg(value)
                          .arg(f.name)
                          .arg(1 - limit)
                          .arg(limit - 1);
    return head + QStringLiteral("%1 está fuera del rango de %2 (hasta %3 cifras enteras)")
                      .arg(Money::fromRaw(value).toPlainString(), f.name)
                      .arg(f.digits - f.decimals);
}

// Reads the current record into `e`; the first fault in field order, or an empty text.
QString readRecord(DelimitedReader& r, CatalogueEntry& e) {
    const int line = r.lineNumber();
    // A record with too few fields is rejected at once, before any of its fields is read.
    if (r.fieldCount() < kFieldCount) return wrongFieldCount(line, r.fieldCount());
    QString fault;
    const auto& info = fields();
    // A number that read and does not fit its field's size is the record's fault.
    auto checkSize = [&](int i, qint64 value, int keptDecimals) {
        const qint64 limit = sizeLimit(info[size_t(i)], keptDecimals);
        // Only the first fault is kept. The size check is skipped once the reader has flagged the
        // record, so a field that did not read is reported with the reader's error rather than as
        // out of range.
        if (r.recordOk() && fault.isEmpty() && (value <= -limit || value >= limit))
            fault = sizeFault(line, i, value, keptDecimals);
    };
    visitFields(e, [&](int i, auto& member) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, QString>) {
            member = r.text(i, info[size_t(i)].width);
        } else if constexpr (std::is_same_v<T, Money>) {
            member = r.money(i);
            // Money keeps four decimals, so its raw value is measured against a limit scaled by
            // 10^4.
            checkSize(i, member.raw(), 4);
        } else {
            const qint64 v = r.integer(i);
            checkSize(i, v, 0);
            // The check runs on the 64-bit value before it is cut to qint16, so an oversized
            // number is reported rather than wrapped.
            member = qint16(v);
        }
        // After each field, a reader error not yet reported becomes the fault, so the first
        // failing field in field order decides the message.
        if (fault.isEmpty() && !r.recordOk()) fault = r.recordError();
    });
    if (!fault.isEmpty()) return fault;
    // A trailing "|" leaves an empty 40th field; anything written beyond the 39th field is
    // a layout this program does not know (a text holding "|", or more fields).
    for (int i = kFieldCount; i < r.fieldCount(); ++i)
        if (!r.rawField(i).trimmed().isEmpty()) return wrongFieldCount(line, r.fieldCount());
    return QString();
}

// The placeholders ?1 to ?39 follow field order, matching the i + 1 positions that bindEntry
// binds.
QString insertSql() {
    QStringList names, marks;
    for (int i = 0; i < kFieldCount; ++i) {
        names << sqlnames::quote(fields()[size_t(i)].name);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(sqlnames::quote(kTable), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Every field but the code, which is ?1.
QString updateSql() {
    // The placeholders keep their field positions (?2 to ?39), with ?1 as the code in the WHERE
    // clause, so the same bindEntry serves both statements.
    QStringList sets;
    for (int i = 1; i < kFieldCount; ++i)
        sets << QStringLiteral("%1 = ?%2").arg(sqlnames::quote(fields()[size_t(i)].name)).arg(i + 1);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?1")
        .arg(sqlnames::quote(kTable), sets.join(QStringLiteral(", ")), sqlnames::quote(fields()[0].name));
}

// Money members are bound through db::toStorage, texts as they are, and qint16 members widened to
// int.
void bindEntry(db::Statement& st, const CatalogueEntry& e) {
    visitFields(e, [&](int i, const auto& member) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, Money>)
            st.bind(i + 1, db::toStorage(member));
        else if constexpr (std::is_same_v<T, QString>)
            st.bind(i + 1, member);
        else
            st.bind(i + 1, int(member));
    });
}

// The outcome of a file that cannot be read as text (the reader's status).
ImportStatus unreadable(int readerStatus) {
    // Every reader status other than CannotOpen is reported as NotText.
    return readerStatus == DelimitedReader::CannotOpen ? ImportStatus::CannotOpen : ImportStatus::NotText;
}

ImportOutcome writeFailed(const db::Error& error) {
    ImportOutcome o;
    o.status = ImportStatus::WriteFailed;
    o.error = error;
    return o;
}

} // namespace

QString ImportOutcome::message() const {
    const QString unchanged = QStringLiteral("El nomenclador no se modificó.");
    auto withFaults = [&](const QString& head) {
        QString text = QStringLiteral("Error de Importación\n") + head + u'\n';
        // At most kFaultsShown faults are listed; with 13 faults, 10 lines are shown followed by
        // "… y 3 más".
        text += QStringList(faults.mid(0, kFaultsShown)).join(u'\n');
        if (faults.size() > kFaultsShown)
            text += QStringLiteral("\n… y %1 más").arg(faults.size() - kFaultsShown);
        return text + u'\n' + unchanged;
    };
    switch (status) {
    case ImportStatus::Imported:
        return QStringLiteral("Actualizado!");
    case ImportStatus::Cancelled:
        return QStringLiteral("Cancela");
    case ImportStatus::CannotOpen:
        return QStringLiteral("Error de Apertura");
    case ImportStatus::NotText:
        return QStringLiteral("Error de Importación\nEl archivo no es un archivo de texto.\n") + unchanged;
    case ImportStatus::NoRecords:
        return QStringLiteral("Error de Importación\nEl archivo no tiene ningún registro.\n") + unchanged;
    case ImportStatus::OtherKind:
        return withFaults(QStringLiteral("El archivo no es un nomenclador de operaciones: ningún registro "
                                         "tiene los 39 campos separados por \"|\" que se esperan."));
    case ImportStatus::BadRecords:
        return withFaults(recordsText(int(faults.size())) +
                          (faults.size() == 1 ? QStringLiteral(" del archivo no se puede leer:")
                                              : QStringLiteral(" del archivo no se pueden leer:")));
    case ImportStatus::WriteFailed:
        return QStringLiteral("Error de Importación\nNo se pudo grabar el nomenclador (error %1: %2).\n")
                   .arg(error.number)
                   .arg(error.text.isEmpty() ? db::errorText(error.number) : error.text) +
               unchanged;
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

// Writes the counterpart of readRecord: members in field order, qint16 as a decimal number, Money
// in plain point notation, and texts unchanged.
QString recordLine(const CatalogueEntry& e) {
    QStringList f;
    visitFields(e, [&](int, const auto& member) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, qint16>)
            f << QString::number(member);
        else if constexpr (std::is_same_v<T, Money>)
            f << member.toPlainString();
        else
            f << member;
    });
    return f.join(u'|');
}

ImportOutcome readCatalogueFile(const QString& path, std::vector<CatalogueEntry>& entries) {
    // The vector is emptied first, so it never carries entries from an earlier call.
    entries.clear();
    ImportOutcome o;
    DelimitedReader r;
    if (r.open(path, u'|') != DelimitedReader::Opened) {
        o.status = unreadable(r.status());
        return o;
    }
    QHash<qint16, size_t> positionOf; // code -> its place in `entries`
    int good = 0;
    while (r.next()) {
        ++o.records;
        CatalogueEntry e;
        const QString fault = readRecord(r, e);
        if (!fault.isEmpty()) {
            o.faults << fault;
            continue;
        }
        ++good;
        // A repeated code overwrites the earlier entry in place, so it keeps its first position
        // but takes its later values. For example, records with codes 12, 30 and 12 yield two
        // entries, 12 and then 30, where 12 holds its second record's values and repeated is 1.
        const auto known = positionOf.constFind(e.code);
        if (known != positionOf.constEnd()) {
            ++o.repeated;
            entries[*known] = std::move(e);
        } else {
            positionOf.insert(e.code, entries.size());
            entries.push_back(std::move(e));
        }
    }
    // A NUL or a failed read further on makes the file as unreadable as at its start.
    if (r.status() != DelimitedReader::Opened)
        o.status = unreadable(r.status());
    else if (o.records == 0)
        o.status = ImportStatus::NoRecords;
    else if (good == 0)
        o.status = ImportStatus::OtherKind;
    else if (!o.faults.isEmpty())
        o.status = ImportStatus::BadRecords;
    // Any outcome other than Imported hands back an empty vector, so a partly checked file can
    // never reach applyEntries through this path.
    if (!o.ok()) entries.clear();
    return o;
}

ImportOutcome applyEntries(db::Database& d, const std::vector<CatalogueEntry>& entries,
                           const ImportProgress& progress) {
    const int total = int(entries.size());
    // Returning an error state from this function ends the write step, and it reports the error
    // through state.
    const db::WriteState state = db::runWriteStep(d, [&](db::Database&) {
        // The codes above 9000 already stored keep their rows and take the file's values.
        QSet<qint16> storedHigh;
        {
            // The codes above the limit are read before anything changes. This lets the loop tell
            // which rows still exist and must be updated, because the unique code index would
            // refuse an insert for them.
            db::Statement high(d, QStringLiteral("SELECT %1 FROM %2 WHERE %1 > ?1")
                                      .arg(sqlnames::quote(fields()[0].name), sqlnames::quote(kTable)));
            high.bind(1, int(kHighestReplacedCode));
            while (high.next())
                storedHigh.insert(qint16(high.int64(0)));
            // The read can fail part way; its error ends the step before the delete runs.
            if (!high.ok()) return db::WriteState::from(high.error());
        }
        if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE %2 <= ?1")
                        .arg(sqlnames::quote(kTable), sqlnames::quote(fields()[0].name)),
                    {int(kHighestReplacedCode)}))
            return db::WriteState::from(d.lastError());

        // Each statement is prepared once and reused for every row.
        db::Statement insert(d, insertSql());
        if (!insert.ok()) return db::WriteState::from(insert.error());
        db::Statement update(d, updateSql());
        if (!update.ok()) return db::WriteState::from(update.error());
        for (int i = 0; i < total; ++i) {
            const CatalogueEntry& e = entries[size_t(i)];
            db::Statement& st = storedHigh.contains(e.code) ? update : insert;
            bindEntry(st, e);
            const bool written = st.exec();
            // The error is copied before reset(), so the reason for a failure survives the reset
            // that readies the statement for its next binding.
            const db::Error failure = st.error();
            st.reset();
            if (!written) return db::WriteState::from(failure);
            // Progress is reported after each row: with 800 entries, the calls run from (1, 800)
            // to (800, 800).
            if (progress) progress(i + 1, total);
        }
        return db::WriteState::done();
    });
    if (!state.ok()) {
        ImportOutcome o = writeFailed(state.error());
        // Copying the flag lets Execute skip a second message box when the wait has already spoken
        // to the user.
        o.userTold = state.told;
        return o;
    }
    ImportOutcome o;
    o.records = total;
    return o;
}

ImportOutcome importCatalogueFile(const QString& path, const ImportProgress& progress) {
    std::vector<CatalogueEntry> entries;
    ImportOutcome read = readCatalogueFile(path, entries);
    if (!read.ok()) return read;
    ImportOutcome written = applyEntries(db::appDb(), entries, progress);
    // The read's counts replace the total that applyEntries set. That total counts unique codes,
    // whereas records counts every record of the file, repeats included.
    written.records = read.records;
    written.repeated = read.repeated;
    return written;
}

} // namespace catalogue

namespace PIMPORTANOMEN_MOD {

// A cancelled dialog becomes a Cancelled outcome and no import runs. A chosen path is trimmed
// before it is read. The host's busy state is cleared after the message box.
void Execute(ProcedureHost& host) {
    const std::optional<QString> file =
        host.openFile({QStringLiteral("ACTUALIZACION DE NOMENCLADOR DE OPERACIONES"),
                       QStringLiteral("C:\\NOVAL"), QStringLiteral("TXT")});
    catalogue::ImportOutcome outcome;
    if (!file) {
        outcome.status = catalogue::ImportStatus::Cancelled;
    } else {
        // No hourglass: the windows are only let repaint now and then as the rows are written.
        outcome = catalogue::importCatalogueFile(
            file->trimmed(), [&host](int written, int total) { host.progress(written, total); });
    }
    if (!outcome.userTold) Msg::box(outcome.message(), Msg::OkOnly | Msg::Information);
    host.busy(false);
}

} // namespace PIMPORTANOMEN_MOD
