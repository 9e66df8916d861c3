/*
 * Formats numbers through pictures, reads number texts in point or local notation, rounds and cuts
 * values, and converts entry-field texts back to values. Every path goes through
 * qz_decimal::Decimal: decimalOf() or a parse turns the input into a Decimal, it is rounded or cut
 * there, and only then is it formatted or converted to Money, float or double. Formatting runs
 * sectionsOf() to split the picture into tokens, formatDecimal() to pick the section and the sign,
 * and formatSection() to lay out the digits. The entry readers parse with readLocal() or
 * readPointEntry(), measure the value against the field with beyond(), then beep, clamp and cut in
 * clampAndCut().
 */
#include "core/numbers.h"

#include "core/beep.h"
#include "core/decimal_text.h"
#include "core/texts.h"

#include <QLocale>
#include <charconv>
#include <cmath>

using qz_decimal::Decimal;

namespace {

// ---- The picture language -------------------------------------------------

struct Token {
    // Literal keeps its character in ch for output; the other kinds also keep theirs, which
    // formatSection writes when a Point or Comma stands as text after the decimal point.
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QChar ch;
    bool isDigit() const { return kind == Zero || kind == Hash; }
};

// There is always at least one section, even for an empty picture. A backslash as the last
// character is dropped. For example, "#,##0.00;(#,##0.00)" gives two sections, the second holding
// "(" and ")" as literals.
QList<QList<Token>> sectionsOf(const QString& picture) {
    QList<QList<Token>> sections(1);
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == u'\\') {
            if (i + 1 < picture.size()) sections.last().append({Token::Literal, picture[++i]});
        } else if (c == u';') {
            // At a second ";" the rest of the picture is skipped, not just the third section's
            // separator.
            if (sections.size() == 2) break; // a third section is not used
            sections.append(QList<Token>());
        } else if (c == u'0') {
            sections.last().append({Token::Zero, c});
        } else if (c == u'#') {
            sections.last().append({Token::Hash, c});
        } else if (c == u'.') {
            sections.last().append({Token::Point, c});
        } else if (c == u',') {
            sections.last().append({Token::Comma, c});
        } else {
            sections.last().append({Token::Literal, c});
        }
    }
    return sections;
}

// Only the first Point counts; a later "." in the same section is written as plain text after the
// point.
int pointIndex(const QList<Token>& section) {
    for (int i = 0; i < section.size(); ++i)
        if (section[i].kind == Token::Point) return i;
    return -1;
}

// Counts every digit placeholder after the first point, even past literals: "0.0#%" gives 2.
int decimalsOf(const QList<Token>& section) {
    const int p = pointIndex(section);
    if (p < 0) return 0;
    int n = 0;
    for (int i = p + 1; i < section.size(); ++i)
        if (section[i].isDigit()) ++n;
    return n;
}

