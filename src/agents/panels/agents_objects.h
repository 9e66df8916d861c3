#pragma once
// The names under which the agents' and the taxpayer register's panels are called.

namespace agents {

// Installs, for QZ_DISP_MOD::CallObject and the typed named entries:
//   WAGENTES        ()                                 the agent list (not modal)
//   WDATOS          (QString agent, qint16 mode)
//   WELIMINAAGENTE  (QString agent, Cuit cuit, QString name)
//   WPADRON         () as (0, 0); (qint16 number, qint16 option)
//   WDATOSCONTRIB   (qint16 number, qint16 mode)
// and hands the reference tables below what they ask of the register: the tables whose
// rows name a locality (agents::addLocalityUsers) and the agents the due-date panel lists
// (reference::installAgentRegister).
void registerObjects();

} // namespace agents
