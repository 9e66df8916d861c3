// The standard commands: which target each id reaches, the edit commands on the focused
// text box, the toolbar and status bar toggles, the window arrangements.
#include "fakes.h"
#include "ui/menus/command_target.h"
#include "ui/menus/default_menu.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/tool_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

namespace {
// A control that counts the F1 presses it receives.
class HelpCounter : public QWidget {
public:
    int presses = 0;

protected:
    // Counts F1 and nothing else; other keys are dropped without reaching the base handler.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F1) ++presses;
    }
};
} // namespace

// Every test runs after init, on a fresh host whose active panel is WPANEL and on the menu rebuilt
// into that host's main window.
class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void standardIds_data();
    void standardIds();
    void reachesTarget_data();
    void reachesTarget();
    void panelWithoutMoveEntry();
    void noActivePanel();
    void editCommands_data();
    void editCommands();
    void editCommandsNeedPlainTextBox();
    void multilineTextBox();
    void toolbarAndStatusBarToggle();
    void arrangements();
    void helpSendsF1();
    void menuBuiltOverMaximisedPanel();

private:
    // Held by pointer so init can destroy one host before the next one installs itself.
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FakePanel> panel;
    QZMenuBar bar;
};

void TestCommands::init() {
    // Cleared before each build, as menuBuiltOverMaximisedPanel does again before its own rebuild.
    Menus::setBuiltMenuName(QString());
    host.reset(); // uninstalls itself before the next host installs
    host = std::make_unique<FakeHost>();
    panel = std::make_unique<FakePanel>("WPANEL");
    host->active = panel.get();
    BQZM_MOD::BuildMenu(bar, host->mainWindow(), 0);
}

// An id is standard when it starts with the two letters in any case: "qZ_exit" and the bare "QZ"
// pass, while "Q", "" and a panel's own id do not.
void TestCommands::standardIds_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("standard");
    QTest::newRow("exit") << "Qz_exit" << true;
    QTest::newRow("small") << "qz_exit" << true;
    QTest::newRow("mixed") << "qZ_exit" << true;
    QTest::newRow("upper") << "QZ" << true;
    QTest::newRow("panel") << "Agentes" << false;
    QTest::newRow("one letter") << "Q" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCommands::standardIds() {
    QFETCH(QString, id);
    QFETCH(bool, standard);
    QCOMPARE(Commands::isStandardId(id), standard);
}

// Expected effects per id: prev to confirm reach QZMoveMnu as 0 to 7, close reaches closePanel,
// and exit and about reach the host once each; open, help, the separator and unknown ids touch
// none of these counters.
void TestCommands::reachesTarget_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("closes");
    QTest::addColumn<int>("exits");
    QTest::addColumn<int>("abouts");
    const QList<int> none;
    QTest::newRow("prev") << "Qz_prev" << QList<int>{0} << 0 << 0 << 0;
    QTest::newRow("next") << "Qz_next" << QList<int>{1} << 0 << 0 << 0;
    QTest::newRow("first") << "Qz_first" << QList<int>{2} << 0 << 0 << 0;
    QTest::newRow("last") << "Qz_last" << QList<int>{3} << 0 << 0 << 0;
    QTest::newRow("refresh") << "Qz_refresh" << QList<int>{4} << 0 << 0 << 0;
    QTest::newRow("select") << "Qz_select" << QList<int>{5} << 0 << 0 << 0;
    QTest::newRow("delrec") << "Qz_delrec" << QList<int>{6} << 0 << 0 << 0;
    QTest::newRow("confirm") << "Qz_confirm" << QList<int>{7} << 0 << 0 << 0;
    QTest::newRow("close") << "Qz_close" << none << 1 << 0 << 0;
    QTest::newRow("exit") << "Qz_exit" << none << 0 << 1 << 0;
    QTest::newRow("about") << "Qz_about" << none << 0 << 0 << 1;
    QTest::newRow("open") << "Qz_open" << none << 0 << 0 << 0;
    QTest::newRow("help") << "Qz_help" << none << 0 << 0 << 0;
    QTest::newRow("separator") << "Qz_sep" << none << 0 << 0 << 0;
    QTest::newRow("unknown") << "Qz_nada" << none << 0 << 0 << 0;
    // Compared exactly: the same word in other letters is no command.
    QTest::newRow("small prev") << "qz_prev" << none << 0 << 0 << 0;
    // So an id passes isStandardId in any letter case yet reaches a target only when spelt
    // exactly.
    QTest::newRow("small exit") << "QZ_EXIT" << none << 0 << 0 << 0;
}