// Formats a non-negative value already rounded to the section's decimals.
QString formatSection(const Decimal& v, QList<Token> section, QChar dec, QChar thousands) {
    // fracPart starts with the point token itself, so the fraction loop writes the decimal symbol
    // first.
    int p = pointIndex(section);
    QList<Token> intPart = p < 0 ? section : section.mid(0, p);
    const QList<Token> fracPart = p < 0 ? QList<Token>() : section.mid(p);

    // "," between two digit placeholders of the integer part asks for grouping.
    bool group = false;
    // These bounds decide which commas group: only a comma strictly between the first and last
    // integer placeholder does.
    int leftmost = -1, rightmost = -1;
    for (int i = 0; i < intPart.size(); ++i)
        if (intPart[i].isDigit()) {
            if (leftmost < 0) leftmost = i;
            rightmost = i;
        }
    // "#,##0" turns grouping on. In "0," or ",0" the comma stands outside the placeholders and is
    // written as a literal comma. A grouping comma is relabelled Point so the output loop, which
    // writes only Literal and digit tokens, skips it.
    for (int i = 0; i < intPart.size(); ++i) {
        if (intPart[i].kind != Token::Comma) continue;
        if (i > leftmost && i < rightmost) {
            group = true;
            intPart[i].kind = Token::Point; // marker: not written
        } else {
            intPart[i].kind = Token::Literal;
        }
    }
    // For a picture such as ".00" a hidden "#" is added before the point, so 12.5 still shows
    // "12.50"; being "#", it writes nothing for a zero integer part.
    if (leftmost < 0) { // no integer placeholder: digits go just before the point
        intPart.append({Token::Hash, u'#'});
        leftmost = intPart.size() - 1;
    }

    const QString digits = v.integerDigits();
    int remaining = digits.size();
    int written = 0;
    QString out;
    // Output is built right to left. A separator is prepended before every fourth, seventh, ...
    // digit, so 1234567 through "#,##0" gives "1,234,567".
    auto put = [&](QChar d) {
        if (group && written > 0 && written % 3 == 0) out.prepend(thousands);
        out.prepend(d);
        ++written;
    };
    // The leftmost placeholder takes all remaining digits, so a value wider than the picture is
    // never cut: 12345 through "#0" gives "12345". Inner placeholders take one digit each, and a
    // "0" with no digit left writes "0".
    for (int i = intPart.size() - 1; i >= 0; --i) {
        const Token& t = intPart[i];
        if (t.kind == Token::Literal) {
            out.prepend(t.ch);
        } else if (t.isDigit()) {
            if (i == leftmost) {
                if (remaining == 0 && t.kind == Token::Zero) put(u'0');
                while (remaining > 0)
                    put(digits[--remaining]);
            } else if (remaining > 0) {
                put(digits[--remaining]);
            } else if (t.kind == Token::Zero) {
                put(u'0');
            }
        }
    }

    // v was already rounded to this count, and each fraction placeholder consumes exactly one of
    // these digits in order.
    const QString fraction = v.fractionDigits(decimalsOf(section));
    int next = 0;
    bool pointDone = false;
    for (const Token& t : fracPart) {
        if (t.kind == Token::Point && !pointDone) {
            out += dec;
            pointDone = true;
        } else if (t.isDigit()) {
            out += fraction[next++];
        } else {
            out += t.ch;
        }
    }
    return out;
}

// A non-negative value uses the first section. A negative one is rounded on its magnitude and uses
// the second section without an added sign, so the section supplies any "-" or brackets. With one
// section, "-" is prepended.
QString formatDecimal(const Decimal& value, const QString& picture, QChar dec, QChar thousands) {
    const QList<QList<Token>> sections = sectionsOf(picture);
    if (!value.neg)
        return formatSection(value.roundedHalfAway(decimalsOf(sections[0])), sections[0], dec, thousands);
    Decimal mag = value;
    mag.neg = false;
    const QList<Token>& negative = sections.size() > 1 ? sections[1] : sections[0];
    const Decimal r = mag.roundedHalfAway(decimalsOf(negative));
    // A negative value that rounds to zero is written as zero, without a sign.
    if (r.isZero()) return formatSection(Decimal(), sections[0], dec, thousands);
    const QString text = formatSection(r, negative, dec, thousands);
    return sections.size() > 1 ? text : u'-' + text;
}

// Money converts exactly. A double that Decimal cannot take gives 0. True is -1 and false 0. A
// date is its serial number, and every other kind is 0.
Decimal decimalOf(const QzValue& v) {
    if (v.isMoney()) return Decimal::fromMoney(v.money());
    if (v.isNumber()) return Decimal::fromDouble(v.number()).value_or(Decimal());
    if (v.isBool()) return Decimal::fromInteger(v.boolean() ? -1 : 0);
    if (v.isDate()) return Decimal::fromDouble(v.date().serial()).value_or(Decimal());
    return Decimal();
}

