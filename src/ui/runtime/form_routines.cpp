#include "ui/runtime/form_routines.h"

#include "ui/runtime/controls.h"
#include "ui/runtime/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>

namespace QZ_AXFUN {
namespace {

// The window that is moved for a panel: its MDI child window when it has one.
QWidget* windowOf(QWidget* panel) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(panel->parentWidget())) return sub;
    return panel;
}

int tabPlace(const QWidget* w) {
    const QVariant v = w->property("qzTabIndex");
    return v.isValid() ? v.toInt() : -1;
}

bool canTakeFocus(QWidget* form, QWidget* w) {
    return w && w->isVisibleTo(form) && w->isEnabled();
}

bool isEntryControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QCheckBox*>(w);
}

bool isChosen(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked();
    return false;
}

void pressKey(int key, Qt::KeyboardModifiers mods) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
}

} // namespace

void PlaceForm(QWidget* panel, int left, int top, int width, int height) {
    QWidget* window = windowOf(panel);
    const QMargins frame = window == panel ? QMargins() : window->contentsMargins();
    window->move(toPixels(left), toPixels(top));
    window->resize(toPixels(width) + frame.left() + frame.right(),
                   toPixels(height) + frame.top() + frame.bottom());
}

void CenterForm(QWidget* panel, QWidget* container) {
    QWidget* window = windowOf(panel);
    QSize area;
    if (auto* main = qobject_cast<MainForm*>(container)) container = main->mdiArea();
    if (auto* mdi = qobject_cast<QMdiArea*>(container)) {
        area = mdi->viewport()->size();
    } else if (container) {
        area = container->contentsRect().size();
    } else if (QScreen* screen = window->screen()) {
        area = screen->size();
    }
    window->move((area.width() - window->width()) / 2, (area.height() - window->height()) / 2);
}

void SetFocusTo(QWidget* form, QWidget* control) {
    if (!control) return;
    if (canTakeFocus(form, control)) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The last entry control in creation order stands in, when it comes no later in the
    // tab order than the control that cannot take the focus.
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (!isEntryControl(*it)) continue;
        if (canTakeFocus(form, *it) && tabPlace(*it) <= tabPlace(control))
            (*it)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A form without entry controls: a visible control takes the focus for a moment and is
    // disabled again, which hands the focus on to the control that follows it.
    if (!control->isVisibleTo(form)) return;
    control->setEnabled(true);
    control->setFocus(Qt::OtherFocusReason);
    control->setEnabled(false);
}

bool FocusFirst(QWidget* form, const QStringList& names) {
    for (const QString& name : names) {
        if (auto* single = form->findChild<QWidget*>(name)) {
            if (canTakeFocus(form, single)) {
                single->setFocus(Qt::OtherFocusReason);
                return true;
            }
            continue;
        }
        for (int i = 0;; ++i) {
            QWidget* member = form->findChild<QWidget*>(name + u'_' + QString::number(i));
            if (!member) break;
            if (isChosen(member) && canTakeFocus(form, member)) {
                member->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return false;
}

bool HasActiveControl(const QWidget* control) {
    return control != nullptr;
}

void LockControls(QWidget* form) {
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(e->parentWidget())) e->setReadOnly(true);
    }
    // A locked combo box keeps its look and its place in the tab order but takes no choice.
    for (QComboBox* c : form->findChildren<QComboBox*>()) {
        c->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        c->setProperty("qzLocked", true);
        if (c->isEditable() && c->lineEdit()) c->lineEdit()->setReadOnly(true);
    }
}

void SendTab() {
    pressKey(Qt::Key_Tab, Qt::NoModifier);
}

void SendShiftTab() {
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
}

} // namespace QZ_AXFUN
