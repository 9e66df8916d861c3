/*
 * Holds the code rules that are fixed in the program rather than read from the catalogue. Code
 * lists are written as closed ranges and tested with inRanges. Rules that depend on dates compare
 * the deed's calendar day with fixed dates through onOrAfter. validityRefusal checks its rules in
 * a fixed order and returns the message of the first one that refuses.
 */
#include "operations/model/code_rules.h"

#include <QDate>

#include <algorithm>
#include <initializer_list>

namespace operation_model {

namespace {

// A list of codes written as single codes and closed ranges {from, to}.
struct CodeRange {
    qint16 from;
    qint16 to;
};

// Both ends of a range count: {54, 61} holds 54 through 61.
bool inRanges(qint16 code, std::initializer_list<CodeRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [code](const CodeRange& r) { return code >= r.from && code <= r.to; });
}

bool onOrAfter(QzDate date, int year, int month = 1, int day = 1) {
    // Only the calendar day is compared, so a deed at any time of day on 1 January counts as on or
    // after it.
    return date.dateOnly() >= QzDate::fromYmd(year, month, day);
}

} // namespace

Rates ratesOfDeedDate(const CatalogueEntry& entry, QzDate deedDate) {
    if (!onOrAfter(deedDate, catalogue::kFirstYear)) return entry.base;
    // Later years are clamped to the last catalogue year.
    return entry.yearRates(std::min(deedDate.year(), catalogue::kLastYear));
}

bool isRefusedCode(qint16 code) {
    return inRanges(code, {{10, 11}, {14, 14}, {21, 21}, {32, 32}, {34, 35}, {37, 40},   {44, 45},
                           {47, 47}, {49, 49}, {51, 51}, {54, 61}, {63, 64}, {68, 68},   {70, 70},
                           {74, 75}, {77, 77}, {79, 79}, {81, 89}, {94, 94}, {108, 108}, {119, 119}});
}

std::optional<QString> validityRefusal(qint16 code, QzDate deedDate, ValidityRules rules) {
    const bool own = rules == ValidityRules::OwnRegister;
    // For example, code 184 on a 2015-09-01 deed passes here. Under OwnRegister it is also exempt
    // from the next rule, so it is accepted. Under ForeignJurisdiction the next rule refuses it
    // until 2016.
    if (own && code == 184 && !onOrAfter(deedDate, 2015, 8, 1))
        return QStringLiteral("Código vigente a partir de 01/08/2015!");
    if (code > 140 && (code != 184 || !own) && !onOrAfter(deedDate, 2016))
        return QStringLiteral("Código vigente a partir de 01/01/2016!");
    if (code == 122 && onOrAfter(deedDate, 2015)) return QStringLiteral("Código de Baja desde año 2015!");
    if (code == 42 && onOrAfter(deedDate, 2016)) return QStringLiteral("Código de Baja desde año 2016!");
    if (code == 96 && onOrAfter(deedDate, 2016))
        return QStringLiteral("Código de Baja desde año 2016! Debe utilizar código 152 y/o 153");
    if (inRanges(code, {{65, 65}, {104, 104}, {110, 110}, {138, 138}, {153, 153}}) &&
        onOrAfter(deedDate, 2018))
        return QStringLiteral("Código de Baja desde año 2018!");
    if (own && code == 135 && onOrAfter(deedDate, 2022))
        return QStringLiteral("Código de Baja desde año 2022!");
    return std::nullopt;
}

bool isFiscalValueCode(qint16 code) {
    // Code 8 is left out even though it falls within 1 to 9.
    return code != 8 && inRanges(code, {{1, 9}, {12, 13}, {15, 16}, {93, 93}, {103, 106}, {110, 116}});
}

bool takesFiscalValue(qint16 code) {
    // Code 105 is both a fiscal-value code and a fixed-amount code, so it takes no fiscal value.
    return isFiscalValueCode(code) && !isFixedAmountCode(code);
}

bool isYearsCode(qint16 code) {
    return code == 7 || code == 9;
}

bool isQuantityCode(qint16 code, QzDate deedDate) {
    // Before 2015, codes 42 and 140 take no quantity.
    return (code == 42 || code == 140) && onOrAfter(deedDate, 2015);
}

bool isGrantorCode(qint16 code) {
    return code == 20 || code == 22;
}

bool isFixedAmountCode(qint16 code) {
    // Codes 20 and 22 are both grantor codes and fixed-amount codes.
    return inRanges(code, {{20, 20},
                           {22, 24},
                           {41, 42},
                           {62, 62},
                           {105, 105},
                           {109, 109},
                           {117, 118},
                           {125, 125},
                           {128, 128},
                           {140, 140},
                           {145, 146},
                           {149, 149},
                           {151, 151}});
}

bool isGreaterValueCode(qint16 code) {
    return inRanges(code, {{12, 12}, {17, 19}, {25, 28}, {43, 43}, {46, 46}, {48, 48}, {111, 111}});
}

} // namespace operation_model
