#pragma once
// The rows of the parcel list and of the parcel view: the parcel line a row shows (its
// row variables), the grid columns (work-table fields, captions, widths, pictures) and
// the texts of the count and the total. No widgets.

#include "core/money.h"
#include "data/row_columns.h"
#include "deeds/deed_key.h"
#include "parcels/parcel_store.h"

#include <QString>

namespace parcel_rows {

// A row: one parcel line (PERPADRON1) with its deed's key, and the operation code of its
// block.
struct LineRow {
    DeedKey deed;              // MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec
    parcels::ParcelRow parcel; // PPadNro, PPadLin and the line's values, as the list's actions take it
    qint16 operationCode = 0;  // PPadOperaNro of the line's block (the list only)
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