QChar localDecimal() {
    return qz_stdfu_mod::DecimalSeparator().at(0);
}

// The thousands separator read is whichever of "." and "," is not the local decimal.
std::optional<Decimal> readLocal(const QString& text) {
    const QChar dec = localDecimal();
    return qz_decimal::parse(text, dec, dec == u'.' ? u',' : u'.');
}

// Reads the leading number of a text (blanks ignored) in point notation.
Decimal leadingDecimal(const QString& text) {
    QString t;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') t += c;
    int i = 0;
    QString num;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) num += t[i++];
    bool point = false;
    while (i < t.size() && (t[i].isDigit() || (t[i] == u'.' && !point))) {
        if (t[i] == u'.') point = true;
        num += t[i++];
    }
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        int j = i + 1;
        QString e = QStringLiteral("E");
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) e += t[j++];
        const int start = j;
        while (j < t.size() && t[j].isDigit())
            e += t[j++];
        if (j > start) num += e;
    }
    return qz_decimal::parse(num, u'.', QChar(0xFFFF)).value_or(Decimal());
}

// ---- Field sizes ------------------------------------------------------------

int integerPlaces(int length, int decimals) {
    // One place goes to the point: length 8 with 2 decimals leaves 5 integer places.
    return decimals <= 0 ? length : length - decimals - 1;
}

enum class Beyond { No, Above, Below };

// With at least one integer place the check counts integer digits; a negative value loses one
// place to its sign. For a = 3, 999 fits and 1000 is Above; -99 fits and -100 is Below. When the
// field has no integer place (a <= 0), powers of ten in double decide: for a = 0, any v >= 1 or v
// <= -0.1 is beyond.
Beyond beyond(const Decimal& v, int a) {
    if (a >= 1) {
        if (!v.neg && v.integerLength() > a) return Beyond::Above;                // v >= 10^a
        if (v.neg && !v.isZero() && v.integerLength() >= a) return Beyond::Below; // v <= -10^(a-1)
        return Beyond::No;
    }
    const double d = v.toDouble();
    if (d >= std::pow(10.0, a)) return Beyond::Above;
    if (d <= -std::pow(10.0, a - 1)) return Beyond::Below;
    return Beyond::No;
}

// Largest (or smallest) value of a field: a nines, decimals nines after the point.
Decimal fieldLimit(int a, int decimals, bool below) {
    // A negative limit has one place fewer for the sign. For a = 5 with 2 decimals the limits are
    // 99999.99 and -9999.99.
    const int places = below ? a - 1 : a;
    const QString text = (below ? QStringLiteral("-") : QString()) + QString(qMax(places, 0), u'9') +
                         (decimals > 0 ? u'.' + QString(decimals, u'9') : QString());
    // With no integer place and no decimals the text would be "" or "-", so "0" is parsed instead.
    return qz_decimal::parse(text.size() > 1 || places > 0 ? text : QStringLiteral("0"), u'.', u',')
        .value_or(Decimal());
}

// The common rule of the decimal entry members on an already read value.
Decimal clampAndCut(const Decimal& v, int length, int decimals, bool clamp) {
    // Every out-of-range value beeps. With clamp set, the field's limit is returned as is; it
    // already has exactly `decimals` nines. Otherwise the value is kept and cut towards zero, and
    // negative decimals cut to whole units.
    const int a = integerPlaces(length, decimals);
    const Beyond b = beyond(v, a);
    if (b != Beyond::No) {
        Beep::beep();
        if (clamp) return fieldLimit(a, decimals, b == Beyond::Below);
    }
    return v.truncated(qMax(decimals, 0));
}

