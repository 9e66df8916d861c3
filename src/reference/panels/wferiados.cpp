/*
 * Shows the non-working days of table FERIADO in a list panel that is not modal. It walks index
 * IFERIADO from a seek position derived from the year and month filter, ends the walk at the first
 * row out of range, and hides rows that fail the listing test. A change in the filter calls
 * setFilterChanged on the list. The "Actualizar" action is offered even on an empty list: it runs
 * the import, takes the focus back to this panel and returns true.
 */
#include "reference/panels/wferiados.h"

#include "reference/holiday_import.h"
#include "reference/panels/entry_fields.h"
#include "reference/panels/reference_rows.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/window_host.h"

using reference::HolidayRow;

namespace {

const QString kCount = QStringLiteral("edtQZVXson");
const QString kGrid = QStringLiteral("ctrS4gs");

ControlTable controls() {
    using namespace ctl;
    return ControlTable{image("bmp1", {0, 0, 7980, 5190}, ".\\fondonoval.JPG")} +
           reference::MonthYearFilter::controls(240, 135, 2, 0) +
           ControlTable{
               grid(kGrid, {240, 600, 5940, 3840}).tab(2),
               label("lbl5", {240, 4650, 900, 195}, "Cantidad").font(labels),
               numberField(kCount, {1200, 4590, 600, 315}).readOnly().maxLength(4).font(courier),
               columnButton("Btnactualizar", 6720, 600, ".\\Importar.jpg", "Importar",
                            "Importa datos para actualizar Días No Laborables")
                   .tab(3),
               columnButton("Btn_refresh", 6720, 1320, ".\\Refrescar1.jpg", "Refrescar", "Actualizar Datos")
                   .tab(4),
               cancelButton(6720, 2040, "Cancel").tab(5),
           };
}

} // namespace

WFERIADOS::WFERIADOS()
    : ListPanelOf(panelSetup("WFERIADOS", "Días No Laborables", {45, 360, 7980, 5190}, controls()).nonModal(),
                  ListSetup<HolidayRow>{
                      .grid = kGrid,
                      .columns = reference::holidayColumns(),
                      // The days of the year (or month) filter only, read by their range of
                      // IFERIADO; without a year, the whole table.
                      .walk = CursorWalk<HolidayRow>{
                          .table = "FERIADO",
                          .index = "IFERIADO",
                          .from = [this] { return reference::holidaySeek(filter_.year(), filter_.month()); },
                          .inRange =
                              [this](const HolidayRow& h) {
                                  // A row out of range ends the walk, so the seek start and this
                                  // test must agree on the same ordering of IFERIADO.
                                  return reference::holidayInRange(h.date, filter_.year(), filter_.month());
                              },
                          .passes =
                              [this](const HolidayRow& h) {
                                  // Unlike inRange, a row failing this test is only left out, and
                                  // the walk goes on to the next row.
                                  return reference::holidayListed(h.date, filter_.year(), filter_.month());
                              }},
                      .rowCount = RowCountField{kCount, reference::kYearPicture},
                      .actions = {{.button = "Btnactualizar",
                                   .menu = "Actualizar",
                                   .onEmptyList = true,
                                   .run = [this](HolidayRow&) { return importHolidays(); }}},
                  }),
      filter_(*this, [this] { setFilterChanged(); }) {}

// The result of the import is never inspected. True is returned unconditionally, and takeFocusBack
// runs after Execute, so the focus comes back here only once Execute has returned.
bool WFERIADOS::importHolidays() {
    PIMPORTAFERIADOS_MOD::Execute(windowHost());
    reference::takeFocusBack(*this);
    return true; // the list is reloaded with the current filters
}
