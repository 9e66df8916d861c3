#include "core/clock.h"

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
