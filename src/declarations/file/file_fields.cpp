#include "declarations/file/file_fields.h"

#include "framework/base/dates.h"

#include <QStringEncoder>

#include <algorithm>
#include <limits>

namespace declaration_file {

namespace {

using Wide = __int128;

template <typename Int> Int floorDivide(Int a, Int b) {
    Int q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

// floor(a / b + 1/2), b above 0.
template <typename Int> Int roundHalfUp(Int a, Int b) {
    return floorDivide<Int>(2 * a + b, 2 * b);
}

// Whether a / b, b above 0, can be rounded in 64 bits (2a + b and 2b cannot overflow):
// every value of the file can, and 64-bit division is far cheaper than 128-bit.
bool narrow(qint64 a, qint64 b) {
    constexpr qint64 kBound = qint64(1) << 61;
    return a > -kBound && a < kBound && b < kBound;
}

// The decimal digits of the magnitude of v, last digit first, into `reversed`; their count.
template <typename Int> int reversedDigits(Int v, char* reversed) {
    int n = 0;
    do {
        const int digit = int(v % 10);
        reversed[n++] = char('0' + (digit < 0 ? -digit : digit));
        v /= 10;
    } while (v != 0);
    return n;
}

// The decimal digits of v, with a leading "-" when negative, into `out`; the length.
int decimalChars(Wide v, char* out) {
    char reversed[48];
    const bool negative = v < 0;
    const bool fits64 = v >= std::numeric_limits<qint64>::min() && v <= std::numeric_limits<qint64>::max();
    int n = fits64 ? reversedDigits(qint64(v), reversed) : reversedDigits(v, reversed);
    int length = 0;
    if (negative) out[length++] = '-';
    while (n > 0)
        out[length++] = reversed[--n];
    return length;
}

// The first `length` characters of `chars`, right-aligned with blanks in `width`.
QString rightAligned(const char* chars, int length, int width) {
    QString text(width, u' ');
    QChar* out = text.data() + (width - length);
    for (int i = 0; i < length; ++i)
        out[i] = QLatin1Char(chars[i]);
    return text;
}

Wide powerOfTen(int k) {
    Wide p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

} // namespace

FieldText wholeNumber(qint64 numerator, qint64 denominator, int width) {
    const Wide n = numerator;
    const Wide d = denominator;
    const bool small = narrow(numerator, denominator);
    char plain[48];
    const int plainLength =
        decimalChars(small ? roundHalfUp(numerator, denominator) : roundHalfUp(n, d), plain);
    char text[48];
    const int surplus =
        decimalChars(small ? floorDivide(numerator, denominator) : floorDivide(n, d), text) - width;
    if (surplus <= 0 && plainLength <= width) return {rightAligned(plain, plainLength, width), true};

    int length = plainLength;
    if (surplus > 0) {
        const Wide scale = powerOfTen(surplus);
        length = decimalChars(roundHalfUp(n, d * scale) * scale, text);
    } else {
        std::copy(plain, plain + plainLength, text);
    }
    const bool fits = plainLength <= width && std::equal(plain, plain + plainLength, text, text + length);
    return {rightAligned(text, qMin(length, width), width), fits};
}

QString shortDate(const QzDate& date) {
    if (date.isEmpty()) return QString();
    const QDate day = date.date();
    if (day.year() < 1) return qzdtfun_mod::FormatDate(QzValue(date), QStringLiteral("dd/mm/yy"));
    const int yy = day.year() % 100;
    const char text[] = {char('0' + day.day() / 10),   char('0' + day.day() % 10),   '/',
                         char('0' + day.month() / 10), char('0' + day.month() % 10), '/',
                         char('0' + yy / 10),          char('0' + yy % 10)};
    return QString::fromLatin1(text, sizeof text);
}

QString twoDigitMonth(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

QString withoutOuterBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == u' ')
        ++first;
    while (end > first && text.at(end - 1) == u' ')
        --end;
    return text.mid(first, end - first);
}

bool fitsInRecord(const QString& text) {
    bool plainAscii = true;
    for (const QChar c : text) {
        if (c == u'|' || c == u'\r' || c == u'\n') return false;
        // The C1 controls are no characters of Windows-1252, although the encoder
        // passes some of them through unchanged.
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) return false;
        if (c.unicode() >= 0x80) plainAscii = false;
    }
    if (plainAscii) return true;
    QStringEncoder encode("windows-1252");
    const QByteArray bytes = encode(text);
    return !encode.hasError();
}

} // namespace declaration_file
