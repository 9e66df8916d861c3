/*
 * Counts every beep in shared state and plays it through the installed sound function, when one is
 * set.
 */
#include "core/beep.h"

namespace {
int beeps = 0;
void (*soundFn)() = nullptr;
} // namespace

void Beep::beep() {
    ++beeps;
    if (soundFn) soundFn();
}

int Beep::count() {
    return beeps;
}

void Beep::resetCount() {
    beeps = 0;
}

void Beep::setSound(void (*sound)()) {
    soundFn = sound;
}
