/*
 * Binds the operation model's values to the controls of the two operation entry panels through the
 * binding section. fields() builds the bindings: each entry field's exit event calls the model,
 * whose Reaction becomes a FieldStep that keeps or moves the focus and may close the panel.
 * start() creates the model with services that open the parcel entry and the collection panel in
 * between. Before start, the bindings read and show blank_. After each event, display() shows the
 * values again, lays out the controls as the model's layout says, and copies the model's status
 * text.
 */
#include "operations/panels/operation_entry.h"

#include "core/dates.h"
#include "operations/entry_services.h"
#include "operations/panels/operation_calls.h"
#include "operations/panels/wpercibe.h"
#include "ui/runtime/form_routines.h"
#include "ui/runtime/main_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace operations::panels {

using namespace operation_model;
using namespace field_binding;

namespace {

// Pictures that more than one shown field uses below.
constexpr auto kMoneyPicture = "######0.00;-#####0.00";
constexpr auto kAliquotPicture = "0.000;-.000";

// Maps each model field to the object name of its control on the panel. fields() uses it to bind
// the controls, and stepOf and start() use it to send the focus.
QString controlOf(Field field) {
    switch (field) {
    case Field::OperaNro:
        return QStringLiteral("edtQZVOperanro");
    case Field::OperaCalculo:
        return QStringLiteral("edtQZVOperacalculo");
    case Field::PDetFecInst:
        return QStringLiteral("edtQZVPdetfecinst");
    case Field::PDetSujeto:
        return QStringLiteral("cmbQZVPdetsujeto");
    case Field::PDetTipExe:
        return QStringLiteral("cmbQZVPdettipexe");
    case Field::PDetResNro:
        return QStringLiteral("edtQZVPdetresnro");
    case Field::PDetResAno:
        return QStringLiteral("edtQZVPdetresano");
    case Field::PDetPorExe:
        return QStringLiteral("edtQZVPdetporexe");
    case Field::PDetValFis:
        return QStringLiteral("edtQZVPdetvalfis");
    case Field::PDetCantAno:
        return QStringLiteral("edtQZVPdetcantano");
    case Field::PDetMasDe:
        return QStringLiteral("chkQZVPdetmasde");
    case Field::GrantorCount:
        return QStringLiteral("edtQZVXotorga");
    case Field::PDetProvin:
        return QStringLiteral("cmbQZVPdetprovin");
    case Field::FreeDescription:
        return QStringLiteral("edtQZVOperadescrip2");
    case Field::FreeAliquot:
        return QStringLiteral("edtQZVPdetalic2");
    case Field::FreeCalcType:
        return QStringLiteral("cmbQZVOperatipo2");
    case Field::FreeFixedAmount:
        return QStringLiteral("edtQZVOperaimpfijo2");
    case Field::PDetBImp:
        return QStringLiteral("edtQZVPdetbimp");
    case Field::PDetImpSel:
        return QStringLiteral("edtQZVPdetimpsel");
    case Field::PDetObs:
        return QStringLiteral("edtQZVPdetobs");
    case Field::PDetExCuil:
        return QStringLiteral("edtQZVPdetexcuil");
    }
    return {};
}

} // namespace

// The values getter falls back to blank_ while no model exists, so the section can bind and
// display before start() creates the model.
OperationEntry::OperationEntry(QzPanel& panel, PanelKind kind)
    : BindingSection(
          panel, [this]() -> Values& { return model_ ? model_->values() : blank_; }, fields(kind)),
      kind_(kind) {}

