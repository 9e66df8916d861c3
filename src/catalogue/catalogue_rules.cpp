/*
 * Maps catalogue entries onto the listing grid, the listing filter, the detail fields and the
 * rates view. The grid shows the 39 fields in an order other than catalogue::fields(): from 2018
 * on, each year shows its fixed amount before its minimum. gridFields() gives the field position
 * for each grid column, and rowColumns() binds each column's getter and setter to that position
 * through visitFields(). forEachMatch walks OPERA in concept-index order and passes the entries a
 * CatalogueFilter accepts to a callback. The rates_view functions turn one entry's base and yearly
 * rates into labelled cells.
 */
#include "catalogue/catalogue_rules.h"

#include "core/numbers.h"
#include "core/texts.h"
#include "data/app_database.h"
#include "data/like_pattern.h"

#include <array>
#include <type_traits>

namespace {

using catalogue::CatalogueEntry;
using catalogue::kFieldCount;
using catalogue::kFirstYear;
using catalogue::kLastYear;
using catalogue::kYearCount;

const QString kCode = QStringLiteral("###0;-##0");
const QString kAliquot3 = QStringLiteral("0.000;-.000");
const QString kAliquot4 = QStringLiteral("0.0000;-.0000");
const QString kAmount7 = QStringLiteral("###0.00;-##0.00");
const QString kAmount10 = QStringLiteral("######0.00;-#####0.00");

// Position in catalogue::fields() of each year's values.
int aliquotField(int yearIndex) {
    // Field 11 is the first yearly field. For example, year index 2 (2017) has its aliquot at 17,
    // its minimum at 18 and its fixed amount at 19, the order fields() uses.
    return 11 + 3 * yearIndex;
}
int minimumField(int yearIndex) {
    return 12 + 3 * yearIndex;
}
int fixedAmountField(int yearIndex) {
    return 13 + 3 * yearIndex;
}
// Equals 3, so year indexes 0 to 2 (2015 to 2017) keep the minimum first.
constexpr int kFirstYearFixedFirst = 2018 - kFirstYear; // from 2018 the grid shows the fixed amount first

// For each grid column, the position of its field in catalogue::fields().
const std::array<int, kFieldCount>& gridFields() {
    // For example, year index 0 (2015) puts fields 11, 12 and 13 in grid columns 11 to 13. Year
    // index 3 (2018) puts fields 20, 22 and 21 in columns 20 to 22. The last column, 38, takes the
    // real-estate flag.
    static const std::array<int, kFieldCount> order = [] {
        std::array<int, kFieldCount> o{};
        int g = 0;
        for (int f = 0; f < 11; ++f)
            o[size_t(g++)] = f;
        for (int y = 0; y < kYearCount; ++y) {
            o[size_t(g++)] = aliquotField(y);
            if (y < kFirstYearFixedFirst) {
                o[size_t(g++)] = minimumField(y);
                o[size_t(g++)] = fixedAmountField(y);
            } else {
                o[size_t(g++)] = fixedAmountField(y);
                o[size_t(g++)] = minimumField(y);
            }
        }
        o[size_t(g++)] = kFieldCount - 1;
        return o;
    }();
    return order;
}

// Field `f` (a position in catalogue::fields()) of an entry, as a grid value.
WorkValue fieldValue(const CatalogueEntry& e, int f) {
    WorkValue v;
    // All 39 members are visited to pick the one at f; an f outside 0 to 38 leaves the default
    // value.
    catalogue::visitFields(e, [&](int i, const auto& member) {
        if (i == f) v = work::valueOf(member);
    });
    return v;
}

void setFieldValue(CatalogueEntry& e, int f, const WorkValue& v) {
    catalogue::visitFields(e, [&](int i, auto& member) {
        // The grid value is converted to the member's own type: qint16, QString or Money.
        if (i == f) member = work::as<std::decay_t<decltype(member)>>(v);
    });
}

WorkColumn textColumn(const QString& field, int length, const char* caption, int width) {
    return WorkColumn(field, WorkType::Text, length, QString::fromUtf8(caption), width);
}

WorkColumn numberColumn(const QString& field, WorkType type, int length, int decimals, const QString& caption,
                        int width, const QString& picture) {
    WorkColumn c(field, type, length, caption, width, decimals);
    c.picture = picture;
    return c;
}

QString money(Money m, const QString& picture) {
    return qz_stdfu_mod::FormatNumber(m, picture);
}

QString whole(qint64 v, const QString& picture) {
    return qz_stdfu_mod::FormatNumber(double(v), picture);
}

QString upper(const QString& s) {
    return withoutTrailingBlanks(s).toUpper();
}

} // namespace

