/*
 * Supplies the default active control and MDI area of the command interfaces, keeps the single
 * installed command host in a file-local pointer, recognises standard command ids and defers menu
 * clicks to the event loop.
 */
#include "ui/menus/command_target.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMetaObject>
#include <QWidget>

QWidget* CommandTarget::activeControl() const {
    QWidget* w = panelWidget();
    return w ? w->focusWidget() : nullptr;
}

QMdiArea* CommandHost::mdiArea() const {
    QMainWindow* mw = mainWindow();
    return mw ? qobject_cast<QMdiArea*>(mw->centralWidget()) : nullptr;
}

namespace Commands {
namespace {
CommandHost* installed = nullptr;
}

CommandHost* host() {
    return installed;
}
void setHost(CommandHost* h) {
    installed = h;
}

bool isStandardId(const QString& id) {
    // left(2) of a shorter id is the whole id, so "" or "q" never matches.
    return id.left(2).toUpper() == QLatin1String("QZ");
}

void deliverClick(QObject* item, std::function<void()> command) {
    // Queued on the item itself: a deleted item takes its pending click with it.
    QMetaObject::invokeMethod(item, std::move(command), Qt::QueuedConnection);
}
} // namespace Commands
