#pragma once
// What the entry fields of the reference panels share: whole-number filters read back
// when they are left and shown with their picture.

#include <QString>
#include <QtGlobal>

class QLineEdit;
class QObject;
class QzPanel;

namespace reference {

// Shows `value` in `field` with `picture`.
void showNumber(QLineEdit* field, qint16 value, const QString& picture);
// Reads `field` as a whole number of at most `length` digits into `value` and shows it
// again with `picture`; true when the value changed. A missing field changes nothing.
bool readNumber(QLineEdit* field, int length, const QString& picture, qint16& value);

// Makes `panel` the active window again when another window became active meanwhile (a
// dialog of an import).
void takeFocusBack(QzPanel& panel);
} // namespace reference
