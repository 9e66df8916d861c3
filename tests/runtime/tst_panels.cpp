// The panel runtime on test panels, offscreen: the call protocol (modal and non-modal,
// copy-back, re-entry, the caller disabled), closes refused while waiting, the keys, the
// command routing and the end of the program when the last panel closes.

#include "core/messages.h"
#include "support/panel_driving.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/field_exit.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

namespace {

// What the test panels did, in order.
QStringList events;

ControlTable entryControls() {
    using namespace ctl;
    return {
        field("edtName", {120, 120, 1500, 285}).tab(0),
        numberField("edtAmount", {120, 480, 1500, 285}).tab(1),
        combo("cmbKind", {120, 840, 1500, 285}).tab(2),
        pictureButton("Btn_cancel", {120, 1200, 600, 495}, ".\\Cancelar2.jpg", "Cancelar").tab(3).cancel(),
    };
}

PanelSetup testSetup(const char* name, CallMode mode, MenuMode menu) {
    return PanelSetup{.name = name,
                      .caption = name,
                      .mode = mode,
                      .menu = menu,
                      .width = 4000,
                      .height = 3000,
                      .controls = entryControls(),
                      .actions = {"Agentes"}};
}

// A modal panel with two arguments: it adds one to the number and appends to the text.
class TMODAL : public QzPanelOf<TMODAL, int, QString> {
public:
    static inline std::function<void(TMODAL&)> onStart;
    static inline std::function<void()> duringAction; // what "Agentes" does meanwhile
    TMODAL() : QzPanelOf(testSetup("TMODAL", CallMode::Modal, MenuMode::DefaultMenu)) {
        onMenuAction("Agentes", [] {
            events << "action Agentes";
            if (duringAction) duringAction();
        });
        onMenuAction("Falla", [] { throw std::runtime_error("disco lleno"); });
        onMenuAction("Repetido", [] { throw CommandError(3022, "UNIQUE constraint failed"); });
    }
    using QzPanel::callPanel;
    using QzPanel::requestClose;

protected:
    void startEvent() override {
        events << "start";
        arg<0>() += 1;
        arg<1>() += QStringLiteral("+modal");
        if (onStart) onStart(*this);
    }
    void reloadList(bool keep) override { events << (keep ? "reload keep" : "reload"); }
    bool enterEvent() override {
        events << "enter";
        return true;
    }
    void exitEvent() override { events << "exit"; }
};

// A non-modal panel without menu; its action calls TMODAL.
class TLIST : public QzPanelOf<TLIST, QString> {
public:
    static inline std::function<void(TLIST&)> onStart;
    TLIST() : QzPanelOf(testSetup("TLIST", CallMode::NonModal, MenuMode::Hidden)) {}
    void openModal(int& n, QString& s) {
        guarded([&] { callPanel([&] { TMODAL::QZObjDsp(n, s); }, true); });
    }

protected:
    void startEvent() override {
        arg<0>() = QStringLiteral("changed");
        if (onStart) onStart(*this);
    }
    void reloadList(bool keep) override { events << (keep ? "list reload keep" : "list reload"); }
};

// A field, a button with an access key and the cancel button, on a modal panel.
PanelSetup keysSetup(const char* name, bool enterLeavesButtons) {
    return PanelSetup{
        .name = name,
        .mode = CallMode::Modal,
        .width = 4000,
        .height = 3000,
        .controls = {ctl::field("edtName", {120, 120, 1500, 285}).tab(0),
                     ctl::button("Btn_agrega", {120, 480, 1500, 400}, "&Agregar").tab(1),
                     ctl::pictureButton("Btn_cancel", {120, 1200, 600, 495}, ".\\Cancelar2.jpg", "Cancelar")
                         .tab(2)
                         .cancel()},
        .enterLeavesButtons = enterLeavesButtons};
}

// A modal panel whose field has an exit (it keeps the focus when the field holds "no") and
// whose button has an access key.
class TKEYS : public QzPanelOf<TKEYS> {
public:
    TKEYS() : QzPanelOf(keysSetup("TKEYS", false)) {}

protected:
    void afterLoad() override {
        auto* name = control<QLineEdit>(QStringLiteral("edtName"));
        field_exit::onFieldExit(name, [name] {
            events << "exit";
            if (name->text() == QLatin1String("no"))
                QTimer::singleShot(0, name, [name] { name->setFocus(Qt::OtherFocusReason); });
        });
        onClick(QStringLiteral("Btn_agrega"), [] { events << "click"; });
    }
};

// TKEYS's controls on a panel whose buttons send Enter on as Tab; its Enter is recorded.
class TONWARD : public QzPanelOf<TONWARD> {
public:
    TONWARD() : QzPanelOf(keysSetup("TONWARD", true)) {}

protected:
    void afterLoad() override {
        onClick(QStringLiteral("Btn_agrega"), [] { events << "click"; });
    }
    bool enterEvent() override {
        events << "enter";
        return true;
    }
};

QzPanel* panel(const char* name) {
    return QzPanel::loadedPanel(QString::fromLatin1(name));
}

// Runs `f` once the event loop is back (inside a modal wait), unless `scope`, an object
// of the frame whose variables `f` uses, is gone by then.
void later(QObject& scope, std::function<void()> f) {
    QTimer::singleShot(0, &scope, std::move(f));
}

// Opens TMODAL, runs `body` on it while it is open, then closes it when the body left it open.
void whileModalOpen(const std::function<void(QzPanel*)>& body) {
    int n = 0;
    QString s;
    support::drive::through(
        "TMODAL", [&] { TMODAL::QZObjDsp(n, s); },
        [&](QzPanel& p) {
            body(&p);
            if (panel("TMODAL")) p.unload();
        });
}

} // namespace

