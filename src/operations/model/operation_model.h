#pragma once
// One operation line of a deed being entered, without widgets: the model under the
// operation entry panels WNUEVAOPERA (the agent's own register) and
// WNUEVAOPERAEXTRA (a deed of another jurisdiction).
//
// How a panel drives it:
//   - it builds it with the services of operations::entryServices() (the database)
//     and its own two hooks, enterParcels (WPARTIDAINMOBILIARIA) and askCollection
//     (WPERCIBE over a CollectionModel); see src/operations/entry_services.h;
//   - it writes what the user typed or chose into values() (each control has its
//     variable there, under the same name) and then runs the control's event:
//     fieldLeft(f) when an entry field or combo loses the focus, chosen(f) when an
//     entry of the subject, exemption-type or calculation-type combo is clicked,
//     instrumentDateTyped(text) for the text of the instrument date;
//   - each event may show messages through the message service (Msg) and answers a
//     Reaction: the field that should get the focus next, or that the focus must
//     stay on the field just left;
//   - after every event it shows values() again and lays the controls out by
//     layout(); statusText() is the text of the main window's status bar;
//   - closeRequested() asks the panel to close at the next focus change (a code
//     refused by a validity rule, a completed save);
//   - the catalogue search button asks catalogueSearchAllowed() first; the save
//     button runs save(); a close without a stored line calls closedWithoutSave().
// The tax (PDetBImp, PDetImpCalc, PDetImpSel) is computed again from the current
// values after every event and at the save (stampTax), so the order in which the
// fields are filled in never changes it.

#include "core/money.h"
#include "core/qzdate.h"
#include "deeds/deed_key.h"
#include "operations/model/code_rules.h"
#include "operations/model/operation_line.h"
#include "operations/model/operation_services.h"
#include "operations/model/stamp_tax.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace operation_model {

enum class PanelKind {
    OwnRegister,         // WNUEVAOPERA
    ForeignJurisdiction, // WNUEVAOPERAEXTRA: the notary's name and CUIT, real-estate codes only
};

// The entry fields, by the variable they hold.
enum class Field {
    OperaNro,
    OperaCalculo,
    PDetFecInst,
    PDetSujeto,
    PDetTipExe,
    PDetResNro,
    PDetResAno,
    PDetPorExe,
    PDetValFis,
    PDetCantAno,
    PDetMasDe,
    GrantorCount,
    PDetProvin,
    FreeDescription,
    FreeAliquot,
    FreeCalcType,
    FreeFixedAmount,
    PDetBImp,
    PDetImpSel, // read-only; a focus target
    PDetObs,    // foreign: the notary's name
    PDetExCuil, // foreign: the notary's CUIT
};

// Error states of the save (ErrorState).
enum SaveError : qint16 {
    NoSaveError = 0,
    FreeDescriptionMissing = 6,
    FreeCalculationMissing = 7,
    NotaryNameMissing = 8,
    NotaryCuitMissing = 9,
    CodeNotAccepted = 10, // no code, or a code the code check refused
    ExemptionOutOfRange = 11,
    TaxOutOfRange = 12, // the tax goes beyond the amounts the system holds
};

// The variables of the entry: the line it stores, under the names of the line's columns,
// and what the entry holds beside it. Of the line, the code (the panel's OperaNro) is
// PDetOperaNro, its calculation text (OperaCalculo) PDetOperaCalc, the catalogue's
// description (OperaDescrip) PDetOperaDesc and calculation type (OperaTipo) PDetTipo; the
// collection answer (WPERCIBE) fills PDetPercibe, PDetNoPerc, the liquidation or payment
// plan pair and PDetImpDeu; PDetObs and PDetExCuil are the notary of a foreign deed.
struct OperationValues : OperationLine {
    QzDate PCabFecha; // the deed date

    // Entry fields beside the line's.
    qint16 GrantorCount = 0;
    QString FreeDescription;
    Money FreeAliquot;
    qint16 FreeCalcType = 0; // 1 "Gravada", 2 "No Gravada", 3 "Exenta"
    Money FreeFixedAmount;

    // Shown, computed.
    qint32 DaysOverdue = 0;
    qint16 ProvincialAnswered = 0;
    qint16 ErrorState = NoSaveError;

    // The catalogue entry of the accepted code and its rate set of the deed date.
    qint16 CodeFound = 0;
    Money OperaBaseImp;
    qint16 OperaInmue = 0;
    QString OperaConcepto;
    QString OperaNorma1;
    QString OperaNorma2;
    Money AppliedAliquot;
    Money AppliedMinimum;
    Money AppliedFixedAmount;
    Money ParcelTotal;
    qint16 ParcelTotalTaken = 0;

    // Foreign panel.
    qint16 RealEstateCodeFound = 0;
    qint16 CodeExitBlocked = 0;
};

