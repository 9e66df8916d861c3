#pragma once
// A number is never shown cut. Where the face that stands in for the design's is wider, a
// number, a date or a time that would not fit its place (a grid cell, an entry field) is
// drawn smaller, then narrower, until it fits; the place keeps its size. A grid's captions
// are fitted to their sections the same way.

#include <QFont>
#include <QStringView>

class QLineEdit;
class QPaintDevice;

namespace number_fit {

// True for a number, a date or a time as the program writes them: digits with signs,
// points, commas, slashes, colons and blanks, at least one digit.
bool isNumberText(QStringView text);

// The font `text` fits `room` pixels across with on `device`: `font` itself when it fits,
// else smaller, then narrower (font_fit.h). The answer is kept for the program's life, by the font, the
// device's resolution, the room and the text's shape: every digit counts as the font's
// widest, so the numbers of a column share one answer and none of them is cut by it.
QFont fittedFont(const QFont& font, QStringView text, int room, const QPaintDevice* device);

// The pixels a line edit shows its text in without scrolling it, as it lays its text out.
int lineEditRoom(const QLineEdit* edit);

// Keeps a line edit's numbers whole: whenever its text, size, style or font changes, a
// number that would not fit gets the fitted font of the font the field was given, and
// any other text that font itself. The keeper belongs to the field.
void keepNumbersWhole(QLineEdit* edit);

} // namespace number_fit
