#include "ui/runtime/panel.h"

#include "ui/runtime/app_state.h"
#include "ui/runtime/entry_popups.h"
#include "ui/runtime/form_routines.h"
#include "ui/runtime/main_form.h"

#include "core/messages.h"
#include "core/numbers.h"
#include "data/app_database.h"
#include "data/error_mapper.h"
#include "ui/lists/qzdcjet.h"
#include "ui/lists/work_grid.h"
#include "ui/menus/default_menu.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/panel_menus.h"
#include "ui/shell/qzshell.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QToolBar>

// The wait of a modal call: released by the unload of the called panel (or its
// destruction); lives as long as either side holds it.
struct QzPanel::Wait {
    QEventLoop loop;
    bool released = false;
    void release() {
        released = true;
        loop.quit();
    }
};

struct QzPanel::Busy {
    QzPanel* panel;
    explicit Busy(QzPanel* p) : panel(p) { ++panel->busy_; }
    ~Busy() {
        if (--panel->busy_ == 0 && panel->deletePending_) panel->scheduleDelete();
    }
};

namespace {

QList<QzPanel*>& registry() {
    static QList<QzPanel*> panels;
    return panels;
}

int g_startsFailed = 0;

qint64 changesMade() {
    return db::hasAppDb() ? db::appDb().changesMade() : 0;
}

std::function<CommandResult(const QString&)>& standardCommands() {
    static std::function<CommandResult(const QString&)> run;
    return run;
}

// Holds a guard flag for the length of a scope, also when the handler throws.
struct Taken {
    bool& flag;
    explicit Taken(bool& f) : flag(f) { flag = true; }
    ~Taken() { flag = false; }
};

} // namespace

// ---- Calls -----------------------------------------------------------------------------

CallWatch::CallWatch()
    : failuresTold_(QZ_LOCFU_MOD::failuresTold()), startsFailed_(QzPanel::startsFailed()),
      changesMade_(changesMade()) {}

bool CallWatch::onlyFailed() const {
    const bool failed =
        QZ_LOCFU_MOD::failuresTold() != failuresTold_ || QzPanel::startsFailed() != startsFailed_;
    return failed && changesMade() == changesMade_;
}

// ---- Sections --------------------------------------------------------------------------

PanelSection::PanelSection(QzPanel& panel) : panel_(panel) {
    panel_.sections_.append(this);
}

PanelSection::~PanelSection() {
    panel_.sections_.removeAll(this);
}

void PanelSection::guarded(const std::function<void()>& body) {
    panel_.guarded(body);
}

void PanelSection::readChangedControl() {
    panel_.ReadChangedControl();
}

void PanelSection::setWaiting(bool waiting) {
    panel_.waiting_ = waiting;
}

void PanelSection::reloadNow(bool keepPlace) {
    panel_.refreshAsked_ = true;
    panel_.start_ = true;
    if (keepPlace) panel_.keepPosition_ = true;
    panel_.Refresh();
}

void PanelSection::refresh() {
    panel_.Refresh();
}

void PanelSection::noteFilterChanged(bool keepPlace) {
    panel_.filterChanged_ = true;
    if (keepPlace) panel_.keepPosition_ = true;
}

void PanelSection::showVariables() {
    panel_.showVariables();
}

void PanelSection::confirm() {
    panel_.Qz_Enter_exec(true);
}

void PanelSection::requestClose() {
    panel_.requestClose();
}

bool PanelSection::isClosing() const {
    return panel_.close_ || !panel_.loaded_;
}

void PanelSection::addMenuAction(const QString& caption, const std::function<void()>& body) {
    if (!panel_.setup_.actions.contains(caption)) panel_.setup_.actions.append(caption);
    panel_.onMenuAction(caption, body);
}

QZDCJET* PanelSection::comboOf(const QString& name) const {
    const auto it = panel_.combos_.find(name);
    return it == panel_.combos_.end() ? nullptr : it->second.get();
}

