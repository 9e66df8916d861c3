#pragma once
// WELIMINAAGENTE, "Elimina Agente": who is about to be deleted, the warning, and the
// action "Borra" that deletes the agent with all its data (PBORRAAGENTE_MOD).
//
//     WELIMINAAGENTE::QZObjDsp(agent, cuit, name);
//
// Modal; the three values come back unchanged. "Eliminado!" is told only once the
// deletion happened; a deletion that failed is told instead and nothing is deleted. The
// panel closes after "Borra" either way, and without deleting on cancel.

#include "core/cuit.h"
#include "ui/runtime/binding_section.h"

#include <QString>

class WELIMINAAGENTE : public QzPanelOf<WELIMINAAGENTE, QString, Cuit, QString> {
public:
    WELIMINAAGENTE();

protected:
    void afterLoad() override;

private:
    void deleteAgent(); // the action "Borra"
    BindingSetup<> shownValues();

    BindingSection<> shown_{*this, shownValues()}; // who is about to be deleted
};
