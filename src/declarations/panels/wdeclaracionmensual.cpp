/*
 * Shows one agent's declarations in a grid, with counters below it for the declarations generated
 * and presented and the amount to pay, and runs the declaration actions from the button column.
 * The list's query takes its parameters from filter(), which is built from agent_ and the
 * year-filter fields, so a change of agent or filter reaches the grid only through a reload. On
 * each load, refreshEvent first clears the counters, then countRow completes and counts every row,
 * and the shown fields are filled from those counters. In form 0 the caller's agent is fixed and
 * its list locked; in form 1 the user picks the agent, and leaving the agent list reloads.
 */
#include "declarations/panels/wdeclaracionmensual.h"

#include "agents/agent_store.h"
#include "core/numbers.h"
#include "declarations/declaration_store.h"
#include "declarations/panels/declarations_calls.h"
#include "declarations/panels/wgenerar.h"
#include "declarations/panels/wnuevadecla.h"
#include "ui/lists/qzdcjet.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/form_routines.h"
#include "ui/runtime/main_form.h"

#include <QFocusEvent>

using declaration_list::After;
using declaration_list::DeclarationRow;

namespace {

// The constructor, the event filter and the bound fields find their widgets by these object names,
// so each must match the name given in controls().
const QString kAgentCombo = QStringLiteral("dynQZVMaeagente");
const QString kAgentNumber = QStringLiteral("edtQZVMaeagente2");
const QString kFilterSwitch = QStringLiteral("chkQZVXfiltro");
const QString kYearField = QStringLiteral("edtQZVXano");
const QString kGrid = QStringLiteral("ctrS17gs");

// Display pictures with a positive and a negative section, shared by the grid columns, the year
// field and the counters.
const QString kAmount = QStringLiteral("######0.00;-#####0.00");
const QString kLong = QStringLiteral("#####0;-####0");
const QString kShort = QStringLiteral("###0;-##0");
const QString kCount = QStringLiteral("##0;-#0");

const RowColumns<DeclarationRow>& declarationColumns() {
    using R = DeclarationRow;
    namespace field = declarations::store::field;
    // Built once on first use and kept for the program's life; the four hidden columns hold the
    // declaration's key, so the actions can still identify the row they act on.
    static const RowColumns<DeclarationRow> table{
        column(&R::agent, "MaeAgente", "Agente", 1170).length(10).trimmed().hidden(),
        column(&R::year, field::kYear, "Año DDJJ", 990).length(4).picture(kShort).hidden(),
        column(&R::month, field::kMonth, "Mes DDJJ", 1005).length(2).picture("#0;-0").hidden(),
        column(&R::sequence, field::kSequence, "Secuencia DDJJ", 1560).length(1).picture("0").hidden(),
        column(&R::presented, field::kPresented, "P", 375).length(1).checkBox(),
        // Open to editing: an edit changes the listed text only.
        column(&R::period, "Periodo", "Periodo", 1065).length(9).trimmed().editable().computed(),
        column(&R::collected, field::kCollected, "Total Percibido", 1440).length(10).picture(kAmount),
        column(&R::paidInAdvance, field::kPaidInAdvance, "Pagos Anticipados", 1785)
            .length(10)
            .picture(kAmount),
        column(&R::paid, field::kPaid, "Monto Pagado", 1380).length(10).picture(kAmount).hidden(),
        column(&R::toDeposit, field::kToDeposit, "Monto a Pagar", 1545).length(10).picture(kAmount),
        column(&R::deeds, field::kDeeds, "Cant Escrituras", 1440).length(6).picture(kLong),
        column(&R::annulledDeeds, field::kAnnulledDeeds, "Cant Esc Desistidas", 1755)
            .length(4)
            .picture(kShort),
        column(&R::certificates, field::kCertificates, "Cons Emitidas", 1335).length(4).picture(kShort),
        column(&R::annulledCertificates, field::kAnnulledCertificates, "Cons Anuladas", 1410)
            .length(4)
            .picture(kShort)
            .hidden(),
        column(&R::paidVouchers, field::kPaidVouchers, "Cant Pagos Adelantados", 2235)
            .length(4)
            .picture(kShort),
        column(&R::firstDeed, field::kFirstDeed, "Esc Nro Primer", 1410).length(6).picture(kLong),
        column(&R::lastDeed, field::kLastDeed, "Esc Nro Ultimo", 1410).length(6).picture(kLong),
        column(&R::firstCertificate, field::kFirstCertificate, "Nro Cons Primer", 1515)
            .length(6)
            .picture(kLong),
        column(&R::lastCertificate, field::kLastCertificate, "Nro Cons Ultimo", 1515)
            .length(6)
            .picture(kLong),
    };
    return table;
}

ControlTable controls() {
    using namespace ctl;
    // Makes a read-only number field in the fixed-width font, limited to `chars` characters: 3 for
    // each of the two declaration counts, 10 for the amount to pay.
    const auto counter = [&](const QString& name, Place at, int chars) {
        return numberField(name, at).readOnly().maxLength(chars).font(courier);
    };
    return {
        image("bmp2", {0, 0, 12285, 5685}, ".\\fondonoval.JPG"),
        box("Rect38", {11460, 615, 780, 4365}).fill(look::kButtonGrey).border(look::kDarkGrey),
        label("lbl5", {240, 240, 615, 195}, "Agente").font(labels),
        combo(kAgentCombo, {900, 180, 4590, 315})
            .font(courier)
            .tab(0)
            .field(1)
            .listFrom(agent_store::kTable, agent_store::field::kAgent, agent_store::field::kName),
        label("lbl7", {5670, 240, 1000, 195}, "Nro. Agente").font(labels),
        checkBox(kFilterSwitch, {8160, 210, 1560, 255}, "Filtro por Año").font(labels).tab(1),
        numberField(kYearField, {9780, 180, 660, 315}).maxLength(4).font(courier).tab(2).field(2),
        grid(kGrid, {240, 630, 11130, 4335}).tab(3),
        columnButton("Btn_radir", 11520, 675, ".\\Radir1.bmp", "Nueva", "Nueva DDJJ"),
        columnButton("Btn_modificar", 11520, 1380, ".\\Modificar2.jpg", "Trabajar", "Trabajar con DDJJ"),
        columnButton("Btn_borrar", 11520, 2085, ".\\Borrar2.bmp", "Eliminar", "Eliminar DDJJ"),
        columnButton("Btn_emision", 11520, 2790, ".\\Imprimir1.bmp", "Listado", "Listado de Escrituras"),
        columnButton("Btn_genera", 11520, 3495, ".\\GenerarArchivo.jpg", "Genera", "Genera DDJJ"),
        cancelButton(11520, 4200),
        // The fields that only show values follow the buttons in the tab order.
        field(kAgentNumber, {6720, 180, 1200, 315}).readOnly().maxLength(10).font(courier),
        label("lbl20", {240, 5160, 1320, 195}, "Total Generadas").font(labels),
        counter("edtQZVTotgenera", {1620, 5100, 480, 315}, 3),
        label("lbl21", {2400, 5160, 420, 195}, "( P )").font(labels).textColour(look::kTitleBlue),
        label("lbl22", {2850, 5160, 1050, 195}, "Presentadas").font(labels),
        counter("edtQZVXpres", {3960, 5100, 480, 315}, 3),
        label("lbl23", {4800, 5160, 1200, 195}, "Monto a Pagar").font(labels),
        counter("edtQZVDecmontodepositar", {6060, 5100, 1440, 315}, 10),
    };
}

} // namespace

