#pragma once
// The objects of the application shell that can be opened by name: the main menu, the
// upgrade and the two about windows. Start-up registers them before it calls the main menu.

namespace AppObjects {
void registerAll();
} // namespace AppObjects
