/*
 * Reads and writes MAESTRO through AgentCursor, a cursor on its key index. recordColumns lists the
 * non-key columns once, and both reads and writes use it; the key, group and due day are set by
 * hand. Lookups stand the cursor on the key with standOn, and both writes set group "RS" through
 * writeRecord. deleteAgent and anyInLocality use SQL statements instead of a cursor. No function
 * opens a transaction; the callers wrap them.
 */
#include "agents/agent_store.h"

namespace agent_store {

const RowColumns<AgentRecord>& recordColumns() {
    using R = AgentRecord;
    using namespace field;
    // Built once, on first use; the entries follow AgentRecord's fields after the key, each with
    // no caption and no width.
    static const RowColumns<R> columns{
        column(&R::maeBolPago, kFirstVoucher, "", 0),
        column(&R::maeCalle, kStreet, "", 0),
        column(&R::maeConsAno, kCertificateYear, "", 0),
        column(&R::maeConsNro, kCertificateNumber, "", 0),
        column(&R::maeCuit, kCuit, "", 0),
        column(&R::maeDpto, kFlat, "", 0),
        column(&R::maeEscAno, kDeedYearA, "", 0),
        column(&R::maeEscNro, kDeedNumberA, "", 0),
        column(&R::maeFecIni, kStartDate, "", 0),
        column(&R::maeLet, kLetter, "", 0),
        column(&R::maeMail, kMail, "", 0),
        column(&R::maeNombre, kName, "", 0),
        column(&R::maeNroReg, kRegistry, "", 0),
        column(&R::maeOfic, kOffice, "", 0),
        column(&R::maePiso, kFloor, "", 0),
        column(&R::maePuerta, kDoor, "", 0),
        column(&R::maeRec, kCollection, "", 0),
        column(&R::maeReg, kEnrolment, "", 0),
        column(&R::maeTel, kPhone, "", 0),
        column(&R::maeTitAds, kHolderMark, "", 0),
        column(&R::locCod, kLocality, "", 0),
        column(&R::maeTAgente, kOtherAgent, "", 0),
        column(&R::maeTCuit, kOtherCuit, "", 0),
        column(&R::maeTipo, kOtherRole, "", 0),
        column(&R::maeTNom, kOtherName, "", 0),
        column(&R::maeEscBAno, kDeedYearB, "", 0),
        column(&R::maeEscBNro, kDeedNumberB, "", 0),
    };
    return columns;
}

AgentCursor::AgentCursor(db::Database& d) : db::Cursor(d, kTable, kKeyIndex) {}

namespace {

// Stands a cursor on the agent's row: false when it is not stored or, with `error` set,
// when the register cannot be read.
bool standOn(AgentCursor& c, const QString& agent, db::Error& error) {
    // A cursor that failed to open and a key that is not found both return false; `error` takes
    // whatever c.error() holds, so it is empty only in the not-found case.
    if (c.isOpen() && c.find({agent})) return true;
    error = c.error();
    return false;
}

// The register's own values of a written row: the group and the record's values.
void writeRecord(db::Cursor& c, const AgentRecord& record) {
    c.set(field::kGroup, QStringLiteral("RS"));
    recordColumns().writeTo(c, record);
}

} // namespace

std::optional<AgentRecord> readAgent(db::Database& d, const QString& agent, db::Error& error) {
    AgentCursor c(d);
    if (!standOn(c, agent, error)) return std::nullopt;
    AgentRecord record;
    // The key is read on its own because recordColumns starts after it.
    record.maeAgente = c.text(field::kAgent);
    recordColumns().readFrom(c, record);
    return record;
}

std::optional<qint16> dueDayOf(db::Database& d, const QString& agent, db::Error& error) {
    AgentCursor c(d);
    if (!standOn(c, agent, error)) return std::nullopt;
    return c.int16(field::kDueDay);
}

std::optional<bool> anyInLocality(db::Database& d, qint16 code, db::Error& error) {
    // LIMIT 1 stops at the first agent that names the code; the question is only whether one
    // exists.
    return db::anyRow(d,
                      QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 LIMIT 1").arg(kTable, field::kLocality),
                      {int(code)}, error);
}

db::Error insertAgent(db::Database& d, const AgentRecord& record, qint16 dueDay) {
    AgentCursor c(d);
    if (!c.isOpen()) return c.error();
    // A new row gets the key, the group and the values, then the due day, and update stores it;
    // any step's failure comes back once, through c.error().
    c.addNew();
    c.set(field::kAgent, record.maeAgente);
    writeRecord(c, record);
    c.set(field::kDueDay, int(dueDay));
    c.update();
    return c.error();
}

bool updateAgent(db::Database& d, const AgentRecord& record, db::Error& error) {
    AgentCursor c(d);
    if (!standOn(c, record.maeAgente, error)) return false;
    // When edit fails nothing is written, yet the result is still true because the row was found;
    // the failure reaches the caller through `error`.
    if (c.edit()) {
        writeRecord(c, record);
        c.update();
    }
    error = c.error();
    return true;
}

db::Error deleteAgent(db::Database& d, const QString& agent) {
    // An agent with no row deletes nothing and still returns the empty error.
    if (d.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(kTable, field::kAgent), {agent})) return {};
    return d.lastError();
}

} // namespace agent_store
