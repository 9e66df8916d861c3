#pragma once
// The parcel panels' names for the rest of the program: the parcel list
// (WPARTIDAINMOBILIARIA) for the operation entry panels and the parcel view
// (WPARTIDAINMOBI2) for the operation view, each a typed named entry
// (ui/runtime/named_entries.h).

namespace parcels {

// Installs:
//   "WPARTIDAINMOBILIARIA" (DeedKey deed, QString description, qint16 operationCode,
//       Money parcelTotal, Money basePercentage)
//   "WPARTIDAINMOBI2" (DeedKey deed, QString description, qint16 operationCode)
void registerObjects();

} // namespace parcels
