#pragma once
// The menu step of a panel that becomes the active window: the default menu and toolbar
// with the panel's actions, or no menu at all. Both first save the menu state of the panel
// that had the bar (under QZMenuBar::CurrentForm) and end with the bar naming this panel.
//
// The main window connects the shared objects' signals to its routing:
// QZMenuBar::itemClicked(k) routes QZMnuId(k); QZToolBar::buttonClicked(id) routes id.

#include "ui/menus/command_target.h"

#include <QStringList>

class QMainWindow;

namespace Menus {
// The default menu "QZDefMenu" with `actions` under "A&cciones" and the default toolbar,
// on the shared menu bar and toolbar objects. With `restoreState` (the panel's activation,
// not its first showing) the menu state saved for the panel is brought back.
void showDefaultMenu(QMainWindow* main, CommandTarget& panel, const QStringList& actions, bool restoreState);
// No menu bar and no toolbar while the panel is active.
void hideMenus(QMainWindow* main, CommandTarget& panel);
} // namespace Menus