// Each action's run returns whether the list reloads afterwards; the actions marked KeepPlace
// reload without losing the current row.
WDECLARACIONMENSUAL::WDECLARACIONMENSUAL()
    : ListPanelOf(panelSetup("WDECLARACIONMENSUAL", "Declaración Mensual", {45, 375, 12285, 5685}, controls())
                      .withoutMenu(),
                  ListSetup<DeclarationRow>{
                      .grid = kGrid,
                      .columns = declarationColumns(),
                      .query =
                          QueryRows<DeclarationRow>{
                              .sql = declaration_list::listSql(),
                              .parameters = [this] { return declaration_list::listParameters(filter()); }},
                      // Enter in the grid moves on to the next control.
                      .enterLeavesGrid = true,
                      .loadEvent = [this](DeclarationRow& r) { countRow(r); },
                      .helpTopics = {{declaration_list::kPresentedColumn, declaration_list::kHelpTopic},
                                     {declaration_list::kPeriodColumn, declaration_list::kHelpTopic}},
                      .actions =
                          {
                              {.button = "Btn_radir",
                               .onEmptyList = true,
                               .run =
                                   [this](DeclarationRow&) {
                                       // Runs even on an empty list (onEmptyList), since an agent
                                       // with no declarations still needs its first one; the
                                       // new-declaration panel opens for the panel's agent.
                                       return declaration_list::newDeclaration(agent_, [](QString& agent) {
                                                  WNUEVADECLA::QZObjDsp(agent);
                                              }) != After::Nothing;
                                   }},
                              {.button = "Btn_modificar",
                               .reload = Reload::KeepPlace,
                               .run =
                                   [](DeclarationRow& r) {
                                       // Opens the deed list of the row's declaration through its
                                       // named entry; showTotalsProgress is handed on so
                                       // recomputed totals can be reported in the status bar.
                                       return workWith(&r, [](qint16& form, QString& agent, qint16& year,
                                                              qint16& month, qint16& sequence) {
                                                  const CallWatch watch;
                                                  declaration_calls::deedList.call(form, agent, year, month,
                                                                                   sequence);
                                                  // A reload follows unless the watch reports that the
                                                  // call only failed.
                                                  return !watch.onlyFailed();
                                              }) != After::Nothing;
                                   }},
                              {.button = "Btn_borrar",
                               .run =
                                   [](DeclarationRow& r) {
                                       return declaration_list::deleteDeclaration(&r) != After::Nothing;
                                   }},
                              {.button = "Btn_emision",
                               .reload = Reload::KeepPlace,
                               .run =
                                   [](DeclarationRow& r) {
                                       // Starts as NotOutput and changes only if listDeeds
                                       // actually calls the operations-detail report.
                                       Report::Outcome printed = Report::Outcome::NotOutput;
                                       const After after = declaration_list::listDeeds(
                                           &r, [&printed](declarations::DeclarationKey& key) {
                                               declaration_calls::operationsDetail.call(key, printed);
                                           });
                                       // A read of the detail that failed was told and changed
                                       // nothing: no reload, which would only tell it again.
                                       return after != After::Nothing &&
                                              printed != Report::Outcome::ReadFailed;
                                   }},
                              {.button = "Btn_genera",
                               .reload = Reload::KeepPlace,
                               .run =
                                   [](DeclarationRow& r) {
                                       // Opens the generation panel with the row's declaration and
                                       // amount; the list reloads in place when anything came of
                                       // it.
                                       return generate(&r, [](QString& agent, qint16& year, qint16& month,
                                                              qint16& sequence, Money& amount) {
                                                  WGENERAR::QZObjDsp(agent, year, month, sequence, amount);
                                              }) != After::Nothing;
                                   }},
                          }}),
      // The year field and the filter switch: a change is taken in, and the list reloads at
      // the next Enter, when the grid gets the focus, or with the next action.
      fields_(*this,
              {.fields = {entry(&YearFilter::year, kYearField).length(4).picture(kShort),
                          entry(&YearFilter::byYear, kFilterSwitch)},
               .shown = {shown(kAgentNumber, [this] { return withoutTrailingBlanks(agent_).toUpper(); }),
                         // Blank after a load that could not read the declarations: never the
                         // counters of an agent without any.
                         shown("edtQZVTotgenera", [this] { return counted(counters_.generated); }),
                         shown("edtQZVXpres", [this] { return counted(counters_.presented); }),
                         shown("edtQZVDecmontodepositar",
                               [this] {
                                   // Same rule as counted(): a failed load blanks the amount, and
                                   // FormatTotal also receives the out-of-range flag kept by the
                                   // counters.
                                   return list().loadFailed()
                                              ? QString()
                                              : qz_stdfu_mod::FormatTotal(counters_.toPay,
                                                                          counters_.toPayOutOfRange, kAmount);
                               })},
               .reading = Reading::All,
               .changed = [this] { setFilterChanged(); },
               .readAtExit = false}) {
    // Choosing an agent only records it; the reload waits until focus leaves the agent list, which
    // eventFilter detects.
    onChoice(kAgentCombo, [this] { agentChosen(); });
}