bool PanelSection::isInitialising() const {
    return panel_.initialising_;
}

PanelSetup panelSetup(QString name, QString caption, Place place, ControlTable controls) {
    return PanelSetup{.name = std::move(name),
                      .caption = std::move(caption),
                      .mode = CallMode::Modal,
                      .menu = MenuMode::DefaultMenu,
                      .left = place.left,
                      .top = place.top,
                      .width = place.width,
                      .height = place.height,
                      .controls = std::move(controls)};
}

QzPanel::QzPanel(PanelSetup setup) : setup_(std::move(setup)), wait_(std::make_shared<Wait>()) {
    setObjectName(setup_.name);
    setWindowTitle(setup_.caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

QzPanel::~QzPanel() {
    registry().removeAll(this);
    // A window destroyed without its unload still releases its caller and leaves the
    // open-panel count (once the destruction is over, as the count may end the program).
    if (wait_) wait_->release();
    if (loaded_ && !QZ_DISP_MOD::ended()) QTimer::singleShot(0, qApp, [] { QZ_DISP_MOD::AddOpenPanel(-1); });
}

QSize QzPanel::sizeHint() const {
    return {QZ_AXFUN::toPixels(setup_.width), QZ_AXFUN::toPixels(setup_.height)};
}

QList<QzPanel*> QzPanel::loadedPanels() {
    return registry();
}

int QzPanel::startsFailed() {
    return g_startsFailed;
}

QzPanel* QzPanel::loadedPanel(const QString& name) {
    for (QzPanel* p : registry()) {
        if (p->panelName() == name) return p;
    }
    return nullptr;
}

bool QzPanel::isTypeLoaded(std::type_index type) {
    for (QzPanel* p : registry()) {
        if (p->type_ == type) return true;
    }
    return false;
}

void QzPanel::setStandardCommands(std::function<CommandResult(const QString&)> run) {
    standardCommands() = std::move(run);
}

CommandResult QzPanel::runStandardCommand(const QString& id) {
    return standardCommands() ? standardCommands()(id) : BQZM_MOD::DoCommand(QZMenuBar::shared(), id);
}

// ---- The call --------------------------------------------------------------------------

void QzPanel::beginCall(std::type_index type) {
    type_ = type;
    MainForm* main = MainForm::instance();
    // The calling panel: the active child window, disabled for the length of a modal call.
    if (setup_.mode == CallMode::Modal && main) {
        QMdiSubWindow* active = main->mdiArea()->currentSubWindow();
        auto* callerPanel = active ? qobject_cast<QzPanel*>(active->widget()) : nullptr;
        if (active && !(callerPanel && callerPanel->panelName() == panelName())) {
            caller_ = active;
            // The control that has the focus gets it back when this panel unloads. The call
            // does not leave it: its exit follows the user's leaving it.
            QWidget* focus = QApplication::focusWidget();
            callerFocus_ = focus && active->isAncestorOf(focus) ? focus : nullptr;
            entry_popups::QuietFocus quiet(active);
            active->setEnabled(false);
        }
    }
    initialising_ = true;
    currentField_ = 0;
    qz_Init_all();
    Form_Load();
    workTableMade_ = true;
    for (PanelSection* s : sections_)
        workTableMade_ = workTableMade_ && s->createTable();
    workTableMade_ = workTableMade_ && createWorkTable();
}

void QzPanel::finishOpen() {
    Busy busy(this);
    if (!workTableMade_) {
        // No work table: nothing to list. The panel closes at once and its caller goes on.
        ++g_startsFailed;
        initialising_ = false;
        open_ = true;
        unload(CloseReason::Code);
        return;
    }
    bindTableCombos();
    for (PanelSection* s : sections_)
        s->bind();
    bindLists();
    loadPictures();
    initialising_ = false;
    if (sub_) {
        sub_->show();
        if (MainForm* main = MainForm::instance()) main->mdiArea()->setActiveSubWindow(sub_);
    } else {
        show();
    }
    showMenus(false);
    startRoutine();
    if (!close_ && loaded_) {
        open_ = true;
        // A locked field kept off the Tab key takes no focus at the opening, though the start
        // gave it: the panel opens where Tab would have gone.
        if (auto* field = qobject_cast<QLineEdit*>(focusWidget());
            field && field->isReadOnly() && !(field->focusPolicy() & Qt::TabFocus)) {
            // The user was never in the field: moving off it is no exit.
            {
                entry_popups::QuietFocus quiet(this);
                setFocus(Qt::OtherFocusReason);
            }
            passFocusOn(field);
        }
    }
    // Every control shown asks to be painted "later", and a list decides on its scroll
    // bars later too, both after the window's next painting: the panel would first show
    // without those controls and its list without its scroll bars, then be painted again.
    // They are settled before that painting instead.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>())
        QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
}

void QzPanel::waitFor(const std::shared_ptr<Wait>& wait) {
    if (!wait || wait->released || QZ_DISP_MOD::ended()) return;
    wait->loop.exec();
}

// ---- Load and unload -------------------------------------------------------------------

void QzPanel::Form_Load() {
    buildControls(this, setup_.controls);
    for (QWidget* w : findChildren<QWidget*>())
        installKeyFilter(w);
    installKeyFilter(this);
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->objectName() == QLatin1String("Btn_cancel") ||
            setup_.controls.end() !=
                std::find_if(setup_.controls.begin(), setup_.controls.end(),
                             [&](const auto& c) { return c.isCancel && c.name == b->objectName(); })) {
            connect(b, &QAbstractButton::clicked, this, [this] { Btn_cancel_Click(); });
        }
    }
    MainForm* main = MainForm::instance();
    const QString title = windowTitle();
    if (main) {
        // Made inside the work area at once: a window made apart and moved in is
        // re-parented twice, each time with every control of the panel. The caption comes
        // once the window is in place: the title bar fits it to its width at every step.
        setWindowTitle(QString());
        sub_ = new QMdiSubWindow(main->mdiArea()->viewport());
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setWidget(this);
        main->mdiArea()->addSubWindow(sub_);
    }
    resize(QZ_AXFUN::toPixels(setup_.width), QZ_AXFUN::toPixels(setup_.height));
    // The window icon; without its file the window shows none (not the toolkit's logo).
    const QString icon = qz_stdfu_mod::ImagePath(setup_.icon);
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    (sub_ ? static_cast<QWidget*>(sub_) : this)->setWindowIcon(icon.isEmpty() ? QIcon(blank) : QIcon(icon));
    QZ_AXFUN::PlaceForm(this, setup_.left, setup_.top, setup_.width, setup_.height);
    if (main) QZ_AXFUN::CenterForm(this, main);
    if (setup_.background.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, setup_.background);
        setPalette(p);
        setAutoFillBackground(true);
    }
    if (setup_.plainTitleBar && sub_)
        sub_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (sub_) {
        setWindowTitle(title);
        sub_->setWindowTitle(setup_.caption);
    }
    loaded_ = true;
    registry().append(this);
    // Combo boxes bound to a list: their bindings exist from the load on (filled when the
    // arguments are in), and a choice runs the panel's handler.
    for (const ControlSpec& c : setup_.controls) {
        if (c.kind != ControlKind::Combo || (c.listTable.isEmpty() && c.listEntries.isEmpty())) continue;
        auto& binding = combos_[c.name];
        binding = std::make_unique<QZDCJET>();
        binding->SourceControl(control(c.name));
        const QString name = c.name;
        watchCombo(
            name, c.fieldNumber,
            [this, name] {
                if (const auto handler = choiceHandlers_.value(name)) handler();
            },
            &binding->InSet);
    }
    for (PanelSection* s : sections_)
        s->afterLoad();
    afterLoad();
    QZ_DISP_MOD::AddOpenPanel(+1);
}

