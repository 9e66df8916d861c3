#pragma once
// The panel base: every window of the program's own making (work panels, transactions,
// the main menu) is a child window of the main window built on QzPanel.
//
// A panel is opened by its one public entry, the static QZObjDsp(...), whose arguments
// are the panel's inputs and outputs, all by reference. Declare a panel with its signature:
//
//     class WOPERACIONES : public QzPanelOf<WOPERACIONES, int, QString, int, int, int> {
//     public:
//         WOPERACIONES()
//             : QzPanelOf(panelSetup("WOPERACIONES", "Percepciones", {45, 375, 11940, 6855}, controls())) {}
//     protected:
//         void startEvent() override { ... arg<1>() is the agent ... }
//     };
//     ...
//     WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);
//
// A panel is its control table (controls.h), its rules (a file of its own, no widgets) and
// its handlers. What panels share comes from two sections built on this base:
// - a list (list_section.h; ListPanelOf): a grid over a work table filled from a base
//   table, with its button-to-action table, row colours and picker mode;
// - the fields of a form (binding_section.h; RecordFormOf): entry conversions and checks
//   at field exit, save and cancel, the leave-without-saving question.
// A panel may hold both (an entry panel with a grid of lines).
//
// The call protocol (QZObjDsp):
// - A panel exists at most once: calling a panel that is loaded returns at once and
//   changes no argument.
// - Modal panels disable the calling panel (the active child window), run the panel's
//   start routine, then wait in a nested event loop until the panel unloads, and copy every
//   argument back to the caller's variables. The wait ends when the panel unloads or its
//   window is destroyed, never by polling.
// - Non-modal panels return right after their start and leave the caller enabled.
//
// The life of a panel: load (controls built from its table, placed and centred in the
// main window, counted as an open panel), start routine, open (reacts to the user),
// waiting (an action called another panel: every close is refused except when the main
// window closes), closing (exit event, resources freed, caller enabled and focused, the
// wait of the caller released, taken off the open-panel count; the last panel ends the
// program).
//
// The event cycle: every handler ends by testing the close flag and unloading the panel
// when it is set. Button and key handlers take the handler guard, so that a handler does
// not run inside another; a key typed meanwhile still reaches its control (the panel's key
// handler does nothing with it, and a grid drops it). The refresh routine reloads the list
// only when asked (start, F5, the "Renovar" command, an action that called another panel, a
// changed filter); it also runs whenever a grid gets the focus.
//
// Keys: Enter runs the panel's Enter whatever has the focus; in an entry field, check box
// or combo box it then moves to the next control as Tab does, in a grid to the next cell as
// Tab does there (to the control after the grid where the list says so:
// ListSetup::enterLeavesGrid), and on a button it does nothing more, or moves on as from a
// field where the panel says so (PanelSetup::enterLeavesButtons); a button is pressed by
// Space, a click or its access key, which takes the focus to it first as a click does, so
// that the field being left runs its exit; numeric fields drop every character but digits,
// '.', ',', '-' and control keys; Esc presses the cancel button; F5 asks a reload; F1 asks
// for help only where the focused grid column names a help topic (helpRequested: the user
// manual, MANUAL.pdf, in place of the help file), and does nothing elsewhere.
//
// Combo boxes declared in the table with .listFrom(...) or .entries(...) are bound when the
// panel opens; combo("dyn…") is their binding, onChoice("dyn…", ...) runs on a choice. A
// fill that cannot read its table tells so and leaves its list as it was (listUnread()); the
// lists after it are not read then (the panel does not stay open on lists it could not fill).
//
// Entry pop-ups: a right click on a number field of the table (ctl::numberField) opens the
// calculator on its value, on a date field (ctl::dateField) the calendar on its date, unless
// the field is read-only (locked) or disabled. It runs as a handler of the panel: the field is
// disabled while the pop-up is open, and meanwhile no control of the panel is entered or left
// (their focus handlers see nothing). The result is put into the field and read back as
// leaving the field reads it, without the field's exit event (readBackField); the field is
// enabled again and gets the focus, and its exit runs when the user leaves it. No panel needs
// code of its own for this.

#include "ui/lists/qzdcjet.h"
#include "ui/menus/command_target.h"
#include "ui/runtime/controls.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <typeindex>

class QAbstractButton;
class QMdiSubWindow;
class MainForm;
class QEventLoop;
class QzPanel;
class WorkGrid;

