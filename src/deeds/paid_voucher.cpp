/*
 * Decides whether a line change is refused because the deed's voucher has a payment, and reports
 * the outcome. checkLineChange reads the header inside the caller's write step. mayChangeLine runs
 * the same check beforehand on the application database and tells the user.
 */
#include "deeds/paid_voucher.h"

#include "core/messages.h"
#include "core/texts.h"
#include "data/write_step.h"
#include "deeds/deed_store.h"

namespace paid_voucher {

namespace {

// The refusal for the header as read; done when its voucher has no payment recorded.
DeedWriteState refusalFor(const deed_store::DeedHeaderRow& header) {
    // An empty paid-on date means no payment is recorded, so nothing is refused.
    if (header.voucherPaidOn.isEmpty()) return DeedWriteState::done();
    return DeedWriteState::refused(ErrVoucherPaid, refusalText(header.voucher));
}

} // namespace

bool carriesCollectedTax(const line_store::OperationLine& line) {
    return withoutTrailingBlanks(line.PDetPercibe) == QLatin1String("S") && !line.PDetImpSel.isZero();
}

QString refusalText(qint32 voucher) {
    return QStringLiteral("La Escritura tiene la Boleta de Pago Anticipado Nro. %1 pagada. No puede "
                          "modificar sus Operaciones!")
        .arg(voucher);
}

DeedWriteState checkLineChange(db::Database& d, const DeedKey& key, const line_store::OperationLine& line) {
    // A line without collected tax never needs the header, so the read is skipped.
    if (!carriesCollectedTax(line)) return DeedWriteState::done();
    db::Error error;
    const auto header = deed_store::readHeader(d, key, error);
    if (error) return DeedWriteState::from(error);
    return header ? refusalFor(*header) : DeedWriteState::done();
}

bool mayChangeLine(const DeedKey& key, const line_store::OperationLine& line) {
    const DeedWriteState state = checkLineChange(deed_store::database(), key, line);
    reportLineWrite(state);
    return state.ok();
}

void reportLineWrite(const DeedWriteState& state) {
    // Only a voucher refusal not yet marked as told gets the warning here; every other state goes
    // on to reportWriteFailure.
    if (!state.ok() && !state.told && state.number == ErrVoucherPaid) return Msg::warn(state.text);
    db::reportWriteFailure(state);
}

} // namespace paid_voucher
