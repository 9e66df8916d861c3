/*
 * Binds the operation model's values to the two operation entry panels on a field-exit section,
 * wiring the events itself. The constructor builds a list of model fields paired with bound
 * controls, and afterLoad watches each control for exits. afterLoad also connects the three choice
 * combos and the check box. fieldLeft, choiceMade and the check box's click read the control into
 * the model, run the model's event, and turn its Reaction into an ExitVerdict. start() creates the
 * model; until then every handler returns early. display() writes the deed header, each bound
 * field, the computed values, the layout and the status text.
 */
#include "operations/panels/operation_entry_section.h"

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

// Pictures that more than one shown control uses in display().
constexpr auto kMoneyPicture = "######0.00;-#####0.00";
constexpr auto kAliquotPicture = "0.000;-.000";

// Maps each model field to the object name of its control. It is used to bind the controls, to
// find them in display(), and to turn a reaction's focus field into a widget.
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

using Values = OperationValues;

// The entry field of a variable of the values, those of the line they extend included.
template <class T, class Of> FormField<Values> valueEntry(T Of::*member, const QString& control) {
    return entry<Values, T>(member, control);
}

// Lists the bound fields in the model's order, each tagged with its Field so fieldLeft and
// choiceMade can dispatch on it. The fields carry only their control, length, decimals and
// picture; no event is attached here.
std::vector<std::pair<Field, FormField<Values>>> entryFields(PanelKind kind) {
    auto c = [](Field field) { return controlOf(field); };
    auto on = [](Field field, const FormField<Values>& f) { return std::pair{field, f}; };
    std::vector<std::pair<Field, FormField<Values>>> b = {
        on(Field::OperaNro,
           valueEntry(&Values::PDetOperaNro, c(Field::OperaNro)).length(4).picture("###0;-##0")),
        on(Field::OperaCalculo, valueEntry(&Values::PDetOperaCalc, c(Field::OperaCalculo)).shownUpperCase()),
        // The instrument date is read by its exit event (instrumentDateTyped), which tells a
        // text that is no date; read without its exit it keeps a date that does not read out.
        on(Field::PDetFecInst, valueEntry(&Values::PDetFecInst, c(Field::PDetFecInst))),
        on(Field::PDetSujeto, valueEntry(&Values::PDetSujeto, c(Field::PDetSujeto))),
        on(Field::PDetTipExe, valueEntry(&Values::PDetTipExe, c(Field::PDetTipExe))),
        on(Field::PDetResNro,
           valueEntry(&Values::PDetResNro, c(Field::PDetResNro)).length(6).picture("#####0;-####0")),
        on(Field::PDetResAno,
           valueEntry(&Values::PDetResAno, c(Field::PDetResAno)).length(4).picture("###0;-##0")),
        on(Field::PDetPorExe, valueEntry(&Values::PDetPorExe, c(Field::PDetPorExe))
                                  .length(6)
                                  .decimals(2)
                                  .picture("##0.00;-#0.00")),
        on(Field::PDetValFis, valueEntry(&Values::PDetValFis, c(Field::PDetValFis))
                                  .length(11)
                                  .decimals(2)
                                  .picture("#######0.00;-######0.00")),
        on(Field::PDetCantAno,
           valueEntry(&Values::PDetCantAno, c(Field::PDetCantAno)).length(3).picture("##0;-#0")),
        on(Field::PDetMasDe, valueEntry(&Values::PDetMasDe, c(Field::PDetMasDe))),
        on(Field::GrantorCount,
           valueEntry(&Values::GrantorCount, c(Field::GrantorCount)).length(2).picture("#0;-0")),
        on(Field::PDetProvin, valueEntry(&Values::PDetProvin, c(Field::PDetProvin))),
        on(Field::FreeDescription,
           valueEntry(&Values::FreeDescription, c(Field::FreeDescription)).shownUpperCase()),
        on(Field::FreeAliquot, valueEntry(&Values::FreeAliquot, c(Field::FreeAliquot))
                                   .length(5)
                                   .decimals(3)
                                   .picture(kAliquotPicture)),
        on(Field::FreeCalcType, valueEntry(&Values::FreeCalcType, c(Field::FreeCalcType))),
        on(Field::FreeFixedAmount, valueEntry(&Values::FreeFixedAmount, c(Field::FreeFixedAmount))
                                       .length(7)
                                       .decimals(2)
                                       .picture("###0.00;-##0.00")),
        on(Field::PDetBImp, valueEntry(&Values::PDetBImp, c(Field::PDetBImp))
                                .length(15)
                                .decimals(2)
                                .picture("###########0.00;-##########0.00")),
    };
    // The notary's name and the CUIT exist only on the foreign-jurisdiction panel; on the other
    // panel their controls are never bound.
    if (kind == PanelKind::ForeignJurisdiction) {
        // The notary's name is kept as typed; the CUIT is a whole number of 11 digits.
        b.push_back(on(Field::PDetObs, valueEntry(&Values::PDetObs, c(Field::PDetObs))));
        b.push_back(on(Field::PDetExCuil, valueEntry(&Values::PDetExCuil, c(Field::PDetExCuil))
                                              .length(11)
                                              .decimals(0)
                                              .picture("##########0;-#########0")));
    }
    return b;
}

} // namespace

