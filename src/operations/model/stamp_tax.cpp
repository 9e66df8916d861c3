#include "operations/model/stamp_tax.h"

#include "operations/model/code_rules.h"

namespace operation_model {

namespace {

// Every step of the computation is exact or gives nothing: a product or a difference
// beyond the amounts Money holds leaves the whole tax out of range.
using Amount = std::optional<Money>;

bool exemptionApplies(const TaxInput& in) {
    return in.subject >= 2 && in.subject <= 4 && in.exemptionPercent > Money();
}

Amount exempted(const TaxInput& in, Amount amount) {
    if (!amount || !exemptionApplies(in)) return amount;
    const Amount share = amount->percent(in.exemptionPercent);
    return share ? amount->minus(*share) : std::nullopt;
}

bool onOrAfter2016(QzDate date) {
    return date.dateOnly() >= QzDate::fromYmd(2016, 1, 1);
}

Amount baseFromFiscalValue(const TaxInput& in) {
    if (in.realEstate == 1 && in.basePercent > Money()) return in.fiscalValue.percent(in.basePercent);
    return in.fiscalValue;
}

// B: the base the code's values give.
Amount valuesBase(const TaxInput& in) {
    if (!in.baseFromFiscalValue) return in.typedBase;
    const Amount base = baseFromFiscalValue(in);
    const int years = in.yearsOrQuantity;
    if (!base) return base;
    if (years > 0 && in.code == 7) return base->times(yearsFactor(years));
    if (years > 0 && in.code == 9) return base->times(years);
    return base;
}

// The base of a family whose tax is not taken from it: kept where the code takes a
// fiscal value (or the parcels gave one), 0 where a typed base would not count.
Amount keptBase(const TaxInput& in) {
    return in.baseFromFiscalValue ? valuesBase(in) : Money();
}

// M(x), then E: the minimum before the exemption.
Amount raisedThenExempted(const TaxInput& in, Amount tax, TaxResult& r) {
    r.minimumStep = true;
    if (tax && *tax < in.rates.minimum) {
        tax = in.rates.minimum;
        r.minimumApplied = true;
    }
    return exempted(in, tax);
}

// The parts of a result, each exact or out of range.
struct Parts {
    Amount base = Money();
    Amount computed = Money();
    Amount stamp = Money();
};

Parts freeOperation(const TaxInput& in) {
    Parts p;
    if (in.calculationType == 2 || in.calculationType == 3) return p;
    if (in.freeFixedAmount > Money()) {
        p.computed = in.freeFixedAmount;
    } else {
        p.base = in.typedBase;
        if (in.freeAliquot > Money()) p.computed = in.typedBase.percent(in.freeAliquot);
    }
    p.stamp = p.computed;
    return p;
}

Parts grantors(const TaxInput& in) {
    Parts p;
    const int n = in.grantors > 0 ? in.grantors : 1;
    p.base = keptBase(in);
    p.computed = exempted(in, in.rates.fixedAmount.times(n));
    p.stamp = p.computed;
    return p;
}

Parts fixedAmount(const TaxInput& in) {
    Parts p;
    p.base = keptBase(in);
    p.computed = exempted(in, in.rates.fixedAmount);
    p.stamp = p.computed;
    return p;
}

Parts quantity(const TaxInput& in, TaxResult& r) {
    const int q = in.yearsOrQuantity;
    if (q <= 0) return fixedAmount(in);
    Parts p;
    if (in.baseFromFiscalValue && in.fiscalValue > Money()) {
        p.base = in.rates.fixedAmount.times(q);
        p.computed = raisedThenExempted(in, p.base, r);
        p.stamp = p.computed;
    } else if (onOrAfter2016(in.deedDate)) {
        p.computed = exempted(in, in.rates.fixedAmount.times(q));
        p.stamp = p.computed;
    } else {
        p.computed = exempted(in, in.rates.fixedAmount);
        p.stamp = p.computed ? p.computed->times(quantityFactor(q)) : std::nullopt;
    }
    return p;
}

Parts onBase(const TaxInput& in, TaxResult& r) {
    Parts p;
    p.base = valuesBase(in);
    const Money start = in.baseFromFiscalValue ? in.fiscalValue : in.typedBase;
    if (start > Money()) {
        Amount tax = raisedThenExempted(in, p.base ? p.base->times(in.rates.aliquot) : std::nullopt, r);
        if (in.code == kHalfTaxCode) {
            tax = tax ? tax->mulDiv(1, 2) : std::nullopt;
            r.halved = true;
        }
        p.computed = tax;
    }
    p.stamp = p.computed;
    return p;
}

} // namespace

QString outOfRangeMessage() {
    return QStringLiteral("No se puede calcular el impuesto de la operación. ") + Money::outOfRangeMessage() +
           QStringLiteral(" Revise los importes y las cantidades ingresados.");
}

int yearsFactor(int years) {
    if (years > 100) return 0;
    if (years <= 10) return 1;
    return (years + 9) / 10;
}

int quantityFactor(int quantity) {
    if (quantity > 60) return quantity;
    return (quantity + 2) / 3;
}

TaxFamily taxFamily(const TaxInput& in) {
    if (in.code == kFreeOperation) return TaxFamily::Free;
    if (in.calculationType >= 2) return TaxFamily::Untaxed;
    if (isGrantorCode(in.code)) return TaxFamily::Grantors;
    if (isQuantityCode(in.code, in.deedDate)) return TaxFamily::Quantity;
    if (isFixedAmountCode(in.code) || in.rates.fixedAmount > Money()) return TaxFamily::FixedAmount;
    return TaxFamily::OnBase;
}

TaxResult stampTax(const TaxInput& in) {
    TaxResult r;
    const TaxFamily family = taxFamily(in);
    Parts p;
    switch (family) {
    case TaxFamily::Untaxed:
        p.base = keptBase(in);
        break;
    case TaxFamily::Free:
        p = freeOperation(in);
        break;
    case TaxFamily::Grantors:
        p = grantors(in);
        break;
    case TaxFamily::Quantity:
        p = quantity(in, r);
        break;
    case TaxFamily::FixedAmount:
        p = fixedAmount(in);
        break;
    case TaxFamily::OnBase:
        p = onBase(in, r);
        break;
    }
    r.family = family;
    // The line also stores the catalogue aliquot as a percentage (100 times the fraction).
    const bool percentageFits = family == TaxFamily::Free || in.rates.aliquot.times(100).has_value();
    if (!p.base || !p.computed || !p.stamp || !percentageFits) {
        // Nothing of a tax that cannot be computed exactly is kept: the save refuses it.
        r = TaxResult{};
        r.family = family;
        r.outOfRange = true;
        return r;
    }
    r.base = *p.base;
    r.computed = *p.computed;
    r.stamp = *p.stamp;
    return r;
}

} // namespace operation_model
