/*
 * Runs the "Percibe el Impuesto?" dialog: a Sí/No pair, a hidden not-collected block with reason
 * buttons, the liquidation number, year and amount, and observations, all bound to a
 * CollectionModel. startEvent rebuilds the model from the line tax and clears the accepted flag.
 * Answer and reason clicks write into the model and run its change events, and displayStep mirrors
 * the model back onto the buttons, the block's visibility and two captions. grabar saves through
 * the model and, only when it accepts, copies the result into the out arguments, sets the flag to
 * 1 and closes. afterLoad must run before any click, since it creates the button groups.
 */
#include "operations/panels/wpercibe.h"

#include "ui/runtime/form_routines.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace operations::panels {

using operation_model::CollectionModel;

namespace {

// Each picture is as wide as its field's maxLength: "#####0" is 6 positions for the 6-digit
// number, "###0" 4 for the year, and "######0.00" 10 for the amount; the negative section gives
// one position to the sign.
constexpr auto kNumberPicture = "#####0;-####0";
constexpr auto kYearPicture = "###0;-##0";
constexpr auto kAmountPicture = "######0.00;-#####0.00";

// The position in each list is the button's group id, so "Sí" is 0 and "No" is 1, and reason ids 0
// to 3 become reasons 1 to 4 in reasonClicked.
const QStringList kAnswerButtons = {"radQZVXpercibe_0", "radQZVXpercibe_1"};
const QStringList kReasonButtons = {"radQZVXrepu_0", "radQZVXrepu_1", "radQZVXrepu_2", "radQZVXrepu_3"};
// The not-collected block, shown for "No".
const QStringList kNotCollectedBlock = {"Cuad_1",
                                        "Tit1",
                                        "Tit2",
                                        "Tit3",
                                        "PnlradQZVXrepu",
                                        "radQZVXrepu_0",
                                        "radQZVXrepu_1",
                                        "radQZVXrepu_2",
                                        "radQZVXrepu_3",
                                        "edtQZVPdetliqnro",
                                        "edtQZVPdetliqano",
                                        "edtQZVPdetimpdeu"};

// Tab order runs 0 to 11 from "Sí" to "Grabar"; the not-collected block and the observations start
// hidden and only displayStep shows them.
ControlTable percibeControls() {
    using namespace ctl;
    const FontSpec labelFont = look::labelFont();
    const FontSpec fieldFont = look::courier(9);
    ControlTable t = {
        image("bmp2", {0, 0, 5205, 4770}, ".\\fondonoval.JPG"),
        frame("PnlradQZVXpercibe", {1140, 180, 2925, 540}).fill(Qt::white),
        optionButton("radQZVXpercibe_0", {1380, 300, 1050, 315}, "Sí").font(labelFont).tab(0),
        optionButton("radQZVXpercibe_1", {2700, 300, 1050, 315}, "No").font(labelFont).tab(1),
        box("Cuad_1", {180, 870, 4845, 2850}).fill(look::kLightGrey).border(look::kMidGrey).hidden(),
        label("Tit1", {360, 960, 2100, 195}, "REPUESTO POR:").font(labelFont).hidden(),
        frame("PnlradQZVXrepu", {360, 1200, 4485, 1065}).hidden(),
        optionButton("radQZVXrepu_0", {480, 1320, 2130, 285}, "Boleto CompraVenta")
            .font(labelFont)
            .tab(2)
            .hidden(),
        optionButton("radQZVXrepu_1", {2700, 1320, 2055, 285}, "Fac. de Pago")
            .font(labelFont)
            .tab(3)
            .hidden(),
        optionButton("radQZVXrepu_2", {480, 1830, 2130, 285}, "Contado").font(labelFont).tab(4).hidden(),
        optionButton("radQZVXrepu_3", {2700, 1830, 2055, 285}, "Otras Causas")
            .font(labelFont)
            .tab(5)
            .hidden(),
        label("Tit2", {360, 2430, 1740, 195}, "Nro. Liquidación").font(labelFont).hidden(),
        numberField("edtQZVPdetliqnro", {2160, 2370, 780, 315}).font(fieldFont).maxLength(6).tab(6).hidden(),
        numberField("edtQZVPdetliqano", {3060, 2370, 570, 315}).font(fieldFont).maxLength(4).tab(7).hidden(),
        label("Tit3", {360, 2850, 1740, 195}, "Importe Pagado").font(labelFont).hidden(),
        numberField("edtQZVPdetimpdeu", {2160, 2790, 1350, 315})
            .font(fieldFont)
            .maxLength(10)
            .tab(8)
            .hidden(),
        label("Obs", {360, 3270, 450, 195}, "Obs").font(labelFont).hidden(),
        field("edtQZVPdetobs", {900, 3210, 3945, 315}).font(fieldFont).maxLength(80).tab(9).hidden(),
        box("Rect8", {1620, 3780, 1965, 780}).fill(look::kSilver).border(look::kDarkGrey),
        pictureButton("Btn_cancel", {1785, 3855, 615, 615}, ".\\Cancelar2.jpg", "Cancelar").cancel().tab(10),
        pictureButton("Grabo", {2805, 3855, 615, 615}, ".\\Grabar.jpg", "Grabar").tab(11),
    };
    return t;
}

// Visibility is compared against the parent, so it holds before the dialog itself is on screen;
// setVisible is skipped when nothing changes, and a missing control is ignored.
void setShown(QWidget* w, bool shown) {
    if (w && w->isVisibleTo(w->parentWidget()) != shown) w->setVisible(shown);
}

// The liquidation or plan, the amount and the observations; leaving the amount or the
// observations runs the model's event.
QList<FormField<CollectionModel>> percibeFields() {
    using M = CollectionModel;
    // Lengths match the controls' maxLength in percibeControls, so a change to one must be made to
    // both.
    return {
        entry(&M::number, "edtQZVPdetliqnro").length(6).picture(kNumberPicture),
        entry(&M::year, "edtQZVPdetliqano").length(4).picture(kYearPicture),
        entry(&M::amount, "edtQZVPdetimpdeu").length(10).decimals(2).picture(kAmountPicture).onExit([](M& m) {
            m.amountLeft();
            return QString();
        }),
        entry(&M::observations, "edtQZVPdetobs").onExit([](M& m) {
            m.observationsLeft();
            return QString();
        }),
    };
}

} // namespace

