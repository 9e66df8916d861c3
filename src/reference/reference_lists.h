#pragma once
// The rules of the reference lists, without their windows: which rows each list shows
// for its filters and the part of the table it reads them from (the lists walk the tables
// themselves), and the few decisions the lists take on their own.
//   WFERIADOS      non-working days by year and month
//   WVENCIMIENTOS  due dates of the selected agent's due day, by year and month
//   WQZ00J0        the due-date picker: its filters are lower bounds
//   WLOCALIDAD     localities whose name contains the filter

#include "core/qzdate.h"
#include "reference/calendar_store.h"
#include "reference/due_date_entry.h"
#include "reference/localities.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>

namespace reference {

// --- WFERIADOS --------------------------------------------------------------------------

// A day is listed when the year filter is 0 or its year, and the month filter 0 or its
// month (the empty date counts as month 0).
bool holidayListed(const QzDate& day, qint16 yearFilter, qint16 monthFilter);
// The part of IFERIADO that holds the listed days: the key to seek (">="; empty: from the
// first row) and whether a day read from there still lies in it (the walk ends at the first
// that does not). With a year the list reads that year (or month) only.
QVariantList holidaySeek(qint16 yearFilter, qint16 monthFilter);
bool holidayInRange(const QzDate& day, qint16 yearFilter, qint16 monthFilter);

// --- WVENCIMIENTOS ----------------------------------------------------------------------

// The due-day filter of the due-date grid: the due day (MaeDia) of the agents grid's
// current row, 0 when the grid has no row.
qint16 dueDayFilter(bool agentRowPresent, qint16 agentDueDay);
// A due date is listed when its due day equals the due-day filter (0 only lists rows of
// due day 0), and the year and month filters are 0 or equal its year and month.
bool dueDateListed(const DueDateRow& row, qint16 dueDay, qint16 yearFilter, qint16 monthFilter);
// The part of IVENAGENTE (year, month, due day) that holds the listed due dates, as for the
// days above: with a year the list reads that year (with a month too, that month's rows of
// the due day) only.
QVariantList dueDateSeek(qint16 dueDay, qint16 yearFilter, qint16 monthFilter);
bool dueDateInRange(const DueDateRow& row, qint16 dueDay, qint16 yearFilter, qint16 monthFilter);

// --- WQZ00J0 ----------------------------------------------------------------------------

struct DueDateFilters {
    qint16 year = 0;     // rows from this key on (year, month, due day)...
    qint16 month = 0;    // ...and of this month or later in every year
    qint16 day = 0;      // ...and of this due day or higher
    QzDate dueDate;      // due on or after this date; the empty date sets no bound
    QString description; // contained in the text (containsFilter: "%", "_", case kept)
    bool operator==(const DueDateFilters&) const = default;
};
// Whether a row at or after the filters' key is listed: the list reads from the first key
// at or after (year, month, due day) to the end of the table, in key order.
bool pickerListed(const DueDateRow& row, const DueDateFilters& filters);
// The date filter as typed ("dd/mm/yyyy"): false after "Fecha inválida" (title
// "Qz00J0"), the filter then being the empty date; an empty text sets no bound.
bool readPickerDateFilter(const QString& typed, QzDate& dueDate);

// --- WLOCALIDAD -------------------------------------------------------------------------

// A locality is listed when its name contains the filter (containsFilter).
bool localityListed(const Locality& locality, const QString& nameFilter);
// Whether a changed filter asks for a reload (trailing blanks do not count).
bool localityFilterChanged(const QString& before, const QString& now);
// "Seleccionar" closes the list only on a row (code above 0).
bool selectionCloses(qint16 currentCode);
// "Radir": the code the new locality is offered (the next free code); false after
// telling the user when no code is left (the form is then not opened).
bool codeForNewLocality(qint16& code);

} // namespace reference
