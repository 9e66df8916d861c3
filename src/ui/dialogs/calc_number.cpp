/*
 * Decimal floating-point arithmetic on a 64-bit coefficient times a power of ten, with every
 * intermediate value held exactly in a 128-bit integer. Each operation builds an exact or
 * over-scaled value and passes it to make. make rounds that value to kDigits significant digits,
 * strips trailing zeros so each number has one form, and checks the leading digit's exponent.
 * parse and toText convert to and from the fixed text form, and fromMoney and toMoney work in
 * ten-thousandths.
 */
#include "ui/dialogs/calc_number.h"

#include <cstdlib>
#include <string>

namespace {

using i128 = __int128;

// For n of 0 or less this returns 1. 10^38 is the largest power of ten the 128-bit type holds.
i128 pow10(int n) {
    i128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

i128 abs128(i128 v) {
    return v < 0 ? -v : v;
}

int digitCount(i128 v) {
    v = abs128(v);
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Rounds c x 10^e to at most `digits` significant digits, half away from zero.
void roundDigits(i128& c, int64_t& e, int digits) {
    // Example: c=123456 with digits=4 gives drop=2, p=100, q=1234 and r=56. Since 2*56 >= 100, q
    // becomes 1235 and e rises by 2, giving 123500.
    const int drop = digitCount(c) - digits;
    if (drop <= 0) return;
    const i128 p = pow10(drop);
    // Division truncates toward zero, so a negative c carries by -1. For instance, -125 rounded to
    // 2 digits gives q=-12 and r=5, then -13.
    i128 q = c / p;
    const i128 r = abs128(c % p);
    if (2 * r >= p) q += c < 0 ? -1 : 1;
    e += drop;
    if (digitCount(q) > digits) { // 999.. rounded up to 1000..
        // Example: 9999 rounded to 3 digits carries to q=1000. Dropping that zero and raising e
        // again gives 100 x 10^2.
        q /= 10;
        ++e;
    }
    c = q;
}

// This gives each value one form, so operator== can compare the fields. Zero always becomes (0,
// 0).
void stripZeros(i128& c, int64_t& e) {
    if (c == 0) {
        e = 0;
        return;
    }
    while (c % 10 == 0) {
        c /= 10;
        ++e;
    }
}

// Only the magnitude is written; callers add the sign. The do-while writes "0" for zero.
QString digitText(i128 v) {
    v = abs128(v);
    std::string s;
    do {
        s.insert(s.begin(), char('0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace

CalcNumber CalcNumber::make(i128 c, int64_t e, bool& overflow) {
    roundDigits(c, e, kDigits);
    stripZeros(c, e);
    if (c == 0) return CalcNumber();
    // lead is the exponent of the leading digit. For example, 12345 x 10^-2 (123.45) gives -2 + 5
    // - 1 = 2.
    const int64_t lead = e + digitCount(c) - 1;
    if (lead > kMaxExponent) {
        overflow = true;
        return CalcNumber();
    }
    if (lead < -kMaxExponent) return CalcNumber(); // too small to tell from zero
    // After rounding, |c| < 10^18 fits int64. With lead within ±308, e stays between -325 and 308.
    return CalcNumber(int64_t(c), int(e));
}

CalcNumber CalcNumber::fromInt(int64_t v) {
    bool overflow = false;
    return make(v, 0, overflow);
}

CalcNumber CalcNumber::fromMoney(Money m) {
    bool overflow = false;
    // The raw value is read as ten-thousandths, so raw 12345 becomes 1.2345.
    return make(m.raw(), -4, overflow);
}

// Only ASCII digits and one point are read; a second point ends the number. Leading zeros are not
// counted in kept. For example, " -0012.50" gives c=1250, e=-2, and make then reduces it to -125 x
// 10^-1.
CalcNumber CalcNumber::parse(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    i128 c = 0;
    int64_t e = 0;
    int kept = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'.' && !point) {
            point = true;
            continue;
        }
        if (!ch.isDigit() || ch.unicode() > 127) break;
        anyDigit = true;
        const int d = ch.digitValue();
        // Up to 36 digits stay exact in c. After that, a fractional digit is simply dropped.
        if (kept < 36) {
            if (c != 0 || d != 0) ++kept;
            c = c * 10 + d;
            if (point) --e;
        } else if (!point) {
            ++e; // digits past what can matter only scale the value
        }
    }
    // An "E" is only read after some digit has been seen.
    if (!anyDigit) return CalcNumber();
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+')) expNegative = text[j++] == u'-';
        int64_t x = 0;
        for (; j < text.size() && text[j].isDigit() && text[j].unicode() < 128; ++j)
            if (x < 100000) x = x * 10 + text[j].digitValue();
        e += expNegative ? -x : x;
    }
    bool overflow = false;
    const CalcNumber n = make(negative ? -c : c, e, overflow);
    return overflow ? CalcNumber() : n;
}

QString CalcNumber::toText() const {
    if (coef_ == 0) return QStringLiteral("0");
    i128 c = coef_;
    int64_t e = exp_;
    // The display is rounded from a copy, so the three extra kept digits never show.
    roundDigits(c, e, kShownDigits);
    stripZeros(c, e);
    const QString digits = digitText(c);
    const int64_t n = digits.size();
    const int64_t lead = e + n - 1;
    QString out;
    // Example: 0.00001 writes "1E-05" and 10^15 writes "1E+15". Otherwise, 12 x 10^2 writes
    // "1200", 12345 x 10^-2 writes "123.45" and 25 x 10^-2 writes ".25".
    if (lead >= kShownDigits || lead < -4) {
        out = digits.left(1);
        if (n > 1) out += u'.' + digits.mid(1);
        out += lead < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QString::number(lead < 0 ? -lead : lead).rightJustified(2, u'0');
    } else if (e >= 0) {
        out = digits + QString(qsizetype(e), u'0');
    } else if (n + e > 0) {
        out = digits.left(qsizetype(n + e)) + u'.' + digits.mid(qsizetype(n + e));
    } else {
        out = u'.' + QString(qsizetype(-(n + e)), u'0') + digits;
    }
    return c < 0 ? u'-' + out : out;
}

std::optional<Money> CalcNumber::toMoney() const {
    if (coef_ == 0) return Money();
    // Example: 1.23456 is 123456 x 10^-5, so shift is -1, and 123456 / 10 gives raw 12346.
    const int64_t shift = int64_t(exp_) + 4; // ten-thousandths
    i128 raw;
    if (shift >= 0) {
        // Nineteen digits can still exceed INT64_MAX, which the range check below catches.
        if (shift + digitCount(coef_) > 19) return std::nullopt;
        raw = i128(coef_) * pow10(int(shift));
    } else if (-shift > 30) {
        raw = 0;
    } else {
        raw = divRoundHalfAway(coef_, pow10(int(-shift)));
    }
    if (raw > INT64_MAX || raw < -INT64_MAX) return std::nullopt;
    return Money::fromRaw(int64_t(raw));
}

double CalcNumber::toDouble() const {
    const std::string s = std::to_string(coef_) + 'e' + std::to_string(exp_);
    return std::strtod(s.c_str(), nullptr);
}

CalcNumber CalcNumber::plus(const CalcNumber& o, bool& overflow) const {
    if (o.coef_ == 0) return *this;
    if (coef_ == 0) return o;
    // Widen both to the full 18 digits so the exponents compare as magnitudes.
    auto widen = [](const CalcNumber& v, i128& c, int64_t& e) {
        c = v.coef_;
        e = v.exp_;
        // Example: 1.5 widens to 15 x 10^16 with e=-17, and 0.25 to 25 x 10^16 with e=-18. The gap
        // is 1, so the sum is 175 x 10^16 x 10^-18 = 1.75.
        const int pad = kDigits - digitCount(c);
        c *= pow10(pad);
        e -= pad;
    };
    i128 a, b;
    int64_t ea, eb;
    widen(*this, a, ea);
    widen(o, b, eb);
    if (ea < eb) {
        std::swap(a, b);
        std::swap(ea, eb);
    }
    const int64_t gap = ea - eb;
    // Beyond 19 places the smaller one is below half a unit of the larger's last digit.
    if (gap > 19) return make(a, ea, overflow);
    return make(a * pow10(int(gap)) + b, eb, overflow);
}

CalcNumber CalcNumber::minus(const CalcNumber& o, bool& overflow) const {
    return plus(-o, overflow);
}

CalcNumber CalcNumber::times(const CalcNumber& o, bool& overflow) const {
    // Two coefficients under 10^18 give a product under 10^36, which is exact in 128 bits.
    return make(i128(coef_) * o.coef_, int64_t(exp_) + o.exp_, overflow);
}

CalcNumber CalcNumber::dividedBy(const CalcNumber& o, bool& overflow) const {
    if (o.coef_ == 0 || coef_ == 0) return CalcNumber();
    // Scale the dividend to 37 digits: the quotient then has 20 or more digits, so
    // rounding it to 18 is the correctly rounded quotient.
    i128 n = coef_;
    int64_t e = int64_t(exp_) - o.exp_;
    // Example: 1 / 3 scales 1 to 10^36 with e=-36. The 36-digit quotient then rounds to 18 threes
    // x 10^-18.
    const int pad = 37 - digitCount(n);
    n *= pow10(pad);
    e -= pad;
    return make(n / o.coef_, e, overflow);
}

CalcNumber CalcNumber::roundedEven(bool& overflow) const {
    if (exp_ >= 0) {
        if (exp_ + digitCount(coef_) > kDigits) {
            overflow = true;
            return CalcNumber();
        }
        return *this;
    }
    if (-exp_ > kDigits) return CalcNumber(); // |value| < 1: a whole part of 0, and well below .5
    const i128 p = pow10(-exp_);
    i128 q = coef_ / p;
    const i128 r2 = 2 * abs128(coef_ % p);
    // Examples: 2.5 gives q=2 and r2=p with q even, so the result stays 2. 3.5 gives 4. 2.51 has
    // r2=102 > 100, so the result is 3.
    if (r2 > p || (r2 == p && q % 2 != 0)) q += coef_ < 0 ? -1 : 1;
    return make(q, 0, overflow);
}

CalcNumber CalcNumber::remainder(const CalcNumber& o, bool& overflow) const {
    // Both roundings share the flag, so an overflow in either one returns zero.
    const CalcNumber a = roundedEven(overflow);
    const CalcNumber b = o.roundedEven(overflow);
    if (overflow || b.coef_ == 0) return CalcNumber();
    const i128 whole_a = i128(a.coef_) * pow10(a.exp_);
    const i128 whole_b = i128(b.coef_) * pow10(b.exp_);
    // C++ % keeps the dividend's sign. So -7 rem 3 is -1, and 7.5 rem 2 becomes 8 % 2 = 0.
    return make(whole_a % whole_b, 0, overflow);
}
