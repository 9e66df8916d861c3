#pragma once
// How the declaration file writes a value into its field. The agency reads these
// renderings as they stand, the ones of values too large for their field included,
// so each rendering also tells whether the value fitted: a value that did not is
// written all the same, by the overflow rule below, and reported to the user before
// the file is written.
//
// Whole numbers (N of width w): the value rounded half up (floor of x + 0.5),
// right-aligned in w characters, a leading "-" counting in the width. When the
// floor of the value, written with its sign, needs k characters more than w, the
// value is first rounded half up to a multiple of 10^k; a text still longer than w
// keeps its first w characters. So 12 in one character is "1", 15 is "2", 99.6 in
// two characters is "10".
// Amounts (C) are whole hundredths, aliquots (M) whole thousandths, both then
// written as whole numbers; dates (D) are dd/mm/yy, the empty date an empty field.

#include "core/money.h"
#include "core/qzdate.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace declaration_file {

struct FieldText {
    QString text;     // exactly the field's width
    bool fits = true; // false: the value did not fit and the overflow rule wrote it
};

// The value numerator / denominator (denominator above 0) as a whole number in
// `width` characters. Exact: no binary fractions on the way.
FieldText wholeNumber(qint64 numerator, qint64 denominator, int width);
// The same written at the end of `line`, with no text of its own; whether it fitted.
bool appendWholeNumber(QString& line, qint64 numerator, qint64 denominator, int width);

inline FieldText wholeNumber(qint64 value, int width) {
    return wholeNumber(value, 1, width);
}
// An amount in whole hundredths: 2.50 gives "       250" in ten characters.
inline FieldText hundredths(Money value, int width) {
    return wholeNumber(value.raw(), Money::kScale / 100, width);
}
// A percentage in whole thousandths: 1.5 gives "      1500" in ten characters.
inline FieldText thousandths(Money value, int width) {
    return wholeNumber(value.raw(), Money::kScale / 1000, width);
}

// An amount as the file writes it: its whole hundredths, rounded half up (exact), so two
// amounts the file writes alike give the same number.
qint64 wholeHundredths(Money value);
// `hundredths` whole hundredths in point notation with two places ("-12.50", "0.05"): the
// figure of an amount as the file writes it.
QString hundredthsText(qint64 hundredths);

// dd/mm/yy; the empty date gives an empty text.
QString shortDate(const QzDate& date);
// The same written at the end of `line`, for a date as stored ("yyyy-MM-dd", UTF-8).
void appendShortDate(QString& line, QByteArrayView stored);

// The month in two digits with a leading zero.
QString twoDigitMonth(int month);

// The text without its leading and trailing blanks (other white space is kept).
QString withoutOuterBlanks(const QString& text);

// Whether the text can stand in a field of the file: no "|", CR or LF (they would
// split or break the record) and nothing outside Windows-1252.
bool fitsInRecord(QStringView text);
// The same for a text as stored (UTF-8).
bool fitsInRecord(QByteArrayView utf8);

// A text as stored (UTF-8) written at the end of `line`.
void appendUtf8(QString& line, QByteArrayView utf8);

} // namespace declaration_file
