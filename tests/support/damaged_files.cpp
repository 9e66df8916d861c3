#include "support/damaged_files.h"

#include "data/database.h"

#include <QFile>

namespace support {

bool damageTablePage(const QString& path, const QString& table) {
    qint64 page = 0, pageSize = 0;
    {
        db::Database d;
        if (!d.open(path, db::Database::Mode::ReadOnly)) return false;
        page = d.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type='table' AND name=?1"),
                        {table})
                   .toLongLong();
        pageSize = d.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    if (page < 2 || pageSize <= 0) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize)) return false;
    return f.write(QByteArray(16, '\xff')) == 16;
}

bool writeTruncatedCopy(const QString& from, const QString& to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = in.readAll();
    return bytes.size() > 2 && out.write(bytes.left(bytes.size() / 2)) == bytes.size() / 2;
}

} // namespace support
