/*
 * Keeps a list panel's grid rows in a table of the shared work database and reads them back by
 * line range or by bookmark, which is the SQLite rowid. create draws a free random table name and
 * adds the line index. append, readLines and readBookmark prepare their statements lazily and keep
 * them in Cache, which drop deletes before the table goes. Values are stored typed by their
 * column: integers and Money as 64-bit integers, dates as serial numbers, and texts as UTF-16
 * under the reading collation. reorder rewrites the line numbers so that reading lines from 0
 * follows the new sort.
 */
#include "data/work_table.h"

#include "core/messages.h"
#include "core/numbers.h"
#include "data/sql_names.h"
#include "data/transaction.h"

#include "data/work_database.h"
#include <sqlite3.h>

#include <QStringList>
#include <algorithm>
#include <memory>

namespace {

// The line-number field holds spaces, so it is always quoted, and create refuses any column that
// uses the same name.
const QString kLineField = QStringLiteral("QZ SF LINE");

db::Database& workDb() {
    return WorkDatabase::instance().database();
}

bool isText(WorkType t) {
    return t == WorkType::Text || t == WorkType::Memo;
}

// Binds a value as its column's field type straight into the engine (the load's hot path:
// no QVariant and no UTF-8 copy per value). Dates go in as their serial number, which
// sorts in date order. Texts are bound in place (SQLITE_STATIC): the caller keeps the
// value alive until the step and clears the bindings after it.
int bindValue(sqlite3_stmt* st, int index, const WorkColumn& column, const WorkValue& value) {
    switch (column.type) {
    case WorkType::Int16:
    case WorkType::Int32:
        return sqlite3_bind_int64(st, index, work::toInt(value));
    case WorkType::Money:
        return sqlite3_bind_int64(st, index, work::toMoney(value).raw());
    case WorkType::Date:
        return sqlite3_bind_double(st, index, work::toDate(value).serial());
    case WorkType::Text:
    case WorkType::Memo: {
        const QString* text = std::get_if<QString>(&value);
        // A null or non-text value binds as an empty text. For a Text column of length 10, a
        // 25-character text binds only its first 10 UTF-16 units, which is 20 bytes.
        qsizetype size = text ? text->size() : 0;
        if (column.type == WorkType::Text && column.length > 0)
            size = std::min<qsizetype>(size, column.length);
        // A literal empty text keeps the pointer non-null, so the engine stores an empty text
        // rather than NULL.
        const void* data = text && size > 0 ? static_cast<const void*>(text->constData()) : u"";
        return sqlite3_bind_text16(st, index, data, int(size * 2), SQLITE_STATIC);
    }
    }
    // Reached only for a value outside the enum, and the caller then sees a failed bind.
    return SQLITE_MISUSE;
}

WorkValue readValue(const db::Statement& st, int index, WorkType type) {
    // SQL NULL comes back as monostate. Date reads back the REAL serial that bindValue stored, and
    // Text and Memo fall to the text case.
    if (st.isNull(index)) return std::monostate{};
    switch (type) {
    case WorkType::Int16:
    case WorkType::Int32:
        return st.int64(index);
    case WorkType::Money:
        return Money::fromRaw(st.int64(index));
    case WorkType::Date:
        return QzDate::fromSerial(st.real(index));
    default:
        return st.text(index);
    }
}

} // namespace

