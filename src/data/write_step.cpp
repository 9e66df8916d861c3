/*
 * Runs every change in one write transaction whose start waits as LockWait says, and turns a
 * failed state into at most one message. reportWriteFailure and failureText give ErrRecordLocked
 * the held-record text, and tellError hands errors to the error mapper. changeRow finds a row,
 * locks it and changes it inside a Brief write step, then sorts the ending into a RowChange,
 * showing its message only after the transaction has ended.
 */
#include "data/write_step.h"

#include "core/messages.h"
#include "data/app_database.h"
#include "data/error_mapper.h"
#include "data/transaction.h"

namespace db {

WriteState runWriteStep(Database& d, const WriteStep& step, LockWait wait) {
    // The bounded wait tells the user when it gives up; the state says so.
    bool told = false;
    // Only Retry can set `told`, when BeginWithRetry reaches its bound and tells the user; Brief
    // waits kEditLockWaitMs and Once passes -1.
    const auto tx = wait == LockWait::Retry
                        ? qz_stdfu_mod::BeginWithRetry(d, &told)
                        : std::make_unique<Transaction>(d, wait == LockWait::Brief ? kEditLockWaitMs : -1);
    if (!tx->ok()) {
        WriteState refused = WriteState::from(tx->error());
        // The refused start keeps `told`, so reportWriteFailure stays silent when the retry
        // already told the user.
        refused.told = told;
        return refused;
    }
    const WriteState state = step(d);
    // A step that refuses is not committed, and its own state reaches the caller.
    if (!state.ok()) return state;
    // A failed commit replaces the step's success with an untold error built by from().
    if (!tx->commit()) return WriteState::from(tx->error());
    return state;
}

WriteState runWriteStep(const WriteStep& step, LockWait wait) {
    return runWriteStep(appDb(), step, wait);
}

void reportWriteFailure(const WriteState& state) {
    if (state.ok() || state.told) return;
    // Another user held the data and no wait told the user (a commit that could not have
    // the file, a step begun at once): the change was not stored.
    if (state.number == ErrRecordLocked) {
        QZ_LOCFU_MOD::noteFailureTold();
        Msg::box(failureText(state), Msg::OkOnly | Msg::Exclamation);
        return;
    }
    int out = 0;
    QZ_LOCFU_MOD::HandleError(out, state.number, state.text);
}

QString failureText(const WriteState& state) {
    return state.number == ErrRecordLocked ? qz_stdfu_mod::recordHeldMessage() : state.text;
}

void tellError(const Error& error) {
    int code = 0;
    QZ_LOCFU_MOD::HandleError(code, error);
}

RowChange changeRow(Cursor& cursor, const QVariantList& key, const QString& changedMessage,
                    const RowStep& change) {
    const auto failed = [](const Error& error) {
        tellError(error);
        return RowChange::Failed;
    };
    // What keeps the row from being locked.
    const auto notLocked = [&](const Error& error) {
        // ErrNone is reached when find() missed without an error: the row is gone or holds another
        // key.
        switch (error.number) {
        case ErrNone:
        case ErrRecordDeleted:
        case ErrNoCurrentRecord:
        case ErrChangedByOther:
            Msg::box(changedMessage, Msg::OkOnly | Msg::Information);
            return RowChange::Changed;
        case ErrRecordLocked:
            QZ_LOCFU_MOD::noteFailureTold();
            Msg::box(QStringLiteral("Registro reservado por otro"), Msg::OkOnly | Msg::Exclamation);
            return RowChange::Held;
        default:
            return failed(error);
        }
    };
    if (!cursor.isOpen()) return failed(cursor.error());
    if (!cursor.find(key)) return notLocked(cursor.error());
    // `locked` tells a failure before edit() from one after it. For example, a Brief start refused
    // with ErrRecordLocked leaves it false, so notLocked answers Held.
    bool locked = false;
    const WriteState state = runWriteStep(
        cursor.database(),
        [&](Database&) {
            if (!cursor.edit()) return WriteState::from(cursor.error());
            locked = true;
            const WriteState changed = change(cursor);
            // The edit is cancelled before the refused step returns, and the transaction is not
            // committed.
            if (!changed.ok()) cursor.cancelUpdate();
            return changed;
        },
        LockWait::Brief);
    if (state.ok()) return RowChange::Written;
    // With a Brief wait `told` comes only from a step that returned toldRefusal().
    if (state.told) return RowChange::Refused;
    // After the lock, only ErrChangedByOther reads as Changed; any other error after edit()
    // succeeded is Failed.
    if (!locked || state.number == ErrChangedByOther) return notLocked(state.error());
    return failed(state.error());
}

} // namespace db
