#include "ui/shell/backup.h"

#include "core/messages.h"
#include "data/app_database.h"
#include "data/error_mapper.h"
#include "support/damaged_files.h"
#include "support/file_size_limit.h"
#include "support/test_database.h"
#include "ui/dialogs/chooser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using Dialogs::Choice;

namespace {

int agentsNamed(db::Database& db, const QString& agent) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM MAESTRO WHERE MaeAgente = ?"), {agent}).toInt();
}

int agentsIn(const QString& path, const QString& agent) {
    db::Database db;
    if (!db.open(path, db::Database::Mode::ReadOnly)) return -1;
    return agentsNamed(db, agent);
}

// The permission bits of a file, as chmod takes them.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

bool setMode(const QString& path, int bits) {
    return ::chmod(QFile::encodeName(path).constData(), mode_t(bits)) == 0;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database with agent S-0001 and its backup in `folder`; the backup's name (empty when
// the save failed).
QString agentAndBackup(support::TempDataFolder& data, const QTemporaryDir& folder) {
    const QString backup = QDir(folder.path()).filePath("QZ_DATABKP.MDB");
    QString why;
    if (!support::insertAgent(data.db(), {}) || !PSALVABASE_MOD::saveCopy(data.db(), backup, why)) return {};
    return backup;
}

} // namespace

class TstBackup : public QObject {
    Q_OBJECT
    int terminated = 0;
    std::unique_ptr<QTemporaryDir> home;
    QByteArray homeBefore;

    // The folder every dialog of the procedure opens on: C:\NOVAL, ~/NOVAL.
    QString novalFolder() const {
        return QFileInfo(QDir(home->path()).filePath("NOVAL")).canonicalFilePath();
    }

