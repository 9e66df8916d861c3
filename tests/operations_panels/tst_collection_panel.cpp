// The collection question WPERCIBE driven by its controls: it starts at "Sí" whatever it
// is passed, "No" opens the reasons with the liquidation or payment plan, and each way of
// answering is accepted, refused with its messages, or cancelled with the arguments
// handed back as they came.

#include "core/messages.h"
#include "operations/panels/wpercibe.h"
#include "support/panel_bench.h"
#include "ui/runtime/app_state.h"

#include "operation_panel_fixture.h"

#include <QLabel>
#include <QRadioButton>

using namespace op_fixture;
using operations::panels::WPERCIBE;

namespace {

// Holds what WPERCIBE::QZObjDsp leaves in the six arguments it takes by reference, so each test
// can read back how the dialog answered.
struct Outcome {
    qint16 accepted = 0;
    QString answer;
    qint16 reason = 0;
    qint32 number = 0;
    qint16 year = 0;
    Money amount;
};

// The values passed in, which a dialog closed without an accept hands back.
const Outcome kPassed{7, QStringLiteral("X"), 3, 99, 1999, Money::fromInt(5)};

} // namespace

// Drives WPERCIBE through its controls; each test opens it through run and checks both the
// messages collected by the bench and the arguments handed back.
class TstCollectionPanel : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    // Starts from kPassed, opens the dialog with the line's tax (100 unless given), runs body
    // while it is loaded, then closes it. Whatever the dialog wrote into o is returned, so a
    // dialog closed without an accept shows up as values still equal to kPassed.
    Outcome run(const std::function<void(QzPanel*)>& body, Money lineTax = Money::fromInt(100)) {
        Outcome o = kPassed;
        support::drive::through(
            "WPERCIBE",
            [&] { WPERCIBE::QZObjDsp(o.accepted, o.answer, o.reason, o.number, o.year, o.amount, lineTax); },
            [&](QzPanel& p) {
                // Pending events run before body touches the controls, so it works on the panel as
                // it stands once opened.
                settle();
                body(&p);
            },
            support::drive::After::Close);
        return o;
    }

    // Clicks with the mouse, a few pixels in from the left and at half the height, rather than
    // setting the button checked, so the panel's own click handling runs as for the user.
    static void pick(QzPanel* p, const char* name) {
        auto* b = qobject_cast<QRadioButton*>(control(p, name));
        QVERIFY2(b && b->isVisibleTo(p), name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
        settle();
    }

    // "No" for other causes, liquidation 55/2023, 20 paid (below the line's 100), and the
    // observations typed and left.
    static void answerNoForOtherCauses(QzPanel* p, const QString& observations) {
        // radQZVXpercibe_1 is "No"; reason buttons are numbered from 0, so radQZVXrepu_3 is reason
        // 4, the one that shows the observations.
        pick(p, "radQZVXpercibe_1");
        pick(p, "radQZVXrepu_3");
        typeAndTab(p, "edtQZVPdetliqnro", "55");
        typeAndTab(p, "edtQZVPdetliqano", "2023");
        // 20 is below the default line tax of 100, which matters only when the observations are
        // left empty.
        typeAndTab(p, "edtQZVPdetimpdeu", "20");
        typeAndTab(p, "edtQZVPdetobs", observations);
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }
    // Each test starts on a fresh bench and ends it in cleanup, so messages and loaded panels
    // never carry over.
    void init() { QVERIFY(bench.begin()); }
    void cleanup() { bench.end(); }

    // reason 0 means no reason button is clicked; reason n clicks radQZVXrepu_(n-1). number, year
    // and amount are typed as text, empty meaning the field is left as it is.
    void answers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("observations"); // typed when the field shows
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("messages");

        const QString incomplete = QStringLiteral("Complete los valores. No Graba");
        const QString noObservations = QStringLiteral("Debe Ingresar Observaciones!");
        QTest::newRow("Sí at once") << "S" << 0 << ""
                                    << ""
                                    << ""
                                    << "" << true << QStringList();
        QTest::newRow("No, payment plan") << "N" << 2 << "55"
                                          << "2023"
                                          << "150"
                                          << "" << true << QStringList();
        QTest::newRow("No without number") << "N" << 1 << ""
                                           << "2023"
                                           << "10"
                                           << "" << false << QStringList{incomplete};
        // Amount 0 is refused while 0.01 is accepted, so for reasons other than 4 the amount must
        // be above zero.
        QTest::newRow("No, amount 0") << "N" << 1 << "5"
                                      << "2023"
                                      << "0"
                                      << "" << false << QStringList{incomplete};
        QTest::newRow("No, amount 0.01") << "N" << 1 << "5"
                                         << "2023"
                                         << "0.01"
                                         << "" << true << QStringList();
        // With "No" and no reason clicked the save still goes through, handing back reason 0.
        QTest::newRow("No without a reason: reason 0") << "N" << 0 << "5"
                                                       << "2023"
                                                       << "10"
                                                       << "" << true << QStringList();
        QTest::newRow("other causes, no observations")
            << "N" << 4 << "5"
            << "2023"
            << "200"
            << "" << false << QStringList{noObservations, incomplete};
        // Reason 4 with observations accepts an amount of 0, unlike the rows with reason 1.
        QTest::newRow("other causes, observations, amount 0") << "N" << 4 << "5"
                                                              << "2023"
                                                              << "0"
                                                              << "pagado en banco" << true << QStringList();
        // The single blank is trimmed before typing, so the observations are entered and left
        // empty; with 50 below the line tax of 100 both the observations message and the amount
        // message appear.
        QTest::newRow("other causes, amount below the tax, observations left empty")
            << "N" << 4 << "5"
            << "2023"
            << "50"
            << " " << false
            << QStringList{noObservations, "Debe Ingresar un Importe mayor o igual al Total Calculado"};
    }

    void answers() {
        QFETCH(QString, answer);
        QFETCH(int, reason);
        QFETCH(QString, number);
        QFETCH(QString, year);
        QFETCH(QString, amount);
        QFETCH(QString, observations);
        QFETCH(bool, accepted);
        QFETCH(QStringList, messages);

        const Outcome o = run([&](QzPanel* p) {
            // The dialog opens on "Sí" although "X" was passed, and the reasons stay hidden until
            // "No".
            QVERIFY(qobject_cast<QRadioButton*>(control(p, "radQZVXpercibe_0"))->isChecked());
            QVERIFY(!shown(p, "radQZVXrepu_0"));
            if (answer == "N") {
                pick(p, "radQZVXpercibe_1");
                QVERIFY(shown(p, "edtQZVPdetliqnro"));
                // Until a reason is clicked the caption is the design's.
                QCOMPARE(qobject_cast<QLabel*>(control(p, "Tit2"))->text(),
                         QStringLiteral("Nro. Liquidación"));
                if (reason > 0)
                    pick(p, QStringLiteral("radQZVXrepu_%1").arg(reason - 1).toLatin1().constData());
                QCOMPARE(shown(p, "edtQZVPdetobs"), reason == 4);
                // Once a reason is clicked the caption loses the dot: "Nro Plan Pago" for reason
                // 2, "Nro Liquidación" for any other.
                QCOMPARE(qobject_cast<QLabel*>(control(p, "Tit2"))->text(),
                         reason == 0   ? QStringLiteral("Nro. Liquidación")
                         : reason == 2 ? QStringLiteral("Nro Plan Pago")
                                       : QStringLiteral("Nro Liquidación"));
                typeAndTab(p, "edtQZVPdetliqnro", number);
                typeAndTab(p, "edtQZVPdetliqano", year);
                typeAndTab(p, "edtQZVPdetimpdeu", amount);
                if (!observations.isEmpty()) typeAndTab(p, "edtQZVPdetobs", observations.trimmed());
            }
            click(p, "Grabo");
            QCOMPARE(bench.msgs().texts(), messages);
            // Still loaded means the save was refused; an accepted save closes the dialog.
            QCOMPARE(panel("WPERCIBE") != nullptr, !accepted);
        });
        if (!accepted) {
            // The accepted flag comes back 0, not the 7 passed, while answer, number and amount
            // come back as passed.
            QCOMPARE(o.accepted, qint16(0));
            QCOMPARE(o.answer, kPassed.answer);
            QCOMPARE(o.number, kPassed.number);
            QCOMPARE(o.amount, kPassed.amount);
            return;
        }
        QCOMPARE(o.accepted, qint16(1));
        QCOMPARE(o.answer, answer);
        QCOMPARE(o.reason, qint16(reason));
        // For "Sí at once" the empty number and year become 0 through toInt, and the empty amount
        // is parsed as "0".
        QCOMPARE(o.number, qint32(number.toInt()));
        QCOMPARE(o.year, qint16(year.toInt()));
        QCOMPARE(o.amount, Money::parse(amount.isEmpty() ? QStringLiteral("0") : amount).value());
    }

    // Going back to "Sí" clears the liquidation, its year and the amount; the reason chosen
    // goes back with the "Sí", and its observations stay shown.
    void backToYesKeepsTheReason() {
        const Outcome o = run([](QzPanel* p) {
            answerNoForOtherCauses(p, "pagado en banco");
            pick(p, "radQZVXpercibe_0");
            QVERIFY(!shown(p, "edtQZVPdetliqnro"));
            // Back on "Sí" the reasons and liquidation fields hide, yet the observations of reason
            // 4 stay shown.
            QVERIFY(!shown(p, "radQZVXrepu_3"));
            QVERIFY(shown(p, "edtQZVPdetobs"));
            QCOMPARE(text(p, "edtQZVPdetliqnro"), QStringLiteral("0"));
            click(p, "Grabo");
        });
        QCOMPARE(o.accepted, qint16(1));
        QCOMPARE(o.answer, QStringLiteral("S"));
        // The reason clicked under "No" is handed back with "S", while number, year and amount
        // come back zero.
        QCOMPARE(o.reason, qint16(4));
        QCOMPARE(o.number, qint32(0));
        QCOMPARE(o.year, qint16(0));
        QCOMPARE(o.amount, Money());
    }

    // The amount check set by leaving the observations empty survives a change of reason: only
    // leaving the amount (or the observations) clears it.
    void amountCheckSurvivesAnotherReason() {
        const QString amountTooLow =
            QStringLiteral("Debe Ingresar un Importe mayor o igual al Total Calculado");
        const Outcome o = run([&](QzPanel* p) {
            // Leaving the observations empty with the amount at 20 sets the amount check;
            // switching to reason 1 does not clear it, so the first save reports both messages.
            answerNoForOtherCauses(p, "");
            pick(p, "radQZVXrepu_0");
            click(p, "Grabo");
            QCOMPARE(bench.msgs().texts(), (QStringList{"Debe Ingresar Observaciones!", amountTooLow}));
            QVERIFY(panel("WPERCIBE"));
            // Leaving the amount field again clears the check, and the same 20 is then accepted
            // under reason 1.
            typeAndTab(p, "edtQZVPdetimpdeu", "20");
            click(p, "Grabo");
        });
        QCOMPARE(o.accepted, qint16(1));
        QCOMPARE(o.reason, qint16(1));
        QCOMPARE(o.amount, Money::fromInt(20));
    }

    // The menu action "Grabar" saves as the button does; Esc cancels.
    void menuSavesAndEscCancels() {
        // The menu command saves with the untouched default answer, so accepted comes back 1.
        Outcome o = run(
            [](QzPanel* p) { QCOMPARE(p->runMenuCommand(QStringLiteral("Grabar")), CommandResult::Done); });
        QCOMPARE(o.accepted, qint16(1));

        o = run([](QzPanel* p) {
            // Esc goes to the focused control, or to the panel when nothing has focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : p, Qt::Key_Escape);
            settle();
        });
        // Cancelling hands back accepted 0 and leaves the answer as passed, "X".
        QCOMPARE(o.accepted, qint16(0));
        QCOMPARE(o.answer, kPassed.answer);
    }
};

QTEST_MAIN(TstCollectionPanel)
#include "tst_collection_panel.moc"
