#pragma once
// What the menus and the standard commands need of a panel and of the main window.
//
// The menu library knows no panel class: the panel base of the runtime implements
// CommandTarget, and the runtime installs one CommandHost that tells which panel is
// active and does the few things only the application can do (exit, the about box).
//
// Command ids: an id whose first two letters are "QZ" in any case is a standard command
// (BQZM_MOD::DoCommand); every other id goes to the active panel's QZDspMnu.

#include <QString>

#include <functional>

class QMainWindow;
class QObject;
class QMdiArea;
class QStatusBar;
class QWidget;
class QZMenuBar;

// How a command ended. NotAvailable is what the main window's routing turns into the
// message "Opcion no disponible": the panel lacks the entry the command needs.
enum class CommandResult { Done, NotAvailable };

// The panel side of the menu commands.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // The panel's name ("WOPERACIONES"): the key of its saved menu state.
    virtual QString panelName() const = 0;

    // The panel's window (its content widget inside the MDI child). Its maximised state
    // decides whether a saved menu state is restored; its focus widget is the active
    // control of the edit commands.
    virtual QWidget* panelWidget() const = 0;

    // The panel's command entry for ids that do not begin with "QZ": an id equal to one of
    // the panel's actions runs that action; any other id goes on to
    // BQZM_MOD::DoCommand(bar, id), whose result is returned. A panel with no
    // command entry returns NotAvailable.
    virtual CommandResult QZDspMnu(QZMenuBar& bar, const QString& id) = 0;

    // The standard navigation and record commands: 0 previous, 1 next, 2 first, 3 last,
    // 4 refresh, 5 select, 6 delete record, 7 confirm. A panel with no such entry
    // returns NotAvailable.
    virtual CommandResult QZMoveMnu(int n) = 0;

    // "Qz_close": the panel is asked to unload, through its usual close protocol (a panel
    // that waits for a panel it called refuses).
    virtual void closePanel() = 0;

    // The control that has the focus inside the panel (the target of cut, copy, paste,
    // delete and select-all). The default is the panel widget's focus widget.
    virtual QWidget* activeControl() const;
};

// The application side, installed once by the runtime.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    // The main window (its toolbar, status bar and MDI area).
    virtual QMainWindow* mainWindow() const = 0;

    // The panel of the active child window; nullptr when none is active.
    virtual CommandTarget* activePanel() const = 0;

    // "Qz_exit": the main window unloads, which ends the program.
    virtual void exitProgram() = 0;

    // "Qz_about": the runtime's about box.
    virtual void showAbout() = 0;

    // The MDI area whose panels "Qz_cascade" and "Qz_arrange" arrange. The default is
    // the main window's central widget when it is an MDI area.
    virtual QMdiArea* mdiArea() const;
};

namespace Commands {
// The installed host (not owned); nullptr before the runtime installs one, in which case
// the standard commands that need the application do nothing.
CommandHost* host();
void setHost(CommandHost* h);

// True when `id` names a standard command: its first two letters are "QZ" in any case.
bool isStandardId(const QString& id);

// Runs `command` once the menu or toolbar has finished handling the click on `item`, from
// the event loop. A command may clear or rebuild the menu bar and the toolbar (a panel
// without menu becoming active) or wait in a nested loop for a panel it called: run inside
// the click, it would delete the item while the menu or the toolbar button still works on
// it. A click whose item is gone by then is dropped.
void deliverClick(QObject* item, std::function<void()> command);
} // namespace Commands
