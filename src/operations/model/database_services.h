#pragma once
// The operation model's services that read the application database, and the
// places where the other subsystems' entries are plugged in.

#include "data/database.h"
#include "operations/model/operation_services.h"

namespace operation_model {

// The services that exist: the real-estate flag of a catalogue row, whether the deed
// already holds a line of a code, and the CUIT check. The others are the entries of
// other subsystems; a panel adds them (see databaseServices() in the source).
OperationServices databaseServices(db::Database& database);

// The real-estate flag (OperaInmue) of the catalogue row of `code`; 0 when there is
// none or it cannot be read.
qint16 realEstateFlagOf(db::Database& database, qint16 code);

// Whether the deed holds an operation line (PDetNro above 0) with the code.
bool deedHoldsCodeIn(db::Database& database, const DeedKey& deed, qint16 code);

} // namespace operation_model
