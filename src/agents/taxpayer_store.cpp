/*
 * Maps the register's rows to TaxpayerEntry and TaxpayerAddress through two static column tables
 * and a cursor on the key index. Reads, updates and deletes stand that cursor on the number's row
 * and copy values through the tables. Existence and the highest number are answered instead by
 * single SQL statements with the number bound as a parameter.
 */
#include "agents/taxpayer_store.h"

namespace taxpayer_store {

const RowColumns<TaxpayerEntry>& entryColumns() {
    using R = TaxpayerEntry;
    // The table is built once, on first use. The number is left out of it because the insert sets
    // the number itself and a read takes it before the table.
    static const RowColumns<R> columns{
        column(&R::agent, field::kAgent, "", 0),
        column(&R::name, field::kName, "", 0),
        column(&R::type, field::kType, "", 0),
        column(&R::cuit, field::kCuit, "", 0),
    };
    return columns;
}

const RowColumns<TaxpayerAddress>& addressColumns() {
    using R = TaxpayerAddress;
    static const RowColumns<R> columns{
        column(&R::street, field::kStreet, "", 0), column(&R::door, field::kDoor, "", 0),
        column(&R::floor, field::kFloor, "", 0),   column(&R::flat, field::kFlat, "", 0),
        column(&R::office, field::kOffice, "", 0), column(&R::locality, field::kLocality, "", 0),
    };
    return columns;
}

TaxpayerCursor::TaxpayerCursor(db::Database& d) : db::Cursor(d, kTable, kKeyIndex) {}

namespace {

// Stands a cursor on the taxpayer's row: false when it is not stored or, with `error`
// set, when the register cannot be read.
bool standOn(TaxpayerCursor& c, qint16 number, db::Error& error) {
    // A cursor that failed to open and a missing row both return false. Only the cursor's error,
    // copied here, tells the two cases apart.
    if (c.isOpen() && c.find({int(number)})) return true;
    error = c.error();
    return false;
}

// Whether a row of the register has `column` equal to `value`.
std::optional<bool> anyWith(db::Database& d, const QString& column, qint16 value, db::Error& error) {
    // Both isStored and anyInLocality use this; LIMIT 1 stops the query at the first match.
    return db::anyRow(d, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 LIMIT 1").arg(kTable, column),
                      {int(value)}, error);
}

} // namespace

std::optional<TaxpayerRow> readTaxpayer(db::Database& d, qint16 number, db::Error& error) {
    TaxpayerCursor c(d);
    if (!standOn(c, number, error)) return std::nullopt;
    TaxpayerRow row;
    row.entry.number = c.int16(field::kNumber);
    entryColumns().readFrom(c, row.entry);
    addressColumns().readFrom(c, row.address);
    return row;
}

std::optional<bool> isStored(db::Database& d, qint16 number, db::Error& error) {
    return anyWith(d, field::kNumber, number, error);
}

std::optional<bool> anyInLocality(db::Database& d, qint16 code, db::Error& error) {
    return anyWith(d, field::kLocality, code, error);
}

std::optional<qint64> highestNumber(db::Database& d, db::Error& error) {
    // None above 0 reads as 0.
    return db::singleNumber(
        d, QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %2 > 0").arg(kTable, field::kNumber), {}, error);
}

db::Error insertTaxpayer(db::Database& d, qint16 number, const TaxpayerEntry& entry) {
    TaxpayerCursor c(d);
    if (!c.isOpen()) return c.error();
    // The number is set before the entry's columns are written. A duplicate number comes back as
    // the error left after update().
    c.addNew();
    c.set(field::kNumber, int(number));
    entryColumns().writeTo(c, entry);
    c.update();
    return c.error();
}

bool updateTaxpayer(db::Database& d, const TaxpayerEntry& entry, db::Error& error) {
    TaxpayerCursor c(d);
    if (!standOn(c, entry.number, error)) return false;
    // When edit() fails, nothing is written, but the result is still true because the row was
    // found; the failure is reported only through error.
    if (c.edit()) {
        entryColumns().writeTo(c, entry);
        c.update();
    }
    error = c.error();
    return true;
}

bool deleteTaxpayer(db::Database& d, qint16 number, db::Error& error) {
    TaxpayerCursor c(d);
    if (!standOn(c, number, error)) return false;
    // As in the update, true means the row was found, and error carries any failure of the delete
    // itself.
    c.deleteRow();
    error = c.error();
    return true;
}

} // namespace taxpayer_store