class TstPanels : public QObject {
    Q_OBJECT
    std::unique_ptr<MainForm> main;
    int ends = 0;
    QStringList shutdownSteps;

private slots:
    // One main window for the run, as in the program.
    void initTestCase() {
        QZ_DISP_MOD::setShutdownPause(0);
        main = std::make_unique<MainForm>();
    }
    void cleanupTestCase() { main.reset(); }
    void init() {
        QZ_DISP_MOD::resetForTests();
        ends = 0;
        shutdownSteps.clear();
        QZ_DISP_MOD::setEndAction([this] { ++ends; });
        QZ_DISP_MOD::onShutdown([this] { shutdownSteps << "database closed"; });
        events.clear();
        TMODAL::onStart = nullptr;
        TMODAL::duringAction = nullptr;
        TLIST::onStart = nullptr;
        main->resize(1000, 700);
        main->show();
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }
    void cleanup() {
        QZ_DISP_MOD::resetForTests();
        for (QzPanel* p : QzPanel::loadedPanels())
            p->unload(CloseReason::MainWindow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void modalCallCopiesArgumentsBackWhenThePanelUnloads() {
        int n = 41;
        QString s = "text";
        QObject scope; // what `later` queues goes with this frame
        later(scope, [] {
            QVERIFY(panel("TMODAL"));
            QVERIFY(panel("TMODAL")->isOpen());
            QCOMPARE(QZ_DISP_MOD::openPanelCount(), 1);
            QVERIFY(panel("TMODAL")->unload(CloseReason::User));
        });
        TMODAL::QZObjDsp(n, s);
        QCOMPARE(n, 42);
        QCOMPARE(s, QString("text+modal"));
        QCOMPARE(events, QStringList({"start", "reload", "exit"}));
        QVERIFY(!panel("TMODAL"));
        // The last panel closed: the databases were closed and the program ended.
        QCOMPARE(shutdownSteps, QStringList({"database closed"}));
        QCOMPARE(ends, 1);
    }

    // The window's first painting after a panel opens shows the whole panel: each control
    // shown asks for a painting of its own, which would otherwise come a painting later.
    void theFirstPaintingAfterAnOpeningShowsEveryControl() {
        struct PaintCount : QObject {
            QSet<QObject*> painted;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint) painted.insert(o);
                return false;
            }
        } count;
        QCoreApplication::sendPostedEvents(main.get(), QEvent::UpdateRequest); // nothing left to paint
        QString text;
        TLIST::QZObjDsp(text); // returns at once, the panel shown
        QzPanel* p = panel("TLIST");
        QVERIFY(p);
        qApp->installEventFilter(&count);
        QCoreApplication::sendPostedEvents(main.get(), QEvent::UpdateRequest);
        qApp->removeEventFilter(&count);
        const QList<QWidget*> controls = p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(controls.size() >= 4);
        for (QWidget* c : controls)
            if (c->isVisible()) QVERIFY2(count.painted.contains(c), qPrintable(c->objectName()));
        p->unload();
    }

