/*
 * Builds the calculator dialog from the kKeys table: a result label in row 0 above a grid of
 * buttons. Each button's click is passed to the CalcEngine, and the label is then refreshed from
 * the engine's display. An event filter on the dialog and on every button turns keys into engine
 * characters and reports mouse presses on buttons. Prompt starts the engine on a value, runs the
 * dialog modally, and copies the displayed value back only when accepted. The QZCALC_MOD functions
 * wrap Prompt for entry fields.
 */
#include "ui/dialogs/calc_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

using B = CalcEngine::Button;

struct Key {
    B button;
    const char* caption;
    // Row 0 belongs to the result label, which spans all five columns, so the keys start at row 1.
    int row, column, columnSpan;
};

// The pad: operators on top, digits on the left, functions on the right.
const Key kKeys[] = {
    {B::Plus, "+", 1, 0, 1},      {B::Minus, "-", 1, 1, 1},         {B::Times, "*", 1, 2, 1},
    {B::Divide, "/", 1, 3, 1},    {B::Percent, "%", 1, 4, 1},       {B::Digit7, "7", 2, 0, 1},
    {B::Digit8, "8", 2, 1, 1},    {B::Digit9, "9", 2, 2, 1},        {B::Digit4, "4", 3, 0, 1},
    {B::Digit5, "5", 3, 1, 1},    {B::Digit6, "6", 3, 2, 1},        {B::Digit1, "1", 4, 0, 1},
    {B::Digit2, "2", 4, 1, 1},    {B::Digit3, "3", 4, 2, 1},        {B::Digit0, "0", 5, 0, 1},
    {B::Point, ".", 5, 1, 1},     {B::DoubleZero, "00", 5, 2, 1},   {B::Clear, "C", 2, 3, 1},
    {B::ClearAll, "CE", 2, 4, 1}, {B::Open, "(", 3, 3, 1},          {B::Close, ")", 3, 4, 1},
    {B::Memory, "M", 4, 3, 1},    {B::MemoryRecall, "MR", 4, 4, 1}, {B::ChangeSign, "+/-", 5, 3, 1},
    {B::Equals, "=", 5, 4, 1},    {B::Off, "OFF", 6, 0, 2},         {B::Select, "&Select", 6, 3, 2},
};

// The character a key stands for in the calculator, or a null character.
QChar calcChar(const QKeyEvent* e) {
    // Keys with Alt or Ctrl return null and are not consumed, so a shortcut such as Alt+S can
    // still reach "&Select".
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return QChar();
    switch (e->key()) {
    case Qt::Key_Backspace:
        return u'\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return u'\r';
    case Qt::Key_Escape:
        return QChar(0x1b);
    default:
        break;
    }
    const QString t = e->text();
    // Only printable characters from this set are passed on; any other text returns null and goes
    // on to the focused widget.
    if (t.size() == 1 && QStringLiteral("0123456789:+-*/%.").contains(t[0])) return t[0];
    return QChar();
}

} // namespace

Calc::Calc(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Calculator"));
    setFixedSize(221, 265); // 3315 x 3975 twips
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    result_ = new QLabel(QStringLiteral("0"), this);
    result_->setObjectName(QStringLiteral("Result"));
    result_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    result_->setFont(QFont(QStringLiteral("Courier"), 12));
    result_->setAutoFillBackground(true);
    QPalette pal = result_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    result_->setPalette(pal);
    result_->setFrameShape(QFrame::Panel);
    result_->setFrameShadow(QFrame::Sunken);
    grid->addWidget(result_, 0, 0, 1, 5);
    for (const Key& k : kKeys) {
        auto* b = new QPushButton(QString::fromLatin1(k.caption), this);
        // Focus does not make a button the default; "&Select" is made the default below.
        b->setAutoDefault(false);
        // The filter on each button sees presses on it and keys pressed while it has focus.
        b->installEventFilter(this);
        grid->addWidget(b, k.row, k.column, 1, k.columnSpan);
        buttons_.insert(k.button, b);
        // Each lambda captures its own Button value, so every button reports which one it is.
        connect(b, &QPushButton::clicked, this, [this, button = k.button] { clicked(button); });
    }
    buttons_[B::Memory]->setToolTip(QStringLiteral("Memory"));
    buttons_[B::MemoryRecall]->setToolTip(QStringLiteral("Memory Reset"));
    buttons_[B::Select]->setToolTip(QStringLiteral("Select this Value"));
    buttons_[B::Select]->setDefault(true);
    installEventFilter(this);
    move(210, 158); // 3150, 2370 twips
}

QString Calc::displayText() const {
    return result_->text();
}

void Calc::refresh() {
    result_->setText(engine_.display());
}

bool Calc::eventFilter(QObject* watched, QEvent* event) {
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && watched != this) {
        // The press is not consumed, so the button still goes on to emit clicked.
        engine_.mousePress();
    } else if (event->type() == QEvent::KeyPress) {
        // The window sees every key first; keys it does not use reach the buttons
        // (Space on a focused button clicks it, which counts as "=").
        const QChar c = calcChar(static_cast<QKeyEvent*>(event));
        if (!c.isNull()) {
            engine_.key(c);
            refresh();
            // Returning true keeps a handled key from also acting on the focused button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Calc::clicked(CalcEngine::Button b) {
    const CalcEngine::Outcome out = engine_.click(b);
    refresh();
    // Any other outcome leaves the dialog open.
    if (out == CalcEngine::Chosen)
        accept();
    else if (out == CalcEngine::Cancelled)
        reject();
}

void Calc::Prompt(CalcNumber& valor) {
    engine_.start(valor);
    refresh();
    // The close box ends the run like "OFF": nothing is taken.
    if (exec() == QDialog::Accepted) valor = engine_.displayed();
}

namespace QZCALC_MOD {

void ShowCalc(CalcNumber& value, QWidget* parent) {
    Calc calc(parent);
    calc.Prompt(value);
}

CalcNumber Calculator(const CalcNumber& start, QWidget* field) {
    CalcNumber value = start;
    // The field's top-level window parents the dialog; with no field, the dialog has no parent.
    ShowCalc(value, field ? field->window() : nullptr);
    return value;
}

CalcNumber Calculator(const QString& start, QWidget* field) {
    // A text that is not a number parses to zero, so the calculator starts there.
    return Calculator(CalcNumber::parse(start), field);
}

} // namespace QZCALC_MOD
