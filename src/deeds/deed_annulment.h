#pragma once
// Annulment ("Escritura sin Efecto") and re-activation of a deed, and the store
// of the header of a deed annulled while it is entered.

#include "core/qzdate.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <QtGlobal>

namespace PGRABAESCANULADA_MOD {

// Stores the header as annulled (PCabAnula "S") with the deed date, its month and
// year, the count of its operation lines and today as the store date; the
// taxpayer and the total are cleared. A header that does not exist is inserted
// so, with the declaration given. The lines and certificates are marked by
// PANULAESCRITURA_MOD, which the caller runs next. One transaction.
DeedWriteState Execute(const DeedKey& key, const QzDate& date, const qint16& declarationYear,
                       const qint16& declarationMonth, const qint16& declarationSequence);

// The annulment of a deed while it is entered: the header stored as Execute stores it and
// the marks of PANULAESCRITURA_MOD set, all in one transaction, so the header is never
// left annulled with its lines live.
DeedWriteState ExecuteAndAnnul(const DeedKey& key, const QzDate& date, const qint16& declarationYear,
                               const qint16& declarationMonth, const qint16& declarationSequence);

} // namespace PGRABAESCANULADA_MOD

namespace PANULAESCRITURA_MOD {

// Marks the deed's operation lines (PDetAnula 1), its header (PCabAnula "S") and
// its collection certificates (ConstaAnu 1) annulled, all or nothing. A missing
// header leaves the lines and certificates that exist marked all the same.
DeedWriteState Execute(const DeedKey& key);

} // namespace PANULAESCRITURA_MOD

namespace PACTIVAESCRITURA_MOD {

// Takes the three marks of PANULAESCRITURA_MOD back (PDetAnula 0, PCabAnula
// empty, ConstaAnu 0), all or nothing. Every other column stays as it is.
DeedWriteState Execute(const DeedKey& key);

} // namespace PACTIVAESCRITURA_MOD
