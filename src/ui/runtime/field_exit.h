#pragma once
// The exit of an entry field of a panel that is not a record form (the record section watches
// its own fields): `onExit` runs when the field loses the focus to another
// control of its window (a message box, another window or a pop-up taking the focus is
// not an exit). The watcher lives as long as the field.

#include <QWidget>
#include <functional>

namespace field_exit {

void onFieldExit(QWidget* field, std::function<void()> onExit);

} // namespace field_exit
