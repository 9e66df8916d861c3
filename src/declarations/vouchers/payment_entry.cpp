/*
 * Holds the rules for entering one voucher's payment. The field exits parse the typed text into
 * the public fields paymentDate, settlementNumber and settlementYear, and hand back the text to
 * show. checkForSave reads those three fields, and save stores the payment only when checkForSave
 * returns nothing.
 */
#include "declarations/vouchers/payment_entry.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "declarations/vouchers/voucher_store.h"

namespace vouchers {

namespace {

const QString kNoDate = QStringLiteral("Ingrese Fecha de Pago");

} // namespace

PaymentEntry::PaymentEntry(const DeedKey& deed, qint32 voucher) : deed_(deed), voucher_(voucher) {}

PaymentEntry::Exit PaymentEntry::leavePaymentDate(const QString& typed) {
    Exit exit = readPaymentDate(typed);
    // This reminder applies only when the date parsed without error but is empty, which means the
    // field was left blank.
    if (!exit.focusBack && paymentDate.isEmpty()) {
        exit.message = kNoDate;
        exit.style = Msg::OkOnly | Msg::Information;
    }
    return exit;
}

PaymentEntry::Exit PaymentEntry::readPaymentDate(const QString& typed) {
    qint16 error = 0;
    const QzDate read = qz_stdfu_mod::ParseDateTime(typed, kDatePicture, paymentDate, error);
    if (error != 0) {
        // The date is cleared on error, so a save afterwards is refused for having no date.
        paymentDate = QzDate();
        // In Exit order: no shown text, the message, the title "CargaPago", the OkOnly style, and
        // the focus kept on the field.
        return {QString(), QStringLiteral("Fecha inválida"), QStringLiteral("CargaPago"), Msg::OkOnly, true};
    }
    paymentDate = read;
    Exit exit;
    exit.shown = qzdtfun_mod::FormatDate(QzValue(paymentDate), kDatePicture);
    return exit;
}

QString PaymentEntry::leaveSettlementNumber(const QString& typed) {
    // The number is read as up to 6 digits and shown again with its picture; for example, a typed
    // "00123" shows as "123".
    settlementNumber = QZ_AXFUN::EditToLong(typed, 6);
    return qz_stdfu_mod::FormatNumber(double(settlementNumber), QStringLiteral("#####0;-####0"));
}

QString PaymentEntry::leaveSettlementYear(const QString& typed) {
    settlementYear = QZ_AXFUN::EditToInteger(typed, 4);
    return qz_stdfu_mod::FormatNumber(double(settlementYear), QStringLiteral("###0;-##0"));
}

QStringList PaymentEntry::checkForSave() const {
    QStringList refusals;
    if (paymentDate.isEmpty()) refusals << kNoDate;
    if (settlementNumber == 0) refusals << QStringLiteral("Ingrese Nro Liq!");
    if (settlementYear == 0) refusals << QStringLiteral("Ingrese Año Liq!");
    return refusals;
}

DeedWriteState PaymentEntry::save(QStringList& refusals) const {
    refusals = checkForSave();
    if (!refusals.isEmpty()) return {1, 0, QString()};
    return PGRABAPAGOBOLETA_MOD::Execute(deed_, settlementYear, paymentDate, settlementNumber);
}

} // namespace vouchers
