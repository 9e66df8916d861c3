/*
 * ExecuteSql runs a statement only after it has been checked to compile to exactly one statement,
 * and the check and the run share one write step. AddField turns a FieldType number into a field
 * kind and width, and appends the field to a table definition. The counter flag overrides the kind
 * the type gave.
 */
#include "data/sql_conveniences.h"

#include "data/app_database.h"

#include <sqlite3.h>

namespace qz_stdfu_mod {

namespace {

// What `sql` compiles to on `d`: 1 for exactly one statement (anything after it is blanks
// or comments), 0 for none, 2 for more; -1 when the text does not compile (`error` says why).
int statementCount(db::Database& d, const QString& sql, db::Error& error) {
    const QByteArray utf8 = sql.toUtf8();
    const char* text = utf8.constData();
    const char* const end = text + utf8.size();
    int count = 0;
    // Each prepare compiles only the first statement left in the text, and tail points just past
    // it. The loop stops at two because two already decides the result: "SELECT 1; SELECT 2"
    // counts 1, moves tail to " SELECT 2", counts 2 and ends.
    while (text < end && count < 2) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(d.handle(), text, int(end - text), &st, &tail);
        if (rc != SQLITE_OK) {
            // The engine's code becomes the caller's error here, so ExecuteSql can hand it back as
            // the refused write.
            error = d.errorFrom(rc);
            if (st) sqlite3_finalize(st);
            return -1;
        }
        if (!st) break; // only blanks and comments are left
        sqlite3_finalize(st);
        ++count;
        text = tail;
    }
    return count;
}

} // namespace

db::WriteState ExecuteSql(const QString& sql) {
    return db::runWriteStep([&sql](db::Database& d) {
        db::Error error;
        // The count comes before exec, so nothing of the text runs unless it is exactly one
        // statement.
        switch (statementCount(d, sql, error)) {
        case -1:
            return db::WriteState::from(error);
        case 0:
            return db::WriteState::from(
                db::makeError(db::ErrEngine, QStringLiteral("(no hay instrucción SQL)")));
        case 1:
            break;
        default:
            return db::WriteState::from(db::makeError(
                db::ErrEngine, QStringLiteral("(hay texto después del fin de la instrucción SQL)")));
        }
        // The text is compiled again by exec; the count above only decides whether it may run.
        if (!d.exec(sql)) return db::WriteState::from(d.lastError());
        return db::WriteState::done();
    });
}

bool AddField(db::TableDef& table, const QString& name, int type, int size, bool counter) {
    // The field starts as text of width 0, which FieldMemo keeps as it is.
    db::FieldDef field{name, db::FieldKind::Text, 0};
    switch (type) {
    case FieldBoolean:
    case FieldByte:
    case FieldInteger:
        field.kind = db::FieldKind::Int16;
        break;
    case FieldLong:
        field.kind = db::FieldKind::Int32;
        break;
    case FieldCurrency:
        field.kind = db::FieldKind::Money;
        break;
    case FieldSingle:
    case FieldDouble:
        field.kind = db::FieldKind::Double;
        break;
    case FieldDate:
        field.kind = db::FieldKind::Date;
        break;
    case FieldText:
        // A negative size is clamped, so a size of -5 gives width 0.
        field.width = qMax(size, 0);
        break;
    case FieldMemo:
        break;
    default:
        return false;
    }
    // The type is checked first, so an unknown type with a counter still returns false. A known
    // type is replaced: FieldText of size 40 as a counter becomes Int32 with width 0.
    if (counter) {
        field.kind = db::FieldKind::Int32;
        field.width = 0;
        field.counter = true;
    }
    table.fields.push_back(field);
    return true;
}

bool AddPlainField(db::TableDef& table, const QString& name, int type, int size) {
    return AddField(table, name, type, size, false);
}

} // namespace qz_stdfu_mod
