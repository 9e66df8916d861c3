#include "ui/shell/backup.h"

#include "core/file_errors.h"
#include "core/messages.h"
#include "data/app_database.h"
#include "data/database.h"
#include "data/error_mapper.h"
#include "data/folder_lock.h"
#include "ui/dialogs/qzcmddlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>

#include <sys/stat.h>

namespace PSALVABASE_MOD {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The same file, also when one name is relative or goes through a link.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// A new, empty file with a unique name beside `target`, for a copy that is renamed into
// place once it is complete. Empty when the folder cannot take a file (`err`: why).
QString reserveBeside(const QString& target, int& err) {
    const QFileInfo info(target);
    QTemporaryFile file(
        QDir(info.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    file.setAutoRemove(false);
    if (!file_errors::attempt(err, [&] { return file.open(); })) return QString();
    file.close();
    return file.fileName();
}

void removeCopy(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Moves `from` over `to` in one step (an existing `to` is replaced); on failure the
// system's reason is kept in `err`.
bool moveOver(const QString& from, const QString& to, int& err) {
    return file_errors::attempt(err, [&] {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    });
}

bool moveOver(const QString& from, const QString& to) {
    int ignored = 0;
    return moveOver(from, to, ignored);
}

QString cannotReplace(const QString& path, int err) {
    return QStringLiteral("No se puede reemplazar el archivo %1: %2.")
        .arg(shown(path), file_errors::reason(err));
}

// Copies the main database of the connection `from` into the empty file `path` with the
// online backup, page by page, so the copy is consistent even while the source is in use.
// Another user's write lock is waited for a bounded time.
bool copyInto(sqlite3* from, const QString& path, QString& why) {
    sqlite3* to = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &to, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (!backup) {
            rc = sqlite3_errcode(to);
        } else {
            int tries = 0;
            do {
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(100);
            } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++tries < 100);
            const int finished = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = finished;
        }
    }
    const bool ok = rc == SQLITE_OK;
    if (!ok) {
        why = rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                  ? QStringLiteral("La base de datos está bloqueada por otro usuario.")
                  : db::engineError(rc, QString::fromUtf8(to ? sqlite3_errmsg(to) : sqlite3_errstr(rc)),
                                    to ? sqlite3_system_errno(to) : 0)
                            .text +
                        QLatin1Char('.');
    }
    sqlite3_close(to);
    return ok;
}

// Gives the copy `copy` the permissions of `model`, or, when there is no such file, those
// a new file of this user gets: a copy made under a temporary name is the user's alone,
// and other users of a shared data folder would be shut out of it.
void givePermissionsOf(const QString& model, const QString& copy) {
    if (QFileInfo::exists(model)) {
        QFile::setPermissions(copy, QFile::permissions(model));
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(copy).constData(), 0666 & ~mask);
}

// The data folder in use (kInitialFolder when no database is open).
QString dataFolderInUse() {
    if (db::hasAppDb() && db::appDb().isOpen()) return QFileInfo(db::appDb().path()).absolutePath();
    return QString::fromLatin1(kInitialFolder);
}

// The closing message of a completed restore. Restored into a folder that is not the data
// folder in use, it says where: the next start opens the data folder in use again.
QString restoredMessage(const QString& dataFile) {
    const bool known = db::hasAppDb() && db::appDb().isOpen();
    if (!known || sameFile(db::appDb().path(), dataFile))
        return QStringLiteral("Datos Restaurados. El aplicativo se cerrará. Vuelva a ingresar!");
    return QStringLiteral("Datos Restaurados en la carpeta %1, que no es la carpeta de datos en uso (%2). "
                          "El aplicativo se cerrará. Vuelva a ingresar!")
        .arg(shown(QFileInfo(dataFile).absolutePath()), shown(dataFolderInUse()));
}

// Copies `source` into a new file beside `target`; the name of the copy, or empty.
QString copyBeside(db::Database& source, const QString& target, QString& why) {
    int err = 0;
    const QString copy = reserveBeside(target, err);
    if (copy.isEmpty()) {
        why = QStringLiteral("No se puede escribir en la carpeta %1: %2.")
                  .arg(shown(QFileInfo(target).absolutePath()), file_errors::reason(err));
        return QString();
    }
    if (!copyInto(source.handle(), copy, why)) {
        removeCopy(copy);
        return QString();
    }
    return copy;
}

void save() {
    QString folder;
    if (!QZCMDDLG_MOD::SelectFolder(folder, QString::fromLatin1(kInitialFolder),
                                    QStringLiteral("Seleccione una Carpeta para SALVAR DATOS DEL SISTEMA"))) {
        Msg::box(QStringLiteral("Cancelado"), Msg::Information);
        return;
    }
    const QString target = QDir(folder.trimmed()).filePath(QString::fromLatin1(kBackupFileName));
    QString why;
    bool saved = false;
    if (!db::hasAppDb() || !db::appDb().isOpen()) {
        why = QStringLiteral("La base de datos del sistema no está abierta.");
    } else {
        saved = saveCopy(db::appDb(), target, why);
    }
    if (saved) {
        Msg::box(QStringLiteral("Datos Salvados"), Msg::Information);
    } else {
        Msg::box(QStringLiteral("No se pudieron salvar los datos en %1.\n%2").arg(shown(target), why),
                 Msg::Critical);
    }
}

void restore() {
    Msg::box(QStringLiteral("Para Restaurar la Base de Datos el aplicativo después se cerrará!"),
             Msg::Information);
    QString file;
    if (!QZCMDDLG_MOD::SelectFile(file, QString::fromLatin1(kInitialFolder), QStringLiteral("MDB"),
                                  QStringLiteral("RESTAURACION DE DATOS DEL SISTEMA"), QString())) {
        Msg::box(QStringLiteral("Cancela"), Msg::Information);
        return;
    }
    file = file.trimmed();
    QString folder;
    if (!QZCMDDLG_MOD::SelectFolder(folder, QString::fromLatin1(kInitialFolder),
                                    QStringLiteral("Seleccione Carpeta del Sistema"))) {
        Msg::box(QStringLiteral("Cancelado"), Msg::Information);
        return;
    }
    const QString dataFile = db::dataFilePath(folder.trimmed());
    const QString done = restoredMessage(dataFile); // before the database in use is closed
    QString why;
    if (!restoreFile(file, dataFile, why)) {
        Msg::box(QStringLiteral("No se restauraron los datos; quedan como estaban.\n%1").arg(why),
                 Msg::Critical);
        return;
    }
    Msg::box(done, Msg::Information);
    QZ_LOCFU_MOD::Terminate();
}

} // namespace

void Initialize() {}

void Execute(int16_t& mode) {
    Initialize();
    if (mode == 1) {
        save();
    } else {
        restore();
    }
}

bool saveCopy(db::Database& source, const QString& target, QString& message) {
    const QString copy = copyBeside(source, target, message);
    if (copy.isEmpty()) return false;
    // The copy is as sound as the database it was taken from: a damaged one is not kept
    // (an earlier backup stays as it was).
    if (!db::checkIntegrity(copy, message)) {
        removeCopy(copy);
        message = QStringLiteral("La base de datos del sistema está dañada: su copia no pasó la verificación "
                                 "de integridad. No se guardó la copia.");
        return false;
    }
    givePermissionsOf(source.path(), copy);
    if (int err = 0; !moveOver(copy, target, err)) {
        removeCopy(copy);
        message = cannotReplace(target, err);
        return false;
    }
    return true;
}

bool restoreFile(const QString& backup, const QString& dataFile, QString& message) {
    if (!db::isAppDatabaseFile(backup, message)) return false;
    if (sameFile(backup, dataFile)) {
        message = QStringLiteral("El archivo %1 es la base de datos del sistema en uso.").arg(shown(backup));
        return false;
    }
    db::Database source;
    if (!source.open(backup, db::Database::Mode::ReadOnly)) {
        message =
            QStringLiteral("No se puede abrir la copia %1.\n%2").arg(shown(backup), source.lastError().text);
        return false;
    }
    const QString copy = copyBeside(source, dataFile, message);
    source.close();
    if (copy.isEmpty()) return false;
    // What would be put in place is checked whole (its indexes against their tables too):
    // a damaged backup changes nothing.
    if (QString why; !db::checkIntegrity(copy, why)) {
        removeCopy(copy);
        message = db::damagedMessage(backup);
        return false;
    }

    // No other instance of the program may have the data file open while it is replaced:
    // it would go on writing to the replaced file, and what it wrote would be lost. The
    // database in use here holds the folder's lock shared as every instance does; it is
    // made exclusive, which succeeds only while no other instance holds it.
    db::Database* open = db::hasAppDb() && db::appDb().isOpen() && sameFile(db::appDb().path(), dataFile)
                             ? &db::appDb()
                             : nullptr;
    std::shared_ptr<db::FolderLock> lock = open ? open->folderLock() : nullptr;
    const bool ownLock = lock != nullptr;
    if (!lock) lock = std::make_shared<db::FolderLock>(dataFile);
    if (!lock->holdExclusive()) {
        removeCopy(copy);
        message =
            QStringLiteral("La base de datos %1 está abierta en otra sesión del aplicativo, en esta u otra "
                           "terminal. Cierre el aplicativo en las demás sesiones y vuelva a intentar.")
                .arg(shown(dataFile));
        return false;
    }
    // Back to what this instance held, when the file stays.
    const auto keepUsing = [&] {
        if (ownLock)
            lock->holdShared(0);
        else
            lock->release();
    };

    // The open database lets go of its file before the file is replaced.
    if (open) open->close();
    // A journal beside the file belongs to an unfinished change: replacing the file now
    // would hand that change to the restored data.
    if (QFileInfo::exists(dataFile + QStringLiteral("-journal"))) {
        removeCopy(copy);
        if (open) open->open(dataFile, db::Database::Mode::ReadWrite);
        keepUsing();
        message = QStringLiteral("La base de datos %1 está siendo modificada por otro usuario. Cierre el "
                                 "aplicativo en las demás terminales y vuelva a intentar.")
                      .arg(shown(dataFile));
        return false;
    }
    const QString previous = QFileInfo(dataFile).dir().filePath(QString::fromLatin1(kPreviousFileName));
    givePermissionsOf(dataFile, copy);
    const bool hadFile = QFileInfo::exists(dataFile);
    int err = 0;
    bool done = !hadFile || moveOver(dataFile, previous, err);
    if (done && !moveOver(copy, dataFile, err)) {
        done = false;
        if (hadFile) moveOver(previous, dataFile);
    }
    if (!done) {
        removeCopy(copy);
        message = cannotReplace(dataFile, err);
        if (open) open->open(dataFile, db::Database::Mode::ReadWrite);
        keepUsing();
        return false;
    }
    // The restored file is free for the next start at once.
    lock->release();
    return true;
}

} // namespace PSALVABASE_MOD
