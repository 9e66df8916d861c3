#pragma once
// The program's start: the folders of the INI file, the hourglass, the database, the main
// window and the main menu.

#include <QString>
#include <functional>
#include <memory>

class MainForm;

namespace QZ_DISP_MOD {

// Opens (or creates) QZ_DATA.MDB in the data folder; returns an empty text on success,
// else the message to show. The default opens the application database of the data
// layer and closes it at shutdown; tests install their own.
using DatabaseOpener = std::function<QString(const QString& dataFolder)>;
void setDatabaseOpener(DatabaseOpener open);

// Checks that `folder` exists (creating it when missing) and that a file can be written
// in it; returns an empty text when it can be used, else the message for the user.
QString checkDataFolder(const QString& folder);

// Runs the start: reads DataPath and GraphPath, shows the hourglass, makes sure the data
// folder can be used and opens the database, shows the maximised main window with the
// start's note in its status bar (the faces missing on this machine, a data folder on a
// network file system) and calls the main menu "UNOVAL" when it is registered. A data folder or database that
// cannot be used is told to the user and the start ends: the result is then empty and the program should end.
// The caller runs the event loop while the main window lives.
std::unique_ptr<MainForm> Main();

} // namespace QZ_DISP_MOD
