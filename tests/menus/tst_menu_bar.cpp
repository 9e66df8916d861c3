// The menu bar table, the default panel menu built on it and the toolbars.
#include "core/messages.h"
#include "fakes.h"
#include "ui/menus/default_menu.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/tool_bar.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {
// Turns actions into their texts, with each separator as "-", so a whole menu's layout can be
// compared as one string list.
QStringList texts(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// GetHandle gives a menu only for popup entries; for leaves or unknown ids it gives null (see
// findsByExactId), so callers must use an id of a popup.
QMenu* menuOf(const QZMenuBar& bar, const QString& id) {
    return bar.GetHandle(id);
}
} // namespace

// Each private slot is one QtTest case; init runs before every one of them.
class TestMenuBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void defaultMenuBuildsTheTable();
    void actionsComeAfterTheFixedPart();
    void secondPanelKeepsFixedPart();
    void anotherMenuIsReplaced();
    void addMnuRefusesBadEntries();
    void clearOptionsKeepsPopups();
    void itemTotalIsAtMostItemCount();
    void findsByExactId();
    void captionCheckEnable();
    void saveStatusKeepsOneEntryPerName();
    void loadStatusRestoresPerPanel();
    void loadStatusSkipsMaximisedPanel();
    void loadStatusReportsMismatch();
    void defaultToolbar();
    void toolbarPicturesFromFolder();

private:
    // A raw view of the window that owned holds, handed to the menu and toolbar builders.
    QMainWindow* window = nullptr;
    std::unique_ptr<QMainWindow> owned;
};

// The built menu and toolbar names are process-wide and decide whether a build is repeated or
// replaced. Clearing them keeps one case's build from being taken for another's.
void TestMenuBar::init() {
    Menus::setBuiltMenuName(QString());
    Menus::setBuiltToolbarName(QString());
    // A fresh main window per case, so its menu bar and toolbar start empty.
    owned = std::make_unique<QMainWindow>();
    window = owned.get();
}

// With no actions the table has 32 entries: the fixed part is entries 1 to 31 and entry 32 stays
// free.
void TestMenuBar::defaultMenuBuildsTheTable() {
    QZMenuBar bar;
    BQZM_MOD::BuildMenu(bar, window, 0);
    QCOMPARE(Menus::builtMenuName(), QStringLiteral("QZDefMenu"));
    // ItemCount is 32 plus the action count given to BuildMenu: 0 gives 32, 2 gives 34
    // (actionsComeAfterTheFixedPart), 1 gives 33.
    QCOMPARE(bar.ItemCount(), 32);
    QCOMPARE(bar.ItemTotal(), 32);
    // The trailing " " is the anchor item that stays on the bar even after ClearMenu(true).
    QCOMPARE(texts(window->menuBar()->actions()),
             QStringList({"&Archivo", "&Editar", "&Ver", "A&cciones", "Ven&tana", "A&yuda", " "}));
    QCOMPARE(texts(menuOf(bar, "Qz_edit")->actions()),
             QStringList({"Cor&tar\tCtrl+X", "&Copiar\tCtrl+C", "&Pegar\tCtrl+V", "Suprimir", "-",
                          "Seleccionar &Todo"}));
    QCOMPARE(texts(menuOf(bar, "Qz_view")->actions()),
             QStringList({"&Anterior", "&Siguiente", "&Primero", "&Ultimo", "-", "Barra de Botones",
                          "Barra de Estado"}));
    QCOMPARE(texts(menuOf(bar, "Qz_actions")->actions()),
             QStringList({"Confir&mar", "Seleccionar", "Renovar", "Eliminar Registro"}));
    QCOMPARE(texts(menuOf(bar, "Qz_help")->actions()),
             QStringList({"&Contenido", "&Buscar ...", "-", "&Acerca de "}));
    // State 0 marks a free entry, 2 a created one (see addMnuRefusesBadEntries).
    QCOMPARE(bar.entry(32).state, 0);
    // Only "Barra de Estado" starts checked.
    QVERIFY(bar.entry(19).action->isChecked());
    QVERIFY(bar.entry(19).checked);
    QVERIFY(!bar.entry(18).action->isChecked());
    // 25 leaves, bound in rising entry order from control index 0.
    QCOMPARE(bar.nextControlIndex(), 25);
    QCOMPARE(bar.QZMnuId(0), QStringLiteral("Qz_close"));
    QCOMPARE(bar.QZMnuId(24), QStringLiteral("Qz_about"));
    // An index that is not bound maps to an empty id, not to an error.
    QCOMPARE(bar.QZMnuId(25), QString());
    QCOMPARE(bar.entry(2).parent, menuOf(bar, "Qz_file"));
}

