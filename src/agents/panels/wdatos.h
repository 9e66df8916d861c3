#pragma once
// WDATOS, "Datos del Agente": the form in which an agent's master record is entered (mode
// 1) or changed (mode 2), with the field exits that check and complete the values, the
// locality found by its postal code or picked from the locality list, and a save that
// tells every failing check, in order, before it stores the record (PGRABAMAE_MOD).
//
//     WDATOS::QZObjDsp(agent, mode);
//
// Modal; both values come back unchanged. A store the record procedure refuses (an agent
// number stored already: "Ya existe el registro") is told and the form stays open. An agent
// to change, or its locality, that cannot be read is told, and the form closes; so does the
// form whose list of localities cannot be read (told by the list, in every mode). A postal
// code that cannot be looked up is told too: the locality stays, and no list is offered.

#include "agents/agent_record.h"
#include "ui/runtime/binding_section.h"

#include <QString>

namespace agent_form {

// The form's variables: the record's 28 values, the chosen locality and the title of the
// lower section.
struct AgentForm : PGRABAMAE_MOD::AgentRecord {
    QString locPos;     // the postal code (LocPos) of the chosen locality
    QString locDes;     // its name
    qint16 locProv = 0; // its province
    QString title;      // edtQZVTitulo
    bool operator==(const AgentForm&) const = default;
};

} // namespace agent_form

class WDATOS : public RecordFormOf<WDATOS, agent_form::AgentForm, QString, qint16> {
public:
    WDATOS();
    using RecordFormOf::form;

protected:
    void afterLoad() override;
    void startEvent() override; // U13V022

private:
    // A read of the start that failed: told, and the form closes.
    void closeUnread(const db::Error& error);
    void postalCodeLeft(agent_form::AgentForm& r); // U18V022
    void pickLocality();                           // U11V022: the list as a picker
    bool store(agent_form::AgentForm& r);          // U12V022

    QString heldPostal_; // the postal code that named the locality the form holds
};