// How a panel is called and which menu it shows while it is the active window.
enum class CallMode { Modal, NonModal };
enum class MenuMode {
    Hidden,      // no menu bar and no toolbar
    DefaultMenu, // the default menu "QZDefMenu" with the panel's actions under "A&cciones"
    OwnMenu,     // the panel builds its own menu (the main menu)
    Untouched,   // the menu stays as it is
};

// What the framework needs to know of a panel to build and place it.
struct PanelSetup {
    QString name = {};    // "WOPERACIONES": the panel's name (menu state, messages)
    QString caption = {}; // window caption
    CallMode mode = CallMode::Modal;
    MenuMode menu = MenuMode::Hidden;
    int left = 0, top = 0, width = 6000, height = 4000; // designed place and client size, twips
    ControlTable controls = {};                         // built at load, in table order
    QStringList actions = {};                           // captions of the panel's menu actions
    QString icon = QStringLiteral(".\\Fiscor.ico");     // window icon, from the pictures folder
    QColor background = {};     // the plain colour under the controls (shown where the background
                                // picture is missing); invalid: the usual window colour
    bool plainTitleBar = false; // no minimise, maximise or close box on the title bar
    // Enter on a button, after the panel's Enter, moves on to the next control as from a
    // field (a panel whose every control sends Enter on as Tab); otherwise it only runs the
    // panel's Enter. Either way Enter never presses the button.
    bool enterLeavesButtons = false;

    // Options of panelSetup (below).
    PanelSetup& nonModal() { return mode = CallMode::NonModal, *this; }
    PanelSetup& withoutMenu() { return menu = MenuMode::Hidden, *this; }
    PanelSetup& withActions(QStringList captions) { return actions = std::move(captions), *this; }
    PanelSetup& withoutIcon() { return icon = QString(), *this; }
    PanelSetup& withEnterLeavingButtons() { return enterLeavesButtons = true, *this; }
};

// The set-up of a panel as most panels give it: modal, under the default menu, at `place`
// in the main window (left, top, width and height in twips), built from `controls`; the
// options say what differs:
//     panelSetup("TLOCALIDAD", "Localidad", {45, 360, 6330, 2460}, controls())
//     panelSetup("WAGENTES", "Agentes de Percepción", {45, 360, 10005, 4740}, controls())
//         .nonModal()
//         .withoutMenu()
PanelSetup panelSetup(QString name, QString caption, Place place, ControlTable controls);

// Watches a call that an action of a panel makes (another panel, a procedure), from its
// making to the call's return: whether the call only failed, that is, it told the user a
// failure of the database, or the panel it called closed in its start, and nothing was
// stored meanwhile. The reload that follows such a call would show nothing new and only
// tell the failure again: the caller leaves it out, so one action tells one failure.
class CallWatch {
public:
    CallWatch();
    bool onlyFailed() const;

private:
    int failuresTold_ = 0;
    int startsFailed_ = 0;
    qint64 changesMade_ = 0;
};

// Why a panel is asked to close (the unload mode).
enum class CloseReason {
    User = 0,       // the window's close box or the "Cerrar" command
    Code = 1,       // the panel itself (close flag)
    MainWindow = 4, // the main window is closing: a waiting panel may close too
    Cancel = 8,     // the panel's cancel button (and Esc, which presses it): a close by code
};

// A part of a panel that takes part in the panel's cycle: a list (list_section.h) or the
// fields of a form (binding_section.h). A section is a member of its panel, made in the
// panel's constructor; it joins the panel there and is called at each step below, before
// the panel's own hook of that step. Panels do not derive from it.
class PanelSection {
public:
    explicit PanelSection(QzPanel& panel);
    virtual ~PanelSection();
    PanelSection(const PanelSection&) = delete;
    PanelSection& operator=(const PanelSection&) = delete;

    QzPanel& panel() const { return panel_; }

protected:
    friend class QzPanel;
    // The steps, in the order of the panel's life.
    virtual void afterLoad() {}                 // the controls exist: find them, connect them
    virtual bool createTable() { return true; } // a work table; false: the panel closes at once
    virtual void bind() {}                      // after the arguments were copied in
    virtual void started() {}                   // the start event has run (the panel stays)
    virtual void reload(bool keepPlace) { Q_UNUSED(keepPlace); } // the refresh routine's reload
    virtual void readRow() {}                                    // before an action
    virtual void readChanged() {}               // the panel reads its changed control (ReadChangedControl)
    virtual void blank() {}                     // the blank step
    virtual void display() {}                   // the display step
    virtual bool enter() { return false; }      // the panel's Enter; true: handled
    virtual bool mayClose(CloseReason reason) { // a close the panel would allow; false keeps it open
        Q_UNUSED(reason);
        return true;
    }
    virtual QString helpTopic() const { return {}; } // F1: the topic of the focused part, if any
    // An entry pop-up has put its result into `field`: when the field is the section's, read
    // it as leaving it reads it, without its exit rules, and show it again; true then.
    virtual bool readBack(QWidget* field) {
        Q_UNUSED(field);
        return false;
    }
    virtual void close() {} // the unload: tables dropped