// Action entries follow the four fixed items of Qz_actions, at entries 33 upward.
void TestMenuBar::actionsComeAfterTheFixedPart() {
    QZMenuBar bar;
    BQZM_MOD::BuildMenu(bar, window, 2);
    BQZM_MOD::AddActions(bar, {"Nueva Operación", "&Imprimir"});
    // 32 plus two actions gives 34 entries, with the actions at 33 and 34.
    QCOMPARE(bar.ItemCount(), 34);
    QCOMPARE(texts(menuOf(bar, "Qz_actions")->actions()),
             QStringList({"Confir&mar", "Seleccionar", "Renovar", "Eliminar Registro", "Nueva Operación",
                          "&Imprimir"}));
    QCOMPARE(bar.entry(33).id, QStringLiteral("Nueva Operación"));
    QCOMPARE(bar.entry(34).id, QStringLiteral("Imprimir")); // the caption without its access key

    // Choosing a leaf gives back its control index, and the index its id, once the menu
    // has handled the click: the command may clear the menu that holds the item.
    QSignalSpy clicked(&bar, &QZMenuBar::itemClicked);
    // The signal is queued: right after trigger nothing has arrived, and QTRY_COMPARE spins the
    // event loop until it does.
    bar.entry(34).action->trigger();
    QCOMPARE(clicked.size(), 0);
    QTRY_COMPARE(clicked.size(), 1);
    // The signal carries the leaf's control index; QZMnuId turns it back into the id.
    QCOMPARE(bar.QZMnuId(clicked.at(0).at(0).toInt()), QStringLiteral("Imprimir"));
    // Entry 3 is the fixed exit leaf.
    bar.entry(3).action->trigger();
    QTRY_COMPARE(clicked.size(), 2);
    QCOMPARE(bar.QZMnuId(clicked.at(1).at(0).toInt()), QStringLiteral("Qz_exit"));

    // An item deleted before its click is delivered takes the click with it.
    bar.entry(34).action->trigger();
    // Clearing before the event loop runs drops the pending click.
    bar.ClearMenu(true);
    QCoreApplication::processEvents();
    QCOMPARE(clicked.size(), 2);
}

// Rebuilding for another action count keeps the QAction objects of entries 1 to 31 and replaces
// only the action part.
void TestMenuBar::secondPanelKeepsFixedPart() {
    QZMenuBar bar;
    BQZM_MOD::BuildMenu(bar, window, 2);
    BQZM_MOD::AddActions(bar, {"Uno", "Dos"});
    QList<QAction*> fixed;
    for (int j = 1; j <= 31; ++j)
        fixed << bar.entry(j).action.data();

    // One action now, so the table shrinks from 34 to 33 entries.
    BQZM_MOD::BuildMenu(bar, window, 1);
    BQZM_MOD::AddActions(bar, {"Tres"});
    QCOMPARE(bar.ItemCount(), 33);
    for (int j = 1; j <= 31; ++j)
        QCOMPARE(bar.entry(j).action.data(), fixed[j - 1]);
    // mid(4) skips the four fixed items of Qz_actions.
    QCOMPARE(texts(menuOf(bar, "Qz_actions")->actions()).mid(4), QStringList({"Tres"}));
    // The freed control indexes are bound again, so the new action takes the first free one.
    QCOMPARE(bar.QZMnuId(25), QStringLiteral("Tres"));
    // Only index 25 is bound after the fixed 0 to 24, so the next free one is 26.
    QCOMPARE(bar.nextControlIndex(), 26);

    // A panel without actions.
    BQZM_MOD::BuildMenu(bar, window, 0);
    BQZM_MOD::AddActions(bar, {});
    QCOMPARE(bar.ItemCount(), 32);
    QCOMPARE(menuOf(bar, "Qz_actions")->actions().size(), 4);
    // With no actions, index 25 is unbound again.
    QCOMPARE(bar.QZMnuId(25), QString());
}