// "Grabar" is reachable both as a menu action and through the Grabo button wired in afterLoad;
// both run grabar.
WPERCIBE::WPERCIBE()
    : QzPanelOf(panelSetup(QStringLiteral("WPERCIBE"), QStringLiteral("Percibe el Impuesto?"),
                           {45, 375, 5205, 4770}, percibeControls())
                    .withActions({QStringLiteral("Grabar")})),
      fields_(*this, [this]() -> CollectionModel& { return model_; },
              {.fields = percibeFields(), .reading = Reading::Focused}) {
    onMenuAction(QStringLiteral("Grabar"), [this] { grabar(); });
}

// Both groups are children of the dialog; a button missing from the panel is skipped, so its id is
// simply absent from its group.
void WPERCIBE::afterLoad() {
    answers_ = new QButtonGroup(this);
    reasons_ = new QButtonGroup(this);
    for (int i = 0; i < kAnswerButtons.size(); ++i)
        if (auto* b = control<QAbstractButton>(kAnswerButtons[i])) answers_->addButton(b, i);
    for (int i = 0; i < kReasonButtons.size(); ++i)
        if (auto* b = control<QAbstractButton>(kReasonButtons[i])) reasons_->addButton(b, i);
    connect(answers_, &QButtonGroup::idClicked, this, [this](int id) { answerClicked(id); });
    connect(reasons_, &QButtonGroup::idClicked, this, [this](int id) { reasonClicked(id); });
    onClick(QStringLiteral("Grabo"), [this] { grabar(); });
}

