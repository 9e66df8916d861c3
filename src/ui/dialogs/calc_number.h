#pragma once
// The calculator's numbers: decimal floating point with 18 significant digits.
//
// The calculator is a general-purpose tool (1 / 3 has to work), yet what it hands
// back usually goes into an amount field. Decimal digits keep sums, differences and
// products of typed amounts exact (0.1 + 0.2 is 0.3, not 0.30000000000000004), and
// only a quotient or a result beyond 18 digits is ever rounded (half away from zero).
// Every number is shown and read in one fixed form whatever the regional settings:
// 15 significant digits, "." as the point, ".25" for a quarter, "1E+16" for large
// and small magnitudes.

#include "core/money.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class CalcNumber {
public:
    static constexpr int kDigits = 18;       // significant digits kept
    static constexpr int kShownDigits = 15;  // significant digits written
    static constexpr int kMaxExponent = 308; // larger magnitudes overflow

    constexpr CalcNumber() = default; // zero
    static CalcNumber fromInt(int64_t v);
    static CalcNumber fromMoney(Money m);
    // The leading decimal number of `text` ("." as the point, optional sign and
    // exponent); a text without one reads as 0 ("(" reads 0).
    static CalcNumber parse(QStringView text);

    // The fixed written form (see above).
    QString toText() const;
    // Rounded half away from zero to four decimals; nothing when out of Money's range.
    std::optional<Money> toMoney() const;
    // For display and non-monetary fields only.
    double toDouble() const;

    bool isZero() const { return coef_ == 0; }
    bool isNegative() const { return coef_ < 0; }

    CalcNumber operator-() const { return CalcNumber(-coef_, exp_); }

    // Arithmetic. `overflow` is set when the magnitude passes 1E+308.
    CalcNumber plus(const CalcNumber& o, bool& overflow) const;
    CalcNumber minus(const CalcNumber& o, bool& overflow) const;
    CalcNumber times(const CalcNumber& o, bool& overflow) const;
    // `o` must not be zero.
    CalcNumber dividedBy(const CalcNumber& o, bool& overflow) const;
    // Remainder of the two values rounded to whole numbers (half to even), with the
    // sign of this value; the divisor, once rounded, must not be zero.
    // `overflow` when either whole value passes 18 digits.
    CalcNumber remainder(const CalcNumber& o, bool& overflow) const;
    // This value rounded to a whole number, half to even (the rounding of a remainder).
    CalcNumber roundedEven(bool& overflow) const;

    friend bool operator==(const CalcNumber& a, const CalcNumber& b) {
        return a.coef_ == b.coef_ && a.exp_ == b.exp_;
    }

private:
    constexpr CalcNumber(int64_t coef, int exp) : coef_(coef), exp_(exp) {}
    // Rounds an exact value c x 10^e to kDigits (half away from zero) and normalises.
    static CalcNumber make(__int128 c, int64_t e, bool& overflow);

    // Normalised: coef_ has no trailing zeros, zero is (0, 0), |coef_| < 10^18.
    int64_t coef_ = 0;
    int exp_ = 0;
};
