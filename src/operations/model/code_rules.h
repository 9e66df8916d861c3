#pragma once
// The rules of the operation codes that live in the program, not in the catalogue:
// the codes that are refused, the validity of a code by deed date, and the code
// lists that decide which values an operation takes and how its tax is computed.

#include "catalogue/catalogue_entry.h"
#include "core/qzdate.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace operation_model {

// The catalogue's entry and its rate sets (aliquot, fixed amount, minimum tax), which the
// operation entry takes as they are.
using catalogue::CatalogueEntry;
using catalogue::Rates;

// The rate set of a deed date: the base set before 1 January 2015, else the set of
// the latest catalogue year whose 1 January is on or before the date (2023 for any
// later date). A year whose values are 0 still replaces the earlier ones.
Rates ratesOfDeedDate(const CatalogueEntry& entry, QzDate deedDate);

constexpr qint16 kFreeOperation = 9999; // description and rates typed by the user
constexpr qint16 kInstrumentAfterTodayAllowed = 88;

// Codes the program refuses with "No existe Código de Operación" without reading
// the catalogue.
bool isRefusedCode(qint16 code);

// Whose rules of validity by deed date apply.
enum class ValidityRules {
    OwnRegister,         // seven rules: code 184 from 01/08/2015, code 135 withdrawn from 2022
    ForeignJurisdiction, // five rules: code 184 counts among the codes from 2016, 135 holds
};

// The message of the first validity rule by deed date that refuses the code (a code
// not yet in force, or withdrawn), or nothing when the code may be used on that date.
std::optional<QString> validityRefusal(qint16 code, QzDate deedDate,
                                       ValidityRules rules = ValidityRules::OwnRegister);

// The value the code's tax starts from is the fiscal value ("Valuación Fiscal";
// "Base Imponible" for code 111), not a typed base.
bool isFiscalValueCode(qint16 code);
// The fiscal value field is shown and counts: a fiscal-value code that is not a
// fixed-amount code.
bool takesFiscalValue(qint16 code);
// "Cant Años": codes 7 (years factor) and 9 (times the years).
bool isYearsCode(qint16 code);
// "Cantidad": codes 42 and 140 for deeds from 1 January 2015 on.
bool isQuantityCode(qint16 code, QzDate deedDate);
// "Cant Otorgantes": codes 20 and 22.
bool isGrantorCode(qint16 code);
// Codes whose tax is the catalogue's fixed amount ("Importe Fijo").
bool isFixedAmountCode(qint16 code);
// The tax of code 26 is half the tax on its base.
constexpr qint16 kHalfTaxCode = 26;
// The base is captioned "Valor Mayor".
bool isGreaterValueCode(qint16 code);

} // namespace operation_model
