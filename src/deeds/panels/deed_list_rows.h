#pragma once
// The rows of the deed list: the deed a row shows (its row variables), the 27 grid
// columns (work-table fields, captions, widths, display rules), the deed state a row shows
// by colour and the style set of each of its cells. No widgets: the rules are tested
// without a window.

#include "data/row_columns.h"
#include "deeds/deed_key.h"
#include "deeds/deed_store.h"
#include "ui/lists/grid_styles.h"

#include <QList>
#include <QString>

namespace deed_list {

// Column positions in the grid and the work table.
enum Column : int {
    ColAgent = 0,           // MaeAgente (hidden)
    ColProtocol = 1,        // PCabEsPro
    ColNumber = 2,          // PCabEsNro
    ColDeedYear = 3,        // PCabEsAno
    ColBis = 4,             // PCabEsBis
    ColSequence = 5,        // PCabEsSec
    ColDate = 6,            // PCabFecha
    ColTaxpayer = 7,        // PCabPadNro (hidden)
    ColOperations = 8,      // PCabCantOper
    ColTotal = 9,           // PCabTotalSel
    ColName = 10,           // PCabPadNom
    ColCuit = 11,           // PCabPadCuit
    ColCertNumber = 12,     // PCabNroCons
    ColCertYear = 13,       // PCabAnoCons
    ColVoucher = 14,        // PCabBoleta
    ColPaymentDate = 15,    // PCabBolFPago
    ColStoreDate = 16,      // PCabFecGraba
    ColMonth = 17,          // PCabMes
    ColYear = 18,           // PCabAno
    ColPrinted = 19,        // PCabImpreso
    ColAnnulled = 20,       // PCabAnula
    ColDecYear = 21,        // DecAno (hidden)
    ColDecMonth = 22,       // DecMes (hidden)
    ColDecSequence = 23,    // DecSec (hidden)
    ColCertAnnulled = 24,   // Constaanu (hidden check box, the one column open to input)
    ColSettlement = 25,     // PCabBolNLiq
    ColSettlementYear = 26, // PCabBolALiq
    ColumnCount = 27
};

// A row of the list: the PERCABE header of one deed, and the certificate mark.
struct DeedRow {
    deed_store::DeedHeaderRow header;
    qint16 certAnnulled = 0; // Constaanu: not in PERCABE, loaded as 0

    const DeedKey& key() const { return header.key; }
};

// The grid's columns in order, bound to the row's members, with their display rules
// (pictures, "dd/mm/yyyy" dates with the empty date as an empty cell, texts without
// trailing blanks, the agent in upper case).
const RowColumns<DeedRow>& deedColumns();
QList<WorkColumn> columns();

// The grid row of a deed: one blank value of each column's kind (texts empty, numbers 0,
// dates the empty date).
WorkRow blankRow();

// What the colours show of a deed.
struct DeedState {
    bool annulled = false;         // PCabAnula "S"
    bool voucher = false;          // PCabBoleta above 0
    bool paymentDate = false;      // PCabBolFPago not the empty date
    bool certAnnulledMark = false; // Constaanu 1
};

// The state of a deed, from its row or from a grid row's values.
DeedState stateOf(const DeedRow& deed);
DeedState stateOf(const WorkRow& row);

// The style set of every cell of a row in that state. For each coloured column the rules
// are tried in order (the certificate mark, annulled, voucher without payment date,
// voucher with payment date) and a later rule that holds replaces an earlier one; a deed
// in none of the states keeps the grid's colours. Columns 0, 5 and 7 are never coloured.
RowStyle rowStyles(const DeedState& state);

} // namespace deed_list
