#pragma once
// A thin statement wrapper over the SQLite C API, used for the temporary work database
// (a scratch file private to this process) and for reading combo sources.
// Every value goes in through a bound parameter; identifiers are quoted by quoteName().

#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace lite {

// A name (table, field, index) between double quotes, inner quotes doubled.
QString quoteName(const QString& name);

// True for a name made of letters, digits, blanks and underscores, starting with a
// letter or underscore: the only names the work tables and combo sources accept.
bool plainName(const QString& name);

class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // 1-based parameters.
    void bind(int index, qint64 value);
    void bind(int index, const QString& value);
    void bindNull(int index);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();
    int columnCount() const;
    int type(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    // The value as the engine holds it: integer, real, text or null.
    QVariant value(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs statements without parameters (DDL, pragmas); false on error with the engine's
// code and text in the out arguments.
bool exec(sqlite3* db, const QString& sql, int* code = nullptr, QString* text = nullptr);

} // namespace lite
