#include "reference/panels/wvencimientos.h"

#include "reference/due_date_import.h"
#include "reference/panels/entry_fields.h"
#include "reference/panels/tvenagente.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/window_host.h"

#include <QEvent>

#include <utility>

using reference::AgentRow;
using reference::DueDateRow;

namespace {

const QString kCount = QStringLiteral("edtQZVXson");
const QString kAgentsGrid = QStringLiteral("ctrS23gs");
const QString kDueDatesGrid = QStringLiteral("ctrS8gs");

ControlTable controls() {
    using namespace ctl;
    return ControlTable{
               image("bmp1", {0, 0, 7020, 6870}, ".\\fondonoval.JPG"),
               label("lbl2", {120, 240, 700, 195}, "Agente").font(labels),
               grid(kAgentsGrid, {840, 180, 4920, 825}).tab(0),
           } +
           reference::MonthYearFilter::controls(120, 1140, 3, 1) +
           ControlTable{
               grid(kDueDatesGrid, {120, 1620, 5760, 4065}).tab(3),
               label("lbl6", {120, 5910, 900, 195}, "Cantidad").font(labels),
               numberField(kCount, {1080, 5850, 600, 315}).readOnly().maxLength(4).font(courier),
               columnButton("Btn_modificar", 6150, 1620, ".\\Modificar2.jpg", "Modificar",
                            "Modificar Vencimiento")
                   .tab(4),
               columnButton("Btnactualizar", 6150, 2340, ".\\Importar.jpg", "Importar",
                            "Importa datos para actualizar vencimientos")
                   .tab(5),
               columnButton("Btn_refresh", 6150, 3060, ".\\Refrescar1.jpg", "Refrescar", "Actualizar Datos")
                   .tab(6),
               cancelButton(6150, 3780, "Cancel").tab(7),
           };
}

} // namespace

// The agents grid: reloaded by the refresh of both grids, from its first row, or at its
// row after "Modificar" (Reload::KeepPlace); a changed filter leaves it as it is.
class WVENCIMIENTOS::AgentList : public ListSection<AgentRow> {
public:
    AgentList(WVENCIMIENTOS& panel, ListSetup<AgentRow> setup)
        : ListSection(panel, std::move(setup)), owner_(panel) {}
    void reload(bool keepPlace) override {
        if (owner_.bothGrids_) ListSection::reload(keepPlace);
    }

private:
    WVENCIMIENTOS& owner_;
};

// The due-date grid: every load takes the due-day filter from the agents grid first. The
// refresh of both grids and a change of agent load it from its first row; a changed year or
// month filter reloads it keeping its row.
class WVENCIMIENTOS::DueDateList : public ListSection<DueDateRow> {
public:
    DueDateList(WVENCIMIENTOS& panel, ListSetup<DueDateRow> setup)
        : ListSection(panel, std::move(setup)), owner_(panel) {}
    void reload(bool) override { reloadKeeping(!owner_.bothGrids_); }
    void reloadKeeping(bool keepRow) {
        owner_.filterWaiting_ = false; // the load takes the filter as it was read
        owner_.takeDueDayFromAgent();
        ListSection::reload(keepRow);
    }

private:
    WVENCIMIENTOS& owner_;
};

