/*
 * Gives the rest of the program access to the deed register, PERCABE. It builds the SQL pieces
 * that name the deed key: conditions, joins, ORDER BY lists and select lists. It reads and writes
 * headers through HeaderCursor or prepared statements, and copies a declaration's headers and
 * lines into another sequence. keyFields() fixes the key's column order for keyAt, keyCondition,
 * keyJoin, keyOrder and headerSelectList, so a statement read by position must select the key's
 * six columns first, in that order. The setters act on a cursor's pending row and leave edit() and
 * update() to the caller. headerStep reads the line count before it positions the header cursor,
 * then hands both to the step.
 */
#include "deeds/deed_store.h"

#include "agents/agent_store.h"
#include "core/clock.h"
#include "data/app_database.h"
#include "data/layout.h"
#include "deeds/line_store.h"

#include <QStringList>

namespace deed_store {

namespace {

// The deed key's columns, in table order (built at first use: the statements of other
// files' statics are built from it).
const QStringList& keyFields() {
    // The agent must stay first: keyOrder drops it with mid(1), and keyAt(Statement) reads
    // positions 0 to 5 in this order.
    static const QStringList fields{field::kAgent, field::kProtocol, field::kNumber,
                                    field::kYear,  field::kBis,      field::kSequence};
    return fields;
}

// The order of IPERCABE over headers aliased h.
const QString kKeyOrder = QStringLiteral(" ORDER BY ") + keyOrder(QStringLiteral("h"));

// The key of the current row of a cursor or statement that reads the key's columns first.
DeedKey keyAt(const db::Cursor& row) {
    // Reads the key by column name, so the cursor's column order does not matter here.
    return DeedKey{row.text(field::kAgent), row.text(field::kProtocol), row.int32(field::kNumber),
                   row.int16(field::kYear), row.int16(field::kBis),     row.int16(field::kSequence)};
}
// Reads by position, not name: columns 0 and 1 are text, and 2 to 5 are read as 64-bit numbers and
// narrowed to the key's sizes.
DeedKey keyAt(const db::Statement& row) {
    return DeedKey{row.text(0),          row.text(1),          qint32(row.int64(2)),
                   qint16(row.int64(3)), qint16(row.int64(4)), qint16(row.int64(5))};
}

// The key's and the header's columns for a SELECT over headers aliased h.
QString headerSelectList() {
    // The key columns come first so that keyAt(Statement) finds them at positions 0 to 5. The
    // header columns follow, and placesIn locates them by name.
    QStringList fields = keyFields() + headerColumns().baseFields();
    for (QString& f : fields)
        f.prepend(QStringLiteral("h."));
    return fields.join(QStringLiteral(", "));
}

// The copy of the rows of `table` that a statement selects (rows aliased `alias`): the
// column list of the table and, for each column, the value of the copy: `?5` (the new
// sequence) for the columns in `renumbered`, the source's value otherwise, an unset
// one as the empty value of its kind.
struct CopyColumns {
    QString targets, values;
};

// Targets and values are built in the same loop, so the n-th value always fills the n-th column.
// The column list comes from the layout's definition of the table, not from the database.
CopyColumns copyColumns(const QString& table, const QString& alias, const QStringList& renumbered) {
    QStringList targets, values;
    for (const db::FieldDef& f : db::findTable(table)->fields) {
        const QString name = db::quoteName(f.name);
        targets << name;
        // The match ignores case because callers may spell the same column differently, as in
        // PCABESSEC and PCabEsSec. SQL column names ignore case as well.
        if (renumbered.contains(f.name, Qt::CaseInsensitive))
            values << QStringLiteral("?5");
        else
            values << QStringLiteral("IFNULL(%1.%2, %3)").arg(alias, name, db::emptyLiteral(f.kind));
    }
    return {targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))};
}

// ?1..?4: agent, year, month, previous sequence; ?5: the new sequence.
QString headerCopySql() {
    // Both the deed's sequence and its declaration sequence take ?5, so each copy falls under the
    // new sequence's key and belongs to the new declaration.
    const CopyColumns c = copyColumns(QStringLiteral("PERCABE"), QStringLiteral("h"),
                                      {field::kSequence, field::kDeclarationSeq});
    // INSERT OR IGNORE keeps any row whose key is already taken. The ORDER BY puts the sequence
    // last, so among sources that map to one key, the lowest sequence is inserted first and the
    // rest are ignored.
    return QStringLiteral("INSERT OR IGNORE INTO PERCABE (%1) SELECT %2 FROM PERCABE h WHERE %3 "
                          "ORDER BY h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, h.PCABESSEC")
        .arg(c.targets, c.values, declarationCondition(QStringLiteral("h")));
}

