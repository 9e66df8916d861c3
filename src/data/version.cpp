/*
 * Reads and writes the program's version record in the SISTEMA table. readVersion walks the table
 * through its index and keeps the last row numbered above 0. hasVersionRow and lastVersionQuery
 * answer the same question through SQL. insertVersionRow adds row 11 with this build's number,
 * description and today's date, and refuses when that row is already there.
 */
#include "data/version.h"

#include "core/clock.h"
#include "data/cursor.h"

namespace db {

Money versionNumber() {
    return Money::fromRaw(11000);
}

QString versionDescription() {
    return QStringLiteral("Aplicativo NOVAL - Versión 1.10");
}

std::optional<VersionRow> readVersion(Database& db, Error& error) {
    using namespace system_table;
    VersionRow out;
    Cursor c(db, kTable, kIndex);
    // The walk starts at number 0 and covers the whole index. Each later row numbered above 0
    // overwrites the earlier one, so out ends as the last such row, or stays default when there is
    // none.
    for (c.seek(QStringLiteral(">="), {0}); c.hasRow(); c.moveNext()) {
        if (c.int16(field::kNumber) <= 0) continue;
        out.nro = c.int16(field::kNumber);
        out.vs = c.money(field::kVersion);
        out.fecAct = c.date(field::kUpdatedOn);
        out.descrip = c.text(field::kDescription);
    }
    // A failure during the walk is reported instead of the partly filled row.
    if (c.errorFlag()) {
        error = c.error();
        return std::nullopt;
    }
    return out;
}

std::optional<bool> hasVersionRow(Database& db, Error& error) {
    using namespace system_table;
    return anyRow(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1").arg(kTable, field::kNumber),
                  {int(kVersionRowNumber)}, error);
}

const QString& lastVersionQuery() {
    using namespace system_table;
    // The statement is built once, on the first call. When several rows share the highest number,
    // the one inserted last (highest rowid) is chosen.
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 > 0 ORDER BY %3 DESC, rowid DESC LIMIT 1")
            .arg(field::kVersion, kTable, field::kNumber);
    return sql;
}

Error insertVersionRow(Database& db) {
    using namespace system_table;
    Cursor c(db, kTable, kIndex);
    if (!c.isOpen()) return c.error();
    // Row 11 is there after the first start: found by reading, so a start never waits on
    // another user's write lock for an insert that cannot succeed.
    if (c.find({int(kVersionRowNumber)})) return makeError(ErrDuplicateKey);
    c.addNew();
    c.set(field::kNumber, int(kVersionRowNumber));
    c.set(field::kVersion, versionNumber());
    c.set(field::kUpdatedOn, QzDate::fromQDate(Clock::today()));
    c.set(field::kDescription, versionDescription());
    c.update();
    return c.error();
}

} // namespace db