// ---- Start, reload, display -----------------------------------------------------------

void WDECLARACIONMENSUAL::afterLoad() {
    // Without a grid, cell clicks are never connected and so never handled.
    WorkGrid* g = grid();
    if (!g) return;
    // A click outside any cell gives an invalid index and is ignored; any other click runs the
    // handler through guarded.
    connect(g, &WorkGrid::cellClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) guarded([&] { cellClicked(index.column()); });
    });
}

void WDECLARACIONMENSUAL::startEvent() {
    // The agents that could not be read were told by their list: the panel does not open
    // without them, and reads nothing more.
    if (listUnread()) return requestClose();
    // Form 1 leaves agent_ empty for the user to choose; form 0 takes the agent handed in and
    // locks the agent list against changes.
    if (arg<0>() != 0) return; // form 1: the agent is chosen in the list
    agent_ = arg<1>();
    // Selects the caller's agent before the first load, so filter() and the shown agent number
    // agree with it.
    combo(kAgentCombo).SetIdx(agent_);
    QZ_AXFUN::LockControl(control(kAgentCombo));
}

declaration_list::Filter WDECLARACIONMENSUAL::filter() const {
    const YearFilter& f = fields_.record();
    // The switch is held as a number: any nonzero value filters by year, and 0 lists every year.
    return {agent_, f.byYear != 0, f.year};
}

