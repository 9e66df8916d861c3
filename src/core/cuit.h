#pragma once
// The CUIT (also CUIL, and the other identification numbers the taxpayer register keeps in
// its place): the 11-digit tax identification number of an agent, of a taxpayer and of the
// notary of another jurisdiction. A whole number on 64 bits; its column keeps it as a
// fixed-point value without fraction (ten-thousandths, as Money). Whether its check digit
// is right is the agents' rule (agents::checkCuit).

#include "core/money.h"

#include <QString>
#include <QtGlobal>
#include <compare>

class Cuit {
public:
    static constexpr int kDigits = 11;
    // How the grids, the fields and the forms show it: 20123456786 and 20-12345678-6.
    static inline const QString kPicture = QStringLiteral("##########0;-#########0");
    static inline const QString kDashedPicture = QStringLiteral("##-########-0;-#-########-0");
    // How a dashed text typed in a field reads back as digits.
    static inline const QString kDashedEntry = QStringLiteral("##-########-0");

    constexpr Cuit() = default;
    constexpr explicit Cuit(qint64 number) : number_(number) {}

    constexpr qint64 number() const { return number_; }
    constexpr bool isZero() const { return number_ == 0; }

    // The digit at `place` (0 the first, 10 the last) of the number written in 11 digits
    // with leading zeros, the sign left out; the places of a longer number count from its
    // last 11 digits.
    int digit(int place) const;
    // The last digit: the check digit of a sound CUIT.
    int lastDigit() const { return digit(kDigits - 1); }

    // The value as its column stores it, and the CUIT of a stored value (a fraction, which
    // the program never stores, is rounded half away from zero).
    Money stored() const { return Money::fromInt(number_); }
    static Cuit fromStored(Money value);

    // Through kPicture ("20123456786") and kDashedPicture ("20-12345678-6").
    QString text() const;
    QString dashedText() const;

    constexpr auto operator<=>(const Cuit&) const = default;

private:
    qint64 number_ = 0;
};
