#pragma once
// Exact decimal numbers held as digit texts, the working form of the number
// pictures, rounding and entry conversions. Internal to the base library.

#include "core/money.h"

#include <QString>
#include <optional>

namespace qz_decimal {

// value = (neg ? -1 : 1) * digits * 10^exp; digits has no leading zeros ("" is zero).
struct Decimal {
    bool neg = false;
    QString digits;
    int exp = 0;

    bool isZero() const { return digits.isEmpty(); }
    static Decimal fromMoney(Money m);
    // The double taken to 15 significant digits (no value for infinities and NaN).
    static std::optional<Decimal> fromDouble(double v);
    static Decimal fromInteger(qint64 v);

    // Rounded half away from zero to `decimals` places (negative: tens, hundreds...).
    Decimal roundedHalfAway(int decimals) const;
    // Rounded half to even.
    Decimal roundedHalfEven(int decimals) const;
    // Rounded towards plus infinity at the half (floor(v * 10^d + 0.5) / 10^d).
    Decimal roundedHalfUp(int decimals) const;
    // Cut towards zero.
    Decimal truncated(int decimals) const;
    // Towards minus infinity.
    Decimal floored(int decimals) const;

    // Integer digits ("" for zero) and exactly `decimals` fraction digits (cut, not rounded).
    QString integerDigits() const;
    QString fractionDigits(int decimals) const;
    // Plain point-notation text without trailing fraction zeros ("-12.5", "0").
    QString toPlainText() const;
    double toDouble() const;
    // Nearest four-decimal amount (half away from zero); nothing when it does not fit.
    std::optional<Money> toMoney() const;
    // Nearest integer, halves to even; nothing outside [lo, hi].
    std::optional<qint64> toInteger(qint64 lo, qint64 hi) const;
    // Number of integer digits of the magnitude (0 for |v| < 1).
    int integerLength() const { return integerDigits().size(); }

    // Drops leading zeros and moves trailing zeros into the exponent.
    void normalize();

private:
    enum class Mode { HalfAway, HalfEven, HalfUp, Cut, Floor };
    Decimal rounded(int decimals, Mode mode) const;
};

// Strict reading of a whole number text in a notation with decimal separator `dec`
// and thousands separator `thousands` (ignored in the integer part): blanks around,
// optional sign, digits, optional decimal part and exponent. Nothing when the text
// is no number.
std::optional<Decimal> parse(const QString& text, QChar dec, QChar thousands);

} // namespace qz_decimal
