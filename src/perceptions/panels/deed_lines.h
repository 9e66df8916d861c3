#pragma once
// The grid of a deed's operation lines in the deed entry panels: the line a grid row shows
// (its row variables: the line as the store holds it, and its deed's declaration), the 39
// columns with their captions, widths and pictures, the colours of lines whose tax was not
// collected, and the three figures of the deed (line count, collected total, taxpayer
// required). No widgets: the rules are tested without a window.

#include "data/row_columns.h"
#include "deeds/line_store.h"
#include "perceptions/deed_workflow.h"
#include "ui/lists/grid_styles.h"

#include <QString>

namespace deed_lines {

// Column positions of the grid and the work table.
enum Column : int {
    ColCode = 9,         // PDetOperaNro, "Cód"
    ColDescription = 10, // PDetOperaDesc
    ColTax = 11,         // PDetImpSel, "Imp Sellado"
    ColInstrument = 12,  // PDetFecInst
    ColBase = 13,        // PDetBImp
    ColAliquot = 14,     // PDetAlic
    ColComputed = 15,    // PDetImpCalc
    ColCollected = 24,   // PDetPercibe, "Percibe"
    ColAnnulled = 26,    // PDetAnula
    ColSubject = 36,     // PDetSujeto
    ColumnCount = 39
};

// A row of the grid: one operation line, and the declaration of its deed's header.
struct LineRow {
    line_store::OperationLine line;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
};

// The 39 columns in order; nine are shown ("Cód", "Descripción", "Imp Sellado", "Fecha
// Inst", "Base Imp", "Alic", "Imp Calc", "Percibe", "Anula"), all are locked.
const RowColumns<LineRow>& lineColumns();

// The nine shown cells of a line whose tax was not collected ("N") are white on dark
// blue; every other line keeps the grid's colours.
RowStyle lineStyles(const LineRow& line);

// Takes one line into the figures of its deed.
void addTo(deed_entry::DeedFigures& figures, const LineRow& line);

// The figures the grid keeps of the deed while it loads its lines.
struct LineFigures : deed_entry::DeedFigures {
    void add(const LineRow& line) { addTo(*this, line); }
};

} // namespace deed_lines
