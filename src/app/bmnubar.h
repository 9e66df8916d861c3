#pragma once
// The main menu's own menu and toolbar ("BMNUBAR"): Archivo, Consultas, Mantenimiento and
// Ayuda, and two toolbar buttons (the taxpayer register and the runtime's about box).

// A menu module like the default menu: the same types in its entries.
#include "ui/menus/default_menu.h"

namespace BMNUBAR_MOD {

// The name of the main menu's menu and toolbar while they are built.
inline const QString menuName = QStringLiteral("BMNUBAR");
// Entries of the fixed part of the menu (1 to 15; entry 1 stays free).
constexpr int fixedEntries = 15;

// Builds the menu on `target` with room for `actions` more entries, or, when it is built
// already, only clears the actions and sizes the table.
void BuildMenu(QZMenuBar& bar, QMainWindow* target, int actions);
// Builds the toolbar's two buttons after the grips (once, until another toolbar replaces it).
void BuildToolbar(QZToolBar& toolbar, QToolBar* control, QZImageList& images);
// The main menu binds no key and has no command of its own here: both do nothing.
void KeyDown(int keyCode, int shift);
CommandResult DoCommand(QZMenuBar& bar, const QString& id);
void Initialize();

} // namespace BMNUBAR_MOD
