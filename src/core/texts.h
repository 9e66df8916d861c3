#pragma once
// Text functions: filling to a length, replacing, searching, line wrapping and
// message placeholders. Positions count from 1; comparisons are exact.

#include "core/value.h"

#include <QList>
#include <QString>

// `text` without its trailing blanks: how text key fields compare and texts are shown.
QString withoutTrailingBlanks(const QString& text);

namespace qz_strf_mod {

// A shorter text gets copies of the fill's first character (blank when the fill is
// empty) in front; a longer one keeps its last n characters.
QString PadLeft(const QString& text, int n, const QString& fill = QString());
// The same with the fill behind; a longer text keeps its first n characters.
QString PadRight(const QString& text, int n, const QString& fill = QString());
// Every occurrence of `searched` overwritten by the first character of `replacement`.
QString ReplaceChar(const QString& text, const QString& searched, const QString& replacement);
QString ReplaceAll(const QString& text, const QString& searched, const QString& replacement);
// CR LF.
QString NewLine();
// Position of the first occurrence at or after `start` (0 means 1); 0 when none.
int FindText(const QString& text, const QString& searched, int start = 0);
// Position of the last occurrence lying wholly within the first `start` characters
// (0 means the whole text); 0 when none.
int FindTextBack(const QString& text, const QString& searched, int start = 0);

// Splits off the first line of at most `width` characters, breaking at a CR LF or
// after the last blank that fits.
void SplitLine(const QString& text, int width, QString& first, QString& rest);
// Line k of the text wrapped at `width` (k < 0: the last) and the count of lines taken.
void WrappedLine(const QString& text, int k, int width, QString& line, int& count);
QString LineOfText(const QString& text, int k, int width);
int LineCount(const QString& text, int width);

// Element i (from 1) replaces every "%i".
QString FormatMessage(const QString& text, const QList<QzValue>& values);

} // namespace qz_strf_mod