void TestMenuBar::anotherMenuIsReplaced() {
    QZMenuBar bar;
    // A menu of another module on the bar.
    Menus::setBuiltMenuName(QStringLiteral("BMNUBAR"));
    // The table is sized by hand here, as another module would size it, with no BuildMenu.
    bar.ItemCount(3);
    bar.ItemTotal(3);
    bar.TargetForm(window);
    bar.AddMnu(0, 2, "&Archivo", "Padron", true, true, true, false, false);
    bar.AddMnu(2, 3, "&Salir", "Qz_exit", false, true, true, false, false);
    QCOMPARE(texts(window->menuBar()->actions()), QStringList({"&Archivo", " "}));

    // The built name differs from the default one, so BuildMenu clears the foreign menu first.
    // After that, GetLevel of its id gives 0.
    BQZM_MOD::BuildMenu(bar, window, 0);
    QCOMPARE(texts(window->menuBar()->actions()),
             QStringList({"&Archivo", "&Editar", "&Ver", "A&cciones", "Ven&tana", "A&yuda", " "}));
    QCOMPARE(bar.GetLevel("Padron"), 0);
    QCOMPARE(bar.QZMnuId(0), QStringLiteral("Qz_close"));

    // Clearing the whole menu leaves only the anchor and an empty table.
    bar.ClearMenu(true);
    QCOMPARE(texts(window->menuBar()->actions()), QStringList({" "}));
    QCOMPARE(bar.ItemCount(), 0);
    // After a full clear the bar needs TargetForm again before AddMnu creates anything.
    QVERIFY(!bar.isReady());
}

void TestMenuBar::addMnuRefusesBadEntries() {
    // Scripted captures the messages in shown instead of displaying them, so refusals can be
    // checked.
    Msg::Scripted msgs;
    QZMenuBar bar;
    // Not ready before TargetForm.
    bar.ItemCount(4);
    bar.AddMnu(0, 1, "&Uno", "Uno", true, true, true, false, false);
    // Without a target form the entry stays free even though the table is sized.
    QCOMPARE(bar.entry(1).state, 0);

    bar.TargetForm(window);
    bar.AddMnu(0, 1, "&Uno", "Uno", true, true, true, false, false);
    // The same call after TargetForm creates the entry.
    QCOMPARE(bar.entry(1).state, 2);
    QMenu* first = bar.entry(1).submenu;
    // An entry in use and an entry beyond the table change nothing.
    bar.AddMnu(0, 1, "&Otro", "Otro", true, true, true, false, false);
    bar.AddMnu(0, 5, "&Fuera", "Fuera", true, true, true, false, false);
    QCOMPARE(bar.entry(1).submenu.data(), first);
    QCOMPARE(bar.GetLevel("Otro"), 0);
    QCOMPARE(texts(window->menuBar()->actions()), QStringList({"&Uno", " "}));
    // Refusing a used entry or one beyond ItemCount shows no message.
    QVERIFY(msgs.shown.isEmpty());

    // A leaf under an entry that is no popup cannot be made: the entry stays free.
    bar.AddMnu(1, 2, "Hoja", "Hoja", false, true, true, false, false);
    bar.AddMnu(2, 3, "Debajo", "Debajo", false, true, true, false, false);
    // Of the refusals here, only a leaf under a non-popup parent shows a message, and the entry
    // stays free.
    QCOMPARE(bar.entry(3).state, 0);
    QCOMPARE(msgs.texts(), QStringList({"Error While Creating Menubar Entry "}));
    QCOMPARE(msgs.shown.at(0).title, QStringLiteral("Windows API Error"));

    // A popup inside a popup, and a leaf inside that.
    bar.AddMnu(1, 3, "Más", "Mas", true, true, true, false, false);
    bar.AddMnu(3, 4, "Hondo", "Hondo", false, true, false, false, false);
    // Entry 3 is the second item in popup 1, after Hoja, counted from zero.
    QCOMPARE(bar.entry(3).place, 1);
    QCOMPARE(texts(bar.GetHandle("Mas")->actions()), QStringList({"Hondo"}));
    // The seventh argument was false, so the leaf starts disabled.
    QVERIFY(!bar.entry(4).action->isEnabled());
}

void TestMenuBar::clearOptionsKeepsPopups() {
    QZMenuBar bar;
    BQZM_MOD::BuildMenu(bar, window, 3);
    BQZM_MOD::AddActions(bar, {"A", "B"});
    // BuildMenu sized the table for three actions but only two were added, so entry 35 is free and
    // becomes a popup under entry 12, which holds Qz_actions.
    bar.AddMnu(12, 35, "Sub", "Sub", true, true, true, false, false);
    // ClearOptions frees the action leaves (33, 34) but keeps the popup added there and the fixed
    // part.
    bar.ClearOptions();
    QCOMPARE(bar.entry(33).state, 0);
    QCOMPARE(bar.entry(34).state, 0);
    QCOMPARE(bar.entry(35).state, 2);
    QCOMPARE(texts(menuOf(bar, "Qz_actions")->actions()).mid(4), QStringList({"Sub"}));
    QCOMPARE(bar.entry(31).state, 2);
}

