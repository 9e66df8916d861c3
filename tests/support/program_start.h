#pragma once
// The program started as it starts, for the tests that walk it from the main menu: the
// dispatcher as at a fresh start, every panel registered, the start itself (the INI file's
// data folder, the database, the main window, the main menu) and the main window active.

#include "core/messages.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class MainForm;

namespace support {

// `registerPanels` registers every panel and the shutdown steps (AppObjects); `ended` runs
// when the program ends. Fails the test, and gives nothing, when the start did not open
// the main menu.
std::unique_ptr<MainForm> startProgram(const std::function<void()>& registerPanels,
                                       std::function<void()> ended);

// A program folder whose INI file names a data folder "datos" under a notary's folder, the
// clock fixed at 10/05/2023 09:00 and every message scripted; `start` starts the program on
// it (`registerPanels` as for startProgram), `end` closes every panel and ends it.
class StartedProgram {
public:
    QTemporaryDir program; // the program's folder, with its INI file
    QTemporaryDir notary;  // the data folder's parent
    std::unique_ptr<MainForm> main;
    std::unique_ptr<Msg::Scripted> messages;

    // `moreIni` is written after the data folder's section (CRLF lines, Latin-1).
    void start(const std::function<void()>& registerPanels, const QByteArray& moreIni = {});
    void end();
};

} // namespace support
