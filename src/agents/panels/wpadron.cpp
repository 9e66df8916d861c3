/*
 * Lists the taxpayer register in a grid with a name filter and buttons to add, change, delete and
 * select a taxpayer. Add asks PTRAEULTPADRON_MOD for the next number and opens WDATOSCONTRIB in
 * insert mode. Change and delete open the same form with the row's number. Select writes the row's
 * number into the first argument, and its button is enabled only when the second argument is
 * non-zero.
 */
#include "agents/panels/wpadron.h"

#include "agents/panels/name_list.h"
#include "agents/panels/wdatoscontrib.h"
#include "agents/taxpayer_record.h"
#include "agents/taxpayer_store.h"
#include "ui/runtime/common_controls.h"

using taxpayer_list::TaxpayerRow;

namespace {

const QString kSelect = QStringLiteral("Btn_seleccionar");

ControlTable controls() {
    using namespace ctl;
    // name_list::kButtons is the left position of the extra buttons, so they line up with the
    // record buttons name_list places.
    const int buttons = name_list::kButtons;
    return name_list::controls({.height = 6030,
                                .grid = "ctrS6gs",
                                .gridHeight = 4905,
                                .countCaption = "Cantidad",
                                .boxHeight = 3660}) +
           name_list::recordButtons(QStringLiteral("Contribuyente")) +
           ControlTable{
               columnButton("Btn_seleccionar", buttons, 2250, ".\\Seleccionar.jpg", "Elige", "Seleccionar"),
               cancelButton(buttons, 2940, "Cancelar", "Btn_cancelar"),
           };
}

} // namespace

namespace taxpayer_list {

// Built once as a function-local static and returned by reference, so every list shares one column
// table.
const RowColumns<TaxpayerRow>& taxpayerColumns() {
    using namespace taxpayer_store;
    static const RowColumns<TaxpayerRow> columns{
        column(&TaxpayerRow::number, field::kNumber, "Padron Nro", 1110).length(4).picture("###0;-##0"),
        column(&TaxpayerRow::name, field::kName, "Nombre Contrib", 4320).length(40).trimmed(),
        column(&TaxpayerRow::cuit, field::kCuit, "Cuit Contrib", 1275),
        column(&TaxpayerRow::type, field::kType, "Tipo", 795)
            .length(1)
            .shownAs({{agents::ByCuit, agents::identificationTypeText(agents::ByCuit)},
                      {agents::ByCuil, agents::identificationTypeText(agents::ByCuil)},
                      {agents::ByCdi, agents::identificationTypeText(agents::ByCdi)}}),
    };
    return columns;
}

} // namespace taxpayer_list

WPADRON::WPADRON()
    : ListPanelOf(
          panelSetup("WPADRON", "Padron de Contribuyentes", {45, 360, 10005, 6030}, controls()),
          ListSetup<TaxpayerRow>{
              .grid = "ctrS6gs",
              .columns = taxpayer_list::taxpayerColumns(),
              .walk = CursorWalk<TaxpayerRow>{.table = taxpayer_store::kTable,
                                              .index = taxpayer_store::kNameIndex},
              .rowCount = name_list::kRowCount,
              // A changed filter comes back to the same line of the list.
              .filter = name_list::filter<TaxpayerRow>(true),
              .actions = {
                  {.button = "Btn_radir",
                   .menu = "Radir",
                   .onEmptyList = true,
                   .run = [this](TaxpayerRow&) { return newTaxpayer(); }},
                  // On an empty list the row is blank: the form opens on taxpayer 0 (which it
                  // does not find: its save changes nothing), and "Seleccionar" hands back 0.
                  {.button = "Btn_modificar",
                   .menu = "Modifica",
                   .onEmptyList = true,
                   .reload = Reload::KeepPlace,
                   .run = [this](TaxpayerRow& r) { return openForm(r.number, PGRABAPADRON_MOD::Update); }},
                  {.button = "Btn_eliminar",
                   .menu = "Elimina",
                   .onEmptyList = true,
                   .run = [this](TaxpayerRow& r) { return openForm(r.number, PGRABAPADRON_MOD::Delete); }},
                  {.button = "Btn_seleccionar", .menu = "Seleccionar", .onEmptyList = true, .run = PickRow{}},
              }}) {
    // With byEnter false, the Enter key does not pick a row; picking is left to the Seleccionar
    // action, whose PickRow ends here.
    list().pickWith([this](const TaxpayerRow& r) { arg<0>() = r.number; }, {.byEnter = false});
}

void WPADRON::startEvent() {
    // Only the button is disabled by a zero second argument; the Seleccionar menu action stays as
    // configured.
    if (QWidget* b = control(kSelect)) b->setEnabled(arg<1>() != 0);
}

bool WPADRON::newTaxpayer() {
    // The number is only proposed here (and never shown): the form takes the number when
    // it stores the taxpayer. No number left is told now, before anything is typed.
    qint16 next = 0;
    // The procedure fills next. A failure is reported, and false leaves the list without opening
    // the form.
    const db::WriteState state = PTRAEULTPADRON_MOD::Execute(next);
    if (!state.ok()) {
        db::reportWriteFailure(state);
        return false;
    }
    return openForm(next, PGRABAPADRON_MOD::Insert);
}

// Returns true whatever happened in the modal form; the form's outcome is not passed back to the
// list.
bool WPADRON::openForm(qint16 number, qint16 mode) {
    WDATOSCONTRIB::QZObjDsp(number, mode);
    return true;
}
