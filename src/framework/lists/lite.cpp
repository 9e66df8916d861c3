/*
 * Helpers over the SQLite C API. They quote and check identifiers that are built into SQL text,
 * wrap a prepared statement, and run SQL that takes no parameters. A Statement prepares its handle
 * in the constructor and finalizes it in the destructor. A Statement that failed to prepare holds
 * a null handle, and step() reports SQLITE_MISUSE for it.
 */
#include "framework/lists/lite.h"

#include <QRegularExpression>

namespace lite {

QString quoteName(const QString& name) {
    QString q = name;
    // Doubling each inner quote keeps the name a single identifier: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool plainName(const QString& name) {
    // The pattern is anchored at both ends, so an empty name or one with any other character
    // fails.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    return re.match(name).hasMatch();
}

Statement::Statement(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of sql is prepared. A null db or a prepare error leaves stmt_ null,
    // and sqlite3_finalize accepts a null handle.
    if (!db || sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, qint64 value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // bind returns.
    sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
}

int Statement::step() {
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // The bindings are cleared as well as the cursor, so a reused statement starts with every
    // parameter NULL.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

int Statement::type(int column) const {
    return sqlite3_column_type(stmt_, column);
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

QString Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length comes from sqlite3_column_bytes, called after column_text, so embedded NULs are
    // kept; a NULL column yields a null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

QVariant Statement::value(int column) const {
    switch (type(column)) {
    case SQLITE_INTEGER:
        return QVariant(integer(column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        // Text and blob columns both come back as text.
        return QVariant(text(column));
    }
}

bool exec(sqlite3* db, const QString& sql, int* code, QString* text) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (code) *code = rc;
    if (text) *text = err ? QString::fromUtf8(err) : QString();
    // The engine's message is copied before it is freed; sqlite3_free of a null pointer does
    // nothing.
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

} // namespace lite
