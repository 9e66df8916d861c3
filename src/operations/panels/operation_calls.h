#pragma once
// The panels of other subsystems that the operation panels open, by name, with the
// argument types of those panels' entries (all by reference).

#include "core/money.h"
#include "deeds/deed_key.h"
#include "ui/runtime/named_entries.h"

#include <QString>
#include <QtGlobal>

namespace operations::calls {

// The catalogue list: option (0 selects, 1 only consults), operation code (in and out:
// the code chosen with "Seleccionar").
inline const NamedEntry<qint16, qint16> cataloguePicker{"WCONSULTANOMENCLADOR"};

// The parcel entry of one real-estate operation of the deed: the deed, operation
// description, operation code, parcel total (out: the total of the listed parcels; as
// passed when cancelled), base percentage.
inline const NamedEntry<DeedKey, QString, qint16, Money, Money> parcelEntry{"WPARTIDAINMOBILIARIA"};

// The read-only parcel list of one operation of the deed: the deed, operation description,
// operation code.
inline const NamedEntry<DeedKey, QString, qint16> parcelView{"WPARTIDAINMOBI2"};

} // namespace operations::calls