// Builds the binding setup. The entry fields are listed in the model's order, the
// foreign-jurisdiction panel adds two more, and the shown-only controls display what the model
// computes. Each entry's exit runs the model's event for that field; the three choice combos also
// react as soon as an entry is chosen.
BindingSetup<OperationValues> OperationEntry::fields(PanelKind kind) {
    using V = Values;
    // The field of `member` (of the values, or of the line they extend) in the control of
    // `field`, whose exit runs the field's exit event.
    const auto on = [this]<class T, class Of>(Field field, T Of::*member) {
        return entry<V, T>(member, controlOf(field)).onExitStep([this, field](V&) {
            // The model's exit event for `field` decides the step; stepAfterExit first asks the
            // panel to close if the model requested it.
            return stepAfterExit(model_->fieldLeft(field));
        });
    };
    // Choosing an entry of the combo box of `field` runs its choice event.
    const auto chosen = [this](Field field) {
        // A choice event can move or keep the focus, but it is not checked for a close request,
        // unlike an exit.
        return [this, field](V&) { return stepOf(model_->chosen(field)); };
    };
    // Numeric fields carry a length, decimals and a display picture; text fields marked
    // shownUpperCase are displayed in upper case.
    QList<FormField<V>> b = {
        on(Field::OperaNro, &V::PDetOperaNro).length(4).picture("###0;-##0"),
        on(Field::OperaCalculo, &V::PDetOperaCalc).shownUpperCase(),
        // The model reads the instrument date as typed, telling a text that is no date; read
        // otherwise (the changed control) a date that does not read keeps the value out.
        entry<V, QzDate>(&V::PDetFecInst, controlOf(Field::PDetFecInst))
            .readAtExitBy(
                [this](V&, const QString& text) { return stepAfterExit(model_->instrumentDateTyped(text)); }),
        on(Field::PDetSujeto, &V::PDetSujeto).onChoice(chosen(Field::PDetSujeto)),
        on(Field::PDetTipExe, &V::PDetTipExe).onChoice(chosen(Field::PDetTipExe)),
        on(Field::PDetResNro, &V::PDetResNro).length(6).picture("#####0;-####0"),
        on(Field::PDetResAno, &V::PDetResAno).length(4).picture("###0;-##0"),
        on(Field::PDetPorExe, &V::PDetPorExe).length(6).decimals(2).picture("##0.00;-#0.00"),
        on(Field::PDetValFis, &V::PDetValFis).length(11).decimals(2).picture("#######0.00;-######0.00"),
        on(Field::PDetCantAno, &V::PDetCantAno).length(3).picture("##0;-#0"),
        on(Field::PDetMasDe, &V::PDetMasDe).readAsClicked(),
        on(Field::GrantorCount, &V::GrantorCount).length(2).picture("#0;-0"),
        on(Field::PDetProvin, &V::PDetProvin),
        on(Field::FreeDescription, &V::FreeDescription).shownUpperCase(),
        on(Field::FreeAliquot, &V::FreeAliquot).length(5).decimals(3).picture(kAliquotPicture),
        on(Field::FreeCalcType, &V::FreeCalcType).onChoice(chosen(Field::FreeCalcType)),
        on(Field::FreeFixedAmount, &V::FreeFixedAmount).length(7).decimals(2).picture("###0.00;-##0.00"),
        on(Field::PDetBImp, &V::PDetBImp).length(15).decimals(2).picture("###########0.00;-##########0.00"),
    };
    // The foreign-jurisdiction panel adds the notary's name and the CUIT. start() puts the focus
    // on the name first on that panel.
    if (kind == PanelKind::ForeignJurisdiction) {
        // The notary's name is kept as typed; the CUIT is a whole number of 11 digits.
        b << on(Field::PDetObs, &V::PDetObs)
          << on(Field::PDetExCuil, &V::PDetExCuil).length(11).decimals(0).picture("##########0;-#########0");
    }
    // The same fallback to blank_ as the section's getter, so the shown controls also display
    // before start().
    const auto values = [this]() -> const V& { return model_ ? model_->values() : blank_; };
    // The shown controls are display-only and are never read into the model. Reading the focused
    // field first means a value still being typed reaches the model before a button acts.
    return {
        .fields = b,
        // The deed, and what the model computes.
        .shown =
            {shown("cmbQZVPcabespro", [values] { return values().deed.protocol; }),
             shown("edtQZVPcabesnro", [values] { return values().deed.number; }).picture("#####0;-####0"),
             shown("edtQZVPcabesano", [values] { return values().deed.year; }).picture("###0;-##0"),
             shown("edtQZVPcabesbis", [values] { return values().deed.bis; }).picture("##0;-#0"),
             shown("edtQZVOperadescrip", [values] { return values().PDetOperaDesc.trimmed().toUpper(); }),
             shown("edtQZVPdetalic", [values] { return values().PDetAlic; }).picture(kAliquotPicture),
             shown("edtQZVPdetimpcalc", [values] { return values().PDetImpCalc; }).picture(kMoneyPicture),
             shown(controlOf(Field::PDetImpSel), [values] { return values().PDetImpSel; })
                 .picture(kMoneyPicture)},
        // A button reads the field being left first.
        .reading = Reading::Focused,
        // The called panels (the catalogue and parcel lists, the collection question) are opened
        // from inside an exit event or a button; the field the focus passes on its way to where
        // an event sends it is left too.
        .exits = ExitOptions{.whileWaiting = false, .guarded = true, .leftOnTheWay = true},
    };
}

