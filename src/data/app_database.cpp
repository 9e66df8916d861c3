#include "data/app_database.h"

#include "data/layout.h"
#include "data/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace db {

namespace {
Database* g_app = nullptr;
std::unique_ptr<Database> g_owned;

// Tables that every database of this application has held since its first version.
const char* const kCoreTables[] = {"SISTEMA", "MAESTRO", "PERCABE", "DECLARA"};
} // namespace

Database& appDb() {
    // Without one, a closed connection: every call on it fails with 3024 instead of
    // touching memory that is not there.
    static Database none;
    return g_app ? *g_app : none;
}

bool hasAppDb() {
    return g_app != nullptr;
}

void setAppDb(Database* db) {
    g_app = db;
}

QString dataFilePath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QString::fromLatin1(kDataFileName));
}

bool createLayout(Database& db, QString& message) {
    for (const TableDef& t : appLayout()) {
        if (!db.hasTable(t.name) && !db.exec(createTableSql(t))) {
            message = QStringLiteral("No se pudo crear la tabla %1: %2").arg(t.name, db.lastError().text);
            return false;
        }
        const QStringList have = db.indexes(t.name);
        for (const IndexDef& i : t.indexes) {
            if (have.contains(i.name, Qt::CaseInsensitive)) continue;
            if (!db.exec(createIndexSql(t.name, i))) {
                message =
                    QStringLiteral("No se pudo crear el índice %1: %2").arg(i.name, db.lastError().text);
                return false;
            }
        }
    }
    db.schemaChanged();
    return true;
}

bool createDatabaseFile(const QString& path, QString& message) {
    const QString temp = path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(8) +
                         QStringLiteral(".nuevo");
    bool ok = false;
    {
        Database db;
        if (!db.open(temp, Database::Mode::Create)) {
            message = QStringLiteral("No se puede escribir en la carpeta de datos %1.\n%2")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), db.lastError().text);
            return false;
        }
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
        Transaction tx(db);
        ok = tx.ok() && createLayout(db, message) && insertVersionRow(db).number == 0 && tx.commit();
        if (!ok && message.isEmpty())
            message = QStringLiteral("No se pudo crear la base de datos %1: %2")
                          .arg(QDir::toNativeSeparators(path), db.lastError().text);
    }
    if (ok && !QFile::rename(temp, path)) {
        message = QStringLiteral("No se pudo crear la base de datos %1.").arg(QDir::toNativeSeparators(path));
        ok = false;
    }
    if (!ok) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return ok;
}

bool isAppDatabaseFile(const QString& path, QString& message) {
    const QString shown = QDir::toNativeSeparators(path);
    const QString refused =
        QStringLiteral("El archivo %1 no es una base de datos de este aplicativo. No se modificó.")
            .arg(shown);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("No se puede leer la base de datos %1.").arg(shown);
        return false;
    }
    const QByteArray head = f.read(16);
    f.close();
    if (head != QByteArray("SQLite format 3\0", 16)) {
        message = refused;
        return false;
    }
    Database db;
    if (!db.open(path, Database::Mode::ReadOnly)) {
        message =
            QStringLiteral("No se puede abrir la base de datos %1.\n%2").arg(shown, db.lastError().text);
        return false;
    }
    QVariant id = db.scalar(QStringLiteral("PRAGMA application_id"));
    // A write cut short (the program or the machine stopped) leaves its journal beside
    // the file; only a read-write connection can roll it back, which the file needs.
    if (!id.isValid() && QFile::exists(path + QStringLiteral("-journal")) &&
        db.open(path, Database::Mode::ReadWrite))
        id = db.scalar(QStringLiteral("PRAGMA application_id"));
    if (!id.isValid()) {
        message = db.lastError().number == ErrRecordLocked
                      ? QStringLiteral("La base de datos %1 está bloqueada por otro usuario.").arg(shown)
                      : refused;
        return false;
    }
    if (id.toInt() == kApplicationId) return true;
    if (id.toInt() != 0) {
        message = refused;
        return false;
    }
    // A file made before the mark existed: it must hold the tables of this application.
    for (const char* t : kCoreTables) {
        if (!db.hasTable(QString::fromLatin1(t))) {
            message = refused;
            return false;
        }
    }
    return true;
}

std::unique_ptr<Database> openDataFolder(const QString& dataFolder, QString& message, bool* created) {
    message.clear();
    if (created) *created = false;
    const QString folder = dataFolder.isEmpty() ? QDir::currentPath() : dataFolder;
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (!QDir().mkpath(folder)) {
        message = QStringLiteral("No se puede crear la carpeta de datos %1.").arg(shownFolder);
        return nullptr;
    }
    const QString path = dataFilePath(folder);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        message = QStringLiteral("%1 no es un archivo de base de datos.").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    if (!info.exists()) {
        if (!createDatabaseFile(path, message)) return nullptr;
        if (created) *created = true;
    } else if (!isAppDatabaseFile(path, message)) {
        return nullptr;
    }
    auto db = std::make_unique<Database>();
    if (!db->open(path, Database::Mode::ReadWrite)) {
        message = QStringLiteral("No se puede abrir la base de datos %1 para lectura y escritura.\n%2")
                      .arg(QDir::toNativeSeparators(path), db->lastError().text);
        return nullptr;
    }
    // A database the program cannot write would lose every change: refuse it now.
    if (!QFileInfo(path).isWritable() || !QFileInfo(folder).isWritable()) {
        message = QStringLiteral("No se puede escribir en la base de datos %1 o en su carpeta.")
                      .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return db;
}

bool startAppDatabase(const QString& dataFolder, QString& message) {
    closeAppDatabase();
    auto db = openDataFolder(dataFolder, message);
    if (!db) return false;
    g_owned = std::move(db);
    g_app = g_owned.get();
    return true;
}

void closeAppDatabase() {
    if (g_app == g_owned.get()) g_app = nullptr;
    g_owned.reset();
}

} // namespace db

namespace qz_db_mod {

bool OpenDatabase(std::unique_ptr<db::Database>& database, const QString& fileName, int exclusive,
                  int readOnly, const QString& /*connect: no passwords*/, db::Error* error) {
    if (database) return true;
    auto d = std::make_unique<db::Database>();
    const bool ok =
        d->open(fileName.trimmed(),
                readOnly ? db::Database::Mode::ReadOnly : db::Database::Mode::ReadWrite) &&
        (!exclusive || (d->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) &&
                        d->exec(QStringLiteral("BEGIN EXCLUSIVE")) && d->exec(QStringLiteral("COMMIT"))));
    if (!ok) {
        if (error) *error = d->lastError();
        return false;
    }
    database = std::move(d);
    return true;
}

void CloseDatabase(std::unique_ptr<db::Database>& database) {
    database.reset();
}

} // namespace qz_db_mod