void TestMenuBar::itemTotalIsAtMostItemCount() {
    QZMenuBar bar;
    bar.ItemCount(35);
    bar.ItemTotal(40);
    // ItemTotal is capped at ItemCount: asking for 40 with 35 entries gives 35.
    QCOMPARE(bar.ItemTotal(), 35);
    bar.ItemTotal(32);
    QCOMPARE(bar.ItemTotal(), 32);
}

void TestMenuBar::findsByExactId() {
    QZMenuBar bar;
    BQZM_MOD::BuildMenu(bar, window, 0);
    // GetLevel gives the entry number for an exact, case-sensitive id, and 0 when none matches.
    // Separator entries have ids too (Qz_sep is 9).
    QCOMPARE(bar.GetLevel("Qz_toolbar"), 18);
    QCOMPARE(bar.GetLevel("qz_toolbar"), 0);
    QCOMPARE(bar.GetLevel("Qz_sep"), 9);
    QVERIFY(bar.GetHandle("Qz_view"));
    QVERIFY(!bar.GetHandle("Qz_toolbar"));
    QVERIFY(!bar.GetHandle("Nada"));
    // Level maps a control index back to its entry, and 0 for an unbound index.
    QCOMPARE(bar.Level(bar.entry(18).controlIndex), 18);
    QCOMPARE(bar.Level(99), 0);
}

void TestMenuBar::captionCheckEnable() {
    QZMenuBar bar;
    BQZM_MOD::BuildMenu(bar, window, 0);
    // Check sets the action's mark; Checked also updates the entry's stored checked flag.
    bar.Check("Qz_toolbar", true);
    QVERIFY(bar.entry(18).action->isChecked());
    bar.Checked("Qz_statusbar", false);
    QVERIFY(!bar.entry(19).action->isChecked());
    QVERIFY(!bar.entry(19).checked);
    bar.Enable("Qz_view", false);
    // Disabling a popup disables its menu action on the bar.
    QVERIFY(!menuOf(bar, "Qz_view")->menuAction()->isEnabled());
    bar.Enabled("Qz_cut", false);
    QVERIFY(!bar.entry(5).action->isEnabled());
    QVERIFY(!bar.entry(5).enabled);
    // SetCaption on a top popup changes the bar text; Caption on a leaf changes both the action
    // text and the stored caption.
    bar.SetCaption("Qz_file", "&Fichero");
    QCOMPARE(window->menuBar()->actions().at(0)->text(), QStringLiteral("&Fichero"));
    bar.Caption("Qz_close", "Cerrar &Panel");
    QCOMPARE(bar.entry(2).action->text(), QStringLiteral("Cerrar &Panel"));
    QCOMPARE(bar.entry(2).caption, QStringLiteral("Cerrar &Panel"));
    // An id in no created entry changes nothing.
    bar.Check("Nada", true);
    // Ids match case-sensitively, so this lowercase id leaves the mark on.
    bar.Check("qz_toolbar", false);
    QVERIFY(bar.entry(18).action->isChecked());
}

void TestMenuBar::saveStatusKeepsOneEntryPerName() {
    QZMenuBar bar;
    BQZM_MOD::BuildMenu(bar, window, 0);
    // An empty name saves nothing.
    bar.SaveStatus(QString());
    QCOMPARE(bar.savedStates(), 0);
    bar.SaveStatus("WUNO");
    bar.SaveStatus("WDOS");
    // Saving under a known name replaces its record, so two names give two records.
    bar.SaveStatus("WUNO");
    QCOMPARE(bar.savedStates(), 2);
}

