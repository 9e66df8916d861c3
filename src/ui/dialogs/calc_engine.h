#pragma once
// The calculator without its window: keys, buttons, ten parenthesis levels and one
// memory. Arithmetic runs strictly from left to right inside each level (no operator
// precedence). Messages go through the message service, so the engine runs in tests
// without a window.

#include "ui/dialogs/calc_number.h"

#include <QString>
#include <array>

class CalcEngine {
public:
    static constexpr int kMaxLevel = 10;

    // Pending operator codes; also the codes of calcRes.
    enum Op : int { None = -1, Add = 0, Sub = 1, Mul = 2, Div = 3, Mod = 4 };
    // Entry states.
    enum Entry : int { AfterOperator = 0, Zero = 1, Whole = 2, Decimals = 3, Result = 4 };
    // The calculator's buttons, as they are laid out.
    enum Button : int {
        Digit0,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        DoubleZero,
        Point,
        Plus,
        Minus,
        Times,
        Divide,
        Percent,
        Clear,
        ClearAll,
        Open,
        Close,
        Memory,
        MemoryRecall,
        ChangeSign,
        Equals,
        Select,
        Off,
    };
    // What a button click asks of the window.
    enum Outcome { Stay, Chosen, Cancelled };

    // Starts a run on `start`: entry state 0, level 0, accumulator 0 with no pending
    // operator, memory `start`, display "0", mouse mark cleared.
    void start(const CalcNumber& start);

    // A typed character (the window sees every key before its buttons do).
    // Backspace is '\b', Enter '\r', Escape '\x1b'.
    void key(QChar c);
    // A function button ("C", "CE", "(", ")", "M", "MR", "+/-", "=").
    void function(Button b);
    // A mouse press on any button: the following click is a real click.
    void mousePress() { mouseMark_ = true; }
    // A button clicked: with the mouse mark the button acts as itself; without it
    // (a click from the keyboard) it acts as Enter, that is "=". Clears the mark.
    Outcome click(Button b);

    // `acc` op `value`; op 4 is the remainder of the whole numbers. Division by zero
    // shows "Divide by zero" and gives 0; any other code gives `value`.
    static CalcNumber calcRes(const CalcNumber& acc, const CalcNumber& value, int op);

    QString display() const { return display_; }
    CalcNumber displayed() const { return CalcNumber::parse(display_); }
    int entry() const { return entry_; }
    int level() const { return level_; }
    CalcNumber memory() const { return memory_; }
    bool mouseMark() const { return mouseMark_; }

private:
    void applyLevel();
    void digit(int d);

    QString display_ = QStringLiteral("0");
    int entry_ = AfterOperator;
    int level_ = 0;
    std::array<CalcNumber, kMaxLevel + 1> acc_{};
    std::array<int, kMaxLevel + 1> pending_{};
    CalcNumber memory_;
    bool mouseMark_ = false;
};
