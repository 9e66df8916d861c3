#pragma once
// One entry of the catalogue of taxable operations (table OPERA): its texts, its
// calculation type, its real-estate flag and its rates, once as a base set and once for
// each year from 2015 to 2023. The catalogue's panels, its import and listing, and the
// operation entry (which takes the rates of a deed's date) share it.
//
// The 39 fields stand everywhere in one order (the import file, the table): the code,
// concept, description, the two norms, the calculation text, the base percentage, the
// type, the base aliquot, minimum and fixed amount, then each year's aliquot, minimum and
// fixed amount, and the real-estate flag last. visitFields() walks them in that order,
// so reading, writing and importing share one list.
//
// Aliquots are fractions (0.0120 is 1.2 per cent).

#include "core/money.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/layout_columns.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace catalogue {

inline constexpr int kFirstYear = 2015;
inline constexpr int kLastYear = 2023;
inline constexpr int kYearCount = kLastYear - kFirstYear + 1;
inline constexpr int kFieldCount = 39;

// Codes up to this one are replaced whole by an import; higher ones survive it unless
// the file carries them.
inline constexpr qint16 kHighestReplacedCode = 9000;
// The free operation: the user types its description and calculation text.
inline constexpr qint16 kFreeOperation = 9999;

inline const QString kTable = QStringLiteral("OPERA");
inline const QString kCodeIndex = QStringLiteral("IOPERA");    // OperaNro, unique
inline const QString kConceptIndex = QStringLiteral("IOPER1"); // OperaConcepto

// The columns of the entry; the yearly rates' are aliquotColumn() & co.
namespace field = db::catalogue_fields;

// The rates of one year (or the base set).
struct Rates {
    Money aliquot;     // a fraction
    Money fixedAmount; // above 0 it takes the place of the computed tax
    Money minimum;     // the computed tax is raised to it
    bool operator==(const Rates&) const = default;
};

struct CatalogueEntry {
    qint16 code = 0;                       // OperaNro
    QString conceptText;                   // OperaConcepto (40)
    QString description;                   // OperaDescrip (100)
    QString norm1;                         // OperaNorma1 (50)
    QString norm2;                         // OperaNorma2 (65)
    QString calculation;                   // OperaCalculo (200)
    Money baseShare;                       // OperaBaseImp: per cent of the fiscal value taxed (real estate)
    qint16 type = 0;                       // OperaTipo: 1 taxed, 2 not taxed, 3 exempt
    Rates base;                            // OperaAlic, OperaImpFijo, OperaMinimo
    std::array<Rates, kYearCount> years{}; // 2015 .. 2023
    qint16 realEstate = 0;                 // OperaInmue: 1 real estate, 0 not

    // The rates of `year`, 2015 to 2023.
    const Rates& yearRates(int year) const { return years.at(size_t(year - kFirstYear)); }
    Rates& yearRates(int year) { return years.at(size_t(year - kFirstYear)); }

    bool operator==(const CatalogueEntry&) const = default;
};

// Column names of the yearly rates ("OperaAlic2015", "OperaMin2015", "OperaFijo2015").
QString aliquotColumn(int year);
QString minimumColumn(int year);
QString fixedAmountColumn(int year);

// A field of the list: its column name and, for a text, its width (0 for numbers); for a
// number, its size: how many digits the field holds, `decimals` of them after the point.
struct FieldInfo {
    QString name;
    int width = 0;
    int digits = 0;
    int decimals = 0;
};
// The 39 fields in their order.
const std::array<FieldInfo, kFieldCount>& fields();

// Calls visit(position, member) for each of the 39 fields of `e` in their order; the
// member is a qint16, QString or Money (const when `e` is).
template <typename Entry, typename Visit> void visitFields(Entry& e, Visit&& visit) {
    int i = 0;
    visit(i++, e.code);
    visit(i++, e.conceptText);
    visit(i++, e.description);
    visit(i++, e.norm1);
    visit(i++, e.norm2);
    visit(i++, e.calculation);
    visit(i++, e.baseShare);
    visit(i++, e.type);
    visit(i++, e.base.aliquot);
    visit(i++, e.base.minimum);
    visit(i++, e.base.fixedAmount);
    for (auto& y : e.years) {
        visit(i++, y.aliquot);
        visit(i++, y.minimum);
        visit(i++, y.fixedAmount);
    }
    visit(i++, e.realEstate);
}

// The entry of the cursor's current row; a NULL (a yearly column of a row stored before
// the column existed) reads as 0 or the empty text, and without a row all are empty.
CatalogueEntry readEntry(const db::Cursor& cursor);

// The entry of `code`, looked up in OPERA by IOPERA; nothing when no row has that code.
// An engine failure (not an empty table) comes back in `error`, with nothing.
std::optional<CatalogueEntry> findEntry(db::Database& d, qint16 code, db::Error& error);

} // namespace catalogue
