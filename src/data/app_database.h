#pragma once
// The application database: the one open connection to QZ_DATA.MDB that every
// procedure uses, and the start-up step that opens (or first creates) it.
//
// Start-up:
//   QString message;
//   if (!db::startAppDatabase(dataFolder, message)) { Msg::box(message); ...end... }
//   ... PINICIO_MOD::Execute() from the main menu's start ...
//   db::closeAppDatabase();   // at shutdown
//
// Tests open their own database (tests/support) and install it with setAppDb().

#include "data/database.h"

#include <QString>

#include <memory>

namespace db {

// The file name of the application database inside the data folder.
inline constexpr const char* kDataFileName = "QZ_DATA.MDB";

// The installed application database. With none installed it is a closed connection
// on which every call fails with error 3024; hasAppDb() tells whether one is.
Database& appDb();
bool hasAppDb();
// Installs `db` (not owned; nullptr removes it).
void setAppDb(Database* db);

// Full path of QZ_DATA.MDB in `dataFolder` (with or without a trailing separator).
QString dataFilePath(const QString& dataFolder);

// Creates a new database file at `path` with the whole table layout and the SISTEMA
// version row. The file is built under a temporary name and renamed into place, so a
// failure leaves no half-made file. Returns false with a Spanish message.
bool createDatabaseFile(const QString& path, QString& message);

// True when the file at `path` is a database of this application: it carries the
// application's identity (written when the file was made) and its core tables hold their
// key columns. Reads only: another program's file is not even opened by the engine, and
// only a journal of our own file's write cut short is rolled back. `message` says why
// not: not a database of this application, damaged (a file cut short), locked.
bool isAppDatabaseFile(const QString& path, QString& message);

// SQLite's full integrity check of the open database `db`, or of the file at `path`
// (opened read-only for it): every page and record, and every index against its table.
// True when sound; otherwise false and `message` says the file is damaged (or, when
// another user holds it, locked). Changes nothing. It reads the whole file: run on the
// copy a restore would put in place, on the copy a backup wrote, at start after a write
// cut short, and before the first write of every other session (write_check.h).
bool checkIntegrity(Database& db, QString& message);
bool checkIntegrity(const QString& path, QString& message);
// The check of every other start, whose time does not grow with the file: the header's
// page count against the file's size, the schema, and the root page and the first and
// last leaf of every table and index, read through the engine. Same answers as above.
bool checkAtStart(Database& db, QString& message);
// "El archivo … está dañado: no pasó la verificación de integridad. No se modificó."
QString damagedMessage(const QString& path);

// The start-up step: makes the data folder when missing, creates QZ_DATA.MDB there when
// missing, refuses a file that is not a database of this application or that is damaged
// (checkAtStart, or checkIntegrity when a journal lies beside the file; untouched, each
// with its own message), and opens the file read-write. The connection holds the folder's
// "in use" lock (FolderLock) while it lives; a start waits while a restore in another
// instance replaces the file, and a start that finds no file creates it while holding the
// folder's "creating" lock, so a second start at the same moment waits for that file and
// opens it. On success the connection is returned (`created` tells whether it was just
// made, `checkedWhole` whether the whole file was checked: made now, or checked after a
// write cut short); on failure nullptr and a clear Spanish message naming the file or folder.
std::unique_ptr<Database> openDataFolder(const QString& dataFolder, QString& message, bool* created = nullptr,
                                         bool* checkedWhole = nullptr);

// openDataFolder() and, on success, installs the connection as the application
// database (owned here until closeAppDatabase()). Unless the whole file was checked
// already, its full check starts at once and every write waits for it
// (guardWritesWithCheck): a damaged file is told as soon as the check finds it, and no
// write is made to it.
bool startAppDatabase(const QString& dataFolder, QString& message);
void closeAppDatabase();

// Creates every table and index of the layout that `db` lacks (used on a new file).
bool createLayout(Database& db, QString& message);

// The mark written into every database this program creates ("NOVA").
inline constexpr int kApplicationId = 0x4E4F5641;

} // namespace db

// The runtime's own open and close of a database variable. The connect text of older
// versions carried a password; SQLite has none, so it is not used.
namespace qz_db_mod {
// Does nothing when `database` already holds a database. Otherwise opens `fileName`
// (leading and trailing blanks removed), exclusive (no other process may open it
// meanwhile) when `exclusive` is not 0, read-only when `readOnly` is not 0. False when
// the file cannot be opened; the reason is in lastError() of the object left in
// `database` only on success.
bool OpenDatabase(std::unique_ptr<db::Database>& database, const QString& fileName, int exclusive,
                  int readOnly, const QString& connect = QString(), db::Error* error = nullptr);
void CloseDatabase(std::unique_ptr<db::Database>& database);
} // namespace qz_db_mod