    void aLoadedPanelIsNotOpenedAgain() {
        int n = 1, other = 100;
        QString s, otherText = "same";
        QObject scope; // what `later` queues goes with this frame
        later(scope, [&] {
            TMODAL::QZObjDsp(other, otherText); // returns at once
            QCOMPARE(other, 100);
            QCOMPARE(otherText, QString("same"));
            QCOMPARE(QzPanel::loadedPanels().size(), 1);
            panel("TMODAL")->unload();
        });
        TMODAL::QZObjDsp(n, s);
        QCOMPARE(n, 2);
    }

    void startThatClosesReturnsWithoutWaiting() {
        TMODAL::onStart = [](TMODAL& p) { p.requestClose(); };
        int n = 0;
        QString s;
        TMODAL::QZObjDsp(n, s);
        QCOMPARE(n, 1);                                   // copied back although the panel never opened
        QCOMPARE(events, QStringList({"start", "exit"})); // nothing was loaded
        QVERIFY(!panel("TMODAL"));
    }

    void waitEndsWhenThePanelWindowIsDestroyed() {
        int n = 0;
        QString s;
        QObject scope; // what `later` queues goes with this frame
        later(scope, [] { delete panel("TMODAL")->subWindow(); });
        TMODAL::QZObjDsp(n, s);
        QCOMPARE(n, 1);
        QVERIFY(!panel("TMODAL"));
        QTRY_COMPARE(QZ_DISP_MOD::openPanelCount(), 0);
    }

