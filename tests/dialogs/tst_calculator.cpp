/*
 * Exercises the calculator in layers. First come CalcNumber's text form and exact decimal
 * arithmetic, then CalcEngine::calcRes for a single operator. Next, whole key runs are fed to the
 * engine through play, and last the Calc window both modal (Calculator) and modeless
 * (QzCalculator). Messages go through Msg::Scripted, which records each one raised so tests
 * compare its text, title and style. Modal window tests schedule their clicks on a zero-delay
 * single shot timer that fires inside the dialog's loop, find the dialog as the active modal
 * widget and drive it. Then the blocking call returns the chosen value. The engine tells a mouse
 * click (one preceded by mousePress) from a keyboard click, which acts as "=" and does not close.
 */
#include "core/messages.h"
#include "ui/dialogs/calc_engine.h"
#include "ui/dialogs/calc_window.h"
#include "ui/dialogs/qzcmddlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

using B = CalcEngine::Button;

// Plays a run written as blank-separated tokens: numbers and the characters
// "+-*/%.:" are typed; words press keys or function buttons with the mouse.
void play(CalcEngine& e, const QString& script) {
    // The map is checked before typing, so "00", "C" and "CE" press buttons instead of typing
    // characters. Each press goes through mousePress first, so the engine sees a mouse click and
    // not a keyboard click, which would act as "=".
    static const QMap<QString, B> functions = {
        {"C", B::Clear},        {"CE", B::ClearAll}, {"(", B::Open},
        {")", B::Close},        {"M", B::Memory},    {"MR", B::MemoryRecall},
        {"+/-", B::ChangeSign}, {"=", B::Equals},    {"00", B::DoubleZero},
    };
    // Empty parts are skipped, so repeated blanks do not make empty tokens.
    for (const QString& t : script.split(u' ', Qt::SkipEmptyParts)) {
        if (functions.contains(t)) {
            e.mousePress();
            e.click(functions[t]);
        } else if (t == u"BS") {
            // Backspace removes the last typed character.
            e.key(u'\b');
        } else if (t == u"ENTER") {
            // Carriage return computes, like "=".
            e.key(u'\r');
        } else if (t == u"ESC") {
            // Escape clears the entry, as the "Escape clears the entry" run shows.
            e.key(QChar(0x1b));
        } else {
            // Any other token is typed character by character. A character the engine has no key
            // for is dropped, so "1E200" types 1200 (see faults).
            for (QChar c : t)
                e.key(c);
        }
    }
}

} // namespace

