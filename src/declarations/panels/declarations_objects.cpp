#include "declarations/panels/declarations_objects.h"

#include "declarations/declaration_totals.h"
#include "deeds/panels/deed_list_calls.h"
#include "framework/runtime/main_form.h"

namespace declarations {

void registerObjects() {
    deed_list::recomputeDeclaration.install([](QString& agent, qint16& year, qint16& month, qint16& sequence) {
        const PACTUALDECLARA_MOD::Outcome outcome = PACTUALDECLARA_MOD::Execute(agent, year, month, sequence);
        db::reportWriteFailure(outcome.state);
        if (!outcome.progress.isEmpty() && MainForm::instance())
            MainForm::instance()->setStatusText(3, outcome.progress);
    });
}

} // namespace declarations
