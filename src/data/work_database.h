#pragma once
// The temporary work database: one SQLite file per process, made at the first need
// under a random name in the user's temporary folder, kept open for the rest of the
// run and deleted at the end. Every list panel keeps its grid rows there.

#include "core/utilities.h" // TempName, TempFileName
#include "data/database.h"

#include <QString>

class WorkDatabase {
public:
    // The one instance of the process. Its file is removed at exit even when nobody
    // closed it.
    static WorkDatabase& instance();

    // Opens the database when it is not open yet. On failure shows " Error no. " with the
    // engine's number and text and ends the program at once (QZ_LOCFU_MOD::Terminate);
    // false where the end is replaced (tests).
    bool open();
    // Closes the database and deletes its file; nothing when it was never opened.
    void close();

    bool isOpen() const { return db_.isOpen(); }
    db::Database& database() { return db_; }
    // Full path of the database file (the last name tried while opening).
    QString fileName() const { return fileName_; }

    // Puts an index on a table of the work database, replacing one of the same name.
    // `fields` is one or more field names separated by ";", each optionally preceded by
    // "+" (ascending) or "-" (descending).
    bool addIndex(const QString& table, const QString& indexName, const QString& fields, bool unique);

    // Name of the collation that orders texts the way users read them (Spanish,
    // case-insensitive); registered on the work database.
    static const char* const kReadingCollation;

    ~WorkDatabase();

private:
    WorkDatabase() = default;
    db::Database db_;
    QString fileName_;
};

namespace qz_stdfu_mod {

// Mode 0 closes the work database and deletes its file; any other mode opens it when it
// is not open yet. False when it could not be opened.
bool TempDatabase(int mode);

} // namespace qz_stdfu_mod
