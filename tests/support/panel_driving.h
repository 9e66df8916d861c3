#pragma once
// Driving a loaded panel from a test as the user does: find its controls by name, read a
// field, click a button, type into a field (also letters beyond ASCII) and leave it with
// Tab or Enter, choose in a drop-down list, pick a grid row; and act on a panel that
// another one opens (a modal panel's call waits until it closes):
//
//   support::drive::through(
//       "WDATOSCONTRIB", [&] { click(list, "Btn_radir"); },
//       [](QzPanel& form) {
//           typeAndLeave(&form, "edtQZVPadronnomcont", "gómez");
//           click(&form, "Grabo");
//       });

#include "core/messages.h"
#include "ui/runtime/panel.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace support::drive {

inline QzPanel* loaded(const char* name) {
    return QzPanel::loadedPanel(QString::fromLatin1(name));
}
template <class W = QLineEdit> W* widget(QzPanel* p, const char* name) {
    return p ? p->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}
// The text of a field, "<none>" when the panel has no such field.
inline QString text(QzPanel* p, const char* name) {
    auto* e = widget(p, name);
    return e ? e->text() : QStringLiteral("<none>");
}
// True when the control is there and shown on its panel.
bool shown(QzPanel* p, const char* name);

// Runs the queued calls (focus moves, posted commands, zero-time timers) and those they
// queue in turn, until none is left: what the last action set off has ended.
void settle();

// The item `caption` under the menu title `title` of the main window's menu bar; null when
// there is none.
QAction* menuItem(QMainWindow* main, const QString& title, const QString& caption);
// Chooses a menu item or toolbar button: its command runs once the click is handled (a
// modal panel it opens is open until this returns).
void chooseAction(QAction* action);

// Clicks with the mouse, in its middle, the enabled control `name` of `parent` (a panel,
// a window, a dialog): a button, or a label the user clicks.
void click(QWidget* parent, const char* name);

// Types `typed` into the widget key by key; a letter beyond ASCII ("í", "ñ") comes as a
// Spanish keyboard sends it, with the key of its capital (Qt::Key_Iacute) and its text.
void keys(QWidget* w, const QString& typed);

// Types `typed` into a shown field in place of its text and leaves it with `leaveKey`.
void typeAndLeave(QzPanel* p, const char* name, const QString& typed, Qt::Key leaveKey = Qt::Key_Tab);

// Chooses, in a shown drop-down list, the entry whose text starts with `entry`, as the user
// does (the choice event runs; the focus stays on the list).
void choose(QzPanel* p, const char* name, const QString& entry);

// True when the drop-down list `name` is locked as the runtime locks one: drawn as any list
// (not greyed out), while neither a click nor a key changes its choice.
bool lockedList(QzPanel* p, const char* name);

// Leaves the focused control with Tab.
void tab();

// Closes the panel as the user does: "cancel button" clicks its Btn_cancel, "Esc" presses
// Escape in the control that has the focus (the panel when none of its own has it), "close
// box" closes its window.
void closeBy(QzPanel* p, const QString& how);
// The rows of a data table with the column "how": the three ways closeBy knows.
void closingWays();
// Closes the panel with closeBy and checks that it closed without a message or question.
void closesWithoutAWord(QzPanel* p, const QString& how, Msg::Scripted& messages);

// The panel's grid: its row count (-1 without a grid), a cell's text, the first row with
// a cell that reads `wanted` (trimmed; -1 when none), and a click on that row.
int rows(QzPanel* p);
// The text the panel's grid shows in the cell (row, column), as the grid's model gives it;
// "<none>" when the panel has no grid or the grid no such cell.
QString cell(QzPanel* p, int row, int column);
int rowWith(QzPanel* p, const QString& wanted);
void selectRowWith(QzPanel* p, const QString& wanted);

// The controls of `names` in the order Tab walks them on `p` (from the first of `names`), a
// control that takes no focus now (locked, hidden, disabled) in the place it would take.
QStringList tabOrder(QzPanel* p, const QStringList& names);

// The texts of `root`'s labels, check boxes, option buttons, buttons and frames that are not
// shown whole in their places, as "name: text"; empty when every one fits.
QStringList cutTexts(QWidget* root);

// Runs `body` on the panel `name` as soon as it is open (once); the flag given back turns
// true when the body starts. A modal panel's call waits meanwhile, so the body runs inside
// it. When the test has failed by the end of the body the panel is closed, so that the
// call that opened it returns. The watch ends unrun once the flag is dropped.
[[nodiscard]] std::shared_ptr<bool> whenOpen(const char* name, std::function<void(QzPanel&)> body);

// Opens the panel `name` with `open` and tells whether it was left open once its start had
// run (a panel that closes at its start is not); one left open is closed here without its
// questions, so that the call that opened it returns.
bool leftOpen(const char* name, const std::function<void()>& open);

// What `through` does with the panel once the body has run.
enum class After {
    Stay,  // leaves it as the body left it
    Close, // closes it when the body left it open (a record form: as saved, no question)
};

// Opens the panel `name` with `open` (a click, a menu entry, its QZObjDsp) and runs `body`
// on it; back when the body has run (for a modal panel: once it has closed). Fails when it
// never opens.
void through(const char* name, const std::function<void()>& open, std::function<void(QzPanel&)> body,
             After after = After::Stay);

} // namespace support::drive
