/*
 * Shows the agent about to be deleted, taken only from the three arguments, and deletes it through
 * PBORRAAGENTE_MOD on confirmation. The Btn_borrar button and the Borra menu action both run
 * deleteAgent, which tells the outcome and then closes the panel.
 */
#include "agents/panels/weliminaagente.h"

#include "agents/agent_deletion.h"
#include "core/messages.h"
#include "ui/runtime/common_controls.h"

namespace {

const QString kBorra = QStringLiteral("Borra");

ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp2", {0, 0, 8955, 2580}, ".\\fondonoval.JPG"),
        // The panel opens on its confirmation; the fields that show the agent follow it.
        columnButton("Btn_borrar", 8160, 240, ".\\Grabar.jpg", "Borra", "Confirma Eliminación"),
        cancelButton(8160, 1000, "Cancela Eliminación"),
        label("lbl1", {240, 300, 1500, 195}, "Agente :").font(labels),
        field("edtQZVMaeagente", {1800, 240, 1500, 285}).readOnly().maxLength(10).font(courier),
        label("lbl2", {240, 660, 1500, 195}, "Apellido y Nombre").font(labels),
        field("edtQZVMaenombre", {1800, 600, 4300, 285}).readOnly().maxLength(40).font(courier),
        label("lbl3", {240, 1020, 1500, 195}, "C.U.I.T.").font(labels),
        numberField("edtQZVMaecuit", {1800, 960, 1600, 285}).readOnly().maxLength(13).font(courier),
        label("lbl4", {240, 1500, 7600, 600},
              "Está por ELIMINAR todos los Datos del Agente, incluyendo Declaraciones Juradas")
            .font(look::sansBold(9.75))
            .textColour(look::kDarkRed)
            .fill(look::kLightGrey)
            .border(look::kMidGrey)
            .align(Qt::AlignCenter),
    };
}

} // namespace

WELIMINAAGENTE::WELIMINAAGENTE()
    : QzPanelOf(panelSetup("WELIMINAAGENTE", "Elimina Agente", {45, 360, 8955, 2580}, controls())
                    .withActions({kBorra})) {
    // The menu action and the button click share deleteAgent.
    onMenuAction(kBorra, [this] { deleteAgent(); });
}

BindingSetup<> WELIMINAAGENTE::shownValues() {
    // Every shown value comes straight from the arguments. The agent (arg 0) and name (arg 2) are
    // upper-cased, and the CUIT (arg 1) is shown as its dashed text.
    return {.shown = {shown("edtQZVMaeagente", [this] { return arg<0>().toUpper(); }),
                      shown("edtQZVMaenombre", [this] { return arg<2>().toUpper(); }),
                      shown("edtQZVMaecuit", [this] { return arg<1>().dashedText(); })}};
}

void WELIMINAAGENTE::afterLoad() {
    onClick(QStringLiteral("Btn_borrar"), [this] { deleteAgent(); });
}

void WELIMINAAGENTE::deleteAgent() {
    // The deletion uses the agent number as passed, not the upper-cased form shown.
    const db::WriteState state = PBORRAAGENTE_MOD::Execute(arg<0>());
    if (state.ok()) {
        Msg::box(PBORRAAGENTE_MOD::kDeletedMessage, Msg::OkOnly | Msg::Information);
    } else {
        db::reportWriteFailure(state);
    }
    // The panel closes after success and failure alike, so a failed deletion is not retried from
    // this panel.
    requestClose();
}
