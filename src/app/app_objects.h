#pragma once
// The objects of the application that can be opened by name: the main menu, the upgrade,
// the two about windows and the deed list. Start-up registers them before it calls the
// main menu.

namespace AppObjects {
void registerAll();
// The shutdown steps of the subsystems the program links: closing the work database.
void registerShutdownSteps();
} // namespace AppObjects
