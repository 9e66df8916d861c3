#pragma once
// Test fixtures for the operations catalogue (link noval_catalogue to use them).
//
//   auto e = support::sampleEntry(7, "COMPRAVENTA");   // every field set, rates distinct per year
//   support::insertEntry(data.db(), e);                 // an OPERA row with all 39 fields
//   support::catalogueLine(e)                           // the same entry as a record of the import file
//   support::catalogueDump(data.db())                   // the whole table, to compare before and after

#include "catalogue/catalogue_entry.h"
#include "catalogue/catalogue_import.h"
#include "data/cursor.h"
#include "data/database.h"

#include <QFile>
#include <QStringEncoder>
#include <QStringList>

#include <type_traits>

namespace support {

// An entry with every field set. Within a year the aliquot, minimum and fixed amount all
// differ, and each differs from year to year, so a value in the wrong place shows.
inline catalogue::CatalogueEntry sampleEntry(qint16 code, const QString& conceptText = QString()) {
    catalogue::CatalogueEntry e;
    e.code = code;
    e.conceptText = conceptText.isNull() ? QStringLiteral("CONCEPTO %1").arg(code) : conceptText;
    e.description = QStringLiteral("DESCRIPCION DE LA OPERACION %1").arg(code);
    e.norm1 = QStringLiteral("ART. %1 LEY IMPOSITIVA").arg(code);
    e.norm2 = QStringLiteral("CODIGO FISCAL ART. %1").arg(code);
    e.calculation = QStringLiteral("BASE IMPONIBLE POR ALICUOTA (%1)").arg(code);
    e.baseShare = Money::fromInt(100);
    e.type = 1;
    e.base = {Money::fromRaw(120), Money::fromInt(50), Money::fromInt(10)}; // 1.2 %, fixed 50, minimum 10
    for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y) {
        const int k = y - catalogue::kFirstYear + 1;
        e.yearRates(y) = {Money::fromRaw(code + 10 * k), Money::fromInt(code + 1000 * k),
                          Money::fromInt(code + 100 * k)};
    }
    e.realEstate = code % 2;
    return e;
}

// A description as long as the catalogue holds (100 characters) and a calculation text
// likewise (200), in words, to see the long texts shown whole.
inline QString longDescription() {
    return QStringLiteral("COMPRAVENTA DE INMUEBLES URBANOS Y RURALES CON TRANSMISION "
                          "DE DOMINIO PLENO SOBRE LOTES EDIFICADOS 1");
}
inline QString longCalculation() {
    return QStringLiteral("EL IMPUESTO SE CALCULA SOBRE EL MAYOR VALOR ENTRE EL PRECIO "
                          "PACTADO Y LA VALUACION FISCAL DEL INMUEBLE AL MOMENTO DE LA "
                          "ESCRITURA, CON LA ALICUOTA VIGENTE, SIN DEDUCCIONES Y CON EL "
                          "MINIMO QUE FIJA LEY");
}

// Writes the entry as an OPERA row through a table cursor; true when written.
inline bool insertEntry(db::Database& d, const catalogue::CatalogueEntry& e) {
    db::Cursor c(d, catalogue::kTable, catalogue::kCodeIndex);
    c.addNew();
    catalogue::visitFields(e, [&](int i, const auto& member) {
        using T = std::decay_t<decltype(member)>;
        const QString& name = catalogue::fields()[size_t(i)].name;
        if constexpr (std::is_same_v<T, qint16>)
            c.set(name, int(member));
        else
            c.set(name, member);
    });
    return c.update();
}

// The entry as a record of the import file: 39 fields separated by "|".
inline QString catalogueLine(const catalogue::CatalogueEntry& e) {
    return catalogue::recordLine(e);
}

// Writes the lines as a Windows-1252 file with CR LF after each; true when written.
inline bool writeCatalogueFile(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QStringEncoder encode("windows-1252");
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += QByteArray(encode(l)) + "\r\n";
    return file.write(bytes) == bytes.size();
}

// Every OPERA row in code order, as stored: rowid and each column ("NULL" for a null),
// one text per row. Two dumps are equal only when the table is exactly the same.
inline QStringList catalogueDump(db::Database& d) {
    QStringList rows;
    db::Statement st(d, QStringLiteral("SELECT rowid, * FROM OPERA ORDER BY OperaNro, rowid"));
    while (st.next()) {
        QStringList cols;
        for (int i = 0; i < st.columnCount(); ++i)
            cols << (st.isNull(i) ? QStringLiteral("NULL") : st.text(i));
        rows << cols.join(u'|');
    }
    return rows;
}

} // namespace support
