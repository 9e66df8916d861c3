/*
 * Text helpers that count positions from 1: padding, replacing, searching and wrapping. SplitLine
 * cuts one line off a text at a CR or a blank. WrappedLine calls it again and again to count lines
 * or to pick line k, and LineOfText and LineCount are thin wrappers over WrappedLine.
 * FormatMessage fills the %1, %2 … placeholders with the text of the values.
 */
#include "core/texts.h"

QString withoutTrailingBlanks(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

namespace qz_strf_mod {

QString PadLeft(const QString& text, int n, const QString& fill) {
    const QChar f = fill.isEmpty() ? QChar(u' ') : fill[0];
    if (n < 0) n = 0;
    // Examples: PadLeft("abc", 5, "0") gives "00abc", and PadLeft("abcdef", 3) gives "def".
    return text.size() < n ? QString(n - text.size(), f) + text : text.right(n);
}

QString PadRight(const QString& text, int n, const QString& fill) {
    const QChar f = fill.isEmpty() ? QChar(u' ') : fill[0];
    if (n < 0) n = 0;
    return text.size() < n ? text + QString(n - text.size(), f) : text.left(n);
}

QString ReplaceChar(const QString& text, const QString& searched, const QString& replacement) {
    // With searched "a" and replacement "ab", writing 'a' over 'a' would leave the match where it
    // was, so in such cases the text is returned as it came.
    if (searched.isEmpty() || replacement.isEmpty() || searched == replacement.left(searched.size()))
        return text;
    QString out = text;
    // The search resumes at the overwritten position. Example: "xx" in "xxxx" with "y" gives
    // "yxxx", then "yyxx", then "yyyx", and then no more matches.
    for (int i = out.indexOf(searched); i >= 0; i = out.indexOf(searched, i))
        out[i] = replacement[0];
    return out;
}

QString ReplaceAll(const QString& text, const QString& searched, const QString& replacement) {
    if (searched.isEmpty()) return text;
    QString out = text;
    return out.replace(searched, replacement);
}

QString NewLine() {
    return QStringLiteral("\r\n");
}

int FindText(const QString& text, const QString& searched, int start) {
    if (start <= 0) start = 1;
    if (start > text.size() + 1) return 0;
    // A missing match gives indexOf -1, which becomes 0. Example: FindText("abcabc", "c", 4)
    // searches from index 3, finds index 5 and returns 6.
    return int(text.indexOf(searched, start - 1)) + 1;
}

int FindTextBack(const QString& text, const QString& searched, int start) {
    // Example: FindTextBack("abcabc", "bc", 4) searches within "abca", finds index 1 and returns
    // 2.
    const QString within = start <= 0 ? text : text.left(start);
    if (searched.size() > within.size()) return 0;
    return int(within.lastIndexOf(searched)) + 1;
}

void SplitLine(const QString& text, int width, QString& first, QString& rest) {
    // Positions below are 1-based as in the rule: e is the CR (or length + 1).
    const int cr = text.indexOf(u'\r');
    const int e = cr >= 0 ? cr + 1 : text.size() + 1;
    const int restStart = cr >= 0 ? e + 2 : e;
    auto keepOneMore = [&](int breakAt, QString& line) {
        if (breakAt == width && width >= 1) line = text.left(width);
    };
    // The part before the CR fits, so rest starts after the CR LF pair, because restStart skips
    // two characters.
    if (e - 1 <= width) {
        first = text.left(e - 1);
        rest = text.mid(restStart - 1);
        keepOneMore(e, first);
        return;
    }
    for (int c = e - 1; c >= 1; --c) {
        const QChar ch = text[c - 1];
        if (ch != u' ' && ch != u'\r') continue;
        // Example: width 10 on "hello world foo" skips the blank at 12 and breaks at the blank at
        // 6, giving "hello" and "world foo". When the break lies exactly at width, keepOneMore
        // keeps the blank on the first line instead.
        if (c <= width) {
            first = text.left(c - 1);
            rest = text.mid(c);
            keepOneMore(c, first);
            return;
        }
        // A blank right after a full-width line: with width 5, "hello world" gives "hello" and "
        // world", and rest keeps the blank.
        if (c == width + 1) {
            first = text.left(width);
            rest = text.mid(c - 1);
            return;
        }
    }
    // No blank fits, so the text is cut hard at width; a width below 1 empties both parts.
    if (width >= 1) {
        first = text.left(width);
        rest = text.mid(width);
    } else {
        first.clear();
        rest.clear();
    }
}

void WrappedLine(const QString& text, int k, int width, QString& line, int& count) {
    QString remaining = text;
    // Trailing blanks are dropped first so that they never make a final line of their own.
    while (!remaining.isEmpty() && remaining.back() == u' ')
        remaining.chop(1);
    line.clear();
    count = 0;
    // With k < 0 the loop runs to the end, so `line` is the last line; otherwise it stops after k
    // lines. Example: "hello world foo" at width 10 has the lines "hello" and "world foo".
    while (!remaining.isEmpty() && (k < 0 || count < k)) {
        QString first, rest;
        SplitLine(remaining, width, first, rest);
        line = first;
        if (rest == remaining) break; // nothing taken (a width below 1)
        remaining = rest;
        ++count;
    }
}

QString LineOfText(const QString& text, int k, int width) {
    QString line;
    int count = 0;
    WrappedLine(text, k, width, line, count);
    return line;
}

int LineCount(const QString& text, int width) {
    QString line;
    int count = 0;
    WrappedLine(text, -1, width, line, count);
    return count;
}

QString FormatMessage(const QString& text, const QList<QzValue>& values) {
    QString out = text;
    for (int i = 0; i < values.size(); ++i)
        out.replace(u'%' + QString::number(i + 1), values[i].toText());
    return out;
}

} // namespace qz_strf_mod
