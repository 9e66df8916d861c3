/*
 * Builds the SQL and cursor access for DECLARA and ARCHIVO. keyFields fixes the order of the four
 * key columns, and keyCondition, listQuery and the ARCHIVO statements all derive from it, so
 * placeholders ?1..?4 line up with DeclarationKey::values(). Single rows are reached through
 * DeclarationCursor on index IDECLARA; lists and file lines go through statements. The totals
 * travel as one RowColumns table that serves both reading and writing. Statement texts are built
 * once in function-local statics and reused on every call.
 */
#include "declarations/declaration_store.h"

#include "core/texts.h"
#include "deeds/deed_store.h"

#include <QStringList>

namespace declarations::store {

namespace {

// The declaration key's columns, in IDECLARA order.
const QStringList& keyFields() {
    // The position in this list gives each key column its placeholder number in keyCondition, so
    // the order must match DeclarationKey::values().
    static const QStringList fields{field::kAgent, field::kYear, field::kMonth, field::kSequence};
    return fields;
}

// The lines of one declaration in ARCHIVO (?1..?4 the declaration key).
const QString& fileLinesOfDeclaration() {
    // Built with no alias, so the columns are bare; the leading blank lets it follow "DELETE" or a
    // SELECT list directly.
    static const QString sql = QStringLiteral(" FROM ARCHIVO WHERE ") + keyCondition();
    return sql;
}

} // namespace

// Placeholders are numbered from the position in keyFields: with alias "c" the first term is the
// agent column as "c.<agent> = ?1" and the fourth the sequence with ?4; with no alias neither the
// prefix nor the dot is added.
QString keyCondition(const QString& alias) {
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    QStringList terms;
    for (qsizetype i = 0; i < keyFields().size(); ++i)
        terms << QStringLiteral("%1%2 = ?%3").arg(prefix, keyFields()[i]).arg(i + 1);
    return terms.join(QStringLiteral(" AND "));
}

// One table maps each of the 13 members to its DECLARA column; readDeclaration and setTotals both
// use it, so the reads and the writes always cover the same columns.
const RowColumns<DeclarationTotals>& totalsColumns() {
    using R = DeclarationTotals;
    static const RowColumns<R> columns{
        column(&R::deeds, field::kDeeds, "", 0),
        column(&R::annulledDeeds, field::kAnnulledDeeds, "", 0),
        column(&R::paidVouchers, field::kPaidVouchers, "", 0),
        column(&R::certificates, field::kCertificates, "", 0),
        column(&R::firstDeed, field::kFirstDeed, "", 0),
        column(&R::lastDeed, field::kLastDeed, "", 0),
        column(&R::toDeposit, field::kToDeposit, "", 0),
        column(&R::paid, field::kPaid, "", 0),
        column(&R::firstCertificate, field::kFirstCertificate, "", 0),
        column(&R::lastCertificate, field::kLastCertificate, "", 0),
        column(&R::paidInAdvance, field::kPaidInAdvance, "", 0),
        column(&R::collected, field::kCollected, "", 0),
        column(&R::annulledCertificates, field::kAnnulledCertificates, "", 0),
    };
    return columns;
}

// The cursor opens on DECLARA with index IDECLARA, which find() and seek() use to reach a row by
// its key values.
DeclarationCursor::DeclarationCursor(db::Database& d) : db::Cursor(d, kTable, QStringLiteral("IDECLARA")) {}

// An open or find that fails takes the same branch; the cursor's error is copied into `error` in
// both cases, so the caller tells a missing row from a failure by that error.
std::optional<DeclarationRow> readDeclaration(db::Database& d, const DeclarationKey& key, db::Error& error) {
    DeclarationCursor row(d);
    if (!row.isOpen() || !row.find(key.values())) {
        error = row.error();
        return std::nullopt;
    }
    DeclarationRow r;
    r.key = {row.text(field::kAgent), row.int16(field::kYear), row.int16(field::kMonth),
             row.int16(field::kSequence)};
    r.period = row.text(field::kPeriod);
    r.periodNumber = row.int32(field::kPeriodNumber);
    r.dueDate = row.date(field::kDueDate);
    r.presented = row.int16(field::kPresented);
    totalsColumns().readFrom(row, r.totals);
    return r;
}

// The walk seeks the first row whose agent is at or after `agent` and stops at the first row of
// another agent, comparing both with trailing blanks removed: "A1 " and "A1" match. The visits run
// only after the cursor loop has ended.
bool forEachPeriodOf(db::Database& d, const QString& agent, const PeriodVisit& visit, db::Error& error) {
    // All read first: a walk that fails half way visits none.
    std::vector<std::pair<qint32, QString>> periods;
    DeclarationCursor row(d);
    const QString own = withoutTrailingBlanks(agent);
    for (row.seek(">=", {agent}); row.hasRow() && withoutTrailingBlanks(row.text(field::kAgent)) == own;
         row.moveNext())
        periods.emplace_back(row.int32(field::kPeriodNumber), row.text(field::kPeriod));
    // The loop ends on hasRow() false both at the end of the agent's rows and on a failure, so the
    // error flag is checked afterwards.
    if (row.errorFlag()) {
        error = row.error();
        return false;
    }
    for (const auto& [number, period] : periods)
        visit(number, period);
    return true;
}

std::optional<int> countDeeds(db::Database& d, const DeclarationKey& key, db::Error& error) {
    return deed_store::countDeeds(d, {key.agent, key.year, key.month, key.sequence}, error);
}

// MAX over no rows gives NULL, returned as -1; otherwise the 64-bit value is narrowed to qint16.
// Sequences 0 and 2 in the period give 2.
std::optional<qint16> highestSequence(db::Database& d, const QString& agent, qint16 year, qint16 month,
                                      db::Error& error) {
    db::Statement st(d, QStringLiteral("SELECT MAX(%1) FROM DECLARA WHERE %2 = ?1 AND %3 = ?2 AND %4 = ?3")
                            .arg(field::kSequence, field::kAgent, field::kYear, field::kMonth));
    st.bindAll({agent, year, month});
    if (!st.next()) {
        error = st.error();
        return std::nullopt;
    }
    return st.isNull(0) ? qint16(-1) : qint16(st.int64(0));
}

// Only starts the row and sets its columns; the caller still has to write it. The period text and
// number are derived from the key here, so they agree with it.
void addDeclaration(db::Cursor& row, const DeclarationKey& key, const QzDate& dueDate) {
    row.addNew();
    row.set(field::kAgent, key.agent);
    row.set(field::kYear, int(key.year));
    row.set(field::kMonth, int(key.month));
    row.set(field::kSequence, int(key.sequence));
    row.set(field::kPeriod, periodText(key.year, key.month, key.sequence));
    row.set(field::kPeriodNumber, int(periodNumber(key.year, key.month, key.sequence)));
    row.set(field::kDueDate, dueDate);
}

void setPresented(db::Cursor& row, bool presented) {
    // Only 1 or 0 is written, while isPresented accepts exactly 1, so toggling any other stored
    // value yields 1.
    row.set(field::kPresented, presented ? 1 : 0);
}

bool isPresented(const db::Cursor& row) {
    return row.int16(field::kPresented) == 1;
}

void setTotals(db::Cursor& row, const DeclarationTotals& totals) {
    totalsColumns().writeTo(row, totals);
}

// Columns come in order: the key's, the mark, then the totals. "?4 = 1" gates the whole condition:
// any other value binds to an empty result. Rows are ordered by the four key columns.
const QString& listQuery() {
    static const QString sql = [] {
        const QStringList columns = keyFields() + QStringList{field::kPresented,
                                                              field::kCollected,
                                                              field::kPaidInAdvance,
                                                              field::kPaid,
                                                              field::kToDeposit,
                                                              field::kDeeds,
                                                              field::kAnnulledDeeds,
                                                              field::kCertificates,
                                                              field::kAnnulledCertificates,
                                                              field::kPaidVouchers,
                                                              field::kFirstDeed,
                                                              field::kLastDeed,
                                                              field::kFirstCertificate,
                                                              field::kLastCertificate};
        // The engine reads the agent's declarations of those years only, by IDECLARA.
        return QStringLiteral("SELECT %1 FROM DECLARA WHERE ?4 = 1 AND %2 = ?1 AND %3 BETWEEN ?2 AND ?3 "
                              "ORDER BY %4")
            .arg(columns.join(QStringLiteral(", ")), field::kAgent, field::kYear,
                 keyFields().join(QStringLiteral(", ")));
    }();
    return sql;
}

// The old lines are deleted before the new ones are inserted; a failed insert returns false with
// the deletion still pending in the caller's transaction.
bool replaceFileLines(db::Database& d, const DeclarationKey& key, const std::vector<FileLine>& lines,
                      db::Error& error) {
    const QVariantList declaration = key.values();
    if (!d.exec(QStringLiteral("DELETE") + fileLinesOfDeclaration(), declaration)) {
        error = d.lastError();
        return false;
    }
    // %1 expands to the four key columns, so the column list has seven names matching ?1..?7.
    static const QString insertSql =
        QStringLiteral("INSERT INTO ARCHIVO (%1, %2, %3, %4) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .arg(keyFields().join(QStringLiteral(", ")), field::kFileLineNumber, field::kFileLineType,
                 field::kFileLineText);
    db::Statement insert(d, insertSql);
    // The declaration's columns are bound once; each line binds its own three.
    insert.bindAll(declaration);
    // Numbering restarts at 1 on each call: three lines are stored as 1, 2 and 3.
    qint64 number = 0;
    for (const FileLine& line : lines) {
        insert.bind(5, ++number).bind(6, line.type).bind(7, line.text);
        if (!insert.exec()) {
            error = insert.error();
            return false;
        }
        // Keep retains the key bindings ?1..?4, so each line rebinds only ?5..?7.
        insert.reset(db::Statement::Bindings::Keep);
    }
    return true;
}

// `expected` only reserves capacity; the lines come back as many as were read, in line-number
// order.
std::optional<std::vector<FileLine>> readFileLines(db::Database& d, const DeclarationKey& key,
                                                   std::size_t expected, db::Error& error) {
    static const QString sql =
        QStringLiteral("SELECT %1, %2").arg(field::kFileLineType, field::kFileLineText) +
        fileLinesOfDeclaration() + QStringLiteral(" ORDER BY ") + field::kFileLineNumber;
    db::Statement st(d, sql);
    st.bindAll(key.values());
    std::vector<FileLine> lines;
    lines.reserve(expected);
    while (st.next())
        lines.push_back({int(st.int64(0)), st.text(1)});
    // next() returns false both at the end and on a failure, so ok() is what tells them apart.
    if (!st.ok()) {
        error = st.error();
        return std::nullopt;
    }
    return lines;
}

} // namespace declarations::store
