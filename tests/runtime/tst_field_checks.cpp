// The field-validation loop of a panel, run from the panel's Enter (the "confirm" command),
// offscreen: the changed control read first, the hook before every field, the checks below
// the first field not to check, the stop at the first field refused and the loop's guard.

#include "core/messages.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"

#include <QtTest>

#include <memory>

namespace {

QStringList seen;

// The loop's arguments for the next Enter: grid row, first field to check, last field,
// first field not to check.
struct LoopCall {
    int row = 7, first = 1, last = 4, firstNotChecked = 4;
};

// A non-modal panel whose Enter runs the loop with the current field 2; field `refused`
// fails its check, and with `nested` the hook runs the loop again from inside.
class TCHECKS : public QzPanelOf<TCHECKS> {
public:
    static inline LoopCall call;
    static inline int refused = 0;
    static inline bool nested = false;
    TCHECKS()
        : QzPanelOf(PanelSetup{.name = "TCHECKS",
                               .mode = CallMode::NonModal,
                               .controls = {ctl::field("edtA", {120, 120, 1500, 285}).tab(0)}}) {}

protected:
    bool enterEvent() override {
        setCurrentField(2);
        const bool accepted = validateFields(call.row, call.first, call.last, call.firstNotChecked);
        seen << (accepted ? "accepted" : "refused") << QString("current %1").arg(currentField());
        return true;
    }
    void ReadChangedControl() override { seen << QString("read %1").arg(currentField()); }
    bool checkField(int row, int field) override {
        seen << QString("check %1 row %2").arg(field).arg(row);
        return field != refused;
    }
    void BeforeFieldCheck(int field) override {
        seen << QString("before %1").arg(field);
        if (nested) seen << (validateFields(call.row, 1, 1, 2) ? "nested accepted" : "nested refused");
    }
};

// A panel with the runtime's own checks: every field is accepted.
class TPLAIN : public QzPanelOf<TPLAIN> {
public:
    static inline bool result = false;
    TPLAIN()
        : QzPanelOf(PanelSetup{.name = "TPLAIN",
                               .mode = CallMode::NonModal,
                               .controls = {ctl::field("edtA", {120, 120, 1500, 285}).tab(0)}}) {}

protected:
    bool enterEvent() override {
        result = validateFields(1, 1, 30, 31);
        return true;
    }
};

} // namespace

class TstFieldChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<MainForm> main;

    // Opens TCHECKS, sends it the confirm command (its Enter) and closes it.
    void confirmOnChecks() {
        TCHECKS::QZObjDsp();
        QzPanel* p = QzPanel::loadedPanel("TCHECKS");
        QVERIFY(p);
        seen.clear(); // what the start did
        p->QZMoveMnu(7);
        QVERIFY(p->unload());
    }

private slots:
    void initTestCase() {
        QZ_DISP_MOD::setShutdownPause(0);
        main = std::make_unique<MainForm>();
        main->show();
    }
    void cleanupTestCase() { main.reset(); }
    void init() {
        QZ_DISP_MOD::resetForTests();
        QZ_DISP_MOD::setEndAction([] {});
        seen.clear();
        TCHECKS::call = {};
        TCHECKS::refused = 0;
        TCHECKS::nested = false;
    }

    void theLoop_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("firstNotChecked");
        QTest::addColumn<int>("refused");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every field accepted; the last one not checked")
            << 1 << 4 << 4 << 0
            << QStringList{"read 2",   "before 1",      "check 1 row 7", "before 2", "check 2 row 7",
                           "before 3", "check 3 row 7", "before 4",      "accepted", "current 0"};
        QTest::newRow("stops at the first field refused")
            << 1 << 4 << 5 << 2 << QStringList{"read 2",        "before 1", "check 1 row 7", "before 2",
                                               "check 2 row 7", "refused",  "current 0"};
        QTest::newRow("a refused field not checked is passed")
            << 2 << 3 << 2 << 2 << QStringList{"read 2", "before 2", "before 3", "accepted", "current 0"};
        QTest::newRow("from a later field")
            << 3 << 3 << 9 << 1
            << QStringList{"read 2", "before 3", "check 3 row 7", "accepted", "current 0"};
        QTest::newRow("no field") << 3 << 2 << 9 << 0 << QStringList{"read 2", "accepted", "current 0"};
    }
    void theLoop() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, firstNotChecked);
        QFETCH(int, refused);
        QFETCH(QStringList, expected);
        TCHECKS::call = {7, first, last, firstNotChecked};
        TCHECKS::refused = refused;
        confirmOnChecks();
        QCOMPARE(seen, expected);
    }

    // The loop started again from inside itself answers false at once, after reading the
    // changed control; the outer loop goes on, and the guard is free again afterwards.
    void theLoopDoesNotRunInsideItself() {
        TCHECKS::call = {7, 1, 2, 3};
        TCHECKS::nested = true;
        confirmOnChecks();
        QCOMPARE(seen,
                 (QStringList{"read 2", "before 1", "read 0", "nested refused", "check 1 row 7", "before 2",
                              "read 0", "nested refused", "check 2 row 7", "accepted", "current 0"}));
        seen.clear();
        TCHECKS::nested = false;
        TCHECKS::call = {7, 1, 1, 2};
        confirmOnChecks();
        QCOMPARE(seen, (QStringList{"read 2", "before 1", "check 1 row 7", "accepted", "current 0"}));
    }

    void aPanelsOwnChecksAcceptEveryField() {
        TPLAIN::result = false;
        TPLAIN::QZObjDsp();
        QzPanel* p = QzPanel::loadedPanel("TPLAIN");
        QVERIFY(p);
        p->QZMoveMnu(7);
        QVERIFY(TPLAIN::result);
        QVERIFY(p->unload());
    }
};

QTEST_MAIN(TstFieldChecks)
#include "tst_field_checks.moc"
