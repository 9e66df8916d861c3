#pragma once
// The non-working days (FERIADO) and the agents' due dates (VENAGENTE): their columns, rows,
// reads and writes, and the statements of their imports. The rest of the program reaches
// both tables through here and names none of their columns.

#include "core/qzdate.h"
#include "data/cursor.h"
#include "data/database.h"

#include <QString>
#include <QtGlobal>

namespace reference {

namespace holidays {
inline const QString kTable = QStringLiteral("FERIADO");
inline const QString kIndex = QStringLiteral("IFERIADO"); // the date, unique
namespace field {
inline const QString kDate = QStringLiteral("FeriadoFecha");
inline const QString kDescription = QStringLiteral("FeriadoDesc");
} // namespace field
} // namespace holidays

namespace due_dates {
inline const QString kTable = QStringLiteral("VENAGENTE");
inline const QString kIndex = QStringLiteral("IVENAGENTE"); // year, month, due day; unique
namespace field {
inline const QString kYear = QStringLiteral("VenAno");
inline const QString kMonth = QStringLiteral("VenMes");
inline const QString kDay = QStringLiteral("VenDia");
inline const QString kDate = QStringLiteral("VenFecha");
inline const QString kText = QStringLiteral("VenDesc");
} // namespace field
} // namespace due_dates

struct HolidayRow {
    QzDate date;         // FeriadoFecha
    QString description; // FeriadoDesc, trailing blanks cut
};

struct DueDateRow {
    qint16 year = 0;  // VenAno
    qint16 month = 0; // VenMes
    qint16 day = 0;   // VenDia, the due-day group
    QzDate dueDate;   // VenFecha
    QString text;     // VenDesc
};

// A cursor on FERIADO by IFERIADO.
class HolidayCursor : public db::Cursor {
public:
    explicit HolidayCursor(db::Database& d);
};
// The non-working day the cursor stands on (its description without trailing blanks).
HolidayRow holidayAt(const db::Cursor& row);

// A cursor on VENAGENTE by IVENAGENTE.
class DueDateCursor : public db::Cursor {
public:
    explicit DueDateCursor(db::Database& d);
};
// The due date the cursor stands on, its text as stored.
DueDateRow dueDateAt(const db::Cursor& row);
// Sets the due date and its text on the cursor's pending row, the key too when `withKey`.
void setDueDate(db::Cursor& row, const DueDateRow& dueDate, bool withKey);

// The statements of the imports. The stored days as stored (their day part).
const QString& storedHolidaysQuery();
// ?1 the day as stored, ?2 its description.
const QString& insertHolidaySql();
// The stored due dates: year, month, day and date as stored.
const QString& storedDueDatesQuery();
// ?1..?3 the key, ?4 the new date as stored.
const QString& changeDueDateSql();
// ?1..?3 the key, ?4 the date as stored, ?5 the text.
const QString& insertDueDateSql();

} // namespace reference
