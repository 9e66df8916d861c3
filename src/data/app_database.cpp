#include "data/app_database.h"

#include "core/messages.h"
#include "data/folder_lock.h"
#include "data/layout.h"
#include "data/layout_keys.h"
#include "data/transaction.h"
#include "data/version.h"
#include "data/write_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <vector>

namespace db {

namespace {
Database* g_app = nullptr;
std::unique_ptr<Database> g_owned;
// Closed while a write waited on them with the windows running; kept until that wait is over.
std::vector<std::unique_ptr<Database>> g_retired;

// The core tables and their key columns, which every database of this application has
// held since its first version (the upgrade adds none of them; the deed key's sequence
// came later).
struct CoreTable {
    QString table;
    QStringList columns;
};
const std::vector<CoreTable>& coreTables() {
    using namespace deed_fields;
    static const std::vector<CoreTable> tables{
        {system_table::kTable,
         {system_table::field::kNumber, system_table::field::kVersion, system_table::field::kUpdatedOn,
          system_table::field::kDescription}},
        {QStringLiteral("MAESTRO"), {kAgent}},
        {QStringLiteral("DECLARA"),
         {kAgent, declaration_fields::kYear, declaration_fields::kMonth, declaration_fields::kSequence}},
        {QStringLiteral("PERCABE"), {kAgent, kProtocol, kNumber, kYear, kBis}},
        {QStringLiteral("PERDETA"), {line_fields::kNumber, kAgent, kProtocol, kNumber, kYear, kBis}},
    };
    return tables;
}

QString refusedMessage(const QString& path) {
    return QStringLiteral("El archivo %1 no es una base de datos de este aplicativo. No se modificó.")
        .arg(QDir::toNativeSeparators(path));
}

QString lockedMessage(const QString& path) {
    return QStringLiteral("La base de datos %1 está bloqueada por otro usuario.")
        .arg(QDir::toNativeSeparators(path));
}

// The application's identity as the file's header holds it (bytes 68 to 71, big-endian),
// read without the engine, so a file that is not ours is never opened for writing.
enum class Header { Foreign, Short, Ours };
Header readHeader(const QString& path, bool& readable) {
    QFile f(path);
    readable = f.open(QIODevice::ReadOnly);
    if (!readable) return Header::Foreign;
    const QByteArray head = f.read(100);
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16))) return Header::Foreign;
    if (head.size() < 100) return Header::Short;
    const auto* b = reinterpret_cast<const uchar*>(head.constData() + 68);
    const quint32 id = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    return id == quint32(kApplicationId) ? Header::Ours : Header::Foreign;
}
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
    Error error;
    const auto unread = [&](const QString& table) {
        message = QStringLiteral("No se pudo leer la tabla %1: %2").arg(table, error.text);
        return false;
    };
    for (const TableDef& t : appLayout()) {
        const std::optional<bool> there = db.hasTable(t.name, error);
        if (!there) return unread(t.name);
        if (!*there && !db.exec(createTableSql(t))) {
            message = QStringLiteral("No se pudo crear la tabla %1: %2").arg(t.name, db.lastError().text);
            return false;
        }
        const std::optional<QStringList> have = db.indexes(t.name, error);
        if (!have) return unread(t.name);
        for (const IndexDef& i : t.indexes) {
            if (have->contains(i.name, Qt::CaseInsensitive)) continue;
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

QString damagedMessage(const QString& path) {
    return QStringLiteral("El archivo %1 está dañado: no pasó la verificación de integridad. No se modificó.")
        .arg(QDir::toNativeSeparators(path));
}

bool checkIntegrity(Database& db, QString& message) {
    // The full check: besides every page and record, every index entry against its row
    // (an index out of step with its table would hand the numbering a wrong highest
    // number, and a deletion through it would leave rows behind).
    Statement st(db, QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    while (st.next())
        if (st.text(0) != QLatin1String("ok")) problems << st.text(0);
    if (st.ok() && problems.isEmpty()) return true;
    if (st.error().number == ErrRecordLocked) {
        message = lockedMessage(db.path());
        return false;
    }
    message = damagedMessage(db.path());
    return false;
}

bool checkAtStart(Database& db, QString& message) {
    // What the header says against the file: a file cut short lacks pages.
    const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (pages <= 0 || pageSize <= 0 || QFileInfo(db.path()).size() < pages * pageSize) {
        message =
            db.lastError().number == ErrRecordLocked ? lockedMessage(db.path()) : damagedMessage(db.path());
        return false;
    }
    // Every table and index: its root page and the first and last of its leaves, read
    // through the engine, which checks each page it reads. A few pages per tree, so the
    // time does not grow with the file.
    QStringList reads;
    {
        Statement trees(db, QStringLiteral("SELECT type, name, tbl_name, "
                                           "(SELECT name FROM pragma_index_info(m.name) WHERE seqno = 0) "
                                           "FROM sqlite_schema AS m WHERE type IN ('table', 'index') AND "
                                           "rootpage > 0 AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
        while (trees.next()) {
            const QString table = quoteName(trees.text(2));
            if (trees.text(0) == QLatin1String("table")) {
                for (const char* order : {"", " DESC"})
                    reads
                        << QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid%2 LIMIT 1").arg(table, order);
            } else if (!trees.isNull(3)) {
                const QString column = quoteName(trees.text(3));
                for (const char* order : {"", " DESC"})
                    reads << QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3 ORDER BY %1%4 LIMIT 1")
                                 .arg(column, table, quoteName(trees.text(1)), order);
            }
        }
        if (!trees.ok()) reads = {QString()};
    }
    for (const QString& sql : reads) {
        Statement read(db, sql);
        while (read.next()) {
        }
        if (!read.ok()) {
            message =
                read.error().number == ErrRecordLocked ? lockedMessage(db.path()) : damagedMessage(db.path());
            return false;
        }
    }
    return true;
}

bool checkIntegrity(const QString& path, QString& message) {
    Database db;
    if (!db.open(path, Database::Mode::ReadOnly)) {
        message = QStringLiteral("No se puede abrir la base de datos %1.\n%2")
                      .arg(QDir::toNativeSeparators(path), db.lastError().text);
        return false;
    }
    return checkIntegrity(db, message);
}

bool isAppDatabaseFile(const QString& path, QString& message) {
    const QString shown = QDir::toNativeSeparators(path);
    bool readable = false;
    const Header header = readHeader(path, readable);
    if (!readable) {
        message = QStringLiteral("No se puede leer la base de datos %1.").arg(shown);
        return false;
    }
    if (header == Header::Short) {
        message = damagedMessage(path);
        return false;
    }
    // Another program's file, whatever tables it holds, is never opened by the engine:
    // not even its journal is rolled back.
    if (header != Header::Ours) {
        message = refusedMessage(path);
        return false;
    }
    Database db;
    if (!db.open(path, Database::Mode::ReadOnly)) {
        message =
            QStringLiteral("No se puede abrir la base de datos %1.\n%2").arg(shown, db.lastError().text);
        return false;
    }
    // A write cut short (the program or the machine stopped) leaves its journal beside
    // the file; only a read-write connection can roll it back, which the file needs.
    QVariant id = db.scalar(QStringLiteral("PRAGMA application_id"));
    if (!id.isValid() && QFile::exists(path + QStringLiteral("-journal")) &&
        db.open(path, Database::Mode::ReadWrite))
        id = db.scalar(QStringLiteral("PRAGMA application_id"));
    if (!id.isValid()) {
        const int e = db.lastError().number;
        message = e == ErrRecordLocked ? lockedMessage(path)
                  : e == ErrDamaged    ? damagedMessage(path)
                                       : refusedMessage(path);
        return false;
    }
    if (id.toInt() != kApplicationId) {
        message = refusedMessage(path);
        return false;
    }
    // Ours when the core tables hold their key columns.
    for (const CoreTable& t : coreTables()) {
        Statement st(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
        st.bind(1, t.table);
        QStringList have;
        while (st.next())
            have << st.text(0);
        if (!st.ok()) {
            message = st.error().number == ErrRecordLocked ? lockedMessage(path) : damagedMessage(path);
            return false;
        }
        for (const QString& c : t.columns) {
            if (!have.contains(c, Qt::CaseInsensitive)) {
                message = refusedMessage(path);
                return false;
            }
        }
    }
    return true;
}

namespace {
// How long a start waits for a restore under way in another instance, and for another
// start that is creating the database.
constexpr int kRestoreWaitMs = 15000;
constexpr int kCreationWaitMs = 30000;

// The folder as the system resolves it when its cleaned form climbs above the root
// ("/../Datos", from a Windows path with too many ".."), which the engine refuses to open.
QString resolvedFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (clean != QLatin1String("/..") && !clean.startsWith(QLatin1String("/../"))) return folder;
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    return canonical.isEmpty() ? folder : canonical;
}
} // namespace

std::unique_ptr<Database> openDataFolder(const QString& dataFolder, QString& message, bool* created,
                                         bool* checkedWhole) {
    message.clear();
    if (created) *created = false;
    if (checkedWhole) *checkedWhole = false;
    const QString asked = dataFolder.isEmpty() ? QDir::currentPath() : dataFolder;
    if (!QDir().mkpath(asked)) {
        message =
            QStringLiteral("No se puede crear la carpeta de datos %1.").arg(QDir::toNativeSeparators(asked));
        return nullptr;
    }
    const QString folder = resolvedFolder(asked);
    const QString path = dataFilePath(folder);
    const QString shownPath = QDir::toNativeSeparators(path);
    // Held while the connection lives: a restore in another instance waits for it to end.
    auto lock = std::make_shared<FolderLock>(path);
    if (!lock->holdShared(kRestoreWaitMs)) {
        message = QStringLiteral("La base de datos %1 se está restaurando desde otra sesión del aplicativo. "
                                 "Vuelva a ingresar en unos momentos.")
                      .arg(shownPath);
        return nullptr;
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        message = QStringLiteral("%1 no es un archivo de base de datos.").arg(shownPath);
        return nullptr;
    }
    // A journal beside the file: a write was cut short (the program or the machine
    // stopped) or another user is writing. The file then gets the whole integrity check.
    const bool cutShort = QFile::exists(path + QStringLiteral("-journal"));
    bool made = false;
    if (!info.exists()) {
        // One start creates the file; another at the same moment waits and opens it.
        if (!lock->lockCreation(kCreationWaitMs)) {
            message = QStringLiteral("Otra sesión del aplicativo está creando la base de datos %1. Vuelva a "
                                     "ingresar en unos momentos.")
                          .arg(shownPath);
            return nullptr;
        }
        made = !QFileInfo::exists(path) && createDatabaseFile(path, message);
        lock->unlockCreation();
        // Where the file system keeps no locks, the other start's file may have come first.
        if (!made && !QFileInfo::exists(path)) return nullptr;
        message.clear();
        if (created) *created = made;
    }
    if (!made && !isAppDatabaseFile(path, message)) return nullptr;
    auto db = std::make_unique<Database>();
    if (!db->open(path, Database::Mode::ReadWrite)) {
        message = QStringLiteral("No se puede abrir la base de datos %1 para lectura y escritura.\n%2")
                      .arg(shownPath, db->lastError().text);
        return nullptr;
    }
    db->setFolderLock(std::move(lock));
    // A damaged file is told as such and left as it is. The integrity check reads the whole
    // file, so a start whose file was closed cleanly checks what every start reads (the
    // header, the schema, the root and the edge pages of every table and index) and leaves
    // the whole file to the check before the first write (guardWritesWithCheck); the whole
    // file is checked here after a write cut short.
    if (!(cutShort ? checkIntegrity(*db, message) : checkAtStart(*db, message))) return nullptr;
    if (checkedWhole) *checkedWhole = made || cutShort;
    // A database the program cannot write would lose every change: refuse it now.
    if (!QFileInfo(path).isWritable() || !QFileInfo(folder).isWritable()) {
        message =
            QStringLiteral("No se puede escribir en la base de datos %1 o en su carpeta.").arg(shownPath);
        return nullptr;
    }
    db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return db;
}

bool startAppDatabase(const QString& dataFolder, QString& message) {
    closeAppDatabase();
    bool checkedWhole = false;
    auto db = openDataFolder(dataFolder, message, nullptr, &checkedWhole);
    if (!db) return false;
    // The whole file is checked before the first write of the session; a damaged one is
    // told at once, and every write refused.
    if (!checkedWhole)
        guardWritesWithCheck(*db,
                             [](const QString& notice) { Msg::box(notice, Msg::OkOnly | Msg::Critical); });
    g_owned = std::move(db);
    g_app = g_owned.get();
    return true;
}

void closeAppDatabase() {
    if (g_app == g_owned.get()) g_app = nullptr;
    std::erase_if(g_retired, [](const std::unique_ptr<Database>& d) { return !d->waitingWithWindows(); });
    if (!g_owned || !g_owned->waitingWithWindows()) {
        g_owned.reset();
        return;
    }
    // A write waits with the windows running, and what ran meanwhile ended the program: the
    // connection closes, its check stops and its folder lock goes now, and the object stays
    // until the wait is over, so the write finds it closed and fails instead of touching
    // what is gone.
    g_owned->close();
    g_owned->setWriteGate(nullptr);
    g_owned->setFolderLock(nullptr);
    g_retired.push_back(std::move(g_owned));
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
