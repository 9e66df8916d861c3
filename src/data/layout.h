#pragma once
// The table layout of QZ_DATA.MDB: every table, its fields with kind and width, and
// its indexes under their exact names. A new database is created from it, the upgrade
// brings older files to it, and the table cursors take each field's kind from it.
//
// Storage: texts as TEXT COLLATE RTRIM (trailing blanks ignored in keys, case kept);
// 16-bit and 32-bit integers as INTEGER; Money as INTEGER ten-thousandths; dates as
// TEXT 'YYYY-MM-DD[ hh:mm:ss]' (the empty date '0100-01-01'); doubles as REAL.
// Tables are ordinary rowid tables; primary keys are unique indexes.

#include <QString>
#include <QStringList>

#include <vector>

namespace db {

enum class FieldKind { Text, Int16, Int32, Money, Date, Double };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    int width = 0;        // texts: the most characters kept on write; 0 = no limit
    bool counter = false; // a 32-bit number the database gives each new row (no layout table has one)
};

struct IndexColumn {
    QString name;
    bool descending = false;
};

struct IndexDef {
    QString name;
    std::vector<IndexColumn> columns;
    bool unique = false;
    bool primary = false; // primary implies unique
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    // Lookups by name, without regard to case; nullptr when absent.
    const FieldDef* field(const QString& name) const;
    const IndexDef* index(const QString& name) const;
};

// Every table of the application database.
const std::vector<TableDef>& appLayout();
// The table of that name (any case), or nullptr.
const TableDef* findTable(const QString& name);
// The field `field` of `table`, or nullptr when either is unknown.
const FieldDef* findField(const QString& table, const QString& field);

// SQL type of a field as declared ("TEXT COLLATE RTRIM", "INTEGER", "REAL").
QString sqlType(const FieldDef& f);
// Column definition for CREATE TABLE / ALTER TABLE ADD COLUMN, with the default value
// `defaultLiteral` when given (a literal of the program's own, never input).
QString columnSql(const FieldDef& f, const QString& defaultLiteral = QString());
QString createTableSql(const TableDef& t);
QString createIndexSql(const QString& table, const IndexDef& i);

// The empty value of a kind as stored: 0, '' or '0100-01-01'.
QString emptyLiteral(FieldKind kind);

// Groups of fields that earlier layouts lacked and the upgrade appends together: the
// group is present when its first field is.
struct FieldGroup {
    const char* table;
    QStringList fields;
    bool zeroDefault = false; // the sequence field: default 0, every existing row 0
};
std::vector<FieldGroup> appendedFieldGroups();

} // namespace db
