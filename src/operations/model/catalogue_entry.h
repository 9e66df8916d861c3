#pragma once
// One entry of the catalogue of taxable operations (OPERA) as the operation entry
// uses it, and the choice of the rate set that applies to a deed date.

#include "core/money.h"
#include "core/qzdate.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace operation_model {

// Aliquot (a fraction: 0.0150 is 1.5 %), minimum tax and fixed amount.
struct Rates {
    Money aliquot;     // AppliedAliquot
    Money minimum;     // AppliedMinimum
    Money fixedAmount; // AppliedFixedAmount

    bool operator==(const Rates&) const = default;
};

constexpr int kFirstRateYear = 2015;
constexpr int kLastRateYear = 2023;

struct CatalogueEntry {
    qint16 OperaNro = 0;
    QString OperaDescrip;
    QString OperaCalculo;
    QString OperaConcepto;
    QString OperaNorma1;
    QString OperaNorma2;
    qint16 OperaTipo = 0;  // 1 taxed, 2 not taxed, 3 exempt
    Money OperaBaseImp;    // base percentage of a real-estate entry (100 is the whole value)
    qint16 OperaInmue = 0; // 1: real estate
    Rates base;            // OperaAlic, OperaMinimo, OperaImpFijo: deeds before 2015
    // OperaAlic2015/OperaMin2015/OperaFijo2015 ... OperaAlic2023/OperaMin2023/OperaFijo2023
    std::array<Rates, kLastRateYear - kFirstRateYear + 1> yearly{};

    Rates& year(int y) { return yearly[size_t(y - kFirstRateYear)]; }
    const Rates& year(int y) const { return yearly[size_t(y - kFirstRateYear)]; }
};

// The rate set of a deed date: the base set before 1 January 2015, else the set of
// the latest catalogue year whose 1 January is on or before the date (2023 for any
// later date). A year whose values are 0 still replaces the earlier ones.
Rates ratesOfDeedDate(const CatalogueEntry& entry, QzDate deedDate);

} // namespace operation_model