QWidget* OperationEntry::widget(const QString& name) const {
    return panel().findChild<QWidget*>(name);
}

void OperationEntry::afterLoad() {
    const bool foreign = kind_ == PanelKind::ForeignJurisdiction;
    // Protocol E is offered only on the foreign-jurisdiction panel; the other panel lists A and B.
    QList<QPair<QVariant, QString>> protocols = {{"A", "A"}, {"B", "B"}};
    if (foreign) protocols.append(qMakePair(QVariant("E"), QStringLiteral("E")));
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVPcabespro")), protocols);
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVPdetprovin")), {{"S", "S"}, {"N", "N"}});
    // The subject keys 1 to 4 are stored as strings by fillCombo; comboField turns the selected
    // key back into the member's integer type with toInt.
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVPdetsujeto")),
              {{1, "Alcanzado"}, {2, "Exento Comprador"}, {3, "Exento Vendedor"}, {4, "Exento Ambos"}});
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVPdettipexe")),
              {{1, "Por Resol Nro"}, {2, "Por Art 112 CF DecReg"}});
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVOperatipo2")),
              {{1, "Gravada"}, {2, "No Gravada"}, {3, "Exenta"}});
    // The combo entries are filled before the base section's afterLoad runs.
    BindingSection::afterLoad();
}

// Starts from the shared entry services and replaces the two services that open other panels from
// this one.
operation_model::OperationServices OperationEntry::services() {
    OperationServices s = operations::entryServices();
    // The request's fields are copied into locals because the called panel takes every argument by
    // reference. `total` starts as a default Money and is returned as the called panel leaves it.
    s.enterParcels = [this](const ParcelRequest& r) {
        DeedKey deed = r.deed;
        QString description = r.description;
        qint16 code = r.code;
        Money total, basePercent = r.basePercent;
        // Waiting is set and cleared around each call to another panel.
        setWaiting(true);
        calls::parcelEntry.call(deed, description, code, total, basePercent);
        setWaiting(false);
        return total;
    };
    // Seeds the collection panel with the line's current answer, reason, pair and debt amount,
    // plus this line's stamp tax. It returns whatever the panel leaves in them; `accepted` starts
    // at 0 and is set only by the panel.
    s.askCollection = [this](Money stampTax) {
        const Values& v = model_->values();
        qint16 accepted = 0;
        QString answer = v.PDetPercibe;
        qint16 reason = v.PDetNoPerc;
        // The number and year come from whichever pair, liquidation or payment plan, the line
        // currently holds.
        qint32 number = v.liquidationOrPlanNumber();
        qint16 year = v.liquidationOrPlanYear();
        Money amount = v.PDetImpDeu;
        Money lineTax = stampTax;
        setWaiting(true);
        WPERCIBE::QZObjDsp(accepted, answer, reason, number, year, amount, lineTax);
        setWaiting(false);
        return CollectionAnswer{accepted, answer, reason, number, year, amount};
    };
    return s;
}

