#pragma once
// The printed mark of a deed's collection certificate (PCabImpreso 1), so that its next
// print says "ReImpresión". Set by the deed list after the certificate was really output.
// No widgets, no message.

#include "data/database.h"
#include "data/write_step.h"
#include "deeds/deed_key.h"

#include <QString>
#include <QtGlobal>

namespace PACTUALCONSTANCIA_MOD {

// Marks the header of the deed (agent, deed year, bis, number, protocol, sequence: the deed
// procedures' order) printed, that row alone: the same deed's rows in other sequences keep
// their own mark. Nothing ever sets the mark back. A deed header that does not exist marks
// nothing. Comes back failed when nothing could be written, for the caller to tell
// (db::reportWriteFailure).
db::WriteState Execute(const DeedKey& key);

} // namespace PACTUALCONSTANCIA_MOD
