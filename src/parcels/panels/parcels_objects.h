#pragma once
// The parcel panels' names for the rest of the program: the parcel list
// (WPARTIDAINMOBILIARIA) for the operation entry panels and the parcel view
// (WPARTIDAINMOBI2) for the operation view, each a typed named entry
// (ui/runtime/named_entries.h).

namespace parcels {

// Installs:
//   "WPARTIDAINMOBILIARIA" (QString agent, QString description, qint16 operationCode,
//       qint16 deedYear, qint16 bis, qint32 deedNumber, QString protocol, qint16 sequence,
//       Money parcelTotal, Money basePercentage)
//   "WPARTIDAINMOBI2" (QString agent, QString description, qint16 operationCode,
//       qint16 deedYear, qint16 bis, qint32 deedNumber, QString protocol, qint16 sequence)
void registerObjects();

} // namespace parcels
