#include "reference/panels/wferiados.h"

#include "reference/holiday_import.h"
#include "reference/panels/entry_fields.h"
#include "reference/panels/reference_rows.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/window_host.h"

#include <QEvent>
#include <QLineEdit>

using reference::HolidayRow;

namespace {

const QString kMonth = QStringLiteral("edtQZVXmes");
const QString kYear = QStringLiteral("edtQZVXano");
const QString kCount = QStringLiteral("edtQZVXson");
const QString kGrid = QStringLiteral("ctrS4gs");

ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp1", {0, 0, 7980, 5190}, ".\\fondonoval.JPG"),
        label("lbl2", {240, 195, 1000, 195}, "Filtrar por").font(labels),
        label("lbl3", {1380, 195, 400, 195}, "Mes").font(labels),
        numberField(kMonth, {1800, 135, 420, 315}).maxLength(2).font(courier).tab(0),
        label("lbl4", {2460, 195, 400, 195}, "Año").font(labels),
        numberField(kYear, {2880, 135, 600, 315}).maxLength(4).font(courier).tab(1),
        grid(kGrid, {240, 600, 5940, 3840}).tab(2),
        label("lbl5", {240, 4650, 900, 195}, "Cantidad").font(labels),
        numberField(kCount, {1200, 4590, 600, 315}).readOnly().maxLength(4).font(courier),
        columnButton("Btnactualizar", 6720, 600, ".\\Importar.jpg", "Importar",
                     "Importa datos para actualizar Días No Laborables")
            .tab(3),
        columnButton("Btn_refresh", 6720, 1320, ".\\Refrescar1.jpg", "Refrescar", "Actualizar Datos").tab(4),
        cancelButton(6720, 2040, "Cancel").tab(5),
    };
}

} // namespace

WFERIADOS::WFERIADOS()
    : ListPanelOf(
          PanelSetup{.name = "WFERIADOS",
                     .caption = "Días No Laborables",
                     .mode = CallMode::NonModal,
                     .menu = MenuMode::DefaultMenu,
                     .left = 45,
                     .top = 360,
                     .width = 7980,
                     .height = 5190,
                     .controls = controls()},
          ListSetup<HolidayRow>{
              .grid = kGrid,
              .columns = reference::holidayColumns(),
              // The days of the year (or month) filter only, read by their range of
              // IFERIADO; without a year, the whole table.
              .walk = CursorWalk<HolidayRow>{.table = "FERIADO",
                                             .index = "IFERIADO",
                                             .from = [this] { return reference::holidaySeek(year_, month_); },
                                             .inRange =
                                                 [this](const HolidayRow& h) {
                                                     return reference::holidayInRange(h.date, year_, month_);
                                                 },
                                             .passes =
                                                 [this](const HolidayRow& h) {
                                                     return reference::holidayListed(h.date, year_, month_);
                                                 }},
              .rowCount = RowCountField{kCount, reference::kYearPicture},
              .actions = {{.button = "Btnactualizar",
                           .menu = "Actualizar",
                           .onEmptyList = true,
                           .run = [this](HolidayRow&) { return importHolidays(); }}},
          }) {}

void WFERIADOS::afterLoad() {
    monthField_ = control<QLineEdit>(kMonth);
    yearField_ = control<QLineEdit>(kYear);
    for (QLineEdit* f : {monthField_, yearField_})
        QObject::connect(f, &QLineEdit::editingFinished, this, [this] {
            ReadChangedControl();
            showVariables();
        });
    onClick(QStringLiteral("Btn_refresh"), [this] {
        askRefresh();
        Refresh();
    });
}

void WFERIADOS::ReadChangedControl() {
    // A changed filter reloads at the next refresh routine, not when its field is left.
    const bool month = reference::readNumber(monthField_, 2, reference::kMonthPicture, month_);
    const bool year = reference::readNumber(yearField_, 4, reference::kYearPicture, year_);
    if (month || year) setFilterChanged();
}

void WFERIADOS::displayStep() {
    reference::showNumber(monthField_, month_, reference::kMonthPicture);
    reference::showNumber(yearField_, year_, reference::kYearPicture);
}

bool WFERIADOS::eventFilter(QObject* watched, QEvent* event) {
    // The grid getting the focus runs the refresh routine (a changed filter reloads then).
    if (event->type() == QEvent::FocusIn && watched == grid() && isOpen()) Refresh();
    return ListPanelOf::eventFilter(watched, event);
}

bool WFERIADOS::importHolidays() {
    PIMPORTAFERIADOS_MOD::Execute(windowHost());
    reference::takeFocusBack(*this);
    return true; // the list is reloaded with the current filters
}
