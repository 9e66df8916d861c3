#pragma once
// The calculator window and its entry for the panels' numeric fields.

#include "ui/dialogs/calc_engine.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QPushButton;

// The modal calculator, captioned "Calculator". It shows the engine's display and
// hands every key and click to the engine; only a mouse click on "&Select" or "OFF"
// (or the title bar's close box, which counts as "OFF") ends it.
class Calc : public QDialog {
    Q_OBJECT
public:
    explicit Calc(QWidget* parent = nullptr);

    // Runs the calculator on `valor`: the display starts at "0" ("MR" recalls
    // `valor`); after "&Select" `valor` becomes the displayed value, after "OFF" it
    // stays as it was.
    void Prompt(CalcNumber& valor);

    QPushButton* button(CalcEngine::Button b) const { return buttons_.value(b); }
    QString displayText() const;
    const CalcEngine& engine() const { return engine_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked(CalcEngine::Button b);
    void refresh();

    CalcEngine engine_;
    QLabel* result_ = nullptr;
    QMap<CalcEngine::Button, QPushButton*> buttons_;
};

namespace QZCALC_MOD {
// Opens the calculator on `start` and gives the displayed value after "&Select",
// `start` itself after "OFF". `field` (the entry field) only parents the window.
CalcNumber Calculator(const CalcNumber& start, QWidget* field = nullptr);
// The same on a number text in the calculator's fixed form (a text that is no
// number starts at 0).
CalcNumber Calculator(const QString& start, QWidget* field = nullptr);
// Runs Calc::Prompt on `value`.
void ShowCalc(CalcNumber& value, QWidget* parent = nullptr);
} // namespace QZCALC_MOD
