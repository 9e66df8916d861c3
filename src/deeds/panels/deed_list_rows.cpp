/*
 * Defines the deed list's grid columns once over DeedRow: key columns through header.key, the rest
 * through header, and the certificate mark directly. The work columns, the blank row and the
 * conversion of a grid row back into a DeedRow all come from that one table. stateOf reads the
 * colour state from a row, and rowStyles turns that state into one style per cell.
 */
#include "deeds/panels/deed_list_rows.h"

#include "deeds/certificate_store.h"

namespace deed_list {

namespace {
const char* const kLong = "#####0;-####0";
const char* const kYear = "###0;-##0";
const char* const kTotal = "###########0.00;-##########0.00";
} // namespace

const RowColumns<DeedRow>& deedColumns() {
    using deed_store::DeedHeaderRow;
    namespace field = deed_store::field;
    // A column of the deed key, and one of the rest of the header.
    const auto k = [](auto member, const QString& name, const char* caption, int width) {
        return column(&DeedRow::header, &DeedHeaderRow::key, member, name, caption, width);
    };
    const auto h = [](auto member, const QString& name, const char* caption, int width) {
        return column(&DeedRow::header, member, name, caption, width);
    };
    using H = DeedHeaderRow;
    // Entries stand in grid order, each at the position its Column enumerator gives (27 in all,
    // certAnnulled at 24), so stateOf(WorkRow) and rowStyles reach the same cells as the grid.
    static const RowColumns<DeedRow> table{
        k(&DeedKey::agent, field::kAgent, "Agente", 1170).length(10).upperCase().hidden(),
        k(&DeedKey::protocol, field::kProtocol, "Protoc", 720).length(1).trimmed(),
        k(&DeedKey::number, field::kNumber, "Escritura", 975).length(6).picture(kLong),
        k(&DeedKey::year, field::kYear, "Año", 750).length(4).picture(kYear),
        k(&DeedKey::bis, field::kBis, "Bis", 435).length(3).picture("##0;-#0"),
        k(&DeedKey::sequence, field::kSequence, "Sec", 540).length(1).picture("0"),
        h(&H::date, field::kDate, "Fecha", 1170).leftAligned(),
        h(&H::taxpayer, field::kTaxpayer, "Padron Nro", 1110).length(4).picture(kYear).hidden(),
        h(&H::lineCount, field::kLineCount, "Cant Oper", 1005).length(4).picture(kYear),
        h(&H::total, field::kTotal, "Total Sellado", 1275).length(15).picture(kTotal),
        h(&H::name, field::kName, "Nombre", 4320).length(40).trimmed(),
        h(&H::cuit, field::kCuit, "Cuit", 1485),
        h(&H::certificateNumber, field::kCertificateNumber, "Nro Cons", 930).length(6).picture(kLong),
        h(&H::certificateYear, field::kCertificateYear, "Año Cons", 960).length(4).picture(kYear),
        h(&H::voucher, field::kVoucher, "Boleta", 750).length(6).picture(kLong),
        h(&H::voucherPaidOn, field::kVoucherPaidOn, "Fecha Pago", 1770).leftAligned(),
        h(&H::storedOn, field::kStoredOn, "Fecha Graba", 1245).leftAligned(),
        h(&H::dateMonth, field::kDateMonth, "Mes", 495).length(2).picture("#0;-0"),
        h(&H::dateYear, field::kDateYear, "Año", 540).length(4).picture(kYear),
        h(&H::printed, field::kPrinted, "Impreso", 810).length(1).picture("0"),
        h(&H::annulled, field::kAnnulled, "Anula", 630).length(1).trimmed(),
        h(&H::declarationYear, field::kDeclarationYear, "Año DDJJ", 990).length(4).picture(kYear).hidden(),
        h(&H::declarationMonth, field::kDeclarationMonth, "Mes DDJJ", 1005)
            .length(2)
            .picture("#0;-0")
            .hidden(),
        h(&H::declarationSeq, field::kDeclarationSeq, "Secuencia DDJJ", 1560).length(1).picture("0").hidden(),
        column(&DeedRow::certAnnulled, certificate_store::field::kAnnulled, "Const Anulada", 840)
            .length(1)
            .checkBox()
            .editable()
            .hidden()
            .computed(),
        h(&H::settlementNumber, field::kSettlementNumber, "Nro Liq", 1305).length(6).picture(kLong),
        h(&H::settlementYear, field::kSettlementYear, "Año Liq", 1395).length(4).picture(kYear),
    };
    return table;
}

QList<WorkColumn> columns() {
    return deedColumns().workColumns();
}

WorkRow blankRow() {
    // A default DeedRow passed through the columns, so each cell gets its kind's empty value.
    return deedColumns().toWorkRow(DeedRow{});
}

DeedState stateOf(const DeedRow& deed) {
    DeedState s;
    s.annulled = deed.header.isAnnulled();
    s.voucher = deed.header.voucher > 0;
    s.paymentDate = !deed.header.voucherPaidOn.isEmpty();
    // Only the value 1 sets the mark; any other value leaves it off.
    s.certAnnulledMark = deed.certAnnulled == 1;
    return s;
}

DeedState stateOf(const WorkRow& row) {
    // The grid values are turned back into a DeedRow through the same columns, so an edit of the
    // certificate check box in the grid shows in the state.
    return stateOf(deedColumns().toRow(row));
}

RowStyle rowStyles(const DeedState& state) {
    using namespace gridcolour;
    const CellStyle certMark{QStringLiteral("RED"), QStringLiteral("WHT0"), kRed, kWhite};
    // The annulled style uses the certificate mark's two colours in reverse order.
    const CellStyle annulled{QStringLiteral("WHT0"), QStringLiteral("RED"), kWhite, kRed};
    const CellStyle unpaid{QStringLiteral("WHT0"), QStringLiteral("BLU0"), kWhite, kBlue};
    const CellStyle paid{QStringLiteral("WHT0"), QStringLiteral("BLU"), kWhite, kNavy};

    // Cells that no rule sets, and the skipped columns, keep a default style, and with it the
    // grid's own colours.
    RowStyle styles(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c) {
        if (c == ColAgent || c == ColSequence || c == ColTaxpayer) continue;
        // The certificate mark leaves the payment date and the settlement columns alone.
        const bool markColumn = c != ColPaymentDate && c != ColSettlement && c != ColSettlementYear;
        if (state.certAnnulledMark && markColumn) styles[size_t(c)] = certMark;
        if (state.annulled) styles[size_t(c)] = annulled;
        // An annulled deed with an unpaid voucher ends with the unpaid style, because this rule
        // runs after the annulled one and replaces it.
        if (state.voucher && !state.paymentDate) styles[size_t(c)] = unpaid;
        if (state.voucher && state.paymentDate) styles[size_t(c)] = paid;
    }
    return styles;
}

} // namespace deed_list
