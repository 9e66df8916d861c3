#pragma once
// The beep of refused or clamped input. The application sounds it; tests count it.

namespace Beep {
void beep();
int count();        // beeps since start (or since resetCount)
void resetCount();
// The sound itself; installed by the user-interface layer. Without it the beep is only counted.
void setSound(void (*sound)());
} // namespace Beep
