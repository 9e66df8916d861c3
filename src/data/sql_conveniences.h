#pragma once
// Two conveniences of the runtime on the database: running one statement of the program's
// own on the application database, and appending a field to a table definition that is
// being built.

#include "data/layout.h"
#include "data/write_step.h"

#include <QString>

namespace qz_stdfu_mod {

// Runs one SQL statement on the application database, in a write step of its own (the
// statement's changes are kept whole or not at all). The text is the program's own: never
// made from what a user typed or a file held. A statement that fails, a text that holds no
// statement or more than one (nothing of it runs then) comes back as a refused write with
// the engine's error, for the caller to tell (db::reportWriteFailure) or act on.
db::WriteState ExecuteSql(const QString& sql);

// The field types of a table definition, by their usual numbers.
enum FieldType : int {
    FieldBoolean = 1,
    FieldByte = 2,
    FieldInteger = 3,
    FieldLong = 4,
    FieldCurrency = 5,
    FieldSingle = 6,
    FieldDouble = 7,
    FieldDate = 8,
    FieldText = 10,
    FieldMemo = 12,
};

// Appends the field `name` of `type` to the table definition being built. A text field is
// `size` characters wide; for the other types the size is only a display length. A counter
// is a 32-bit whole number the database numbers by itself. False, with nothing appended, for
// a type that is not one of FieldType.
bool AddField(db::TableDef& table, const QString& name, int type, int size, bool counter);
// AddField of a field that is no counter.
bool AddPlainField(db::TableDef& table, const QString& name, int type, int size);

} // namespace qz_stdfu_mod
