#pragma once
// Deed numbering and the key check. Both only read. A table that cannot be read is
// reported to the caller (the error mapper's number and text), never taken for "none".

#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <QtGlobal>

namespace PTRAEULTNROESCRITURA_MOD {

// Bis flag 0: `number` becomes the next deed number of the agent, protocol and
// year: one above the highest stored number of that agent, protocol and deed year
// (annulled and bis deeds included, any declaration), or above the agent's
// recorded last number of that year when that is higher ("A": MaeEscAno/MaeEscNro,
// "B": MAEESCBANO/MAEESCBNRO; "E" has no floor). An agent without its own MAESTRO
// row numbers from its stored deeds alone.
// Bis flag not 0: `number` and `bis` become the highest stored deed of the agent,
// protocol and year and its bis number plus 1 (`number` is left as passed when
// there is none, and `bis` is then 1).
// `deedYear` is always set to `year`. The number is only proposed, not reserved:
// PGRABACABECERA_MOD::ExecuteNumbered takes and stores one in one step.
// When the tables cannot be read the result says why and `number` and `bis` keep what
// the caller passed.
DeedWriteState Execute(const QString& agent, const qint16& year, const QString& protocol, qint16& deedYear,
                       qint32& number, const qint16& bisFlag, qint16& bis);

// The next deed number of the agent, protocol and year (bis flag 0 above) into `number`,
// which keeps what the caller passed when the tables cannot be read.
DeedWriteState nextNumber(const QString& agent, qint16 year, const QString& protocol, qint32& number);

} // namespace PTRAEULTNROESCRITURA_MOD

namespace PCHEQUEANROESCRITURA_MOD {

// `flag` becomes 1 when a header with exactly this key exists, else 0 (also when the
// table cannot be read: the result then says why).
DeedWriteState Execute(const DeedKey& key, qint16& flag);

} // namespace PCHEQUEANROESCRITURA_MOD
