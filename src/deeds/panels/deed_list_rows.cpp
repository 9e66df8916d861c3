#include "deeds/panels/deed_list_rows.h"

namespace deed_list {

namespace {
const char* const kLong = "#####0;-####0";
const char* const kYear = "###0;-##0";
const char* const kTotal = "###########0.00;-##########0.00";
} // namespace

const RowColumns<DeedRow>& deedColumns() {
    using R = DeedRow;
    static const RowColumns<DeedRow> table{
        column(&R::agent, "MaeAgente", "Agente", 1170).length(10).upperCase().hidden(),
        column(&R::protocol, "PCabEsPro", "Protoc", 720).length(1).trimmed(),
        column(&R::number, "PCabEsNro", "Escritura", 975).length(6).picture(kLong),
        column(&R::deedYear, "PCabEsAno", "Año", 750).length(4).picture(kYear),
        column(&R::bis, "PCabEsBis", "Bis", 435).length(3).picture("##0;-#0"),
        column(&R::sequence, "PCabEsSec", "Sec", 540).length(1).picture("0"),
        column(&R::date, "PCabFecha", "Fecha", 1170).leftAligned(),
        column(&R::taxpayer, "PCabPadNro", "Padron Nro", 1110).length(4).picture(kYear).hidden(),
        column(&R::operations, "PCabCantOper", "Cant Oper", 1005).length(4).picture(kYear),
        column(&R::total, "PCabTotalSel", "Total Sellado", 1275).length(15).picture(kTotal),
        column(&R::name, "PCabPadNom", "Nombre", 4320).length(40).trimmed(),
        column(&R::cuit, "PCabPadCuit", "Cuit", 1485).length(11).picture("##########0;-#########0"),
        column(&R::certNumber, "PCabNroCons", "Nro Cons", 930).length(6).picture(kLong),
        column(&R::certYear, "PCabAnoCons", "Año Cons", 960).length(4).picture(kYear),
        column(&R::voucher, "PCabBoleta", "Boleta", 750).length(6).picture(kLong),
        column(&R::paymentDate, "PCabBolFPago", "Fecha Pago", 1770).leftAligned(),
        column(&R::storeDate, "PCabFecGraba", "Fecha Graba", 1245).leftAligned(),
        column(&R::month, "PCabMes", "Mes", 495).length(2).picture("#0;-0"),
        column(&R::year, "PCabAno", "Año", 540).length(4).picture(kYear),
        column(&R::printed, "PCabImpreso", "Impreso", 810).length(1).picture("0"),
        column(&R::annulled, "PCabAnula", "Anula", 630).length(1).trimmed(),
        column(&R::decYear, "DecAno", "Año DDJJ", 990).length(4).picture(kYear).hidden(),
        column(&R::decMonth, "DecMes", "Mes DDJJ", 1005).length(2).picture("#0;-0").hidden(),
        column(&R::decSequence, "DecSec", "Secuencia DDJJ", 1560).length(1).picture("0").hidden(),
        column(&R::certAnnulled, "Constaanu", "Const Anulada", 840)
            .length(1)
            .checkBox()
            .editable()
            .hidden()
            .computed(),
        column(&R::settlement, "PCabBolNLiq", "Nro Liq", 1305).length(6).picture(kLong),
        column(&R::settlementYear, "PCabBolALiq", "Año Liq", 1395).length(4).picture(kYear),
    };
    return table;
}

QList<WorkColumn> columns() {
    return deedColumns().workColumns();
}

WorkRow blankRow() {
    return deedColumns().toWorkRow(DeedRow{});
}

DeedState stateOf(const DeedRow& deed) {
    DeedState s;
    s.annulled = withoutTrailingBlanks(deed.annulled) == QLatin1String("S");
    s.voucher = deed.voucher > 0;
    s.paymentDate = !deed.paymentDate.isEmpty();
    s.certAnnulledMark = deed.certAnnulled == 1;
    return s;
}

DeedState stateOf(const WorkRow& row) {
    return stateOf(deedColumns().toRow(row));
}

RowStyle rowStyles(const DeedState& state) {
    using namespace gridcolour;
    const CellStyle certMark{QStringLiteral("RED"), QStringLiteral("WHT0"), kRed, kWhite};
    const CellStyle annulled{QStringLiteral("WHT0"), QStringLiteral("RED"), kWhite, kRed};
    const CellStyle unpaid{QStringLiteral("WHT0"), QStringLiteral("BLU0"), kWhite, kBlue};
    const CellStyle paid{QStringLiteral("WHT0"), QStringLiteral("BLU"), kWhite, kNavy};

    RowStyle styles(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c) {
        if (c == ColAgent || c == ColSequence || c == ColTaxpayer) continue;
        // The certificate mark leaves the payment date and the settlement columns alone.
        const bool markColumn = c != ColPaymentDate && c != ColSettlement && c != ColSettlementYear;
        if (state.certAnnulledMark && markColumn) styles[size_t(c)] = certMark;
        if (state.annulled) styles[size_t(c)] = annulled;
        if (state.voucher && !state.paymentDate) styles[size_t(c)] = unpaid;
        if (state.voucher && state.paymentDate) styles[size_t(c)] = paid;
    }
    return styles;
}

} // namespace deed_list
