#pragma once
// The data layer's own transactions: what the one unit of work (write_step.h), a cursor's
// edit lock, the schema upgrade, the making of a new file and the work tables run in. No
// other part of the program begins, commits or rolls back one: every change of the
// database goes through db::runWriteStep (the test transactions_in_data checks that no
// file outside src/data/ includes this header or runs a transaction's statements). Tests
// use it to play another user who holds the data for writing.

#include "data/database.h"

#include <memory>

namespace db {

// How long a cursor's edit() waits for another user's write lock, in ms, before it fails
// with error 3260 (a form's confirmed change tells "Registro reservado por otro" then).
inline constexpr int kEditLockWaitMs = 100;

// A write transaction: BEGIN IMMEDIATE on the outermost one (so the whole step holds
// the write lock from its start), a savepoint when nested. Rolled back when destroyed
// without commit(). A failed start (another process holds the write lock beyond the
// busy timeout) leaves ok() false with error 3260, and nothing is written. Closing the
// connection ends it, rolled back; its commit() then fails.
// Transactions nest and may end in any order: one committed while a later one is still
// open (a cursor's edit lock released inside a step, or an edit begun in a step and
// ended after a later one began) commits when the later ones have ended; what was
// written inside a later one stays with it (kept or rolled back with it). Rolling one
// back also drops every later one still open: their commit() then fails.
class Transaction final : public Attachment {
public:
    // `busyTimeoutMs` >= 0 replaces the connection's busy timeout for the start only.
    explicit Transaction(Database& db, int busyTimeoutMs = -1);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool ok() const { return active_; }
    const Error& error() const { return error_; }
    bool commit();
    void rollback();

private:
    void onClose() override;

    bool active_ = false;
    int id_ = 0; // the level of the connection this transaction is
    Error error_;
};

} // namespace db

namespace qz_stdfu_mod {

// Starts a write transaction on `db` (one step of several rows, all or nothing),
// waiting as EditWithRetry does while another user holds the data, with the same
// bound and message. At the bound, or on another failure, the transaction comes
// back with ok() false and its error (3260 for the lock); nothing is written. `told`,
// when given, says whether the wait reached its bound and showed its message.
std::unique_ptr<db::Transaction> BeginWithRetry(db::Database& db, bool* told = nullptr);

} // namespace qz_stdfu_mod
