/*
 * Stores a new operation line of a deed and reads one stored line back by deed key and line
 * number. The store runs its voucher check, the read of the deed's highest line number and the
 * insert inside a single write step, so the number it takes and the insert share one write lock.
 * The caller learns the number stored through `lineNumber`.
 */
#include "operations/operation_lines.h"

#include "data/write_step.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"
#include "deeds/paid_voucher.h"
#include "operations/model/code_rules.h"

namespace PGRABADETALLE_MOD {

DeedWriteState Execute(OperationLine& line, qint32& lineNumber) {
    const DeedKey& key = line.deed;
    // Any code other than the free operation has its calculation text reset to one blank before
    // the store, and the change is left in `line` for the caller.
    if (line.PDetOperaNro != operation_model::kFreeOperation) line.PDetOperaCalc = QStringLiteral(" ");
    qint32 taken = 0;
    const DeedWriteState state = db::runWriteStep([&](db::Database& d) {
        // Checked under this step's write lock: a payment recorded meanwhile is seen.
        const DeedWriteState allowed = paid_voucher::checkLineChange(d, key, line);
        if (!allowed.ok()) return allowed;
        db::Error error;
        const auto highest = line_store::highestLine(d, key, error);
        if (!highest) return DeedWriteState::from(error);
        taken = *highest + 1;
        return DeedWriteState::from(line_store::addLine(d, taken, line));
    });
    // `taken` is copied out only when the whole step succeeded; after a refusal or a failed write
    // `lineNumber` keeps what it held.
    if (state.ok()) lineNumber = taken;
    return state;
}

DeedWriteState Execute(OperationLine& line) {
    qint32 lineNumber = 0;
    return Execute(line, lineNumber);
}

} // namespace PGRABADETALLE_MOD

namespace PTRAEPERCEDETA_MOD {

bool Execute(const DeedKey& key, const qint32& lineNumber, OperationLine& line, db::Error* error) {
    return line_store::readLine(deed_store::database(), key, lineNumber, line, error);
}

} // namespace PTRAEPERCEDETA_MOD