namespace catalogue_list {

// Columns come in grid order. Their lengths and decimals repeat those of fields(), while captions,
// display widths and pictures are the grid's own. Amount columns are shown wider from 2020 on.
QList<WorkColumn> columns() {
    const auto& f = catalogue::fields();
    QList<WorkColumn> c{
        numberColumn(f[0].name, WorkType::Int16, 4, 0, QStringLiteral("Código"), 1020, kCode),
        textColumn(f[1].name, 40, "Concepto", 4320),
        textColumn(f[2].name, 100, "Descripción", 10620),
        textColumn(f[3].name, 50, "Norma1", 5370),
        textColumn(f[4].name, 65, "Norma2", 6945),
        textColumn(f[5].name, 200, "Cálculo", 21120),
        numberColumn(f[6].name, WorkType::Money, 7, 2, QStringLiteral("Base Imp"), 930, kAmount7),
        numberColumn(f[7].name, WorkType::Int16, 1, 0, QStringLiteral("Tipo"), 525, QStringLiteral("0")),
        numberColumn(f[8].name, WorkType::Money, 6, 4, QStringLiteral("Alic"), 645, kAliquot4),
        numberColumn(f[9].name, WorkType::Money, 7, 2, QStringLiteral("Mínimo"), 855, kAmount7),
        numberColumn(f[10].name, WorkType::Money, 7, 2, QStringLiteral("Imp Fijo"), 855, kAmount7),
    };
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        const QString year = QString::number(y);
        const bool wide = y >= 2019;
        const int amountLength = wide ? 10 : 7;
        const int amountWidth = y >= 2020 ? 1170 : 870;
        const WorkColumn aliquot = y == 2023 ? numberColumn(catalogue::aliquotColumn(y), WorkType::Money, 6,
                                                            4, QStringLiteral("Alic") + year, 885, kAliquot4)
                                             : numberColumn(catalogue::aliquotColumn(y), WorkType::Money, 5,
                                                            3, QStringLiteral("Alic") + year, 885, kAliquot3);
        const WorkColumn minimum =
            numberColumn(catalogue::minimumColumn(y), WorkType::Money, amountLength, 2,
                         QStringLiteral("Min") + year, amountWidth, wide ? kAmount10 : kAmount7);
        const WorkColumn fixed =
            numberColumn(catalogue::fixedAmountColumn(y), WorkType::Money, amountLength, 2,
                         QStringLiteral("Fijo") + year, amountWidth, wide ? kAmount10 : kAmount7);
        c << aliquot;
        // Uses the same switch year as gridFields(), so column g of this list and gridFields()[g]
        // name the same field; rowColumns() relies on that pairing.
        if (y - kFirstYear < kFirstYearFixedFirst)
            c << minimum << fixed;
        else
            c << fixed << minimum;
    }
    c << numberColumn(f[kFieldCount - 1].name, WorkType::Int16, 1, 0, QStringLiteral("Inmueble"), 915,
                      QStringLiteral("0"));
    return c;
}

