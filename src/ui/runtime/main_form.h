#pragma once
// The main window: an MDI frame in which every panel is a child window. It owns the menu
// bar, the toolbar (dockable at any edge, hidden at start) and the status bar of three
// text panels that the panels share (and a note of the start), and it routes every menu and toolbar command:
// ids beginning "QZ" in any case go to the standard commands, any other id to the active
// panel's QZDspMnu, and a panel without it answers "Opcion no disponible". An error
// thrown inside a routed command is shown through the error reporter, not swallowed.

#include <QMainWindow>
#include <exception>

#include <QString>
#include <stdexcept>

class QLabel;
class QMdiArea;
class QToolBar;
class QzPanel;

// An error with the number the error mapper knows, thrown by a command that cannot go on.
// Any other exception reaching the routing is shown as error 5 with its text.
class CommandError : public std::runtime_error {
public:
    CommandError(int number, const QString& text) : std::runtime_error(text.toStdString()), number(number) {}
    int number;
};

class MainForm : public QMainWindow {
    Q_OBJECT
public:
    MainForm();
    ~MainForm() override;

    // The one main window, or nullptr before start-up made it (or after it was destroyed).
    static MainForm* instance();

    QMdiArea* mdiArea() const { return mdi_; }
    // The toolbar "qztbr"; panels and the standard commands show and hide it.
    QToolBar* toolBar() const { return toolBar_; }

    // Text of status-bar panel 1, 2 or 3.
    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;
    void clearStatusTexts();
    // The note the start leaves at the right of the status bar (a font that is missing, a
    // data folder on a network share), apart from the panels' texts; hidden when empty.
    void setStartNote(const QString& text);
    QString startNote() const;

    // The panel of the active child window, or nullptr.
    QzPanel* activePanel() const;

    // Routes one command id (menu item or toolbar button).
    void routeCommand(const QString& id);

    // Shows an error thrown inside a routed command: its number and text go to the error
    // mapper (QZ_LOCFU_MOD::HandleError).
    static void reportError(const std::exception& e);

    // True while the main window is closing (panels are asked with the main window's
    // closing as the reason).
    bool isClosing() const { return closing_; }

    // Gives the keyboard focus back to the active panel when nothing has it (a menu that
    // closed, a command that did nothing): the control of the panel that had it last, else
    // its first control that takes the focus.
    void returnFocus();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Once the events under way have run (a closing menu's, a command's).
    void returnFocusLater();
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* status_[3] = {nullptr, nullptr, nullptr};
    QLabel* note_ = nullptr;
    bool closing_ = false;
};
