/*
 * Fixed-point money kept as a raw 64-bit count of ten-thousandths. Products and quotients are
 * worked out in 128 bits and rounded half away from zero by divRoundHalfAway. parse turns decimal
 * text into raw units; rounded, truncatedTo and toString reduce the precision; fromDouble and
 * toPlainString go through qz_decimal::Decimal.
 */
#include "framework/base/money.h"

#include "framework/base/decimal_text.h"

// The sign of b is moved onto a, then a remainder of at least half of b moves the quotient one
// step away from zero; e.g. -7/2 gives q -3 and r 1, and 2 >= 2 makes it -4.
int64_t divRoundHalfAway(__int128 a, __int128 b) {
    if (b < 0) { a = -a; b = -b; }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) r = -r;
    if (2 * r >= b) q += (a < 0) ? -1 : 1;
    return static_cast<int64_t>(q);
}

// 10^n for n >= 0; n <= 0 gives 1.
static int64_t pow10i(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

std::optional<Money> Money::parse(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    // The sign is optional, and '+' leaves neg false.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) neg = t[i++] == u'-';
    __int128 whole = 0;
    int digits = 0;
    while (i < t.size() && t[i].isDigit()) {
        whole = whole * 10 + t[i++].digitValue();
        // Text with more than 18 integer digits is refused.
        if (++digits > 18) return std::nullopt;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            // Fraction digits past the 18th are stepped over but dropped, so only the first 18
            // take part in the rounding.
            if (fracDigits < 18) { frac = frac * 10 + t[i].digitValue(); ++fracDigits; }
            ++i;
            ++digits;
        }
    }
    // Trailing characters, or no digit at all ("", "-", "."), make the text invalid; ".5" passes
    // with a whole part of 0.
    if (i != t.size() || digits == 0) return std::nullopt;
    __int128 raw = whole * kScale;
    // Example "1.23456": fracDigits is 5, frac 23456 divided by 10 rounds to 2346, and raw is
    // 10000 + 2346 = 12346.
    if (fracDigits <= 4) raw += frac * pow10i(4 - fracDigits);
    else raw += divRoundHalfAway(frac, pow10i(fracDigits - 4));
    return Money(static_cast<int64_t>(neg ? -raw : raw));
}

Money Money::rounded(int decimals) const {
    if (decimals >= 4) return *this;
    const int64_t step = pow10i(4 - decimals);
    // At 2 decimals the step is 100: raw 12350 gives 123 remainder 50, which rounds to 124, so the
    // result is 12400.
    return Money(divRoundHalfAway(raw_, step) * step);
}

Money Money::truncatedTo(int decimals) const {
    if (decimals >= 4) return *this;
    const int64_t step = pow10i(4 - decimals);
    // Integer division truncates toward zero, so negatives move up: raw -12399 at 2 decimals gives
    // -12300.
    return Money(raw_ / step * step);
}

QString Money::toString(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const int64_t scaled = divRoundHalfAway(raw_, pow10i(4 - decimals));
    const bool neg = scaled < 0;
    // The magnitude is computed as -(scaled+1)+1 in unsigned arithmetic, so the most negative
    // int64 does not overflow when negated.
    const uint64_t mag = neg ? uint64_t(-(scaled + 1)) + 1 : uint64_t(scaled);
    const uint64_t p = uint64_t(pow10i(decimals));
    QString s = QString::number(mag / p);
    // The remainder is left-padded with zeros, so scaled 12005 at 2 decimals prints 120.05.
    if (decimals > 0) s += u'.' + QString::number(mag % p).rightJustified(decimals, u'0');
    return neg ? u'-' + s : s;
}

Money Money::times(Money other) const {
    // Both raws carry the scale, so the product is divided by it once.
    return Money(divRoundHalfAway(__int128(raw_) * other.raw_, kScale));
}

Money Money::mulDiv(int64_t num, int64_t den) const {
    return Money(divRoundHalfAway(__int128(raw_) * num, den));
}

std::optional<Money> Money::fromDouble(double value) {
    const auto d = qz_decimal::Decimal::fromDouble(value);
    if (!d) return std::nullopt;
    return d->toMoney();
}

QString Money::toPlainString() const {
    return qz_decimal::Decimal::fromMoney(*this).toPlainText();
}

Money Money::percent(Money percent) const {
    // The percentage's raw also carries the scale, hence the division by 100·kScale; raw 20000 at
    // 15% (raw 150000) gives 3e9 / 1e6 = 3000.
    return Money(divRoundHalfAway(__int128(raw_) * percent.raw_, __int128(100) * kScale));
}
