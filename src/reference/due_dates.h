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

namespace PTRAEVENC_MOD {

// The due date of an agent's declaration period: the VENAGENTE row of the year, the
// month and the agent's due day (MaeDia). Found: the date with flag 0. Otherwise the
// empty date with flag 1, after "Agente sin Fecha Vencimiento!" (no agent, or its due
// day is 0) or "No encuentra Fecha Vencimiento!" (no row, or its date is empty), each in
// an information box. A table that cannot be read: the error mapper's message, flag 1.
void Execute(const QString& agent, const qint16& year, const qint16& month, QzDate& dueDate,
             qint16& errorFlag);
// The same as a value: nothing when the period has no due date (the user was told).
std::optional<QzDate> Execute(const QString& agent, qint16 year, qint16 month);

} // namespace PTRAEVENC_MOD
