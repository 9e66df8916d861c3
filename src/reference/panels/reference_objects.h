#pragma once
// The reference tables' panels and procedures by name, for the main menu and the other
// subsystems: WFERIADOS, WVENCIMIENTOS, TVENAGENTE (year, month, due day), WQZ00J0 (year,
// month, due day) and PIMPORTAFERIADOS.

namespace reference {

void registerObjects();

} // namespace reference
