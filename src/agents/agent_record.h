#pragma once
// The agent's master record (MAESTRO): insert, update and read of one agent.

#include "agents/agent_store.h"
#include "data/write_step.h"

#include <QString>
#include <QtGlobal>

namespace PGRABAMAE_MOD {

enum Mode : qint16 { Insert = 1, Update = 2, Read = 3 };

// The 28 values the record procedure takes, in its order. MaeGrupo ("RS") and
// MaeDia (the due day) are the procedure's own.
using AgentRecord = agent_store::AgentRecord;

// Insert: stores the record as a new agent with MaeGrupo "RS" and the due day of its
// CUIT (agents::dueDay). An agent number that is stored already is refused (3022,
// "Ya existe el registro") and the stored row stays as it was.
// Update: writes every value but the agent number into the stored agent (MaeGrupo
// "RS"; the due day is kept). An agent that is not stored is refused
// (agents::ErrRecordNotFound, "No se encontro el registro").
// Both store the values as given (the CUITs are checked by the form as they are typed),
// in one write transaction whose wait for another user is bounded (3260, the user told
// by the wait).
// Read: fills values 2 to 28 of the stored agent (a null column gives the empty value
// of its type); an agent that is not stored is refused as for the update and leaves
// the record as it came.
// The agent number is found exactly (case kept, trailing blanks ignored). Another
// mode does nothing. Shows no message.
db::WriteState Execute(const qint16& mode, AgentRecord& record);

} // namespace PGRABAMAE_MOD
