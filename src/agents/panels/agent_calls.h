#pragma once
// What the agent and taxpayer panels call in other subsystems: the monthly declarations
// of an agent and the locality list as a picker. Each is a named entry
// (ui/runtime/named_entries.h) that its subsystem installs under this name with
// this signature; until it is installed the call answers "Opcion no disponible".

#include "ui/runtime/named_entries.h"

#include <QString>
#include <QtGlobal>

namespace agent_calls {

// WDECLARACIONMENSUAL.QZObjDsp: form (0: the agent given and fixed), agent number.
inline const NamedEntry<qint16, QString> declarations{"WDECLARACIONMENSUAL"};
// WLOCALIDAD.QZObjDsp: postal code, selection flag (1: pick), locality code, name,
// province. Chosen: the four values of the chosen locality; cancelled: all as passed.
inline const NamedEntry<QString, qint16, qint16, QString, qint16> localities{"WLOCALIDAD"};

} // namespace agent_calls
