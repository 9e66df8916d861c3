#include "operations/model/stamp_tax.h"

#include "operations/model/code_rules.h"

namespace operation_model {

namespace {

bool exemptionApplies(const TaxInput& in) {
    return in.subject >= 2 && in.subject <= 4 && in.exemptionPercent > Money();
}

Money exempted(const TaxInput& in, Money amount) {
    return exemptionApplies(in) ? amount - amount.percent(in.exemptionPercent) : amount;
}

bool onOrAfter2016(QzDate date) {
    return date.dateOnly() >= QzDate::fromYmd(2016, 1, 1);
}

Money baseFromFiscalValue(const TaxInput& in) {
    if (in.realEstate == 1 && in.basePercent > Money()) return in.fiscalValue.percent(in.basePercent);
    return in.fiscalValue;
}

// B: the base the code's values give.
Money valuesBase(const TaxInput& in) {
    if (!in.baseFromFiscalValue) return in.typedBase;
    const Money base = baseFromFiscalValue(in);
    const int years = in.yearsOrQuantity;
    if (years > 0 && in.code == 7) return base.times(yearsFactor(years));
    if (years > 0 && in.code == 9) return base.times(years);
    return base;
}

// The base of a family whose tax is not taken from it: kept where the code takes a
// fiscal value (or the parcels gave one), 0 where a typed base would not count.
Money keptBase(const TaxInput& in) {
    return in.baseFromFiscalValue ? valuesBase(in) : Money();
}

// M(x), then E: the minimum before the exemption.
Money raisedThenExempted(const TaxInput& in, Money tax, TaxResult& r) {
    r.minimumStep = true;
    if (tax < in.rates.minimum) {
        tax = in.rates.minimum;
        r.minimumApplied = true;
    }
    return exempted(in, tax);
}

TaxResult freeOperation(const TaxInput& in) {
    TaxResult r;
    if (in.calculationType == 2 || in.calculationType == 3) return r;
    if (in.freeFixedAmount > Money()) {
        r.computed = in.freeFixedAmount;
    } else {
        r.base = in.typedBase;
        if (in.freeAliquot > Money()) r.computed = in.typedBase.percent(in.freeAliquot);
    }
    r.stamp = r.computed;
    return r;
}

TaxResult grantors(const TaxInput& in) {
    TaxResult r;
    const int n = in.grantors > 0 ? in.grantors : 1;
    r.base = keptBase(in);
    r.computed = exempted(in, in.rates.fixedAmount.times(n));
    r.stamp = r.computed;
    return r;
}

TaxResult fixedAmount(const TaxInput& in) {
    TaxResult r;
    r.base = keptBase(in);
    r.computed = exempted(in, in.rates.fixedAmount);
    r.stamp = r.computed;
    return r;
}

TaxResult quantity(const TaxInput& in) {
    const int q = in.yearsOrQuantity;
    if (q <= 0) return fixedAmount(in);
    TaxResult r;
    if (in.baseFromFiscalValue && in.fiscalValue > Money()) {
        r.base = in.rates.fixedAmount.times(q);
        r.computed = raisedThenExempted(in, r.base, r);
        r.stamp = r.computed;
    } else if (onOrAfter2016(in.deedDate)) {
        r.computed = exempted(in, in.rates.fixedAmount.times(q));
        r.stamp = r.computed;
    } else {
        r.computed = exempted(in, in.rates.fixedAmount);
        r.stamp = r.computed.times(quantityFactor(q));
    }
    return r;
}

TaxResult onBase(const TaxInput& in) {
    TaxResult r;
    r.base = valuesBase(in);
    const Money start = in.baseFromFiscalValue ? in.fiscalValue : in.typedBase;
    if (start > Money()) {
        Money tax = raisedThenExempted(in, r.base.times(in.rates.aliquot), r);
        if (in.code == kHalfTaxCode) {
            tax = tax.mulDiv(1, 2);
            r.halved = true;
        }
        r.computed = tax;
    }
    r.stamp = r.computed;
    return r;
}

} // namespace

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
    switch (family) {
    case TaxFamily::Untaxed:
        r.base = keptBase(in);
        break;
    case TaxFamily::Free:
        r = freeOperation(in);
        break;
    case TaxFamily::Grantors:
        r = grantors(in);
        break;
    case TaxFamily::Quantity:
        r = quantity(in);
        break;
    case TaxFamily::FixedAmount:
        r = fixedAmount(in);
        break;
    case TaxFamily::OnBase:
        r = onBase(in);
        break;
    }
    r.family = family;
    return r;
}

} // namespace operation_model
