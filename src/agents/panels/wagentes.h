#pragma once
// WAGENTES, "Agentes de Percepción": the collection agents with a name filter, from which
// the user adds, changes and deletes an agent and opens an agent's monthly declarations.
//
//     WAGENTES::QZObjDsp();
//
// Not modal: the call returns once the list is open, and a second call while it is open
// does nothing. It shows no menu bar and no toolbar (hidden when it opens and whenever it
// becomes the active window); its actions are buttons only.

#include "core/cuit.h"
#include "ui/runtime/list_section.h"

#include <QString>

namespace agent_list {

// One agent of the list.
struct AgentRow {
    QString agent;  // MaeAgente
    QString name;   // MaeNombre
    Cuit cuit;      // MaeCuit, shown "##-########-0"
    QString titAds; // MaeTit_ads
};

const RowColumns<AgentRow>& agentColumns();

} // namespace agent_list

class WAGENTES : public ListPanelOf<WAGENTES, agent_list::AgentRow> {
public:
    WAGENTES();
    using ListPanelOf::list;
    QString filter() const { return list().filterText(); }

private:
    bool newAgent();
    bool modifyAgent(agent_list::AgentRow& r);
    bool deleteAgent(agent_list::AgentRow& r);
    bool declarations(agent_list::AgentRow& r);
    bool forceReload();
};
