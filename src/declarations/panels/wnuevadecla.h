#pragma once
// WNUEVADECLA, "Nueva Declaración": the year and month of a period of one agent; saving
// creates the period's first declaration with its due date, or, when the period has one
// and the user accepts, its next rectifying declaration (a copy of the deeds of the
// sequence before it).
//
//     WNUEVADECLA::QZObjDsp(agent);
//
// Modal; the agent is handed back unchanged. Saving is the button "Grabo" or the menu
// action "Grabo"; Enter only moves on. The rules are new_declaration (no widgets).

#include "declarations/new_declaration.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/panel.h"

#include <QString>

class WNUEVADECLA : public QzPanelOf<WNUEVADECLA, QString> {
public:
    WNUEVADECLA();

protected:
    void afterLoad() override;
    void startEvent() override; // U12V0E2

private:
    void save(); // U11V0E2
    void afterRules();

    new_declaration::NewDeclaration rules_{QString()};
    BindingSection<new_declaration::Period> fields_;
};
