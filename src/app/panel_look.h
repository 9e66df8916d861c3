#pragma once
// The looks the control tables do not carry: text and background colours and plain
// borders, set on built controls.

#include <QColor>

class QLabel;
class QWidget;

namespace PanelLook {

// Text colour, fill (invalid: transparent) and a one-pixel border (invalid: none) of a
// label, entry field or frame.
void paint(QWidget* control, const QColor& text, const QColor& fill = QColor(),
           const QColor& line = QColor());
// The plain colour a panel shows under its controls when its background picture is missing.
void background(QWidget* panel, const QColor& fill);

// Our own texts may run longer than the places drawn for them: a label narrower than its
// text grows to it, from its left edge or, when `centred`, on both sides.
void fitText(QLabel* label, bool centred = false);

// A child window whose title bar has no minimise, maximise or close box.
void plainTitleBar(QWidget* window);

} // namespace PanelLook