    // The panel's cycle, for the sections' handlers.
    void guarded(const std::function<void()>& body);
    void readChangedControl();
    void setWaiting(bool waiting);
    // Asks a reload (keeping the current line when `keepPlace`) and runs the refresh routine.
    void reloadNow(bool keepPlace);
    // Runs the refresh routine: it reloads when a reload was asked or a filter changed.
    void refresh();
    // A filter changed: the next refresh routine reloads, coming back to the current line
    // when `keepPlace`.
    void noteFilterChanged(bool keepPlace = false);
    void showVariables();
    // The panel's Enter (Qz_Enter_exec), as a confirmed grid row runs it.
    void confirm();
    void requestClose();
    bool isClosing() const;
    bool isInitialising() const;
    // The binding of a combo box of the panel's table; nullptr when it has none.
    QZDCJET* comboOf(const QString& name) const;
    // A menu action of the panel (its caption joins the panel's action items).
    void addMenuAction(const QString& caption, const std::function<void()>& body);

private:
    QzPanel& panel_;
};

class QzPanel : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    ~QzPanel() override;

    const PanelSetup& setup() const { return setup_; }
    QString panelName() const override { return setup_.name; }
    QWidget* panelWidget() const override { return const_cast<QzPanel*>(this); }
    QMdiSubWindow* subWindow() const { return sub_; }

    // True from the end of a successful start until the panel unloads.
    bool isOpen() const { return open_; }
    // True while an action of the panel waits for a panel it called, and while the
    // refresh routine runs.
    bool isWaiting() const { return waiting_; }
    bool isLoaded() const { return loaded_; }

    // The panel's own size, as designed: the window arrangements (cascade) keep it.
    QSize sizeHint() const override;

    // The panels loaded now, in the order they were loaded.
    static QList<QzPanel*> loadedPanels();
    // How many panels have closed in their start so far (their start asked to close, or
    // their work table could not be made): they never opened.
    static int startsFailed();
    // The loaded panel of that name, or nullptr.
    static QzPanel* loadedPanel(const QString& name);

    // Asks the panel to close with `reason`; false when the panel refused (it waits for a
    // panel it called, it has not finished its start, or the user kept it open).
    bool unload(CloseReason reason = CloseReason::Code);
    // Closes the panel without the questions of its sections and of mayClose (a record form's
    // leave-without-saving question): after an annulment that ends the panel's work.
    bool unloadWithoutQuestion(CloseReason reason = CloseReason::Code);

    // The panel's menu command: runs the action whose caption is `id` (under the handler
    // guard); any other id goes to the standard commands. NotAvailable when the panel
    // shows no menu (the routing then answers "Opcion no disponible").
    CommandResult QZDspMnu(QZMenuBar& bar, const QString& id) override;
    // The same without a menu bar object at hand.
    virtual CommandResult runMenuCommand(const QString& id);
    // A standard navigation command: 0 previous, 1 next, 2 first, 3 last, 4 refresh,
    // 5 select, 6 delete, 7 confirm. A work panel handles 4 and 7 and ignores the others.
    CommandResult QZMoveMnu(int command) override;
    // "Cerrar": asks the panel to close as its close box does.
    void closePanel() override { unload(CloseReason::User); }

    // The panel becomes or stops being the active window of the main window.
    void Form_Activate();
    void Form_Deactivate();

    // The standard commands (ids beginning "Qz"): BQZM_MOD::DoCommand on the shared menu
    // bar. Tests install a replacement; nullptr goes back to DoCommand.
    static void setStandardCommands(std::function<CommandResult(const QString& id)> run);
    static CommandResult runStandardCommand(const QString& id);

    // The user manual, "MANUAL.pdf" in the working folder or beside the program, handed to
    // the desktop (F1 at a help topic and "Manual del Usuario"); false when it is not there.
    static inline const QString userManual = QStringLiteral("MANUAL.pdf");
    static bool openUserManual();
    // The same, telling the user when the manual is not there.
    static bool showUserManual();

