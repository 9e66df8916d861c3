#include "deeds/panels/deed_list_rows.h"

#include "deeds/deed_key.h"
#include "framework/lists/grid_styles.h"

namespace deed_list {

namespace {

WorkColumn textColumn(const char* field, int length, const char* caption, int width, bool upper = false) {
    WorkColumn c(QString::fromLatin1(field), WorkType::Text, length, QString::fromUtf8(caption), width);
    c.display = [upper](const WorkValue& v) {
        const QString t = withoutTrailingBlanks(work::toText(v));
        return upper ? t.toUpper() : t;
    };
    return c;
}

WorkColumn numberColumn(const char* field, WorkType type, int length, const char* caption, int width,
                        const char* picture) {
    WorkColumn c(QString::fromLatin1(field), type, length, QString::fromUtf8(caption), width);
    c.picture = QString::fromLatin1(picture);
    return c;
}

// Dates "dd/mm/yyyy", the empty date as an empty cell (the grid's own rule), left-aligned
// like the texts.
WorkColumn dateColumn(const char* field, const char* caption, int width) {
    WorkColumn c(QString::fromLatin1(field), WorkType::Date, 10, QString::fromUtf8(caption), width);
    c.alignment = Qt::AlignLeft;
    return c;
}

WorkColumn hidden(WorkColumn c) {
    c.width = 0;
    return c;
}

const char* const kLong = "#####0;-####0";
const char* const kYear = "###0;-##0";

} // namespace

QList<WorkColumn> columns() {
    WorkColumn certAnnulled(QStringLiteral("Constaanu"), WorkType::Int16, 1, QStringLiteral("Const Anulada"),
                            0);
    certAnnulled.check = true;
    certAnnulled.locked = false;
    return {
        hidden(textColumn("MaeAgente", 10, "Agente", 1170, true)),
        textColumn("PCabEsPro", 1, "Protoc", 720),
        numberColumn("PCabEsNro", WorkType::Int32, 6, "Escritura", 975, kLong),
        numberColumn("PCabEsAno", WorkType::Int16, 4, "Año", 750, kYear),
        numberColumn("PCabEsBis", WorkType::Int16, 3, "Bis", 435, "##0;-#0"),
        numberColumn("PCabEsSec", WorkType::Int16, 1, "Sec", 540, "0"),
        dateColumn("PCabFecha", "Fecha", 1170),
        hidden(numberColumn("PCabPadNro", WorkType::Int16, 4, "Padron Nro", 1110, kYear)),
        numberColumn("PCabCantOper", WorkType::Int16, 4, "Cant Oper", 1005, kYear),
        numberColumn("PCabTotalSel", WorkType::Money, 15, "Total Sellado", 1275,
                     "###########0.00;-##########0.00"),
        textColumn("PCabPadNom", 40, "Nombre", 4320),
        numberColumn("PCabPadCuit", WorkType::Money, 11, "Cuit", 1485, "##########0;-#########0"),
        numberColumn("PCabNroCons", WorkType::Int32, 6, "Nro Cons", 930, kLong),
        numberColumn("PCabAnoCons", WorkType::Int16, 4, "Año Cons", 960, kYear),
        numberColumn("PCabBoleta", WorkType::Int32, 6, "Boleta", 750, kLong),
        dateColumn("PCabBolFPago", "Fecha Pago", 1770),
        dateColumn("PCabFecGraba", "Fecha Graba", 1245),
        numberColumn("PCabMes", WorkType::Int16, 2, "Mes", 495, "#0;-0"),
        numberColumn("PCabAno", WorkType::Int16, 4, "Año", 540, kYear),
        numberColumn("PCabImpreso", WorkType::Int16, 1, "Impreso", 810, "0"),
        textColumn("PCabAnula", 1, "Anula", 630),
        hidden(numberColumn("DecAno", WorkType::Int16, 4, "Año DDJJ", 990, kYear)),
        hidden(numberColumn("DecMes", WorkType::Int16, 2, "Mes DDJJ", 1005, "#0;-0")),
        hidden(numberColumn("DecSec", WorkType::Int16, 1, "Secuencia DDJJ", 1560, "0")),
        certAnnulled,
        numberColumn("PCabBolNLiq", WorkType::Int32, 6, "Nro Liq", 1305, kLong),
        numberColumn("PCabBolALiq", WorkType::Int16, 4, "Año Liq", 1395, kYear),
    };
}

WorkRow blankRow() {
    WorkRow row;
    for (const WorkColumn& c : columns()) {
        switch (c.type) {
        case WorkType::Int16:
        case WorkType::Int32:
            row.emplace_back(qint64(0));
            break;
        case WorkType::Money:
            row.emplace_back(Money());
            break;
        case WorkType::Date:
            row.emplace_back(QzDate());
            break;
        default:
            row.emplace_back(QString());
        }
    }
    return row;
}

DeedState stateOf(const WorkRow& row) {
    auto at = [&](int c) -> const WorkValue& {
        static const WorkValue none;
        return c < int(row.size()) ? row[size_t(c)] : none;
    };
    DeedState s;
    s.annulled = withoutTrailingBlanks(work::toText(at(ColAnnulled))) == QLatin1String("S");
    s.voucher = work::toInt(at(ColVoucher)) > 0;
    s.paymentDate = !work::toDate(at(ColPaymentDate)).isEmpty();
    s.certAnnulledMark = work::toInt(at(ColCertAnnulled)) == 1;
    return s;
}

std::array<CellStyle, ColumnCount> rowStyles(const DeedState& state) {
    using namespace gridcolour;
    const CellStyle certMark{QStringLiteral("RED"), QStringLiteral("WHT0"), kRed, kWhite};
    const CellStyle annulled{QStringLiteral("WHT0"), QStringLiteral("RED"), kWhite, kRed};
    const CellStyle unpaid{QStringLiteral("WHT0"), QStringLiteral("BLU0"), kWhite, kBlue};
    const CellStyle paid{QStringLiteral("WHT0"), QStringLiteral("BLU"), kWhite, kNavy};

    std::array<CellStyle, ColumnCount> styles{};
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
