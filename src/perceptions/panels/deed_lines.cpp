/*
 * Describes the grid of a deed's operation lines: the 39 columns a row maps onto, the colouring of
 * lines whose tax was not collected, and the step that takes each loaded line into the deed's
 * figures. A column reaches its value through the row's OperationLine (and, for the key columns,
 * through the line's deed key) or through the row's own declaration fields. lineStyles and addTo
 * both decide on the line's collection mark with its trailing blanks removed.
 */
#include "perceptions/panels/deed_lines.h"

#include "core/texts.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"

namespace deed_lines {

namespace {

// Widths are given in hundredths of a millimetre.
int twips(int hundredthsOfMm) {
    // One inch is 1440 twips and 2540 hundredths of a millimetre; the integer division truncates,
    // so twips(2064) is 2972160 / 2540 = 1170.
    return hundredthsOfMm * 1440 / 2540;
}

// Pictures shared by columns of the same length: kLong for six-digit numbers, kYear for four-digit
// years, kAmount for ten-character amounts.
const char* const kLong = "#####0;-####0";
const char* const kYear = "###0;-##0";
const char* const kAmount = "######0.00;-#####0.00";

// The mark is compared with its trailing blanks removed, so a stored "N " counts as "N"; any other
// mark, a blank one included, is neither "S" nor "N".
bool isCollected(const LineRow& l, const char* mark) {
    return withoutTrailingBlanks(l.line.PDetPercibe) == QLatin1String(mark);
}

} // namespace

// The table is built once, on the first call, and kept. A column's place in it is its Column value
// (the code column is index 9, the subject column index 36), so a column inserted or removed
// shifts every constant after it.
const RowColumns<LineRow>& lineColumns() {
    using R = LineRow;
    using L = line_store::OperationLine;
    namespace field = deed_store::field;
    namespace line = line_store::field;
    // A column of the deed key, and one of the rest of the line.
    const auto k = [](auto member, const QString& name, const char* caption, int width) {
        // A key column reaches its value through the row's line and then the line's deed key.
        return column(&R::line, &L::deed, member, name, caption, width);
    };
    const auto l = [](auto member, const QString& name, const char* caption, int width) {
        // Any other line column reaches its value through the row's line only; the declaration
        // columns name the row's own fields.
        return column(&R::line, member, name, caption, width);
    };
    static const RowColumns<LineRow> table{
        k(&DeedKey::agent, field::kAgent, "Agente", twips(2064)).length(10).upperCase().hidden(),
        column(&R::DecAno, field::kDeclarationYear, "Año DDJJ", twips(1746))
            .length(4)
            .picture(kYear)
            .hidden(),
        column(&R::DecMes, field::kDeclarationMonth, "Mes DDJJ", twips(1773))
            .length(2)
            .picture("#0;-0")
            .hidden(),
        column(&R::DecSec, field::kDeclarationSeq, "Secuencia DDJJ", twips(2752))
            .length(1)
            .picture("0")
            .hidden(),
        k(&DeedKey::year, field::kYear, "Año Escritura", twips(2275)).length(4).picture(kYear).hidden(),
        k(&DeedKey::bis, field::kBis, "Bis", twips(767)).length(3).picture("##0;-#0").hidden(),
        k(&DeedKey::number, field::kNumber, "Nro Escritura", twips(2223)).length(6).picture(kLong).hidden(),
        k(&DeedKey::protocol, field::kProtocol, "Protocolo", twips(1693)).length(1).trimmed().hidden(),
        l(&L::PDetNro, line::kNumber, "Nro", twips(1640)).length(6).picture(kLong).hidden(),
        l(&L::PDetOperaNro, line::kOperationCode, "Cód", twips(979)).length(4).picture(kYear),
        l(&L::PDetOperaDesc, line::kDescription, "Descripción", twips(18733)).length(100).trimmed(),
        l(&L::PDetImpSel, line::kCollectedTax, "Imp Sellado", twips(2064)).length(10).picture(kAmount),
        l(&L::PDetFecInst, line::kInstrumentDate, "Fecha Inst", twips(2064)).leftAligned(),
        l(&L::PDetBImp, line::kTaxBase, "Base Imp", twips(2064))
            .length(15)
            .picture("###########0.00;-##########0.00"),
        l(&L::PDetAlic, line::kAliquot, "Alic", twips(1138)).length(5).decimals(3).picture("0.000;-.000"),
        l(&L::PDetImpCalc, line::kCalculatedTax, "Imp Calc", twips(2064)).length(10).picture(kAmount),
        l(&L::PDetFecRes, line::kResolutionDate, "Fecha Resol", twips(2143)).leftAligned().hidden(),
        l(&L::PDetFecVen, line::kDueDate, "Fecha Venc", twips(2064)).leftAligned().hidden(),
        l(&L::PDetCantAno, line::kYearCount, "Cant Año", twips(1640)).length(3).picture("##0;-#0").hidden(),
        l(&L::PDetLiqAno, line::kLiquidationYear, "Liq Año", twips(1402)).length(4).picture(kYear).hidden(),
        l(&L::PDetLiqNro, line::kLiquidationNumber, "Liq Nro", twips(1349)).length(6).picture(kLong).hidden(),
        l(&L::PDetMasDe, line::kMoreThan, "Mas De", twips(1402)).length(1).picture("0").hidden(),
        l(&L::PDetNoPerc, line::kNoCollectionReason, "No Percibe", twips(1931))
            .length(1)
            .picture("0")
            .hidden(),
        l(&L::PDetObs, line::kRemark, "Obs", twips(15028)).length(80).trimmed().hidden(),
        l(&L::PDetPercibe, line::kCollected, "Percibe", twips(1402)).length(1).trimmed(),
        l(&L::PDetPerDes, line::kPeriodFrom, "Per Desde", twips(1826)).length(4).picture(kYear).hidden(),
        l(&L::PDetAnula, line::kAnnulled, "Anula", twips(1111)).length(1).picture("0"),
        l(&L::PDetImpDeu, line::kOwedTax, "Imp Deuda", twips(2064)).length(10).picture(kAmount).hidden(),
        l(&L::PDetPerHas, line::kPeriodTo, "Per Hasta", twips(1746)).length(4).picture(kYear).hidden(),
        l(&L::PDetPlanAno, line::kPlanYear, "Plan Año", twips(1614)).length(4).picture(kYear).hidden(),
        l(&L::PDetPlanNro, line::kPlanNumber, "Plan Nro", twips(1561)).length(6).picture(kLong).hidden(),
        l(&L::PDetPorExe, line::kExemptPercent, "Porc Exento", twips(2090))
            .length(6)
            .picture("##0.00;-#0.00")
            .hidden(),
        l(&L::PDetProvin, line::kProvince, "Provincial", twips(1746)).length(2).upperCase().hidden(),
        l(&L::PDetResNro, line::kResolutionNumber, "Resol Nro", twips(1746))
            .length(6)
            .picture(kLong)
            .hidden(),
        l(&L::PDetResAno, line::kResolutionYear, "Resol Año", twips(1799)).length(4).picture(kYear).hidden(),
        l(&L::PDetValFis, line::kFiscalValue, "Valor Fiscal", twips(2064))
            .length(11)
            .picture("#######0.00;-######0.00")
            .hidden(),
        l(&L::PDetSujeto, line::kSubject, "Sujeto", twips(1217))
            .length(1)
            .shownAs({{1, "Alcanzado"}, {2, "Exento Comprador"}, {3, "Exento Vendedor"}, {4, "Exento Ambos"}})
            .hidden(),
        l(&L::PDetTipExe, line::kExemptionType, "Tipo Exe", twips(1588)).length(1).picture("0").hidden(),
        l(&L::PDetTipo, line::kCalculationType, "Tipo", twips(926)).length(1).picture("0").hidden(),
    };
    return table;
}

RowStyle lineStyles(const LineRow& line) {
    // Every column starts with the grid's default style; only a line marked "N" gets the
    // not-collected style, on the nine shown columns, indexed by their Column values.
    RowStyle styles(ColumnCount);
    if (!isCollected(line, "N")) return styles;
    const CellStyle notCollected{QStringLiteral("WHT0"), QStringLiteral("BLU"), gridcolour::kWhite,
                                 gridcolour::kNavy};
    for (int c : {ColCode, ColDescription, ColTax, ColInstrument, ColBase, ColAliquot, ColComputed,
                  ColCollected, ColAnnulled})
        styles[size_t(c)] = notCollected;
    return styles;
}

void addTo(deed_entry::DeedFigures& figures, const LineRow& line) {
    // Only a line marked "S" counts as collected; its tax and taxable base both go to
    // DeedFigures::add, which the grid's load calls once for each line.
    figures.add(isCollected(line, "S"), line.line.PDetImpSel, line.line.PDetBImp);
}

} // namespace deed_lines
