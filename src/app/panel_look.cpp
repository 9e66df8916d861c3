/*
 * Styling helpers applied to controls after they are built: a per-object style sheet for colours
 * and border, a palette fill for panels, widening of one-line labels, and title-bar flags.
 */
#include "panel_look.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace PanelLook {

void paint(QWidget* control, const QColor& text, const QColor& fill, const QColor& line) {
    if (!control) return;
    const auto css = [](const QColor& c) { return c.isValid() ? c.name() : QStringLiteral("transparent"); };
    const QString border =
        line.isValid() ? QStringLiteral("1px solid ") + line.name() : QStringLiteral("none");
    // The selector is class and object name, e.g. QLabel#lbl8, so the rule reaches this control
    // alone. Any style sheet it had before is replaced.
    control->setStyleSheet(QStringLiteral("%1#%2 { color: %3; background-color: %4; border: %5; margin: 0; }")
                               .arg(QString::fromLatin1(control->metaObject()->className()),
                                    control->objectName(), css(text), css(fill), border));
}

void background(QWidget* panel, const QColor& fill) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, fill);
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
}

void fitText(QLabel* label, bool centred) {
    if (!label) return;
    // One line of text: the label keeps its height and takes the width of its text.
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 6;
    // Example: 100 px of text with no margin needs 106. A 90 px label grows by 16 and, when
    // centred, moves 8 to the left.
    const int extra = need - label->width();
    if (extra <= 0) return;
    label->setWordWrap(false);
    const int left = centred ? label->x() - extra / 2 : label->x();
    label->setGeometry(left, label->y(), need, label->height());
}

void plainTitleBar(QWidget* window) {
    if (window) window->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

} // namespace PanelLook
