#pragma once
// The runtime's error mapper and error state, the plain message routine, the program
// end on request, and the record-lock retry used before every update or deletion.

#include "data/database.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace db {
class Cursor;
}

namespace QZ_LOCFU_MOD {

// The error being handled. Error handlers store the number and its text here before
// calling HandleError. The mapper clears the text after handling and keeps the number: a
// later call with no error of its own handles that number again.
inline int LastErrorNumber = 0;
inline QString LastErrorText;

// Codes of the mapper.
inline constexpr int kStepOver = -10;        // out code: resume at the next statement
inline constexpr int kSteppedSilently = -11; // result: stepped over without a message

// Maps the error in LastErrorNumber/LastErrorText to its message (through Msg) and codes:
//   0: nothing, out 0, result 0;  76 or 481: no message, out -10, result -11;
//   3022 "Ya existe el registro"; 2004 "Transaction Log Is Full, must commit or rollback";
//   3197 "Los datos fueron modificados por otro usuario. Descarta modificaciones";
//   1060: the kept text, then Terminate(); 1001..1200: the kept text;
//   any other: "Error No. " + the number with its sign position + " : " + the kept text.
// Out code and result are the number in the other cases.
int HandleError(int& outCode);
// The same for a pending error (`number`, `description`): it is stored in the state
// first (the description only when LastErrorText is empty).
int HandleError(int& outCode, int number, const QString& description);
// The same for a database error.
int HandleError(int& outCode, const db::Error& pending);

// The message text the mapper shows for `number` with the kept text `text` (empty when
// none is shown).
QString MessageFor(int number, const QString& text);

// How many failures of the database the program has told the user so far: the mapper's
// messages, and data held by another user told by a wait or a refused write; not the
// refusals that say another user changed the data (a key taken, a row changed or deleted
// meanwhile), which a reload shows. Whoever runs a call compares the counts before and
// after it to know whether the call told one.
int failuresTold();
// Counts a failure of the database told in a box of the caller's own.
void noteFailureTold();

// Shows `text` with the button style `buttons` (0: one OK button) and the
// application's title; the answer is not returned.
void ShowMessage(const QString& text, int buttons = 0);

// Runs BeforeEnd() and ends the process at once (no unload, no shutdown steps).
void Terminate();
// Hook run by Terminate() before the end; does nothing.
void BeforeEnd();
// Tests replace the end of the process (nullptr restores it).
void setTerminateHandler(std::function<void()> handler);

} // namespace QZ_LOCFU_MOD

namespace qz_stdfu_mod {

// Puts the cursor's current row into edit mode, waiting while another user holds the
// data: each try waits up to a tenth of a second on the engine, which looks for the lock
// every half millisecond (so it is taken between two of the other user's transactions),
// and between tries the program pauses as setLockWaitPause says (its windows keep running).
// Returns true when it had to wait at least once; the caller then reads the row again
// (edit() already did) before changing it. After the call the cursor is in edit mode,
// unless
//   - the edit failed for another reason (its error state says why), or
//   - the wait reached its bound (editRetryLimitMs(), 30 s): then the message
//     "El registro está siendo usado por otro usuario. No se realizaron los cambios.
//     Intente nuevamente más tarde." is shown and the cursor keeps error 3260; the
//     caller's update() then writes nothing.
bool EditWithRetry(db::Cursor& cursor);

// What runs between two tries of a wait for another user's lock, given the most it may
// take (ms): the program keeps its windows alive there (installWindowServices). Without
// one the tries follow each other, each waiting on the engine. nullptr removes it.
void setLockWaitPause(std::function<void(int ms)> pause);
// The pause installed (empty when none): other waits of a write keep the windows alive with it.
const std::function<void(int ms)>& lockWaitPause();

// The bound of the wait of EditWithRetry, in ms (tests shorten it).
int editRetryLimitMs();
void setEditRetryLimitMs(int ms);
// The message shown when the bound is reached.
QString recordHeldMessage();

} // namespace qz_stdfu_mod
