#pragma once
// Deletion of a deed that was left without saving.

#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <QtGlobal>

namespace PELIMINAESCRITURA_MOD {

// Deletes the deed's operation lines (PDetNro above 0), its header and its
// real-estate parcel blocks with their lines (PPadLin above 0), all or nothing.
// Collection certificates are not touched. A key with nothing stored changes
// nothing.
DeedWriteState Execute(const DeedKey& key);

} // namespace PELIMINAESCRITURA_MOD
