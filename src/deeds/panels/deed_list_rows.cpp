#include "deeds/panels/deed_list_rows.h"

#include "deeds/certificate_store.h"
#include "deeds/deed_store.h"

namespace deed_list {

namespace {
const char* const kLong = "#####0;-####0";
const char* const kYear = "###0;-##0";
const char* const kTotal = "###########0.00;-##########0.00";
} // namespace

const RowColumns<DeedRow>& deedColumns() {
    using R = DeedRow;
    namespace field = deed_store::field;
    static const RowColumns<DeedRow> table{
        column(&R::agent, field::kAgent, "Agente", 1170).length(10).upperCase().hidden(),
        column(&R::protocol, field::kProtocol, "Protoc", 720).length(1).trimmed(),
        column(&R::number, field::kNumber, "Escritura", 975).length(6).picture(kLong),
        column(&R::deedYear, field::kYear, "Año", 750).length(4).picture(kYear),
        column(&R::bis, field::kBis, "Bis", 435).length(3).picture("##0;-#0"),
        column(&R::sequence, field::kSequence, "Sec", 540).length(1).picture("0"),
        column(&R::date, field::kDate, "Fecha", 1170).leftAligned(),
        column(&R::taxpayer, field::kTaxpayer, "Padron Nro", 1110).length(4).picture(kYear).hidden(),
        column(&R::operations, field::kLineCount, "Cant Oper", 1005).length(4).picture(kYear),
        column(&R::total, field::kTotal, "Total Sellado", 1275).length(15).picture(kTotal),
        column(&R::name, field::kName, "Nombre", 4320).length(40).trimmed(),
        column(&R::cuit, field::kCuit, "Cuit", 1485).length(11).picture("##########0;-#########0"),
        column(&R::certNumber, field::kCertificateNumber, "Nro Cons", 930).length(6).picture(kLong),
        column(&R::certYear, field::kCertificateYear, "Año Cons", 960).length(4).picture(kYear),
        column(&R::voucher, field::kVoucher, "Boleta", 750).length(6).picture(kLong),
        column(&R::paymentDate, field::kVoucherPaidOn, "Fecha Pago", 1770).leftAligned(),
        column(&R::storeDate, field::kStoredOn, "Fecha Graba", 1245).leftAligned(),
        column(&R::month, field::kDateMonth, "Mes", 495).length(2).picture("#0;-0"),
        column(&R::year, field::kDateYear, "Año", 540).length(4).picture(kYear),
        column(&R::printed, field::kPrinted, "Impreso", 810).length(1).picture("0"),
        column(&R::annulled, field::kAnnulled, "Anula", 630).length(1).trimmed(),
        column(&R::decYear, field::kDeclarationYear, "Año DDJJ", 990).length(4).picture(kYear).hidden(),
        column(&R::decMonth, field::kDeclarationMonth, "Mes DDJJ", 1005).length(2).picture("#0;-0").hidden(),
        column(&R::decSequence, field::kDeclarationSeq, "Secuencia DDJJ", 1560)
            .length(1)
            .picture("0")
            .hidden(),
        column(&R::certAnnulled, certificate_store::field::kAnnulled, "Const Anulada", 840)
            .length(1)
            .checkBox()
            .editable()
            .hidden()
            .computed(),
        column(&R::settlement, field::kSettlementNumber, "Nro Liq", 1305).length(6).picture(kLong),
        column(&R::settlementYear, field::kSettlementYear, "Año Liq", 1395).length(4).picture(kYear),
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
