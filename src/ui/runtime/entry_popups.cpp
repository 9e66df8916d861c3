/*
 * Picks the pop-up for a right-clicked entry control from its control kind and runs the calculator
 * or calendar on a line edit's text. QuietFocus, while it lives, takes every focus event of a
 * panel's widget tree away from their other filters.
 */
#include "ui/runtime/entry_popups.h"

#include "ui/dialogs/calc_window.h"
#include "ui/dialogs/calendar.h"
#include "ui/runtime/controls.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace entry_popups {

Popup popupOf(const QWidget* control) {
    const auto* edit = qobject_cast<const QLineEdit*>(control);
    // A null pointer or any widget that is not a writable, enabled line edit gets None before its
    // kind is looked up.
    if (!edit || edit->isReadOnly() || !edit->isEnabled()) return Popup::None;
    switch (controlKind(edit)) {
    case ControlKind::NumericEdit:
        return Popup::Calculator;
    case ControlKind::DateEdit:
        return Popup::Calendar;
    default:
        return Popup::None;
    }
}

QString run(Popup popup, QLineEdit* field) {
    if (popup == Popup::Calendar) return qz_mcal_mod::Calendar(field->text(), datePictureOf(field), field);
    // A blank or all-space text starts the calculator at "0"; any other text is passed as is,
    // untrimmed.
    const QString start = field->text().trimmed().isEmpty() ? QStringLiteral("0") : field->text();
    return QZCALC_MOD::Calculator(start, field).toText();
}

QuietFocus::QuietFocus(QWidget* panel) : panel_(panel) {
    // Filters on qApp run before the filters installed on each widget, which is what lets this one
    // take focus events away from them.
    qApp->installEventFilter(this);
}

QuietFocus::~QuietFocus() {
    qApp->removeEventFilter(this);
}

bool QuietFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Focus events outside the panel's tree pass on untouched.
    if (!w || (w != panel_ && !panel_->isAncestorOf(w))) return false;
    // The widget keeps its own state (its cursor, its selection); the watchers see nothing.
    static_cast<QObject*>(w)->event(event);
    // Returning true stops delivery, so no later filter sees the event.
    return true;
}

} // namespace entry_popups