void QzPanel::Form_Unload() {
    Busy busy(this);
    if (!loaded_ || QZ_DISP_MOD::ended()) return; // after the end no handler runs
    exitEvent();
    open_ = false;
    MainForm* main = MainForm::instance();
    if (main) main->clearStatusTexts();
    for (PanelSection* s : sections_)
        s->close();
    closeResources();
    loaded_ = false;
    registry().removeAll(this);
    if (forgetCaller_) caller_ = nullptr; // the main window closes: nothing to re-enable
    forgetCaller_ = false;
    if (setup_.mode == CallMode::Modal && caller_) {
        QMdiSubWindow* caller = caller_;
        const QPointer<QWidget> focus = callerFocus_;
        caller_ = nullptr;
        callerFocus_ = nullptr;
        {
            // The way back enters and leaves none of the caller's controls (its activation
            // would put the focus on its first control on the way)...
            entry_popups::QuietFocus quiet(caller);
            caller->setEnabled(true);
            if (main) main->mdiArea()->setActiveSubWindow(caller);
            if (caller->widget()) caller->widget()->setFocus(Qt::OtherFocusReason);
        }
        // ...and the control that had the focus at the call is entered again.
        if (focus && focus->isEnabled() && focus->isVisibleTo(caller) && focus->focusPolicy() != Qt::NoFocus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    if (sub_) {
        if (main) main->mdiArea()->removeSubWindow(sub_);
        sub_->hide();
    } else {
        hide();
    }
    deletePending_ = true; // deleted once its routines have returned
    emit unloaded();
    wait_->release();
    QZ_DISP_MOD::AddOpenPanel(-1);
}

void QzPanel::scheduleDelete() {
    deletePending_ = false;
    if (sub_) {
        sub_->deleteLater(); // the panel goes with its window
    } else {
        deleteLater();
    }
}

bool QzPanel::Form_QueryUnload(CloseReason reason) {
    const bool mainClosing = reason == CloseReason::MainWindow;
    // While the main window closes, a panel waiting for the panel it called may close too.
    if (open_ && (!waiting_ || mainClosing)) {
        bool allowed = true;
        for (PanelSection* s : sections_)
            allowed = allowed && (withoutQuestion_ || s->mayClose(reason));
        if (!allowed || !(withoutQuestion_ || mayClose(reason))) {
            close_ = false;
            return false;
        }
        if (mainClosing) {
            // Kept until the unload, so that a close given up (another panel refused) leaves
            // the panel as it was: still waiting, its caller still to re-enable.
            waitingBeforeClose_ = waiting_;
            waiting_ = false;
            forgetCaller_ = true;
        }
        close_ = true;
        return true;
    }
    close_ = false;
    return false;
}

void QzPanel::cancelClose() {
    if (forgetCaller_) waiting_ = waitingBeforeClose_;
    forgetCaller_ = false;
    close_ = false;
}

bool QzPanel::unloadWithoutQuestion(CloseReason reason) {
    withoutQuestion_ = true;
    const bool unloaded = unload(reason);
    withoutQuestion_ = false;
    return unloaded;
}

bool QzPanel::unload(CloseReason reason) {
    if (!loaded_) return true;
    if (!Form_QueryUnload(reason)) return false;
    Form_Unload();
    return true;
}

void QzPanel::closeEvent(QCloseEvent* event) {
    // The close box (through the MDI child window) and the "Cerrar" command.
    const bool mainClosing = MainForm::instance() && MainForm::instance()->isClosing();
    unload(mainClosing ? CloseReason::MainWindow : CloseReason::User);
    event->ignore(); // the unload removes the window itself
}

// ---- Activation and menus --------------------------------------------------------------

void QzPanel::showMenus(bool activating) {
    MainForm* main = MainForm::instance();
    if (setup_.menu == MenuMode::DefaultMenu) {
        Menus::showDefaultMenu(main, *this, setup_.actions, activating);
    } else if (setup_.menu == MenuMode::Hidden) {
        Menus::hideMenus(main, *this);
    }
}

void QzPanel::Form_Activate() {
    Busy busy(this);
    if (!loaded_) return;
    showMenus(true);
    if (MainForm* main = MainForm::instance()) main->clearStatusTexts();
    activateEvent();
    if (close_) {
        unload(CloseReason::Code);
        return;
    }
    QZ_DISP_MOD::restoreStartupPointer();
}

void QzPanel::Form_Deactivate() {
    if (MainForm* main = MainForm::instance()) main->clearStatusTexts();
}

CommandResult QzPanel::QZDspMnu(QZMenuBar&, const QString& id) {
    return runMenuCommand(id);
}

CommandResult QzPanel::runMenuCommand(const QString& id) {
    Busy busy(this);
    if (setup_.menu != MenuMode::DefaultMenu && setup_.menu != MenuMode::OwnMenu)
        return CommandResult::NotAvailable;
    // The command names the action by its id, or by its caption.
    for (const auto& [caption, body] : menuActions_) {
        if (BQZM_MOD::actionId(caption) == BQZM_MOD::actionId(id)) {
            guarded(body);
            return CommandResult::Done;
        }
    }
    const CommandResult result = runStandardCommand(id);
    endHandler();
    return result;
}

CommandResult QzPanel::QZMoveMnu(int command) {
    Busy busy(this);
    if (command == 4) {
        refreshAsked_ = true;
        Refresh();
    } else if (command == 7) {
        Qz_Enter_exec(true);
    }
    return CommandResult::Done;
}

// ---- The event cycle -------------------------------------------------------------------

void QzPanel::startRoutine() {
    enableInputs();
    firstRefreshDone_ = false;
    close_ = false;
    openBaseTables();
    assignStep();
    startEvent();
    if (!close_) {
        for (PanelSection* s : sections_)
            s->started();
        start_ = true;
        Refresh();
        if (!close_) {
            showVariables();
            return;
        }
    }
    // The start asked to close: the open flag lets the close through.
    ++g_startsFailed;
    open_ = true;
    unload(CloseReason::Code);
}

void QzPanel::Refresh() {
    if (refreshGuard_) return;
    Taken guard(refreshGuard_);
    const bool wasWaiting = waiting_;
    waiting_ = true;
    ReadChangedControl();
    if (start_ || refreshAsked_ || filterChanged_) {
        start_ = refreshAsked_ = filterChanged_ = false;
        if (firstRefreshDone_) {
            assignStep();
        } else {
            firstRefreshDone_ = true;
        }
        refreshEvent();
        if (!close_) {
            for (PanelSection* s : sections_)
                s->reload(keepPosition_);
            reloadList(keepPosition_);
            keepPosition_ = false;
            for (PanelSection* s : sections_)
                s->blank();
            blankStep();
            showVariables();
        }
    }
    waiting_ = wasWaiting;
    QZ_DISP_MOD::restoreStartupPointer();
}

void QzPanel::Qz_Enter_exec(bool validateCurrentCell) {
    Busy busy(this);
    Q_UNUSED(validateCurrentCell);
    bool handled = false;
    for (PanelSection* s : sections_)
        handled = handled || s->enter();
    if (!handled && !enterEvent()) Refresh();
    endHandler();
}

void QzPanel::gridGotFocus(WorkGrid& grid) {
    Q_UNUSED(grid);
    Refresh();
}

void QzPanel::Form_KeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_F1) {
        // Only where the focused part names a help topic (a grid column); elsewhere F1 does
        // nothing.
        QString topic;
        for (PanelSection* s : sections_)
            if (topic.isEmpty()) topic = s->helpTopic();
        if (!topic.isEmpty()) {
            key = 0;
            helpRequested(topic);
        }
        return;
    }
    if (key == Qt::Key_F5) {
        refreshAsked_ = true;
        Refresh();
        key = 0;
        return;
    }
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt) return;
    const bool noModifier = !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && noModifier) {
        key = 0;
        Qz_Enter_exec(true);
    }
}