// Every id answers Done, whether or not it reached anything, and none of them is handed to the
// panel's QZDspMnu.
void TestCommands::reachesTarget() {
    QFETCH(QString, id);
    QFETCH(QList<int>, moves);
    QFETCH(int, closes);
    QFETCH(int, exits);
    QFETCH(int, abouts);
    QCOMPARE(BQZM_MOD::DoCommand(bar, id), CommandResult::Done);
    QCOMPARE(panel->moves, moves);
    QCOMPARE(panel->closes, closes);
    QCOMPARE(host->exits, exits);
    QCOMPARE(host->abouts, abouts);
    QVERIFY(panel->commands.isEmpty());
}

// DoCommand passes back the NotAvailable of a panel that refuses moves, while closing still works.
// plain lives only in this test; the next init replaces the host that points at it.
void TestCommands::panelWithoutMoveEntry() {
    FakePanel plain("WSIN", false);
    host->active = &plain;
    QCOMPARE(BQZM_MOD::DoCommand(bar, "Qz_prev"), CommandResult::NotAvailable);
    QCOMPARE(BQZM_MOD::DoCommand(bar, "Qz_close"), CommandResult::Done);
    QCOMPARE(plain.closes, 1);
}

// Without an active panel, panel, edit and help commands answer Done and do nothing, while exit
// still reaches the host.
void TestCommands::noActivePanel() {
    host->active = nullptr;
    for (const char* id : {"Qz_prev", "Qz_close", "Qz_cut", "Qz_paste", "Qz_index"})
        QCOMPARE(BQZM_MOD::DoCommand(bar, id), CommandResult::Done);
    BQZM_MOD::DoCommand(bar, "Qz_exit");
    QCOMPARE(host->exits, 1);
    // Without a host nothing happens at all.
    Commands::setHost(nullptr);
    QCOMPARE(BQZM_MOD::DoCommand(bar, "Qz_exit"), CommandResult::Done);
    QCOMPARE(BQZM_MOD::DoCommand(bar, "Qz_toolbar"), CommandResult::Done);
    QCOMPARE(host->exits, 1);
}

void TestCommands::editCommands_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("selected");
    // "hola mundo" with "mundo" selected; the clipboard holds "clip".
    QTest::newRow("cut") << "Qz_cut" << false << "hola "
                         << "mundo"
                         << "";
    QTest::newRow("copy") << "Qz_copy" << false << "hola mundo"
                          << "mundo"
                          << "mundo";
    QTest::newRow("paste") << "Qz_paste" << false << "hola clip"
                           << "clip"
                           << "";
    // Delete removes the selection without copying it, so the clipboard keeps "clip".
    QTest::newRow("delete") << "Qz_delete" << false << "hola "
                            << "clip"
                            << "";
    QTest::newRow("select all") << "Qz_selectall" << false << "hola mundo"
                                << "clip"
                                << "hola mundo";
    // On a read-only box cut copies "mundo" to the clipboard but leaves the text and selection;
    // paste and delete change nothing.
    QTest::newRow("cut read-only") << "Qz_cut" << true << "hola mundo"
                                   << "mundo"
                                   << "mundo";
    QTest::newRow("paste read-only") << "Qz_paste" << true << "hola mundo"
                                     << "clip"
                                     << "mundo";
    QTest::newRow("delete read-only") << "Qz_delete" << true << "hola mundo"
                                      << "clip"
                                      << "mundo";
}

void TestCommands::editCommands() {
    QFETCH(QString, id);
    QFETCH(bool, readOnly);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, selected);
    QLineEdit box("hola mundo", panel.get());
    box.setReadOnly(readOnly);
    // Start 5, length 5: in "hola mundo" that is "mundo", characters 5 to 9 after "hola ".
    box.setSelection(5, 5);
    // Edit commands act on whatever activeControl returns, which for this panel is control.
    panel->control = &box;
    // A known clipboard text tells a copy apart from an untouched clipboard and gives paste its
    // text.
    QApplication::clipboard()->setText("clip");
    BQZM_MOD::DoCommand(bar, id);
    QCOMPARE(box.text(), text);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(box.selectedText(), selected);
}

// The line edit inside an editable combo, a table view and no control at all are not served. Cut
// leaves "hola" in the combo, and the clipboard still holds "clip" at the end, so the cut copied
// nothing either.
void TestCommands::editCommandsNeedPlainTextBox() {
    QApplication::clipboard()->setText("clip");
    QComboBox combo(panel.get());
    combo.setEditable(true);
    combo.setEditText("hola");
    combo.lineEdit()->selectAll();
    panel->control = combo.lineEdit();
    BQZM_MOD::DoCommand(bar, "Qz_cut");
    QCOMPARE(combo.currentText(), QStringLiteral("hola"));
    QTableView grid(panel.get());
    panel->control = &grid;
    BQZM_MOD::DoCommand(bar, "Qz_paste");
    panel->control = nullptr;
    BQZM_MOD::DoCommand(bar, "Qz_paste");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("clip"));
}

