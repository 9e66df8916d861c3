#pragma once
// Business days and due dates. None of these writes to the database.
//
// A business day is neither a Saturday nor a Sunday nor a date of FERIADO. Counting N
// business days after a date never tests the date itself; every day reached by the
// count is moved on past weekends and non-working days until it is a business day, so
// a run of non-working days of any length is passed over.
//
// Every Execute answers false (and leaves its out arguments as they were) only when
// the tables cannot be read: the error mapper has told the user then.
//
// The due date of an agent's declaration period, which takes the agent's due day from the
// register above these tables, is agents/period_due_date.h.

#include "core/qzdate.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace PVENFINAL_MOD {

// `days` business days after `start` into `due`. With `days` below 1 the result is
// `start` unchanged, whatever day it is.
bool Execute(const QzDate& start, const qint32& days, QzDate& due);
std::optional<QzDate> Execute(const QzDate& start, qint32 days);

// Moves `day` on while it is a non-working day of FERIADO (passing over the weekends it
// reaches on the way); true when it moved. False with `error` set when FERIADO cannot
// be read.
bool SkipHoliday(QzDate& day, bool& error);

} // namespace PVENFINAL_MOD

namespace PCALCULAVENC_MOD {

// The due date of an instrument: 15 business days after the instrument date when the
// provincial flag, trailing blanks cut, is "S" (case counts), otherwise 45; and the
// whole days by which the operation date passes it (0 when it does not). An empty
// instrument date computes nothing and leaves both out arguments untouched (true).
bool Execute(const QzDate& instrumentDate, const QzDate& operationDate, const QString& provincialFlag,
             QzDate& dueDate, qint32& daysOverdue);

struct InstrumentDue {
    QzDate dueDate;
    qint32 daysOverdue = 0;
};
// The same as a value: nothing for an empty instrument date or when FERIADO cannot be read.
std::optional<InstrumentDue> Execute(const QzDate& instrumentDate, const QzDate& operationDate,
                                     const QString& provincialFlag);

// 15 for "S", 45 for anything else.
qint32 businessDaysFor(const QString& provincialFlag);

} // namespace PCALCULAVENC_MOD
