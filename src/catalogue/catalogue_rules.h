#pragma once
// The display and search rules of the catalogue panel (WCONSULTANOMENCLADOR) and of the
// yearly rates view (WVERTODOS), apart from their widgets: grid columns and rows, the
// filters, the detail area, and the rows of the rates view. Numbers are shown through
// their pictures with "." as decimal point.

#include "catalogue/catalogue_entry.h"
#include "data/row_columns.h"
#include "data/work_table.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace catalogue_list {

// The grid's 39 columns in order: the table's fields up to 2017 (each year aliquot,
// minimum, fixed amount) and from 2018 on each year aliquot, fixed amount, minimum. Every
// column locked; texts as stored, numbers through their pictures.
QList<WorkColumn> columns();

// The same columns bound to the members of an entry: the list panel's typed row (each
// column reads the OPERA field of its name).
const RowColumns<catalogue::CatalogueEntry>& rowColumns();

// The grid row of an entry (values in the order of columns()), and back.
WorkRow rowOf(const catalogue::CatalogueEntry& e);
catalogue::CatalogueEntry entryOf(const WorkRow& row);

// The row as the panel writes it back when it becomes current: its five texts without
// trailing blanks and in upper case, the numbers as they were.
WorkRow renderedRow(const WorkRow& row);

// The three filters of the search area.
struct CatalogueFilter {
    qint16 code = 0;     // 0: any code
    QString conceptText; // as typed; blanks only: any concept
    QString description; // as typed; blanks only: any description

    // Whether an entry is listed: the code equal (or the code filter 0), and the concept
    // and the description each passing its text filter (textPasses).
    bool passes(const catalogue::CatalogueEntry& e) const;

    // A filter field read when it is left (or at a reload or an action). Each returns true
    // when the filter changed, which asks for a reload.
    // The code text through QZ_AXFUN::EditToInteger with 4 digits: 9999 at most and -999 at
    // least (with a beep), 0 when it is no number.
    bool readCode(const QString& fieldText);
    // The text kept as typed; a change is a change of the text without trailing blanks.
    bool readConcept(const QString& fieldText);
    bool readDescription(const QString& fieldText);
};

// The list load: walks OPERA in concept order (IOPER1; equal concepts in the index's own
// order) and hands every entry that passes the filter to `add`, which returns false to stop
// the walk (the panel closing meanwhile). False, with `error` set, when the table cannot be
// read.
bool forEachMatch(const CatalogueFilter& filter,
                  const std::function<bool(const catalogue::CatalogueEntry&)>& add, db::Error& error);

// A text filter: the catalogue text without trailing blanks contains the filter without
// its trailing blanks (its leading blanks count). In the filter "*" and "%" stand for any
// run of characters, "?" and "_" for one character, "#" for one digit, "[list]" for one
// character of the list and "[!list]" for one not in it (a hyphen gives a range). Case and
// accents count. A filter of blanks only passes every text; a malformed one (an unclosed
// "[") passes none.
bool textPasses(const QString& text, const QString& filter);

// What the filter fields show again when left: the code through "###0;-##0", a text
// without trailing blanks in upper case.
QString shownCode(qint16 code);
QString shownText(const QString& text);

// One field of the detail area under the grid.
struct DetailField {
    QString control; // edtQZVOperadescrip2, ...
    QString label;
    int length = 0;
    QString text; // as shown
};

// The detail of the current entry: description, norms and calculation text (without
// trailing blanks, upper case), base percentage, real-estate flag, then for each year
// from 2016 to 2023 its aliquot, minimum and fixed amount. No 2015 value, no concept,
// no type and no base rates: the grid shows those.
QList<DetailField> detailFields(const catalogue::CatalogueEntry& e);

} // namespace catalogue_list

namespace rates_view {

// A value field of the view.
struct Cell {
    QString control; // edtQZA90, ...
    int length = 0;
    QString text;
};

// One line of the rate table: "Año Anterior" (the base rates), then "Año 2015" to
// "Año 2023", each as aliquot, fixed amount, minimum.
struct Row {
    QString label;
    Cell aliquot, fixedAmount, minimum;
};

// The head of the view: code (through "###0;-##0"), concept and description (upper case).
struct Head {
    Cell code, conceptText, description;
};

Head head(const catalogue::CatalogueEntry& e);
QList<Row> rows(const catalogue::CatalogueEntry& e);

// The load of the view: `shown` takes the entry of `code` when the catalogue has it and
// keeps what it held otherwise (an empty entry at the first load shows zeros, empty texts
// and code 0). False when the code has no row; an engine failure comes back in `error`.
bool load(qint16 code, catalogue::CatalogueEntry& shown, db::Error& error);

} // namespace rates_view