void OperationEntry::start(const DeedKey& deed, QzDate deedDate) {
    // emplace replaces any earlier model, so a second start() begins a new line with fresh values.
    model_.emplace(kind_, deed, deedDate, services());
    // The first entry field takes the focus: the notary's name on a foreign deed, else the code.
    const QString first =
        kind_ == PanelKind::ForeignJurisdiction ? controlOf(Field::PDetObs) : controlOf(Field::OperaNro);
    QZ_AXFUN::SetFocusTo(&panel(), widget(first));
}

// The base section reads the pop-up's value without the exit event; a false result from it is
// passed on and nothing is shown again.
bool OperationEntry::readBack(QWidget* field) {
    if (!BindingSection::readBack(field)) return false;
    // The value may change the layout (a fixed amount locks the base): all is shown again.
    showVariables();
    return true;
}

// A reaction with no focus field gives an empty focus name.
FieldStep OperationEntry::stepOf(const Reaction& reaction) const {
    // The model has told its messages itself.
    if (reaction.stayOnField) return {.refused = true};
    // For example, a reaction whose focus is Field::PDetBImp gives the step focus
    // "edtQZVPdetbimp".
    return {.focus = reaction.focus ? controlOf(*reaction.focus) : QString()};
}

// The close request is checked after every exit event, before its step is returned.
FieldStep OperationEntry::stepAfterExit(const Reaction& reaction) {
    if (model_->closeRequested()) requestClose();
    return stepOf(reaction);
}

// The focused field is read first, so a code still being typed decides catalogueSearchAllowed and
// is the one passed to the catalogue.
void OperationEntry::search() {
    if (!model_) return;
    readFocused();
    showVariables();
    if (!model_->catalogueSearchAllowed()) return;
    // Option 0 opens the catalogue for selection; the code goes in and the chosen code comes back
    // in it.
    qint16 option = 0;
    qint16 code = model_->values().PDetOperaNro;
    setWaiting(true);
    calls::cataloguePicker.call(option, code);
    setWaiting(false);
    // The panel may have been unloaded while the catalogue was open; the model and controls are
    // then left alone.
    if (!panel().isLoaded()) return;
    model_->values().PDetOperaNro = code;
    showVariables();
    // The code check runs when the user leaves the code field.
    sendFocus(widget(controlOf(Field::OperaNro)));
}

// Under Quiet, the focused field is read and the model saves with no field exit taken from focus
// changes.
void OperationEntry::save() {
    if (!model_) return;
    SaveOutcome outcome;
    {
        Quiet quiet(*this);
        readFocused();
        outcome = model_->save();
    }
    // After the save the panel may already be unloaded; then nothing is shown.
    if (!panel().isLoaded()) return;
    // Both a stored line and any outcome other than Refused close the panel; a refused save keeps
    // it open for correction.
    if (outcome != SaveOutcome::Refused) requestClose();
    showVariables();
}

// Reads the field being left and shows every value again, without running any exit event.
void OperationEntry::refresh() {
    readFocused();
    showVariables();
}

// Closing before start() tells the model nothing, because there is no model yet.
void OperationEntry::close() {
    if (model_) model_->closedWithoutSave();
}

// --- display -------------------------------------------------------------------------

void OperationEntry::display() {
    // Nothing is shown before start(); until then the controls keep what afterLoad left.
    if (!model_) return;
    Quiet quiet(*this); // hiding the focused control moves the focus: that is no exit
    BindingSection::display();
    applyLayout();
    // The status bar's slot 3 is overwritten only by a non-empty status text, so an empty text
    // leaves the previous message.
    if (MainForm* main = MainForm::instance(); main && !model_->statusText().isEmpty())
        main->setStatusText(3, model_->statusText());
}

