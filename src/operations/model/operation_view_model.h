#pragma once
// WVISUALIZAOPERA without widgets: one stored operation line shown read-only, laid out by
// its code, with the catalogue's description and calculation text and the catalogue's
// aliquot of the deed date as the catalogue holds it now (the free operation's typed one).
// The view opens the model on the line and the catalogue entry of its code, moves the three
// inputs that take typing into it (none of them is stored) and reads back the values and
// the layout to show. The view has code lists of its own, apart from the entry panel's
// layout: it checks no code and lays any code out.

#include "operations/model/code_rules.h"
#include "operations/model/operation_line.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace operation_model {

// Which controls the view shows.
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

// What the view shows.
struct ViewValues {
    OperationLine line;   // the stored line
    QString OperaDescrip; // the catalogue's (the line's for 9999)
    QString OperaCalculo;
    qint16 OperaTipo = 0;
    qint16 GrantorCount = 0; // not stored with the line
    qint16 FreeCalcType = 0; // editable, not stored; nothing fills it from the line
    Money FreeFixedAmount;   // editable, not stored; nothing fills it from the line
};

class OperationViewModel {
public:
    // Opens on the stored line (an empty line when the deed does not hold it) and the
    // catalogue entry of its code (none when the catalogue does not hold it). The aliquot
    // shown is the entry's of `deedDate` (0 when the catalogue does not hold the code), in
    // place of the one stored with the line; the free operation keeps its typed aliquot.
    OperationViewModel(const OperationLine& line, const std::optional<CatalogueEntry>& entry,
                       QzDate deedDate);

    // Events of the inputs that take typing; nothing is stored.
    void provincialTyped(const QString& text); // edtQZVPdetprovin, upper-cased
    void freeFixedAmountTyped(Money amount);   // edtQZVOperaimpfijo2
    void freeCalcTypeChosen(qint16 type);      // cmbQZVOperatipo2

    const ViewValues& values() const { return v_; }
    ViewLayout layout() const;

private:
    ViewValues v_;
};

} // namespace operation_model
