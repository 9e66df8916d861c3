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
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace operations::panels {

using namespace operation_model;

namespace {

constexpr auto kMoneyPicture = "######0.00;-#####0.00";
constexpr auto kAliquotPicture = "0.000;-.000";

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

std::vector<FieldBinding<Values>> entryBindings(PanelKind kind) {
    auto f = [](Field field) { return int(field); };
    auto c = [](Field field) { return controlOf(field); };
    std::vector<FieldBinding<Values>> b = {
        int16Field(f(Field::OperaNro), c(Field::OperaNro), &Values::OperaNro, 4, "###0;-##0"),
        textField(f(Field::OperaCalculo), c(Field::OperaCalculo), &Values::OperaCalculo, true),
        // The instrument date is read by its exit event (instrumentDateTyped), which tells a
        // text that is no date; read without its exit it keeps a date that does not read out.
        FieldBinding<Values>{c(Field::PDetFecInst), f(Field::PDetFecInst),
                             [](Values& v, QWidget* w) {
                                 qint16 error = 0;
                                 const QzDate d = qz_stdfu_mod::ParseDateTime(
                                     controlText(w), QStringLiteral("dd/mm/yyyy"), v.PDetFecInst, error);
                                 if (error == 0) v.PDetFecInst = d;
                             },
                             [](const Values& v, QWidget* w) { showText(w, formattedDate(v.PDetFecInst)); }},
        comboField(f(Field::PDetSujeto), c(Field::PDetSujeto), &Values::PDetSujeto),
        comboField(f(Field::PDetTipExe), c(Field::PDetTipExe), &Values::PDetTipExe),
        int32Field(f(Field::PDetResNro), c(Field::PDetResNro), &Values::PDetResNro, 6, "#####0;-####0"),
        int16Field(f(Field::PDetResAno), c(Field::PDetResAno), &Values::PDetResAno, 4, "###0;-##0"),
        moneyField(f(Field::PDetPorExe), c(Field::PDetPorExe), &Values::PDetPorExe, 6, 2, "##0.00;-#0.00"),
        moneyField(f(Field::PDetValFis), c(Field::PDetValFis), &Values::PDetValFis, 11, 2,
                   "#######0.00;-######0.00"),
        int16Field(f(Field::PDetCantAno), c(Field::PDetCantAno), &Values::PDetCantAno, 3, "##0;-#0"),
        checkField(f(Field::PDetMasDe), c(Field::PDetMasDe), &Values::PDetMasDe),
        int16Field(f(Field::GrantorCount), c(Field::GrantorCount), &Values::GrantorCount, 2, "#0;-0"),
        comboField(f(Field::PDetProvin), c(Field::PDetProvin), &Values::PDetProvin),
        textField(f(Field::FreeDescription), c(Field::FreeDescription), &Values::FreeDescription, true),
        moneyField(f(Field::FreeAliquot), c(Field::FreeAliquot), &Values::FreeAliquot, 5, 3, kAliquotPicture),
        comboField(f(Field::FreeCalcType), c(Field::FreeCalcType), &Values::FreeCalcType),
        moneyField(f(Field::FreeFixedAmount), c(Field::FreeFixedAmount), &Values::FreeFixedAmount, 7, 2,
                   "###0.00;-##0.00"),
        moneyField(f(Field::PDetBImp), c(Field::PDetBImp), &Values::PDetBImp, 15, 2,
                   "###########0.00;-##########0.00"),
    };
    if (kind == PanelKind::ForeignJurisdiction) {
        // The notary's name is kept as typed; the CUIT is a whole number of 11 digits.
        b.push_back(textField(f(Field::PDetObs), c(Field::PDetObs), &Values::PDetObs, false));
        b.push_back(moneyField(f(Field::PDetExCuil), c(Field::PDetExCuil), &Values::PDetExCuil, 11, 0,
                               "##########0;-#########0"));
    }
    return b;
}

bool leftForAnotherControl(const QFocusEvent* event) {
    // Another window (a message box, a called panel) or a pop-up takes the focus: the
    // field is not being left.
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

} // namespace

OperationEntrySection::OperationEntrySection(QzPanel& panel, PanelKind kind)
    : PanelSection(panel), kind_(kind), bindings_(entryBindings(kind)) {}

QWidget* OperationEntrySection::widget(const QString& name) const {
    return panel().findChild<QWidget*>(name);
}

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

    for (const FieldBinding<Values>& b : bindings_) {
        QWidget* w = widget(b.control);
        if (!w) continue;
        w->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const Field field = Field(b.field);
            if (field == Field::PDetSujeto || field == Field::PDetTipExe || field == Field::FreeCalcType) {
                connect(combo, &QComboBox::activated, this, [this, &b] {
                    if (isClosing() || isInitialising()) return;
                    guarded([this, &b] { choiceMade(b); });
                });
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            connect(check, &QCheckBox::clicked, this, [this, &b, check] {
                if (model_) b.read(model_->values(), check);
            });
        }
    }
}

operation_model::OperationServices OperationEntrySection::services() {
    OperationServices s = operations::entryServices();
    s.enterParcels = [this](const ParcelRequest& r) {
        QString agent = r.deed.agent, description = r.description, protocol = r.deed.protocol;
        qint16 code = r.code, year = r.deed.year, bis = r.deed.bis, sequence = r.deed.sequence;
        qint32 number = r.deed.number;
        Money total, basePercent = r.basePercent;
        setWaiting(true);
        calls::parcelEntry.call(agent, description, code, year, bis, number, protocol, sequence, total,
                                basePercent);
        setWaiting(false);
        return total;
    };
    s.askCollection = [this](Money stampTax) {
        const Values& v = model_->values();
        qint16 accepted = 0;
        QString answer = v.PDetPercibe;
        qint16 reason = v.PDetNoPerc;
        qint32 number = v.LiqOrPlanNro;
        qint16 year = v.LiqOrPlanAno;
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
    model_.emplace(kind_, deed, deedDate, services());
    // The first entry field takes the focus: the notary's name on a foreign deed, else the code.
    const QString first =
        kind_ == PanelKind::ForeignJurisdiction ? controlOf(Field::PDetObs) : controlOf(Field::OperaNro);
    QZ_AXFUN::SetFocusTo(&panel(), widget(first));
}

const FieldBinding<OperationValues>* OperationEntrySection::bindingOf(const QObject* control) const {
    for (const FieldBinding<Values>& b : bindings_)
        if (b.control == control->objectName()) return &b;
    return nullptr;
}

void OperationEntrySection::readFocused() {
    if (!model_) return;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !panel().isAncestorOf(focused)) return;
    if (const FieldBinding<Values>* b = bindingOf(focused)) b->read(model_->values(), focused);
}

bool OperationEntrySection::readBack(QWidget* field) {
    const FieldBinding<Values>* b = model_ ? bindingOf(field) : nullptr;
    if (!b) return false;
    b->read(model_->values(), field);
    showVariables();
    return true;
}

bool OperationEntrySection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && model_ && !busy_ && !isClosing() && !isInitialising() &&
        !panel().isWaiting() && leftForAnotherControl(static_cast<QFocusEvent*>(event))) {
        if (const FieldBinding<Values>* b = bindingOf(watched)) {
            guarded([this, b] { fieldLeft(*b); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void OperationEntrySection::fieldLeft(const FieldBinding<Values>& binding) {
    QWidget* w = widget(binding.control);
    if (!w || !model_) return;
    busy_ = true;
    Reaction reaction;
    if (Field(binding.field) == Field::PDetFecInst) {
        reaction = model_->instrumentDateTyped(controlText(w));
    } else {
        binding.read(model_->values(), w);
        reaction = model_->fieldLeft(Field(binding.field));
    }
    if (model_->closeRequested()) requestClose();
    showVariables();
    busy_ = false;
    react(reaction, w);
}

void OperationEntrySection::choiceMade(const FieldBinding<Values>& binding) {
    QWidget* w = widget(binding.control);
    if (!w || !model_) return;
    busy_ = true;
    binding.read(model_->values(), w);
    const Reaction reaction = model_->chosen(Field(binding.field));
    showVariables();
    busy_ = false;
    react(reaction, w);
}

void OperationEntrySection::react(const Reaction& reaction, QWidget* left) {
    QWidget* target = nullptr;
    if (reaction.stayOnField)
        target = left;
    else if (reaction.focus)
        target = widget(controlOf(*reaction.focus));
    if (!target) return;
    // After the focus change under way has ended.
    QPointer<QWidget> to = target;
    QTimer::singleShot(0, this, [this, to] {
        if (to && panel().isLoaded() && !isClosing()) QZ_AXFUN::SetFocusTo(&panel(), to);
    });
}

void OperationEntrySection::search() {
    if (!model_) return;
    readFocused();
    showVariables();
    if (!model_->catalogueSearchAllowed()) return;
    qint16 option = 0;
    qint16 code = model_->values().OperaNro;
    setWaiting(true);
    calls::cataloguePicker.call(option, code);
    setWaiting(false);
    if (!panel().isLoaded()) return;
    model_->values().OperaNro = code;
    showVariables();
    // The code check runs when the user leaves the code field.
    QPointer<QWidget> codeField = widget(controlOf(Field::OperaNro));
    QTimer::singleShot(0, this, [this, codeField] {
        if (codeField && panel().isLoaded() && !isClosing()) QZ_AXFUN::SetFocusTo(&panel(), codeField);
    });
}

void OperationEntrySection::save() {
    if (!model_) return;
    busy_ = true;
    readFocused();
    const SaveOutcome outcome = model_->save();
    busy_ = false;
    if (!panel().isLoaded()) return;
    if (outcome != SaveOutcome::Refused) requestClose();
    showVariables();
}

void OperationEntrySection::refresh() {
    readFocused();
    showVariables();
}

void OperationEntrySection::close() {
    if (model_) model_->closedWithoutSave();
}

// --- display -------------------------------------------------------------------------

void OperationEntrySection::display() {
    if (!model_) return;
    const Values& v = model_->values();
    const bool wasBusy = busy_;
    busy_ = true; // hiding the focused control moves the focus: that is no exit
    selectKey(widget("cmbQZVPcabespro"), v.deed.protocol);
    showText(widget("edtQZVPcabesnro"), formatted(v.deed.number, "#####0;-####0"));
    showText(widget("edtQZVPcabesano"), formatted(v.deed.year, "###0;-##0"));
    showText(widget("edtQZVPcabesbis"), formatted(v.deed.bis, "##0;-#0"));
    for (const FieldBinding<Values>& b : bindings_)
        if (QWidget* w = widget(b.control)) b.show(v, w);
    showText(widget("edtQZVOperadescrip"), v.OperaDescrip.trimmed().toUpper());
    showText(widget("edtQZVPdetalic"), formatted(v.PDetAlic, kAliquotPicture));
    showText(widget("edtQZVPdetimpcalc"), formatted(v.PDetImpCalc, kMoneyPicture));
    showText(widget("edtQZVPdetimpsel"), formatted(v.PDetImpSel, kMoneyPicture));
    applyLayout();
    if (MainForm* main = MainForm::instance(); main && !model_->statusText().isEmpty())
        main->setStatusText(3, model_->statusText());
    busy_ = wasBusy;
}

void OperationEntrySection::setShown(const QString& name, bool shown) {
    if (QWidget* w = widget(name); w && w->isVisibleTo(&panel()) != shown) w->setVisible(shown);
}

void OperationEntrySection::setLocked(const QString& name, bool locked) {
    QWidget* w = widget(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setReadOnly(locked);
    else if (w)
        w->setEnabled(!locked);
}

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
    setShown("Tit_alic", l.aliquot || l.freeValueInputs);
    setShown("edtQZVPdetalic", l.aliquot && !l.freeValueInputs);
    setShown("Tit_cantanos", l.years);
    setShown("Tit_cantidad", l.quantity && !l.years);
    setShown("edtQZVPdetcantano", l.years || l.quantity);
    for (const char* name : {"Tit_masde", "chkQZVPdetmasde"})
        setShown(name, l.moreThan);
    for (const char* name : {"Tit_cantotor", "edtQZVXotorga"})
        setShown(name, l.grantors);
    for (const char* name : {"Tit_impcalculado", "edtQZVPdetimpcalc"})
        setShown(name, l.computedTax);
    if (auto* label = qobject_cast<QLabel*>(widget("Tit_impcalculado"))) label->setText(l.computedTaxCaption);
}

} // namespace operations::panels
