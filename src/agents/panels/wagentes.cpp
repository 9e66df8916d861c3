#include "agents/panels/wagentes.h"

#include "agents/panels/agent_calls.h"
#include "agents/panels/wdatos.h"
#include "agents/panels/weliminaagente.h"
#include "reference/localities.h"
#include "ui/runtime/common_controls.h"

using agent_list::AgentRow;

namespace {

const QString kFilter = QStringLiteral("edtQZVMaenombre");
const QString kCount = QStringLiteral("edtQZVCantidad");

ControlTable controls() {
    using namespace ctl;
    const int buttons = 9240; // the left of the button column
    return {
        image("bmp2", {0, 0, 10005, 4740}, ".\\fondonoval.JPG"),
        box("Rect20", {9180, 120, 765, 4320}).fill(look::kButtonGrey).border(look::kDarkGrey),
        label("lbl3", {240, 210, 700, 195}, "Nombre").font(labels),
        field(kFilter, {1000, 150, 4200, 285}).maxLength(40).font(courier).tab(0),
        grid("ctrS15gs", {240, 555, 8790, 3585}).tab(1),
        label("lbl5", {240, 4290, 700, 195}, "Agentes").font(labels),
        numberField(kCount, {1000, 4230, 900, 285}).readOnly().maxLength(5).font(courier),
        columnButton("Btn_radir", buttons, 180, ".\\Radir1.bmp", "Nuevo", "Radir Agente"),
        columnButton("Btn_modificar", buttons, 870, ".\\Modificar2.jpg", "Modifica", "Modificar Agente"),
        columnButton("Btn_eliminar", buttons, 1560, ".\\Borrar2.bmp", "Elimina", "Eliminar Agente"),
        columnButton("Btn_trabajar", buttons, 2250, ".\\Trabajar con DDJJ1.bmp", "DDJJ",
                     "Trabajar con DDJJ del Agente"),
        columnButton("Btn_actualizar", buttons, 2940, ".\\Refrescar1.jpg", "Actualiza", "Actualizar Datos"),
        cancelButton(buttons, 3630, "Cancelar", "Btn_cancelar"),
    };
}

} // namespace

namespace agent_list {

const RowColumns<AgentRow>& agentColumns() {
    static const RowColumns<AgentRow> columns{
        column(&AgentRow::agent, "MaeAgente", "Agente", 1170).length(10).trimmed(),
        column(&AgentRow::name, "MaeNombre", "Nombre", 4320).length(40).trimmed(),
        column(&AgentRow::cuit, "MaeCuit", "Cuit", 1485)
            .length(13)
            .decimals(0)
            .picture("##-########-0;-#-########-0"),
        column(&AgentRow::titAds, "MaeTit_ads", "Titular o Adscripto", 1710).length(2).trimmed(),
    };
    return columns;
}

} // namespace agent_list

WAGENTES::WAGENTES()
    : ListPanelOf(PanelSetup{.name = "WAGENTES",
                             .caption = "Agentes de Percepción",
                             .mode = CallMode::NonModal,
                             .menu = MenuMode::Hidden,
                             .left = 45,
                             .top = 360,
                             .width = 10005,
                             .height = 4740,
                             .controls = controls()},
                  ListSetup<AgentRow>{
                      .grid = "ctrS15gs",
                      .columns = agent_list::agentColumns(),
                      .walk = CursorWalk<AgentRow>{.table = "MAESTRO", .index = "IMAESTRO"},
                      .rowCount = RowCountField{kCount, "####0;-###0"},
                      .filter = ListFilter<AgentRow>{kFilter,
                                                     [](const AgentRow& r, const QString& filter) {
                                                         return reference::containsFilter(r.name, filter);
                                                     }},
                      .actions = {
                          {.button = "Btn_radir",
                           .onEmptyList = true,
                           .run = [this](AgentRow&) { return newAgent(); }},
                          {.button = "Btn_modificar", .run = [this](AgentRow& r) { return modifyAgent(r); }},
                          {.button = "Btn_eliminar", .run = [this](AgentRow& r) { return deleteAgent(r); }},
                          {.button = "Btn_trabajar",
                           .reload = Reload::None,
                           .run = [this](AgentRow& r) { return declarations(r); }},
                          {.button = "Btn_actualizar",
                           .onEmptyList = true,
                           .run = [this](AgentRow&) { return forceReload(); }},
                      }}) {}

bool WAGENTES::newAgent() {
    QString agent;
    qint16 mode = 1;
    WDATOS::QZObjDsp(agent, mode);
    return true;
}

bool WAGENTES::modifyAgent(AgentRow& r) {
    QString agent = r.agent;
    qint16 mode = 2;
    WDATOS::QZObjDsp(agent, mode);
    return true;
}

bool WAGENTES::deleteAgent(AgentRow& r) {
    QString agent = r.agent, name = r.name;
    Money cuit = r.cuit;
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
    ReadChangedControl();
    return true;
}
