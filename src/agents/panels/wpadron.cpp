#include "agents/panels/wpadron.h"

#include "agents/panels/wdatoscontrib.h"
#include "agents/taxpayer_record.h"
#include "reference/localities.h"
#include "ui/runtime/common_controls.h"

using taxpayer_list::TaxpayerRow;

namespace {

const QString kFilter = QStringLiteral("edtQZVMaenombre");
const QString kCount = QStringLiteral("edtQZVCantidad");
const QString kSelect = QStringLiteral("Btn_seleccionar");

ControlTable controls() {
    using namespace ctl;
    const int buttons = 9240; // the left of the button column
    return {
        image("bmp2", {0, 0, 10005, 6030}, ".\\fondonoval.JPG"),
        box("Rect20", {9180, 120, 765, 3660}).fill(look::kButtonGrey).border(look::kDarkGrey),
        label("lbl3", {240, 210, 700, 195}, "Nombre").font(labels),
        field(kFilter, {1000, 150, 4200, 285}).maxLength(40).font(courier).tab(0),
        grid("ctrS6gs", {240, 555, 8790, 4905}).tab(1),
        label("lbl5", {240, 5610, 700, 195}, "Cantidad").font(labels),
        numberField(kCount, {1000, 5550, 900, 285}).readOnly().maxLength(5).font(courier),
        columnButton("Btn_radir", buttons, 180, ".\\Radir1.bmp", "Nuevo", "Radir Contribuyente"),
        columnButton("Btn_modificar", buttons, 870, ".\\Modificar2.jpg", "Modifica",
                     "Modificar Contribuyente"),
        columnButton("Btn_eliminar", buttons, 1560, ".\\Borrar2.bmp", "Elimina", "Eliminar Contribuyente"),
        columnButton("Btn_seleccionar", buttons, 2250, ".\\Seleccionar.jpg", "Elige", "Seleccionar"),
        cancelButton(buttons, 2940, "Cancelar", "Btn_cancelar"),
    };
}

} // namespace

namespace taxpayer_list {

const RowColumns<TaxpayerRow>& taxpayerColumns() {
    static const RowColumns<TaxpayerRow> columns{
        column(&TaxpayerRow::number, "PadronNro", "Padron Nro", 1110).length(4).picture("###0;-##0"),
        column(&TaxpayerRow::name, "PadronNomCont", "Nombre Contrib", 4320).length(40).trimmed(),
        column(&TaxpayerRow::cuit, "PadronCuitCont", "Cuit Contrib", 1275)
            .length(11)
            .decimals(0)
            .picture("##########0;-#########0"),
        column(&TaxpayerRow::type, "PadronTipo", "Tipo", 795)
            .length(1)
            .shownAs({{agents::Cuit, agents::identificationTypeText(agents::Cuit)},
                      {agents::Cuil, agents::identificationTypeText(agents::Cuil)},
                      {agents::Cdi, agents::identificationTypeText(agents::Cdi)}}),
    };
    return columns;
}

} // namespace taxpayer_list

WPADRON::WPADRON()
    : ListPanelOf(
          PanelSetup{.name = "WPADRON",
                     .caption = "Padron de Contribuyentes",
                     .mode = CallMode::Modal,
                     .menu = MenuMode::DefaultMenu,
                     .left = 45,
                     .top = 360,
                     .width = 10005,
                     .height = 6030,
                     .controls = controls()},
          ListSetup<TaxpayerRow>{
              .grid = "ctrS6gs",
              .columns = taxpayer_list::taxpayerColumns(),
              .walk = CursorWalk<TaxpayerRow>{.table = "PADRON", .index = "IPADRONUS1"},
              .rowCount = RowCountField{kCount, "####0;-###0"},
              .filter = ListFilter<TaxpayerRow>{kFilter,
                                                [](const TaxpayerRow& r, const QString& filter) {
                                                    return reference::containsFilter(r.name, filter);
                                                }},
              .actions = {
                  {.button = "Btn_radir",
                   .menu = "Radir",
                   .onEmptyList = true,
                   .run = [this](TaxpayerRow&) { return newTaxpayer(); }},
                  {.button = "Btn_modificar",
                   .menu = "Modifica",
                   .reload = Reload::KeepPlace,
                   .run = [this](TaxpayerRow& r) { return openForm(r.number, PGRABAPADRON_MOD::Update); }},
                  {.button = "Btn_eliminar",
                   .menu = "Elimina",
                   .run = [this](TaxpayerRow& r) { return openForm(r.number, PGRABAPADRON_MOD::Delete); }},
                  {.button = "Btn_seleccionar", .menu = "Seleccionar", .run = PickRow{}},
              }}) {
    list().pickWith([this](const TaxpayerRow& r) { arg<0>() = r.number; }, {.byEnter = false});
}

void WPADRON::startEvent() {
    if (QWidget* b = control(kSelect)) b->setEnabled(arg<1>() != 0);
}

bool WPADRON::newTaxpayer() {
    // The number is only proposed here (and never shown): the form takes the number when
    // it stores the taxpayer. No number left is told now, before anything is typed.
    qint16 next = 0;
    const db::WriteState state = PTRAEULTPADRON_MOD::Execute(next);
    if (!state.ok()) {
        db::reportWriteFailure(state);
        return false;
    }
    return openForm(next, PGRABAPADRON_MOD::Insert);
}

bool WPADRON::openForm(qint16 number, qint16 mode) {
    WDATOSCONTRIB::QZObjDsp(number, mode);
    return true;
}