// A decimal comma typed in a money field: "12,56" is 12.56, never 1256. When only
// digits follow the last "," and no "." comes after it, that "," is the decimal
// point, unless the text has no "." and exactly three digits follow in a field with
// fewer than three decimals: then it groups thousands ("1,234" is 1234 in a
// 2-decimal field, 1.234 in a 3-decimal one). With "." before it, the points group
// thousands: "1.234,56" is 1234.56.
QString decimalCommaAsPoint(const QString& text, int decimals) {
    // Traced: "12,56" becomes "12.56". "1,234" with 2 decimals comes back unchanged, and the
    // point-notation parse reads the comma as grouping: 1234. "1.234,56" becomes "1,234,56", then
    // "1,234.56". A converted text comes back trimmed; an unconverted one comes back exactly as
    // given.
    const QString t = text.trimmed();
    const int c = t.lastIndexOf(u',');
    // A "." after the last "," means point notation as typed, as in "1,234.56".
    if (c < 0 || t.lastIndexOf(u'.') > c) return text; // point notation
    const QString after = t.mid(c + 1);
    // A trailing comma ("12,") or any non-digit after it leaves the text to the parse as typed.
    if (after.isEmpty()) return text;
    for (QChar ch : after)
        if (!ch.isDigit()) return text;
    const bool pointsGroup = t.contains(u'.');
    if (!pointsGroup && after.size() == 3 && decimals < 3) return text;
    QString out = t;
    out.replace(u'.', u',');
    out[c] = u'.';
    return out;
}

std::optional<Decimal> readPointEntry(const QString& text, int decimals) {
    return qz_decimal::parse(decimalCommaAsPoint(text, decimals), u'.', u',');
}

} // namespace

// ---- qz_stdfu_mod -------------------------------------------------------------

