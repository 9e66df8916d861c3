/*
 * Reads a whole due-date file into records, merges repeated keys in memory, and applies the result
 * to the table in one write step. readDueDate parses one record's key fields, due date and text
 * through the shared DelimitedReader. keyOf packs a key into one 64-bit number, used both for the
 * merge and for matching the stored rows. Inside the write step the stored dates are read first;
 * each merged record is then skipped, updated or inserted by comparing date storage texts. The
 * PIMPORTAVENC_MOD entry point chooses the file and reports the outcome through its flag.
 */
#include "reference/due_date_import.h"

#include "data/database.h"
#include "data/write_step.h"
#include "reference/calendar_store.h"

#include <QHash>

#include <limits>
#include <vector>

namespace reference {

namespace {

const QString kKind = QStringLiteral("vencimientos");
// Texts longer than this are cut when read.
constexpr int kTextWidth = 16;

struct DueDateRecord {
    qint16 year = 0;
    qint16 month = 0;
    qint16 day = 0;
    QzDate dueDate;
    QString text;

    qint64 key() const;
};

// Year, month and due day as one number, for lookups in memory.
qint64 keyOf(qint64 year, qint64 month, qint64 day) {
    // Month and day each take 16 bits as unsigned values, and year takes the bits above them. For
    // example, 2024/3/15 gives (2024<<32)|(3<<16)|15. Stored rows are packed the same way, so both
    // lookups agree.
    return (year << 32) | (qint64(quint16(month)) << 16) | quint16(day);
}

qint64 DueDateRecord::key() const {
    return keyOf(year, month, day);
}

// A key field: a whole number of 16 bits.
std::optional<qint16> readKeyField(DelimitedReader& reader, int field, QString& error) {
    // Only a field that is present but blank gets this message; other failures come from
    // reader.integer through recordOk.
    if (field < reader.fieldCount() && reader.rawField(field).trimmed().isEmpty()) {
        error = fieldError(reader, field, QStringLiteral("falta el número"));
        return std::nullopt;
    }
    const qint64 value = reader.integer(field);
    // The reader has already recorded its own error for a text that is not a number.
    if (!reader.recordOk()) return std::nullopt;
    // For example, 40000 reads as a number but is above 32767 and is refused.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max()) {
        error = fieldError(reader, field, QStringLiteral("número fuera de rango"));
        return std::nullopt;
    }
    return qint16(value);
}

std::optional<DueDateRecord> readDueDate(DelimitedReader& reader, QString& error) {
    DueDateRecord r;
    qint16* const keys[] = {&r.year, &r.month, &r.day};
    // Fields 0 to 2 hold the year, the month and the due day, in that order.
    for (int field = 0; field < 3; ++field) {
        const auto value = readKeyField(reader, field, error);
        if (!value) return std::nullopt;
        *keys[field] = *value;
    }
    r.dueDate = reader.date(3, QStringLiteral("dmy"), u'/');
    if (!reader.recordOk()) return std::nullopt;
    // An empty field reads as the empty date, which is a fault in the import.
    if (r.dueDate.isEmpty()) {
        error = fieldError(reader, 3, QStringLiteral("falta la fecha de vencimiento"));
        return std::nullopt;
    }
    r.text = reader.text(4, kTextWidth);
    if (!reader.recordOk()) return std::nullopt;
    return r;
}

} // namespace

ImportResult importDueDateFile(const QString& path, const RecordShown& shown) {
    std::vector<DueDateRecord> records;
    // The whole file is checked before anything is written; a result not to be applied is returned
    // unchanged.
    ImportResult result = readWholeFile<DueDateRecord>(path, kKind, readDueDate, records);
    if (!result.applied()) return result;

    // One entry per key in the order of its first record: that record's text, the last
    // record's date.
    std::vector<DueDateRecord> merged;
    QHash<qint64, qsizetype> position;
    for (const DueDateRecord& r : records) {
        const auto at = position.constFind(r.key());
        if (at == position.constEnd()) {
            position.insert(r.key(), qsizetype(merged.size()));
            merged.push_back(r);
        } else {
            // For example, key A at 1/3 with text X followed by key A at 5/3 with text Y gives one
            // entry with date 5/3 and text X.
            merged[size_t(*at)].dueDate = r.dueDate;
        }
    }

    return applyInOneStep(result, kKind, [&](db::Database& d, int& added, int& updated) {
        // The stored keys with their dates as stored, read once under the write lock.
        QHash<qint64, QString> stored;
        db::Statement rows(d, storedDueDatesQuery());
        while (rows.next())
            stored.insert(keyOf(rows.int64(0), rows.int64(1), rows.int64(2)),
                          rows.isNull(3) ? QzDate().toStorage() : rows.text(3));
        if (!rows.ok()) {
            return db::WriteState::from(rows.error());
        }
        db::Statement change(d, changeDueDateSql());
        db::Statement insert(d, insertDueDateSql());
        for (const DueDateRecord& r : merged) {
            if (shown) shown(QStringLiteral("Texto ") + r.text);
            const QString date = r.dueDate.toStorage();
            const auto before = stored.constFind(r.key());
            const bool found = before != stored.constEnd();
            // A stored key keeps its text; only a changed date is written.
            if (found && *before == date) continue;
            db::Statement& write = found ? change : insert;
            write.reset();
            // Both statements take the key and date as parameters 1 to 4; only the insert also
            // takes the text, as parameter 5.
            write.bindAll({r.year, r.month, r.day, date});
            if (!found) write.bind(5, r.text);
            if (!write.exec()) {
                return db::WriteState::from(write.error());
            }
            // The counts reach the caller through applyInOneStep's added and updated.
            ++(found ? updated : added);
        }
        return db::WriteState::done();
    });
}

} // namespace reference

namespace PIMPORTAVENC_MOD {

reference::ImportResult Execute(ProcedureHost& host, qint16& flag, const reference::RecordShown& shown) {
    // flag starts at 1, so a cancelled choice or an import that is not applied leaves it there.
    flag = 1;
    const auto file =
        reference::chooseImportFile(host, QStringLiteral("ACTUALIZACION DE TABLAS DE VENCIMIENTOS"));
    // When no file is chosen, a default ImportResult is returned without importing.
    if (!file) return {};
    const reference::ImportResult result = reference::importDueDateFile(*file, shown);
    if (result.applied()) flag = 0;
    return result;
}

} // namespace PIMPORTAVENC_MOD
