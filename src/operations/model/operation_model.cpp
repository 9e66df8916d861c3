#include "operations/model/operation_model.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "operations/model/code_rules.h"

#include <utility>

namespace operation_model {

namespace {

bool blank(const QString& text) {
    return withoutTrailingBlanks(text).isEmpty();
}

const QString kNotSaved = QStringLiteral("No Graba!");
const QString kNotaryNameMissing = QStringLiteral("Debe Ingresar Nombre del Escribano/a");
const QString kNotaryCuitMissing = QStringLiteral("Debe Ingresar CUIT del Escribano/a");
const QString kExemptionRange = QStringLiteral("El % de Exención debe estar entre 0 y 100!");

QString saveErrorMessage(qint16 state) {
    switch (state) {
    case FreeDescriptionMissing:
        return QStringLiteral("Debe Ingresar Descripción de la Operación");
    case FreeCalculationMissing:
        return QStringLiteral("Debe Ingresar Base de Calculo de la Operación");
    case NotaryNameMissing:
        return kNotaryNameMissing;
    case NotaryCuitMissing:
        return kNotaryCuitMissing;
    case CodeNotAccepted:
        return QStringLiteral("Debe Ingresar un Código de Operación válido!");
    case ExemptionOutOfRange:
        return kExemptionRange;
    case TaxOutOfRange:
        return outOfRangeMessage();
    default:
        return QString();
    }
}

constexpr int kFirstParcelYear = 2017;

ValidityRules rulesOf(PanelKind kind) {
    return kind == PanelKind::ForeignJurisdiction ? ValidityRules::ForeignJurisdiction
                                                  : ValidityRules::OwnRegister;
}

} // namespace

OperationModel::OperationModel(PanelKind kind, const DeedKey& deed, QzDate deedDate,
                               OperationServices services)
    : kind_(kind), services_(std::move(services)) {
    v_.deed = deed;
    v_.PCabFecha = deedDate.dateOnly();
    // Start: no subject, the provincial combo at "S" (not yet answered).
    v_.PDetSujeto = 0;
    v_.PDetProvin = QStringLiteral("S");
    recompute();
}

// --- events ----------------------------------------------------------------------

Reaction OperationModel::fieldLeft(Field field) {
    Reaction r;
    switch (field) {
    case Field::OperaNro:
        return codeLeft();
    case Field::PDetFecInst:
        instrumentDateLeft();
        break;
    case Field::PDetProvin:
        provincialLeft();
        break;
    case Field::PDetSujeto:
        subjectLeft();
        break;
    case Field::PDetResAno:
        if (v_.PDetResAno > 0) r.focus = Field::PDetPorExe;
        break;
    case Field::PDetPorExe:
        r = exemptionLeft();
        break;
    case Field::PDetValFis:
        if (v_.PDetValFis > Money())
            r.focus = isYearsCode(v_.PDetOperaNro) ? Field::PDetCantAno : Field::PDetImpSel;
        break;
    case Field::FreeDescription:
        if (!blank(v_.FreeDescription)) r.focus = Field::PDetProvin;
        break;
    case Field::FreeFixedAmount:
        freeFixedAmountLeft();
        break;
    default:
        break;
    }
    recompute();
    return r;
}

Reaction OperationModel::chosen(Field field) {
    Reaction r;
    switch (field) {
    case Field::PDetTipExe:
        if (v_.PDetTipExe == 1) {
            r.focus = Field::PDetResNro;
        } else {
            v_.PDetResAno = 0;
            v_.PDetResNro = 0;
            r.focus = Field::PDetPorExe;
        }
        break;
    case Field::FreeCalcType:
        calculationTypeChosen();
        break;
    default: // the subject's choice only lays the exemption box out
        break;
    }
    recompute();
    return r;
}

Reaction OperationModel::instrumentDateTyped(const QString& text) {
    qint16 error = 0;
    const QzDate date =
        qz_stdfu_mod::ParseDateTime(text, QStringLiteral("dd/mm/yyyy"), v_.PDetFecInst, error);
    if (error != 0) {
        Msg::box(QStringLiteral("Fecha inválida"), Msg::OkOnly, instrumentDateTitle());
        return Reaction{std::nullopt, true};
    }
    v_.PDetFecInst = date;
    return fieldLeft(Field::PDetFecInst);
}

bool OperationModel::catalogueSearchAllowed() {
    if (kind_ == PanelKind::ForeignJurisdiction && blank(v_.PDetObs)) {
        Msg::inform(QStringLiteral("Ingrese Nombre de Escribano"));
        return false;
    }
    return true;
}

// --- code check ------------------------------------------------------------------

Reaction OperationModel::codeLeft() {
    const qint16 code = v_.PDetOperaNro;
    if (kind_ == PanelKind::ForeignJurisdiction) {
        if (blank(v_.PDetObs) || v_.PDetExCuil.isZero()) {
            Msg::inform(QStringLiteral("Ingrese DAtos del Escribano"));
            recompute();
            return {};
        }
        const std::optional<qint16> flag = services_.realEstateFlag(code);
        if (!flag) {
            // Nothing is decided on a catalogue that could not be read: the code stays unchecked.
            v_.RealEstateCodeFound = 0;
            codeState_ = CodeState::Refused;
            recompute();
            return {};
        }
        v_.RealEstateCodeFound = *flag == 1 ? 1 : 0;
        if (v_.CodeExitBlocked == 1) return {};
        if (v_.RealEstateCodeFound == 0) {
            refuseAndClose(QStringLiteral("Operación No Válida!"));
            return {};
        }
    }
    codeExitRan_ = true;
    if (kind_ == PanelKind::OwnRegister && code == kFreeOperation) {
        freeInputsLaidOut_ = true;
        return freeOperationChosen();
    }
    // Every other code, a refused, missing, 0 or negative one included, captions the fiscal
    // value by its number and hides the free operation's inputs; the rest of the layout
    // stays that of the code accepted last until another is accepted.
    freeInputsLaidOut_ = false;
    fiscalValueCaption_ = code == 111 ? QStringLiteral("Base Imponible") : QStringLiteral("Valuación Fiscal");

    codeState_ = CodeState::Refused;
    Reaction r;
    if (isRefusedCode(code)) {
        Msg::inform(QStringLiteral("No existe Código de Operación"));
    } else if (code <= 0) {
        codeState_ = CodeState::None;
    } else if (code == kFreeOperation) {
        // Another jurisdiction's panel takes no free operation's values: the code is
        // tested by date like any other and refused by the save for its description.
        if (auto refusal = validityRefusal(code, v_.PCabFecha, rulesOf(kind_))) {
            refuseAndClose(*refusal);
            return {};
        }
        releaseParcels(code);
        codeState_ = CodeState::Free;
        checkedCode_ = code;
        r.focus = Field::PDetProvin;
    } else if (const CatalogueFetch fetched = services_.catalogueEntry(code); !fetched.entry) {
        v_.CodeFound = 0;
        if (!fetched.failed) Msg::inform(QStringLiteral("No existe Código!"));
    } else {
        const CatalogueEntry& entry = *fetched.entry;
        v_.CodeFound = 1;
        if (auto refusal = validityRefusal(code, v_.PCabFecha, rulesOf(kind_))) {
            refuseAndClose(*refusal);
            return {};
        }
        // Parcels belong to the deed and the code: a second line of a real-estate code
        // lists and totals the parcels of that code, those of the first line among them.
        releaseParcels(code);
        takeCatalogueEntry(entry);
        codeState_ = CodeState::Accepted;
        checkedCode_ = code;
        // "Cantidad" stays shown from then on: no later code hides it.
        if (isQuantityCode(code, v_.PCabFecha)) quantityLabelShown_ = true;
        parcelStep();
        r.focus = Field::PDetProvin;
    }
    recompute();
    return r;
}

Reaction OperationModel::freeOperationChosen() {
    releaseParcels(kFreeOperation);
    codeState_ = CodeState::Free;
    checkedCode_ = kFreeOperation;
    parcelBase_ = false;
    Reaction r;
    if (!blank(v_.FreeDescription)) {
        r.focus = Field::OperaCalculo;
    } else {
        Msg::inform(QStringLiteral("Ingrese Descripción de la Operación y Base de Cálculo"));
        r.focus = Field::FreeDescription;
    }
    recompute();
    return r;
}

void OperationModel::takeCatalogueEntry(const CatalogueEntry& entry) {
    v_.PDetOperaDesc = entry.description;
    v_.PDetOperaCalc = entry.calculation;
    v_.OperaConcepto = entry.conceptText;
    v_.OperaNorma1 = entry.norm1;
    v_.OperaNorma2 = entry.norm2;
    v_.PDetTipo = entry.type;
    v_.OperaBaseImp = entry.baseShare;
    v_.OperaInmue = entry.realEstate;
    const Rates rates = ratesOfDeedDate(entry, v_.PCabFecha);
    v_.AppliedAliquot = rates.aliquot;
    v_.AppliedMinimum = rates.minimum;
    v_.AppliedFixedAmount = rates.fixedAmount;
    // An aliquot whose percentage does not fit leaves the tax out of range: the save refuses it.
    v_.PDetAlic = rates.aliquot.times(100).value_or(Money());
    if (v_.PDetTipo < 2) {
        v_.PDetValFis = Money();
        v_.PDetBImp = Money();
    } else {
        v_.PDetSujeto = 0;
    }
    parcelBase_ = false;
}

void OperationModel::parcelStep() {
    if (v_.PCabFecha.year() < kFirstParcelYear || v_.OperaInmue <= 0) return;
    const qint16 code = v_.PDetOperaNro;
    // The parcels already taken for this code are not asked for again.
    if (!(v_.ParcelTotalTaken == 1 && parcelCode_ == code)) {
        // The blocks this operation makes are numbered above the deed's highest one when
        // its parcel entry first opens; a deed whose blocks cannot be read (told) opens no
        // entry, as one cancelled.
        std::optional<qint16> highest = parcelsAbove_;
        if (parcelCode_ != code)
            highest = services_.highestParcelBlock ? services_.highestParcelBlock(v_.deed) : qint16(0);
        if (highest) {
            parcelsAbove_ = *highest;
            // Noted before the entry opens: an operation entry closed while it is open (the
            // main window closing) removes what was entered there.
            parcelCode_ = code;
            v_.ParcelTotal =
                services_.enterParcels(ParcelRequest{v_.deed, v_.PDetOperaDesc, code, v_.OperaBaseImp});
            if (v_.ParcelTotal > Money()) v_.ParcelTotalTaken = 1;
        }
    }
    v_.PDetBImp = v_.ParcelTotal;
    v_.PDetValFis = v_.ParcelTotal;
    parcelBase_ = true;
    statusText_ = QStringLiteral("BI:") + qz_stdfu_mod::Str(v_.PDetBImp, 10, 2);
}

void OperationModel::releaseParcels(qint16 keptCode) {
    if (parcelCode_ == 0 || parcelCode_ == keptCode) return;
    if (services_.removeParcels) services_.removeParcels(v_.deed, parcelCode_, parcelsAbove_);
    parcelCode_ = 0;
    v_.ParcelTotal = Money();
    v_.ParcelTotalTaken = 0;
    parcelBase_ = false;
}

void OperationModel::refuseAndClose(const QString& message) {
    releaseParcels(); // nothing can be stored any more
    recompute();
    Msg::inform(message);
    codeState_ = CodeState::Closed;
    if (kind_ == PanelKind::ForeignJurisdiction) v_.CodeExitBlocked = 1;
    closeRequested_ = true;
}

// --- instrument date and due date --------------------------------------------------

QString OperationModel::instrumentDateTitle() const {
    return kind_ == PanelKind::OwnRegister ? QStringLiteral("NuevaOpera") : QStringLiteral("NuevaOperaExtra");
}

void OperationModel::instrumentDateLeft() {
    if (v_.ProvincialAnswered != 1) {
        recompute();
        Msg::inform(QStringLiteral("Ingrese si es Provincial! (S/N)"));
        if (dueDateOf_ && dueDateOf_->first != v_.PDetFecInst) {
            v_.PDetFecVen = QzDate();
            v_.DaysOverdue = 0;
            dueDateOf_.reset();
        }
        return;
    }
    computeDueDate(true);
}

void OperationModel::provincialLeft() {
    v_.ProvincialAnswered = 0;
    const QString answer = withoutTrailingBlanks(v_.PDetProvin);
    if (answer == QStringLiteral("S") || answer == QStringLiteral("N")) {
        v_.ProvincialAnswered = 1;
    } else if (!answer.isEmpty()) {
        v_.PDetProvin.clear();
        Msg::inform(QStringLiteral("Debe Ingresar S ó N"));
    }
    // The due date follows the answer, whichever was given first.
    if (v_.ProvincialAnswered == 1 && !v_.PDetFecInst.isEmpty() &&
        dueDateOf_ != std::make_pair(v_.PDetFecInst, answer))
        computeDueDate(true);
}

void OperationModel::computeDueDate(bool warn) {
    const QzDate date = v_.PDetFecInst;
    if (date.isEmpty()) {
        v_.PDetFecVen = QzDate();
        v_.DaysOverdue = 0;
        dueDateOf_.reset();
        return;
    }
    if (warn && date > v_.PCabFecha) {
        recompute();
        Msg::inform(QStringLiteral("Debe ingresar Fecha menor a Fecha de Operación!"));
    }
    if (warn && v_.PDetOperaNro != kInstrumentAfterTodayAllowed && date > qzdtfun_mod::Today()) {
        recompute();
        Msg::inform(QStringLiteral("La fecha del Inst. no puede ser mayor al día de la fecha!"));
    }
    const QString answer = withoutTrailingBlanks(v_.PDetProvin);
    const std::optional<InstrumentDue> due = services_.instrumentDue(date, v_.PCabFecha, answer);
    if (!due) return; // told by the calculation; the due date stays as it was
    v_.PDetFecVen = due->dueDate;
    v_.DaysOverdue = due->daysOverdue;
    dueDateOf_ = std::make_pair(date, answer);
    if (warn && v_.DaysOverdue > 0)
        Msg::inform(QStringLiteral("Instrumento Vencido. Cant Días:") +
                    qz_stdfu_mod::Str(int(v_.DaysOverdue), 6, 0) +
                    QStringLiteral(". Debe concurrir a la VNT!"));
}

// --- values that feed the tax ------------------------------------------------------

void OperationModel::subjectLeft() {
    if (v_.PDetSujeto == 1 || v_.PDetSujeto == 4) {
        v_.PDetPorExe = Money();
        v_.PDetResAno = 0;
        v_.PDetResNro = 0;
        acceptedExemption_ = Money();
    }
}

Reaction OperationModel::exemptionLeft() {
    if (v_.PDetPorExe < Money() || v_.PDetPorExe > Money::fromInt(100)) {
        Msg::inform(kExemptionRange);
        v_.PDetPorExe = acceptedExemption_;
        return Reaction{std::nullopt, true};
    }
    acceptedExemption_ = v_.PDetPorExe;
    return {};
}

void OperationModel::calculationTypeChosen() {
    if (codeState_ != CodeState::Free || kind_ != PanelKind::OwnRegister) return;
    if (v_.FreeCalcType == 1) {
        v_.OperaBaseImp = Money();
        v_.FreeAliquot = Money();
        v_.FreeFixedAmount = Money();
    } else if (v_.FreeCalcType == 2 || v_.FreeCalcType == 3) {
        v_.PDetBImp = Money();
        v_.FreeAliquot = Money();
        v_.FreeFixedAmount = Money();
        v_.PDetOperaCalc = v_.FreeCalcType == 2 ? QStringLiteral("NO GRAVADO") : QStringLiteral("EXENTA");
    }
}

void OperationModel::freeFixedAmountLeft() {
    if (v_.FreeFixedAmount > Money()) {
        v_.PDetBImp = Money();
        v_.FreeAliquot = Money();
    }
}

// --- the tax -----------------------------------------------------------------------

TaxInput OperationModel::taxInput() const {
    TaxInput in;
    in.code = v_.PDetOperaNro;
    in.deedDate = v_.PCabFecha;
    in.calculationType = v_.PDetOperaNro == kFreeOperation ? v_.FreeCalcType : v_.PDetTipo;
    in.realEstate = v_.OperaInmue;
    in.basePercent = v_.OperaBaseImp;
    in.rates = Rates{
        .aliquot = v_.AppliedAliquot, .fixedAmount = v_.AppliedFixedAmount, .minimum = v_.AppliedMinimum};
    in.fiscalValue = v_.PDetValFis;
    in.typedBase = v_.PDetBImp;
    in.baseFromFiscalValue = takesFiscalValue(v_.PDetOperaNro) || parcelBase_;
    in.subject = v_.PDetSujeto;
    in.exemptionPercent = v_.PDetPorExe;
    in.yearsOrQuantity = v_.PDetCantAno;
    in.grantors = v_.GrantorCount;
    in.freeAliquot = v_.FreeAliquot;
    in.freeFixedAmount = v_.FreeFixedAmount;
    return in;
}

void OperationModel::recompute() {
    if (!codeMaySave()) {
        // No operation to tax until a code is accepted.
        tax_ = TaxResult{};
        v_.PDetImpCalc = Money();
        v_.PDetImpSel = Money();
        return;
    }
    tax_ = stampTax(taxInput());
    // A tax out of range keeps the base as typed: the save refuses it until a value changes.
    if (!tax_.outOfRange) v_.PDetBImp = tax_.base;
    v_.PDetImpCalc = tax_.computed;
    v_.PDetImpSel = tax_.stamp;
    if (tax_.halved) statusText_ = QStringLiteral("Base de Calculo 50%");
}

bool OperationModel::codeMaySave() const {
    return (codeState_ == CodeState::Accepted || codeState_ == CodeState::Free) &&
           v_.PDetOperaNro == checkedCode_;
}

// --- layout ------------------------------------------------------------------------

OperationLayout OperationModel::layout() const {
    OperationLayout l;
    l.calculationLocked = !codeExitRan_;
    l.fiscalValueCaption = fiscalValueCaption_;
    l.quantityLabel = quantityLabelShown_;
    // A refused code leaves the layout of the code accepted before it.
    const bool free = checkedCode_ == kFreeOperation;
    if (checkedCode_ == 0) return l;
    l.instrumentDate = true;
    l.computedTax = true;
    if (free && kind_ == PanelKind::OwnRegister) {
        const bool valued = v_.FreeCalcType != 2 && v_.FreeCalcType != 3;
        const bool fixedTyped = v_.FreeFixedAmount > Money();
        // Another code left since hides the free inputs and leaves the rest as it was.
        l.freeInputs = freeInputsLaidOut_;
        l.freeValueInputs = valued && freeInputsLaidOut_;
        l.aliquotLabel = valued;
        l.base = valued;
        l.baseLocked = fixedTyped;
        l.freeAliquotLocked = fixedTyped;
        return l;
    }
    if (free) { // another jurisdiction: no free inputs
        l.base = true;
        return l;
    }
    const qint16 code = checkedCode_;
    const bool taxed = v_.PDetTipo < 2;
    // Fixed-amount codes (grantor and quantity codes among them) show neither the fiscal
    // value nor the base with its aliquot.
    const bool fixedAmountCode = isFixedAmountCode(code);
    l.subject = taxed;
    l.exemption = taxed && v_.PDetSujeto >= 2 && v_.PDetSujeto <= 4;
    l.fiscalValue = takesFiscalValue(code);
    l.fiscalValueLocked = parcelBase_;
    l.base = taxed && !fixedAmountCode && !isFiscalValueCode(code);
    // A fixed amount takes the place of the tax on a base, so no base is typed for it.
    l.baseLocked = parcelBase_ || (taxed && v_.AppliedFixedAmount > Money());
    l.baseCaption =
        isGreaterValueCode(code) ? QStringLiteral("Valor Mayor") : QStringLiteral("Base Imponible");
    l.aliquot = taxed && !fixedAmountCode;
    l.years = isYearsCode(code);
    l.moreThan = code == 9;
    l.quantity = isQuantityCode(code, v_.PCabFecha);
    l.grantors = isGrantorCode(code);
    if (tax_.minimumStep)
        l.computedTaxCaption =
            tax_.minimumApplied ? QStringLiteral("Importe Mínimo") : QStringLiteral("Imp. Calculado");
    else if (fixedAmountCode)
        l.computedTaxCaption = QStringLiteral("Importe Fijo");
    return l;
}

// --- save --------------------------------------------------------------------------

SaveOutcome OperationModel::save() {
    if (closeRequested_) return SaveOutcome::Closed;
    v_.ErrorState = NoSaveError;
    if (kind_ == PanelKind::ForeignJurisdiction) {
        if (blank(v_.PDetObs)) {
            Msg::inform(kNotaryNameMissing);
            v_.ErrorState = NotaryNameMissing;
        }
        // The other jurisdiction's notary: no check-digit test of the CUIT.
        if (v_.PDetExCuil.isZero()) {
            Msg::inform(kNotaryCuitMissing);
            v_.ErrorState = NotaryCuitMissing;
        }
    }
    if (v_.PDetOperaNro == kFreeOperation) {
        if (blank(v_.FreeDescription)) {
            Msg::inform(QStringLiteral("Debe Ingresar Descripción de la Operación"));
            v_.ErrorState = FreeDescriptionMissing;
        }
        if (blank(v_.PDetOperaCalc)) {
            Msg::inform(QStringLiteral("Debe Ingresar Base de Cálculo de la Operación"));
            v_.ErrorState = FreeCalculationMissing;
        }
    }
    if (v_.ErrorState == NoSaveError) {
        if (!codeMaySave())
            v_.ErrorState = CodeNotAccepted;
        else if (v_.PDetPorExe < Money() || v_.PDetPorExe > Money::fromInt(100))
            v_.ErrorState = ExemptionOutOfRange;
        else if (recompute(); tax_.outOfRange) // a product beyond the range: nothing to store
            v_.ErrorState = TaxOutOfRange;
    }
    if (v_.ErrorState != NoSaveError) {
        Msg::inform(saveErrorMessage(v_.ErrorState));
        Msg::inform(kNotSaved);
        return SaveOutcome::Refused;
    }

    recompute();
    if (v_.PDetImpSel <= Money()) {
        // Nothing to collect: stored as not collected, without the question.
        v_.PDetPercibe = QStringLiteral("N");
        v_.PDetNoPerc = 0;
        v_.setLiquidationOrPlan(0, 0);
        v_.PDetImpDeu = Money();
        return storeLine(false);
    }
    const CollectionAnswer answer = services_.askCollection(v_.PDetImpSel);
    if (answer.accepted != 1) {
        Msg::inform(QStringLiteral("No Graba"));
        return SaveOutcome::Refused;
    }
    v_.PDetPercibe = answer.PDetPercibe;
    v_.PDetNoPerc = answer.PDetNoPerc;
    v_.setLiquidationOrPlan(answer.LiqOrPlanNro, answer.LiqOrPlanAno);
    v_.PDetImpDeu = answer.PDetImpDeu;
    return storeLine(true);
}

SaveOutcome OperationModel::storeLine(bool confirmParcels) {
    if (v_.PDetOperaNro == kFreeOperation) {
        v_.PDetOperaDesc = withoutTrailingBlanks(v_.FreeDescription).toUpper();
        v_.PDetTipo = v_.FreeCalcType;
        v_.PDetAlic = v_.FreeAliquot;
    }
    const bool foreign = kind_ == PanelKind::ForeignJurisdiction;
    OperationLine line = v_; // the values the line stores
    if (!foreign) {
        line.PDetObs = QString();
        line.PDetExCuil = Cuit();
    }

    if (!services_.storeLine(line)) {
        Msg::inform(kNotSaved);
        return SaveOutcome::Refused;
    }
    if (confirmParcels && services_.confirmParcels)
        services_.confirmParcels(v_.deed, v_.PDetOperaNro, v_.PDetImpSel);
    stored_ = true;
    closeRequested_ = true;
    if (foreign) v_.CodeExitBlocked = 1;
    return SaveOutcome::Stored;
}

void OperationModel::closedWithoutSave() {
    if (!stored_) releaseParcels();
}

} // namespace operation_model