void TestMenuBar::loadStatusRestoresPerPanel() {
    Msg::Scripted msgs;
    QZMenuBar bar;
    FakePanel uno("WUNO"), dos("WDOS");
    // WUNO shows the toolbar mark; then WDOS takes the bar and drops the status bar mark.
    BQZM_MOD::BuildMenu(bar, window, 1);
    BQZM_MOD::AddActions(bar, {"Alta"});
    // CurrentForm is a plain field, set here by hand as the panel switch would set it.
    bar.CurrentForm = "WUNO";
    bar.UserForm(&uno);
    bar.Check("Qz_toolbar", true);

    // The marks of WUNO are saved before WDOS takes the bar.
    bar.SaveStatus(bar.CurrentForm);
    BQZM_MOD::BuildMenu(bar, window, 2);
    BQZM_MOD::AddActions(bar, {"Baja", "Listar"});
    bar.CurrentForm = "WDOS";
    bar.UserForm(&dos);
    bar.LoadStatus("WDOS"); // never saved: nothing
    // The fixed entries survive the rebuild, so the toolbar mark of WUNO is still shown.
    QVERIFY(bar.entry(18).action->isChecked());
    bar.Check("Qz_toolbar", false);
    bar.Check("Qz_statusbar", false);

    bar.SaveStatus(bar.CurrentForm);
    BQZM_MOD::BuildMenu(bar, window, 1);
    BQZM_MOD::AddActions(bar, {"Alta"});
    bar.CurrentForm = "WUNO";
    bar.UserForm(&uno);
    // WUNO's saved marks come back: toolbar and status bar both checked, in the action and in the
    // entry.
    bar.LoadStatus("WUNO");
    QVERIFY(bar.entry(18).checked);
    QVERIFY(bar.entry(18).action->isChecked());
    QVERIFY(bar.entry(19).action->isChecked());

    bar.SaveStatus(bar.CurrentForm);
    BQZM_MOD::BuildMenu(bar, window, 2);
    BQZM_MOD::AddActions(bar, {"Baja", "Listar"});
    bar.UserForm(&dos);
    // WDOS gets its own saved marks, both cleared, after its three-action table is rebuilt.
    bar.LoadStatus("WDOS");
    QVERIFY(!bar.entry(18).action->isChecked());
    QVERIFY(!bar.entry(19).action->isChecked());
    QCOMPARE(bar.entry(34).id, QStringLiteral("Listar"));
    QVERIFY(msgs.shown.isEmpty());
}

void TestMenuBar::loadStatusSkipsMaximisedPanel() {
    QZMenuBar bar;
    // The panel sits in an MDI sub-window so it can be maximised.
    QMdiArea area;
    auto* panel = new FakePanel("WUNO");
    QMdiSubWindow* sub = area.addSubWindow(panel);
    BQZM_MOD::BuildMenu(bar, window, 0);
    bar.UserForm(panel);
    bar.SaveStatus("WUNO");
    bar.Check("Qz_statusbar", false);
    // While the user panel is maximised, LoadStatus leaves the marks as they are.
    sub->showMaximized();
    bar.LoadStatus("WUNO");
    QVERIFY(!bar.entry(19).checked);
    sub->showNormal();
    // Once the panel is shown normally, the saved status-bar mark comes back.
    bar.LoadStatus("WUNO");
    QVERIFY(bar.entry(19).checked);

    // A panel whose window has gone is no longer the menu's user.
    delete sub;
    QCOMPARE(bar.UserForm(), nullptr);
}

void TestMenuBar::loadStatusReportsMismatch() {
    Msg::Scripted msgs;
    QZMenuBar bar;
    BQZM_MOD::BuildMenu(bar, window, 1);
    BQZM_MOD::AddActions(bar, {"Alta"});
    bar.SaveStatus("WUNO");
    // The same name now shows other actions: each differing item is reported and kept.
    BQZM_MOD::BuildMenu(bar, window, 1);
    BQZM_MOD::AddActions(bar, {"Baja"});
    // Caption takes the action's id, which lacks any access key.
    bar.Caption("Baja", "Baja!");
    bar.LoadStatus("WUNO");
    // A saved record whose items differ from the current ones gives one message, and the current
    // caption is kept.
    QCOMPARE(msgs.texts(), QStringList({"Menu Bar exception: No matching data"}));
    QCOMPARE(bar.entry(33).caption, QStringLiteral("Baja!"));
}

