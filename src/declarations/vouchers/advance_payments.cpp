/*
 * Holds the rules for one deed's advance-payment voucher. The constructor keeps the panel's
 * values, cuts both dates to their day and records whether a voucher already existed. issue and
 * reprint each ask their question before the due-date rule, and both return a Printing whose print
 * flag is true only on success. issue replaces voucher_ and total_ with what the store returned,
 * so reprint and paymentEntry later see the new voucher. paymentEntry chooses the panel's next
 * step.
 */
#include "declarations/vouchers/advance_payments.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "data/database.h"
#include "data/write_step.h"
#include "declarations/vouchers/voucher_store.h"

namespace vouchers {

namespace {

bool confirmed(const QString& question, int icon = 0) {
    // DefaultButton2 makes No the default, so pressing Enter declines.
    return Msg::box(question, Msg::YesNo | icon | Msg::DefaultButton2) == Msg::Yes;
}

QString alreadyIssued(qint32 voucher) {
    // The number is formatted 6 wide and then trimmed, so voucher 42 reads "...Nro:42".
    return QStringLiteral("Ya tiene Generada Boleta Nro:") + qz_stdfu_mod::Str(voucher, 6, 0).trimmed();
}

} // namespace

qint32 daysToDue(const QzDate& dueDate) {
    // The result is negative for a past due date; with today the 10th, a due date of the 12th
    // gives 2.
    return qint32(Clock::today().daysTo(dueDate.date()));
}

AdvancePayments::AdvancePayments(const DeedKey& deed, const QzDate& dueDate, qint32 voucher, Money total,
                                 const QzDate& paymentDate)
    : deed_(deed), dueDate_(dueDate.dateOnly()), voucher_(voucher), total_(total),
      paymentDate_(paymentDate.dateOnly()), openedWithVoucher_(voucher != 0) {}

bool AdvancePayments::dueDateAllows() {
    // Without the period's due date the action stops here, without a word.
    if (dueDate_.isEmpty()) return false;
    dayCount_ = daysToDue(dueDate_);
    // Only a positive count passes: a due date of tomorrow gives 1 and is allowed, while a due
    // date of today gives 0 and is refused.
    if (dayCount_ > 0) return true;
    Msg::inform(kDueDateRefusal);
    return false;
}

AdvancePayments::Printing AdvancePayments::issue() {
    if (voucher_ > 0) {
        Msg::inform(alreadyIssued(voucher_));
        return {};
    }
    if (!confirmed(QStringLiteral("Esta por Generar un Pago Anticipado. Confirma?"), Msg::Question))
        return {};
    if (!dueDateAllows()) return {};
    const PGENERABOLETA_MOD::Issue issued = PGENERABOLETA_MOD::Execute(deed_);
    if (!issued.ok()) {
        // A record held past the wait was told by the wait itself; any other failure through
        // the error mapper.
        db::reportWriteFailure(issued.state);
        return {};
    }
    // The returned number and amount are kept even when another user issued the voucher, so the
    // panel then shows that voucher and its total.
    voucher_ = issued.number;
    total_ = issued.amount;
    if (issued.alreadyHad) { // another user issued it meanwhile
        Msg::inform(alreadyIssued(voucher_));
        return {};
    }
    return {true, voucher_, total_};
}

AdvancePayments::Printing AdvancePayments::reprint() {
    if (voucher_ <= 0) return {};
    if (!confirmed(QStringLiteral("Desea ReImprimir Boleta de Pago Anticipado?"))) return {};
    if (!dueDateAllows()) return {};
    return {true, voucher_, total_};
}

AdvancePayments::PaymentStep AdvancePayments::paymentEntry() {
    if (voucher_ == 0) return PaymentStep::Stay;
    if (!paymentDate_.isEmpty()) {
        Msg::inform(QStringLiteral("Ya tiene cargado Fecha de Pago!:") +
                    qzdtfun_mod::FormatDate(QzValue(paymentDate_), QStringLiteral("dd/mm/yy")));
        return PaymentStep::Stay;
    }
    // Answering No returns Close, not Stay, so declining also closes the panel.
    return confirmed(QStringLiteral("Esta por Grabar Datos del Pago Anticipado. Confirma?"))
               ? PaymentStep::OpenEntryThenClose
               : PaymentStep::Close;
}

} // namespace vouchers
