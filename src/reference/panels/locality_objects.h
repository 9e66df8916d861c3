#pragma once
// The names under which the locality panels are called.

namespace reference {

// Installs, for QZ_DISP_MOD::CallObject and the typed named entries:
//   WLOCALIDAD  () as ("", 0, 0, "", 0);
//               (QString postalCode, qint16 selection, qint16 code, QString name, qint16 province)
//   TLOCALIDAD  (QString mode, qint16 code)
void registerLocalityObjects();

} // namespace reference