// Each bound field's getter dereferences model_, so it may run only after start(). read is reached
// only through checks of model_: readFocused, readBack, fieldLeft, choiceMade and the click
// handler check it first.
OperationEntrySection::OperationEntrySection(QzPanel& panel, PanelKind kind)
    : FieldExitSection(panel, ExitOptions{.whileWaiting = false, .guarded = true, .leftOnTheWay = true}),
      kind_(kind) {
    for (const auto& [field, f] : entryFields(kind))
        fields_.push_back({field, bindField<Values>(f, [this]() -> Values& { return model_->values(); })});
}

QWidget* OperationEntrySection::widget(const QString& name) const {
    return panel().findChild<QWidget*>(name);
}

// The protocol and the four keyed combos are filled before the fields are wired below.
void OperationEntrySection::afterLoad() {
    const bool foreign = kind_ == PanelKind::ForeignJurisdiction;
    QList<QPair<QVariant, QString>> protocols = {{"A", "A"}, {"B", "B"}};
    if (foreign) protocols.append(qMakePair(QVariant("E"), QStringLiteral("E")));
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVPcabespro")), protocols);
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVPdetprovin")), {{"S", "S"}, {"N", "N"}});
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVPdetsujeto")),
              {{1, "Alcanzado"}, {2, "Exento Comprador"}, {3, "Exento Vendedor"}, {4, "Exento Ambos"}});
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVPdettipexe")),
              {{1, "Por Resol Nro"}, {2, "Por Art 112 CF DecReg"}});
    fillCombo(qobject_cast<QComboBox*>(widget("cmbQZVOperatipo2")),
              {{1, "Gravada"}, {2, "No Gravada"}, {3, "Exenta"}});

    // Controls that the panel lacks are skipped, so a field bound only for one panel kind costs
    // nothing on the other.
    for (const EntryField& f : fields_) {
        QWidget* w = widget(f.bound.control);
        if (!w) continue;
        // Every bound control is watched, so leaving it reaches fieldLeft.
        watchField(w);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Only these three combos run a choice event as soon as an entry is activated; the
            // others are read when they are left.
            if (f.field == Field::PDetSujeto || f.field == Field::PDetTipExe ||
                f.field == Field::FreeCalcType) {
                // `f` refers into fields_, which is filled only in the constructor, so the
                // reference stays valid for the section's life.
                connect(combo, &QComboBox::activated, this, [this, &f] {
                    // Activations while the panel is closing or initialising are ignored, so
                    // filling or tearing down a combo runs no choice event.
                    if (isClosing() || isInitialising()) return;
                    guarded([this, &f] { choiceMade(f); });
                });
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            // The check box is read on each click, without any exit event, and only once the model
            // exists.
            connect(check, &QCheckBox::clicked, this, [this, &f, check] {
                if (model_) read(f, check);
            });
        }
    }
}