const RowColumns<CatalogueEntry>& rowColumns() {
    static const RowColumns<CatalogueEntry> bound = [] {
        RowColumns<CatalogueEntry> r;
        const QList<WorkColumn> grid = columns();
        for (int g = 0; g < kFieldCount; ++g) {
            const int f = gridFields()[size_t(g)];
            RowColumn<CatalogueEntry> c;
            c.column = grid[g];
            // Each column captures its own field position by value, so the getter and setter stay
            // valid in the static table.
            c.get = [f](const CatalogueEntry& e) { return fieldValue(e, f); };
            c.set = [f](CatalogueEntry& e, const WorkValue& v) { setFieldValue(e, f, v); };
            r.append(std::move(c));
        }
        return r;
    }();
    return bound;
}

WorkRow rowOf(const CatalogueEntry& e) {
    return rowColumns().toWorkRow(e);
}

CatalogueEntry entryOf(const WorkRow& row) {
    return rowColumns().toRow(row);
}

WorkRow renderedRow(const WorkRow& row) {
    WorkRow r = row;
    // Grid columns 1 to 5 hold the five texts, from concept to calculation, in both orders. They
    // are shown upper-cased without trailing blanks, while the given row is left unchanged.
    for (size_t g = 1; g <= 5 && g < r.size(); ++g)
        r[g] = upper(work::toText(r[g]));
    return r;
}

bool CatalogueFilter::passes(const CatalogueEntry& e) const {
    // A code of 0 means no code filter, and an empty text filter lets every text through, so a
    // fresh filter passes all entries.
    return (code == 0 || e.code == code) && textPasses(e.conceptText, conceptText) &&
           textPasses(e.description, description);
}

bool CatalogueFilter::readCode(const QString& fieldText) {
    const qint16 read = QZ_AXFUN::EditToInteger(fieldText, 4);
    // Returns whether the code differs from the previous one, so the caller can tell that the
    // filter changed.
    const bool changed = read != code;
    code = read;
    return changed;
}

namespace {
bool readText(QString& filter, const QString& fieldText) {
    // The comparison ignores trailing blanks, so typing "ABC " after "ABC" is no change; the text
    // is still stored as typed.
    const bool changed = withoutTrailingBlanks(fieldText) != withoutTrailingBlanks(filter);
    filter = fieldText;
    return changed;
}
} // namespace

bool CatalogueFilter::readConcept(const QString& fieldText) {
    return readText(conceptText, fieldText);
}

bool CatalogueFilter::readDescription(const QString& fieldText) {
    return readText(description, fieldText);
}

bool forEachMatch(const CatalogueFilter& filter, const std::function<bool(const CatalogueEntry&)>& add,
                  db::Error& error) {
    // The concept index makes matches arrive in concept order.
    db::Cursor c(db::appDb(), catalogue::kTable, catalogue::kConceptIndex);
    if (!c.isOpen()) {
        error = c.error();
        return false;
    }
    for (c.moveFirst(); c.hasRow(); c.moveNext()) {
        const CatalogueEntry e = catalogue::readEntry(c);
        // A callback that returns false stops the walk early, and that still counts as success.
        if (filter.passes(e) && !add(e)) return true;
    }
    // A read error met during the walk is only noticed after the loop; it is handed back, and
    // false is returned.
    if (c.error()) {
        error = c.error();
        return false;
    }
    return true;
}

bool textPasses(const QString& text, const QString& filter) {
    // Trailing blanks are dropped from both sides; a filter of nothing but blanks passes every
    // text.
    const QString f = withoutTrailingBlanks(filter);
    if (f.isEmpty()) return true;
    // "%" in front keeps the filter's leading blanks in the pattern.
    return like::matches(withoutTrailingBlanks(text), qz_stdfu_mod::LikePattern(QLatin1Char('%') + f),
                         Qt::CaseSensitive);
}

QString shownCode(qint16 code) {
    return whole(code, kCode);
}

QString shownText(const QString& text) {
    return upper(text);
}

