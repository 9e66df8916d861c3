#pragma once
// Database files spoiled on purpose, as a failing disk or a copy cut short leaves them.

#include <QByteArray>
#include <QString>

namespace support {

// Overwrites the head of the root page of `table` (a table or an index) in the database
// file at `path` (no connection may be writing it), so the engine's quick check finds
// that page damaged. False when the file could not be read or changed.
bool damageTablePage(const QString& path, const QString& table);

// The same for a leaf page of `table` in the middle of its tree, neither its first nor
// its last leaf (the table needs three leaves or more).
bool damageInnerPage(const QString& path, const QString& table);

// Deletes the first row of the table of `index` in the database file at `path` with the
// index set aside, so the index keeps an entry for a row that is gone: every page reads
// well (the quick check passes), and only a check of the index against its table finds
// it. False when the file could not be changed.
bool deleteRowBehindIndex(const QString& path, const QString& index);

// Writes the first half of the file at `from` to `to`: a copy cut short.
bool writeTruncatedCopy(const QString& from, const QString& to);

// A hash of the contents of the file at `path` (empty when it cannot be read): to see that
// nothing changed a file.
QByteArray fileHash(const QString& path);

} // namespace support
