#pragma once
// Saving the application database to a folder of the user's choice and restoring it from
// such a copy, from the main menu. No batch file and no command line: the copy runs in
// this process with SQLite's online backup, so a copy is always a consistent database and
// success is told only after the copy really succeeded.
//
// Save: the folder dialog, then the open database is copied to QZ_DATABKP.MDB in that
// folder (written under a temporary name and renamed into place, so an earlier backup
// survives a failed one), with the permissions of the database it copies.
// Restore: the backup file and the system's folder are asked; the file must be a sound
// database of this application, and no other instance of the program may have that
// folder's database open; it is copied beside QZ_DATA.MDB of that folder, the open
// database is closed when it is that file, the current file is kept beside it as
// QZ_DATA_ANTERIOR.MDB, the copy takes its place with the permissions of the file it
// replaces, and the program ends. Restored into another folder than the data folder in
// use, the closing message names that folder. Any failure says why and leaves the data as
// it was.
// No widget header here: the dialogs come from the replaceable chooser.

#include <QString>

#include <cstdint>

namespace db {
class Database;
}

namespace PSALVABASE_MOD {

// The file a save writes in the chosen folder.
inline constexpr const char* kBackupFileName = "QZ_DATABKP.MDB";
// The copy of the replaced data file that a restore keeps beside it.
inline constexpr const char* kPreviousFileName = "QZ_DATA_ANTERIOR.MDB";
// The folder every dialog of the procedure opens on (inside the home folder, as every
// Windows path).
inline constexpr const char* kInitialFolder = "C:\\NOVAL";

// Resets the procedure's state for a new call.
void Initialize();

// 1 saves the application database; any other value restores it (the main menu passes 2).
// The mode is not changed. After a completed restore the program ends
// (QZ_LOCFU_MOD::Terminate); every other path returns.
void Execute(int16_t& mode);

// Copies the database `source` to `target` (replacing it), through a temporary file in the
// same folder; a copy that fails the integrity check (the source is damaged) is not kept.
// False with the reason in `message`; `target` is then as it was.
bool saveCopy(db::Database& source, const QString& target, QString& message);

// Replaces the data file `dataFile` with the database `backup`: checks the backup (a
// database of this application), copies it beside the data file, checks the copy (the
// full integrity check), takes the folder's "in use" lock exclusively (db::FolderLock:
// refused while another instance of the program has the file open), closes the
// application database when it is `dataFile`, keeps the current file as kPreviousFileName
// and puts the copy in its place. False with the reason in `message`; the data file, the
// application database and its lock are then as they were.
bool restoreFile(const QString& backup, const QString& dataFile, QString& message);

} // namespace PSALVABASE_MOD
