/*
 * Implements the rules that the reference list panels hand to their cursor walks. Each seek
 * function gives the key the walk starts from, an empty list meaning the first row, and its
 * InRange twin tells when the walk can stop. The Listed functions then drop rows inside that range
 * that fail the remaining filters. It also holds the picker's date reading, the rule for closing a
 * locality selection and the fetch of a new locality code.
 */
#include "reference/reference_lists.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/texts.h"
#include "data/database.h"
#include "data/write_step.h"

namespace reference {

namespace {

// A month filter that names a month.
bool isMonth(qint16 month) {
    // Month filters outside 1..12 are treated as naming no month.
    return month >= 1 && month <= 12;
}

} // namespace

bool holidayListed(const QzDate& day, qint16 yearFilter, qint16 monthFilter) {
    // A non-zero year filter never lists the empty date.
    return (yearFilter == 0 || (!day.isEmpty() && day.year() == yearFilter)) &&
           (monthFilter == 0 || qzdtfun_mod::Month(day) == monthFilter);
}

QVariantList holidaySeek(qint16 yearFilter, qint16 monthFilter) {
    // A year outside 1..9999 gives no seek key, so the walk reads the whole table and only
    // holidayListed filters.
    if (yearFilter < 1 || yearFilter > 9999) return {};
    // A month filter outside 1..12 seeks January 1, so year 2024 with month 13 reads the whole of
    // 2024.
    return {db::toStorage(QzDate::fromYmd(yearFilter, isMonth(monthFilter) ? monthFilter : 1, 1))};
}

bool holidayInRange(const QzDate& day, qint16 yearFilter, qint16 monthFilter) {
    // Uses the same test as the seek: when there is no seek key, every day is in range.
    if (holidaySeek(yearFilter, monthFilter).isEmpty()) return true;
    return !day.isEmpty() && day.year() == yearFilter &&
           (!isMonth(monthFilter) || day.month() == monthFilter);
}

qint16 dueDayFilter(bool agentRowPresent, qint16 agentDueDay) {
    return agentRowPresent ? agentDueDay : 0;
}

bool dueDateListed(const DueDateRow& row, qint16 dueDay, qint16 yearFilter, qint16 monthFilter) {
    return row.day == dueDay && (yearFilter == 0 || row.year == yearFilter) &&
           (monthFilter == 0 || row.month == monthFilter);
}

QVariantList dueDateSeek(qint16 dueDay, qint16 yearFilter, qint16 monthFilter) {
    // Key order is (year, month, due day): year 0 reads from the first row, a year alone seeks its
    // first row, and a month adds the due day, e.g. 2024, 3, 15 seeks (2024, 3, 15).
    if (yearFilter == 0) return {};
    if (monthFilter == 0) return {yearFilter};
    return {yearFilter, monthFilter, dueDay};
}

bool dueDateInRange(const DueDateRow& row, qint16 dueDay, qint16 yearFilter, qint16 monthFilter) {
    if (yearFilter == 0) return true;
    if (monthFilter == 0) return row.year == yearFilter;
    // Mirrors dueDateSeek, so the walk stops at the first row past the sought year, or past the
    // sought triple.
    return row.year == yearFilter && row.month == monthFilter && row.day == dueDay;
}

bool pickerListed(const DueDateRow& row, const DueDateFilters& f) {
    // Month and day are lower bounds in every year: month 6 also drops the January rows of later
    // years.
    return row.month >= f.month && row.day >= f.day && (f.dueDate.isEmpty() || row.dueDate >= f.dueDate) &&
           containsFilter(row.text, f.description);
}

bool readPickerDateFilter(const QString& typed, QzDate& dueDate) {
    qint16 error = 0;
    dueDate = qz_stdfu_mod::ParseDateTime(typed, QStringLiteral("dd/mm/yyyy"), QzDate(), error);
    if (error == 0) return true;
    // A parse error resets the filter to the empty date, so a bad entry sets no bound.
    dueDate = QzDate();
    Msg::box(QStringLiteral("Fecha inválida"), Msg::OkOnly, QStringLiteral("Qz00J0"));
    return false;
}

bool localityListed(const Locality& locality, const QString& nameFilter) {
    // A "%" is put in front of the filter before it is handed to containsFilter.
    return containsFilter(locality.name, QStringLiteral("%") + nameFilter);
}

bool localityFilterChanged(const QString& before, const QString& now) {
    // "Rosa" and "Rosa  " compare equal, so typing blanks alone does not reload the list.
    return withoutTrailingBlanks(before) != withoutTrailingBlanks(now);
}

bool selectionCloses(qint16 currentCode) {
    // Code 0 (no row) and negative codes keep the list open.
    return currentCode > 0;
}

bool codeForNewLocality(qint16& code) {
    // Works on a copy, so a failed fetch leaves the caller's code as it was.
    qint16 next = code;
    db::Error error;
    if (!PLOCALTRAE_MOD::Execute(next, error)) {
        // A database error is reported as such; without one, the failure means that no free code
        // was left.
        if (error)
            db::tellError(error);
        else
            Msg::box(PLOCALTRAE_MOD::noCodeLeftMessage(), Msg::OkOnly | Msg::Exclamation);
        return false;
    }
    code = next;
    return true;
}

} // namespace reference