// The model is rebuilt from argument 6, the line tax, so nothing from a previous use survives.
// Argument 0 is cleared so that a close without a save reports "not accepted". Focus is deferred
// to the event loop, and load and close are checked again because the dialog may have closed in
// the meantime.
void WPERCIBE::startEvent() {
    // Always "Sí" and empty fields, whatever was passed.
    model_ = CollectionModel(std::get<6>(arguments()));
    std::get<0>(arguments()) = 0;
    QTimer::singleShot(0, this, [this] {
        if (isLoaded() && !closeFlag()) QZ_AXFUN::FocusFirst(this, kAnswerButtons);
    });
}

// Clicks are ignored while initialising or closing. Id 1 maps to "N" and any other id to "S".
// Clicking the current answer returns early, so the model's event does not run twice.
// ReadChangedControl runs before the model changes, and showVariables then repaints from it.
void WPERCIBE::answerClicked(int id) {
    if (isInitialising() || closeFlag()) return;
    const QString answer = id == 1 ? QStringLiteral("N") : QStringLiteral("S");
    if (answer == model_.answer) return;
    ReadChangedControl();
    model_.answer = answer;
    model_.answerChanged();
    showVariables();
}

void WPERCIBE::reasonClicked(int id) {
    if (isInitialising() || closeFlag()) return;
    // The reason is the id plus one, e.g. "Contado", id 2, becomes reason 3.
    const qint16 reason = qint16(id + 1);
    if (reason == model_.reason) return;
    ReadChangedControl();
    model_.reason = reason;
    model_.reasonChanged();
    showVariables();
}

// An exclusive group cannot leave every button unchecked, so exclusivity is switched off while the
// buttons are set. When id matches no button, for example reason 0 giving id -1, every button ends
// unchecked.
void WPERCIBE::selectOption(QButtonGroup* group, int id) {
    if (!group) return;
    QAbstractButton* b = group->button(id);
    if (b && b->isChecked()) return;
    // A value outside the group's values selects no button.
    group->setExclusive(false);
    for (QAbstractButton* other : group->buttons())
        other->setChecked(other == b);
    group->setExclusive(true);
}

// The answer buttons follow notCollectedBlockVisible rather than the stored answer. The
// observations have their own visibility rule, and both captions are reset on every display.
void WPERCIBE::displayStep() {
    const CollectionModel& m = model_;
    const bool no = m.notCollectedBlockVisible();
    selectOption(answers_, no ? 1 : 0);
    selectOption(reasons_, m.reason - 1);
    for (const QString& name : kNotCollectedBlock)
        setShown(control(name), no);
    for (const char* name : {"Obs", "edtQZVPdetobs"})
        setShown(control(QString::fromLatin1(name)), m.observationsVisible());
    if (auto* l = control<QLabel>(QStringLiteral("Tit2"))) l->setText(m.numberCaption());
    if (auto* l = control<QLabel>(QStringLiteral("Tit3"))) l->setText(m.amountCaption());
}

void WPERCIBE::grabar() {
    // showVariables runs whether or not the save was accepted. Only on acceptance are the out
    // arguments written and the flag set to 1. lineTax is input only and is left as it came.
    bool accepted = false;
    fields_.quietly([&] {
        ReadChangedControl();
        accepted = model_.save();
    });
    showVariables();
    if (!accepted) return;
    const operation_model::CollectionAnswer r = model_.result();
    auto& [notice, answer, reason, number, year, amount, lineTax] = arguments();
    Q_UNUSED(lineTax);
    amount = r.PDetImpDeu;
    year = r.LiqOrPlanAno;
    number = r.LiqOrPlanNro;
    answer = r.PDetPercibe;
    reason = r.PDetNoPerc;
    notice = 1;
    requestClose();
}

} // namespace operations::panels