    static void run(int16_t mode) { PSALVABASE_MOD::Execute(mode); }

private slots:
    void init() {
        terminated = 0;
        QZ_LOCFU_MOD::setTerminateHandler([this] { ++terminated; });
        // A home folder of the test's own, holding the folder NOVAL that C:\NOVAL stands for.
        home = std::make_unique<QTemporaryDir>();
        homeBefore = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home->path()));
        QVERIFY(QDir(home->path()).mkdir(QStringLiteral("NOVAL")));
    }
    void cleanup() {
        QZ_LOCFU_MOD::setTerminateHandler(nullptr);
        qputenv("HOME", homeBefore);
        home.reset();
    }

    // Save, change the data, restore: the data is back as saved, the replaced file is kept
    // beside it and the program ends.
    void saveThenRestoreRoundTrips() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertAgent(data.db(), {}));
        QTemporaryDir copies;
        Msg::Scripted msg;
        Dialogs::ScriptedChooser chooser;

        // A folder chosen with trailing blanks is used without them.
        chooser.folders.push_back(Choice<QString>::chosen(copies.path() + QStringLiteral("  ")));
        run(1);
        QCOMPARE(msg.texts(), QStringList{"Datos Salvados"});
        QCOMPARE(chooser.folderRequests.at(0).title,
                 QStringLiteral("Seleccione una Carpeta para SALVAR DATOS DEL SISTEMA"));
        const QString backup = QDir(copies.path()).filePath("QZ_DATABKP.MDB");
        QString why;
        QVERIFY2(db::isAppDatabaseFile(backup, why), qPrintable(why));
        QCOMPARE(agentsIn(backup, "S-0001"), 1);
        QCOMPARE(QDir(copies.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"QZ_DATABKP.MDB"});

        // Changes after the save.
        support::Agent other;
        other.maeAgente = QStringLiteral("S-0002");
        QVERIFY(support::insertAgent(data.db(), other));
        QVERIFY(data.db().exec(QStringLiteral("DELETE FROM MAESTRO WHERE MaeAgente = 'S-0001'")));

        msg.clear();
        chooser.files.push_back(Choice<QString>::chosen(backup + QStringLiteral(" ")));
        chooser.folders.push_back(Choice<QString>::chosen(data.path()));
        run(2);
        QCOMPARE(msg.texts(),
                 (QStringList{"Para Restaurar la Base de Datos el aplicativo después se cerrará!",
                              "Datos Restaurados. El aplicativo se cerrará. Vuelva a ingresar!"}));
        for (const auto& shown : msg.shown)
            QCOMPARE(shown.style, int(Msg::OkOnly | Msg::Information));
        QCOMPARE(chooser.fileRequests.at(0).title, QStringLiteral("RESTAURACION DE DATOS DEL SISTEMA"));
        QVERIFY(chooser.fileRequests.at(0).filters.first().contains("MDB"));
        QCOMPARE(chooser.folderRequests.at(1).title, QStringLiteral("Seleccione Carpeta del Sistema"));
        QCOMPARE(QFileInfo(chooser.folderRequests.at(1).folder).canonicalFilePath(), novalFolder());
        QCOMPARE(terminated, 1);
        QVERIFY(!data.db().isOpen()); // closed before its file was replaced

        QCOMPARE(agentsIn(data.dbPath(), "S-0001"), 1);
        QCOMPARE(agentsIn(data.dbPath(), "S-0002"), 0);
        const QString previous = QDir(data.path()).filePath("QZ_DATA_ANTERIOR.MDB");
        QCOMPARE(agentsIn(previous, "S-0002"), 1);
        QCOMPARE(agentsIn(backup, "S-0001"), 1); // the backup itself is untouched
    }

    void cancelledDialogsRunNothing_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("fileChosen");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("save, folder cancelled") << 1 << false << QStringList{"Cancelado"};
        QTest::newRow("restore, file cancelled")
            << 2 << false
            << QStringList{"Para Restaurar la Base de Datos el aplicativo después se cerrará!", "Cancela"};
        QTest::newRow("restore, folder cancelled")
            << 2 << true
            << QStringList{"Para Restaurar la Base de Datos el aplicativo después se cerrará!", "Cancelado"};
    }
    void cancelledDialogsRunNothing() {
        QFETCH(int, mode);
        QFETCH(bool, fileChosen);
        QFETCH(QStringList, messages);
        support::TempDataFolder data;
        Msg::Scripted msg;
        Dialogs::ScriptedChooser chooser;
        if (fileChosen) chooser.files.push_back(Choice<QString>::chosen(data.dbPath()));
        run(int16_t(mode));
        QCOMPARE(msg.texts(), messages);
        for (const auto& shown : msg.shown) // information boxes with one OK button
            QCOMPARE(shown.style, int(Msg::OkOnly | Msg::Information));
        QCOMPARE(terminated, 0);
        QVERIFY(data.db().isOpen());
        // Every dialog opens on C:\NOVAL, which stands for the folder NOVAL of the home
        // folder, not on the data folder in use.
        for (const auto& r : chooser.folderRequests)
            QCOMPARE(QFileInfo(r.folder).canonicalFilePath(), novalFolder());
        for (const auto& r : chooser.fileRequests)
            QCOMPARE(QFileInfo(r.folder).canonicalFilePath(), novalFolder());
    }

    // A backup gets the permissions of the database it copies, and a restored database
    // those of the file it replaces (of a new file when it replaces none), so the other
    // users of a shared data folder keep their access.
    void permissionsAreKept_data() {
        QTest::addColumn<int>("bits"); // of the data file, as chmod takes them
        QTest::newRow("shared with the group") << 0660;
        QTest::newRow("readable by all") << 0644;
    }
    void permissionsAreKept() {
        QFETCH(int, bits);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(setMode(data.dbPath(), bits));
        QTemporaryDir copies;
        const QString backup = QDir(copies.path()).filePath("QZ_DATABKP.MDB");
        QString why;
        QVERIFY2(PSALVABASE_MOD::saveCopy(data.db(), backup, why), qPrintable(why));
        QCOMPARE(modeOf(backup), bits);

        QVERIFY(setMode(backup, 0600));
        QVERIFY2(PSALVABASE_MOD::restoreFile(backup, data.dbPath(), why), qPrintable(why));
        QCOMPARE(modeOf(data.dbPath()), bits);

        QTemporaryDir empty;
        const QString fresh = QDir(empty.path()).filePath("QZ_DATA.MDB");
        QVERIFY2(PSALVABASE_MOD::restoreFile(backup, fresh, why), qPrintable(why));
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(modeOf(fresh), int(0666 & ~mask));
    }

    // Restored into a folder that is not the data folder in use, the data is there and the
    // closing message says where, since the next start opens the data folder in use.
    void restoreIntoAnotherFolderSaysWhere() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        QTemporaryDir copies, other;
        const QString backup = QDir(copies.path()).filePath("QZ_DATABKP.MDB");
        QString why;
        QVERIFY(PSALVABASE_MOD::saveCopy(data.db(), backup, why));
        Msg::Scripted msg;
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(Choice<QString>::chosen(backup));
        chooser.folders.push_back(Choice<QString>::chosen(other.path()));
        run(2);
        QCOMPARE(
            msg.texts().value(1),
            QStringLiteral("Datos Restaurados en la carpeta %1, que no es la carpeta de datos en uso (%2). "
                           "El aplicativo se cerrará. Vuelva a ingresar!")
                .arg(QDir::toNativeSeparators(QFileInfo(other.path()).absoluteFilePath()),
                     QDir::toNativeSeparators(QFileInfo(data.dbPath()).absolutePath())));
        QCOMPARE(terminated, 1);
        QVERIFY(data.db().isOpen()); // the database in use was not touched
        QCOMPARE(agentsIn(QDir(other.path()).filePath("QZ_DATA.MDB"), "S-0001"), 1);
    }

    // A save that cannot write says so, never claims success and leaves no half-made file.
    void failedSaveIsToldAndLeavesNoFile() {
        support::TempDataFolder data;
        QTemporaryDir copies;
        Msg::Scripted msg;
        Dialogs::ScriptedChooser chooser;
        chooser.folders.push_back(Choice<QString>::chosen(QDir(copies.path()).filePath("no-existe")));
        run(1);
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY(msg.texts().at(0).startsWith("No se pudieron salvar los datos"));

        // The target name is taken by a folder: the copy cannot be put in place.
        QVERIFY(QDir(copies.path()).mkpath("QZ_DATABKP.MDB/x"));
        QString why;
        QVERIFY(!PSALVABASE_MOD::saveCopy(data.db(), QDir(copies.path()).filePath("QZ_DATABKP.MDB"), why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(QDir(copies.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // A file that is not a database of this application, or the database in use itself,
    // is refused: the data stays as it was, the database stays open, the program goes on.
    void refusedRestoreChangesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a database") << "text"
                                        << "no es una base de datos de este aplicativo";
        QTest::newRow("another application's database") << "foreign"
                                                        << "no es una base de datos de este aplicativo";
        QTest::newRow("the database in use") << "self"
                                             << "es la base de datos del sistema en uso";
        QTest::newRow("system folder missing") << "nofolder"
                                               << "No se puede escribir en la carpeta";
        QTest::newRow("another user's change under way") << "journal"
                                                         << "modificada por otro usuario";
        QTest::newRow("a damaged backup") << "damaged"
                                          << "está dañado";
        QTest::newRow("a backup whose index is out of step with its table") << "entries"
                                                                            << "está dañado";
        QTest::newRow("a backup cut short") << "cut"
                                            << "está dañado";
    }
    void refusedRestoreChangesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        QTemporaryDir elsewhere;
        QString chosen = QDir(elsewhere.path()).filePath("QZ_DATABKP.MDB");
        QString folder = data.path();
        if (kind == "text") {
            writeFile(chosen, "esto no es una base de datos\n");
        } else if (kind == "foreign") {
            db::Database other;
            QVERIFY(other.open(chosen, db::Database::Mode::Create));
            QVERIFY(other.exec("CREATE TABLE T (A INTEGER)"));
        } else if (kind == "self") {
            chosen = data.dbPath();
        } else {
            QString why;
            QVERIFY(PSALVABASE_MOD::saveCopy(data.db(), chosen, why));
            if (kind == "nofolder") folder = QDir(elsewhere.path()).filePath("no-existe");
            if (kind == "journal") writeFile(data.dbPath() + "-journal", QByteArray());
            if (kind == "damaged") QVERIFY(support::damageTablePage(chosen, "MAESTRO"));
            if (kind == "entries") QVERIFY(support::deleteRowBehindIndex(chosen, "IMAESTRO"));
            if (kind == "cut") {
                const QString sound = QDir(elsewhere.path()).filePath("sana.mdb");
                QVERIFY(QFile::rename(chosen, sound));
                QVERIFY(support::writeTruncatedCopy(sound, chosen));
            }
        }
        Msg::Scripted msg;
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(Choice<QString>::chosen(chosen));
        chooser.folders.push_back(Choice<QString>::chosen(folder));
        run(2);
        QCOMPARE(msg.shown.size(), 2);
        QVERIFY(msg.texts().at(1).startsWith("No se restauraron los datos"));
        QVERIFY2(msg.texts().at(1).contains(reason), qPrintable(msg.texts().at(1)));
        QCOMPARE(terminated, 0);
        QVERIFY(data.db().isOpen());
        QCOMPARE(agentsNamed(data.db(), "S-0001"), 1);
        QVERIFY(!QFile::exists(QDir(data.path()).filePath("QZ_DATA_ANTERIOR.MDB")));
        QFile::remove(data.dbPath() + "-journal");
        QCOMPARE(QDir(data.path()).entryList({"*.MDB*", ".QZ*"}, QDir::Files | QDir::Hidden),
                 QStringList{"QZ_DATA.MDB"});
    }

    // The database in use is damaged (a page overwritten, an index out of step with its
    // table): its copy is not kept, an earlier backup stays as it was, and no success is
    // claimed.
    void damagedDatabaseIsNotSaved_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a page overwritten") << "page";
        QTest::newRow("an index out of step with its table") << "entries";
    }
    void damagedDatabaseIsNotSaved() {
        QFETCH(QString, damage);
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        QTemporaryDir copies;
        const QString target = QDir(copies.path()).filePath("QZ_DATABKP.MDB");
        QString why;
        QVERIFY(PSALVABASE_MOD::saveCopy(data.db(), target, why)); // an earlier, sound backup
        const QByteArray earlier = bytesOf(target);
        data.db().close();
        if (damage == "page") QVERIFY(support::damageTablePage(data.dbPath(), "MAESTRO"));
        if (damage == "entries") QVERIFY(support::deleteRowBehindIndex(data.dbPath(), "IMAESTRO"));
        QVERIFY(data.db().open(data.dbPath()));

        Msg::Scripted msg;
        Dialogs::ScriptedChooser chooser;
        chooser.folders.push_back(Choice<QString>::chosen(copies.path()));
        run(1);
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY(msg.texts().at(0).startsWith("No se pudieron salvar los datos"));
        QVERIFY2(msg.texts().at(0).contains("dañada"), qPrintable(msg.texts().at(0)));
        QCOMPARE(bytesOf(target), earlier);
        QCOMPARE(QDir(copies.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"QZ_DATABKP.MDB"});
    }

    // Another instance of the program has the database open (here a second opening of the
    // data folder, as another start makes it): the restore is refused with the reason, and
    // both instances go on writing to the file they hold. Once the other one has closed,
    // the restore goes ahead.
    void restoreWaitsUntilNoOtherInstanceHasTheDatabase() {
        support::TempDataFolder data;
        QTemporaryDir elsewhere;
        const QString backup = agentAndBackup(data, elsewhere);
        QVERIFY(!backup.isEmpty());
        QString message;
        auto other = db::openDataFolder(data.path(), message);
        QVERIFY2(other, qPrintable(message));

        Msg::Scripted msg;
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(Choice<QString>::chosen(backup));
        chooser.folders.push_back(Choice<QString>::chosen(data.path()));
        run(2);
        QCOMPARE(msg.shown.size(), 2);
        QCOMPARE(msg.texts().at(1),
                 QStringLiteral(
                     "No se restauraron los datos; quedan como estaban.\nLa base de datos %1 está abierta "
                     "en otra sesión del aplicativo, en esta u otra terminal. Cierre el aplicativo en las "
                     "demás sesiones y vuelva a intentar.")
                     .arg(QDir::toNativeSeparators(data.dbPath())));
        QCOMPARE(terminated, 0);
        QVERIFY(data.db().isOpen());
        QVERIFY(!QFile::exists(QDir(data.path()).filePath("QZ_DATA_ANTERIOR.MDB")));
        QVERIFY(other->exec("DELETE FROM MAESTRO"));
        support::Agent second;
        second.maeAgente = QStringLiteral("S-0002");
        QVERIFY(support::insertAgent(data.db(), second));
        QCOMPARE(agentsNamed(*other, "S-0002"), 1);

        other.reset();
        msg.clear();
        chooser.files.push_back(Choice<QString>::chosen(backup));
        chooser.folders.push_back(Choice<QString>::chosen(data.path()));
        run(2);
        QCOMPARE(msg.texts().value(1),
                 QStringLiteral("Datos Restaurados. El aplicativo se cerrará. Vuelva a ingresar!"));
        QCOMPARE(terminated, 1);
        QCOMPARE(agentsIn(data.dbPath(), "S-0001"), 1);
        // The restored file is free at once for the next start.
        QVERIFY(db::openDataFolder(data.path(), message));
    }

    // A backup onto a full disk says so in Spanish and leaves no file.
    void backupOnAFullDiskSaysSo() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        QTemporaryDir copies;
        QString why;
        bool saved = true;
        {
            support::FileSizeLimit full(3 * 4096 + 100);
            saved = PSALVABASE_MOD::saveCopy(data.db(), QDir(copies.path()).filePath("QZ_DATABKP.MDB"), why);
        }
        QVERIFY(!saved);
        QCOMPARE(why, QStringLiteral("El disco está lleno: no hay espacio para grabar los datos."));
        QCOMPARE(QDir(copies.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // The replacement cannot be put in place: the database is opened again on its file and
    // nothing changed.
    void failedReplacementReopensTheDatabase() {
        support::TempDataFolder data;
        QTemporaryDir elsewhere;
        const QString backup = agentAndBackup(data, elsewhere);
        QVERIFY(!backup.isEmpty());
        QString why;
        QVERIFY(data.db().exec(QStringLiteral("DELETE FROM MAESTRO")));
        // The name of the kept copy is taken by a non-empty folder: the current file cannot move.
        QVERIFY(QDir(data.path()).mkpath("QZ_DATA_ANTERIOR.MDB/x"));
        QVERIFY(!PSALVABASE_MOD::restoreFile(backup, data.dbPath(), why));
        QVERIFY(why.contains("No se puede reemplazar"));
        QVERIFY(data.db().isOpen());
        QCOMPARE(agentsNamed(data.db(), "S-0001"), 0);
    }
};

QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