namespace work {

qint64 toInt(const WorkValue& v) {
    if (const auto* i = std::get_if<qint64>(&v)) return *i;
    // Money held in an integer column reads as its truncated whole part, not a rounded one.
    if (const auto* m = std::get_if<Money>(&v)) return m->truncated();
    return 0;
}

Money toMoney(const WorkValue& v) {
    if (const auto* m = std::get_if<Money>(&v)) return *m;
    if (const auto* i = std::get_if<qint64>(&v)) return Money::fromInt(*i);
    return Money();
}

QzDate toDate(const WorkValue& v) {
    if (const auto* d = std::get_if<QzDate>(&v)) return *d;
    return QzDate();
}

QString toText(const WorkValue& v) {
    if (const auto* s = std::get_if<QString>(&v)) return *s;
    return QString();
}

QString displayText(const WorkColumn& column, const WorkValue& value) {
    if (column.display) return column.display(value);
    switch (column.type) {
    case WorkType::Int16:
    case WorkType::Int32:
        // A picture is applied through the Money formatter, so the integer is first turned into a
        // Money.
        return column.picture.isEmpty()
                   ? QString::number(toInt(value))
                   : qz_stdfu_mod::FormatNumber(Money::fromInt(toInt(value)), column.picture);
    case WorkType::Money:
        return column.picture.isEmpty() ? toMoney(value).toString(column.decimals)
                                        : qz_stdfu_mod::FormatNumber(toMoney(value), column.picture);
    case WorkType::Date: {
        const QzDate d = toDate(value);
        return d.isEmpty() ? QString() : d.date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    default:
        return toText(value);
    }
}

} // namespace work

// Prepared statements of one table. insert is a raw handle so that append can bind texts in place,
// while range and byBookmark are built on the first read. They all name the table, so drop deletes
// them before dropping it.
struct WorkTable::Cache {
    ~Cache() { sqlite3_finalize(insert); }
    sqlite3_stmt* insert = nullptr;
    std::unique_ptr<db::Statement> range;
    std::unique_ptr<db::Statement> byBookmark;
};

WorkTable::WorkTable(QList<WorkColumn> columns) : columns_(std::move(columns)) {}

WorkTable::~WorkTable() {
    drop();
}

bool WorkTable::create() {
    // Calling create again on a table already made does nothing and succeeds.
    if (exists()) return true;
    if (!WorkDatabase::instance().open()) return false;
    QStringList fields{sqlnames::quote(kLineField) + QStringLiteral(" INTEGER")};
    for (const WorkColumn& c : columns_) {
        // A field name the quoting helper rejects, or one equal to the line field, fails with the
        // engine error number, since no statement has run yet.
        if (!sqlnames::plain(c.field) || c.field == kLineField) {
            Msg::box(QStringLiteral(" Error creating SubFile%1").arg(db::ErrEngine), Msg::OkOnly);
            return false;
        }
        // Texts take the reading collation so that sorting follows the user's reading order. Dates
        // are stored as their serial, and every other type as an integer.
        fields << sqlnames::quote(c.field) +
                      (isText(c.type)
                           ? QStringLiteral(" TEXT COLLATE ") + QLatin1String(WorkDatabase::kReadingCollation)
                       : c.type == WorkType::Date ? QStringLiteral(" REAL") // the date's serial
                                                  : QStringLiteral(" INTEGER"));
    }
    // Up to ten random names are tried; a name already in sqlite_master, whether a table or an
    // index, is skipped.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString name = qz_stdfu_mod::TempName();
        if (workDb().scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?1"), {name}).isValid())
            continue; // a table of that name exists: draw again
        // name_ is set before the CREATE because indexName builds the line index's name from it.
        name_ = name;
        if (!workDb().exec(QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(sqlnames::quote(name), fields.join(QLatin1Char(',')))) ||
            !workDb().exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                               .arg(sqlnames::quote(indexName(QStringLiteral("QZ KEY"))),
                                    sqlnames::quote(name), sqlnames::quote(kLineField)))) {
            // The error number is read before the DROP, which would otherwise replace it.
            const int code = workDb().lastError().number;
            workDb().exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(sqlnames::quote(name)));
            name_.clear();
            Msg::box(QStringLiteral(" Error creating SubFile%1").arg(code), Msg::OkOnly);
            return false;
        }
        return true;
    }
    Msg::box(QStringLiteral("Serializer Error"), Msg::OkOnly);
    return false;
}

QString WorkTable::indexName(const QString& field) const {
    // Index names are shared by every table of the database: each carries its table's name.
    return name_ + QLatin1Char(' ') + field;
}

void WorkTable::drop() {
    if (!exists()) return;
    // The statements are deleted first because they refer to the table.
    delete cache_;
    cache_ = nullptr;
    // When the work database is already closed, its file was deleted with the table in it, so only
    // the name is cleared.
    if (WorkDatabase::instance().isOpen())
        workDb().exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(sqlnames::quote(name_)));
    name_.clear();
}

bool WorkTable::empty() {
    // DELETE keeps the table, its indexes and the cached statements. The result is false when no
    // table exists.
    return exists() && workDb().exec(QStringLiteral("DELETE FROM %1").arg(sqlnames::quote(name_)));
}

qint64 WorkTable::append(qint64 line, const WorkRow& values) {
    if (!exists()) return -1;
    if (!cache_) cache_ = new Cache;
    sqlite3* handle = workDb().handle();
    // The INSERT is prepared once per table, with ?1 for the line and ?2 onward for the columns in
    // order, and is reused for every row of a load.
    if (!cache_->insert) {
        QStringList names{sqlnames::quote(kLineField)}, marks{QStringLiteral("?1")};
        for (int i = 0; i < columns_.size(); ++i) {
            names << sqlnames::quote(columns_[i].field);
            marks << QStringLiteral("?%1").arg(i + 2);
        }
        const QByteArray sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(sqlnames::quote(name_), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                .toUtf8();
        if (sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &cache_->insert, nullptr) != SQLITE_OK) {
            sqlite3_finalize(cache_->insert);
            cache_->insert = nullptr;
            return -1;
        }
    }
    sqlite3_stmt* st = cache_->insert;
    bool bound = sqlite3_bind_int64(st, 1, line) == SQLITE_OK;
    static const WorkValue null;
    // A row shorter than the columns binds null for the rest, which bindValue turns into 0, the
    // empty date or the empty text. With two values for four columns, columns 3 and 4 get these
    // defaults. Values beyond the last column are ignored.
    for (int i = 0; i < columns_.size() && bound; ++i)
        bound =
            bindValue(st, i + 2, columns_[i], i < int(values.size()) ? values[size_t(i)] : null) == SQLITE_OK;
    const bool done = bound && sqlite3_step(st) == SQLITE_DONE;
    // Reset and clear run even after a failure, so the next append starts clean and no pointer
    // into this call's texts stays bound.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st); // the texts were bound in place
    // The new rowid is the row's bookmark; it stays the same when reorder renumbers the lines.
    return done ? sqlite3_last_insert_rowid(handle) : -1;
}

