#pragma once
// What the deed entry panels call in other subsystems that are built apart from them:
// the operation entry panels, the operation view and the taxpayer register. Each is a named entry
// (ui/runtime/named_entries.h) that its subsystem installs under this name with this signature; an
// entry not installed yet answers "Opcion no disponible". Every argument is passed by reference.

#include "core/qzdate.h"
#include "deeds/deed_key.h"
#include "ui/runtime/named_entries.h"

#include <QString>
#include <QtGlobal>

namespace deed_entry {

// WNUEVAOPERA.QZObjDsp: the deed, its date, the real-estate text (handed back and kept from
// one add to the next).
inline const NamedEntry<DeedKey, QzDate, QString> newOperation{"WNUEVAOPERA"};
// WNUEVAOPERAEXTRA.QZObjDsp: the same for a deed of another jurisdiction (protocol "E").
inline const NamedEntry<DeedKey, QzDate, QString> newForeignOperation{"WNUEVAOPERAEXTRA"};
// WVISUALIZAOPERA.QZObjDsp: the deed, the line number, the deed date.
inline const NamedEntry<DeedKey, qint32, QzDate> viewOperation{"WVISUALIZAOPERA"};
// WPADRON.QZObjDsp: taxpayer number (handed back: the one chosen), option (1: choose).
inline const NamedEntry<qint16, qint16> taxpayerRegister{"WPADRON"};
} // namespace deed_entry