// The lines of each header copied, under its own key whatever its sequence (a bis deed
// keeps the sequence of the deed it continues), so each copy holds the lines its count
// and total sum. Where two headers of the declaration differ only in their sequence,
// their copies share one key: it holds the header copied first (the lower sequence),
// and so that one's lines only.
QString lineCopySql() {
    // Only the sequence is renumbered: every other column of a line, including its agent,
    // protocol, number, year and bis, keeps the source's value.
    const CopyColumns c =
        copyColumns(QStringLiteral("PERDETA"), QStringLiteral("l"), {QStringLiteral("PCabEsSec")});
    // The join ties each line to its header on all six key columns. Ordering by l.rowid keeps each
    // deed's lines in their stored order.
    return QStringLiteral("INSERT OR IGNORE INTO PERDETA (%1) SELECT %2 FROM PERDETA l JOIN PERCABE h "
                          "ON l.MaeAgente = h.MaeAgente AND l.PCabEsPro = h.PCabEsPro "
                          "AND l.PCabEsNro = h.PCabEsNro AND l.PCabEsAno = h.PCabEsAno "
                          "AND l.PCabEsBis = h.PCabEsBis AND l.PCABESSEC = h.PCABESSEC "
                          "WHERE %3 AND NOT EXISTS (SELECT 1 FROM PERCABE o WHERE %4 "
                          "AND o.MaeAgente = h.MaeAgente AND o.PCabEsPro = h.PCabEsPro "
                          "AND o.PCabEsNro = h.PCabEsNro AND o.PCabEsAno = h.PCabEsAno "
                          "AND o.PCabEsBis = h.PCabEsBis AND o.PCABESSEC < h.PCABESSEC) "
                          "ORDER BY h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, l.rowid")
        .arg(c.targets, c.values, declarationCondition(QStringLiteral("h")),
             declarationCondition(QStringLiteral("o")));
}

} // namespace

db::Database& database() {
    return db::appDb();
}

// The placeholders follow DeedKey::values(). Statements that need more values bind them from ?7
// on, as setAnnulmentMark does.
const QString kKeyCondition =
    QStringLiteral("MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND "
                   "PCabEsBis = ?5 AND PCabEsSec = ?6");

QString keyCondition(const QString& alias) {
    QStringList terms;
    // The second arg() fills %3, the lowest marker left. For alias d, term i reads "d.<i-th key
    // column> = ?<i+1>".
    for (qsizetype i = 0; i < keyFields().size(); ++i)
        terms << QStringLiteral("%1.%2 = ?%3").arg(alias, keyFields()[i]).arg(i + 1);
    return terms.join(QStringLiteral(" AND "));
}

QString keyJoin(const QString& a, const QString& b) {
    QStringList terms;
    // %1 is the column, %2 is b and %3 is a, so each term reads "b.col = a.col".
    for (const QString& f : keyFields())
        terms << QStringLiteral("%2.%1 = %3.%1").arg(f, b, a);
    return terms.join(QStringLiteral(" AND "));
}

QString declarationCondition(const QString& alias) {
    // Any statement that uses this condition must bind the declaration's four values first.
    // copyToSequence adds the new sequence as ?5.
    return QStringLiteral("%1.%2 = ?1 AND %1.%3 = ?2 AND %1.%4 = ?3 AND %1.%5 = ?4")
        .arg(alias, field::kAgent, field::kDeclarationYear, field::kDeclarationMonth, field::kDeclarationSeq);
}

QString keyOrder(const QString& alias) {
    QStringList columns;
    // The agent is left out. Each statement here that orders by this list, through kKeyOrder, is
    // limited to one agent.
    for (const QString& f : keyFields().mid(1))
        columns << alias + u'.' + f;
    return columns.join(QStringLiteral(", "));
}