void TestMenuBar::defaultToolbar() {
    QZToolBar toolbar;
    QZImageList images;
    // toolBarOf gives the window's toolbar, hidden at first, and the same object on each call.
    QToolBar* control = QZToolBar::toolBarOf(window);
    QVERIFY(control->isHidden());
    QCOMPARE(QZToolBar::toolBarOf(window), control);
    // Building records the default name, which decides whether a later build is skipped.
    BQZM_MOD::BuildToolbar(toolbar, control, images);
    QCOMPARE(Menus::builtToolbarName(), QStringLiteral("QZDefMenu"));
    QStringList keys;
    for (QAction* a : control->actions())
        keys << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    // Three grips come first, then the buttons by id, with "|" for separators.
    QCOMPARE(keys, QStringList({"qzgrip0", "qzgrip1", "qzgrip2", "Qz_cut", "Qz_copy", "Qz_paste", "|",
                                "Qz_refresh", "|", "Qz_help"}));
    // No pictures ship: each button shows a short caption of its action.
    QCOMPARE(toolbar.button("Qz_cut")->text(), QStringLiteral("Cortar"));
    // The tooltip keeps the access key; the button text drops it.
    QCOMPARE(toolbar.button("Qz_cut")->toolTip(), QStringLiteral("Cor&tar"));
    QCOMPARE(toolbar.button("Qz_help")->text(), QStringLiteral("Ayuda"));
    QVERIFY(toolbar.button("Qz_cut")->icon().isNull());

    QSignalSpy clicked(&toolbar, &QZToolBar::buttonClicked);
    toolbar.button("Qz_refresh")->trigger();
    QCOMPARE(clicked.size(), 0); // delivered once the button has handled the click
    QTRY_COMPARE(clicked.size(), 1);
    // The signal carries the button's id.
    QCOMPARE(clicked.value(0).value(0).toString(), QStringLiteral("Qz_refresh"));

    // Built already: nothing is rebuilt.
    QAction* cut = toolbar.button("Qz_cut");
    BQZM_MOD::BuildToolbar(toolbar, control, images);
    QCOMPARE(toolbar.button("Qz_cut"), cut);
    // The second build added nothing: still three grips plus seven items.
    QCOMPARE(control->actions().size(), 10);

    toolbar.Enabled("Qz_copy", false);
    QVERIFY(!toolbar.button("Qz_copy")->isEnabled());
    toolbar.SetToolTip("Qz_copy", "Copiar texto");
    QCOMPARE(toolbar.button("Qz_copy")->toolTip(), QStringLiteral("Copiar texto"));

    // Another toolbar replaces it.
    Menus::setBuiltToolbarName(QStringLiteral("BMNUBAR"));
    BQZM_MOD::BuildToolbar(toolbar, control, images);
    QCOMPARE(control->actions().size(), 10);
    // ClearToolBar removes every item, grips included.
    toolbar.ClearToolBar();
    QVERIFY(control->actions().isEmpty());
}

void TestMenuBar::toolbarPicturesFromFolder() {
    QTemporaryDir folder;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder.filePath("Cut.bmp"), "BMP"));
    // The resolver maps a picture name to a file in the temporary folder, and to an empty string
    // when it is absent.
    QZToolBar::setImageResolver([&](const QString& name) {
        const QString full = folder.filePath(name);
        return QFileInfo::exists(full) ? full : QString();
    });
    QZToolBar toolbar;
    QZImageList images;
    // Wired by hand: the control, the image list and the size are all set before AddBtn.
    toolbar.TBar(QZToolBar::toolBarOf(window));
    toolbar.IList(&images);
    toolbar.ItemCount(3);
    // Cut.bmp exists, so its button gets an icon and the image list grows to 1.
    toolbar.AddBtn(1, "Qz_cut", "Cor&tar", "Cut.bmp", false, false, true, true, false, false);
    // Copy.bmp is missing: no icon and no image, with no error.
    toolbar.AddBtn(2, "Qz_copy", "&Copiar", "Copy.bmp", false, false, true, true, false, false);
    // The caption is empty, so the last argument gives the button its text.
    toolbar.AddBtn(3, "Qz_about", "", "Radir1.bmp", false, false, true, true, false, false, "Acerca de");
    // Resetting the resolver keeps it from reaching later cases and the folder once it is gone.
    QZToolBar::setImageResolver(nullptr);
    QVERIFY(!toolbar.button("Qz_cut")->icon().isNull());
    QCOMPARE(images.count(), 1);
    QVERIFY(toolbar.button("Qz_copy")->icon().isNull());
    QCOMPARE(toolbar.button("Qz_about")->text(), QStringLiteral("Acerca de"));
    // The grips come first, 45 twips each on the main window.
    QCOMPARE(toolbar.TBar()->actions().at(0)->objectName(), QStringLiteral("qzgrip0"));
}

// Creates the application and runs each private slot in turn, calling init before each.
QTEST_MAIN(TestMenuBar)
#include "tst_menu_bar.moc"
