#include "declarations/file/file_fields.h"

#include "core/dates.h"

#include <QStringDecoder>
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

// The first `length` characters of `chars`, right-aligned with blanks in `width`, at the
// end of `line`.
void appendRightAligned(QString& line, const char* chars, int length, int width) {
    const qsizetype at = line.size();
    line.resize(at + width);
    QChar* out = line.data() + at;
    std::fill(out, out + (width - length), QChar(u' '));
    out += width - length;
    for (int i = 0; i < length; ++i)
        out[i] = QLatin1Char(chars[i]);
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

Wide powerOfTen(int k) {
    Wide p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

} // namespace

FieldText wholeNumber(qint64 numerator, qint64 denominator, int width) {
    FieldText field;
    field.fits = appendWholeNumber(field.text, numerator, denominator, width);
    return field;
}

bool appendWholeNumber(QString& line, qint64 numerator, qint64 denominator, int width) {
    const Wide n = numerator;
    const Wide d = denominator;
    const bool small = narrow(numerator, denominator);
    char plain[48];
    const int plainLength =
        decimalChars(small ? roundHalfUp(numerator, denominator) : roundHalfUp(n, d), plain);
    char text[48];
    const int surplus =
        decimalChars(small ? floorDivide(numerator, denominator) : floorDivide(n, d), text) - width;
    if (surplus <= 0 && plainLength <= width) {
        appendRightAligned(line, plain, plainLength, width);
        return true;
    }

    int length = plainLength;
    if (surplus > 0) {
        const Wide scale = powerOfTen(surplus);
        length = decimalChars(roundHalfUp(n, d * scale) * scale, text);
    } else {
        std::copy(plain, plain + plainLength, text);
    }
    appendRightAligned(line, text, qMin(length, width), width);
    return plainLength <= width && std::equal(plain, plain + plainLength, text, text + length);
}

qint64 wholeHundredths(Money value) {
    return qint64(roundHalfUp<Wide>(value.raw(), Money::kScale / 100));
}

QString hundredthsText(qint64 hundredths) {
    const Wide magnitude = hundredths < 0 ? -Wide(hundredths) : Wide(hundredths);
    char digits[48];
    const int length = decimalChars(magnitude / 100, digits);
    const int cents = int(magnitude % 100);
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::fromLatin1(digits, length) +
           QLatin1Char('.') + QLatin1Char(char('0' + cents / 10)) + QLatin1Char(char('0' + cents % 10));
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

void appendShortDate(QString& line, QByteArrayView stored) {
    // "yyyy-MM-dd" read by its digits; any other form (a time of day, blanks) as a date
    // read from its text.
    bool digits = stored.size() == 10 && stored[4] == '-' && stored[7] == '-';
    const auto number = [&](int from, int to) {
        int v = 0;
        for (int i = from; i < to; ++i) {
            const char c = stored[i];
            digits = digits && c >= '0' && c <= '9';
            v = v * 10 + (c - '0');
        }
        return v;
    };
    if (!digits) {
        line += shortDate(QzDate::fromStorage(QString::fromUtf8(stored)));
        return;
    }
    const int year = number(0, 4), month = number(5, 7), day = number(8, 10);
    if (!digits) {
        line += shortDate(QzDate::fromStorage(QString::fromUtf8(stored)));
        return;
    }
    // As a date: an invalid day, a year outside 100..9999 and the empty date read empty.
    const QDate d(year, month, day);
    if (!d.isValid() || year < 100 || (year == 100 && month == 1 && day == 1)) return;
    const int yy = year % 100;
    const char text[] = {char('0' + day / 10),   char('0' + day % 10),   '/',
                         char('0' + month / 10), char('0' + month % 10), '/',
                         char('0' + yy / 10),    char('0' + yy % 10)};
    line.append(QLatin1StringView(text, sizeof text));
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

bool fitsInRecord(QStringView text) {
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

bool fitsInRecord(QByteArrayView utf8) {
    if (!isAscii(utf8)) return fitsInRecord(QString::fromUtf8(utf8));
    for (const char c : utf8)
        if (c == '|' || c == '\r' || c == '\n') return false;
    return true;
}

void appendUtf8(QString& line, QByteArrayView utf8) {
    if (isAscii(utf8)) {
        line.append(QLatin1StringView(utf8.data(), utf8.size()));
        return;
    }
    // UTF-8 never takes fewer bytes than UTF-16 takes code units: room for every byte.
    const qsizetype at = line.size();
    line.resize(at + utf8.size());
    QStringDecoder decode(QStringDecoder::Utf8);
    const QChar* end = decode.appendToBuffer(line.data() + at, utf8);
    line.truncate(end - line.constData());
}

} // namespace declaration_file
