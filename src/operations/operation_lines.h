#pragma once
// The operation lines of a deed (PERDETA): the store of a new line and the read
// of one line. A line is keyed by its number within the deed and the deed key;
// no line is edited after it is stored (an operation is changed by deleting its
// line and adding a new one).

#include "data/database.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"
#include "operations/model/operation_line.h"

#include <QString>
#include <QtGlobal>

namespace PGRABADETALLE_MOD {

using operation_model::OperationLine;

// Stores a new line of the deed `line.deed`. Its number is one above the deed's highest line
// number (1 for a deed without lines; a number freed below the highest is not
// used again), taken and stored in one write transaction, so two users adding
// lines to one deed never receive the same number. The liquidation and payment plan
// pairs are stored as the line holds them (OperationLine::setLiquidationOrPlan puts the
// collection answer's pair where its reason says). A code other than the free operation
// (9999) gets the calculation text " " (also in `line`). The annulment mark and the
// resolution date and period fields stay empty.
// A line that carries collected tax is refused on a deed whose advance-payment voucher has
// its payment recorded (paid_voucher::ErrVoucherPaid; paid_voucher::reportLineWrite tells it).
// A store that fails is reported and nothing is written; `lineNumber` then keeps
// what it held, otherwise it receives the number stored.
DeedWriteState Execute(OperationLine& line, qint32& lineNumber);
DeedWriteState Execute(OperationLine& line);

} // namespace PGRABADETALLE_MOD

namespace PTRAEPERCEDETA_MOD {

using operation_model::OperationLine;

// Reads line `lineNumber` of the deed into `line` (the deed key, the number and every
// stored value) and returns true. A line that does not exist, or a read that fails
// (`error` set when given), leaves `line` as passed and returns false.
bool Execute(const DeedKey& key, const qint32& lineNumber, OperationLine& line, db::Error* error = nullptr);

} // namespace PTRAEPERCEDETA_MOD
