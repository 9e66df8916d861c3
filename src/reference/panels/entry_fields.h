#pragma once
// What the entry fields of the reference panels share: whole-number filters read back
// when they are left and shown with their picture, and the pop-ups of a right click (the
// calculator on a number field, the calendar on a date field).

#include <QString>
#include <QtGlobal>

class QEvent;
class QLineEdit;
class QObject;
class QzPanel;

namespace reference {

// Shows `value` in `field` with `picture`.
void showNumber(QLineEdit* field, qint16 value, const QString& picture);
// Reads `field` as a whole number of at most `length` digits into `value` and shows it
// again with `picture`; true when the value changed. A missing field changes nothing.
bool readNumber(QLineEdit* field, int length, const QString& picture, qint16& value);

// A right click on a number field: the calculator on its value (an empty field is 0); the
// result is put in the field, read back as a whole number of `length` digits and the
// field gets the focus. True when `event` was that click.
bool calculatorOnRightClick(QEvent* event, QLineEdit* field, int length, const QString& picture);
// A right click on a date field: the calendar below it with the picture "dd/mm/yyyy"; the
// chosen date is put in the field, which gets the focus (it is read when it is left). True
// when `event` was that click.
bool calendarOnRightClick(QEvent* event, QLineEdit* field);

// Makes `panel` the active window again when another window became active meanwhile (a
// dialog of an import).
void takeFocusBack(QzPanel& panel);
} // namespace reference
