#pragma once
// The rules of the advance payments panel (WPAGOSADELANTADOS) without widgets: one
// deed's voucher issue, reprint and the way to the payment entry. The rules ask their
// questions and show their messages through the message service; the printing of the
// voucher (RPAGOADELANTADO_MOD, which reads the deed as stored) and the opening of the
// payment entry panel are the panel's, told by the results:
//
//   vouchers::AdvancePayments rules(deed, dueDate, voucher, total, paymentDate);
//   Btn_refresh3 and Btn_pago enabled: rules.reprintEnabled(), rules.paymentEnabled()
//   "Boleta":    if (rules.issue().print)   RPAGOADELANTADO_MOD::Execute(agent, protocol, ...);
//   "Imprimir":  if (rules.reprint().print) RPAGOADELANTADO_MOD::Execute(...);
//   "CargaPago": switch (rules.paymentEntry()) { Stay; OpenEntryThenClose: WCARGAPAGO
//                with rules.voucher(), then close; Close }

#include "core/money.h"
#include "core/qzdate.h"
#include "deeds/deed_key.h"

#include <QString>
#include <QtGlobal>

namespace vouchers {

inline const QString kDueDateRefusal =
    QStringLiteral("Solo puede Emitir Boletas de Pago hasta un día antes del vencimiento del Periodo!");

// Whole days from today (the clock's date) to `dueDate`.
qint32 daysToDue(const QzDate& dueDate);

class AdvancePayments {
public:
    // The deed and the panel's other parameters; both dates are taken without their time.
    AdvancePayments(const DeedKey& deed, const QzDate& dueDate, qint32 voucher, Money total,
                    const QzDate& paymentDate);

    // Btn_refresh3 (reprint) and Btn_pago (payment entry): enabled for the whole
    // opening when the deed had a voucher when the panel opened.
    bool reprintEnabled() const { return openedWithVoucher_; }
    bool paymentEnabled() const { return openedWithVoucher_; }

    // What the panel prints: the voucher `number` of the deed, for `amount`.
    struct Printing {
        bool print = false;
        qint32 number = 0;
        Money amount;
    };

    // "Genera Nro Boleta": a deed with a voucher is told its number ("Ya tiene Generada
    // Boleta Nro:"); otherwise the confirmation, the due-date rule, and the number taken
    // and stored (PGENERABOLETA_MOD). Prints only a stored number; a failed store is
    // told and prints nothing.
    Printing issue();
    // "Imprime Boleta": only with a voucher; the question, then the due-date rule.
    Printing reprint();

    enum class PaymentStep {
        Stay,               // nothing to do, or the payment is already recorded (told)
        OpenEntryThenClose, // open WCARGAPAGO for the deed and voucher, then close
        Close,              // the user answered No: close
    };
    // "Carga Datos del Pago".
    PaymentStep paymentEntry();

    const DeedKey& deed() const { return deed_; }
    qint32 voucher() const { return voucher_; }
    Money total() const { return total_; }
    QzDate dueDate() const { return dueDate_; }
    QzDate paymentDate() const { return paymentDate_; }
    // The day count of the last due-date rule (shown nowhere).
    qint32 dayCount() const { return dayCount_; }

private:
    // The due-date rule shared by issue and reprint: true when allowed. Without the period's
    // due date (the deed list found none) it refuses without a word.
    bool dueDateAllows();

    DeedKey deed_;
    QzDate dueDate_;
    qint32 voucher_ = 0;
    Money total_;
    QzDate paymentDate_;
    bool openedWithVoucher_ = false;
    qint32 dayCount_ = 0;
};

} // namespace vouchers
