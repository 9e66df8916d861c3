/*
 * Converts exact decimal digit texts to and from money, integers, doubles and plain text, and
 * rounds them in several modes. Each constructor and parse fill in the sign, digits and exponent,
 * then call normalize so that equal values share one form. The five rounding methods all go
 * through rounded, which cuts digits at a given place and decides whether to add one to the kept
 * part. toMoney and toInteger round first and then read the resulting integer and fraction digits.
 */
#include "core/decimal_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz_decimal {

void Decimal::normalize() {
    int i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    digits.remove(0, i);
    // Trailing zeros move into the exponent so equal values look alike.
    int t = digits.size();
    while (t > 0 && digits[t - 1] == u'0')
        --t;
    // Trailing zeros go into the exponent, so "1200" with exp 0 becomes "12" with exp 2.
    exp += digits.size() - t;
    digits.truncate(t);
    // All digits were zeros: the sign and exponent are reset so zero has one form and never shows
    // as negative zero.
    if (digits.isEmpty()) {
        neg = false;
        exp = 0;
    }
}

Decimal Decimal::fromMoney(Money m) {
    Decimal d;
    const int64_t raw = m.raw();
    d.neg = raw < 0;
    // The magnitude is taken as -(raw + 1) + 1 in unsigned, so INT64_MIN is never negated as a
    // signed value.
    const uint64_t mag = raw < 0 ? uint64_t(-(raw + 1)) + 1 : uint64_t(raw);
    d.digits = QString::number(mag);
    // The raw amount counts units of 10^-4, so raw 12345 is 1.2345.
    d.exp = -4;
    d.normalize();
    return d;
}

std::optional<Decimal> Decimal::fromDouble(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    char buf[64];
    // One digit before the point and 14 after give 15 significant digits, read below as an integer
    // scaled by 10^14. For 0.1, "1.00000000000000e-01" gives exp -1 - 14 = -15, which normalizes
    // to "1" with exp -1.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    // d.dddddddddddddde+XX
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.neg = true;
        ++p;
    }
    int e = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += QChar(*p);
    if (*p == 'e') e = std::atoi(p + 1);
    d.exp = e - 14;
    d.normalize();
    return d;
}

Decimal Decimal::fromInteger(qint64 v) {
    Decimal d;
    d.neg = v < 0;
    const uint64_t mag = v < 0 ? uint64_t(-(v + 1)) + 1 : uint64_t(v);
    d.digits = QString::number(mag);
    d.normalize();
    return d;
}

// Adds one to a digit text, carrying through nines: "199" gives "200" and "99" gives "100".
static QString incremented(QString s) {
    int i = s.size() - 1;
    while (i >= 0 && s[i] == u'9')
        s[i--] = u'0';
    if (i < 0)
        s.prepend(u'1');
    else
        s[i] = QChar(s[i].unicode() + 1);
    return s;
}

Decimal Decimal::rounded(int decimals, Mode mode) const {
    // The value already has no more than `decimals` fraction digits, so there is nothing to drop.
    if (isZero() || -exp <= decimals) return *this;
    const int cut = -exp - decimals; // digits dropped from the right
    QString all = digits;
    // Left zeros keep at least one kept digit. For 0.004 ("4", exp -3) at 1 place, cut is 2, all
    // is "004", kept "0" and dropped "04".
    if (all.size() < cut + 1) all = QString(cut + 1 - all.size(), u'0') + all;
    QString kept = all.left(all.size() - cut);
    const QString dropped = all.right(cut);
    const QChar first = dropped[0];
    const bool restZero = dropped.mid(1).count(u'0') == dropped.size() - 1;
    bool up = false;
    switch (mode) {
    case Mode::Cut:
        break;
    case Mode::Floor:
        // Cutting a negative value with any nonzero dropped digit moves it down, so the magnitude
        // goes up.
        up = neg && dropped.count(u'0') != dropped.size();
        break;
    case Mode::HalfAway:
        up = first >= u'5';
        break;
    case Mode::HalfEven:
        if (first > u'5' || (first == u'5' && !restZero))
            up = true;
        else if (first == u'5')
            up = (kept.back().digitValue() % 2) == 1;
        break;
    case Mode::HalfUp:
        // floor(v + 1/2): positive halves go up, negative halves towards zero.
        if (!neg)
            up = first >= u'5';
        else
            up = first > u'5' || (first == u'5' && !restZero);
        break;
    }
    if (up) kept = incremented(kept);
    Decimal r;
    r.neg = neg;
    r.digits = kept;
    // The kept digits count units of 10^-decimals; with decimals -2 they count hundreds.
    r.exp = -decimals;
    r.normalize();
    return r;
}

