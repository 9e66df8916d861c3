/*
 * Switches the shared menu bar and toolbar over to a panel that becomes active. showDefaultMenu
 * builds the default menu, the panel's actions and the toolbar on the main window. hideMenus
 * clears whatever was built and hides both bars. Both functions save the outgoing state under the
 * old CurrentForm before anything else.
 */
#include "ui/menus/panel_menus.h"

#include "ui/menus/default_menu.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/tool_bar.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace Menus {

void showDefaultMenu(QMainWindow* main, CommandTarget& panel, const QStringList& actions, bool restoreState) {
    QZMenuBar& bar = QZMenuBar::shared();
    // This runs before the null check, so the outgoing panel's state is kept even without a
    // window. With a null `main`, CurrentForm still names the old panel.
    bar.SaveStatus(bar.CurrentForm);
    if (!main) return;
    main->menuBar()->setVisible(true);
    QZMenuBar::anchorOf(main)->setVisible(true);
    BQZM_MOD::BuildMenu(bar, main, int(actions.size()));
    BQZM_MOD::AddActions(bar, actions);
    bar.CurrentForm = panel.panelName();
    bar.EventsForm(&panel);
    bar.UserForm(&panel);
    // This runs after BuildMenu and AddActions, so the restored captions, checks and enabled
    // states land on entries that now exist.
    if (restoreState) bar.LoadStatus(panel.panelName());
    // The toolbar is rebuilt out of sight.
    main->setUpdatesEnabled(false);
    BQZM_MOD::BuildToolbar(QZToolBar::shared(), QZToolBar::toolBarOf(main), QZImageList::shared());
    main->setUpdatesEnabled(true);
}

void hideMenus(QMainWindow* main, CommandTarget& panel) {
    QZMenuBar& bar = QZMenuBar::shared();
    bar.SaveStatus(bar.CurrentForm);
    // Only a menu recorded under a non-blank name is cleared; a blank name means nothing of ours
    // is on the bar.
    if (!builtMenuName().trimmed().isEmpty()) {
        bar.ClearMenu(false);
        setBuiltMenuName(QString());
    }
    if (!builtToolbarName().trimmed().isEmpty()) {
        QZToolBar::shared().ClearToolBar();
        setBuiltToolbarName(QString());
    }
    if (main) {
        main->menuBar()->setVisible(false);
        QZToolBar::toolBarOf(main)->setVisible(false);
    }
    bar.CurrentForm = panel.panelName();
}

} // namespace Menus
