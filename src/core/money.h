#pragma once
// Fixed-point value with four decimals on a 64-bit integer: money, rates,
// percentages and the CUIT. Never converted through double for arithmetic.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr int64_t kScale = 10000; // ten-thousandths

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { return Money(raw); }
    // Whole units within the range (every whole number of 32 bits is; the callers pass no
    // wider ones): a wider value would not fit four decimals.
    static constexpr Money fromInt(int64_t units) { return Money(units * kScale); }
    // Exact parse of a point-notation text: optional sign, digits, optional "." and
    // up to four decimals (more decimals are rounded half away from zero).
    // Returns nothing for a text that is no number or an amount beyond the range.
    static std::optional<Money> parse(const QString& text);
    // The nearest four-decimal value of a binary number taken to 15 significant
    // digits (so 0.1 is exactly 0.1000); nothing for a value out of range or not finite.
    // For values that arrive as double from outside; never for arithmetic.
    static std::optional<Money> fromDouble(double value);

    constexpr int64_t raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }

    // Whole units, cut towards zero.
    constexpr int64_t truncated() const { return raw_ / kScale; }
    // Rounded half away from zero to `decimals` places (0..4); negative decimals
    // round to tens, hundreds, ... down to -14 (hundreds of trillions); more decimals leave
    // the value as it is. Nothing for a request beyond -14: its step does not fit 64 bits.
    std::optional<Money> rounded(int decimals) const;
    // Cut towards zero to `decimals` places, the same places as rounded().
    std::optional<Money> truncatedTo(int decimals) const;
    // The fewest places rounded() and truncatedTo() take: a step of 10^18 ten-thousandths.
    static constexpr int kFewestPlaces = -14;

    // Plain text in point notation with exactly `decimals` places (rounded half away
    // from zero), no thousands separators: "-12.50".
    QString toString(int decimals = 2) const;
    // Point notation without trailing fraction zeros: "12.5", "-3", "0".
    QString toPlainString() const;

    // Arithmetic is exact or gives nothing: a result beyond the amounts the type holds
    // (more than 922,337,203,685,477.5807 either way) is never wrapped or cut. The caller
    // refuses what it was computing, telling outOfRangeMessage().
    std::optional<Money> plus(Money o) const;
    std::optional<Money> minus(Money o) const;
    // Product of two fixed-point values, rounded half away from zero to four decimals.
    std::optional<Money> times(Money other) const;
    std::optional<Money> times(int64_t n) const;
    // this * num / den, rounded half away from zero to four decimals; den != 0.
    std::optional<Money> mulDiv(int64_t num, int64_t den) const;
    // percent % of this (this * percent / 100), rounded half away from zero to four decimals.
    std::optional<Money> percent(Money percent) const;

    // What a refusal says of an amount beyond the range.
    static QString outOfRangeMessage();
    // The same in a few words, for a box that shows a total.
    static QString outOfRangeText();

    // For display code only (charts, never arithmetic that is stored).
    double toDouble() const { return double(raw_) / kScale; }

    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

// Adds `amount` to a running total (a list's total, a declaration's sums): true while the
// total is exact; false, leaving it as it was, when the sum would go beyond the range. The
// caller keeps that the total is out of range and neither shows nor stores it as a figure.
[[nodiscard]] inline bool addInto(Money& total, Money amount) {
    const std::optional<Money> sum = total.plus(amount);
    if (sum) total = *sum;
    return sum.has_value();
}

// Integer division of a by b rounded half away from zero (b != 0).
__int128 divRoundHalfAway(__int128 a, __int128 b);
