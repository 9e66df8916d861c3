#pragma once
// An agent's due date for a declaration period, read from the agent's due day in the
// register and the due-date table of the reference tables below it
// (reference/calendar_store.h). It writes nothing.

#include "core/qzdate.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace PTRAEVENC_MOD {

// The due date of an agent's declaration period: the VENAGENTE row of the year, the
// month and the agent's due day (MaeDia). Found: the date with flag 0. Otherwise the
// empty date with flag 1, after "Agente sin Fecha Vencimiento!" (no agent, or its due
// day is 0) or "No encuentra Fecha Vencimiento!" (no row, or its date is empty), each in
// an information box. A table that cannot be read: the error mapper's message, flag 1.
void Execute(const QString& agent, const qint16& year, const qint16& month, QzDate& dueDate,
             qint16& errorFlag);
// The same, `readFailed` telling a table that could not be read (told, flag 1) apart from a
// period without its due date.
void Execute(const QString& agent, const qint16& year, const qint16& month, QzDate& dueDate,
             qint16& errorFlag, bool& readFailed);
// The same as a value: nothing when the period has no due date (the user was told).
std::optional<QzDate> Execute(const QString& agent, qint16 year, qint16 month);

} // namespace PTRAEVENC_MOD