void QzPanel::Btn_cancel_Click() {
    Busy busy(this);
    if (!handlerGuard_) {
        Taken guard(handlerGuard_);
        unload(CloseReason::Cancel);
    }
    endHandler();
}

void QzPanel::guarded(const std::function<void()>& body) {
    Busy busy(this);
    if (!handlerGuard_) {
        Taken guard(handlerGuard_);
        body();
    }
    endHandler();
}

void QzPanel::endHandler() {
    if (close_ && loaded_) unload(CloseReason::Code);
}

void QzPanel::onClick(const QString& name, const std::function<void()>& body) {
    if (auto* b = control<QAbstractButton>(name)) {
        connect(b, &QAbstractButton::clicked, this, [this, body] { guarded(body); });
    }
}

void QzPanel::onMenuAction(const QString& caption, const std::function<void()>& body) {
    menuActions_.append({caption, body});
}

void QzPanel::callPanel(const std::function<void()>& call, bool keepPosition) {
    callPanel(call, keepPosition ? AfterCall::KeepPlace : AfterCall::Reload);
}

void QzPanel::callPanel(const std::function<void()>& call, AfterCall after) {
    Busy busy(this);
    ReadChangedControl();
    for (PanelSection* s : sections_)
        s->readRow();
    readGridRow();
    const CallWatch watch;
    waiting_ = true;
    call();
    waiting_ = false;
    if (!loaded_ || QZ_DISP_MOD::ended()) return; // closed with the main window meanwhile
    // A call that only failed (told) changed nothing to show: a reload would tell it again.
    if (after == AfterCall::Redisplay || watch.onlyFailed()) return showVariables();
    refreshAsked_ = true;
    start_ = true;
    if (after == AfterCall::KeepPlace) keepPosition_ = true;
    Refresh();
}