// Starts from the shared entry services and replaces the two services that open other panels from
// this one.
operation_model::OperationServices OperationEntrySection::services() {
    OperationServices s = operations::entryServices();
    // The request's fields are copied into locals because the called panel takes every argument by
    // reference. `total` starts as a default Money and is returned as the called panel leaves it.
    s.enterParcels = [this](const ParcelRequest& r) {
        DeedKey deed = r.deed;
        QString description = r.description;
        qint16 code = r.code;
        Money total, basePercent = r.basePercent;
        setWaiting(true);
        calls::parcelEntry.call(deed, description, code, total, basePercent);
        setWaiting(false);
        return total;
    };
    // Seeds the collection panel with the line's current answer, reason, liquidation or plan pair
    // and debt amount, plus this line's stamp tax. It returns what the panel leaves in them;
    // `accepted` starts at 0.
    s.askCollection = [this](Money stampTax) {
        const Values& v = model_->values();
        qint16 accepted = 0;
        QString answer = v.PDetPercibe;
        qint16 reason = v.PDetNoPerc;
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

void OperationEntrySection::start(const DeedKey& deed, QzDate deedDate) {
    // emplace replaces any earlier model, so the bound getters now reach the new line's values.
    model_.emplace(kind_, deed, deedDate, services());
    // The first entry field takes the focus: the notary's name on a foreign deed, else the code.
    const QString first =
        kind_ == PanelKind::ForeignJurisdiction ? controlOf(Field::PDetObs) : controlOf(Field::OperaNro);
    // SetFocusTo receives the widget found for that name, null if the panel lacks it.
    QZ_AXFUN::SetFocusTo(&panel(), widget(first));
}

// Matches by object name and returns the first bound field with that name, or null for a control
// that is not bound. `control` must not be null.
const OperationEntrySection::EntryField* OperationEntrySection::fieldOf(const QObject* control) const {
    for (const EntryField& f : fields_)
        if (f.bound.control == control->objectName()) return &f;
    return nullptr;
}

// readValue gives no value when the text does not read, for example a date that does not parse,
// and the variable then keeps what it had.
void OperationEntrySection::read(const EntryField& f, const QWidget* control) {
    if (const auto value = field_binding::readValue(f.bound, control, comboOf(f.bound.control)))
        f.bound.set(*value);
}

// Reads only when a model exists and the focus is on a bound control inside this panel; otherwise
// nothing is read.
void OperationEntrySection::readFocused() {
    if (!model_) return;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !panel().isAncestorOf(focused)) return;
    if (const EntryField* f = fieldOf(focused)) read(*f, focused);
}

// A pop-up's result is read into its variable and shown without running the field's exit event;
// false means the control is not bound or there is no model yet.
bool OperationEntrySection::readBack(QWidget* field) {
    const EntryField* f = model_ ? fieldOf(field) : nullptr;
    if (!f) return false;
    read(*f, field);
    showVariables();
    return true;
}

// An unbound control, or a control left before start(), is simply accepted.
ExitVerdict OperationEntrySection::fieldLeft(QWidget* field) {
    const EntryField* f = fieldOf(field);
    if (!f || !model_) return ExitVerdict::accepted();
    Reaction reaction;
    // The instrument date's text goes to the model as typed, so the model can tell a text that is
    // no date; it is not read through its binding first.
    if (f->field == Field::PDetFecInst) {
        reaction = model_->instrumentDateTyped(field_binding::controlText(field));
    } else {
        read(*f, field);
        reaction = model_->fieldLeft(f->field);
    }
    // Closing is requested before the values are shown again, and the verdict is still returned.
    if (model_->closeRequested()) requestClose();
    showVariables();
    return verdictOf(reaction);
}

// Reading the combo, running the choice event and showing the values happen under Quiet. The
// verdict is applied to the combo after Quiet ends.
void OperationEntrySection::choiceMade(const EntryField& f) {
    QWidget* w = widget(f.bound.control);
    if (!w || !model_) return;
    ExitVerdict verdict;
    {
        Quiet quiet(*this);
        read(f, w);
        const Reaction reaction = model_->chosen(f.field);
        showVariables();
        verdict = verdictOf(reaction);
    }
    apply(verdict, w);
}

// For example, a reaction whose focus is Field::PDetBImp moves the focus to the edtQZVPdetbimp
// widget; a reaction with neither flag is accepted as it stands.
ExitVerdict OperationEntrySection::verdictOf(const Reaction& reaction) {
    // The model has told its messages itself.
    if (reaction.stayOnField) return ExitVerdict::refused();
    if (reaction.focus) return ExitVerdict::movedOn(widget(controlOf(*reaction.focus)));
    return ExitVerdict::accepted();
}

// The focused field is read first, so a code still being typed decides catalogueSearchAllowed and
// is the one passed to the catalogue.
void OperationEntrySection::search() {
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

// Under Quiet, the focused field is read and the model saves with no field exit taken from the
// focus changes.
void OperationEntrySection::save() {
    if (!model_) return;
    SaveOutcome outcome;
    {
        Quiet quiet(*this);
        readFocused();
        outcome = model_->save();
    }
    // After the save the panel may already be unloaded; then nothing is shown.
    if (!panel().isLoaded()) return;
    // Any outcome other than Refused closes the panel; a refused save keeps it open for
    // correction.
    if (outcome != SaveOutcome::Refused) requestClose();
    showVariables();
}

// Reads the field being left and shows every value again, without running any exit event.
void OperationEntrySection::refresh() {
    readFocused();
    showVariables();
}

// Closing before start() tells the model nothing, because there is no model yet.
void OperationEntrySection::close() {
    if (model_) model_->closedWithoutSave();
}

// --- display -------------------------------------------------------------------------

void OperationEntrySection::display() {
    if (!model_) return;
    const Values& v = model_->values();
    Quiet quiet(*this); // hiding the focused control moves the focus: that is no exit
    // The deed header is shown from the deed key and is never read back: it has no bound fields.
    selectKey(widget("cmbQZVPcabespro"), v.deed.protocol);
    showText(widget("edtQZVPcabesnro"), formatted(v.deed.number, "#####0;-####0"));
    showText(widget("edtQZVPcabesano"), formatted(v.deed.year, "###0;-##0"));
    showText(widget("edtQZVPcabesbis"), formatted(v.deed.bis, "##0;-#0"));
    // Each bound field is shown through its binding, so its picture or upper-casing applies.
    for (const EntryField& f : fields_)
        if (QWidget* w = widget(f.bound.control))
            field_binding::showValue(f.bound, w, comboOf(f.bound.control));
    // The catalogue description is shown trimmed and upper-cased, however it is stored.
    showText(widget("edtQZVOperadescrip"), v.PDetOperaDesc.trimmed().toUpper());
    showText(widget("edtQZVPdetalic"), formatted(v.PDetAlic, kAliquotPicture));
    showText(widget("edtQZVPdetimpcalc"), formatted(v.PDetImpCalc, kMoneyPicture));
    // The selected tax is display-only here and is not among the bound fields.
    showText(widget("edtQZVPdetimpsel"), formatted(v.PDetImpSel, kMoneyPicture));
    applyLayout();
    // The status bar's slot 3 is overwritten only by a non-empty status text, so an empty text
    // leaves the previous message.
    if (MainForm* main = MainForm::instance(); main && !model_->statusText().isEmpty())
        main->setStatusText(3, model_->statusText());
}

void OperationEntrySection::setShown(const QString& name, bool shown) {
    // isVisibleTo compares against the panel, so a control is toggled only when its own visibility
    // flag differs from what the layout asks.
    if (QWidget* w = widget(name); w && w->isVisibleTo(&panel()) != shown) w->setVisible(shown);
}

void OperationEntrySection::setLocked(const QString& name, bool locked) {
    // A line edit becomes read-only, so it can still take the focus; any other control is
    // disabled.
    QWidget* w = widget(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setReadOnly(locked);
    else if (w)
        w->setEnabled(!locked);
}

// Applies the model's layout to the controls. The free inputs replace the fixed description, and
// labels follow their fields. The captions of the fiscal value, base and computed tax are taken
// from the model.
void OperationEntrySection::applyLayout() {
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
    // The aliquot label shows for the fixed aliquot or for the free value inputs. The fixed
    // aliquot field hides whenever the free inputs show, since edtQZVPdetalic2 takes its place.
    setShown("Tit_alic", l.aliquot || l.freeValueInputs);
    setShown("edtQZVPdetalic", l.aliquot && !l.freeValueInputs);
    setShown("Tit_cantanos", l.years);
    // With years true and quantity true, "Tit_cantanos" and the edit show and "Tit_cantidad"
    // hides. With quantity alone, "Tit_cantidad" shows over the same edit.
    setShown("Tit_cantidad", l.quantity && !l.years);
    setShown("edtQZVPdetcantano", l.years || l.quantity);
    for (const char* name : {"Tit_masde", "chkQZVPdetmasde"})
        setShown(name, l.moreThan);
    for (const char* name : {"Tit_cantotor", "edtQZVXotorga"})
        setShown(name, l.grantors);
    for (const char* name : {"Tit_impcalculado", "edtQZVPdetimpcalc"})
        setShown(name, l.computedTax);
    // The computed-tax caption is set even while hidden, so it is already right when the layout
    // shows it.
    if (auto* label = qobject_cast<QLabel*>(widget("Tit_impcalculado"))) label->setText(l.computedTaxCaption);
}

} // namespace operations::panels
