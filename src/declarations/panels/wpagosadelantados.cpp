/*
 * Implements the panel for one deed's advance-payment voucher. startEvent trims the two dates,
 * builds rules_ from the ten panel values and sets the reprint and payment buttons once. Each
 * action (issue, reprint, paymentEntry) does nothing while rules_ is empty. issue and reprint pass
 * the rules' Printing to print, which calls the voucher report and brings the panel back to the
 * front. paymentEntry stays open, or closes, opening WCARGAPAGO first when the user confirms.
 * shownValues feeds the read-only fields from rules_, with default values before the start.
 */
#include "declarations/panels/wpagosadelantados.h"

#include "core/numbers.h"
#include "declarations/panels/declarations_calls.h"
#include "declarations/panels/wcargapago.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/main_form.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The control table and afterLoad share these names.
const QString kIssue = QStringLiteral("Btn_refresh4");
const QString kReprint = QStringLiteral("Btn_refresh3");
const QString kPayment = QStringLiteral("Btn_pago");

ControlTable controls() {
    using namespace ctl;
    // Each dash is a "-" label on the same row between two parts of the deed key; only its left
    // edge changes.
    const auto dash = [&](const char* name, int left) {
        return label(name, {left, 600, 120, 195}, "-").font(labels);
    };
    return {
        image("bmp2", {0, 0, 5025, 3135}, ".\\fondonoval.JPG"),
        label("lbl1", {240, 300, 1500, 195}, "Nro Escritura").font(labels),
        field("edtQZVPcabespro", {240, 540, 300, 315}).readOnly().maxLength(1).font(courier),
        dash("lbl2", 570),
        numberField("edtQZVPcabesnro", {720, 540, 900, 315}).readOnly().maxLength(6).font(courier),
        dash("lbl3", 1650),
        numberField("edtQZVPcabesano", {1800, 540, 660, 315}).readOnly().maxLength(4).font(courier),
        dash("lbl4", 2490),
        numberField("edtQZVPcabesbis", {2640, 540, 480, 315}).readOnly().maxLength(3).font(courier),
        label("lbl5", {240, 1260, 900, 195}, "Importe").font(labels),
        numberField("edtQZVPcabtotalsel", {240, 1500, 2160, 315}).readOnly().maxLength(15).font(courier),
        columnButton(kIssue, 4200, 120, ".\\GENERARARCHIVO.JPG", "Boleta", "Genera Nro Boleta").tab(0),
        columnButton(kReprint, 4200, 825, ".\\Imprimir1.bmp", "Imprime", "Imprime Boleta").tab(1),
        columnButton(kPayment, 4200, 1530, ".\\Pago.jpg", "Pago", "Carga Datos del Pago").tab(2),
        cancelButton(4200, 2235).tab(3),
    };
}

} // namespace

WPAGOSADELANTADOS::WPAGOSADELANTADOS()
    : QzPanelOf(panelSetup("WPAGOSADELANTADOS", "Pagos Anticipados", {45, 375, 5025, 3135}, controls())
                    .withActions({QStringLiteral("Boleta"), QStringLiteral("Imprimir"),
                                  QStringLiteral("CargaPago")})) {
    onMenuAction(QStringLiteral("Boleta"), [this] { issue(); });
    onMenuAction(QStringLiteral("Imprimir"), [this] { reprint(); });
    onMenuAction(QStringLiteral("CargaPago"), [this] { paymentEntry(); });
}

void WPAGOSADELANTADOS::afterLoad() {
    onClick(kIssue, [this] { issue(); });
    onClick(kReprint, [this] { reprint(); });
    onClick(kPayment, [this] { paymentEntry(); });
}

void WPAGOSADELANTADOS::startEvent() {
    // The dates are taken without their time, on the way in and out.
    arg<6>() = arg<6>().dateOnly();
    arg<9>() = arg<9>().dateOnly();
    // The key is built from the values in panel order (agent, deedYear, bis, deedNumber, protocol,
    // sequence). Then come the due date, the voucher, the total and the payment date.
    rules_.emplace(DeedKey::inProcedureOrder(arg<0>(), arg<1>(), arg<2>(), arg<3>(), arg<4>(), arg<5>()),
                   arg<6>(), arg<7>(), arg<8>(), arg<9>());
    // Reprint and payment entry: only for a deed that had a voucher when the panel opened.
    if (QWidget* b = control(kReprint)) b->setEnabled(rules_->reprintEnabled());
    if (QWidget* b = control(kPayment)) b->setEnabled(rules_->paymentEnabled());
}

BindingSetup<> WPAGOSADELANTADOS::shownValues() {
    // The deed's key and its total; nothing is shown before the start.
    const auto deed = [this] { return rules_ ? rules_->deed() : DeedKey(); };
    // The protocol is shown without its trailing blanks.
    return {.shown = {shown("edtQZVPcabespro", [deed] { return withoutTrailingBlanks(deed().protocol); }),
                      shown("edtQZVPcabesnro", [deed] { return deed().number; }).picture("#####0;-####0"),
                      shown("edtQZVPcabesano", [deed] { return deed().year; }).picture("###0;-##0"),
                      shown("edtQZVPcabesbis", [deed] { return deed().bis; }).picture("##0;-#0"),
                      shown("edtQZVPcabtotalsel", [this] {
                          return rules_ ? rules_->total() : Money();
                      }).picture("###########0.00;-##########0.00")}};
}

void WPAGOSADELANTADOS::print(const vouchers::AdvancePayments::Printing& printing) {
    // A Printing with print false (a refusal, a No answer or a failure) prints nothing and leaves
    // the focus as it is.
    if (!printing.print) return;
    DeedKey deed = rules_->deed();
    // Only the deed key reaches the report call; the number and amount in Printing are not used
    // here.
    declaration_calls::advancePaymentVoucher.call(deed);
    // Back from the printing: the panel takes the focus again.
    MainForm* main = MainForm::instance();
    // The sub-window is made active again only when it exists and is enabled and another panel has
    // become the main form's active panel.
    if (main && subWindow() && subWindow()->isEnabled() && main->activePanel() != this)
        main->mdiArea()->setActiveSubWindow(subWindow());
}

void WPAGOSADELANTADOS::issue() {
    // Before startEvent has run, rules_ is empty and the action is ignored.
    if (!rules_) return;
    print(rules_->issue());
    // The refresh shows the total that a successful issue took from the store.
    showVariables();
}

void WPAGOSADELANTADOS::reprint() {
    if (!rules_) return;
    print(rules_->reprint());
    showVariables();
}

void WPAGOSADELANTADOS::paymentEntry() {
    if (!rules_) return;
    switch (rules_->paymentEntry()) {
    case vouchers::AdvancePayments::PaymentStep::Stay:
        // Stay keeps the panel open and refreshes its fields.
        return showVariables();
    case vouchers::AdvancePayments::PaymentStep::OpenEntryThenClose: {
        const DeedKey& deed = rules_->deed();
        // The lambda captures these local copies of the deed's parts and the voucher by reference
        // for the payment entry call.
        QString agent = deed.agent, protocol = deed.protocol;
        qint16 year = deed.year, bis = deed.bis, sequence = deed.sequence;
        qint32 number = deed.number, voucher = rules_->voucher();
        // The payment entry runs to its end inside callPanel before this panel's close is
        // requested.
        callPanel([&] { WCARGAPAGO::QZObjDsp(agent, year, bis, number, protocol, sequence, voucher); });
        break;
    }
    case vouchers::AdvancePayments::PaymentStep::Close:
        break;
    }
    // Both OpenEntryThenClose (after the entry returns) and Close reach this point.
    requestClose();
}
