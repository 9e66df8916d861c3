/*
 * Runs a keyboard-and-button calculator with nested parenthesis levels. Each level holds an
 * accumulator and a pending operator; typing builds the display text, and an operator, ")" or "="
 * folds the displayed number into the current level through calcRes. The entry state tells whether
 * the next digit starts a new number or extends the display. Clicks pass through the mouse mark:
 * only a click that follows mousePress, or one sent internally by Enter or Escape, acts as its
 * button.
 */
#include "ui/dialogs/calc_engine.h"

#include "core/messages.h"

namespace {

const QString kErrorTitle = QStringLiteral("[Calculator] ERROR");

// Runs `op`; a result beyond the calculator's range is said, and the result is 0.
template <typename F> CalcNumber checked(F op) {
    bool overflow = false;
    const CalcNumber n = op(overflow);
    // On overflow the box is shown and 0 is returned in place of the partial result.
    if (!overflow) return n;
    Msg::box(QStringLiteral("Overflow"), Msg::OkOnly | Msg::Question, kErrorTitle);
    return CalcNumber();
}

} // namespace

void CalcEngine::start(const CalcNumber& start) {
    entry_ = AfterOperator;
    level_ = 0;
    acc_.fill(CalcNumber());
    pending_.fill(None);
    memory_ = start;
    display_ = QStringLiteral("0");
    mouseMark_ = false;
}

// An op of None or any unknown code returns `value` unchanged, which is how the first operand of a
// level is taken.
CalcNumber CalcEngine::calcRes(const CalcNumber& acc, const CalcNumber& value, int op) {
    switch (op) {
    case Add:
        return checked([&](bool& o) { return acc.plus(value, o); });
    case Sub:
        return checked([&](bool& o) { return acc.minus(value, o); });
    case Mul:
        return checked([&](bool& o) { return acc.times(value, o); });
    case Div:
    case Mod: {
        // The remainder works on whole numbers: a divisor that rounds to 0 is a
        // division by zero as well.
        bool tooLarge = false;
        // For the remainder, a divisor too large to round is not treated as zero and goes on to
        // the remainder.
        const bool zero = op == Div ? value.isZero() : value.roundedEven(tooLarge).isZero();
        if (zero && !tooLarge) {
            Msg::box(QStringLiteral("Divide by zero"), Msg::OkOnly | Msg::Question, kErrorTitle);
            return CalcNumber();
        }
        if (op == Div) return checked([&](bool& o) { return acc.dividedBy(value, o); });
        return checked([&](bool& o) { return acc.remainder(value, o); });
    }
    default:
        return value;
    }
}

// Example: accumulator 0 with Add pending and display "5" gives accumulator 5 and display "5".
void CalcEngine::applyLevel() {
    acc_[level_] = calcRes(acc_[level_], displayed(), pending_[level_]);
    display_ = acc_[level_].toText();
}

// In the Zero state a typed leading 0 is replaced: "0" then "7" shows "7", not "07".
void CalcEngine::digit(int d) {
    if (entry_ == Whole || entry_ == Decimals) {
        display_ += QChar(u'0' + d);
        return;
    }
    display_ = QString(QChar(u'0' + d));
    entry_ = d == 0 ? Zero : Whole;
}

void CalcEngine::key(QChar c) {
    switch (c.unicode()) {
    case '\b':
        // Backspace is ignored right after an operator or on a lone zero.
        if (entry_ != Whole && entry_ != Decimals && entry_ != Result) return;
        if (display_.endsWith(u'.')) entry_ = Whole;
        display_.chop(1);
        if (display_.isEmpty() || display_ == u"0") {
            display_ = QStringLiteral("0");
            entry_ = Zero;
        }
        return;
    case '\r': // acts as a real click on "="
        mouseMark_ = true;
        click(Equals);
        return;
    case 0x1b: // acts as a real click on "C"
        mouseMark_ = true;
        click(Clear);
        return;
    case ':':
        if (entry_ == Whole || entry_ == Decimals) display_ += QStringLiteral("00");
        return;
    case '+':
    case '-':
    case '*':
    case '/':
        // The displayed number is folded in only if something was entered after the last operator,
        // so "5 + *" just replaces the pending + with *.
        if (entry_ != AfterOperator) applyLevel();
        pending_[level_] = QStringLiteral("+-*/").indexOf(c);
        entry_ = AfterOperator;
        return;
    // The percentage uses the current accumulator: accumulator 200 and display 15 show 30; the
    // accumulator and pending operator stay as they were.
    case '%':
        display_ = checked([this](bool& o) {
                       return acc_[level_].times(displayed(), o).dividedBy(CalcNumber::fromInt(100), o);
                   }).toText();
        return;
    case '.':
        if (entry_ == Whole)
            display_ += u'.';
        else if (entry_ != Decimals)
            display_ = QStringLiteral("0.");
        entry_ = Decimals;
        return;
    default:
        if (c >= u'0' && c <= u'9') digit(c.unicode() - '0');
        return;
    }
}

void CalcEngine::function(Button b) {
    switch (b) {
    case Clear:
        display_ = QStringLiteral("0");
        entry_ = Zero;
        break;
    // Add is left pending so the next number is taken as 0 plus that number.
    case ClearAll:
        level_ = 0;
        acc_[0] = CalcNumber();
        pending_[0] = Add;
        display_ = QStringLiteral("0");
        entry_ = AfterOperator;
        break;
    case Open:
        // acc_ and pending_ hold kMaxLevel + 1 slots, so levels run from 0 to 10.
        if (level_ == kMaxLevel) {
            Msg::box(QStringLiteral("Only 10 levels suportted"));
            break;
        }
        ++level_;
        acc_[level_] = CalcNumber();
        pending_[level_] = None;
        display_ = QStringLiteral("(");
        entry_ = AfterOperator;
        break;
    case Close:
        if (level_ == 0) break;
        // The inner level's result stays on the display and joins the outer level at its next
        // operator or "=".
        applyLevel();
        --level_;
        entry_ = Result;
        break;
    case Memory:
        memory_ = displayed();
        break;
    case MemoryRecall:
        display_ = memory_.toText();
        entry_ = Result;
        break;
    case ChangeSign:
        display_ = (-displayed()).toText();
        entry_ = Result;
        break;
    case Equals:
        applyLevel();
        // With no operator pending, a second "=" just repeats the displayed value.
        pending_[level_] = None;
        entry_ = Result;
        break;
    default:
        break;
    }
}

CalcEngine::Outcome CalcEngine::click(Button b) {
    const bool real = mouseMark_;
    mouseMark_ = false;
    // A click without the mouse mark is sent as Enter, which sets the mark and clicks "=" once
    // more, this time as a real click.
    if (!real) {
        key(u'\r');
        return Stay;
    }
    // The buttons through Percent are turned into their typed keys, so keyboard and mouse share
    // the same handling.
    if (b <= Digit9)
        key(QChar(u'0' + (b - Digit0)));
    else if (b == DoubleZero)
        key(u':');
    else if (b == Point)
        key(u'.');
    else if (b >= Plus && b <= Percent)
        key(QStringLiteral("+-*/%")[b - Plus]);
    else if (b == Select)
        return Chosen;
    else if (b == Off)
        return Cancelled;
    else
        function(b);
    return Stay;
}