void QzPanel::watchCombo(const QString& name, int fieldNumber, const std::function<void()>& onChoice,
                         const bool* inSet) {
    auto* combo = control<QComboBox>(name);
    if (!combo) return;
    comboFields_.insert(combo, fieldNumber);
    connect(combo, &QComboBox::activated, this, [this, fieldNumber, onChoice, inSet] {
        if (close_ || (inSet && *inSet)) return;
        Busy busy(this);
        currentField_ = fieldNumber;
        ReadChangedControl();
        if (onChoice) onChoice();
        endHandler();
    });
}

QWidget* QzPanel::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

QZDCJET& QzPanel::combo(const QString& name) {
    auto& binding = combos_[name];
    // A name the table does not bind is a programming error; a binding of no control
    // answers every question with its empty values.
    if (!binding) {
        qCritical("%s: no combo box bound as %s", qPrintable(panelName()), qPrintable(name));
        Q_ASSERT(binding);
        binding = std::make_unique<QZDCJET>();
    }
    return *binding;
}

void QzPanel::onChoice(const QString& name, std::function<void()> handler) {
    choiceHandlers_.insert(name, std::move(handler));
}

void QzPanel::bindTableCombos() {
    listUnread_ = false;
    for (const ControlSpec& c : setup_.controls) {
        const auto it = combos_.find(c.name);
        if (it == combos_.end()) continue;
        QZDCJET& binding = *it->second;
        if (!c.listTable.isEmpty() && db::hasAppDb()) {
            // After a list that could not be read the others are not read: the failure was
            // told once, and the panel does not stay open on lists it could not fill.
            if (listUnread_) continue;
            binding.Sorted(true);
            binding.SourceDB(db::appDb());
            binding.SourceTbl(c.listTable);
            binding.SourceKey(c.listKey);
            binding.SourceField(c.listText);
            if (binding.FillControl() != 0) listUnread_ = true;
        } else if (!c.listEntries.isEmpty()) {
            binding.Clear();
            for (const ComboEntry& e : c.listEntries)
                binding.AddItem(e.key, e.text);
        }
    }
}

