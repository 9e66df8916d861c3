#pragma once
// The rows the reference lists show, read for tests with the lists' own rules (header
// only: the tests that include it link noval_reference). A table that cannot be read
// fails the running test with the error's text, and what was read until then comes back.
//
//   support::holidayRows(2023, 5)          // WFERIADOS: the days of May 2023
//   support::dueDateRows(8, 2023, 0)       // WVENCIMIENTOS: due day 8, year 2023
//   support::pickerRows({2023, 5})         // WQZ00J0: from (2023, 5) on
//   support::localityRows("AR")            // WLOCALIDAD: names containing "AR", in its order
//   support::nextLocalityCode(code)        // PLOCALTRAE_MOD, a read failure failing the test

#include "core/texts.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/reading_order.h"
#include "reference/calendar_store.h"
#include "reference/localities.h"
#include "reference/reference_lists.h"

#include <QCollator>
#include <QList>
#include <QString>
#include <QtTest>

#include <algorithm>

namespace support {

namespace reference_reads {

// Fails the running test when `error` is set.
inline void failOn(const db::Error& error, const char* what) {
    if (error)
        QTest::qFail(qPrintable(QStringLiteral("%1 unread: %2").arg(QLatin1String(what), error.text)),
                     __FILE__, __LINE__);
}

// The rows of `c` in key order from `start` (the first row when empty) that `listed`
// takes, up to the first that `inRange` refuses, as a list walks them.
template <class Row, class At, class Listed, class InRange>
QList<Row> walk(db::Cursor& c, const QVariantList& start, At at, Listed listed, InRange inRange,
                const char* what) {
    QList<Row> rows;
    if (c.isOpen()) {
        for (bool on = start.isEmpty() ? c.moveFirst() : c.seek(QStringLiteral(">="), start); on;
             on = c.moveNext()) {
            const Row row = at(c);
            if (!inRange(row)) break;
            if (listed(row)) rows << row;
        }
    }
    failOn(c.error(), what);
    return rows;
}

} // namespace reference_reads

// The days WFERIADOS lists for its filters, in date order.
inline QList<reference::HolidayRow> holidayRows(qint16 yearFilter, qint16 monthFilter) {
    reference::HolidayCursor c(db::appDb());
    return reference_reads::walk<reference::HolidayRow>(
        c, reference::holidaySeek(yearFilter, monthFilter), reference::holidayAt,
        [&](const reference::HolidayRow& r) {
            return reference::holidayListed(r.date, yearFilter, monthFilter);
        },
        [&](const reference::HolidayRow& r) {
            return reference::holidayInRange(r.date, yearFilter, monthFilter);
        },
        "FERIADO");
}

// The due dates WVENCIMIENTOS lists for a due day and its filters, in key order.
inline QList<reference::DueDateRow> dueDateRows(qint16 dueDay, qint16 yearFilter, qint16 monthFilter) {
    reference::DueDateCursor c(db::appDb());
    return reference_reads::walk<reference::DueDateRow>(
        c, reference::dueDateSeek(dueDay, yearFilter, monthFilter), reference::dueDateAt,
        [&](const reference::DueDateRow& r) {
            return reference::dueDateListed(r, dueDay, yearFilter, monthFilter);
        },
        [&](const reference::DueDateRow& r) {
            return reference::dueDateInRange(r, dueDay, yearFilter, monthFilter);
        },
        "VENAGENTE");
}

// The rows of the due-date picker: from the first key at or after (year, month, due day)
// to the end of the table, in key order.
inline QList<reference::DueDateRow> pickerRows(const reference::DueDateFilters& filters) {
    reference::DueDateCursor c(db::appDb());
    return reference_reads::walk<reference::DueDateRow>(
        c, {filters.year, filters.month, filters.day}, reference::dueDateAt,
        [&](const reference::DueDateRow& r) { return reference::pickerListed(r, filters); },
        [](const reference::DueDateRow&) { return true; }, "VENAGENTE");
}

// The localities WLOCALIDAD lists for a name filter, in its order: name (Spanish, case
// aside), then code.
inline QList<reference::Locality> localityRows(const QString& nameFilter) {
    reference::LocalityCursor c(db::appDb());
    QList<reference::Locality> rows = reference_reads::walk<reference::Locality>(
        c, {}, reference::localityAt,
        [&](const reference::Locality& l) { return reference::localityListed(l, nameFilter); },
        [](const reference::Locality&) { return true; }, "LOCALIDAD");
    const QCollator collator = readingCollator();
    std::stable_sort(
        rows.begin(), rows.end(), [&](const reference::Locality& a, const reference::Locality& b) {
            return collator.compare(withoutTrailingBlanks(a.name), withoutTrailingBlanks(b.name)) < 0;
        });
    return rows;
}

// PLOCALTRAE_MOD::Execute: false only when no code is left; a table that cannot be read
// fails the test.
inline bool nextLocalityCode(qint16& code) {
    db::Error error;
    const bool taken = PLOCALTRAE_MOD::Execute(code, error);
    reference_reads::failOn(error, "LOCALIDAD");
    return taken;
}

} // namespace support
