#include "declarations/panels/wcargapago.h"

#include "core/messages.h"
#include "core/numbers.h"
#include "data/write_step.h"
#include "ui/runtime/common_controls.h"

#include <QLineEdit>

namespace {

const QString kVoucher = QStringLiteral("edtQZVPcabboleta");
const QString kDate = QStringLiteral("edtQZVPcabbolfpago");
const QString kNumber = QStringLiteral("edtQZVPcabbolnliq");
const QString kYear = QStringLiteral("edtQZVPcabbolaliq");
const QString kSave = QStringLiteral("Grabo");

ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp2", {0, 0, 5175, 2175}, ".\\fondonoval.JPG"),
        label("lbl1", {240, 300, 2520, 195}, "Nro Boleta de Pago Anticipado").font(labels),
        numberField(kVoucher, {2880, 240, 900, 315}).readOnly().maxLength(6).font(courier),
        label("lbl2", {240, 780, 1500, 195}, "Fecha de Pago").font(labels),
        dateField(kDate, {2880, 720, 1260, 315}).maxLength(10).font(courier).tab(0),
        label("lbl3", {240, 1260, 1500, 195}, "Nro Liquidación").font(labels),
        numberField(kNumber, {2880, 1200, 900, 315}).maxLength(6).font(courier).tab(1),
        label("lbl4", {3810, 1260, 120, 195}, "/").font(labels),
        numberField(kYear, {3960, 1200, 600, 315}).maxLength(4).font(courier).tab(2),
        pictureButton(kSave, {3240, 1560, 555, 555}, ".\\Grabar.jpg", "Grabar").tab(3).noTip(),
        pictureButton("Btn_cancel", {3960, 1560, 555, 555}, ".\\Cancelar2.jpg", "Cancelar")
            .cancel()
            .tab(4)
            .noTip(),
    };
}

using vouchers::PaymentEntry;

TextReading reading(const PaymentEntry::Exit& exit) {
    return {exit.shown, exit.message, exit.title, exit.style, exit.focusBack};
}

// The fields show what their exits read; the settlement number and year through their
// pictures.
QList<FormField<PaymentEntry>> fields() {
    return {
        entry(&PaymentEntry::paymentDate, kDate)
            .readsText([](PaymentEntry& m, const QString& text, bool leaving) {
                return reading(leaving ? m.leavePaymentDate(text) : m.readPaymentDate(text));
            }),
        entry(&PaymentEntry::settlementNumber, kNumber)
            .readsText([](PaymentEntry& m, const QString& text, bool) {
                return TextReading{.shown = m.leaveSettlementNumber(text)};
            }),
        entry(&PaymentEntry::settlementYear, kYear).readsText([](PaymentEntry& m, const QString& text, bool) {
            return TextReading{.shown = m.leaveSettlementYear(text)};
        }),
    };
}

} // namespace

WCARGAPAGO::WCARGAPAGO()
    : QzPanelOf(panelSetup("WCARGAPAGO", "Carga Datos del Pago", {45, 360, 5175, 2175}, controls())
                    .withActions({QStringLiteral("Grabar")})),
      fields_(*this, [this]() -> PaymentEntry& { return rules_; },
              {.fields = fields(),
               .shown = {shown(kVoucher, [this] { return rules_.voucher(); }).picture("#####0;-####0")}}) {
    onMenuAction(QStringLiteral("Grabar"), [this] { save(false); });
}

void WCARGAPAGO::afterLoad() {
    onClick(kSave, [this] { save(true); });
}

void WCARGAPAGO::startEvent() {
    rules_ = PaymentEntry(
        DeedKey::inProcedureOrder(arg<0>(), arg<1>(), arg<2>(), arg<3>(), arg<4>(), arg<5>()), arg<6>());
    if (QWidget* w = control(kDate)) w->setFocus(Qt::OtherFocusReason);
}

void WCARGAPAGO::save(bool leaving) {
    // The field being left is read first: the button took the focus, so its exit has run or
    // runs now; from the menu the focus stays in its field, which is only read into its value
    // (the payment date's exit, with its message, does not run).
    if (leaving) {
        if (!fields_.leaveFocused()) return;
    } else {
        fields_.quietly([this] { fields_.readFocused(); });
    }
    QStringList refusals;
    const DeedWriteState state = rules_.save(refusals);
    for (const QString& refusal : refusals)
        Msg::box(refusal, Msg::OkOnly | Msg::Information);
    if (!refusals.isEmpty()) return;
    if (!state.ok()) {
        // A record held past the wait was told by the wait itself; any other failure through
        // the error mapper.
        db::reportWriteFailure(state);
        return;
    }
    requestClose();
}