namespace qz_stdfu_mod {

// Negative codes also count as control keys.
bool IsControlKey(int characterCode) {
    return characterCode < 32;
}

bool IsNumberKey(int characterCode) {
    return (characterCode >= '0' && characterCode <= '9') || characterCode == '.' || characterCode == ',' ||
           characterCode == '-' || IsControlKey(characterCode);
}

// The double is wrapped so it takes the same number path as a QzValue.
QString FormatNumber(double value, const QString& picture) {
    return FormatNumber(QzValue(value), picture);
}

// Money keeps all four decimals exactly up to the rounding to the picture's places.
QString FormatNumber(Money value, const QString& picture) {
    return formatDecimal(Decimal::fromMoney(value), picture, u'.', u',');
}

QString FormatTotal(Money total, bool outOfRange, const QString& picture) {
    return outOfRange ? Money::outOfRangeText() : FormatNumber(total, picture);
}

// A null value gives an empty text. A text value is read in local notation and formatted in point
// notation; a text that is no number is returned unchanged.
QString FormatNumber(const QzValue& value, const QString& picture) {
    if (value.isNull()) return {};
    if (value.isText()) {
        const auto d = readLocal(value.text());
        return d ? formatDecimal(*d, picture, u'.', u',') : value.text();
    }
    return formatDecimal(decimalOf(value), picture, u'.', u',');
}

// Null and text values keep point-notation output. If the locale gives an empty symbol, "." or ","
// is used instead.
QString FormatNumberLocal(const QzValue& value, const QString& picture) {
    if (value.isNull() || value.isText()) return FormatNumber(value, picture);
    const QLocale here;
    const QString dec = here.decimalPoint(), group = here.groupSeparator();
    return formatDecimal(decimalOf(value), picture, dec.isEmpty() ? QChar(u'.') : dec.at(0),
                         group.isEmpty() ? QChar(u',') : group.at(0));
}

QString FormatRight(double value, const QString& picture) {
    return qz_strf_mod::PadLeft(FormatNumber(value, picture), picture.size());
}

QString FormatRight(Money value, const QString& picture) {
    return qz_strf_mod::PadLeft(FormatNumber(value, picture), picture.size());
}

// For length 8 and 2 decimals this gives "#######0.00": 7 "#" plus "0.00", wider than 8
// characters. StrEx fits the result to its length afterwards.
QString NumberPicture(int length, int decimals) {
    return QString(qMax(length - 1, 0), u'#') +
           (decimals <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0'));
}

QString Str(const QzValue& value, int length, int decimals) {
    return StrEx(value, length, decimals, true);
}

QString StrLocal(const QzValue& value, int length, int decimals) {
    return StrEx(value, length, decimals, false);
}

// c is the number of decimals that fits. Say the general text of 1234.5678 is "1234.5678" (9
// characters), w = 4 and f = 4. For length 8 and 4 decimals, need is 9 > 8 and length >= w + 2, so
// c = 8 - 4 - 1 = 3, giving "1234.568". When length < w, c is negative and the value rounds to
// tens, hundreds...; a result that is still too long is then cut from the left by text.left().
QString StrEx(const QzValue& value, int length, int decimals, bool pointNotation) {
    if (value.isText()) return value.text();
    const Decimal v = decimalOf(value);
    // g: the general text; w: the length of the general text of floor(v).
    const QString g = v.toPlainText();
    // floor() keeps a negative value's sign in w: -1.5 floors to -2, whose text "-2" has width 2.
    const int w = v.floored(0).toPlainText().size();
    const int f = g.size() > w ? g.size() - w - 1 : 0;
    const int need = g.size() - f + decimals;
    int c = decimals;
    if (need > length) {
        if (length >= w + 2)
            c = length - w - 1;
        else if (length < w)
            c = length - w;
        else
            c = 0;
    }
    QString text;
    const QString picture = NumberPicture(length, c);
    // Money is rounded exactly; every other value goes through the double Round and its 15-digit
    // step.
    if (value.isMoney()) {
        text = FormatNumber(Round(value.money(), c), picture);
    } else {
        text = FormatNumber(Round(v.toDouble(), c), picture);
    }
    // The point-notation result is converted afterwards, so grouping and decimal symbols swap
    // together.
    if (!pointNotation) text = ConvertSeparators(QStringLiteral("."), QStringLiteral("W"), text);
    if (text.size() > length) return text.left(length);
    return text.rightJustified(length, u' ');
}

// Formats 0.5 with the default locale and takes the character after the leading digit. If the text
// is a single character or its second character is a digit, the first character is taken instead.
QString DecimalSeparator() {
    const QString half = QLocale().toString(0.5);
    if (half.size() > 1 && !half[1].isDigit()) return half.mid(1, 1);
    return half.left(1);
}

// Each notation's thousands symbol is whichever of "." and "," is not its decimal. First every
// source thousands symbol becomes the target's. Then only the first source decimal after the last
// replaced one is converted. Traced "1.234,56" from "," to ".": the "." at 1 becomes ",", giving
// "1,234,56" with pos 2, and the "," at 5 becomes ".", giving "1,234.56". Starting at pos keeps
// the freshly written thousands symbols from being taken as the decimal.
QString ConvertSeparators(const QString& source, const QString& target, const QString& text) {
    // Both local: returned without reading the locale.
    if (source == u"W" && target == u"W") return text;
    auto resolve = [](const QString& code) -> QChar {
        if (code == u"W") return localDecimal();
        return code.isEmpty() ? QChar(u'.') : code[0];
    };
    const QChar sd = resolve(source), td = resolve(target);
    if (sd == td) return text;
    const QChar st = sd == u'.' ? u',' : u'.';
    const QChar tt = td == u'.' ? u',' : u'.';
    QString out = text;
    int pos = 0;
    for (int i = 0; i < out.size(); ++i)
        if (out[i] == st) {
            out[i] = tt;
            pos = i + 1;
        }
    const int j = out.indexOf(sd, pos);
    if (j >= 0) out[j] = td;
    return out;
}

double LeadingNumber(const QString& text) {
    return leadingDecimal(text).toDouble();
}

// The text is first brought to point notation, then read by LeadingNumber.
double TextToValue(const QString& text, const QString& notation) {
    return LeadingNumber(ConvertSeparators(notation, QStringLiteral("."), text));
}

// A value outside the qint16 range, or no number, gives 0.
qint16 TextToInteger(const QString& text) {
    return qint16(leadingDecimal(text).toInteger(-32768, 32767).value_or(0));
}

qint32 TextToLong(const QString& text) {
    return qint32(leadingDecimal(text).toInteger(INT32_MIN, INT32_MAX).value_or(0));
}

// Scales by 10^|decimals| (multiplying for places, dividing for tens, hundreds...), adds 0.5,
// takes the result to Decimal and floors it. For -2.5 at 0 places that is -2.0, floored to -2:
// halves go towards plus infinity. Taking the scaled value to Decimal first makes a binary value
// just under a half, such as 2.345 * 100, count as the half. If Decimal cannot take it, the value
// comes back unchanged.
double Round(double value, int decimals) {
    const double p = std::pow(10.0, std::abs(decimals));
    const double s = (decimals >= 0 ? value * p : value / p) + 0.5;
    const auto d = Decimal::fromDouble(s);
    if (!d) return value;
    const Decimal fl = d->floored(0); // floor of the 15-digit value
    const double whole = fl.toDouble();
    return decimals >= 0 ? whole / p : whole * p;
}

// A result that Money cannot hold leaves the value unchanged.
Money Round(Money value, int decimals) {
    return Decimal::fromMoney(value).roundedHalfUp(decimals).toMoney().value_or(value);
}

double RoundAbsolute(double value, int decimals) {
    const double p = std::pow(10.0, decimals);
    const double r = std::nearbyint(std::fabs(value) * p) / p;
    return value < 0 ? -r : r;
}

// A value Decimal cannot take comes back unchanged; negative decimals cut to whole units.
double TruncateDecimals(double value, int decimals) {
    const auto d = Decimal::fromDouble(value);
    return d ? d->truncated(qMax(decimals, 0)).toDouble() : value;
}

// A text that is no number gives 0.
double TruncateDecimals(const QString& localText, int decimals) {
    const auto d = readLocal(localText);
    return d ? d->truncated(qMax(decimals, 0)).toDouble() : 0.0;
}

Money TruncateDecimals(Money value, int decimals) {
    return *value.truncatedTo(qMax(decimals, 0)); // no negative places: never refused
}

// The decimals are floored first, so 1.9 counts as 1, and -0.5 becomes -1 and so cuts to whole
// units.
double Truncate(double value, double decimals) {
    return TruncateDecimals(value, int(std::floor(decimals)));
}

} // namespace qz_stdfu_mod

// ---- QZ_AXFUN -----------------------------------------------------------------

namespace QZ_AXFUN {

namespace {
// A local-notation text as the nearest whole number of [lo, hi]; nothing when it is no
// number or does not fit.
std::optional<qint64> readWhole(const QString& text, qint64 lo, qint64 hi) {
    // Range is checked after reading, so a value outside [lo, hi] gives nothing rather than being
    // clamped.
    const auto d = readLocal(text);
    if (!d) return std::nullopt;
    return d->toInteger(lo, hi);
}

// top is 10^length. For length 3, 1500 becomes 999 and -150 becomes -99, each with a beep. The
// qMin and qMax with hi and lo keep the limit inside the type.
qint64 editToWhole(const QString& text, int length, qint64 lo, qint64 hi) {
    const auto v = readWhole(text, lo, hi);
    if (!v) return 0;
    qint64 top = 1;
    for (int i = 0; i < length; ++i)
        top *= 10;
    if (*v >= top) {
        Beep::beep();
        return qMin(top - 1, hi);
    }
    if (*v <= -top / 10) {
        Beep::beep();
        return qMax(-(top / 10 - 1), lo);
    }
    return *v;
}

// Whether a whole number lies beyond a field of `digits` digits: at least 10^digits, or at
// most -10^(digits-1) (with no digits, any value but 0).
bool beyondDigits(qint64 v, int digits) {
    // Uses the same bounds as editToWhole, with the sign taking one digit: for 3 digits, 1000 and
    // -100 are beyond.
    if (digits <= 0) return v != 0;
    if (digits > 18) return false; // beyond every value of 64 bits
    qint64 top = 1;
    for (int i = 0; i < digits; ++i)
        top *= 10;
    return v >= top || v <= -(top / 10);
}

// Same reading as editToWhole, but the value read is returned even when the beep sounds.
qint64 editToWholeUnclamped(const QString& text, int digits, qint64 lo, qint64 hi) {
    const auto v = readWhole(text, lo, hi);
    if (!v) return 0;
    if (beyondDigits(*v, digits)) Beep::beep();
    return *v;
}

// The number a binary value is written as, cut towards minus infinity.
std::optional<Decimal> flooredDecimal(std::optional<Decimal> value, int decimals) {
    if (!value) return std::nullopt;
    return value->floored(qMax(decimals, 0));
}

} // namespace

qint16 EditToIntegerUnclamped(const QString& text, int digits) {
    return qint16(editToWholeUnclamped(text, digits, -32768, 32767));
}

qint32 EditToLongUnclamped(const QString& text, int digits) {
    return qint32(editToWholeUnclamped(text, digits, INT32_MIN, INT32_MAX));
}

// std::to_chars writes the float's shortest round-trip text, so 2.3f floors as "2.3" and not as
// its slightly smaller binary value. A non-finite value, or a failed parse, returns the value
// unchanged.
float FloorSingle(float value, int decimals) {
    if (!std::isfinite(value)) return value;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    const QString shortest = QString::fromLatin1(buffer, written.ptr - buffer);
    const auto d = flooredDecimal(qz_decimal::parse(shortest, u'.', QChar(0xFFFF)), decimals);
    return d ? float(d->toDouble()) : value;
}

double FloorDouble(double value, int decimals) {
    const auto d = flooredDecimal(Decimal::fromDouble(value), decimals);
    return d ? d->toDouble() : value;
}

// unit is the step in ten-thousandths: 10^(4 - decimals), with negative decimals counted as 0, so
// it is at most 10000. Division cuts towards zero, so a negative value with a remainder steps one
// unit down. For -1.25 (raw -12500) to one place, unit = 1000, whole = -12 then -13, giving
// -13000, which is -1.3. INT64_MIN is refused as well, keeping the result within the symmetric
// range that Money holds.
std::optional<Money> FloorCurrency(Money value, int decimals) {
    if (decimals >= 4) return value;
    int64_t unit = 1;
    for (int i = qMax(decimals, 0); i < 4; ++i)
        unit *= 10;
    int64_t whole = value.raw() / unit;
    if (value.raw() % unit != 0 && value.raw() < 0) --whole;
    int64_t raw = 0;
    if (__builtin_mul_overflow(whole, unit, &raw) || raw == INT64_MIN) return std::nullopt;
    return Money::fromRaw(raw);
}

// The decimals parameter is ignored: whole-number fields have none.
qint16 EditToInteger(const QString& text, int length, int) {
    return qint16(editToWhole(text, length, -32768, 32767));
}

qint32 EditToLong(const QString& text, int length, int) {
    return qint32(editToWhole(text, length, INT32_MIN, INT32_MAX));
}

// Money holds four decimals, so at most four places are cut. A text that Money cannot hold gives 0
// before any range check.
Money EditToDecimal(const QString& text, int length, int decimals) {
    const auto d = readPointEntry(text, decimals);
    if (!d || !d->toMoney()) return Money();
    return clampAndCut(*d, length, qMin(decimals, 4), true).toMoney().value_or(Money());
}

// A magnitude above 3.4e38, near the float maximum, gives 0 like a non-number.
float EditToSingle(const QString& text, int length, int decimals) {
    const auto d = readPointEntry(text, decimals);
    if (!d || std::fabs(d->toDouble()) > 3.4e38) return 0.0f;
    return float(clampAndCut(*d, length, decimals, true).toDouble());
}

double EditToDouble(const QString& text, int length, int decimals) {
    const auto d = readPointEntry(text, decimals);
    if (!d || !std::isfinite(d->toDouble())) return 0.0;
    return clampAndCut(*d, length, decimals, true).toDouble();
}

// Same as EditToDecimal, but in local notation and without clamping.
Money LimitCurrency(const QString& text, int length, int decimals) {
    const auto d = readLocal(text);
    if (!d || !d->toMoney()) return Money();
    return clampAndCut(*d, length, qMin(decimals, 4), false).toMoney().value_or(Money());
}

double LimitDouble(const QString& text, int length, int decimals) {
    const auto d = readLocal(text);
    if (!d || !std::isfinite(d->toDouble())) return 0.0;
    return clampAndCut(*d, length, decimals, false).toDouble();
}

float LimitSingle(const QString& text, int length, int decimals) {
    const auto d = readLocal(text);
    if (!d || std::fabs(d->toDouble()) > 3.4e38) return 0.0f;
    return float(clampAndCut(*d, length, decimals, false).toDouble());
}

// Walks the picture and text together. "0" and "." take one text character whatever it is, while
// "#" takes one only when it is a digit. "," skips one non-digit text character. "\" takes
// nothing, and the character after it is then handled by its own rule. Any other picture character
// skips a matching text character. Traced: "20-12345678-6" through "##-########-0" collects
// "20123456786"; the unformatted text gives the same, because the "-" placeholders match nothing
// and consume nothing.
double ValueFromPicture(const QString& text, const QString& picture) {
    QString taken;
    int pos = 0;
    auto at = [&](int i) { return i < text.size() ? text[i] : QChar(); };
    auto isDigitOrEnd = [&](int i) { return i >= text.size() || text[i].isDigit(); };
    for (QChar p : picture) {
        if (p == u'0' || p == u'.') {
            if (pos < text.size()) taken += text[pos];
            ++pos;
        } else if (p == u'#') {
            if (isDigitOrEnd(pos)) {
                if (pos < text.size()) taken += text[pos];
                ++pos;
            }
        } else if (p == u',') {
            if (!isDigitOrEnd(pos)) ++pos;
        } else if (p == u'\\') {
            // stays
        } else if (pos < text.size() && at(pos) == p) {
            ++pos;
        }
    }
    return qz_stdfu_mod::LeadingNumber(taken);
}

// The first element is never compared, only returned. For {10, 20, 30}, value 5 gives 10, 25 gives
// 20 and 35 gives 0; a list of fewer than two elements gives 0.
qint16 ValueBefore(const QList<qint16>& list, qint16 value) {
    for (int i = 1; i < list.size(); ++i)
        if (list[i] >= value) return list[i - 1];
    return 0;
}

QString ModeText(int language, const QString& mode) {
    static const char* const words[6][4] = {
        {"INS", "UPD", "DLT", "DSP"},
        {"Add", "Update", "Delete", "Display"},
        {"Inserta", "Actualiza", "Elimina", "Visualizar"},
        {"Inserir", "Atualizar", "Eliminar", "Visualizar"},
        {"Inserim.", "Variazione", "Eliminaz", "Visualizzare"},
        {"新増", "更改", "删除", "顕示"},
    };
    static const QStringList modes = {"INS", "UPD", "DLT", "DSP"};
    // An unknown mode falls back to the last column.
    int column = modes.indexOf(mode);
    if (column < 0) column = 3;
    if (language < 0 || language > 5) return {};
    return QString::fromUtf8(words[language][column]);
}

} // namespace QZ_AXFUN
