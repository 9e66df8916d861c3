#pragma once
// The grid columns of the reference panels, bound to their typed rows: pictures, widths
// and captions as the lists show them (dates "dd/mm/yyyy" with the empty date as an empty
// cell, texts without trailing blanks). No widgets.

#include "data/row_columns.h"
#include "reference/reference_lists.h"

#include <QString>

namespace reference {

// A row of the agents grid of the due-date panel.
struct AgentRow {
    QString name;      // MaeNombre
    QString agent;     // MaeAgente (hidden)
    qint16 dueDay = 0; // MaeDia (hidden): the due-day filter of the due-date grid
};

// The register that grid lists: the agents' table, the index of its key, and the fields of
// the agent's name, number and due day. The register of agents stands above the reference
// tables and hands it in when the program starts (agents::registerObjects), before the
// due-date panel first opens.
struct AgentRegister {
    QString table, keyIndex;
    QString name, agent, dueDay;
};
void installAgentRegister(const AgentRegister& agents);
const AgentRegister& agentRegister();

// WFERIADOS: "Fecha", "Descripción".
const RowColumns<HolidayRow>& holidayColumns();
// WVENCIMIENTOS, upper grid: "Nombre", then the hidden "Agente" and "Dia Venc", on the
// fields of agentRegister().
RowColumns<AgentRow> agentColumns();
// WVENCIMIENTOS, lower grid: "Fecha Venc.", "Periodo", "Año", "Mes", "Dia".
const RowColumns<DueDateRow>& dueDateColumns();
// WQZ00J0: "Año", "Mes", "Dia", "Fecha", "Descripción".
const RowColumns<DueDateRow>& pickerColumns();

// The pictures of the year, the month and the due day.
inline const QString kYearPicture = QStringLiteral("###0;-##0");
inline const QString kMonthPicture = QStringLiteral("#0;-0");

} // namespace reference
