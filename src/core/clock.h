#pragma once
// The one source of "now" for the whole program. Tests fix it.

#include <QDateTime>

namespace Clock {
QDateTime now();
QDate today();
// Fix the clock at `at` (an invalid value lets it run again with the system time).
void setFixed(const QDateTime& at);
void reset();
// Nanoseconds on a clock that only moves forward, for measuring waits and holds; tests do
// not fix it.
qint64 monotonicNs();
} // namespace Clock
