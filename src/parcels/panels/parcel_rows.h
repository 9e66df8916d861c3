#pragma once
// The rows of the parcel list and of the parcel view: the parcel line a row shows (its
// row variables), the grid columns (work-table fields, captions, widths, pictures) and
// the texts of the count and the total. No widgets.

#include "core/money.h"
#include "core/qzdate.h"
#include "data/row_columns.h"
#include "deeds/deed_key.h"
#include "parcels/parcel_store.h"

#include <QString>

namespace parcel_rows {

// A row: one parcel line (PERPADRON1) and the operation code of its block.
struct LineRow {
    QString agent;            // MaeAgente
    qint16 deedYear = 0;      // PCabEsAno
    qint16 bis = 0;           // PCabEsBis
    qint32 number = 0;        // PCabEsNro
    QString protocol;         // PCabEsPro
    qint16 sequence = 0;      // PCabEsSec
    qint16 block = 0;         // PPadNro
    qint16 line = 0;          // PPadLin
    qint32 certificate = 0;   // PPadCert
    QzDate certificateDate;   // PPadFecReg
    QString letter;           // PPadPadLet
    qint16 registerDigit = 0; // PPadPadReg
    qint32 parcelNumber = 0;  // PPadPadPad
    qint16 unit = 0;          // PPadPadPH
    Money amount;             // PPadImporte
    Money share;              // PPadParteInd
    QString propertyType;     // PPadTInmue
    Money vir;                // PPadVIR
    Money valuation;          // PPadValFis
    Money price;              // PPadPrecCon
    qint16 operationCode = 0; // PPadOperaNro of the line's block (the list only)

    // The parcel line the row shows, as the list's actions take it.
    parcels::ParcelRow parcel() const;
};

// The parcel list's 21 columns: 0 to 6 (the deed key and the block) and 20 (the block's
// operation code) hidden.
const RowColumns<LineRow>& listColumns();
// The view's 20 columns: those of the list without the operation code, column 9 captioned
// "Fecha Registro".
const RowColumns<LineRow>& viewColumns();

// The total as its field shows it.
QString totalText(Money total);

} // namespace parcel_rows
