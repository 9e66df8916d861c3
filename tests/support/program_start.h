#pragma once
// The program started as it starts, for the tests that walk it from the main menu: the
// dispatcher as at a fresh start, every panel registered, the start itself (the INI file's
// data folder, the database, the main window, the main menu) and the main window active.

#include <functional>
#include <memory>

class MainForm;

namespace support {

// `registerPanels` registers every panel and the shutdown steps (AppObjects); `ended` runs
// when the program ends. Fails the test, and gives nothing, when the start did not open
// the main menu.
std::unique_ptr<MainForm> startProgram(const std::function<void()>& registerPanels,
                                       std::function<void()> ended);

} // namespace support
