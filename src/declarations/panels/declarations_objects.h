#pragma once
// What the declarations install for the rest of the program: PACTUALDECLARA_MOD as the
// deed list's recomputation of its declaration when the list closes (a failed write
// told, the last deed counted shown in panel 3 of the status bar).

namespace declarations {
void registerObjects();
} // namespace declarations