void QzPanel::showVariables() {
    for (PanelSection* s : sections_)
        s->display();
    displayStep();
}

void QzPanel::helpRequested(const QString& topic) {
    if (topic.isEmpty()) return; // no topic: nothing to show
    showUserManual();            // no compiled help ships: every topic is in the manual
}

bool QzPanel::openUserManual() {
    return clsQZShell().QZOpenDoc(userManual) == 0;
}

bool QzPanel::showUserManual() {
    if (openUserManual()) return true;
    Msg::box(QStringLiteral("No se encuentra el Manual del Usuario: falta el archivo %1 en la carpeta de "
                            "trabajo y en la del programa.")
                 .arg(userManual),
             Msg::OkOnly | Msg::Information);
    return false;
}

// ---- Keys ------------------------------------------------------------------------------

void QzPanel::installKeyFilter(QWidget* w) {
    w->removeEventFilter(this); // once per widget
    w->installEventFilter(this);
}

bool QzPanel::eventFilter(QObject* watched, QEvent* event) {
    // Controls made after the load (a grid's cell editor) see the keys as the others do.
    if (event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            installKeyFilter(child);
        return false;
    }
    // A grid getting the focus runs the refresh routine (it reloads only when asked: a filter
    // left changed), before the grid takes its first cell; then the close-flag test. The
    // focus coming back from another window (a message box) or a pop-up enters nothing.
    if (event->type() == QEvent::FocusIn && qobject_cast<WorkGrid*>(watched) && open_ && !close_ &&
        !initialising_ && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        Busy busy(this);
        gridGotFocus(*static_cast<WorkGrid*>(watched));
        endHandler();
        return false;
    }
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        comboFields_.contains(watched)) {
        Busy busy(this);
        if (event->type() == QEvent::FocusIn) {
            currentField_ = comboFields_.value(watched);
            endHandler();
        } else {
            ReadChangedControl();
            currentField_ = 0;
            showVariables();
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target) return filterKey(target, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous())
        return pressByAccessKey(qobject_cast<QAbstractButton*>(watched));
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse)
        return rightClickOnField(watched);
    return QWidget::eventFilter(watched, event);
}

