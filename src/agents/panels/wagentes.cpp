/*
 * Shows the agent list: a grid over MAESTRO walked in key order and narrowed by the name filter,
 * beside a button column. Each action copies the current row's values into its own variables and
 * opens the agent form, the deletion panel or the agent's declarations. Its result tells the list
 * whether to reload afterwards. The add, modify and declarations actions also run on an empty
 * list; deletion needs a row.
 */
#include "agents/panels/wagentes.h"

#include "agents/agent_store.h"
#include "agents/panels/agent_calls.h"
#include "agents/panels/name_list.h"
#include "agents/panels/wdatos.h"
#include "agents/panels/weliminaagente.h"
#include "ui/runtime/common_controls.h"

using agent_list::AgentRow;

namespace {

ControlTable controls() {
    using namespace ctl;
    const int buttons = name_list::kButtons;
    // The shared layout and its three record buttons, followed by two buttons of this panel and
    // cancel, continuing the column 690 apart: 2250, 2940, 3630.
    return name_list::controls({.height = 4740,
                                .grid = "ctrS15gs",
                                .gridHeight = 3585,
                                .countCaption = "Agentes",
                                .boxHeight = 4320}) +
           name_list::recordButtons(QStringLiteral("Agente")) +
           ControlTable{
               columnButton("Btn_trabajar", buttons, 2250, ".\\Trabajar con DDJJ1.bmp", "DDJJ",
                            "Trabajar con DDJJ del Agente"),
               columnButton("Btn_actualizar", buttons, 2940, ".\\Refrescar1.jpg", "Actualiza",
                            "Actualizar Datos"),
               cancelButton(buttons, 3630, "Cancelar", "Btn_cancelar"),
           };
}

// The agents in the order of their numbers.
CursorWalk<AgentRow> agentsWalk() {
    // Every agent in key order; the name filter narrows the rows shown, not the walk.
    return {.table = agent_store::kTable, .index = agent_store::kKeyIndex};
}

} // namespace

namespace agent_list {

const RowColumns<AgentRow>& agentColumns() {
    using namespace agent_store;
    // Four grid columns: the texts are trimmed and the CUIT is drawn with its dashed picture.
    // Their widths add up to 1170 + 4320 + 1485 + 1710 = 8685, within the grid's 8790.
    static const RowColumns<AgentRow> columns{
        column(&AgentRow::agent, field::kAgent, "Agente", 1170).length(10).trimmed(),
        column(&AgentRow::name, field::kName, "Nombre", 4320).length(40).trimmed(),
        column(&AgentRow::cuit, field::kCuit, "Cuit", 1485).length(13).picture(Cuit::kDashedPicture),
        column(&AgentRow::titAds, field::kHolderMark, "Titular o Adscripto", 1710).length(2).trimmed(),
    };
    return columns;
}

} // namespace agent_list

WAGENTES::WAGENTES()
    : ListPanelOf(panelSetup("WAGENTES", "Agentes de Percepción", {45, 360, 10005, 4740}, controls())
                      .nonModal()
                      .withoutMenu(),
                  ListSetup<AgentRow>{
                      .grid = "ctrS15gs",
                      .columns = agent_list::agentColumns(),
                      .walk = agentsWalk(),
                      .rowCount = name_list::kRowCount,
                      .filter = name_list::filter<AgentRow>(),
                      .actions = {
                          {.button = "Btn_radir",
                           .onEmptyList = true,
                           .run = [this](AgentRow&) { return newAgent(); }},
                          // With no current row, modify and the declarations open on an empty
                          // agent: the called panel decides (the form cannot be saved so, the
                          // declarations add nothing without an agent). The deletion of "no
                          // agent" is not offered.
                          {.button = "Btn_modificar",
                           .onEmptyList = true,
                           .run = [this](AgentRow& r) { return modifyAgent(r); }},
                          {.button = "Btn_eliminar", .run = [this](AgentRow& r) { return deleteAgent(r); }},
                          {.button = "Btn_trabajar",
                           .onEmptyList = true,
                           .reload = Reload::None,
                           .run = [this](AgentRow& r) { return declarations(r); }},
                          {.button = "Btn_actualizar",
                           .onEmptyList = true,
                           .run = [this](AgentRow&) { return forceReload(); }},
                      }}) {}

bool WAGENTES::newAgent() {
    QString agent;
    // Mode 1 with an empty number opens the agent form to add an agent.
    qint16 mode = 1;
    WDATOS::QZObjDsp(agent, mode);
    // True reloads the list once the form closes, so an added agent shows.
    return true;
}

bool WAGENTES::modifyAgent(AgentRow& r) {
    // A copy: the form takes its arguments by reference and may write them, and the grid row must
    // not change.
    QString agent = r.agent;
    // Mode 2 opens the form on the current row's agent to modify it.
    qint16 mode = 2;
    WDATOS::QZObjDsp(agent, mode);
    return true;
}

bool WAGENTES::deleteAgent(AgentRow& r) {
    // Copies, as for modify, so the deletion panel cannot change the row; the list reloads
    // afterwards and drops a deleted agent.
    QString agent = r.agent, name = r.name;
    Cuit cuit = r.cuit;
    WELIMINAAGENTE::QZObjDsp(agent, cuit, name);
    return true;
}

bool WAGENTES::declarations(AgentRow& r) {
    qint16 form = 0;
    QString agent = r.agent;
    agent_calls::declarations.call(form, agent);
    // The row is drawn again from the row variables; the list is not reloaded.
    return false;
}

bool WAGENTES::forceReload() {
    // Rereads through ReadChangedControl, then true asks for the reload, so rows added or changed
    // elsewhere show.
    ReadChangedControl();
    return true;
}
