/*
 * Builds the column tables that the reference lists bind to their typed rows. The holiday,
 * due-date and picker tables are built once, in function-local statics, and handed out by
 * reference. The agents' columns are rebuilt at each call from the agent register installed at
 * start. That register lives in a static reached only through installedAgents():
 * installAgentRegister overwrites it by assignment, and agentRegister returns whatever was
 * installed last, or a default-constructed register with empty field names before any install.
 */
#include "reference/panels/reference_rows.h"

namespace reference {

const RowColumns<HolidayRow>& holidayColumns() {
    using R = HolidayRow;
    static const RowColumns<HolidayRow> table{
        column(&R::date, holidays::field::kDate, "Fecha", 1170).leftAligned(),
        column(&R::description, holidays::field::kDescription, "Descripción", 4320).length(40).trimmed(),
    };
    return table;
}

namespace {

// A function-local static, so the register exists at its first use whatever order the program's
// statics are initialised in.
AgentRegister& installedAgents() {
    static AgentRegister agents;
    return agents;
}

} // namespace

void installAgentRegister(const AgentRegister& agents) {
    installedAgents() = agents;
}

const AgentRegister& agentRegister() {
    return installedAgents();
}

// Returned by value and never cached: a static built here would freeze the field names read at the
// first call, and a register installed later would not reach the grid.
RowColumns<AgentRow> agentColumns() {
    using R = AgentRow;
    const AgentRegister& a = agentRegister();
    return {
        column(&R::name, a.name, "Nombre", 4095).length(40).trimmed(),
        column(&R::agent, a.agent, "Agente", 1170).length(10).hidden(),
        column(&R::dueDay, a.dueDay, "Dia Venc", 930).length(2).picture(kMonthPicture).hidden(),
    };
}

const RowColumns<DueDateRow>& dueDateColumns() {
    using R = DueDateRow;
    static const RowColumns<DueDateRow> table{
        column(&R::dueDate, due_dates::field::kDate, "Fecha Venc.", 1230).leftAligned(),
        column(&R::text, due_dates::field::kText, "Periodo", 2220).length(20).trimmed(),
        column(&R::year, due_dates::field::kYear, "Año", 540).length(4).picture(kYearPicture),
        column(&R::month, due_dates::field::kMonth, "Mes", 495).length(2).picture(kMonthPicture),
        column(&R::day, due_dates::field::kDay, "Dia", 435).length(2).picture(kMonthPicture),
    };
    return table;
}

// The same five fields as dueDateColumns, reordered with the key first; the date is captioned
// "Fecha" and is 1170 wide instead of 1230.
const RowColumns<DueDateRow>& pickerColumns() {
    using R = DueDateRow;
    static const RowColumns<DueDateRow> table{
        column(&R::year, due_dates::field::kYear, "Año", 540).length(4).picture(kYearPicture),
        column(&R::month, due_dates::field::kMonth, "Mes", 495).length(2).picture(kMonthPicture),
        column(&R::day, due_dates::field::kDay, "Dia", 435).length(2).picture(kMonthPicture),
        column(&R::dueDate, due_dates::field::kDate, "Fecha", 1170).leftAligned(),
        column(&R::text, due_dates::field::kText, "Descripción", 2220).length(20).trimmed(),
    };
    return table;
}

} // namespace reference
