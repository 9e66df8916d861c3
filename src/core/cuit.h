#pragma once
// The CUIT (also CUIL, and the other identification numbers the taxpayer register keeps in
// its place): the 11-digit tax identification number of an agent, of a taxpayer and of the
// notary of another jurisdiction. Its column keeps it as a fixed-point value (ten-thousandths,
// as Money); the program stores whole numbers only, and a value read back is held exactly as
// it was stored, so that a fraction someone else wrote is still refused by the check
// (agents::checkCuit) and shown and written as before.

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
    constexpr explicit Cuit(qint64 number) : stored_(Money::fromInt(number)) {}
    // The CUIT of a value as its column stores it, fraction and all.
    static constexpr Cuit fromStored(Money value) {
        Cuit cuit;
        cuit.stored_ = value;
        return cuit;
    }

    // The value as its column stores it.
    constexpr Money stored() const { return stored_; }
    // The whole number (a fraction cut off towards zero).
    constexpr qint64 number() const { return stored_.truncated(); }
    constexpr bool isWhole() const { return stored_.raw() % Money::kScale == 0; }
    constexpr bool isZero() const { return stored_.isZero(); }

    // The digit at `place` (0 the first, 10 the last) of the whole number written in 11
    // digits with leading zeros, the sign left out; the places of a longer number count
    // from its last 11 digits.
    int digit(int place) const;
    // The last digit: the check digit of a sound CUIT.
    int lastDigit() const { return digit(kDigits - 1); }

    // Through kPicture ("20123456786") and kDashedPicture ("20-12345678-6").
    QString text() const;
    QString dashedText() const;

    constexpr auto operator<=>(const Cuit&) const = default;

private:
    Money stored_;
};
