/*
 * Answers "now" from the fixed value while it is valid and from the system clock otherwise; reset
 * stores an invalid value, and monotonicNs reads std::chrono::steady_clock, which fixing never
 * touches.
 */
#include "core/clock.h"

#include <chrono>

namespace {
QDateTime& fixedNow() {
    static QDateTime value;
    return value;
}
} // namespace

QDateTime Clock::now() {
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

QDate Clock::today() {
    return now().date();
}

void Clock::setFixed(const QDateTime& at) {
    fixedNow() = at;
}

void Clock::reset() {
    fixedNow() = QDateTime();
}

qint64 Clock::monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