const RowColumns<DeedHeaderRow>& headerColumns() {
    using R = DeedHeaderRow;
    static const RowColumns<R> columns{
        column(&R::declarationYear, field::kDeclarationYear, "", 0),
        column(&R::declarationMonth, field::kDeclarationMonth, "", 0),
        column(&R::declarationSeq, field::kDeclarationSeq, "", 0),
        column(&R::date, field::kDate, "", 0),
        column(&R::dateMonth, field::kDateMonth, "", 0),
        column(&R::dateYear, field::kDateYear, "", 0),
        column(&R::total, field::kTotal, "", 0),
        column(&R::lineCount, field::kLineCount, "", 0),
        column(&R::annulled, field::kAnnulled, "", 0),
        column(&R::storedOn, field::kStoredOn, "", 0),
        column(&R::printed, field::kPrinted, "", 0),
        column(&R::voucher, field::kVoucher, "", 0),
        column(&R::voucherPaidOn, field::kVoucherPaidOn, "", 0),
        column(&R::settlementNumber, field::kSettlementNumber, "", 0),
        column(&R::settlementYear, field::kSettlementYear, "", 0),
        column(&R::certificateNumber, field::kCertificateNumber, "", 0),
        column(&R::certificateYear, field::kCertificateYear, "", 0),
        column(&R::taxpayer, field::kTaxpayer, "", 0),
        column(&R::cuit, field::kCuit, "", 0),
        column(&R::name, field::kName, "", 0),
    };
    return columns;
}

