#pragma once
// The grid of a deed's operation lines in the deed entry panels: the line a grid row shows
// (its row variables, named after the table fields), the 39 columns with their captions,
// widths and pictures, the colours of lines whose tax was not collected, and the three
// figures of the deed (line count, collected total, taxpayer required). No widgets: the
// rules are tested without a window.

#include "core/money.h"
#include "core/qzdate.h"
#include "data/row_columns.h"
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

struct LineRow {
    QString MaeAgente;
    qint16 DecAno = 0;
    qint16 DecMes = 0;
    qint16 DecSec = 0;
    qint16 PCabEsAno = 0;
    qint16 PCabEsBis = 0;
    qint32 PCabEsNro = 0;
    QString PCabEsPro;
    qint32 PDetNro = 0;
    qint16 PDetOperaNro = 0;
    QString PDetOperaDesc;
    Money PDetImpSel;
    QzDate PDetFecInst;
    Money PDetBImp;
    Money PDetAlic;
    Money PDetImpCalc;
    QzDate PDetFecRes;
    QzDate PDetFecVen;
    qint16 PDetCantAno = 0;
    qint16 PDetLiqAno = 0;
    qint32 PDetLiqNro = 0;
    qint16 PDetMasDe = 0;
    qint16 PDetNoPerc = 0;
    QString PDetObs;
    QString PDetPercibe;
    qint16 PDetPerDes = 0;
    qint16 PDetAnula = 0;
    Money PDetImpDeu;
    qint16 PDetPerHas = 0;
    qint16 PDetPlanAno = 0;
    qint32 PDetPlanNro = 0;
    Money PDetPorExe;
    QString PDetProvin;
    qint32 PDetResNro = 0;
    qint16 PDetResAno = 0;
    Money PDetValFis;
    qint16 PDetSujeto = 0;
    qint16 PDetTipExe = 0;
    qint16 PDetTipo = 0;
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
