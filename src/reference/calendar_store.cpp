/*
 * Gives FERIADO and VENAGENTE their cursors, row readers and import statements. Each cursor opens
 * its table on its unique index. The readers copy the cursor's current row into a plain struct,
 * and setDueDate writes one back. Each SQL text is built once from the field names and cached in a
 * function static.
 */
#include "reference/calendar_store.h"

#include "core/texts.h"

namespace reference {

HolidayCursor::HolidayCursor(db::Database& d) : db::Cursor(d, holidays::kTable, holidays::kIndex) {}

HolidayRow holidayAt(const db::Cursor& row) {
    using namespace holidays;
    // Trailing blanks are cut here only; dueDateAt keeps VenDesc exactly as stored.
    return HolidayRow{row.date(field::kDate), withoutTrailingBlanks(row.text(field::kDescription))};
}

DueDateCursor::DueDateCursor(db::Database& d) : db::Cursor(d, due_dates::kTable, due_dates::kIndex) {}

DueDateRow dueDateAt(const db::Cursor& row) {
    using namespace due_dates;
    return DueDateRow{row.int16(field::kYear), row.int16(field::kMonth), row.int16(field::kDay),
                      row.date(field::kDate), row.text(field::kText)};
}

// With withKey false the year, month and day on the pending row are left as they are, so only the
// date and text change.
void setDueDate(db::Cursor& row, const DueDateRow& dueDate, bool withKey) {
    using namespace due_dates;
    if (withKey) {
        // Widened to int for the cursor's set call.
        row.set(field::kYear, int(dueDate.year));
        row.set(field::kMonth, int(dueDate.month));
        row.set(field::kDay, int(dueDate.day));
    }
    row.set(field::kDate, dueDate.dueDate);
    row.set(field::kText, dueDate.text);
}

const QString& storedHolidaysQuery() {
    using namespace holidays;
    // Keeps the first ten characters of the stored date, its day part, so anything stored after
    // the day does not take part in comparisons.
    static const QString sql = QStringLiteral("SELECT substr(%1, 1, 10) FROM %2").arg(field::kDate, kTable);
    return sql;
}

const QString& insertHolidaySql() {
    using namespace holidays;
    static const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?1, ?2)")
                                   .arg(kTable, field::kDate, field::kDescription);
    return sql;
}

const QString& storedDueDatesQuery() {
    using namespace due_dates;
    static const QString sql = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                                   .arg(field::kYear, field::kMonth, field::kDay, field::kDate, kTable);
    return sql;
}

const QString& changeDueDateSql() {
    using namespace due_dates;
    // The key takes ?1 to ?3 and the new date ?4, the same positions insertDueDateSql uses, so
    // both statements can bind year, month, day and date in one order.
    static const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?4 WHERE %3 = ?1 AND %4 = ?2 AND %5 = ?3")
                                   .arg(kTable, field::kDate, field::kYear, field::kMonth, field::kDay);
    return sql;
}

const QString& insertDueDateSql() {
    using namespace due_dates;
    static const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?1, ?2, ?3, ?4, ?5)")
            .arg(kTable, field::kYear, field::kMonth, field::kDay, field::kDate, field::kText);
    return sql;
}

} // namespace reference
