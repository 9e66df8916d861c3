#include "data/write_step.h"

#include "core/messages.h"
#include "data/app_database.h"
#include "data/error_mapper.h"

namespace db {

WriteState runWriteStep(Database& d, const WriteStep& step) {
    const auto tx = qz_stdfu_mod::BeginWithRetry(d);
    if (!tx->ok()) return WriteState::from(tx->error());
    const WriteState state = step(d);
    if (!state.ok()) return state;
    if (!tx->commit()) return WriteState::from(tx->error());
    return state;
}

WriteState runWriteStep(const WriteStep& step) {
    return runWriteStep(appDb(), step);
}

void reportWriteFailure(const WriteState& state) {
    if (state.ok() || state.told || state.number == ErrRecordLocked) return;
    int out = 0;
    QZ_LOCFU_MOD::HandleError(out, state.number, state.text);
}

void tellError(const Error& error) {
    int code = 0;
    QZ_LOCFU_MOD::HandleError(code, error);
}

LockOutcome lockForChange(Cursor& cursor, const QVariantList& key, const QString& changedMessage) {
    const auto failed = [&] {
        tellError(cursor.error());
        return LockOutcome::Failed;
    };
    if (!cursor.isOpen()) return failed();
    if (cursor.find(key) && cursor.edit()) return LockOutcome::Locked;
    switch (cursor.errorNumber()) {
    case ErrNone:
    case ErrRecordDeleted:
    case ErrNoCurrentRecord:
        Msg::box(changedMessage, Msg::OkOnly | Msg::Information);
        return LockOutcome::Changed;
    case ErrRecordLocked:
        Msg::box(QStringLiteral("Registro reservado por otro"), Msg::OkOnly | Msg::Exclamation);
        return LockOutcome::Held;
    default:
        return failed();
    }
}

bool updateOrTell(Cursor& cursor) {
    if (cursor.update()) return true;
    tellError(cursor.error());
    return false;
}

} // namespace db