void WDECLARACIONMENSUAL::refreshEvent() {
    // Cleared before every load, because countRow adds each loaded row to them; without this, a
    // reload would add to the previous totals.
    counters_ = {};
    nextLine_ = 0;
    fields_.showFields();
}

QString WDECLARACIONMENSUAL::counted(qint32 count) const {
    // Blank rather than zero when the load failed, so a failure does not look like an agent with
    // no declarations.
    return list().loadFailed() ? QString() : qz_stdfu_mod::FormatNumber(QzValue(qint64(count)), kCount);
}

// The counters are shown once the load has ended (the display step).
void WDECLARACIONMENSUAL::countRow(DeclarationRow& row) {
    // Post-increment: the row takes the current number before the counter moves on, so the third
    // row gets 2 and leaves nextLine_ at 3.
    declaration_list::completeRow(row, nextLine_++);
    counters_.count(row);
}

void WDECLARACIONMENSUAL::displayStep() {
    // Selects agent_ again after each display, so the agent list shows the agent the grid was
    // loaded for.
    combo(kAgentCombo).SetIdx(agent_);
}

bool WDECLARACIONMENSUAL::eventFilter(QObject* watched, QEvent* event) {
    // The base filter runs first and its answer is returned unchanged; the agent-list exit below
    // only adds to it.
    const bool handled = ListPanelOf::eventFilter(watched, event);
    // The exit is ignored while the panel is not yet open, still initialising or closing, so
    // setting the agent at start or closing never triggers a reload.
    const bool running = isOpen() && !isInitialising() && !closeFlag();
    // The agent list is left for another control (not for its own drop-down, nor when the
    // window loses the focus).
    if (event->type() == QEvent::FocusOut && watched == control(kAgentCombo) && running) {
        // A popup reason is the combo's own drop-down opening and an active-window reason is
        // another window taking the focus; neither counts as leaving the agent list.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) agentLeft();
    }
    return handled;
}

// ---- Actions --------------------------------------------------------------------------

void WDECLARACIONMENSUAL::showTotalsProgress(const QString& text) {
    // Writes to panel 3 of the main window's status bar and drops the text when there is no main
    // window; the action helpers receive it as their progress callback.
    if (MainForm* main = MainForm::instance()) main->setStatusText(3, text);
}

// The agent chosen is taken in; the list reloads when the agent list is left.
void WDECLARACIONMENSUAL::agentChosen() {
    // The chosen item's value becomes the agent used by filter() and by the shown agent number.
    agent_ = combo(kAgentCombo).Value().toString();
}

void WDECLARACIONMENSUAL::agentLeft() {
    // Marks the list for reload, then refreshes, so the grid is read again for the new agent.
    askRefresh();
    Refresh();
}

declaration_list::After WDECLARACIONMENSUAL::workWith(const DeclarationRow* row,
                                                      const declaration_list::OpenDeedList& open) {
    // Both helpers delegate to declaration_list and add the status-bar reporter for the totals
    // they recompute.
    return declaration_list::workWith(row, open, showTotalsProgress);
}

declaration_list::After WDECLARACIONMENSUAL::generate(const DeclarationRow* row,
                                                      const declaration_list::OpenPresentation& open) {
    return declaration_list::generate(row, open, showTotalsProgress);
}

void WDECLARACIONMENSUAL::cellClicked(int column) {
    // A pending edit of the year field or switch is taken in first, so any reload caused by the
    // click uses the filter as the user left it.
    ReadChangedControl();
    // When the current row cannot be read, the click does nothing.
    if (!list().readCurrentRow()) return;
    if (declaration_list::cellClicked(&list().row(), column) == After::Nothing) return;
    // A click that changed something reloads while keeping the grid on the same row.
    setKeepPosition();
    askRefresh();
    Refresh();
}
