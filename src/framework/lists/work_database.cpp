/*
 * Owns the process's scratch SQLite database, reached through instance(). open() creates a new,
 * uniquely named file in the temporary folder, or failing that in the current folder. It opens the
 * file with journaling and syncing off and registers a case-insensitive Spanish (Argentina)
 * collation under kReadingCollation. close() closes the handle and deletes the file. The
 * qz_stdfu_mod functions switch the database on and off and draw temporary file names, and
 * addIndex builds index statements only from names that pass lite::plainName.
 */
#include "framework/lists/work_database.h"

#include "framework/base/messages.h"
#include "framework/lists/lite.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

const char* const WorkDatabase::kReadingCollation = "NOVAL_READING";

namespace {

// The folder named by TEMP, else TMP, else the system's temporary folder.
QString temporaryFolder() {
    // A variable that is empty or blank counts as unset.
    for (const char* var : {"TEMP", "TMP"}) {
        const QString value = qEnvironmentVariable(var).trimmed();
        if (!value.isEmpty()) return value;
    }
    return QDir::tempPath();
}

// Creates a file of a name drawn in `folder` that did not exist before; at most ten
// names. Returns the path, or an empty text when all ten were taken or the folder
// cannot take files. `last` gets the last name tried.
QString createFreshFile(const QString& folder, const QString& extension, QString* last) {
    for (int i = 0; i < 10; ++i) {
        // TempName gives only four random digits, so names can collide, and up to ten are tried.
        const QString path = QDir(folder).filePath(qz_stdfu_mod::TempName() + extension);
        *last = path;
        QFile f(path);
        // NewOnly fails when the file already exists, so an existing file is never taken over; the
        // empty new file is left for SQLite to open.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!QFileInfo::exists(path)) return QString(); // the folder refuses files
    }
    return QString();
}

// SQLite passes the bytes without a terminator, so the given lengths are used; QCollator returns
// negative, zero or positive, as SQLite expects.
int compareForReading(void* arg, int lenA, const void* a, int lenB, const void* b) {
    const auto* collator = static_cast<const QCollator*>(arg);
    return collator->compare(QString::fromUtf8(static_cast<const char*>(a), lenA),
                             QString::fromUtf8(static_cast<const char*>(b), lenB));
}

// SQLite calls this destructor when the collation is replaced or the connection closes.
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
    // When the database is already open, the same connection is kept and no new file is made.
    if (db_) return true;
    QString path = createFreshFile(temporaryFolder(), QStringLiteral(".MDB"), &fileName_);
    // The current folder, with a .TMP extension, is tried only when the temporary folder yields no
    // file.
    if (path.isEmpty()) path = createFreshFile(QDir::currentPath(), QStringLiteral(".TMP"), &fileName_);
    int rc = SQLITE_CANTOPEN;
    if (!path.isEmpty()) {
        // The flags are READWRITE without CREATE, so the file must already exist, which
        // createFreshFile ensures; FULLMUTEX serializes use across threads.
        rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    }
    if (rc == SQLITE_OK) {
        // Scratch data of this process only: no journal, no syncing.
        lite::exec(db_, QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
                                       "PRAGMA locking_mode=EXCLUSIVE; PRAGMA temp_store=MEMORY;"));
        // Once registered, the collator belongs to the connection and is freed through
        // deleteCollator.
        auto* collator = new QCollator(QLocale(QLocale::Spanish, QLocale::Argentina));
        collator->setCaseSensitivity(Qt::CaseInsensitive);
        rc = sqlite3_create_collation_v2(db_, kReadingCollation, SQLITE_UTF8, collator, compareForReading,
                                         deleteCollator);
        // The collator is freed here when registration fails.
        if (rc != SQLITE_OK) deleteCollator(collator);
    }
    if (rc != SQLITE_OK) {
        // With a handle, the connection's own message is used; without one, the generic text for
        // the code.
        const QString text =
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        // sqlite3_close also releases a handle returned by a failed open, and the scratch file is
        // removed.
        sqlite3_close(db_);
        db_ = nullptr;
        if (!path.isEmpty()) QFile::remove(path);
        Msg::box(QStringLiteral(" Error no. %1 %2").arg(rc).arg(text), Msg::OkOnly);
        return false;
    }
    return true;
}

void WorkDatabase::close() {
    if (!db_) return;
    // close_v2 defers the actual close while statements remain unfinalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    QFile::remove(fileName_); // a file still in use stays behind
}

bool WorkDatabase::addIndex(const QString& table, const QString& indexName, const QString& fields,
                            bool unique) {
    // Table and index names must be plain names; otherwise the call returns false without running
    // anything.
    if (!db_ || !lite::plainName(table) || !lite::plainName(indexName)) return false;
    QStringList parts;
    // fields is a ';' list in which a leading '-' makes a field descending and '+' ascending;
    // "-Fecha; Nombre" gives "Fecha" DESC,"Nombre".
    for (QString f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        f = f.trimmed();
        QString order;
        if (f.startsWith(QLatin1Char('+')) || f.startsWith(QLatin1Char('-'))) {
            order = f.startsWith(QLatin1Char('-')) ? QStringLiteral(" DESC") : QString();
            f = f.mid(1).trimmed();
        }
        if (!lite::plainName(f)) return false;
        parts << lite::quoteName(f) + order;
    }
    // An empty field list builds no index.
    if (parts.isEmpty()) return false;
    // Any index of the same name is dropped first so that the call replaces it; the result of the
    // drop is ignored.
    lite::exec(db_, QStringLiteral("DROP INDEX IF EXISTS %1").arg(lite::quoteName(indexName)));
    return lite::exec(db_,
                      QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(unique ? QStringLiteral("UNIQUE ") : QString(), lite::quoteName(indexName),
                               lite::quoteName(table), parts.join(QLatin1Char(','))));
}

namespace qz_stdfu_mod {

bool TempDatabase(int mode) {
    // Mode 0 closes the database; any other value opens it and returns open()'s result.
    if (mode == 0) {
        WorkDatabase::instance().close();
        return true;
    }
    return WorkDatabase::instance().open();
}

QString TempName() {
    // Always _qz0 followed by four zero-padded digits from 0000 to 9999.
    return QStringLiteral("_qz0%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
}

QString TempFileName(const QString& folder) {
    QString last;
    // A blank folder argument means the temporary folder; the application folder is tried second.
    const QStringList folders{folder.trimmed().isEmpty() ? temporaryFolder() : folder.trimmed(),
                              QCoreApplication::applicationDirPath()};
    for (const QString& dir : folders) {
        for (int i = 0; i < 10; ++i) {
            last = QDir(dir).filePath(TempName() + QStringLiteral(".TMP"));
            // Only checks that the name is unused; no file is created.
            if (!QFileInfo::exists(last)) return last;
        }
    }
    // After twenty taken names a message is shown, and the last name tried is still returned.
    Msg::box(QStringLiteral("Error Cannot Open File in ") + QCoreApplication::applicationDirPath(),
             Msg::OkOnly);
    return last;
}

} // namespace qz_stdfu_mod
