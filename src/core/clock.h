#pragma once
// The one source of "now" for the whole program. Tests fix it.

#include <QDateTime>

namespace Clock {
QDateTime now();
QDate today();
// Fix the clock at `at` (an invalid value lets it run again with the system time).
void setFixed(const QDateTime& at);
void reset();
} // namespace Clock
