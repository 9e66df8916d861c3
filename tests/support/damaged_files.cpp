/*
 * Spoils SQLite database files for tests. Each function first reads what it needs (a page number
 * and the page size, or an index's schema row) through a connection opened in an inner block. That
 * connection is closed at the block's end, before the file is changed directly or through a fresh
 * connection. The other helpers copy half a file and hash a file's contents.
 */
#include "support/damaged_files.h"

#include "data/database.h"

#include <QCryptographicHash>
#include <QFile>

namespace support {

namespace {

// Page 1 holds the file header and the schema, so pages below 2 are refused. Page n starts at byte
// (n-1)*pageSize: page 3 of 4096-byte pages starts at 8192. Sixteen 0xff bytes spoil the page's
// header.
bool overwritePage(const QString& path, qint64 page, qint64 pageSize) {
    if (page < 2 || pageSize <= 0) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize)) return false;
    return f.write(QByteArray(16, '\xff')) == 16;
}

} // namespace

bool damageTablePage(const QString& path, const QString& table) {
    qint64 page = 0, pageSize = 0;
    {
        db::Database d;
        if (!d.open(path, db::Database::Mode::ReadOnly)) return false;
        // An unknown name gives a null value, which toLongLong turns into 0, and overwritePage
        // then refuses it.
        page = d.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type IN ('table', 'index') "
                                       "AND name=?1"),
                        {table})
                   .toLongLong();
        pageSize = d.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    return overwritePage(path, page, pageSize);
}

bool damageInnerPage(const QString& path, const QString& table) {
    qint64 page = 0, pageSize = 0;
    {
        db::Database d;
        if (!d.open(path, db::Database::Mode::ReadOnly)) return false;
        // The leaves in key order: the path of dbstat walks the tree from its first leaf.
        db::Statement leaves(d, QStringLiteral("SELECT pageno FROM dbstat WHERE name=?1 AND pagetype='leaf' "
                                               "ORDER BY path"));
        leaves.bind(1, table);
        QList<qint64> pages;
        while (leaves.next())
            pages << leaves.int64(0);
        // With fewer than three leaves there is no middle one. With five leaves, index 2 is
        // picked, neither the first nor the last.
        if (pages.size() < 3) return false;
        page = pages[pages.size() / 2];
        pageSize = d.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    return overwritePage(path, page, pageSize);
}

bool deleteRowBehindIndex(const QString& path, const QString& index) {
    QVariantList entry; // the index's row of the schema: type, name, table, root page, SQL
    QString table;
    {
        db::Database d;
        if (!d.open(path)) return false;
        db::Statement st(d, QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_schema "
                                           "WHERE type = 'index' AND name = ?1"));
        st.bind(1, index);
        if (!st.next()) return false;
        for (int c = 0; c < 5; ++c)
            entry << st.value(c);
        table = st.text(2);
    }
    // Each call opens a new connection with writable_schema on, so plain SQL can remove and
    // restore the index's schema row.
    const auto editSchema = [&](const QString& sql, const QVariantList& params) {
        db::Database d;
        return d.open(path) && d.exec(QStringLiteral("PRAGMA writable_schema = ON")) && d.exec(sql, params);
    };
    // Each step on a connection of its own, which reads the schema as the step before left it.
    if (!editSchema(QStringLiteral("DELETE FROM sqlite_schema WHERE name = ?1"), {index})) return false;
    // This connection opens after the index's row is gone, so the delete leaves the index
    // untouched. changes() must be 1, so an empty table counts as a failure.
    bool deleted = false;
    {
        db::Database d;
        const QString name = db::quoteName(table);
        deleted =
            d.open(path) &&
            d.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT min(rowid) FROM %1)").arg(name)) &&
            d.scalar(QStringLiteral("SELECT changes()")).toInt() == 1;
    }
    // The schema row is restored even when the delete failed. The result is true only when both
    // steps succeeded.
    return editSchema(QStringLiteral("INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, sql) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5)"),
                      entry) &&
           deleted;
}

bool writeTruncatedCopy(const QString& from, const QString& to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = in.readAll();
    // Files of two bytes or fewer are refused. Odd sizes round down: a 9-byte file writes 4 bytes.
    return bytes.size() > 2 && out.write(bytes.left(bytes.size() / 2)) == bytes.size() / 2;
}

QByteArray fileHash(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, which no 32-byte SHA-256 hash equals.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace support
