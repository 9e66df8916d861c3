#pragma once
// Which controls the operation view (WVISUALIZAOPERA) shows for a stored line, by its
// operation code and the catalogue entry's calculation type. The view has code lists of
// its own, apart from the entry panel's layout: it checks no code and lays any code out.

#include <QString>
#include <QtGlobal>

namespace operations::panels {

struct ViewLayout {
    bool instrumentDate = false;   // Tit_fecha, edtQZVPdetfecinst
    bool subject = false;          // Tit_sujeto, cmbQZVPdetsujeto
    bool exemption = false;        // Cuadro1 and its controls (subjects 2 to 4)
    bool fiscalValue = false;      // Tit_valfiscal, edtQZVPdetvalfis
    bool base = false;             // edtQZVPdetbimp
    bool baseLabel = false;        // Tit_baseimp
    bool aliquot = false;          // Tit_alic, edtQZVPdetalic
    bool years = false;            // Tit_cantanos, edtQZVPdetcantano
    bool moreThan = false;         // Tit_masde, chkQZVPdetmasde
    bool grantors = false;         // Tit_cantotor, edtQZVXotorga
    bool computedTax = false;      // edtQZVPdetimpcalc
    bool computedTaxLabel = false; // Tit_impcalculado
    bool freeInputs = false;       // Tit_tipocalc, cmbQZVOperatipo2, Tit_impfijo, edtQZVOperaimpfijo2
    QString baseCaption = QStringLiteral("Base Imponible");
    QString computedTaxCaption = QStringLiteral("Imp Calculado");
    QString calculationCaption = QStringLiteral("Cálculo");
};

// The layout of a line of operation `code` (0: no line) whose catalogue entry has
// calculation type `type` (0 when the catalogue does not hold the code, and for 9999)
// and whose subject is `subject`.
ViewLayout viewLayout(qint16 code, qint16 type, qint16 subject);

} // namespace operations::panels