class TstCalculator : public QObject {
    Q_OBJECT
private slots:
    // Display rules: the zero before the point is dropped (".25"), and so are trailing zeros and a
    // trailing point. Up to 15 significant digits stay plain, while 16 switch to an exponent
    // rounded to 15 digits. The exponent has a sign and at least two digits ("1E-05"). 0.0001 is
    // still plain but 0.00001 is not. Parsing reads only the leading number and skips a leading
    // blank and "+". It gives 0 when there is no number.
    void numberText_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("quarter without leading zero") << "0.25"
                                                      << ".25";
        QTest::newRow("negative fraction") << "-0.5"
                                           << "-.5";
        QTest::newRow("trailing zeros dropped") << "12.500"
                                                << "12.5";
        QTest::newRow("15 digits stay plain") << "123456789012345"
                                              << "123456789012345";
        QTest::newRow("16 digits go to exponent") << "1234567890123456"
                                                  << "1.23456789012346E+15";
        QTest::newRow("large") << "1E16"
                               << "1E+16";
        QTest::newRow("small") << "0.00001"
                               << "1E-05";
        QTest::newRow("small still plain") << "0.0001"
                                           << ".0001";
        QTest::newRow("rounded to 15 digits") << "0.1234567890123456"
                                              << ".123456789012346";
        QTest::newRow("leading number only") << "12.5abc"
                                             << "12.5";
        QTest::newRow("open parenthesis reads 0") << "("
                                                  << "0";
        QTest::newRow("no number") << "abc"
                                   << "0";
        QTest::newRow("leading blank and plus") << " +7"
                                                << "7";
        QTest::newRow("exponent read back") << "1.5E-05"
                                            << "1.5E-05";
        QTest::newRow("typed with a trailing point") << "12."
                                                     << "12";
        // Rounding to 15 digits turns 999999999999999.9 into 1000000000000000. That is 16 digits,
        // so the result goes to the exponent form 1E+15.
        QTest::newRow("rounding carries into the exponent") << "999999999999999.9"
                                                            << "1E+15";
        QTest::newRow("small negative") << "-0.00001234"
                                        << "-1.234E-05";
        // A value beyond the representable range parses as 0, not as an error.
        QTest::newRow("beyond the range reads 0") << "1E400"
                                                  << "0";
    }
    void numberText() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(CalcNumber::parse(in).toText(), out);
    }

    // The overflow flag is an out parameter. The test sets it back to false by hand before reusing
    // it.
    void exactDecimals() {
        bool overflow = false;
        const CalcNumber a = CalcNumber::parse(u"0.1"), b = CalcNumber::parse(u"0.2");
        // 0.1 + 0.2 must equal 0.3 exactly, which binary doubles do not give.
        QCOMPARE(a.plus(b, overflow), CalcNumber::parse(u"0.3"));
        // Amounts keep every cent, even past what a double holds exactly.
        const CalcNumber big = CalcNumber::parse(u"12345678901234.56");
        QCOMPARE(big.plus(CalcNumber::parse(u"0.01"), overflow).toMoney()->toString(2),
                 QStringLiteral("12345678901234.57"));
        // 1000.10 × 0.012 = 12.0012, and with Money's four raw decimals that is 120012.
        QCOMPARE(CalcNumber::parse(u"1000.10").times(CalcNumber::parse(u"0.012"), overflow).toMoney()->raw(),
                 120012);
        // A quotient is rounded to 18 digits; money takes it half away from zero.
        const CalcNumber third = CalcNumber::fromInt(10).dividedBy(CalcNumber::fromInt(3), overflow);
        // 10 / 3 is kept to 18 digits, 3.333…; as Money it is 3.3333, raw 33333. Multiplied back
        // by 3 it is 9.999… to 18 digits, which the 15-digit display rounds to "10".
        QCOMPARE(third.toMoney()->raw(), 33333);
        QCOMPARE(third.times(CalcNumber::fromInt(3), overflow).toText(), QStringLiteral("10"));
        // -2.00005 at four decimals rounds half away from zero to -2.0001, raw -20001.
        QCOMPARE(CalcNumber::parse(u"-2.00005").toMoney()->raw(), -20001);
        QVERIFY(!overflow);
        // toMoney gives nothing when the value does not fit Money.
        QVERIFY(!CalcNumber::parse(u"1E300").toMoney());
        // 1E200 × 1E200 = 1E400, beyond the range, so overflow is set.
        CalcNumber::parse(u"1E200").times(CalcNumber::parse(u"1E200"), overflow);
        QVERIFY(overflow);
        // Adding a value far below the last digit leaves the larger one.
        overflow = false;
        // The added 1 falls below the digits kept for 1E20, so the sum stays 1E+20.
        QCOMPARE(CalcNumber::parse(u"1E20").plus(CalcNumber::parse(u"1"), overflow).toText(),
                 QStringLiteral("1E+20"));
        QCOMPARE(CalcNumber::parse(u"1").minus(CalcNumber::parse(u"1E-30"), overflow).toText(),
                 QStringLiteral("1"));
    }

    // op is 0 to 4 for +, -, ×, ÷ and remainder; -1 returns the value unchanged. Remainder first
    // rounds both operands to whole numbers, half to even: 7.6 → 8 and 2.5 → 2 give 8 mod 2 = 0,
    // and 3.5 → 4 gives 9 mod 4 = 1. The sign follows the dividend. A divisor that rounds to 0
    // (.4) counts as dividing by zero: the result is 0 and a message is raised.
    void calcRes_data() {
        QTest::addColumn<QString>("acc");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("divideMessage");
        QTest::newRow("add") << "2"
                             << "3" << 0 << "5" << false;
        QTest::newRow("subtract") << "2"
                                  << "3" << 1 << "-1" << false;
        QTest::newRow("multiply") << "2.5"
                                  << "4" << 2 << "10" << false;
        QTest::newRow("divide") << "1"
                                << "8" << 3 << ".125" << false;
        QTest::newRow("divide by zero") << "5"
                                        << "0" << 3 << "0" << true;
        QTest::newRow("remainder of whole values") << "7.6"
                                                   << "2.5" << 4 << "0" << false; // 8 mod 2
        QTest::newRow("remainder half to even") << "9"
                                                << "3.5" << 4 << "1" << false; // 9 mod 4
        QTest::newRow("remainder sign of dividend") << "-7"
                                                    << "3" << 4 << "-1" << false;
        QTest::newRow("remainder by zero") << "5"
                                           << "0" << 4 << "0" << true;
        QTest::newRow("remainder by a value rounding to zero") << "5"
                                                               << ".4" << 4 << "0" << true;
        QTest::newRow("no operator gives the value") << "5"
                                                     << "7" << -1 << "7" << false;
    }
    void calcRes() {
        QFETCH(QString, acc);
        QFETCH(QString, value);
        QFETCH(int, op);
        QFETCH(QString, result);
        QFETCH(bool, divideMessage);
        // Created before the call so that a message raised inside calcRes is recorded here.
        Msg::Scripted msg;
        QCOMPARE(CalcEngine::calcRes(CalcNumber::parse(acc), CalcNumber::parse(value), op).toText(), result);
        QCOMPARE(msg.texts(), divideMessage ? QStringList{"Divide by zero"} : QStringList{});
        if (divideMessage) {
            QCOMPARE(msg.shown[0].title, QStringLiteral("[Calculator] ERROR"));
            // The divide-by-zero message has an OK-only button with the question style.
            QCOMPARE(msg.shown[0].style, int(Msg::OkOnly | Msg::Question));
        }
    }

    // entry is the engine's entry state after the run, for example 0 after an operator or "(" and
    // 4 after a result. Operators apply left to right with no precedence: 2 + 3 = 5, × 4 = 20. "%"
    // shows the share, 10% of 200 = 20, and "=" then adds it to give 220. C clears only the entry,
    // while CE drops the pending "2 +". CE leaves the memory, so "7 M CE 2 + MR =" gives 9. While
    // typing, the display keeps the typed form ("0.5", "12."), unlike toText.
    void runs_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("entry");
        QTest::newRow("left to right, no precedence") << "2 + 3 * 4 ="
                                                      << "20" << 4;
        QTest::newRow("parentheses") << "2 * ( 3 + 4 ) ="
                                     << "14" << 4;
        QTest::newRow("quarter") << "1 / 4 ="
                                 << ".25" << 4;
        QTest::newRow("quarter in parentheses") << "2 * ( 1 / 4 ) ="
                                                << ".5" << 4;
        QTest::newRow("percent shows the share") << "200 + 10 %"
                                                 << "20" << 2;
        QTest::newRow("percent then equals") << "200 + 10 % ="
                                             << "220" << 4;
        QTest::newRow("C clears only the entry") << "2 + C 3 ="
                                                 << "5" << 4;
        QTest::newRow("CE clears everything") << "2 + CE 3 ="
                                              << "3" << 4;
        QTest::newRow("point after a result starts a new number") << "20 = . 5"
                                                                  << "0.5" << 3;
        QTest::newRow("00 after an operator does nothing") << "12 + 00"
                                                           << "12" << 0;
        QTest::newRow("00 while typing") << "1 00"
                                         << "100" << 2;
        QTest::newRow("00 key while typing") << "1 :"
                                             << "100" << 2;
        QTest::newRow("second point ignored") << "1.2.3"
                                              << "1.23" << 3;
        QTest::newRow("zero typed stays zero") << "0 0"
                                               << "0" << 1;
        QTest::newRow("operator replaced in state 0") << "6 + - 2 ="
                                                      << "4" << 4;
        QTest::newRow("equals keeps parentheses open") << "( 2 + 3 = ) * 2 ="
                                                       << "10" << 4;
        QTest::newRow("close at level 0 does nothing") << "5 )"
                                                       << "5" << 2;
        QTest::newRow("change sign") << "5 +/- + 8 ="
                                     << "3" << 4;
        QTest::newRow("memory") << "7 M CE 2 + MR ="
                                << "9" << 4;
        QTest::newRow("exact cents") << "0.1 + 0.2 ="
                                     << ".3" << 4;
        QTest::newRow("Enter computes") << "4 * 5 ENTER"
                                        << "20" << 4;
        QTest::newRow("Escape clears the entry") << "4 * 5 ESC 2 ="
                                                 << "8" << 4;
        QTest::newRow("backspace") << "12.5 BS"
                                   << "12." << 3;
        QTest::newRow("backspace over the point") << "12.5 BS BS"
                                                  << "12" << 2;
        QTest::newRow("backspace to zero") << "12.5 BS BS BS BS"
                                           << "0" << 1;
        QTest::newRow("backspace on a result") << "12 + 3 = BS"
                                               << "1" << 4;
        QTest::newRow("backspace after an operator") << "12 + BS"
                                                     << "12" << 0;
        QTest::newRow("parenthesis shows (") << "3 + ("
                                             << "(" << 0;
    }
    void runs() {
        QFETCH(QString, script);
        QFETCH(QString, display);
        QFETCH(int, entry);
        Msg::Scripted msg;
        CalcEngine e;
        // Starts each run from a default CalcNumber, with no value held.
        e.start(CalcNumber());
        play(e, script);
        QCOMPARE(e.display(), display);
        QCOMPARE(e.entry(), entry);
        // No run in the table may raise a message.
        QVERIFY(msg.shown.isEmpty());
    }

    // Division by zero raises a message and leaves 0 shown.
    void faults() {
        Msg::Scripted msg;
        CalcEngine e;
        e.start(CalcNumber());
        play(e, "5 / 0 =");
        QCOMPARE(msg.texts(), QStringList{"Divide by zero"});
        QCOMPARE(e.display(), QStringLiteral("0"));
        msg.clear();
        e.start(CalcNumber());
        // Ten nested "(" are accepted. An eleventh is refused with a message and the level stays
        // at 10.
        play(e, "( ( ( ( ( ( ( ( ( (");
        QCOMPARE(e.level(), 10);
        QVERIFY(msg.shown.isEmpty());
        play(e, "(");
        QCOMPARE(msg.texts(), QStringList{"Only 10 levels suportted"});
        QCOMPARE(e.level(), 10);
        msg.clear();
        e.start(CalcNumber());
        play(e, "1E200"); // "E" is no key: types 1200
        QCOMPARE(e.display(), QStringLiteral("1200"));
        // The start value is what MR recalls. 1E200 × 1E200 overflows, giving the "Overflow"
        // message and 0 on the display.
        e.start(CalcNumber::parse(u"1E200"));
        play(e, "MR * MR =");
        QCOMPARE(msg.texts(), QStringList{"Overflow"});
        QCOMPARE(e.display(), QStringLiteral("0"));
    }

    // Click results: Stay keeps the run going, Chosen ends it with a value, and Cancelled ends it
    // without one.
    void keyboardClickActsAsEquals() {
        CalcEngine e;
        e.start(CalcNumber());
        play(e, "6 +");
        // A click with no mouse press before it (Space on the focused "+").
        QCOMPARE(e.click(B::Plus), CalcEngine::Stay);
        // With no mouse press, "+" acts as "=": the pending 6 + takes the shown 6 as its second
        // operand.
        QCOMPARE(e.display(), QStringLiteral("12")); // 6 + 6
        QCOMPARE(e.entry(), int(CalcEngine::Result));
        // Nor does "&Select" from the keyboard end the run.
        play(e, "2");
        QCOMPARE(e.click(B::Select), CalcEngine::Stay);
        // After a result, typing 2 starts a new number with nothing pending, so "=" leaves 2.
        QCOMPARE(e.display(), QStringLiteral("2"));
        e.mousePress();
        QCOMPARE(e.click(B::Select), CalcEngine::Chosen);
        // A mouse click clears the press mark, so the next click needs its own mousePress to count
        // as a mouse click.
        QVERIFY(!e.mouseMark());
        e.mousePress();
        QCOMPARE(e.click(B::Off), CalcEngine::Cancelled);
    }

    void window_data() {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QString>("result");
        QTest::newRow("select at once gives the display 0") << "Select"
                                                            << "0";
        QTest::newRow("OFF gives the start value") << "8 Off"
                                                   << "12.5";
        QTest::newRow("MR recalls the start value") << "MemoryRecall Select"
                                                    << "12.5";
        QTest::newRow("a computed value") << "2 Plus 3 Equals Select"
                                          << "5";
    }
    // Calculator blocks in a modal loop, and the single shot fires inside that loop to click the
    // buttons. Select returns the display; Off returns the start value.
    void window() {
        QFETCH(QString, clicks);
        QFETCH(QString, result);
        static const QMap<QString, B> names = {
            {"Select", B::Select}, {"Off", B::Off},       {"MemoryRecall", B::MemoryRecall},
            {"Plus", B::Plus},     {"Equals", B::Equals}, {"2", B::Digit2},
            {"3", B::Digit3},      {"8", B::Digit8}};
        QString shownAtStart;
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(0, &scope, [&] {
            // The modal dialog is found as the active modal widget, not through any return value.
            auto* calc = qobject_cast<Calc*>(QApplication::activeModalWidget());
            QVERIFY(calc);
            shownAtStart = calc->displayText();
            for (const QString& c : clicks.split(u' '))
                QTest::mouseClick(calc->button(names[c]), Qt::LeftButton);
        });
        const CalcNumber got = QZCALC_MOD::Calculator(QStringLiteral("12.5"));
        // The start value is not shown at first; it is only there to be recalled with MR.
        QCOMPARE(shownAtStart, QStringLiteral("0"));
        QCOMPARE(got.toText(), result);
    }

    // Closing with the window's box returns the start value (1250.75) even though 21 is shown, the
    // same result as Off. The Money round trip keeps the cents.
    void windowClosedByItsBox() {
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(0, &scope, [] {
            auto* calc = qobject_cast<Calc*>(QApplication::activeModalWidget());
            QVERIFY(calc);
            QTest::keyClicks(calc, "7*3");
            QTest::keyClick(calc, Qt::Key_Return);
            QCOMPARE(calc->displayText(), QStringLiteral("21"));
            calc->close();
        });
        QCOMPARE(
            QZCALC_MOD::Calculator(CalcNumber::fromMoney(*Money::parse("1250.75"))).toMoney()->toString(2),
            QStringLiteral("1250.75"));
    }

    // QzCalculator returns 1 at once and sets rc to 1, leaving a visible, non-modal Calc among the
    // top-level widgets. Clicking Off hides it.
    void calculatorWindowReturnsAtOnce() {
        int rc = -1;
        QCOMPARE(CMDDLGS::QzCalculator(&rc), 1);
        QCOMPARE(rc, 1);
        Calc* open = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<Calc*>(w); c && c->isVisible()) open = c;
        QVERIFY(open);
        QVERIFY(!open->isModal());
        QTest::mouseClick(open->button(B::Off), Qt::LeftButton);
        QVERIFY(!open->isVisible());
    }

    void windowKeys() {
        Msg::Scripted msg;
        Calc calc;
        calc.show();
        // Focus on "+" makes Return, Escape and Space reach that button, while typed digits still
        // reach the window.
        calc.button(B::Plus)->setFocus();
        QTest::keyClicks(&calc, "12+3");
        QCOMPARE(calc.displayText(), QStringLiteral("3"));
        // Enter on the focused "+" computes; Escape clears the entry; neither closes.
        QTest::keyClick(calc.button(B::Plus), Qt::Key_Return);
        QCOMPARE(calc.displayText(), QStringLiteral("15"));
        QTest::keyClick(calc.button(B::Plus), Qt::Key_Escape);
        QCOMPARE(calc.displayText(), QStringLiteral("0"));
        QVERIFY(calc.isVisible());
        // A mouse click on "+" then Space on it (a keyboard click) computes "=".
        QTest::keyClicks(&calc, "4");
        QTest::mouseClick(calc.button(B::Plus), Qt::LeftButton);
        QTest::keyClicks(&calc, "1");
        // The mouse click on "+" set up 4 +. The Space that follows is a keyboard click, so it
        // computes 4 + 1 = 5.
        QTest::keyClick(calc.button(B::Plus), Qt::Key_Space);
        QCOMPARE(calc.displayText(), QStringLiteral("5"));
        QVERIFY(calc.isVisible());
        // A click on "&Select" with no mouse press before it (its access key) is "=",
        // and the run goes on.
        QTest::keyClicks(&calc, "+2");
        // QPushButton::click has no mouse press before it, so it computes 5 + 2 = 7 instead of
        // choosing.
        calc.button(B::Select)->click();
        QCOMPARE(calc.displayText(), QStringLiteral("7"));
        QVERIFY(calc.isVisible());
        QVERIFY(msg.shown.isEmpty());
    }

    // A quick double click types twice; it is no keyboard click.
    void windowDoubleClick() {
        // The double-click event counts as a second press of "2", giving "122". Were it taken for
        // a keyboard click it would compute "=" instead.
        Calc calc;
        calc.show();
        QTest::mouseClick(calc.button(B::Digit1), Qt::LeftButton);
        // The events of a double click: press, release, double click, release.
        QPushButton* two = calc.button(B::Digit2);
        const QPointF at = two->rect().center();
        QTest::mouseClick(two, Qt::LeftButton, {}, at.toPoint());
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, two->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        // The double-click event is sent between the first click and the last release, the order a
        // real double click produces.
        QApplication::sendEvent(two, &dbl);
        QTest::mouseRelease(two, Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(calc.displayText(), QStringLiteral("122"));
    }
};

// Creates the QApplication that the window tests need.
QTEST_MAIN(TstCalculator)
#include "tst_calculator.moc"
