#pragma once
// What a procedure that writes tells its caller, the one write transaction in which a
// step of several rows (or a number taken and stored) runs, and the helpers that lock a
// row for a confirmed change and tell a failed write.
//
// A procedure shows no message of its own for a failed write; the caller decides what
// to show (reportWriteFailure shows it through the error mapper). Numbers and texts are
// those of the error mapper: 3022 "Ya existe el registro" for a key that is taken, 3260
// when another user held the database for writing past the wait (the user was already
// told then, by the wait itself); numbers from 1001 to 1200 are the program's own
// refusals, shown with their text alone. A step that asked the user and was turned
// down has told already (WriteState::toldRefusal()).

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

// Runs `step` in one write transaction on `d`, started as soon as no other user
// holds the data for writing (qz_stdfu_mod::BeginWithRetry: the interface keeps
// running meanwhile, and at the bound the user is told and 3260 comes back).
// Commits when the step succeeds; otherwise nothing of it is kept.
using WriteStep = std::function<WriteState(Database& d)>;
WriteState runWriteStep(Database& d, const WriteStep& step);
// The same on the application database.
WriteState runWriteStep(const WriteStep& step);

// Shows a refused write through the error mapper (QZ_LOCFU_MOD::HandleError), except
// one the user was told of already: a wait that reached its bound (3260), a refusal the
// step told itself. Nothing for a write that was made.
void reportWriteFailure(const WriteState& state);

// Shows a database error through the error mapper ("Ya existe el registro" for a
// duplicate key and so on).
void tellError(const Error& error);

// Stands `cursor` on the row of `key` and locks it for a change the user confirmed in a
// form. Every outcome but Locked has been told: "Registro reservado por otro" (warning)
// when another user holds the data, `changedMessage` (information) when the row is gone
// or no longer holds its key, the error mapper on another failure.
enum class LockOutcome { Locked, Held, Changed, Failed };
LockOutcome lockForChange(Cursor& cursor, const QVariantList& key, const QString& changedMessage);

// Writes the pending row of `cursor` (update()); a failure is told through the error
// mapper and nothing is written.
bool updateOrTell(Cursor& cursor);

} // namespace db
