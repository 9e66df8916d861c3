/*
 * Builds the default work-panel menu and toolbar from two fixed tables and runs the standard
 * commands. The names of what the main window now shows live in two function-local statics, which
 * BuildMenu and BuildToolbar compare with the default name, so a later build only trims the
 * panel's actions or does nothing. DoCommand finds the active panel and the main window through
 * the installed host. It hands navigation ids to the panel as numbers, applies edit ids to the
 * focused text box, and handles the bar, window, help, about and exit ids itself.
 */
#include "ui/menus/default_menu.h"

#include "ui/menus/menu_bar.h"
#include "ui/menus/tool_bar.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

namespace Menus {
namespace {
// Both names start empty, which the builders read as nothing built yet, and are created on first
// use.
QString& menuName() {
    static QString name;
    return name;
}
QString& toolbarName() {
    static QString name;
    return name;
}
} // namespace

QString builtMenuName() {
    return menuName();
}
void setBuiltMenuName(const QString& name) {
    menuName() = name;
}
QString builtToolbarName() {
    return toolbarName();
}
void setBuiltToolbarName(const QString& name) {
    toolbarName() = name;
}
} // namespace Menus

namespace BQZM_MOD {
namespace {

// BuildMenu turns these into AddMnu's IsPopUp and IsSep flags.
enum Kind { Title, Item, Separator };

// entry is the row's QZIndex in the bar's table and under the entry of the title it hangs from;
// checked rows start with their mark shown.
struct MenuItem {
    int entry;
    int under; // 0: a title on the bar
    const char* caption;
    const char* id;
    const char* shortcut;
    Kind kind;
    bool checked;
};

// The fixed part of the default menu; entry 32 stays free.
const MenuItem menuItems[] = {
    {1, 0, "&Archivo", "Qz_file", "", Title, false},
    {4, 0, "&Editar", "Qz_edit", "", Title, false},
    {11, 0, "&Ver", "Qz_view", "", Title, false},
    {12, 0, "A&cciones", "Qz_actions", "", Title, false},
    {24, 0, "Ven&tana", "Qz_window", "", Title, false},
    {27, 0, "A&yuda", "Qz_help", "", Title, false},
    {2, 1, "C&errar", "Qz_close", "", Item, false},
    {3, 1, "Sa&lir", "Qz_exit", "", Item, false},
    {5, 4, "Cor&tar", "Qz_cut", "Ctrl+X", Item, false},
    {6, 4, "&Copiar", "Qz_copy", "Ctrl+C", Item, false},
    {7, 4, "&Pegar", "Qz_paste", "Ctrl+V", Item, false},
    {8, 4, "Suprimir", "Qz_delete", "", Item, false},
    {9, 4, "-", "Qz_sep", "", Separator, false},
    {10, 4, "Seleccionar &Todo", "Qz_selectall", "", Item, false},
    {13, 11, "&Anterior", "Qz_prev", "", Item, false},
    {14, 11, "&Siguiente", "Qz_next", "", Item, false},
    {15, 11, "&Primero", "Qz_first", "", Item, false},
    {16, 11, "&Ultimo", "Qz_last", "", Item, false},
    {17, 11, "-", "Qz_sep", "", Separator, false},
    {18, 11, "Barra de Botones", "Qz_toolbar", "", Item, false},
    {19, 11, "Barra de Estado", "Qz_statusbar", "", Item, true},
    {20, 12, "Confir&mar", "Qz_confirm", "", Item, false},
    {21, 12, "Seleccionar", "Qz_select", "", Item, false},
    {22, 12, "Renovar", "Qz_refresh", "", Item, false},
    {23, 12, "Eliminar Registro", "Qz_delrec", "", Item, false},
    {25, 24, "&Cascada", "Qz_cascade", "", Item, false},
    {26, 24, "Ordenar &Iconos", "Qz_arrange", "", Item, false},
    {28, 27, "&Contenido", "Qz_index", "", Item, false},
    {29, 27, "&Buscar ...", "Qz_search", "", Item, false},
    {30, 27, "-", "Qz_sep", "", Separator, false},
    {31, 27, "&Acerca de ", "Qz_about", "", Item, false},
};

// picture is the file name handed to AddBtn; toolTip keeps the & marks exactly as written.
struct ToolButton {
    const char* id; // empty: a separator
    const char* toolTip;
    const char* picture;
};

// The buttons take toolbar positions 1 to 7 in table order, separators included.
const ToolButton toolButtons[] = {
    {"Qz_cut", "Cor&tar", "Cut.bmp"},       {"Qz_copy", "&Copiar", "Copy.bmp"},
    {"Qz_paste", "&Pegar", "Paste.bmp"},    {"", "", ""},
    {"Qz_refresh", "Renovar", "Paint.bmp"}, {"", "", ""},
    {"Qz_help", "A&yuda", "Help.bmp"},
};

// Stays false until the first BuildToolbar finishes; AddBtn gets it as its last argument, so false
// on the first build and true on every later one.
bool picturesIn = false;

// The navigation and record commands and the number each hands to the panel.
const struct {
    // move is the code QZMoveMnu expects, matching the numbering CommandTarget documents.
    const char* id;
    int move;
} moveCommands[] = {
    {"Qz_prev", 0},    {"Qz_next", 1},   {"Qz_first", 2},  {"Qz_last", 3},
    {"Qz_refresh", 4}, {"Qz_select", 5}, {"Qz_delrec", 6}, {"Qz_confirm", 7},
};

enum EditOp { Cut, Copy, Paste, Delete, SelectAll };

// Only a plain text box qualifies: not the editor inside a combo box, a spin box or a grid.
bool isTextBox(const QWidget* w) {
    // Walks every ancestor, so a line edit nested at any depth inside a combo box, spin box or
    // item view, such as a grid's cell editor, is refused; editCommand tests for null before
    // calling.
    for (const QObject* p = w ? w->parent() : nullptr; p; p = p->parent())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return false;
    return true;
}

// Overloads picked by argument type: QLineEdit works on its selection directly, while the template
// serves QPlainTextEdit and QTextEdit through a text cursor.
bool hasSelection(const QLineEdit* box) {
    return box->hasSelectedText();
}
void removeSelection(QLineEdit* box) {
    // del removes the selected text; both callers test hasSelection first, so the character after
    // the cursor is never removed.
    box->del();
}
template <class TextEdit> bool hasSelection(const TextEdit* box) {
    return box->textCursor().hasSelection();
}
template <class TextEdit> void removeSelection(TextEdit* box) {
    // textCursor returns a copy, but the copy edits the same document, so the removal lands in the
    // box.
    box->textCursor().removeSelectedText();
}

// A read-only box gives its text away but is never changed.
template <class Box> void edit(Box* box, EditOp op) {
    // On a read-only box Cut copies the selection and leaves it, Paste and Delete do nothing, and
    // Copy and SelectAll work as usual; Cut with no selection copies nothing.
    const bool writable = !box->isReadOnly();
    switch (op) {
    case Cut:
        if (!hasSelection(box)) return;
        box->copy();
        if (writable) removeSelection(box);
        return;
    case Copy:
        box->copy();
        return;
    case Paste:
        if (writable) box->paste();
        return;
    case Delete:
        if (writable && hasSelection(box)) removeSelection(box);
        return;
    case SelectAll:
        box->selectAll();
        return;
    }
}

// Does nothing when no panel is active, the panel has no focused control, or the focus sits in an
// editor owned by a combo box, spin box or view; other widget types match none of the three casts.
void editCommand(CommandTarget* panel, EditOp op) {
    QWidget* control = panel ? panel->activeControl() : nullptr;
    if (!control || !isTextBox(control)) return;
    if (auto* line = qobject_cast<QLineEdit*>(control))
        edit(line, op);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        edit(plain, op);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        edit(rich, op);
}

// Shows a hidden bar, hides a shown one, and puts the menu item's mark in step.
void toggleBar(QZMenuBar& bar, QWidget* widget, const char* id) {
    if (!widget) return;
    // isHidden reads the widget's own hidden flag, so the toggle follows the bar's state even
    // while the window is hidden; e.g. the status bar starts shown and checked, and the first
    // Qz_statusbar hides it and clears the mark.
    const bool show = widget->isHidden();
    widget->setVisible(show);
    bar.Check(QString::fromLatin1(id), show);
}

// Each panel the whole width of the area, one below the other.
void tileHorizontally(QMdiArea* area) {
    // Hidden and minimised children take no share: three visible panels in a 600-pixel viewport
    // get 200 pixels each at y 0, 200 and 400; integer division leaves any remainder empty at the
    // bottom.
    QList<QMdiSubWindow*> panels;
    for (QMdiSubWindow* w : area->subWindowList())
        if (!w->isHidden() && !w->isMinimized()) panels << w;
    if (panels.isEmpty()) return;
    const QRect room = area->viewport()->rect();
    const int height = room.height() / int(panels.size());
    for (int i = 0; i < panels.size(); ++i) {
        // A maximised child is restored first so that it takes the tile's size instead of filling
        // the area.
        if (panels[i]->isMaximized()) panels[i]->showNormal();
        panels[i]->setGeometry(0, i * height, room.width(), height);
    }
}

// Sends a synthetic F1 press and release to the first found of the panel's focused control, the
// panel widget, the application's focus widget and the active window; sendEvent delivers both at
// once.
void pressF1(CommandTarget* panel) {
    QWidget* target = panel ? panel->activeControl() : nullptr;
    if (!target && panel) target = panel->panelWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

} // namespace

// When the default menu is already built, only the previous panel's items above the fixed part are
// removed and the table resized, e.g. 5 actions give 37 entries, keeping every fixed title and
// item.
void BuildMenu(QZMenuBar& bar, QMainWindow* target, int actions) {
    if (Menus::builtMenuName() == Menus::defaultMenuName) {
        bar.ClearOptions();
        bar.SetCount(actions + fixedEntries);
        return;
    }
    // A blank name means nothing is built; any other module's menu is torn down without a redraw.
    if (!Menus::builtMenuName().trimmed().isEmpty()) bar.ClearMenu(false);
    Menus::setBuiltMenuName(Menus::defaultMenuName);
    // ItemCount empties and sizes the table, ItemTotal marks the first 32 entries as the part
    // ClearOptions keeps, and TargetForm binds the window; AddMnu refuses entries until TargetForm
    // succeeds, and titles must precede their items because an item needs its parent's popup.
    bar.ItemCount(actions + fixedEntries);
    bar.ItemTotal(fixedEntries);
    bar.TargetForm(target);
    // The table lists the titles first, then the items in rising entry order.
    for (const MenuItem& m : menuItems)
        bar.AddMnu(m.under, m.entry, QString::fromUtf8(m.caption), QString::fromLatin1(m.id), m.kind == Title,
                   true, true, m.checked, m.kind == Separator, QString::fromLatin1(m.shortcut));
}

void AddActions(QZMenuBar& bar, const QStringList& captions) {
    bar.ClearOptions();
    // ClearOptions drops the previous panel's actions first; GetLevel gives 0 when no entry has
    // the id Qz_actions.
    const int under = bar.GetLevel(QStringLiteral("Qz_actions"));
    if (under <= 0) return;
    // Actions take the entries just after the fixed part: with 32 fixed entries, three captions
    // become entries 33, 34 and 35.
    const int first = bar.ItemTotal() + 1;
    for (int i = 0; i < captions.size(); ++i)
        bar.AddMnu(under, first + i, captions[i], actionId(captions[i]), false, true, true, false, false);
}

QString actionId(QString caption) {
    // The caption comes by value so remove edits a copy; every & goes, so "&&" vanishes too.
    return caption.remove(QLatin1Char('&'));
}

void BuildToolbar(QZToolBar& toolbar, QToolBar* control, QZImageList& images) {
    // A toolbar already built as the default is kept; any other built toolbar is cleared before
    // the buttons are added.
    if (Menus::builtToolbarName() == Menus::defaultMenuName) return;
    if (!Menus::builtToolbarName().trimmed().isEmpty()) toolbar.ClearToolBar();
    Menus::setBuiltToolbarName(Menus::defaultMenuName);
    toolbar.TBar(control);
    toolbar.IList(&images);
    toolbar.ItemCount(9);
    int position = 0;
    for (const ToolButton& b : toolButtons) {
        // An empty id marks a separator; separators take positions too, so the help button lands
        // at position 7.
        const bool sep = *b.id == '\0';
        toolbar.AddBtn(++position, QString::fromLatin1(b.id), QString::fromUtf8(b.toolTip),
                       QString::fromLatin1(b.picture), sep, false, true, true, false, picturesIn);
    }
    toolbar.ChangeToolbar();
    toolbar.Refresh();
    picturesIn = true;
}

bool picturesLoaded() {
    return picturesIn;
}

// Only a move command returns the panel's own result, so only it can yield NotAvailable; every
// other id returns Done.
CommandResult DoCommand(QZMenuBar& bar, const QString& id) {
    CommandHost* host = Commands::host();
    CommandTarget* panel = host ? host->activePanel() : nullptr;
    QMainWindow* main = host ? host->mainWindow() : nullptr;

    // Qz_refresh is a toolbar button and a move command; this table is searched first, so it
    // becomes QZMoveMnu(4). With no active panel the command is dropped and reported as done.
    for (const auto& m : moveCommands)
        if (id == QLatin1String(m.id)) return panel ? panel->QZMoveMnu(m.move) : CommandResult::Done;

    // Built once on the first call and shared by every later call.
    static const QHash<QString, EditOp> editCommands = {
        {QStringLiteral("Qz_cut"), Cut},
        {QStringLiteral("Qz_copy"), Copy},
        {QStringLiteral("Qz_paste"), Paste},
        {QStringLiteral("Qz_delete"), Delete},
        {QStringLiteral("Qz_selectall"), SelectAll},
    };
    if (const auto op = editCommands.constFind(id); op != editCommands.constEnd()) {
        editCommand(panel, *op);
    } else if (id == QLatin1String("Qz_exit")) {
        if (host) host->exitProgram();
    } else if (id == QLatin1String("Qz_close")) {
        if (panel) panel->closePanel();
    } else if (id == QLatin1String("Qz_toolbar")) {
        // The toolbar widget is found from the main window, which is null when no host is
        // installed.
        toggleBar(bar, QZToolBar::toolBarOf(main), "Qz_toolbar");
    } else if (id == QLatin1String("Qz_statusbar")) {
        toggleBar(bar, main ? main->statusBar() : nullptr, "Qz_statusbar");
    } else if (id == QLatin1String("Qz_cascade")) {
        // Without a host, or with a main window whose central widget is no MDI area, nothing is
        // arranged.
        if (QMdiArea* area = host ? host->mdiArea() : nullptr) area->cascadeSubWindows();
    } else if (id == QLatin1String("Qz_arrange")) {
        if (QMdiArea* area = host ? host->mdiArea() : nullptr) tileHorizontally(area);
    } else if (id == QLatin1String("Qz_index") || id == QLatin1String("Qz_search") ||
               id == QLatin1String("Qz_help")) {
        // The help button of the toolbar asks for help as "&Contenido" does.
        pressF1(panel);
    } else if (id == QLatin1String("Qz_about")) {
        if (host) host->showAbout();
    }
    // "Qz_open", "Qz_sep" and every other id: nothing.
    return CommandResult::Done;
}

void KeyDown(int keyCode, int shift) {
    Q_UNUSED(keyCode)
    Q_UNUSED(shift)
}

} // namespace BQZM_MOD