void OperationEntry::setShown(const QString& name, bool shown) {
    // isVisibleTo compares against the panel, so a control is toggled only when its own visibility
    // flag differs from what the layout asks.
    if (QWidget* w = widget(name); w && w->isVisibleTo(&panel()) != shown) w->setVisible(shown);
}

void OperationEntry::setLocked(const QString& name, bool locked) {
    QWidget* w = widget(name);
    // A line edit becomes read-only, so it can still take the focus and be scrolled; any other
    // control is disabled.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setReadOnly(locked);
    else if (w)
        w->setEnabled(!locked);
}

void OperationEntry::applyLayout() {
    // Applies the model's layout to the controls. The free inputs replace the fixed description,
    // and labels follow the visibility of their fields. The captions of the fiscal value, base and
    // computed tax follow the model.
    const OperationLayout l = model_->layout();
    setLocked("edtQZVOperacalculo", l.calculationLocked);
    setShown("edtQZVOperadescrip", !l.freeInputs);
    for (const char* name : {"edtQZVOperadescrip2", "Tit_tipocalc", "cmbQZVOperatipo2"})
        setShown(name, l.freeInputs);
    for (const char* name : {"edtQZVPdetalic2", "Tit_impfijo", "edtQZVOperaimpfijo2"})
        setShown(name, l.freeValueInputs);
    setLocked("edtQZVPdetalic2", l.freeAliquotLocked);
    for (const char* name : {"Tit_fecha", "edtQZVPdetfecinst"})
        setShown(name, l.instrumentDate);
    for (const char* name : {"Tit_sujeto", "cmbQZVPdetsujeto"})
        setShown(name, l.subject);
    for (const char* name : {"Cuadro1", "Tit_exento", "cmbQZVPdettipexe", "Tit_resol", "edtQZVPdetresnro",
                             "Tit_barra", "edtQZVPdetresano", "Tit_porc", "edtQZVPdetporexe"})
        setShown(name, l.exemption);
    for (const char* name : {"Tit_valfiscal", "edtQZVPdetvalfis"})
        setShown(name, l.fiscalValue);
    setLocked("edtQZVPdetvalfis", l.fiscalValueLocked);
    if (auto* label = qobject_cast<QLabel*>(widget("Tit_valfiscal"))) label->setText(l.fiscalValueCaption);
    for (const char* name : {"Tit_baseimp", "edtQZVPdetbimp"})
        setShown(name, l.base);
    setLocked("edtQZVPdetbimp", l.baseLocked);
    if (auto* label = qobject_cast<QLabel*>(widget("Tit_baseimp"))) label->setText(l.baseCaption);
    // The aliquot label appears for the fixed aliquot, for the free value inputs, or when the
    // layout asks only for the label.
    setShown("Tit_alic", l.aliquot || l.freeValueInputs || l.aliquotLabel);
    // With free value inputs the fixed aliquot is hidden, since edtQZVPdetalic2 is shown instead.
    setShown("edtQZVPdetalic", l.aliquot && !l.freeValueInputs);
    setShown("Tit_cantanos", l.years);
    // "Cantidad" stays once shown, except under "Cant Años", which takes its place.
    setShown("Tit_cantidad", (l.quantity || l.quantityLabel) && !l.years);
    // One edit serves both years and quantity. With years and quantity both set, "Tit_cantanos"
    // and the edit are shown and "Tit_cantidad" is hidden.
    setShown("edtQZVPdetcantano", l.years || l.quantity);
    for (const char* name : {"Tit_masde", "chkQZVPdetmasde"})
        setShown(name, l.moreThan);
    for (const char* name : {"Tit_cantotor", "edtQZVXotorga"})
        setShown(name, l.grantors);
    for (const char* name : {"Tit_impcalculado", "edtQZVPdetimpcalc"})
        setShown(name, l.computedTax);
    // The computed-tax caption is set even when the label is hidden, so it is already right when
    // the layout shows it.
    if (auto* label = qobject_cast<QLabel*>(widget("Tit_impcalculado"))) label->setText(l.computedTaxCaption);
}

} // namespace operations::panels