// The texts are upper-cased without trailing blanks, and the numbers are formatted with the same
// pictures and sizes as the grid columns.
QList<DetailField> detailFields(const CatalogueEntry& e) {
    QList<DetailField> d{
        {QStringLiteral("edtQZVOperadescrip2"), QStringLiteral("Descripción"), 100, upper(e.description)},
        {QStringLiteral("edtQZVOperanorma1"), QStringLiteral("Norma 1"), 50, upper(e.norm1)},
        {QStringLiteral("edtQZVOperanorma2"), QStringLiteral("Norma 2"), 65, upper(e.norm2)},
        {QStringLiteral("edtQZVOperacalculo"), QStringLiteral("Cálculo"), 200, upper(e.calculation)},
        {QStringLiteral("edtQZVOperabaseimp"), QStringLiteral("% Base Cálc"), 7,
         money(e.baseShare, kAmount7)},
        {QStringLiteral("edtQZVOperainmue"), QStringLiteral("0 Nada - 1 Inmueble "), 1,
         whole(e.realEstate, QStringLiteral("0"))},
    };
    // The yearly detail lines run from 2016 to 2023, three fields per year, so 2015's rates are
    // not among them.
    for (int y = 2016; y <= kLastYear; ++y) {
        const QString year = QString::number(y);
        const catalogue::Rates& r = e.yearRates(y);
        const bool wide = y >= 2019;
        d << DetailField{QStringLiteral("edtQZVOperaalic") + year, QStringLiteral("Alic.") + year,
                         y == 2023 ? 6 : 5, money(r.aliquot, y == 2023 ? kAliquot4 : kAliquot3)}
          << DetailField{QStringLiteral("edtQZVOperamin") + year, QStringLiteral("Mínimo ") + year,
                         wide ? 10 : 7, money(r.minimum, wide ? kAmount10 : kAmount7)}
          << DetailField{QStringLiteral("edtQZVOperafijo") + year, QStringLiteral("Importe Fijo ") + year,
                         wide ? 10 : 7, money(r.fixedAmount, wide ? kAmount10 : kAmount7)};
    }
    return d;
}

} // namespace catalogue_list

namespace rates_view {

namespace {
// Controls of each line: aliquot, fixed amount, minimum; the base line first.
const int kControls[kYearCount + 1][3] = {{90, 92, 91},    {192, 194, 193}, {195, 197, 196}, {199, 201, 200},
                                          {220, 222, 221}, {223, 225, 224}, {226, 228, 227}, {229, 231, 230},
                                          {233, 235, 234}, {236, 238, 237}};

// The control number becomes part of the cell's name after "edtQZA".
Cell cell(int control, int length, const QString& text) {
    return {QStringLiteral("edtQZA%1").arg(control), length, text};
}
} // namespace

Head head(const CatalogueEntry& e) {
    // Unlike the listing's upper(), these texts keep their trailing blanks.
    return {cell(82, 4, whole(e.code, kCode)), cell(83, 40, e.conceptText.toUpper()),
            cell(84, 100, e.description.toUpper())};
}

QList<Row> rows(const CatalogueEntry& e) {
    QList<Row> list;
    for (int line = 0; line <= kYearCount; ++line) {
        const int year = kFirstYear + line - 1;
        const bool base = line == 0;
        const catalogue::Rates& r = base ? e.base : e.yearRates(year);
        const bool fourDecimals = base || year == 2023;
        const bool wide = !base && year >= 2019;
        const int* c = kControls[line];
        list << Row{base ? QStringLiteral("Año Anterior") : QStringLiteral("Año %1").arg(year),
                    cell(c[0], fourDecimals ? 6 : 5, money(r.aliquot, fourDecimals ? kAliquot4 : kAliquot3)),
                    cell(c[1], wide ? 10 : 7, money(r.fixedAmount, wide ? kAmount10 : kAmount7)),
                    cell(c[2], wide ? 10 : 7, money(r.minimum, wide ? kAmount10 : kAmount7))};
    }
    return list;
}

// When no row has the code or the lookup fails, false is returned and shown stays as it was; error
// is set only on a failure.
bool load(qint16 code, CatalogueEntry& shown, db::Error& error) {
    auto entry = catalogue::findEntry(db::appDb(), code, error);
    if (!entry) return false;
    shown = std::move(*entry);
    return true;
}

} // namespace rates_view