WVENCIMIENTOS::WVENCIMIENTOS()
    : QzPanelOf(panelSetup("WVENCIMIENTOS", "Vencimientos", {45, 360, 7020, 6870}, controls()).nonModal()),
      // A changed filter asks a reload of the due dates that keeps their row.
      filter_(*this, [this] { filterChanged(); }) {
    agents_ = std::make_unique<AgentList>(
        *this, ListSetup<AgentRow>{.grid = kAgentsGrid,
                                   .columns = reference::agentColumns(),
                                   .walk = CursorWalk<AgentRow>{.table = reference::agentRegister().table,
                                                                .index = reference::agentRegister().keyIndex},
                                   .paged = true});
    dueDates_ = std::make_unique<DueDateList>(
        *this,
        ListSetup<DueDateRow>{
            .grid = kDueDatesGrid,
            .columns = reference::dueDateColumns(),
            // With a year filter, that year's rows only (with a month, that month's
            // rows of the due day), read by their range of IVENAGENTE.
            .walk = CursorWalk<DueDateRow>{
                .table = "VENAGENTE",
                .index = "IVENAGENTE",
                .from = [this] { return reference::dueDateSeek(dueDay_, filter_.year(), filter_.month()); },
                .inRange =
                    [this](const DueDateRow& r) {
                        return reference::dueDateInRange(r, dueDay_, filter_.year(), filter_.month());
                    },
                .passes =
                    [this](const DueDateRow& r) {
                        return reference::dueDateListed(r, dueDay_, filter_.year(), filter_.month());
                    }},
            .rowCount = RowCountField{kCount, reference::kYearPicture},
            // Under "A&cciones" in this order.
            .actions = {{.button = "Btnactualizar",
                         .menu = "Actualizar",
                         .onEmptyList = true,
                         .run = [this](DueDateRow&) { return importDueDates(); }},
                        {.button = "Btn_modificar",
                         .menu = "Modificar",
                         .onEmptyList = true,
                         .reload = Reload::KeepPlace,
                         .run = [this](DueDateRow& r) { return modifyDueDate(r); }}},
        });
}

WVENCIMIENTOS::~WVENCIMIENTOS() = default;

WorkGrid* WVENCIMIENTOS::agentsGrid() const {
    return agents_->grid();
}

WorkGrid* WVENCIMIENTOS::dueDatesGrid() const {
    return dueDates_->grid();
}

void WVENCIMIENTOS::afterLoad() {
    QObject::connect(agentsGrid(), &WorkGrid::currentCellChanged, this,
                     [this](qint64 previousBookmark, int) { agentRowChanged(previousBookmark); });
}

void WVENCIMIENTOS::takeDueDayFromAgent() {
    const bool present = agents_->readCurrentRow();
    dueDay_ = reference::dueDayFilter(present, agents_->row().dueDay);
}

void WVENCIMIENTOS::agentRowChanged(qint64 previousBookmark) {
    // The reloads of the refresh routine and of an action set the filter themselves.
    if (!isOpen() || isWaiting() || agentsGrid()->currentBookmark() == previousBookmark) return;
    dueDates_->reloadKeeping(false);
    showVariables();
}

void WVENCIMIENTOS::filterChanged() {
    // Asked of the next refresh routine that is not the agents grid's.
    filterWaiting_ = true;
}

void WVENCIMIENTOS::ReadChangedControl() {
    QzPanelOf::ReadChangedControl();
    // The refresh routine (it sets the waiting flag) asks the reload, unless it is the agents
    // grid's.
    if (filterWaiting_ && isWaiting() && !enteringAgents_) {
        filterWaiting_ = false;
        setFilterChanged();
    }
    // The refresh routine reads the changed controls before it decides what to reload.
    bothGrids_ = reloadAsked();
}

bool WVENCIMIENTOS::eventFilter(QObject* watched, QEvent* event) {
    // Each grid runs its own refresh as it gets the focus: the agents grid's has no filter of
    // its own, so a changed year or month does not reload the due dates then.
    if (event->type() != QEvent::FocusIn || watched != agentsGrid())
        return QzPanelOf::eventFilter(watched, event);
    const bool was = std::exchange(enteringAgents_, true);
    const bool handled = QzPanelOf::eventFilter(watched, event);
    enteringAgents_ = was;
    return handled;
}

void WVENCIMIENTOS::Form_KeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_F1) return; // no help on this panel
    QzPanelOf::Form_KeyDown(key, shift);
}

bool WVENCIMIENTOS::modifyDueDate(DueDateRow& row) {
    // No current row (an empty list): the key 0/0/0, never the row of another agent's list.
    if (!dueDates_->hasCurrentRow()) row = DueDateRow{};
    qint16 year = row.year, month = row.month, day = row.day;
    TVENAGENTE::QZObjDsp(year, month, day);
    return true; // both grids reload: the agents at their row, the due dates from the top
}

bool WVENCIMIENTOS::importDueDates() {
    qint16 flag = 0; // not looked at: the import has told the user how it ended
    PIMPORTAVENC_MOD::Execute(windowHost(), flag, [](const QString& text) {
        if (MainForm* main = MainForm::instance()) main->setStatusText(3, text);
    });
    reference::takeFocusBack(*this);
    return true;
}
