#pragma once
// Deletion of an agent with everything the program keeps for it.

#include "data/write_step.h"

#include <QString>

namespace PBORRAAGENTE_MOD {

// What the deletion panel shows once the deletion has happened.
inline const QString kDeletedMessage = QStringLiteral("Eliminado!");

// Deletes, all or nothing in one write transaction, the agent's collection
// certificates, declarations, deed headers, operation lines, real-estate parcel
// lines and blocks, and its master record: every row whose agent number equals
// `agent` (case kept, trailing blanks ignored, so "S-1" leaves "S-10" alone; an
// empty number deletes the rows with an empty agent). The taxpayer register is
// shared by all agents and keeps its rows. An agent with no rows deletes nothing
// and succeeds. The wait for another user is bounded (3260, the user told by the
// wait); any failure leaves every row in place. Shows no message.
db::WriteState Execute(const QString& agent);

} // namespace PBORRAAGENTE_MOD