signals:
    // The panel has unloaded (its caller's wait ends).
    void unloaded();

protected:
    explicit QzPanel(PanelSetup setup);

    // ---- Panel variables -------------------------------------------------------------
    // Sets every variable of the panel to its empty value before the window loads, then
    // runs ClearVariables; every call starts from empty variables.
    virtual void qz_Init_all() { ClearVariables(); }
    virtual void ClearVariables() {}

    // ---- Opening steps, in the order QZObjDsp runs them ------------------------------
    // The end of the load: the controls of the table exist from here on (not in the
    // constructor). Connect their events here (onClick, watchCombo) and fill fixed lists.
    virtual void afterLoad() {}
    // Grid panels: the work table. False when it could not be made (its maker has told the
    // user): the panel then closes before its start instead of running without its rows.
    virtual bool createWorkTable() { return true; }
    // After the arguments were copied in: combo bindings and the grid's sorter.
    virtual void bindLists() {}
    // Pictures beyond those of the control table (loaded when the controls are built).
    virtual void loadPictures() {}
    // The menu step of the showing (activating false) and of every activation: the
    // default menu with the panel's actions, or no menu, by setup().menu. A panel with
    // its own menu (MenuMode::OwnMenu) builds it here.
    virtual void showMenus(bool activating);
    // The start routine, run once the panel is shown. The default is the work panel's
    // start: enableInputs, openBaseTables, assignStep, startEvent, then (unless the close
    // flag is set) the first refresh and the display step; a close asked meanwhile
    // unloads the panel before QZObjDsp waits.
    virtual void startRoutine();

    // ---- The panel's own events and steps (work panel cycle) -------------------------
    virtual void enableInputs() {}
    virtual void openBaseTables() {}
    virtual void assignStep() {}   // computed variables, before every reload but the first
    virtual void startEvent() {}   // the panel's Start event
    virtual void refreshEvent() {} // the panel's Refresh event, before a reload
    // The panel's Enter event; return false when the panel has none (then Enter runs the
    // refresh routine). A list in picker mode chooses its current row before this.
    virtual bool enterEvent() { return false; }
    // A grid of the panel got the focus: its refresh routine runs, which reloads only when
    // asked. The default is the panel's one refresh routine; a panel whose grids refresh on
    // their own terms says which runs.
    virtual void gridGotFocus(WorkGrid& grid);
    virtual void exitEvent() {} // first step of the unload
    // The panel became the active window (its menus set, the status bar cleared): a
    // transaction shows its mode word in the status bar here.
    virtual void activateEvent() {}
    virtual void closeResources() {} // base tables, work table, bindings: at unload
    virtual void reloadList(bool keepPosition) { Q_UNUSED(keepPosition); }
    virtual void readGridRow() {} // the grid's current row into the row variables
    // The panel's read routine: what the user changed in the controls into the variables.
    // The default reads the sections (their filters, their focused or every field, as each
    // says); a panel that reads more calls it too.
    virtual void ReadChangedControl();
    virtual void displayStep() {} // variables into the controls (after the sections' own)
    virtual void blankStep() {}   // grid-row variables to their empty values
    // An entry pop-up has put its result into `field`: the text is read into its variable as
    // leaving the field reads it, without the field's exit event, and shown again. The section
    // holding the field reads it; otherwise the panel's read routine (ReadChangedControl, the
    // field being its current field) and the display step. Override where the panel reads
    // its fields otherwise.
    virtual void readBackField(QWidget* field);

    // F1 at a help topic: `topic` is the topic of the focused grid column the list names.
    // No compiled help ships: the default opens the user manual, or tells it is not there.
    // An empty topic (F1 sent where no part names one) does nothing.
    virtual void helpRequested(const QString& topic);
    // A close the panel would allow (also when the main window closes): false keeps the
    // panel open. Asked after the sections (a record form's leave-without-saving question).
    virtual bool mayClose(CloseReason reason) {
        Q_UNUSED(reason);
        return true;
    }

    // The display step: the sections show their variables, then displayStep().
    void showVariables();

    // The refresh routine: reloads when the start, refresh-asked or filter-changed flag is
    // set, keeping the position when the keep-position flag is; re-entry returns at once.
    void Refresh();
    // The panel's Enter: its Enter event, or the refresh routine; then the close-flag test.
    void Qz_Enter_exec(bool validateCurrentCell);

    // The panel's key handler, which sees every key before the controls. Set key to 0 to
    // keep the key from the control. The default: F5 asks a reload; Enter with no
    // modifier runs the panel's Enter.
    virtual void Form_KeyDown(int& key, Qt::KeyboardModifiers shift);

    // Decides a close: refuses while waiting (except when the main window closes) and
    // before the start has ended; on acceptance sets the close flag.
    virtual bool Form_QueryUnload(CloseReason reason);

    // The cancel button's click: closes the panel (guarded).
    void Btn_cancel_Click();

    // ---- Handlers ----------------------------------------------------------------------
    // Runs `body` under the handler guard (nothing happens while another guarded handler
    // runs), then the close-flag test.
    void guarded(const std::function<void()>& body);
    // The close-flag test that ends every handler.
    void endHandler();
    // Connects the click of button `name` to `body`, run under the handler guard.
    void onClick(const QString& name, const std::function<void()>& body);
    // Registers the event of a menu action (its caption as given in setup().actions).
    void onMenuAction(const QString& caption, const std::function<void()>& body);
    // The frame of an action that opens another panel: reads the changed control and the
    // grid row, sets the waiting flag around `call`, then asks a reload (keeping the row
    // when `keepPosition`) and runs the refresh routine; after a call that only failed
    // (CallWatch) it shows the variables again without a reload.
    void callPanel(const std::function<void()>& call, bool keepPosition = false);
    // What follows the called panel's return.
    enum class AfterCall {
        Reload,    // a reload from the first row, by the refresh routine
        KeepPlace, // a reload that keeps the current row
        Redisplay, // no reload: the display step only (the panel writes its grid row back)
    };
    void callPanel(const std::function<void()>& call, AfterCall after);

    // The events of a combo box that is field `fieldNumber` of the panel: getting the
    // focus makes it the current field; losing it reads the changed control, clears the
    // current field and shows the variables again; a choice in the list (ignored while the
    // close flag is set or while `*inSet` is true, the binding setting the selection
    // itself) makes it the current field, reads it and runs `onChoice`; then the
    // close-flag test.
    void watchCombo(const QString& name, int fieldNumber, const std::function<void()>& onChoice,
                    const bool* inSet = nullptr);

    // Asks the panel to close at the end of the handler.
    void requestClose() { close_ = true; }
    bool closeFlag() const { return close_; }
    // Asks a reload at the next refresh routine.
    void askRefresh() { refreshAsked_ = true; }
    // The next refresh routine reloads for the start or a refresh asked, not only for a
    // changed filter.
    bool reloadAsked() const { return start_ || refreshAsked_; }
    void setFilterChanged() { filterChanged_ = true; }
    void setKeepPosition() { keepPosition_ = true; }
    void setStartFlag() { start_ = true; }
    bool isInitialising() const { return initialising_; }
    int currentField() const { return currentField_; }
    void setCurrentField(int n) { currentField_ = n; }

    // The binding of a combo box of the table (.listFrom or .entries). The program's
    // selections go through it: combo("dyn…").SetIdx(key); the user's choice is Value().
    QZDCJET& combo(const QString& name);
    // A combo box filled from a table at this opening could not read it (its fill told so).
    bool listUnread() const { return listUnread_; }
    // Runs `handler` when the user chooses an entry of combo box `name` (not while the
    // binding sets the selection itself, not while the panel closes); register it in the
    // constructor. The combo box is the current field from its .field(n) number.
    void onChoice(const QString& name, std::function<void()> handler);

    // A built control by name.
    QWidget* control(const QString& name) const;
    template <class W> W* control(const QString& name) const { return qobject_cast<W*>(control(name)); }

    // ---- Field checks --------------------------------------------------------------------
    // The field-validation loop (VLV…): reads the changed control and clears the current field
    // number; then, for every field number from `firstToCheck` up to `lastField`, runs
    // BeforeFieldCheck and, for the fields below `firstNotToCheck`, checkField on grid row
    // `row`. False at the first field whose check fails, and at once when the loop is already
    // running (a check that starts it again); true otherwise. No panel's own rules live
    // here yet: a panel that checks its fields overrides the two hooks.
    bool validateFields(int row, int firstToCheck, int lastField, int firstNotToCheck);
    // The check of one field (VFV…): accepts every field unless the panel says otherwise.
    virtual bool checkField(int row, int field);
    // Runs before each field of the loop; does nothing unless the panel says otherwise.
    virtual void BeforeFieldCheck(int field);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // ---- Used by QzPanelOf --------------------------------------------------------------
    // Whether a panel of that class is loaded (a call then does nothing).
    static bool isTypeLoaded(std::type_index type);
    // Steps 2-6: disables the caller (modal), resets the variables, loads the window.
    void beginCall(std::type_index type);
    // Steps 8-18.
    void finishOpen();
    // Step 19: returns when the panel has unloaded, its window is destroyed or the program
    // ended. Static, on a handle that outlives the panel: the panel may be deleted while
    // its caller waits.
    struct Wait;
    std::shared_ptr<Wait> waitHandle() const { return wait_; }
    static void waitFor(const std::shared_ptr<Wait>& wait);

