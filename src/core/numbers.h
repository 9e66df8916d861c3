#pragma once
// Number pictures, number texts in point and local notation, rounding and the
// entry-field conversions.
//
// Point notation: decimal ".", thousands ",". Local notation ("W"): the decimal
// separator of the current QLocale, thousands "," when that is ".", else ".".
// Pictures: "0" always writes a digit, "#" only when the value has one there, "."
// is the decimal point, "," between integer placeholders groups by thousands, "\"
// makes the next character literal; a second section after ";" formats negative
// values (with its own "-").

#include "core/money.h"
#include "core/value.h"

#include <QList>
#include <QString>
#include <optional>

namespace qz_stdfu_mod {

// Formats through the picture, always in point notation.
QString FormatNumber(double value, const QString& picture);
QString FormatNumber(Money value, const QString& picture);
QString FormatNumber(const QzValue& value, const QString& picture);
// FormatNumber of a running total, or Money::outOfRangeText() once the total went beyond
// the amounts the system holds (addInto() refused a sum).
QString FormatTotal(Money total, bool outOfRange, const QString& picture);
// Formats through the picture with the decimal and thousands symbols of the default QLocale
// (the machine's regional settings), for the few texts that follow them.
QString FormatNumberLocal(const QzValue& value, const QString& picture);
// FormatNumber right-aligned with blanks to the picture's length (cut at the left).
QString FormatRight(double value, const QString& picture);
QString FormatRight(Money value, const QString& picture);

// The number in exactly `length` characters with `decimals` decimals, fewer when it
// does not fit (see StrEx); a text value comes back unchanged.
QString Str(const QzValue& value, int length, int decimals);
QString StrLocal(const QzValue& value, int length, int decimals);
QString StrEx(const QzValue& value, int length, int decimals, bool pointNotation);

// L - 1 "#", then "0" (no decimals) or "0." and d "0".
QString NumberPicture(int length, int decimals);
// The local decimal separator (from the default QLocale).
QString DecimalSeparator();
// Converts a number text between notations ("." point, "W" local, any other
// character c: decimal c, thousands "," when c is "." else ".").
QString ConvertSeparators(const QString& source, const QString& target, const QString& text);

// The leading number of a text in point notation: blanks are ignored wherever they
// stand; sign, digits, one "." and an exponent are read up to the first character
// that cannot continue the number. No number gives 0.
double LeadingNumber(const QString& text);
double TextToValue(const QString& text, const QString& notation);
qint16 TextToInteger(const QString& text);
qint32 TextToLong(const QString& text);

// Rounding half up (towards plus infinity) after taking the scaled value to 15
// significant digits; decimals may be negative (tens, hundreds...).
double Round(double value, int decimals);
Money Round(Money value, int decimals);
// Half to even on the magnitude, sign restored.
double RoundAbsolute(double value, int decimals);
// Cut towards zero to `decimals` places.
double TruncateDecimals(double value, int decimals);
double TruncateDecimals(const QString& localText, int decimals);
Money TruncateDecimals(Money value, int decimals);
double Truncate(double value, double decimals);

// The key filters of entry fields (character codes of typed keys).
// A control key: a code below 32 (Backspace, Tab, Enter, Esc...).
bool IsControlKey(int characterCode);
// What a number field lets through: the digits, '.', ',', '-' and the control keys.
bool IsNumberKey(int characterCode);

} // namespace qz_stdfu_mod

namespace QZ_AXFUN {

// Reading an entry field back when it is left. A field of `length` characters with
// `decimals` decimals holds values v with -10^(a-1) < v < 10^a, a = length when
// decimals <= 0, else length - decimals - 1. A value beyond becomes the field's
// largest or smallest value with a beep; a text that is no number (or does not fit
// the type) gives 0 without a beep. The decimal members cut to `decimals` places.
qint16 EditToInteger(const QString& text, int length, int decimals = 0);
qint32 EditToLong(const QString& text, int length, int decimals = 0);
// Point notation. A text without "." whose last "," is followed by digits takes
// that "," as its decimal point, so a decimal comma never multiplies the amount;
// only exactly three digits in a field with fewer than three decimals make it a
// thousands separator ("1,234" is 1234 in a 2-decimal field). A "," after the
// last "." is the decimal point of a text grouped by points ("1.234,56").
Money EditToDecimal(const QString& text, int length, int decimals);
float EditToSingle(const QString& text, int length, int decimals);
double EditToDouble(const QString& text, int length, int decimals);

// Local notation, read as a whole number (nearest, halves to even) of the type; a beep when
// the value is at least 10^digits or at most -10^(digits-1), and the value comes back as
// read, not clamped. A text that is no number or does not fit the type gives 0 without a beep.
qint16 EditToIntegerUnclamped(const QString& text, int digits);
qint32 EditToLongUnclamped(const QString& text, int digits);

// The value cut to `decimals` places towards minus infinity: -1.25 to one place is -1.3,
// 2.789 to two places 2.78; no decimals (or fewer) cut to the whole number below. The value
// is taken as the number it is written as (a float to its shortest text, a double to 15
// significant digits), so 2.3 to one place stays 2.3.
float FloorSingle(float value, int decimals);
double FloorDouble(double value, int decimals);
// The same on an amount, exactly; nothing when the whole number below lies beyond the
// amounts the type holds.
std::optional<Money> FloorCurrency(Money value, int decimals);

// Local notation; beep when beyond the field's size, without clamping; cut to the decimals.
Money LimitCurrency(const QString& text, int length, int decimals);
double LimitDouble(const QString& text, int length, int decimals);
float LimitSingle(const QString& text, int length, int decimals);

// Strips a text formatted by the picture back to its number ("20-12345678-6" and
// "20123456786" through "##-########-0" give the same number).
double ValueFromPicture(const QString& text, const QString& picture);
// From the second element on, the element before the first one >= value; 0 when none.
qint16 ValueBefore(const QList<qint16>& list, qint16 value);
// The word of a transaction mode ("INS", "UPD", "DLT", "DSP") in a language
// (0 the words, 1 English, 2 Spanish, 3 Portuguese, 4 Italian, 5 Chinese).
QString ModeText(int language, const QString& mode);

} // namespace QZ_AXFUN
