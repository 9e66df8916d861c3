// The field-validation loop of a panel.

#include "ui/runtime/panel.h"

#include <memory>

bool QzPanel::validateFields(int row, int firstToCheck, int lastField, int firstNotToCheck) {
    // The changed control is read and the current field cleared before the guard test, so even a
    // re-entrant call that fails has done both.
    ReadChangedControl();
    setCurrentField(0);
    // A nested call, such as one from a hook run inside the loop, fails at once.
    if (validatingFields_) return false;
    validatingFields_ = true;
    // Released however the loop ends, a hook that throws included.
    const std::unique_ptr<bool, void (*)(bool*)> release(&validatingFields_,
                                                         [](bool* guard) { *guard = false; });
    for (int field = firstToCheck; field <= lastField; ++field) {
        BeforeFieldCheck(field);
        // Fields from firstNotToCheck to lastField get BeforeFieldCheck but no check; the first
        // failing field ends the loop.
        if (field < firstNotToCheck && !checkField(row, field)) return false;
    }
    return true;
}

bool QzPanel::checkField(int row, int field) {
    Q_UNUSED(row);
    Q_UNUSED(field);
    return true;
}

void QzPanel::BeforeFieldCheck(int field) {
    Q_UNUSED(field);
}
