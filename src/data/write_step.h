#pragma once
// The one unit of work through which every change of the database goes (runWriteStep):
// what a procedure that writes tells its caller, the write transaction in which its step
// runs, whether of one row or of several (or a number taken and stored), and the helpers
// that tell a failed write and make a change of one row the user confirmed in a form.
//
// A procedure shows no message of its own for a failed write; the caller decides what
// to show (reportWriteFailure shows it through the error mapper). Numbers and texts are
// those of the error mapper: 3022 "Ya existe el registro" for a key that is taken, 3260
// when another user held the database (past the wait of its start, or at its commit);
// numbers from 1001 to 1200 are the program's own refusals, shown with their text alone.
// A state says when the user was told already (WriteState::told): by the wait of its
// start that reached its bound, or by a step that asked the user and was turned down
// (WriteState::toldRefusal()). Whoever passes a state on keeps that fact with it.

#include "data/cursor.h"
#include "data/database.h"

#include <QString>
#include <functional>

namespace db {

struct WriteState {
    enum class Outcome {
        Done,    // committed
        Refused, // the step refused; nothing written
        Failed,  // a read or write failed; nothing written
    };

    int flag = 0;        // 0: the change was made; 1: it was refused and nothing changed
    int number = 0;      // why it was refused
    QString text;        // the message for the user
    bool failed = false; // a read or write failed (else the step itself refused)
    bool told = false;   // the user has been told already

    bool ok() const { return flag == 0; }
    // Why it was refused, as a database error (none when the change was made).
    Error error() const { return {number, text}; }
    Outcome outcome() const {
        if (ok()) return Outcome::Done;
        return failed ? Outcome::Failed : Outcome::Refused;
    }

    static WriteState done() { return {}; }
    static WriteState from(const Error& e) {
        if (!e) return {};
        return {1, e.number, e.text.isEmpty() ? errorText(e.number) : e.text, true};
    }
    static WriteState refused(int number) { return {1, number, errorText(number)}; }
    // A refusal of the program's own (a number from 1001 to 1200) with its message.
    static WriteState refused(int number, const QString& text) { return {1, number, text}; }
    // A refusal the step has told the user itself.
    static WriteState toldRefusal() { return {1, 0, QString(), false, true}; }
};

// How the start of a write step waits while another user holds the data for writing.
enum class LockWait {
    // Tries again and again, the interface running meanwhile (qz_stdfu_mod::BeginWithRetry);
    // at the bound the user is told (qz_stdfu_mod::recordHeldMessage()) and 3260 comes
    // back, told.
    Retry,
    // One try, as long as the connection's busy timeout, as a statement alone waits; 3260
    // comes back untold.
    Once,
    // One try of a moment, as a cursor's edit() (kEditLockWaitMs): a change the user
    // confirmed in a form, whose caller tells "Registro reservado por otro"; 3260 comes
    // back untold.
    Brief,
};

// Runs `step` in one write transaction on `d` (BEGIN IMMEDIATE), started as soon as no
// other user holds the data for writing (`wait`), once the write gate of `d` let it pass
// (a write waits for the check of the file, and none is made on a damaged one). Commits
// when the step succeeds; otherwise nothing of it is kept, and a failed start or commit
// comes back as the step's failure.
using WriteStep = std::function<WriteState(Database& d)>;
WriteState runWriteStep(Database& d, const WriteStep& step, LockWait wait = LockWait::Retry);
// The same on the application database.
WriteState runWriteStep(const WriteStep& step, LockWait wait = LockWait::Retry);

// Tells a refused write once: nothing when the user was told of it already (told: a wait
// that reached its bound, a refusal the step told itself) or when the write was made;
// 3260 with the message of a record held by another user (recordHeldMessage()), whatever
// held it (a commit that could not have the file, a step begun at once); any other
// through the error mapper (QZ_LOCFU_MOD::HandleError).
void reportWriteFailure(const WriteState& state);

// The text of a failed write for a box of the caller's own: the message of a record held
// by another user (recordHeldMessage()) for 3260, else the state's text. The caller shows
// it only when the user was not told already (WriteState::told).
QString failureText(const WriteState& state);

// Shows a database error through the error mapper ("Ya existe el registro" for a
// duplicate key and so on).
void tellError(const Error& error);

// How a change of one row that the user confirmed in a form ended.
enum class RowChange {
    Written, // the change was made
    Held,    // another user held the data: "Registro reservado por otro" (warning)
    Changed, // the row is gone, holds another key, or another user changed it: the
             // caller's message (information)
    Refused, // `change` refused it and told the user itself
    Failed,  // a read or write failed: told through the error mapper
};

// The change the user confirmed, of the row `cursor` stands on: it writes the row
// (update() or deleteRow()) and comes back done, or refuses with nothing written:
// WriteState::refused(ErrChangedByOther) when the row differs from the one the form read,
// a toldRefusal() when it told the user why, the error of a failed read or write.
using RowStep = std::function<WriteState(Cursor& row)>;

// Changes the row of `key` that the user confirmed in a form: stands `cursor` on it, and
// in one write step begun at once (LockWait::Brief) locks it (edit(), which reads it again:
// it must still hold its key) and runs `change`. Every outcome but Written and Refused is
// told once the step has ended, so no message waits while the data is held: Held, Changed
// (`changedMessage`), Failed.
RowChange changeRow(Cursor& cursor, const QVariantList& key, const QString& changedMessage,
                    const RowStep& change);

} // namespace db
