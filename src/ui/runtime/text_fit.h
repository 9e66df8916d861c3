#pragma once
// No text is cut. A text that would not fit its place (the face that stands in for the
// design's is wider, or the program wrote a longer text there than the one the place was
// drawn for) is drawn smaller, then narrower, until it fits; the place and the control's own
// font stay as they are. The application's style draws through here every caption, status
// text and entry of a list (main_form.cpp), whenever it is drawn, so a text set while the
// program runs is fitted as one of the control table.

#include <QFont>
#include <QSize>
#include <QString>

class QPaintDevice;

namespace text_fit {

// A caption as shown: "&" marks the letter of its shortcut, "&&" is one "&".
QString shownText(QString caption);

// True when `text`, drawn with `font` on `device` as the flags say (alignment, word wrap,
// shortcut marks), shows whole in `room`: no line wider than the room and, when it takes
// more than one line, every line inside its height.
bool fits(const QFont& font, const QString& text, const QSize& room, int flags, const QPaintDevice* device);

// The font `text` shows whole with in `room`: `font` itself when it fits, else smaller,
// then narrower (font_fit.h). The answer is kept for the program's life.
QFont fittedFont(const QFont& font, const QString& text, const QSize& room, int flags,
                 const QPaintDevice* device);

} // namespace text_fit
