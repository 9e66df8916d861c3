/*
 * Builds the grid column tables of the parcel list and of the parcel view from one function, which
 * differ only in the caption of the certificate-date column and in whether the operation-code
 * column is appended. Each table is built on its first request and kept in a function-local
 * static, so every later call returns the same table. totalText formats a total with the same
 * picture as the amount columns, so the total field and the amounts in the grid read alike.
 */
#include "parcels/panels/parcel_rows.h"

#include "core/numbers.h"
#include "deeds/deed_store.h"
#include "parcels/parcel_store.h"

namespace parcel_rows {

namespace {

// Pictures used by several columns; kAmount also formats the total in totalText, so changing it
// changes the amount columns and the total field together.
const char* const kFour = "###0;-##0";
const char* const kSix = "#####0;-####0";
const char* const kAmount = "########0.00;-#######0.00";

// Column order is the order of this table: 6 deed-key columns (0 to 5), block and line (6, 7),
// then 12 line values (8 to 19), so dateCaption lands on column 9. withCode adds a 21st column at
// index 20.
RowColumns<LineRow> columnsWith(const QString& dateCaption, bool withCode) {
    using parcels::ParcelLine;
    using parcels::ParcelRow;
    namespace field = deed_store::field;
    namespace parcel = parcels::field;
    // A column of the deed key, of the line's place, and of its values.
    const auto k = [](auto member, const QString& name, const QString& caption, int width) {
        // k reads a member of the row's deed key.
        return column(&LineRow::deed, member, name, caption, width);
    };
    const auto p = [](auto member, const QString& name, const char* caption, int width) {
        // p reads a member of the parcel row itself: the block and the line number.
        return column(&LineRow::parcel, member, name, caption, width);
    };
    const auto v = [](auto member, const QString& name, const QString& caption, int width) {
        // v goes one level deeper, into the parcel row's values.
        return column(&LineRow::parcel, &ParcelRow::values, member, name, caption, width);
    };
    using L = ParcelLine;
    // Inserting or moving an entry here shifts every later column index, including the hidden
    // range 0 to 6 and the certificate-date column 9 named in the header.
    RowColumns<LineRow> table{
        k(&DeedKey::agent, field::kAgent, "Agente", 1170).length(10).trimmed().hidden(),
        k(&DeedKey::year, field::kYear, "Año Escritura", 1290).length(4).picture(kFour).hidden(),
        k(&DeedKey::bis, field::kBis, "Bis", 435).length(3).picture("##0;-#0").hidden(),
        k(&DeedKey::number, field::kNumber, "Nro Escritura", 1260).length(6).picture(kSix).hidden(),
        k(&DeedKey::protocol, field::kProtocol, "Protocolo", 960).length(1).trimmed().hidden(),
        k(&DeedKey::sequence, field::kSequence, "Sec Escritura", 1290).length(1).picture("0").hidden(),
        p(&ParcelRow::block, parcel::kBlock, "PPad Nro", 960).length(4).picture(kFour).hidden(),
        p(&ParcelRow::line, parcel::kLine, "Linea", 615).length(4).picture(kFour),
        v(&L::certificate, parcel::kCertificate, "Cert Catastral", 1305)
            .length(8)
            .picture("#######0;-######0"),
        v(&L::certificateDate, parcel::kCertificateDate, dateCaption, 1440).leftAligned(),
        v(&L::letter, parcel::kLetter, "Letra", 585).length(1).trimmed().leftAligned(),
        v(&L::registerDigit, parcel::kRegisterDigit, "Reg", 495).length(1).picture("0"),
        v(&L::parcelNumber, parcel::kParcelNumber, "Nro Padron", 1110).length(6).picture(kSix),
        v(&L::unit, parcel::kUnit, "PH", 435).length(4).picture(kFour),
        v(&L::amount, parcel::kAmount, "Importe Calculado", 1680).length(12).picture(kAmount),
        v(&L::share, parcel::kShare, "%", 750).length(6).picture("##0.00;-#0.00"),
        v(&L::propertyType, parcel::kPropertyType, "Tipo", 1350).length(2).trimmed().leftAligned(),
        v(&L::vir, parcel::kVir, "VIR", 1380).length(12).picture(kAmount),
        v(&L::valuation, parcel::kValuation, "Valuacion Fiscal", 1545).length(12).picture(kAmount),
        v(&L::price, parcel::kPrice, "Precio Convenido", 1650).length(12).picture(kAmount),
    };
    // Appended after the table is built, so the operation code is always the last column and the
    // first 20 columns match the view's.
    if (withCode)
        table.append(column(&LineRow::operationCode, parcel::kOperationCode, "PPad Opera Nro", 1530)
                         .length(4)
                         .picture(kFour)
                         .hidden());
    return table;
}

} // namespace

const RowColumns<LineRow>& listColumns() {
    // A function-local static is initialised once, on first use; the C++ standard makes that
    // initialisation thread-safe.
    static const RowColumns<LineRow> table = columnsWith(QStringLiteral("Fecha Certif"), true);
    return table;
}

const RowColumns<LineRow>& viewColumns() {
    static const RowColumns<LineRow> table = columnsWith(QStringLiteral("Fecha Registro"), false);
    return table;
}

QString totalText(Money total) {
    // Same picture as the amount columns, whose 12 positions hold up to 9 integer digits and 2
    // decimals.
    return qz_stdfu_mod::FormatNumber(total, QString::fromLatin1(kAmount));
}

} // namespace parcel_rows
