#pragma once
// Driving the pop-ups of an entry field from a test: a right click on the field, as the mouse
// gives it, with the answer of the calculator or the calendar it opens scripted beforehand
// (both are modal). What the test saw while the pop-up was open comes back.

#include "ui/dialogs/calc_window.h"
#include "ui/dialogs/calendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <optional>

namespace support::popups {

struct Seen {
    bool opened = false;      // the pop-up opened
    bool fieldEnabled = true; // the field was enabled while it was open
    QString calculatorStart;  // the calculator: its display when it opened
    QString calculatorMemory; // the calculator: what "MR" recalled (the field's value)
    QDate calendarDay;        // the calendar: the day it opened on
    QPoint calendarAt;        // the calendar: its top-left corner, on the screen
};

// Presses the right mouse button on `field`: the press (which gives the field the focus) and
// the context menu request the window system makes of it. A field without a pop-up does not
// open its own edit menu here (the offscreen windows would lose their activation to it).
inline void rightClick(QWidget* field) {
    const QPoint at(4, field->height() / 2);
    QTest::mousePress(field, Qt::RightButton, Qt::NoModifier, at);
    const Qt::ContextMenuPolicy policy = field->contextMenuPolicy();
    field->setContextMenuPolicy(Qt::NoContextMenu);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &request);
    field->setContextMenuPolicy(policy);
    QTest::mouseRelease(field, Qt::RightButton, Qt::NoModifier, at);
}

// Right-clicks `field` with `answer` run once the event loop turns (inside the pop-up's own
// loop when one opens); a pop-up that did not open leaves no answer behind.
template <class Answer> void rightClickAnswering(QWidget* field, Answer answer) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, answer);
    timer.start(0);
    rightClick(field);
    // The window of the field is the active one again, as the desktop makes it once a
    // dialog has closed.
    QWidget* window = field->window();
    if (!window->windowHandle()->isActive()) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
}

// A right click on `field` that types `keys` into the calculator it opens, presses Enter (which
// computes) and clicks "&Select", or "OFF" when `select` is false.
inline Seen calculate(QLineEdit* field, const QString& keys, bool select = true) {
    Seen seen;
    QPointer<QLineEdit> f = field;
    rightClickAnswering(field, [&seen, f, keys, select] {
        auto* calc = qobject_cast<Calc*>(QApplication::activeModalWidget());
        if (!calc) return;
        seen.opened = true;
        seen.fieldEnabled = f && f->isEnabled();
        seen.calculatorStart = calc->displayText();
        QTest::mouseClick(calc->button(CalcEngine::MemoryRecall), Qt::LeftButton);
        seen.calculatorMemory = calc->displayText();
        QTest::mouseClick(calc->button(CalcEngine::ClearAll), Qt::LeftButton);
        QTest::keyClicks(calc, keys);
        QTest::keyClick(calc, Qt::Key_Return);
        QTest::mouseClick(calc->button(select ? CalcEngine::Select : CalcEngine::Off), Qt::LeftButton);
    });
    return seen;
}

// A right click on `field` that clicks `day` in the calendar it opens, or closes it without
// a day when none is given.
inline Seen pickDay(QLineEdit* field, std::optional<QDate> day) {
    Seen seen;
    QPointer<QLineEdit> f = field;
    rightClickAnswering(field, [&seen, f, day] {
        FQZCalendar* popup = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<FQZCalendar*>(w); p && p->isVisible()) popup = p;
        if (!popup) return;
        seen.opened = true;
        seen.fieldEnabled = f && f->isEnabled();
        seen.calendarDay = popup->monthView()->selectedDate();
        seen.calendarAt = popup->pos();
        if (day)
            popup->QZMonthView_DateClick(*day);
        else
            popup->HideOnMonthViewEvent();
    });
    return seen;
}

} // namespace support::popups