Decimal Decimal::roundedHalfAway(int d) const {
    return rounded(d, Mode::HalfAway);
}
Decimal Decimal::roundedHalfEven(int d) const {
    return rounded(d, Mode::HalfEven);
}
Decimal Decimal::roundedHalfUp(int d) const {
    return rounded(d, Mode::HalfUp);
}
Decimal Decimal::truncated(int d) const {
    return rounded(d, Mode::Cut);
}
Decimal Decimal::floored(int d) const {
    return rounded(d, Mode::Floor);
}

QString Decimal::integerDigits() const {
    if (isZero()) return {};
    if (exp >= 0) return digits + QString(exp, u'0');
    // Every digit lies after the point.
    if (digits.size() <= -exp) return {};
    return digits.left(digits.size() + exp);
}

QString Decimal::fractionDigits(int decimals) const {
    QString f;
    if (!isZero() && exp < 0) {
        // A value below 10^-digits gets leading zeros, so "5" with exp -3 gives "005".
        f = digits.size() >= -exp ? digits.right(-exp) : QString(-exp - digits.size(), u'0') + digits;
    }
    if (f.size() > decimals) f.truncate(decimals);
    return f.leftJustified(decimals, u'0');
}

QString Decimal::toPlainText() const {
    if (isZero()) return QStringLiteral("0");
    QString s = integerDigits();
    if (s.isEmpty()) s = QStringLiteral("0");
    if (exp < 0) {
        QString f = fractionDigits(-exp);
        while (f.endsWith(u'0'))
            f.chop(1);
        if (!f.isEmpty()) s += u'.' + f;
    }
    return neg ? u'-' + s : s;
}

double Decimal::toDouble() const {
    if (isZero()) return 0.0;
    // Builds a text such as "-125e-1" for strtod to read.
    const QByteArray t = ((neg ? "-" : "") + digits + u'e' + QString::number(exp)).toLatin1();
    return std::strtod(t.constData(), nullptr);
}

std::optional<Money> Decimal::toMoney() const {
    const Decimal r = roundedHalfAway(4);
    const QString whole = r.integerDigits() + r.fractionDigits(4);
    // More than 19 digits cannot fit a qint64 raw amount; the check below catches 19-digit values
    // above INT64_MAX.
    if (whole.size() > 19) return std::nullopt;
    bool ok = false;
    const qulonglong mag = whole.isEmpty() ? 0 : whole.toULongLong(&ok);
    if (!whole.isEmpty() && (!ok || mag > qulonglong(INT64_MAX))) return std::nullopt;
    return Money::fromRaw(r.neg ? -qint64(mag) : qint64(mag));
}

std::optional<qint64> Decimal::toInteger(qint64 lo, qint64 hi) const {
    const Decimal r = roundedHalfEven(0);
    const QString whole = r.integerDigits();
    // At most 18 digits keeps toLongLong within range before the [lo, hi] check.
    if (whole.size() > 18) return std::nullopt;
    const qint64 mag = whole.isEmpty() ? 0 : whole.toLongLong();
    const qint64 v = r.neg ? -mag : mag;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<Decimal> parse(const QString& text, QChar dec, QChar thousands) {
    const QString t = text.trimmed();
    int i = 0;
    Decimal d;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) d.neg = t[i++] == u'-';
    int digitCount = 0;
    // Thousands separators are skipped only in the integer part, and only when they differ from
    // the decimal separator.
    while (i < t.size() && (t[i].isDigit() || (t[i] == thousands && thousands != dec))) {
        if (t[i].isDigit()) {
            d.digits += t[i];
            ++digitCount;
        }
        ++i;
    }
    if (i < t.size() && t[i] == dec) {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            d.digits += t[i++];
            --d.exp;
            ++digitCount;
        }
    }
    // A sign or a lone separator without any digit is no number.
    if (digitCount == 0) return std::nullopt;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        bool eneg = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) eneg = t[i++] == u'-';
        int e = 0, ed = 0;
        while (i < t.size() && t[i].isDigit()) {
            // The exponent stops growing once it reaches 10000, so a long run of exponent digits
            // cannot overflow the int.
            if (e < 10000) e = e * 10 + t[i].digitValue();
            ++i;
            ++ed;
        }
        if (ed == 0) return std::nullopt;
        d.exp += eneg ? -e : e;
    }
    // Any character left over makes the whole text no number.
    if (i != t.size()) return std::nullopt;
    d.normalize();
    return d;
}

} // namespace qz_decimal
