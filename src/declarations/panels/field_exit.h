#pragma once
// The exit of an entry field: `onExit` runs when the field loses the focus to another
// control of its window (a message box, another window or a pop-up taking the focus is
// not an exit). The watcher lives as long as the field.

#include <QWidget>
#include <functional>

namespace declaration_panels {

void onFieldExit(QWidget* field, std::function<void()> onExit);

} // namespace declaration_panels