private:
    friend class MainForm; // asks every panel and unloads them when the main window closes
    friend class PanelSection;
    void Form_Load();
    void bindTableCombos();
    // The main window did not close after all: a panel that had agreed stays as it was.
    void cancelClose();
    void Form_Unload();
    void installKeyFilter(QWidget* w);
    // Hands the focus on from a locked field to the next control in tab order that takes it.
    void passFocusOn(QWidget* locked);
    bool filterKey(QWidget* target, QKeyEvent* event);
    // A button's access key: true when taken (the focus goes to the button, which is pressed
    // after the field left has run its exit).
    bool pressByAccessKey(QAbstractButton* button);
    // A right click on an entry field: its pop-up, if it has one; true when the click is taken.
    bool rightClickOnField(QObject* watched);

    // Counts the panel's routines on the stack: an unloaded panel is deleted only once none
    // of them runs any more (a nested event loop must not delete it under their feet).
    struct Busy;
    int busy_ = 0;
    bool deletePending_ = false;
    void scheduleDelete();

    PanelSetup setup_;
    QMdiSubWindow* sub_ = nullptr;
    QPointer<QMdiSubWindow> caller_;
    QPointer<QWidget> callerFocus_; // the caller's control that had the focus at the call
    std::type_index type_ = typeid(void);
    std::shared_ptr<Wait> wait_;
    QList<QPair<QString, std::function<void()>>> menuActions_;
    QHash<QObject*, int> comboFields_; // watched combo boxes and their field numbers
    QList<PanelSection*> sections_;
    std::map<QString, std::unique_ptr<QZDCJET>> combos_;
    QHash<QString, std::function<void()>> choiceHandlers_;
    bool validatingFields_ = false; // the field-validation loop is running
    bool listUnread_ = false;       // a fill from a table failed at this opening

    bool loaded_ = false;
    bool workTableMade_ = true;
    bool open_ = false;
    bool initialising_ = false;
    bool close_ = false;
    bool waiting_ = false;
    bool handlerGuard_ = false;
    bool refreshGuard_ = false;
    bool start_ = false;
    bool refreshAsked_ = false;
    bool filterChanged_ = false;
    bool keepPosition_ = false;
    bool firstRefreshDone_ = false;
    bool forgetCaller_ = false;
    bool withoutQuestion_ = false;
    bool waitingBeforeClose_ = false;
    int currentField_ = 0;
};

// A panel with the signature of its QZObjDsp. `Derived` must be default-constructible.
template <class Derived, class... Args> class QzPanelOf : public QzPanel {
public:
    using Arguments = std::tuple<Args...>;

    // The panel's public entry. See the call protocol above.
    static void QZObjDsp(Args&... args) {
        if (isTypeLoaded(typeid(Derived))) return;
        auto* panel = new Derived();
        // Kept apart from the panel, which may be gone once its start has run.
        auto values = panel->args_;
        auto wait = panel->waitHandle();
        const bool modal = panel->setup().mode == CallMode::Modal;
        panel->beginCall(typeid(Derived));
        *values = Arguments(args...);
        panel->finishOpen();
        if (!modal) return;
        waitFor(wait);
        std::tie(args...) = *values;
    }

protected:
    using QzPanelOf_ = QzPanelOf;
    explicit QzPanelOf(PanelSetup setup) : QzPanel(std::move(setup)) {}

    // The panel's copy of argument I; what it holds when the panel unloads goes back to
    // the caller of a modal call.
    template <std::size_t I> auto& arg() { return std::get<I>(*args_); }
    Arguments& arguments() { return *args_; }

private:
    std::shared_ptr<Arguments> args_ = std::make_shared<Arguments>();
};
