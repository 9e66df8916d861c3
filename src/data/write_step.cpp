#include "data/write_step.h"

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
    if (state.ok() || state.number == ErrRecordLocked) return;
    int out = 0;
    QZ_LOCFU_MOD::HandleError(out, state.number, state.text);
}

} // namespace db