    void nonModalReturnsAtOnceAndModalDisablesItsCaller() {
        QString text = "input";
        TLIST::QZObjDsp(text);
        QCOMPARE(text, QString("input")); // a non-modal call copies nothing back
        QzPanel* list = panel("TLIST");
        QVERIFY(list && list->isOpen());
        QVERIFY(list->subWindow()->isEnabled());
        int n = 5;
        QString s = "a";
        QObject scope; // what `later` queues goes with this frame
        later(scope, [list] {
            QVERIFY(!list->subWindow()->isEnabled());
            QVERIFY(list->isWaiting());
            // A waiting panel refuses every close: its close box, code, the cancel button.
            QVERIFY(!list->unload(CloseReason::User));
            list->subWindow()->close();
            QVERIFY(list->isLoaded());
            QCOMPARE(QZ_DISP_MOD::openPanelCount(), 2);
            panel("TMODAL")->unload();
        });
        static_cast<TLIST*>(list)->openModal(n, s);
        QCOMPARE(n, 6);
        QVERIFY(list->subWindow()->isEnabled());
        QVERIFY(!list->isWaiting());
        // After the called panel returned the list reloads, keeping its row.
        QCOMPARE(events.last(), QString("list reload keep"));
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 1);
        QCOMPARE(ends, 0);
        QVERIFY(list->unload(CloseReason::User));
        QCOMPARE(ends, 1);
    }

    void closingTheMainWindowClosesWaitingPanelsAndEnds() {
        QString text;
        TLIST::QZObjDsp(text);
        auto* list = static_cast<TLIST*>(panel("TLIST"));
        int n = 0;
        QString s;
        QObject scope; // what `later` queues goes with this frame
        later(scope, [this] { main->close(); });
        list->openModal(n, s);
        QVERIFY(QzPanel::loadedPanels().isEmpty());
        QCOMPARE(ends, 1);
        QCOMPARE(shutdownSteps, QStringList({"database closed"}));
        // The list was closed meanwhile: no reload after the call.
        QVERIFY(!events.contains("list reload keep"));
    }

    void exitOrHelpZeroClosesTheMainWindow() {
        QString text;
        TLIST::QZObjDsp(text);
        QZ_DISP_MOD::ExitOrHelp(7); // nothing
        QVERIFY(panel("TLIST"));
        QZ_DISP_MOD::ExitOrHelp(0);
        QVERIFY(!panel("TLIST"));
        QCOMPARE(ends, 1);
    }

    void mainWindowCloseIsCancelledByAPanelStillStarting() {
        TMODAL::onStart = [this](TMODAL&) {
            QVERIFY(!main->close()); // the panel is not open yet: it refuses
        };
        int n = 0;
        QString s;
        QObject scope; // what `later` queues goes with this frame
        later(scope, [] { panel("TMODAL")->unload(); });
        TMODAL::QZObjDsp(n, s);
        QCOMPARE(ends, 1);
    }

    // What the tests' settle() waits for: every step the last action queued, and the steps
    // those queue in turn, however long one of them takes (a loaded machine), as a field's
    // exit that queues the focus move that queues the next field's entry.
    void settleRunsEveryStepTheLastActionQueued() {
        QObject scope; // what is queued below goes with this frame
        QStringList steps;
        QTimer::singleShot(0, &scope, [&] {
            QTest::qSleep(20);
            steps << "exit";
            QTimer::singleShot(0, &scope, [&] {
                steps << "focus";
                QMetaObject::invokeMethod(
                    &scope, [&] { steps << "entry"; }, Qt::QueuedConnection);
            });
        });
        support::drive::settle();
        QCOMPARE(steps, (QStringList{"exit", "focus", "entry"}));
    }

    void enterMovesToTheNextFieldAfterThePanelsEnter() {
        whileModalOpen([](QzPanel* p) {
            auto* name = p->findChild<QLineEdit*>("edtName");
            name->setFocus();
            QCOMPARE(QApplication::focusWidget(), name);
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), p->findChild<QLineEdit*>("edtAmount"));
            QCOMPARE(events.last(), QString("enter"));
            QVERIFY(p->isLoaded()); // Enter confirms nothing by itself
            // A field made after the load behaves the same.
            auto* late = new QLineEdit(p);
            late->show();
            late->setFocus();
            QTest::keyClick(late, Qt::Key_Return);
            QVERIFY(QApplication::focusWidget() != late);
            // On a button Enter runs the panel's Enter and presses nothing: here the cancel
            // button would close the panel. Space presses it.
            auto* cancel = p->findChild<QPushButton*>("Btn_cancel");
            cancel->setFocus();
            events.clear();
            QTest::keyClick(cancel, Qt::Key_Return);
            QTest::keyClick(cancel, Qt::Key_Enter);
            QCOMPARE(events, QStringList({"enter", "enter"}));
            QVERIFY(panel("TMODAL"));
            QCOMPARE(QApplication::focusWidget(), cancel);
            QTest::keyClick(cancel, Qt::Key_Space);
            QVERIFY(!panel("TMODAL"));
        });
    }

    // Where the panel says so, Enter on a button runs the panel's Enter and moves on as from
    // a field, pressing nothing: "Agregar" is not clicked, the cancel button does not close.
    void enterMovesOnFromAButtonWhereThePanelSaysSo() {
        support::drive::through(
            "TONWARD", [] { TONWARD::QZObjDsp(); },
            [](QzPanel& p) {
                auto* agrega = p.findChild<QPushButton*>("Btn_agrega");
                auto* cancel = p.findChild<QAbstractButton*>("Btn_cancel");
                agrega->setFocus(Qt::TabFocusReason);
                events.clear();
                QTest::keyClick(agrega, Qt::Key_Return);
                QCOMPARE(events, QStringList({"enter"}));
                QCOMPARE(QApplication::focusWidget(), cancel);
                QTest::keyClick(cancel, Qt::Key_Enter);
                QCOMPARE(events, QStringList({"enter", "enter"}));
                QVERIFY(panel("TONWARD"));
                QCOMPARE(QApplication::focusWidget(), p.findChild<QLineEdit*>("edtName"));
            },
            support::drive::After::Close);
    }

    // A button's access key presses it as a click does: the field being typed in is left
    // first and runs its exit; when the exit keeps the focus, nothing is pressed.
    void anAccessKeyLeavesTheFieldFirst_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("done");
        QTest::addColumn<QString>("focus");
        QTest::newRow("the exit passes") << "si" << QStringList{"exit", "click"} << "Btn_agrega";
        QTest::newRow("the exit keeps the focus") << "no" << QStringList{"exit"} << "edtName";
    }
    void anAccessKeyLeavesTheFieldFirst() {
        QFETCH(QString, typed);
        QFETCH(QStringList, done);
        QFETCH(QString, focus);
        support::drive::through(
            "TKEYS", [] { TKEYS::QZObjDsp(); },
            [&](QzPanel& p) {
                auto* name = p.findChild<QLineEdit*>("edtName");
                name->setFocus(Qt::OtherFocusReason);
                QTest::keyClicks(name, typed);
                QTest::keyClick(name, Qt::Key_A, Qt::AltModifier);
                support::drive::settle();
                QCOMPARE(events, done);
                QCOMPARE(QApplication::focusWidget()->objectName(), focus);
                p.unload();
            });
    }

    // Ventana › Cascada steps the panels down from the corner, each keeping its own size.
    void cascadeKeepsEachPanelsSize() {
        QString text;
        TLIST::QZObjDsp(text);
        auto* list = static_cast<TLIST*>(panel("TLIST"));
        QList<QRect> places;
        int n = 0;
        QString s;
        QObject scope; // what `later` queues goes with this frame
        later(scope, [&] {
            QzPanel* modal = panel("TMODAL");
            support::drive::chooseAction(support::drive::menuItem(main.get(), "Ven&tana", "&Cascada"));
            for (QzPanel* p : {panel("TLIST"), modal})
                places << QRect(p->subWindow()->pos(), p->size());
            modal->unload();
        });
        list->openModal(n, s);
        const QSize designed(QZ_AXFUN::toPixels(4000), QZ_AXFUN::toPixels(3000));
        QCOMPARE(places.size(), 2);
        QCOMPARE(places[0].size(), designed);
        QCOMPARE(places[1].size(), designed);
        QVERIFY(places[0].topLeft() != places[1].topLeft());
        list->unload(CloseReason::User);
    }

    void numericFieldsDropLetters() {
        whileModalOpen([](QzPanel* p) {
            auto* amount = p->findChild<QLineEdit*>("edtAmount");
            amount->setFocus();
            QTest::keyClicks(amount, "1a2.5-,x");
            QCOMPARE(amount->text(), QString("12.5-,"));
            QTest::keyClick(amount, Qt::Key_Backspace);
            QCOMPARE(amount->text(), QString("12.5-"));
            auto* name = p->findChild<QLineEdit*>("edtName");
            name->setFocus();
            QTest::keyClicks(name, "ab1");
            QCOMPARE(name->text(), QString("ab1"));
        });
    }

    // While a handler runs, the keys typed in the panel reach their controls through the
    // controls' own filters (a numeric field drops letters); the panel's key handler does
    // nothing with them (F5 reloads nothing, Enter runs no panel Enter).
    void keysTypedWhileAHandlerRunsReachTheirControls() {
        whileModalOpen([](QzPanel* p) {
            auto* name = p->findChild<QLineEdit*>("edtName");
            auto* amount = p->findChild<QLineEdit*>("edtAmount");
            name->setFocus();
            TMODAL::duringAction = [&] {
                QTest::keyClicks(name, "ab");
                QTest::keyClick(name, Qt::Key_F5);
                QTest::keyClick(name, Qt::Key_Return);
                QTest::keyClicks(QApplication::focusWidget(), "1x2");
            };
            events.clear();
            p->runMenuCommand("Agentes");
            QCOMPARE(name->text(), QString("ab"));
            QCOMPARE(amount->text(), QString("12"));
            QCOMPARE(events, QStringList{"action Agentes"});
        });
    }

    void escapePressesCancelAndF5Reloads() {
        whileModalOpen([](QzPanel* p) {
            auto* name = p->findChild<QLineEdit*>("edtName");
            name->setFocus();
            events.clear();
            QTest::keyClick(name, Qt::Key_F5);
            QTest::keyClick(name, Qt::Key_F5);
            QCOMPARE(events, QStringList({"reload", "reload"}));
            QTest::keyClick(name, Qt::Key_Escape);
        });
        QVERIFY(!panel("TMODAL"));
        QCOMPARE(events.last(), QString("exit"));
    }

    void keysInAnOpenComboListChooseAndCloseTheList_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chosen");
        QTest::newRow("enter chooses the entry") << int(Qt::Key_Return) << 1;
        QTest::newRow("esc closes the list only") << int(Qt::Key_Escape) << 0;
    }
    void keysInAnOpenComboListChooseAndCloseTheList() {
        QFETCH(int, key);
        QFETCH(int, chosen);
        whileModalOpen([&](QzPanel* p) {
            auto* combo = p->findChild<QComboBox*>("cmbKind");
            combo->addItems({"uno", "dos", "tres"});
            combo->setFocus();
            combo->showPopup();
            QAbstractItemView* list = combo->view();
            QTRY_VERIFY(list->isVisible());
            list->setCurrentIndex(combo->model()->index(1, 0));
            events.clear();
            QTest::keyClick(list, Qt::Key(key));
            QTRY_VERIFY(!list->isVisible());
            QCOMPARE(combo->currentIndex(), chosen);
            QVERIFY(panel("TMODAL"));        // the panel's cancel button was not pressed
            QCOMPARE(events, QStringList()); // nor the panel's Enter run
        });
    }

    void pictureButtonWithoutPictureShowsItsCaption() {
        whileModalOpen([](QzPanel* p) {
            auto* cancel = p->findChild<QPushButton*>("Btn_cancel");
            QCOMPARE(cancel->text(), QString("Cancelar"));
            QCOMPARE(cancel->geometry(), QRect(8, 80, 40, 33));
            // The panel's inside has its designed size: 4000 x 3000 twips.
            QCOMPARE(p->size(), QSize(267, 200));
        });
    }

    void routing_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("event");
        QTest::newRow("standard") << "Qz_exit"
                                  << "Qz_exit" << QStringList() << "";
        QTest::newRow("standard in small letters") << "qz_exit"
                                                   << "qz_exit" << QStringList() << "";
        QTest::newRow("panel action") << "Agentes"
                                      << "" << QStringList() << "action Agentes";
        QTest::newRow("other ids go on to the standard commands") << "Otra"
                                                                  << "Otra" << QStringList() << "";
        QTest::newRow("error inside the action is shown")
            << "Falla"
            << "" << QStringList({"Error No.  5 : disco lleno"}) << "";
        QTest::newRow("numbered error goes through the error mapper")
            << "Repetido"
            << "" << QStringList({"Ya existe el registro"}) << "";
    }
    void routing() {
        QFETCH(QString, id);
        QFETCH(QString, standard);
        QFETCH(QStringList, messages);
        QFETCH(QString, event);
        QString ran;
        QzPanel::setStandardCommands([&](const QString& i) {
            ran = i;
            return CommandResult::Done;
        });
        Msg::Scripted msg;
        whileModalOpen([&](QzPanel*) {
            events.clear();
            main->routeCommand(id);
            QCOMPARE(ran, standard);
            QCOMPARE(msg.texts(), messages);
            QCOMPARE(events.value(0), event);
        });
        QzPanel::setStandardCommands(nullptr);
    }

    void defaultMenuCarriesThePanelsActionsAndHiddenMenuHidesTheBar() {
        whileModalOpen([this](QzPanel*) {
            QVERIFY(main->menuBar()->isVisible());
            QAction* action = nullptr;
            for (QAction* title : main->menuBar()->actions()) {
                if (!title->menu()) continue;
                for (QAction* item : title->menu()->actions()) {
                    if (item->text() == "Agentes") action = item;
                }
            }
            QVERIFY(action);
            events.clear();
            action->trigger(); // a click on the item reaches the panel's action
            QTRY_COMPARE(events, QStringList({"action Agentes"}));
            QString text;
            TLIST::QZObjDsp(text);
            QVERIFY(!main->menuBar()->isVisible());
            panel("TLIST")->unload();
        });
    }

    void panelWithoutMenuAnswersNotAvailable() {
        Msg::Scripted msg;
        QString text;
        TLIST::QZObjDsp(text);
        main->routeCommand("Agentes");
        QCOMPARE(msg.texts(), QStringList({"Opcion no disponible"}));
        QCOMPARE(msg.shown.at(0).style, int(Msg::OkOnly)); // OK button, no icon
        panel("TLIST")->unload();
    }
};

QTEST_MAIN(TstPanels)
#include "tst_panels.moc"
