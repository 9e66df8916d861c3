/*
 * Looks up an agent's due date for a declaration period. Three overloads all end in the
 * six-argument one: the four-output form drops the read-failure flag, and the optional form turns
 * flag 1 into nothing. The full form clears its outputs first, then opens the due-date cursor,
 * reads the agent's due day and finds the row keyed by year, month and that day.
 */
#include "agents/period_due_date.h"

#include "agents/agent_store.h"
#include "core/messages.h"
#include "data/app_database.h"
#include "data/write_step.h"
#include "reference/calendar_store.h"

namespace PTRAEVENC_MOD {

void Execute(const QString& agent, const qint16& year, const qint16& month, QzDate& dueDate,
             qint16& errorFlag) {
    bool readFailed = false;
    Execute(agent, year, month, dueDate, errorFlag, readFailed);
}

void Execute(const QString& agent, const qint16& year, const qint16& month, QzDate& dueDate,
             qint16& errorFlag, bool& readFailed) {
    errorFlag = 0;
    readFailed = false;
    dueDate = QzDate();
    reference::DueDateCursor dueDates(db::appDb());
    // Every read failure goes through this lambda, so the error is told once and both flags are
    // set together; returning its void result ends Execute there.
    auto failed = [&](const db::Error& e) {
        db::tellError(e);
        errorFlag = 1;
        readFailed = true;
    };
    if (!dueDates.isOpen()) return failed(dueDates.error());

    db::Error error;
    const qint16 dueDay = agent_store::dueDayOf(db::appDb(), agent, error).value_or(0);
    if (error) return failed(error);
    if (dueDay == 0) {
        Msg::box(QStringLiteral("Agente sin Fecha Vencimiento!"), Msg::OkOnly | Msg::Information);
        errorFlag = 1;
        return;
    }
    // The cursor's error flag is checked before the empty-date test, so a failed find is told as a
    // read error and never as the "No encuentra" message.
    if (dueDates.find({year, month, dueDay})) dueDate = reference::dueDateAt(dueDates).dueDate;
    if (dueDates.errorFlag()) return failed(dueDates.error());
    if (dueDate.isEmpty()) {
        Msg::box(QStringLiteral("No encuentra Fecha Vencimiento!"), Msg::OkOnly | Msg::Information);
        errorFlag = 1;
    }
}

std::optional<QzDate> Execute(const QString& agent, qint16 year, qint16 month) {
    QzDate due;
    qint16 flag = 0;
    Execute(agent, year, month, due, flag);
    if (flag != 0) return std::nullopt;
    return due;
}

} // namespace PTRAEVENC_MOD