// The cursor runs over PERCABE in the order of index IPERCABE. find() takes the six key values of
// DeedKey::values().
HeaderCursor::HeaderCursor(db::Database& d)
    : db::Cursor(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE")) {}

DeedHeaderRow headerAt(const db::Cursor& header) {
    DeedHeaderRow row;
    // Reads the key by name first, then the remaining header columns through headerColumns().
    row.key = keyAt(header);
    headerColumns().readFrom(header, row);
    return row;
}

std::optional<DeedHeaderRow> readHeader(db::Database& d, const DeedKey& key, db::Error& error) {
    HeaderCursor header(d);
    // When the header is missing, error receives the cursor's error, which may be empty: the
    // result is then nothing without an error.
    if (header.isOpen() && header.find(key.values())) return headerAt(header);
    error = header.error();
    return std::nullopt;
}

namespace {
// The columns of the declaration's deeds, in the order DeclarationDeed reads them.
enum DeclarationColumn {
    // Each value is the position of its column in forEachDeedOf's SELECT list, which must keep
    // this order. The agent is not selected.
    kProtocol,
    kNumber,
    kYear,
    kBis,
    kSequence,
    kDate,
    kDateYear,
    kTotal,
    kAnnulled,
    kVoucher,
    kVoucherPaidOn,
    kSettlementNumber,
    kSettlementYear,
    kCertificateNumber,
    // This is the last column, the certificate's annulment expression supplied by
    // certificate_store.
    kCertificateAnnulled,
};
} // namespace

DeedKey DeclarationDeed::key() const {
    // The agent comes from the declaration handed to the constructor, not from the row.
    return DeedKey{agent_,
                   protocol(),
                   number(),
                   qint16(row_.int64(kYear)),
                   qint16(row_.int64(kBis)),
                   qint16(row_.int64(kSequence))};
}
qint32 DeclarationDeed::number() const {
    return qint32(row_.int64(kNumber));
}
QString DeclarationDeed::protocol() const {
    return row_.text(kProtocol);
}
QzDate DeclarationDeed::date() const {
    return QzDate::fromStorage(row_.text(kDate));
}
qint16 DeclarationDeed::dateYear() const {
    return qint16(row_.int64(kDateYear));
}
Money DeclarationDeed::total() const {
    return Money::fromRaw(row_.int64(kTotal));
}
QString DeclarationDeed::annulledMark() const {
    return withoutTrailingBlanks(row_.text(kAnnulled));
}
bool DeclarationDeed::isAnnulled() const {
    // Only trailing spaces are removed, so "S " counts as annulled while " S" and "s" do not.
    QByteArrayView mark = row_.utf8(kAnnulled);
    while (mark.endsWith(' '))
        mark.chop(1);
    return mark == "S";
}
qint32 DeclarationDeed::voucher() const {
    return qint32(row_.int64(kVoucher));
}
QzDate DeclarationDeed::voucherPaidOn() const {
    return QzDate::fromStorage(row_.text(kVoucherPaidOn));
}
qint32 DeclarationDeed::settlementNumber() const {
    return qint32(row_.int64(kSettlementNumber));
}
qint16 DeclarationDeed::settlementYear() const {
    return qint16(row_.int64(kSettlementYear));
}
qint32 DeclarationDeed::certificateNumber() const {
    return qint32(row_.int64(kCertificateNumber));
}
bool DeclarationDeed::certificateAnnulled() const {
    // Only the value 1 counts as annulled; any other value does not.
    return row_.int64(kCertificateAnnulled) == 1;
}

bool forEachDeedOf(db::Database& d, const DeedsDeclaration& declaration, const DeedVisit& visit,
                   db::Error& error) {
    // The static join and SQL are built on the first call and reused afterwards. The join reads
    // certificates for the headers aliased h.
    static const certificate_store::HeaderCertificateJoin certificate =
        certificate_store::annulmentOfHeaders(QStringLiteral("h"));
    static const QString sql =
        QStringLiteral("SELECT h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, h.PCABESSEC, "
                       "h.PCabFecha, h.PCabAno, h.PCabTotalSel, h.PCabAnula, h.PCabBoleta, "
                       "h.PCabBolFPago, h.PCabBolNLiq, h.PCabBolALiq, h.PCabNroCons, ") +
        certificate.annulled + QStringLiteral(" FROM PERCABE h") + certificate.join +
        QStringLiteral(" WHERE ") + declarationCondition(QStringLiteral("h")) + kKeyOrder;
    db::Statement st(d, sql);
    st.bindAll(declaration.values());
    // A single DeclarationDeed views the statement, so each next() moves it to the following row.
    // A visitor must not keep it after its call returns.
    const DeclarationDeed deed(st, declaration.agent);
    while (st.next())
        visit(deed);
    // If the statement fails partway, the loop ends and false is returned, even though some deeds
    // have already been visited.
    error = st.error();
    return !error;
}

std::optional<int> countDeeds(db::Database& d, const DeedsDeclaration& declaration, db::Error& error) {
    const auto count = db::singleNumber(d,
                                        QStringLiteral("SELECT COUNT(*) FROM PERCABE h WHERE ") +
                                            declarationCondition(QStringLiteral("h")),
                                        declaration.values(), error);
    if (!count) return std::nullopt;
    return int(*count);
}

QList<DeedHeaderRow> headersOfCertificate(db::Database& d, const QString& agent, qint16 year, qint32 number,
                                          qint16 sequence, db::Error& error) {
    // headerSelectList puts the key first, which keyAt(st) relies on. The certificate's year,
    // number and sequence then pick the headers.
    db::Statement st(d,
                     QStringLiteral("SELECT ") + headerSelectList() +
                         QStringLiteral(" FROM PERCABE h WHERE h.MaeAgente = ?1 AND h.PCabAnoCons = ?2 AND "
                                        "h.PCabNroCons = ?3 AND h.PCabEsSec = ?4") +
                         kKeyOrder);
    st.bindAll({agent, year, number, sequence});
    // The column positions are found once, before the loop, and reused for every row.
    const std::vector<int> at = headerColumns().placesIn(st);
    QList<DeedHeaderRow> rows;
    while (st.next()) {
        DeedHeaderRow row;
        row.key = keyAt(st);
        headerColumns().readFrom(st, at, row);
        rows.append(row);
    }
    error = st.error();
    // A read that fails partway returns no rows, only the error.
    if (error) rows.clear();
    return rows;
}

db::Error copyToSequence(db::Database& d, const DeedsDeclaration& from, qint16 sequence) {
    // There are five parameters: ?1 to ?4 are the source declaration and ?5 is the new sequence.
    // For example, a header of declaration sequence 1 copied with sequence 2 gets deed sequence 2
    // and DecSec 2.
    const QVariantList parameters = from.values() << sequence;
    // Headers are copied before lines. If the header copy fails, the line copy does not run and
    // the database's last error is returned.
    if (!d.exec(headerCopySql(), parameters) || !d.exec(lineCopySql(), parameters)) return d.lastError();
    return {};
}

void setKey(db::Cursor& row, const DeedKey& key) {
    row.set(field::kAgent, key.agent);
    row.set(field::kProtocol, key.protocol);
    // The narrower key fields are widened to int before they are set.
    row.set(field::kNumber, int(key.number));
    row.set(field::kYear, int(key.year));
    row.set(field::kBis, int(key.bis));
    row.set(field::kSequence, int(key.sequence));
}

db::Error markCertificatePrinted(db::Database& d, const DeedKey& key) {
    HeaderCursor header(d);
    if (!header.find(key.values())) return header.error(); // no such deed: nothing to mark
    if (header.edit()) {
        header.set(field::kPrinted, 1);
        if (header.update()) return {};
    }
    return header.error();
}

std::optional<QList<CertificateMark>> certificatesOf(db::Database& d, const DeedKey& key, db::Error& error) {
    // The key's sequence is not bound, so rows of every sequence of the same deed match.
    db::Statement rows(d,
                       QStringLiteral("SELECT PCabAnoCons, PCabNroCons FROM PERCABE WHERE MaeAgente = ?1 AND "
                                      "PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND "
                                      "PCabEsBis = ?5 ORDER BY PCabEsSec"));
    rows.bindAll({key.agent, key.protocol, key.number, key.year, key.bis});
    QList<CertificateMark> marks;
    while (rows.next())
        if (const CertificateMark c{qint32(rows.int64(1)), qint16(rows.int64(0))}; c.year != 0)
            marks.append(c);
    // Failure is checked after the loop, because next() also returns false when it fails.
    if (!rows.ok()) {
        error = rows.error();
        return std::nullopt;
    }
    return marks;
}

db::Error stampCertificate(db::Database& d, const DeedKey& key, const CertificateMark& certificate) {
    HeaderCursor header(d);
    if (!header.find(key.values()))
        return header.error() ? header.error() : db::makeError(db::ErrNoCurrentRecord);
    if (!header.edit()) return header.error();
    header.set(QStringLiteral("PCabAnoCons"), int(certificate.year));
    header.set(QStringLiteral("PCabNroCons"), int(certificate.number));
    if (!header.update()) return header.error();
    return {};
}

std::optional<qint32> highestVoucher(db::Database& d, const QString& agent, db::Error& error) {
    db::Cursor byVoucher(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABUSU2"));
    // Takes the voucher on the first row that index IPERCABUSU2 yields for the agent. With no row,
    // it returns 0.
    const qint32 highest =
        byVoucher.isOpen() && byVoucher.find({agent}) ? byVoucher.int32(QStringLiteral("PCabBoleta")) : 0;
    // A missing row is not an error; only a cursor that is closed or failed returns nothing.
    if (!byVoucher.isOpen() || byVoucher.error()) {
        error = byVoucher.error();
        return std::nullopt;
    }
    return highest;
}

void setVoucher(db::Cursor& header, qint32 number) {
    header.set(QStringLiteral("PCabBoleta"), int(number));
}

void setVoucherPayment(db::Cursor& header, const QzDate& paidOn, qint16 settlementYear,
                       qint32 settlementNumber) {
    header.set(QStringLiteral("PCabBolFPago"), paidOn);
    header.set(QStringLiteral("PCabBolALiq"), int(settlementYear));
    header.set(QStringLiteral("PCabBolNLiq"), int(settlementNumber));
}

DeedWriteState runHeaderStep(const DeedKey& key, const HeaderStep& step) {
    // Runs headerStep on the application database, inside a write step opened by runWriteStep.
    return db::runWriteStep(database(), [&](db::Database& d) { return headerStep(d, key, step); });
}

DeedWriteState headerStep(db::Database& d, const DeedKey& key, const HeaderStep& step) {
    db::Error error;
    // The lines are counted before the header cursor is positioned. If either read fails, the
    // function returns DeedWriteState::from(error) and `step` does not run.
    const auto count = line_store::countLines(d, key, error);
    if (!count) return DeedWriteState::from(error);
    HeaderCursor header(d);
    if (!header.isOpen()) return DeedWriteState::from(header.error());
    const bool found = header.find(key.values());
    // A header that cannot be read is a failure, not a header that is not there.
    if (!found && header.error()) return DeedWriteState::from(header.error());
    return step(header, found, *count);
}

bool execForKey(db::Database& d, const QString& sql, const DeedKey& key, db::Error& error,
                const QVariantList& extra) {
    // The key fills ?1 to ?6 and `extra` is appended from ?7 on.
    if (d.exec(sql, key.values() + extra)) return true;
    error = d.lastError();
    return false;
}

std::optional<qint32> highestNumber(db::Database& d, const QString& agent, qint16 year,
                                    const QString& protocol, db::Error& error) {
    // Sorting descending with LIMIT 1 yields the highest number. The values are bound as agent,
    // protocol, year, although the signature takes year before protocol.
    db::Statement st(d, QStringLiteral("SELECT PCabEsNro FROM PERCABE "
                                       "WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsAno = ?3 "
                                       "ORDER BY PCabEsNro DESC LIMIT 1"));
    st.bindAll({agent, protocol, year});
    if (st.next()) return qint32(st.int64(0));
    // With no row and no failure, the result is nothing and `error` is left untouched.
    if (!st.ok()) error = st.error();
    return std::nullopt;
}

std::optional<qint32> nextNumber(db::Database& d, const QString& agent, qint16 year, const QString& protocol,
                                 db::Error& error) {
    // The agent's recorded last numbers of protocols "A" and "B". Only the agent's own row
    // counts: the lookup stops on the next agent's row when the agent has none.
    const std::optional<agent_store::AgentRecord> ownRow = agent_store::readAgent(d, agent, error);
    // readAgent returns nothing without an error when the agent has no row; the code then relies
    // on stored deeds alone.
    if (error) return std::nullopt;

    // With no stored deed the highest is 0, so the first number is 1.
    qint32 highest = highestNumber(d, agent, year, protocol, error).value_or(0);
    if (error) return std::nullopt;
    if (!ownRow) return highest + 1;

    const QString p = withoutTrailingBlanks(protocol);
    qint16 floorYear = 0;
    qint32 floorNumber = 0;
    if (p == QLatin1String("A")) {
        floorYear = ownRow->maeEscAno;
        floorNumber = ownRow->maeEscNro;
    } else if (p == QLatin1String("B")) {
        floorYear = ownRow->maeEscBAno;
        floorNumber = ownRow->maeEscBNro;
    }
    // The recorded number is a floor only for protocols A and B, and only in its own year. For
    // example, a floor of 150 with highest stored 40 gives 151, and highest stored 200 gives 201.
    // When the years differ the floor is ignored and the result is highest + 1.
    if (floorYear == year && highest < floorNumber) highest = floorNumber;
    return highest + 1;
}

void addHeader(db::Cursor& header, const DeedKey& key, qint16 decYear, qint16 decMonth, qint16 decSeq) {
    // Starts a pending row, then sets the key and the declaration. The caller sets the other
    // columns and writes the row.
    header.addNew();
    setKey(header, key);
    header.set(field::kDeclarationYear, int(decYear));
    header.set(field::kDeclarationMonth, int(decMonth));
    header.set(field::kDeclarationSeq, int(decSeq));
}

void setDeedDate(db::Cursor& header, const QzDate& date, int lineCount) {
    header.set(field::kDate, date);
    // An empty date stores month 0.
    header.set(field::kDateMonth, date.isEmpty() ? 0 : date.month());
    header.set(field::kDateYear, date.year());
    header.set(field::kLineCount, lineCount);
    // The store date is the clock's day when the row is set, not the deed's date.
    header.set(field::kStoredOn, QzDate::fromQDate(Clock::today()));
}

void setTaxpayerAndTotal(db::Cursor& header, const DeedTaxpayer& taxpayer, const Money& total) {
    header.set(field::kCuit, taxpayer.cuit);
    header.set(field::kName, taxpayer.name);
    header.set(field::kTaxpayer, int(taxpayer.number));
    header.set(field::kTotal, total);
}

void setLinesAndTotal(db::Cursor& header, int lineCount, const Money& total) {
    header.set(field::kLineCount, lineCount);
    header.set(field::kTotal, total);
}

void setAnnulled(db::Cursor& header) {
    header.set(field::kAnnulled, QStringLiteral("S"));
}

db::Error setAnnulmentMark(db::Database& d, const DeedKey& key, const QString& mark) {
    db::Error error;
    // The mark is bound as ?7, after the six key values. The UPDATE matches a single key; `error`
    // is set only when the write fails.
    execForKey(d, QStringLiteral("UPDATE PERCABE SET PCabAnula = ?7 WHERE ") + kKeyCondition, key, error,
               {mark});
    return error;
}

std::optional<qint16> highestBis(db::Database& d, const QString& agent, qint16 year, const QString& protocol,
                                 qint32 number, db::Error& error) {
    // The values are bound as agent, protocol, year, number, to match ?1 to ?4.
    const auto highest =
        db::singleNumber(d,
                         QStringLiteral("SELECT MAX(PCabEsBis) FROM PERCABE WHERE MaeAgente = ?1 "
                                        "AND PCabEsPro = ?2 AND PCabEsAno = ?3 AND PCabEsNro = ?4"),
                         {agent, protocol, year, number}, error);
    if (!highest) return std::nullopt;
    return qint16(*highest);
}

QString deedsOfPeriodQuery() {
    // Trailing blanks of the agent do not count (the key column's comparison).
    return QStringLiteral("SELECT MaeAgente, DecAno, DecMes, DecSec, PCabEsPro, PCabEsNro, PCabEsAno, "
                          "PCabEsBis, PCABESSEC FROM PERCABE INDEXED BY IPERCABE1 "
                          "WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 "
                          "ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, rowid");
}

} // namespace deed_store
