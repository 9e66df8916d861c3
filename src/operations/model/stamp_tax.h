#pragma once
// The stamp tax of one operation line: a pure function of the line's values and of
// the rate set of its catalogue entry. The operation model calls it after every
// field exit and at the save, so the tax never depends on the order in which the
// fields were filled in.

#include "core/money.h"
#include "core/qzdate.h"
#include "operations/model/code_rules.h"

#include <QtGlobal>

namespace operation_model {

struct TaxInput {
    qint16 code = 0;                  // OperaNro
    QzDate deedDate;                  // PCabFecha: the quantity rules of 2015 and 2016
    qint16 calculationType = 0;       // OperaTipo; for code 9999 the typed FreeCalcType
    qint16 realEstate = 0;            // OperaInmue
    Money basePercent;                // OperaBaseImp
    Rates rates;                      // AppliedAliquot, AppliedMinimum, AppliedFixedAmount
    Money fiscalValue;                // PDetValFis (the parcel total of a real-estate entry)
    Money typedBase;                  // PDetBImp as typed
    bool baseFromFiscalValue = false; // fiscal-value codes, and bases given by the parcels
    qint16 subject = 0;               // PDetSujeto: the exemption counts for 2, 3 and 4
    Money exemptionPercent;           // PDetPorExe, 0 to 100
    qint16 yearsOrQuantity = 0;       // PDetCantAno
    qint16 grantors = 0;              // GrantorCount
    Money freeAliquot;                // FreeAliquot, in percent (code 9999)
    Money freeFixedAmount;            // FreeFixedAmount (code 9999)
};

enum class TaxFamily {
    Untaxed,     // not taxed or exempt entry
    Free,        // code 9999
    Grantors,    // codes 20 and 22
    Quantity,    // codes 42 and 140 from 2015
    FixedAmount, // fixed-amount codes, and every entry whose fixed amount is above 0
    OnBase,      // base times aliquot (years factor of 7 and 9, half of 26)
};

struct TaxResult {
    TaxFamily family = TaxFamily::Untaxed;
    Money base;                  // PDetBImp
    Money computed;              // PDetImpCalc
    Money stamp;                 // PDetImpSel
    bool minimumStep = false;    // the minimum was tested ("Imp. Calculado" / "Importe Mínimo")
    bool minimumApplied = false; // ... and raised the tax to it ("Importe Mínimo")
    bool halved = false;         // code 26: "Base de Calculo 50%"
    // A product or difference of the computation went beyond the amounts Money holds
    // (a fixed amount of 10^13 times 99 grantors): base, computed and stamp are 0 and
    // the line cannot be saved (outOfRangeMessage()).
    bool outOfRange = false;
};

// What the save of a line whose tax is out of range tells.
QString outOfRangeMessage();

TaxFamily taxFamily(const TaxInput& in);

// The stamp tax of the values, by family (the first family that matches):
//
//   E(x)  = x - round4(x * PDetPorExe / 100)   the exemption; only for subjects 2, 3 and 4
//   FV    = PDetValFis, or round4(PDetValFis * OperaBaseImp / 100) for a real-estate entry
//           (OperaInmue 1) with a base percentage above 0
//   B     = the base of the values: FV when the code takes a fiscal value or the parcels
//           gave it (code 7 with years y above 0: k(y) * FV, k = 1 up to 10 years, 2 for
//           11-20, ... 10 for 91-100, 0 above 100; code 9 with years y above 0: y * FV);
//           otherwise PDetBImp as typed
//   M(x)  = AppliedMinimum when x < AppliedMinimum, else x
//   F     = AppliedFixedAmount
//   The base shown and stored is B where the code takes a fiscal value or parcels, else 0,
//   unless a family says otherwise.
//
//   Untaxed      OperaTipo 2 or 3: computed = stamp = 0.
//   Free 9999    type 2 or 3: base = computed = stamp = 0.
//                FreeFixedAmount > 0: base 0, computed = stamp = FreeFixedAmount.
//                otherwise: base = PDetBImp, computed = stamp = round4(PDetBImp * FreeAliquot / 100)
//                (0 with no aliquot). No minimum, no exemption, no catalogue rate.
//   Grantors     20, 22: computed = stamp = E(n * F), n = GrantorCount (1 when not above 0).
//   Quantity     42, 140 from 2015, q = PDetCantAno above 0 (else as FixedAmount):
//                  with a fiscal value above 0 (code 140's parcels): base = q * F,
//                                    computed = stamp = E(M(q * F));
//                  otherwise, base 0:
//                  deed before 2016: computed = E(F); stamp = g(q) * computed, g(q) the started
//                                    groups of three up to 60 (1 for 1-3 ... 20 for 58-60), q above 60;
//                  deed from 2016:   computed = stamp = E(q * F).
//   FixedAmount  the fixed-amount codes, and any entry with F > 0: computed = stamp = E(F).
//   OnBase       base B; with a starting value (PDetValFis where the code takes it, else the
//                typed base) above 0: computed = E(M(round4(B * AppliedAliquot))), then for
//                code 26 round4(computed / 2); otherwise computed = 0 (no minimum).
//                stamp = computed.
//
// round4 rounds half away from zero to four decimals. Every step is exact: a result
// beyond the amounts Money holds sets outOfRange instead of wrapping. The minimum is taken before the
// exemption (an exempted tax may end below it), never on a fixed amount, grantors,
// quantities without a fiscal value or the free operation.
TaxResult stampTax(const TaxInput& in);

// Factor of code 7 for its years, and of the quantity rule before 2016.
int yearsFactor(int years);
int quantityFactor(int quantity);

} // namespace operation_model
