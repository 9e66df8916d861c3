#pragma once
// Process-wide state of the running program: the folders read from the INI file, the
// open-panel count that decides when the program ends, the registry of objects that can
// be opened by name, and the resolution of picture names.

#include "core/utilities.h" // programFolder, setProgramFolder

#include <QString>
#include <functional>

namespace qz_stdfu_mod {

// The folder value of `key` in section QZFiles of the INI file that sits in `folder`
// and is named like the program (noval.ini). A missing file or key gives `folder`;
// Windows paths (C:\Datos) start at the user's home folder. Always ends in '/'.
QString ReadIniPath(const QString& folder, const QString& key);

// The text of `key` in `section` of the program's INI file (found as ReadIniPath finds it
// in the program's folder); `fallback` when the file, the section or the key is missing.
QString ReadIniText(const QString& section, const QString& key, const QString& fallback = QString());

// Turns a folder value as written in the INI file into a folder of this machine:
// "C:\Datos" and "\Datos" become <home>/Datos/, "\" alone the home folder, a Unix
// absolute path stays, a relative path is taken inside `base`. Ends in '/'.
QString localFolder(const QString& value, const QString& base);

// The full file name of a picture: a name written with a leading ".\" or without a folder
// is looked up in the pictures folder; a name with a drive or network path is mapped
// like an INI folder. Empty when the name is blank or no such file exists.
QString ImagePath(const QString& name);

// The program's base name used for the INI file ("noval").
QString programName();

} // namespace qz_stdfu_mod

namespace QZ_DISP_MOD {

// The data folder (DataPath) and the pictures folder (GraphPath), both ending in '/'.
QString dataPath();
QString graphPath();
void setDataPath(const QString& folder);
void setGraphPath(const QString& folder);

// The open-panel count. Every panel adds one when it loads and takes one away when it
// unloads; when the count comes back to 0 the shutdown runs: the shutdown steps
// registered below (closing the databases), every window is hidden, the program waits
// while a report viewer is still open, and ends.
void AddOpenPanel(int delta);
int openPanelCount();

// True once the shutdown has ended the program; handlers check it and do nothing more.
bool ended();

// Steps of the shutdown, registered by the subsystems that own what must be closed
// (the application database, the temporary work database). They run in the order
// registered, once, when the count reaches 0 or the main window unloads.
void onShutdown(std::function<void()> step);
// Tells whether a report viewer window is still open; the shutdown waits while it is.
void setViewerAlive(std::function<bool()> alive);
// How the program ends; the default leaves the event loops (QCoreApplication::exit(0)).
// Tests replace it to observe the end.
void setEndAction(std::function<void()> end);

// Runs the shutdown steps without hiding or waiting and ends the program: the main
// window's own unload while panels are still counted.
void endNow();

// Hides every top-level window and waits at least once up to the shutdown pause, then
// for as long as the report viewer is open, letting events run.
void HideAllAndWait();

// The shutdown pause in milliseconds: 800 unless set. Input ends it early. With 0 the
// wait still lets the pending events run once. Tests set 0; resetForTests keeps it.
int shutdownPause();
void setShutdownPause(int ms);

// Puts the mouse pointer back to the one the program started with (drops the hourglass).
void restoreStartupPointer();
// Shows the hourglass until restoreStartupPointer.
void showHourglass();

// Objects that can be opened by name: subsystems register the panels and procedures of
// the table below as they are built (typed entries with arguments: named_entries.h, on
// the same name table). CallObject opens only the names of the table below: it runs the
// registered entry with the hourglass shown; a name of the table not yet registered answers
// "Opcion no disponible"; any other name, registered or not (names are compared exactly),
// " Error Calling " followed by the name. Other panels are reached by their named entries.
// The names: PINICIO, WACERCA, PIMPORTAFERIADOS, WFERIADOS, WVENCIMIENTOS, RNOMENCLA,
// PIMPORTANOMEN, WQZABOUT, WAGENTES, UNOVAL.
void registerObject(const QString& name, std::function<void()> open);
bool isRegistered(const QString& name);
void CallObject(const QString& name);

// 0 closes the main window (the program's exit); 50 or more sends F1 to the active
// window; anything else does nothing.
void ExitOrHelp(int code);

// Back to the state of a fresh start (count 0, nothing registered, not ended).
// For tests only.
void resetForTests();

} // namespace QZ_DISP_MOD

namespace qz_stdfu_mod {
// Waits up to `ms` milliseconds while events keep running.
void Sleep(int ms);
} // namespace qz_stdfu_mod