qint64 WorkTable::rowCount() const {
    if (!exists()) return 0;
    return workDb()
        .scalar(QStringLiteral("SELECT count(*) FROM %1").arg(sqlnames::quote(name_)))
        .toLongLong();
}

namespace {
QString selectColumns(const QList<WorkColumn>& columns) {
    QStringList names{QStringLiteral("rowid"), sqlnames::quote(kLineField)};
    for (const WorkColumn& c : columns)
        names << sqlnames::quote(c.field);
    return names.join(QLatin1Char(','));
}

WorkTableRow readRow(const db::Statement& st, const QList<WorkColumn>& columns) {
    WorkTableRow row;
    row.bookmark = st.int64(0);
    row.line = st.int64(1);
    row.values.reserve(size_t(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
        row.values.push_back(readValue(st, i + 2, columns[i].type));
    return row;
}
} // namespace

std::vector<WorkTableRow> WorkTable::readLines(qint64 first, qint64 count) const {
    std::vector<WorkTableRow> rows;
    if (!exists() || count <= 0) return rows;
    // Even a const read fills the cache, because its statements are made on first use.
    if (!cache_) const_cast<WorkTable*>(this)->cache_ = new Cache;
    if (!cache_->range) {
        cache_->range = std::make_unique<db::Statement>(
            workDb(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ?1 AND %3 < ?2 ORDER BY %3")
                          .arg(selectColumns(columns_), sqlnames::quote(name_), sqlnames::quote(kLineField)));
    }
    db::Statement& st = *cache_->range;
    st.bind(1, first);
    st.bind(2, first + count);
    while (st.next())
        rows.push_back(readRow(st, columns_));
    // The reset lets the cached statement be bound again on the next call.
    st.reset();
    return rows;
}

WorkTableRow WorkTable::readBookmark(qint64 bookmark) const {
    if (!exists()) return {};
    if (!cache_) const_cast<WorkTable*>(this)->cache_ = new Cache;
    if (!cache_->byBookmark) {
        cache_->byBookmark = std::make_unique<db::Statement>(
            workDb(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                          .arg(selectColumns(columns_), sqlnames::quote(name_)));
    }
    db::Statement& st = *cache_->byBookmark;
    st.bind(1, bookmark);
    WorkTableRow row;
    // When no row matches, the default row with line -1 is returned.
    if (st.next()) row = readRow(st, columns_);
    st.reset();
    return row;
}

bool WorkTable::setValue(qint64 bookmark, int column, const WorkValue& value) {
    if (!exists() || column < 0 || column >= columns_.size()) return false;
    sqlite3* handle = workDb().handle();
    // Unlike the insert, this statement is prepared on every call because the column varies.
    const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = ?2")
                               .arg(sqlnames::quote(name_), sqlnames::quote(columns_[column].field))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    const bool done =
        sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK &&
        bindValue(st, 1, columns_[column], value) == SQLITE_OK &&
        sqlite3_bind_int64(st, 2, bookmark) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE &&
        sqlite3_changes(handle) == 1;
    sqlite3_finalize(st);
    return done;
}

bool WorkTable::reorder(int column, bool descending) {
    if (!exists() || column < 0 || column >= columns_.size()) return false;
    const WorkColumn& c = columns_[column];
    if (c.type == WorkType::Memo) return false;
    const QString table = sqlnames::quote(name_), field = sqlnames::quote(c.field);
    // The column's index, named after the table, is made on the first sort and kept for later
    // ones.
    workDb().exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                      .arg(sqlnames::quote(indexName(c.field)), table, field));
    const QString order = descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return workDb().exec(
        QStringLiteral("UPDATE %1 SET %2 = s.n FROM (SELECT rowid AS id, row_number() OVER (ORDER BY %3 %4, "
                       "rowid %4) - 1 AS n FROM %1) AS s WHERE %1.rowid = s.id")
            .arg(table, sqlnames::quote(kLineField), field, order));
}

void WorkTable::inTransaction(const std::function<void()>& work) {
    db::Transaction transaction(workDb());
    work();
    // The writes made by work are committed only when transaction.ok() holds; otherwise commit is
    // not called.
    if (transaction.ok()) transaction.commit();
}
