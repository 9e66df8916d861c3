#pragma once
// One step of several reads and writes on the application database, all or nothing,
// and the error texts of the reference procedures.

#include "data/cursor.h"
#include "data/database.h"

#include <QString>
#include <functional>

namespace reference {

enum class WriteOutcome {
    Done,    // committed
    Refused, // the step refused (it told the user why); nothing written
    Failed,  // a read or write failed; the user was told; nothing written
};

// Runs `step` in one write transaction (BEGIN IMMEDIATE), started as soon as no other
// user holds the data for writing (qz_stdfu_mod::BeginWithRetry: the interface keeps
// running, and at the bound the user is told). The step returns true to commit; false
// with `error` left clear when it refused (it has told the user), false with `error`
// set when something failed. A failure, the commit's included, goes to the error
// mapper here; whatever the outcome, no transaction stays open.
using WriteStep = std::function<bool(db::Database& d, db::Error& error)>;
WriteOutcome runWriteStep(const WriteStep& step);

// Stands `cursor` on the row of `key` and locks it for a change the user confirmed in a
// form. Every outcome but Locked has been told: "Registro reservado por otro" (warning)
// when another user holds the data, `changedMessage` (information) when the row is gone
// or no longer holds its key, the error mapper on another failure.
enum class LockOutcome { Locked, Held, Changed, Failed };
LockOutcome lockForChange(db::Cursor& cursor, const QVariantList& key, const QString& changedMessage);

// Writes the pending row of `cursor` (update()); a failure is told through the error
// mapper and nothing is written.
bool updateOrTell(db::Cursor& cursor);

// Shows a database error through the error mapper ("Ya existe el registro" for a
// duplicate key and so on).
void tellError(const db::Error& error);

// `text` without its trailing blanks (the comparison of stored texts).
QString rightTrimmed(const QString& text);

} // namespace reference
