#pragma once
// The default menu and toolbar of the work panels ("QZDefMenu") and the standard
// commands: every command id whose first two letters are "QZ" in any case reaches
// BQZM_MOD::DoCommand.

#include "ui/menus/command_target.h"

#include <QString>
#include <QStringList>

class QMainWindow;
class QToolBar;
class QZImageList;
class QZMenuBar;
class QZToolBar;

// What the main window now shows: the name of the built menu and of the built toolbar
// ("QZDefMenu", "BMNUBAR" or empty). Every menu module reads and sets them.
namespace Menus {
QString builtMenuName();
void setBuiltMenuName(const QString& name);
QString builtToolbarName();
void setBuiltToolbarName(const QString& name);

// The name of the default work-panel menu and toolbar.
inline const QString defaultMenuName = QStringLiteral("QZDefMenu");
} // namespace Menus

namespace BQZM_MOD {
// Entries of the fixed part of the default menu; a panel's actions follow them.
constexpr int fixedEntries = 32;

// Builds the default menu on `target` for a panel with `actions` actions, or keeps the
// fixed part when the default menu is built already and only sizes the table.
void BuildMenu(QZMenuBar& bar, QMainWindow* target, int actions);
// Builds the default toolbar (once, until another toolbar replaces it).
void BuildToolbar(QZToolBar& toolbar, QToolBar* control, QZImageList& images);
// Removes the previous panel's actions and adds `captions` under "A&cciones": each action's
// id is actionId(caption). Nothing when the menu has no "Qz_actions" title.
void AddActions(QZMenuBar& bar, const QStringList& captions);
// The id of a panel action: its caption without the "&" that marks its access key
// ("&Radir" is "Radir").
QString actionId(QString caption);
// Runs one standard command; ids are compared exactly. NotAvailable when the active panel
// lacks the entry the command needs.
CommandResult DoCommand(QZMenuBar& bar, const QString& id);
// The keyboard hook of the default menu: it binds no key.
void KeyDown(int keyCode, int shift);
// Whether the pictures of the default toolbar have entered the image list.
bool picturesLoaded();
} // namespace BQZM_MOD