bool QzPanel::pressByAccessKey(QAbstractButton* button) {
    if (!button || !button->isEnabled() || !(button->focusPolicy() & Qt::TabFocus) || button->hasFocus())
        return false;
    // As a click does, the access key takes the focus to the button first: the field being
    // typed in is left and runs its exit. The button is pressed once that exit is over, and
    // only when the button still has the focus (a refused field takes it back).
    button->setFocus(Qt::ShortcutFocusReason);
    QTimer::singleShot(0, button, [button] {
        if (button->hasFocus() && button->isEnabled()) button->click();
    });
    return true;
}

void QzPanel::passFocusOn(QWidget* locked) {
    for (QWidget* next = locked->nextInFocusChain(); next && next != locked;
         next = next->nextInFocusChain()) {
        if (!isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() ||
            !next->isVisibleTo(this))
            continue;
        next->setFocus(Qt::TabFocusReason);
        return;
    }
}

// ---- Entry pop-ups ---------------------------------------------------------------------

bool QzPanel::rightClickOnField(QObject* watched) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    const entry_popups::Popup popup = entry_popups::popupOf(field);
    if (popup == entry_popups::Popup::None) return false;
    // Not while the panel starts, waits for a panel it called or closes.
    if (!open_ || waiting_ || close_) return true;
    guarded([&] {
        QPointer<QLineEdit> alive(field);
        entry_popups::QuietFocus quiet(this);
        // The panel holds the focus meanwhile, so that disabling the field moves it nowhere.
        setFocus(Qt::OtherFocusReason);
        field->setEnabled(false);
        const QString result = entry_popups::run(popup, field);
        if (!alive || !loaded_) return;
        field->setEnabled(true);
        // The field's length limits typing, not the result: a number too long is clamped by
        // the reading, never cut.
        const int typed = field->maxLength();
        field->setMaxLength(32767);
        field->setText(result);
        readBackField(field);
        field->setMaxLength(typed);
        field->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

void QzPanel::ReadChangedControl() {
    for (PanelSection* s : sections_)
        s->readChanged();
}

void QzPanel::readBackField(QWidget* field) {
    for (PanelSection* s : sections_)
        if (s->readBack(field)) return;
    ReadChangedControl();
    showVariables();
}

bool QzPanel::filterKey(QWidget* target, QKeyEvent* event) {
    Busy busy(this);
    // A key reaches the control first and then bubbles to its parents, which are watched
    // too: act once, on the widget that received it.
    if (QApplication::focusWidget() && target != QApplication::focusWidget() &&
        target->isAncestorOf(QApplication::focusWidget()))
        return false;

    // An open list (a combo box's drop-down) keeps its own keys: Enter chooses the entry
    // and Esc closes the list, without reaching the panel's Enter or its cancel button.
    if (target->window()->windowType() == Qt::Popup) return false;

    int key = event->key();
    // The panel's key handler, under the handler guard. While another handler runs it does
    // nothing: the key goes on to the control (a grid drops it, below).
    const bool duringHandler = handlerGuard_;
    if (!duringHandler) {
        {
            Taken guard(handlerGuard_);
            Form_KeyDown(key, event->modifiers());
        }
        if (close_ && loaded_) {
            unload(CloseReason::Code);
            return true;
        }
        if (!loaded_) return true;
    }

    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* field = target;
    // The line edit of an editable combo box belongs to the combo box.
    if (qobject_cast<QLineEdit*>(target) && qobject_cast<QComboBox*>(target->parentWidget()))
        field = target->parentWidget();
    // A grid's cell editor belongs to the grid.
    for (QWidget* p = target; p && p != this; p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(p)) field = p;
    }
    const ControlKind kind = controlKind(field);
    const bool isField = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
                         qobject_cast<QAbstractItemView*>(field);
    if (event->key() == Qt::Key_Escape) {
        for (const ControlSpec& c : setup_.controls) {
            if (!c.isCancel) continue;
            auto* b = control<QAbstractButton>(c.name);
            if (b && b->isEnabled()) b->click();
            return true;
        }
        return key == 0;
    }
    if (auto* grid = qobject_cast<WorkGrid*>(field)) {
        // While another handler runs the grid drops what is typed (Tab still moves).
        if (duringHandler && key != Qt::Key_Tab && key != Qt::Key_Backtab) return true;
        // Enter in a grid moves to its next cell, as Tab does there; where the list says so, to
        // the panel's next control. Without a current cell it only runs the panel's Enter.
        if (enter) {
            if (!grid->currentIndex().isValid()) return true;
            if (grid->enterLeaves())
                grid->leaveGrid(false);
            else
                QZ_AXFUN::SendTab();
            return true;
        }
    }
    // A check box or option button is an entry field: Enter moves on from it as from a text.
    const bool choiceBox = qobject_cast<QCheckBox*>(field) || qobject_cast<QRadioButton*>(field);
    if (enter && (isField || choiceBox)) {
        QZ_AXFUN::SendTab();
        return true;
    }
    // Enter has run the panel's Enter and presses no button: a button is pressed by Space or a
    // click, never by Enter (on a delete or cancel button it would throw the user's work away).
    // Where the panel says so, Enter moves on from a button as from a field.
    if (enter && qobject_cast<QAbstractButton*>(field)) {
        if (setup_.enterLeavesButtons) QZ_AXFUN::SendTab();
        return true;
    }
    if (field->property("qzLocked").toBool() && key != Qt::Key_Tab && key != Qt::Key_Backtab) return true;
    if (kind == ControlKind::NumericEdit && !event->text().isEmpty() &&
        !qz_stdfu_mod::IsNumberKey(event->text().at(0).unicode()))
        return true;
    return key == 0;
}
