// Panels taking the shared menu bar and toolbar in turn.
#include "core/messages.h"
#include "fakes.h"
#include "ui/menus/default_menu.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/panel_menus.h"
#include "ui/menus/tool_bar.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

class TestPanelMenus : public QObject {
    Q_OBJECT
private slots:
    void panelsTakeTheBarInTurn();
};

void TestPanelMenus::panelsTakeTheBarInTurn() {
    Msg::Scripted msgs;
    FakeHost host;
    QMainWindow* main = host.mainWindow();
    QZMenuBar& bar = QZMenuBar::shared();
    FakePanel alta("WALTA"), oculto("WOCULTO"), lista("WLISTA");
    const auto actions = [&] { return bar.GetHandle("Qz_actions")->actions().size(); };
    const auto toolbarMark = [&] { return bar.entry(bar.GetLevel("Qz_toolbar")).checked; };

    Menus::showDefaultMenu(main, alta, {"Alta"}, false);
    QVERIFY(!main->menuBar()->isHidden());
    QCOMPARE(bar.CurrentForm, QStringLiteral("WALTA"));
    QCOMPARE(bar.EventsForm(), &alta);
    QCOMPARE(bar.entry(33).id, QStringLiteral("Alta"));
    QCOMPARE(actions(), 5);
    QToolBar* toolbar = QZToolBar::toolBarOf(main);
    QVERIFY(QZToolBar::shared().button("Qz_cut"));
    QVERIFY(toolbar->isHidden()); // the toolbar is shown only on request
    host.active = &alta;
    BQZM_MOD::DoCommand(bar, "Qz_toolbar");
    QVERIFY(toolbarMark());

    // The list panel keeps the fixed part and brings its own actions.
    QMenu* file = bar.GetHandle("Qz_file");
    Menus::showDefaultMenu(main, lista, {"Baja", "Listar"}, true);
    QCOMPARE(bar.GetHandle("Qz_file"), file);
    QCOMPARE(actions(), 6);
    QCOMPARE(bar.CurrentForm, QStringLiteral("WLISTA"));
    BQZM_MOD::DoCommand(bar, "Qz_toolbar");
    QVERIFY(!toolbarMark());

    // A panel without menu empties the bar and the toolbar.
    Menus::hideMenus(main, oculto);
    QVERIFY(main->menuBar()->isHidden());
    QVERIFY(toolbar->isHidden());
    QCOMPARE(bar.ItemCount(), 0);
    QCOMPARE(Menus::builtMenuName(), QString());
    QCOMPARE(Menus::builtToolbarName(), QString());
    QVERIFY(!QZToolBar::shared().button("Qz_cut"));
    QCOMPARE(bar.CurrentForm, QStringLiteral("WOCULTO"));

    // Back to the first panel: the menu is built anew and its saved marks come back.
    Menus::showDefaultMenu(main, alta, {"Alta"}, true);
    QVERIFY(!main->menuBar()->isHidden());
    QCOMPARE(bar.entry(33).id, QStringLiteral("Alta"));
    QVERIFY(toolbarMark());
    QVERIFY(bar.entry(bar.GetLevel("Qz_toolbar")).action->isChecked());
    QVERIFY(QZToolBar::shared().button("Qz_cut"));
    Menus::showDefaultMenu(main, lista, {"Baja", "Listar"}, true);
    QVERIFY(!toolbarMark());
    QVERIFY(msgs.shown.isEmpty());
}

QTEST_MAIN(TestPanelMenus)
#include "tst_panel_menus.moc"
