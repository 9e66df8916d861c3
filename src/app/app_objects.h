#pragma once
// The objects of the application that can be opened by name: the main menu, the upgrade
// and the two about windows, then every subsystem's own (its <subsystem>_objects.h).
// Start-up registers them before it calls the main menu.

namespace AppObjects {
void registerAll();
// The shutdown steps of the subsystems the program links: closing the work database.
void registerShutdownSteps();
// Both, as the program's start registers them.
void registerAtStart();
} // namespace AppObjects
