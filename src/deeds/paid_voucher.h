#pragma once
// A deed whose advance-payment voucher has its payment recorded keeps the amount it was
// paid with: the voucher was paid for the deed's collected total (PCabTotalSel), and the
// declaration counts that total as paid in advance. So no operation line that carries
// collected tax is added to such a deed or deleted from it; every other line, the taxpayer,
// the annulment and the deletion of the whole deed stay as they are. A deed whose voucher is
// issued and not paid changes freely.

#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"
#include "deeds/line_store.h"

#include <QString>
#include <QtGlobal>

namespace paid_voucher {

// The refusal of the program's own (shown with its text alone).
inline constexpr int ErrVoucherPaid = 1010;

// The line counts in the deed's collected total: its tax was collected ("S") and is not 0.
bool carriesCollectedTax(const line_store::OperationLine& line);

// "La Escritura tiene la Boleta de Pago Anticipado Nro. N pagada. No puede modificar sus
// Operaciones!"
QString refusalText(qint32 voucher);

// Inside the caller's write step on `d`: refused (ErrVoucherPaid, with refusalText) when
// `line` carries collected tax and the header of `key` has a paid voucher; the error of a
// header that cannot be read; done otherwise (a deed without a header too).
DeedWriteState checkLineChange(db::Database& d, const DeedKey& key, const line_store::OperationLine& line);

// The same before the user is asked anything, on the application database: false when the
// change is refused (told in an exclamation box) or the header cannot be read (told through
// the error mapper). The write step checks again: another user may record a payment meanwhile.
bool mayChangeLine(const DeedKey& key, const line_store::OperationLine& line);

// Tells a write of a line that did not go through: the paid voucher in an exclamation box,
// any other failure as db::reportWriteFailure does. Nothing for a write that was made.
void reportLineWrite(const DeedWriteState& state);

} // namespace paid_voucher
