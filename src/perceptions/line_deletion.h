#pragma once
// Deletion of one operation line of a deed with the deed's parcels of its
// operation code.

#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <QtGlobal>

namespace PELIMINADETALLE_MOD {

// Deletes line `lineNumber` of the deed and the deed's parcel blocks tagged with
// the line's operation code, with their parcel lines (PPadLin above 0), all in
// one write transaction: a failure leaves the line and every parcel in place.
// Parcels belong to a deed and a code, so the blocks of that code go also when
// another line of the deed carries the same code. A line that does not exist
// deletes nothing. A line that carries collected tax is kept, and nothing deleted, on a
// deed whose advance-payment voucher has its payment recorded (paid_voucher::ErrVoucherPaid;
// paid_voucher::reportLineWrite tells it). The deed header keeps its count and total until the deed is
// saved.
DeedWriteState Execute(const DeedKey& key, const qint32& lineNumber);

} // namespace PELIMINADETALLE_MOD
