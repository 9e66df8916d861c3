#pragma once
// The fetch of one catalogue entry by its code, for the operation entry and view.
//
//   const auto r = PTRAENOMENCLA_MOD::fetch(code);
//   if (r.error) ...                       // the table could not be read
//   if (!r.found) ... "code not in the catalogue" ...
//   if (r.entry) rate = r.entry->yearRates(2019).aliquot;   // none for 9999
//
// The fetch only reads: which year's rates apply to a deed is the caller's rule.

#include "catalogue/catalogue_entry.h"
#include "core/money.h"
#include "data/database.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace PTRAENOMENCLA_MOD {

struct Result {
    bool found = false; // the code has a row (9999 included)
    // The row's values; nothing when not found and for the free operation 9999, whose
    // description and calculation text the user types.
    std::optional<catalogue::CatalogueEntry> entry;
    db::Error error; // the table could not be read (an empty table is no failure)
};

Result fetch(qint16 code);

// The entry of `code` into the outputs, every year as aliquot, fixed amount, minimum (in
// this order, not the table's), and the found flag (1 the code has a row, 0 not). The
// outputs are written only when the code has a row and is not 9999; otherwise they keep
// what the caller passed. Shows no message: a failure to read the table comes back (found
// 0, outputs untouched) for the caller to report.
inline db::Error
Execute(const qint16& code, Money& operaAlic, Money& operaBaseImp, QString& operaCalculo,
        QString& operaConcepto, QString& operaDescrip, Money& operaImpFijo, Money& operaMinimo,
        QString& operaNorma1, QString& operaNorma2, qint16& operaTipo, qint16& found, Money& operaAlic2015,
        Money& operaFijo2015, Money& operaMin2015, Money& operaAlic2016, Money& operaFijo2016,
        Money& operaMin2016, Money& operaAlic2017, Money& operaFijo2017, Money& operaMin2017,
        Money& operaAlic2018, Money& operaFijo2018, Money& operaMin2018, Money& operaAlic2019,
        Money& operaFijo2019, Money& operaMin2019, Money& operaAlic2020, Money& operaFijo2020,
        Money& operaMin2020, Money& operaAlic2021, Money& operaFijo2021, Money& operaMin2021,
        Money& operaAlic2022, Money& operaFijo2022, Money& operaMin2022, Money& operaAlic2023,
        Money& operaFijo2023, Money& operaMin2023, qint16& operaInmue) {
    const Result r = fetch(code);
    found = r.found ? 1 : 0;
    if (!r.entry) return r.error;
    const catalogue::CatalogueEntry& e = *r.entry;
    operaAlic = e.base.aliquot;
    operaBaseImp = e.baseShare;
    operaCalculo = e.calculation;
    operaConcepto = e.conceptText;
    operaDescrip = e.description;
    operaImpFijo = e.base.fixedAmount;
    operaMinimo = e.base.minimum;
    operaNorma1 = e.norm1;
    operaNorma2 = e.norm2;
    operaTipo = e.type;
    // Each year as aliquot, fixed amount, minimum: the order the operation entry relies on.
    Money* const yearly[catalogue::kYearCount][3] = {
        {&operaAlic2015, &operaFijo2015, &operaMin2015}, {&operaAlic2016, &operaFijo2016, &operaMin2016},
        {&operaAlic2017, &operaFijo2017, &operaMin2017}, {&operaAlic2018, &operaFijo2018, &operaMin2018},
        {&operaAlic2019, &operaFijo2019, &operaMin2019}, {&operaAlic2020, &operaFijo2020, &operaMin2020},
        {&operaAlic2021, &operaFijo2021, &operaMin2021}, {&operaAlic2022, &operaFijo2022, &operaMin2022},
        {&operaAlic2023, &operaFijo2023, &operaMin2023},
    };
    for (int y = 0; y < catalogue::kYearCount; ++y) {
        *yearly[y][0] = e.years[size_t(y)].aliquot;
        *yearly[y][1] = e.years[size_t(y)].fixedAmount;
        *yearly[y][2] = e.years[size_t(y)].minimum;
    }
    operaInmue = e.realEstate;
    return {};
}

} // namespace PTRAENOMENCLA_MOD
