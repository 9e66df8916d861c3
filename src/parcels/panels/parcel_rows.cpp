#include "parcels/panels/parcel_rows.h"

#include "core/numbers.h"
#include "deeds/deed_store.h"
#include "parcels/parcel_store.h"

namespace parcel_rows {

namespace {

const char* const kFour = "###0;-##0";
const char* const kSix = "#####0;-####0";
const char* const kAmount = "########0.00;-#######0.00";

RowColumns<LineRow> columnsWith(const QString& dateCaption, bool withCode) {
    using R = LineRow;
    namespace field = deed_store::field;
    RowColumns<LineRow> table{
        column(&R::agent, field::kAgent, "Agente", 1170).length(10).trimmed().hidden(),
        column(&R::deedYear, field::kYear, "Año Escritura", 1290).length(4).picture(kFour).hidden(),
        column(&R::bis, field::kBis, "Bis", 435).length(3).picture("##0;-#0").hidden(),
        column(&R::number, field::kNumber, "Nro Escritura", 1260).length(6).picture(kSix).hidden(),
        column(&R::protocol, field::kProtocol, "Protocolo", 960).length(1).trimmed().hidden(),
        column(&R::sequence, field::kSequence, "Sec Escritura", 1290).length(1).picture("0").hidden(),
        column(&R::block, parcels::field::kBlock, "PPad Nro", 960).length(4).picture(kFour).hidden(),
        column(&R::line, parcels::field::kLine, "Linea", 615).length(4).picture(kFour),
        column(&R::certificate, parcels::field::kCertificate, "Cert Catastral", 1305)
            .length(8)
            .picture("#######0;-######0"),
        column(&R::certificateDate, parcels::field::kCertificateDate, dateCaption, 1440).leftAligned(),
        column(&R::letter, parcels::field::kLetter, "Letra", 585).length(1).trimmed().leftAligned(),
        column(&R::registerDigit, parcels::field::kRegisterDigit, "Reg", 495).length(1).picture("0"),
        column(&R::parcelNumber, parcels::field::kParcelNumber, "Nro Padron", 1110).length(6).picture(kSix),
        column(&R::unit, parcels::field::kUnit, "PH", 435).length(4).picture(kFour),
        column(&R::amount, parcels::field::kAmount, "Importe Calculado", 1680).length(12).picture(kAmount),
        column(&R::share, parcels::field::kShare, "%", 750).length(6).picture("##0.00;-#0.00"),
        column(&R::propertyType, parcels::field::kPropertyType, "Tipo", 1350)
            .length(2)
            .trimmed()
            .leftAligned(),
        column(&R::vir, parcels::field::kVir, "VIR", 1380).length(12).picture(kAmount),
        column(&R::valuation, parcels::field::kValuation, "Valuacion Fiscal", 1545)
            .length(12)
            .picture(kAmount),
        column(&R::price, parcels::field::kPrice, "Precio Convenido", 1650).length(12).picture(kAmount),
    };
    if (withCode)
        table.append(column(&R::operationCode, parcels::field::kOperationCode, "PPad Opera Nro", 1530)
                         .length(4)
                         .picture(kFour)
                         .hidden());
    return table;
}

} // namespace

parcels::ParcelRow LineRow::parcel() const {
    parcels::ParcelRow row;
    row.block = block;
    row.line = line;
    parcels::ParcelLine& v = row.values;
    v.certificate = certificate;
    v.certificateDate = certificateDate;
    v.letter = letter;
    v.registerDigit = registerDigit;
    v.parcelNumber = parcelNumber;
    v.unit = unit;
    v.propertyType = propertyType;
    v.valuation = valuation;
    v.vir = vir;
    v.price = price;
    v.share = share;
    v.amount = amount;
    return row;
}

const RowColumns<LineRow>& listColumns() {
    static const RowColumns<LineRow> table = columnsWith(QStringLiteral("Fecha Certif"), true);
    return table;
}

const RowColumns<LineRow>& viewColumns() {
    static const RowColumns<LineRow> table = columnsWith(QStringLiteral("Fecha Registro"), false);
    return table;
}

QString totalText(Money total) {
    return qz_stdfu_mod::FormatNumber(total, QString::fromLatin1(kAmount));
}

} // namespace parcel_rows