// A QPlainTextEdit is served: select all then cut empties it and puts "uno dos" on the clipboard,
// and paste brings the text back.
void TestCommands::multilineTextBox() {
    QPlainTextEdit box("uno dos", panel.get());
    panel->control = &box;
    BQZM_MOD::DoCommand(bar, "Qz_selectall");
    BQZM_MOD::DoCommand(bar, "Qz_cut");
    QCOMPARE(box.toPlainText(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("uno dos"));
    BQZM_MOD::DoCommand(bar, "Qz_paste");
    QCOMPARE(box.toPlainText(), QStringLiteral("uno dos"));
}

// Each Qz_toolbar flips the toolbar, hidden at first, and the check of its menu action. Each
// Qz_statusbar flips the status bar, shown at first, and the checked field of its menu entry; both
// entries are looked up by id through GetLevel.
void TestCommands::toolbarAndStatusBarToggle() {
    QToolBar* toolbar = QZToolBar::toolBarOf(host->mainWindow());
    QVERIFY(toolbar->isHidden());
    BQZM_MOD::DoCommand(bar, "Qz_toolbar");
    QVERIFY(!toolbar->isHidden());
    QVERIFY(bar.entry(bar.GetLevel("Qz_toolbar")).action->isChecked());
    BQZM_MOD::DoCommand(bar, "Qz_toolbar");
    QVERIFY(toolbar->isHidden());
    QVERIFY(!bar.entry(bar.GetLevel("Qz_toolbar")).action->isChecked());

    QStatusBar* status = host->mainWindow()->statusBar();
    QVERIFY(!status->isHidden());
    BQZM_MOD::DoCommand(bar, "Qz_statusbar");
    QVERIFY(status->isHidden());
    QVERIFY(!bar.entry(bar.GetLevel("Qz_statusbar")).checked);
    BQZM_MOD::DoCommand(bar, "Qz_statusbar");
    QVERIFY(!status->isHidden());
    QVERIFY(bar.entry(bar.GetLevel("Qz_statusbar")).checked);
}

void TestCommands::arrangements() {
    QMdiArea* area = host->mdiArea();
    QVERIFY(area);
    // The window is resized and shown so the MDI viewport has a size to divide.
    host->window.resize(800, 600);
    host->window.show();
    QMdiSubWindow* a = area->addSubWindow(new QWidget);
    QMdiSubWindow* b = area->addSubWindow(new QWidget);
    a->show();
    b->show();
    // Arrange stacks the two windows at full viewport width, the second starting at half the
    // height: a 500-pixel viewport puts b at top 250, and an odd 501 still puts it at 250.
    BQZM_MOD::DoCommand(bar, "Qz_arrange");
    const QRect room = area->viewport()->rect();
    QCOMPARE(a->geometry().width(), room.width());
    QCOMPARE(b->geometry().width(), room.width());
    QCOMPARE(a->geometry().top(), 0);
    QCOMPARE(b->geometry().top(), room.height() / 2);
    // Cascade offsets the windows from each other and makes them narrower than the viewport.
    BQZM_MOD::DoCommand(bar, "Qz_cascade");
    QVERIFY(a->geometry().topLeft() != b->geometry().topLeft());
    QVERIFY(a->geometry().width() < room.width());
}

// Qz_index, Qz_search and Qz_help each deliver one F1 press to the active control, giving 3; the
// separator id delivers none.
void TestCommands::helpSendsF1() {
    HelpCounter control;
    panel->control = &control;
    BQZM_MOD::DoCommand(bar, "Qz_index");
    BQZM_MOD::DoCommand(bar, "Qz_search");
    BQZM_MOD::DoCommand(bar, "Qz_help"); // the toolbar's help button
    QCOMPARE(control.presses, 3);
    BQZM_MOD::DoCommand(bar, "Qz_sep");
    QCOMPARE(control.presses, 3);
}

void TestCommands::menuBuiltOverMaximisedPanel() {
    // The window buttons of a maximised panel never take the place of a title.
    bar.ClearMenu(true);
    Menus::setBuiltMenuName(QString());
    host->window.show();
    QMdiSubWindow* sub = host->mdiArea()->addSubWindow(new QWidget);
    sub->showMaximized();
    BQZM_MOD::BuildMenu(bar, host->mainWindow(), 0);
    QStringList titles;
    for (QAction* a : host->window.menuBar()->actions())
        titles << a->text();
    // Six titles in order, then a last entry whose text is one space.
    QCOMPARE(titles, QStringList({"&Archivo", "&Editar", "&Ver", "A&cciones", "Ven&tana", "A&yuda", " "}));
    // Disabling Qz_view greys the third title, "&Ver" at index 2, and leaves "&Editar" enabled, so
    // title positions still match the menu entries with a maximised panel.
    bar.Enable("Qz_view", false);
    QVERIFY(!host->window.menuBar()->actions().at(2)->isEnabled());
    QVERIFY(host->window.menuBar()->actions().at(1)->isEnabled());
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
