#include "data/work_database.h"

#include "core/messages.h"
#include "data/error_mapper.h"
#include "data/reading_order.h"
#include "data/sql_names.h"

#include <sqlite3.h>

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

const char* const WorkDatabase::kReadingCollation = "NOVAL_READING";

namespace {

// Creates a file of a name drawn in `folder` that did not exist before; at most ten
// names. Returns the path, or an empty text when all ten were taken or the folder
// cannot take files. `last` gets the last name tried. The file is made readable and
// writable by its owner alone as it is created: the lists copy names and CUITs into it,
// and a shared temporary folder is open to every user of the machine.
QString createFreshFile(const QString& folder, const QString& extension, QString* last) {
    for (int i = 0; i < 10; ++i) {
        const QString path = QDir(folder).filePath(qz_stdfu_mod::TempName() + extension);
        *last = path;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return path;
        if (!QFileInfo::exists(path)) return QString(); // the folder refuses files
    }
    return QString();
}

int compareForReading(void* arg, int lenA, const void* a, int lenB, const void* b) {
    const auto* collator = static_cast<const QCollator*>(arg);
    return collator->compare(QStringView(static_cast<const char16_t*>(a), lenA / 2),
                             QStringView(static_cast<const char16_t*>(b), lenB / 2));
}

void deleteCollator(void* arg) {
    delete static_cast<QCollator*>(arg);
}

} // namespace

WorkDatabase& WorkDatabase::instance() {
    static WorkDatabase db;
    return db;
}

WorkDatabase::~WorkDatabase() {
    close();
}

bool WorkDatabase::open() {
    if (db_.isOpen()) return true;
    QString path = createFreshFile(qz_stdfu_mod::temporaryFolder(), QStringLiteral(".MDB"), &fileName_);
    if (path.isEmpty()) path = createFreshFile(QDir::currentPath(), QStringLiteral(".TMP"), &fileName_);
    bool ok = !path.isEmpty() && db_.open(path, db::Database::Mode::ReadWrite);
    if (ok) {
        // Texts are kept as the program holds them (UTF-16): the load binds them and the
        // sort compares them with no conversion. Set before anything is written.
        db_.exec(QStringLiteral("PRAGMA encoding='UTF-16le'"));
        // Scratch data of this process only: no journal, no syncing, no other user.
        db_.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        db_.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        db_.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        db_.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        auto* collator = new QCollator(readingCollator());
        ok = sqlite3_create_collation_v2(db_.handle(), kReadingCollation, SQLITE_UTF16LE, collator,
                                         compareForReading, deleteCollator) == SQLITE_OK;
        if (!ok) deleteCollator(collator);
    }
    if (!ok) {
        const db::Error error = db_.lastError() ? db_.lastError() : db::makeError(db::ErrCannotOpen);
        db_.close();
        if (!path.isEmpty()) QFile::remove(path);
        Msg::box(QStringLiteral(" Error no. %1 %2").arg(error.number).arg(error.text), Msg::OkOnly);
        // No list can be shown without it: the program ends at once.
        QZ_LOCFU_MOD::Terminate();
        return false;
    }
    return true;
}

void WorkDatabase::close() {
    if (!db_.isOpen()) return;
    db_.close();
    QFile::remove(fileName_); // a file still in use stays behind
}

bool WorkDatabase::addIndex(const QString& table, const QString& indexName, const QString& fields,
                            bool unique) {
    if (!db_.isOpen() || !sqlnames::plain(table) || !sqlnames::plain(indexName)) return false;
    QStringList parts;
    for (QString f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        f = f.trimmed();
        QString order;
        if (f.startsWith(QLatin1Char('+')) || f.startsWith(QLatin1Char('-'))) {
            order = f.startsWith(QLatin1Char('-')) ? QStringLiteral(" DESC") : QString();
            f = f.mid(1).trimmed();
        }
        if (!sqlnames::plain(f)) return false;
        parts << sqlnames::quote(f) + order;
    }
    if (parts.isEmpty()) return false;
    db_.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(sqlnames::quote(indexName)));
    return db_.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), sqlnames::quote(indexName),
                             sqlnames::quote(table), parts.join(QLatin1Char(','))));
}

namespace qz_stdfu_mod {

bool TempDatabase(int mode) {
    if (mode == 0) {
        WorkDatabase::instance().close();
        return true;
    }
    return WorkDatabase::instance().open();
}

} // namespace qz_stdfu_mod
