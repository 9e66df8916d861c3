/*
 * Implements Money's arithmetic on a 64-bit count of ten-thousandths. Each operation works in 128
 * bits, rounds half away from zero through divRoundHalfAway, and hands the raw result to fitting.
 * Anything beyond ±INT64_MAX becomes an empty optional rather than wrapping. Text goes through
 * parse and toString; doubles go through qz_decimal::Decimal.
 */
#include "core/money.h"

#include "core/decimal_text.h"

// The divisor is made positive so the remainder's size can be compared with it. C++ division
// truncates toward zero, so the quotient moves one step away from zero when twice the remainder
// reaches b. For example, -7/2 gives q -3 and r 1; 2 >= 2, so the result is -4.
__int128 divRoundHalfAway(__int128 a, __int128 b) {
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) r = -r;
    if (2 * r >= b) q += (a < 0) ? -1 : 1;
    return q;
}

namespace {

// The amount of `raw` ten-thousandths, or nothing beyond the range. The range is the same
// both ways, so that every amount has its opposite.
std::optional<Money> fitting(__int128 raw) {
    if (raw > INT64_MAX || raw < -INT64_MAX) return std::nullopt;
    return Money::fromRaw(static_cast<int64_t>(raw));
}

} // namespace

static int64_t pow10i(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::optional<Money> Money::parse(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) neg = t[i++] == u'-';
    __int128 whole = 0;
    int digits = 0;
    while (i < t.size() && t[i].isDigit()) {
        whole = whole * 10 + t[i++].digitValue();
        // More than 18 whole digits fails at once. Shorter values still beyond the range fail
        // later, in fitting.
        if (++digits > 18) return std::nullopt;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            // Fraction digits past the 18th are consumed and counted but not added to frac, so
            // they never affect the rounding.
            if (fracDigits < 18) {
                frac = frac * 10 + t[i].digitValue();
                ++fracDigits;
            }
            ++i;
            ++digits;
        }
    }
    // Any character left over (a comma, a second point, a letter) fails, as does a text with no
    // digit at all. "5." and ".5" both pass.
    if (i != t.size() || digits == 0) return std::nullopt;
    __int128 raw = whole * kScale;
    // For example, "1.23456" has frac 23456 with 5 digits. 23456/10 rounds to 2346, so raw is
    // 10000+2346 = 12346.
    if (fracDigits <= 4)
        raw += frac * pow10i(4 - fracDigits);
    else
        raw += divRoundHalfAway(frac, pow10i(fracDigits - 4));
    return fitting(neg ? -raw : raw);
}

std::optional<Money> Money::rounded(int decimals) const {
    // Fewer decimals than kFewestPlaces gives empty. For example, 1.2345 (raw 12345) to 2
    // decimals: step 100, 123.45 rounds to 123, raw 12300.
    if (decimals >= 4) return *this;
    if (decimals < kFewestPlaces) return std::nullopt;
    const int64_t step = pow10i(4 - decimals);
    // Rounding away from zero at the end of the range stays on the last step that fits.
    const __int128 r = divRoundHalfAway(raw_, step) * step;
    if (r > INT64_MAX) return Money(INT64_MAX / step * step);
    if (r < INT64_MIN) return Money(INT64_MIN / step * step);
    return Money(static_cast<int64_t>(r));
}

std::optional<Money> Money::truncatedTo(int decimals) const {
    if (decimals >= 4) return *this;
    if (decimals < kFewestPlaces) return std::nullopt;
    const int64_t step = pow10i(4 - decimals);
    // Integer division truncates toward zero, so -1.2399 (raw -12399) to 2 decimals gives -12300,
    // i.e. -1.23.
    return Money(raw_ / step * step);
}

QString Money::toString(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    // The value is rounded to the wanted decimals first, then split into whole and fraction, with
    // the fraction zero-padded. For example, raw -12345 at 2 decimals gives scaled -123 and the
    // text "-1.23". A value that rounds to 0 prints without a sign.
    const __int128 scaled = divRoundHalfAway(raw_, pow10i(4 - decimals));
    const bool neg = scaled < 0;
    const uint64_t mag = static_cast<uint64_t>(neg ? -scaled : scaled);
    const uint64_t p = uint64_t(pow10i(decimals));
    QString s = QString::number(mag / p);
    if (decimals > 0) s += u'.' + QString::number(mag % p).rightJustified(decimals, u'0');
    return neg ? u'-' + s : s;
}

std::optional<Money> Money::plus(Money o) const {
    return fitting(__int128(raw_) + o.raw_);
}

std::optional<Money> Money::minus(Money o) const {
    return fitting(__int128(raw_) - o.raw_);
}

// Both factors carry the scale, so the product is divided by kScale once. 1.5 × 2 is 15000 × 20000
// = 300000000, and /10000 gives 30000, i.e. 3.
std::optional<Money> Money::times(Money other) const {
    return fitting(divRoundHalfAway(__int128(raw_) * other.raw_, kScale));
}

std::optional<Money> Money::times(int64_t n) const {
    return fitting(__int128(raw_) * n);
}

std::optional<Money> Money::mulDiv(int64_t num, int64_t den) const {
    return fitting(divRoundHalfAway(__int128(raw_) * num, den));
}

QString Money::outOfRangeMessage() {
    return QStringLiteral("El importe supera el máximo que el sistema admite (922337203685477.58).");
}

QString Money::outOfRangeText() {
    return QStringLiteral("Fuera de rango");
}

std::optional<Money> Money::fromDouble(double value) {
    const auto d = qz_decimal::Decimal::fromDouble(value);
    if (!d) return std::nullopt;
    return d->toMoney();
}

QString Money::toPlainString() const {
    return qz_decimal::Decimal::fromMoney(*this).toPlainText();
}

std::optional<Money> Money::percent(Money percent) const {
    // The divisor is 100 × kScale because the percent also carries the scale. 200 at 15% is
    // 2000000 × 150000 / 1000000 = 300000, i.e. 30.
    return fitting(divRoundHalfAway(__int128(raw_) * percent.raw_, __int128(100) * kScale));
}