// Which controls show, which are read-only and their captions. Names in the comments
// are the controls of the panels.
struct OperationLayout {
    bool calculationLocked = true;  // edtQZVOperacalculo
    bool freeInputs = false;        // edtQZVOperadescrip2, Tit_tipocalc, cmbQZVOperatipo2
    bool freeValueInputs = false;   // edtQZVPdetalic2, Tit_impfijo, edtQZVOperaimpfijo2
    bool freeAliquotLocked = false; // edtQZVPdetalic2
    bool instrumentDate = false;    // Tit_fecha, edtQZVPdetfecinst
    bool subject = false;           // Tit_sujeto, cmbQZVPdetsujeto
    bool exemption = false;         // Cuadro1, cmbQZVPdettipexe, resolution and percentage
    bool fiscalValue = false;       // Tit_valfiscal, edtQZVPdetvalfis
    bool fiscalValueLocked = false;
    QString fiscalValueCaption = QStringLiteral("Valuación Fiscal");
    bool base = false; // Tit_baseimp, edtQZVPdetbimp
    bool baseLocked = false;
    QString baseCaption = QStringLiteral("Base Imponible");
    bool aliquot = false;       // Tit_alic, edtQZVPdetalic
    bool aliquotLabel = false;  // Tit_alic of the free operation
    bool years = false;         // Tit_cantanos, edtQZVPdetcantano
    bool quantity = false;      // Tit_cantidad, edtQZVPdetcantano
    bool quantityLabel = false; // Tit_cantidad: once shown, until the panel closes
    bool moreThan = false;      // Tit_masde, chkQZVPdetmasde
    bool grantors = false;      // Tit_cantotor, edtQZVXotorga
    bool computedTax = false;   // Tit_impcalculado, edtQZVPdetimpcalc
    QString computedTaxCaption = QStringLiteral("Imp Calculado");
};

// What an event asks of the panel.
struct Reaction {
    std::optional<Field> focus; // the field that gets the focus next
    bool stayOnField = false;   // the focus goes back to the field just left
};

// How the code check left the code.
enum class CodeState {
    None,     // no code checked yet, or code 0 or below
    Accepted, // a catalogue code accepted for the deed
    Free,     // code 9999
    Refused,  // refused, missing from the catalogue or already on a real-estate line of the deed
    Closed,   // refused by a validity rule (or "Operación No Válida!"): the panel closes
};

enum class SaveOutcome {
    Stored,  // the line was stored; the panel closes
    Refused, // told to the user; the panel stays open with its values
    Closed,  // the panel was closing already: nothing stored, nothing told
};

class OperationModel {
public:
    OperationModel(PanelKind kind, const DeedKey& deed, QzDate deedDate, OperationServices services);

    PanelKind kind() const { return kind_; }
    OperationValues& values() { return v_; }
    const OperationValues& values() const { return v_; }

    // Events.
    Reaction fieldLeft(Field field);
    Reaction chosen(Field field);
    // The instrument date's text as typed ("dd/mm/yyyy"); a text that is no date is
    // told ("Fecha inválida") and the focus stays.
    Reaction instrumentDateTyped(const QString& text);
    // The catalogue search button: the foreign panel needs the notary's name first.
    bool catalogueSearchAllowed();
    SaveOutcome save();
    // The panel closes without a stored line: the parcel blocks this operation made
    // are removed.
    void closedWithoutSave();

    bool closeRequested() const { return closeRequested_; }
    CodeState codeState() const { return codeState_; }
    OperationLayout layout() const;
    QString statusText() const { return statusText_; }
    // The tax of the current values, as last computed.
    const TaxResult& tax() const { return tax_; }
    TaxInput taxInput() const;

private:
    Reaction codeLeft();
    Reaction freeOperationChosen();
    void takeCatalogueEntry(const CatalogueEntry& entry);
    void parcelStep();
    // Removes the parcel blocks this operation entered (those of its code made since its
    // parcel entry first opened), unless they are those of `keptCode`.
    void releaseParcels(qint16 keptCode = 0);
    void refuseAndClose(const QString& message);
    void instrumentDateLeft();
    void provincialLeft();
    void computeDueDate(bool warn);
    void subjectLeft();
    Reaction exemptionLeft();
    void calculationTypeChosen();
    void freeFixedAmountLeft();
    void recompute();
    bool codeMaySave() const;
    SaveOutcome storeLine(bool confirmParcels);
    QString instrumentDateTitle() const;

    PanelKind kind_;
    OperationServices services_;
    OperationValues v_;
    CodeState codeState_ = CodeState::None;
    qint16 checkedCode_ = 0;          // the code the last code check accepted (Accepted or Free)
    bool codeExitRan_ = false;        // a code check ran past the notary data
    bool freeInputsLaidOut_ = false;  // the last code left was the free operation
    bool quantityLabelShown_ = false; // "Cantidad" was shown once
    QString fiscalValueCaption_ = QStringLiteral("Valuación Fiscal"); // by the last code left
    bool parcelBase_ = false; // the fiscal value and base are the parcel total of the code
    qint16 parcelCode_ = 0;   // the code whose parcels this operation entered, 0 when none
    qint16 parcelsAbove_ = 0; // the deed's highest parcel block before they were entered
    Money acceptedExemption_; // the last exemption percentage within 0 to 100
    std::optional<std::pair<QzDate, QString>> dueDateOf_; // instrument date and answer of PDetFecVen
    bool closeRequested_ = false;
    bool stored_ = false;
    QString statusText_;
    TaxResult tax_;
};

} // namespace operation_model
