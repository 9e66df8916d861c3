/*
 * Counts business days against the FERIADO table. Each candidate day is pushed past a weekend and
 * then past any non-working days, looked up one at a time through HolidayTable.
 * PVENFINAL_MOD::Execute repeats this for every day counted, and SkipHoliday offers one pass of
 * the holiday skip. PCALCULAVENC_MOD derives an instrument's due date from a count of 15 or 45
 * days and measures how far the operation date is past it.
 */
#include "reference/due_dates.h"

#include "data/app_database.h"
#include "data/cursor.h"
#include "data/write_step.h"
#include "reference/calendar_store.h"

namespace {

// The non-working days, looked up one date at a time on IFERIADO.
class HolidayTable {
public:
    HolidayTable() : cursor_(db::appDb()) {}

    bool isOpen() const { return cursor_.isOpen(); }
    const db::Error& error() const { return cursor_.error(); }

    // Whether `day` is in FERIADO; false with error() set when it cannot be read.
    bool holds(const QzDate& day) {
        // Only the date part is looked up, so a time in day does not affect the match. A read
        // error answers false, which also ends the caller's loop.
        return cursor_.find({db::toStorage(day.dateOnly())}) && !cursor_.errorFlag();
    }

private:
    reference::HolidayCursor cursor_;
};

bool isSaturday(const QzDate& d) {
    return d.date().dayOfWeek() == Qt::Saturday;
}
bool isSunday(const QzDate& d) {
    return d.date().dayOfWeek() == Qt::Sunday;
}

// A day that falls on a weekend becomes the Monday after it.
QzDate pastWeekend(QzDate d) {
    if (isSaturday(d))
        d = d.addDays(2);
    else if (isSunday(d))
        d = d.addDays(1);
    return d;
}

bool skipHolidays(HolidayTable& table, QzDate& day, bool& error) {
    error = false;
    bool moved = false;
    while (table.holds(day)) {
        // The day after a holiday can fall on a weekend, so each step passes weekends again. For
        // example, a Friday holiday moves to the next Monday, and further on if that Monday is
        // also in FERIADO.
        day = pastWeekend(day.addDays(1));
        moved = true;
    }
    // The error is read once after the loop, because holds() ends the loop on a read error.
    error = bool(table.error());
    return moved;
}

} // namespace

namespace PVENFINAL_MOD {

bool SkipHoliday(QzDate& day, bool& error) {
    HolidayTable table;
    if (!table.isOpen()) {
        error = true;
        return false;
    }
    return skipHolidays(table, day, error);
}

bool Execute(const QzDate& start, const qint32& days, QzDate& due) {
    // A count of zero or below returns start without opening the table.
    if (days < 1) {
        due = start;
        return true;
    }
    HolidayTable table;
    if (!table.isOpen()) {
        db::tellError(table.error());
        return false;
    }
    QzDate d = start;
    for (qint32 counted = 0; counted < days; ++counted) {
        // Each counted day steps one day forward and passes weekends. For example, from a Friday
        // with days 1 the result is Monday when Monday is not in FERIADO.
        d = pastWeekend(d.addDays(1));
        bool error = false;
        // Its result is not needed here; only the error flag matters.
        skipHolidays(table, d, error);
        if (error) {
            db::tellError(table.error());
            return false;
        }
    }
    due = d;
    return true;
}

std::optional<QzDate> Execute(const QzDate& start, qint32 days) {
    QzDate due;
    if (!Execute(start, days, due)) return std::nullopt;
    return due;
}

} // namespace PVENFINAL_MOD

namespace PCALCULAVENC_MOD {

qint32 businessDaysFor(const QString& provincialFlag) {
    QString flag = provincialFlag;
    // Only trailing blanks are cut, so leading blanks or a lower-case "s" give 45.
    while (flag.endsWith(u' '))
        flag.chop(1);
    return flag == QLatin1String("S") ? 15 : 45;
}

bool Execute(const QzDate& instrumentDate, const QzDate& operationDate, const QString& provincialFlag,
             QzDate& dueDate, qint32& daysOverdue) {
    // For an empty instrument date nothing is written to the out arguments.
    if (instrumentDate.isEmpty()) return true;
    QzDate due;
    if (!PVENFINAL_MOD::Execute(instrumentDate, businessDaysFor(provincialFlag), due)) return false;
    // This is the difference in day serials of the date parts. For example, a due date on the 10th
    // and an operation on the 13th give 3; an operation on or before the due date gives 0.
    const qint64 late = qint64(operationDate.dateOnly().serial()) - qint64(due.dateOnly().serial());
    dueDate = due;
    daysOverdue = late > 0 ? qint32(late) : 0;
    return true;
}

std::optional<InstrumentDue> Execute(const QzDate& instrumentDate, const QzDate& operationDate,
                                     const QString& provincialFlag) {
    if (instrumentDate.isEmpty()) return std::nullopt;
    InstrumentDue result;
    if (!Execute(instrumentDate, operationDate, provincialFlag, result.dueDate, result.daysOverdue))
        return std::nullopt;
    return result;
}

} // namespace PCALCULAVENC_MOD
