// Start-up services without panels: the INI folders, picture names, objects opened by
// name, the data folder check, the open-panel count and the start itself.

#include "core/file_systems.h"
#include "core/messages.h"
#include "drawing/font_lookup.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/named_entries.h"
#include "ui/runtime/startup.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class TstStartup : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString home = QDir::homePath();

private slots:
    void init() {
        QZ_DISP_MOD::resetForTests();
        QZ_DISP_MOD::setEndAction([] {});
        qz_stdfu_mod::setProgramFolder(dir.path());
        QFile::remove(dir.filePath("noval.ini"));
    }

    void readIniPath_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        const QString prog = dir.path() + "/";
        QTest::newRow("no file") << QByteArray() << prog;
        QTest::newRow("no key") << QByteArray("[QZFiles]\nGraphPath=C:\\G\n") << prog;
        QTest::newRow("other section") << QByteArray("[Otra]\nDataPath=C:\\Datos\n") << prog;
        QTest::newRow("drive path") << QByteArray("[QZFiles]\nDataPath=C:\\Datos\n") << home + "/Datos/";
        QTest::newRow("trailing backslash kept")
            << QByteArray("[qzfiles]\r\ndatapath = C:\\NOVAL\\Datos\\ \r\n") << home + "/NOVAL/Datos/";
        QTest::newRow("empty value is the root") << QByteArray("[QZFiles]\nDataPath=\n") << home + "/";
        QTest::newRow("unix path") << QByteArray("[QZFiles]\nDataPath=/srv/noval\n")
                                   << QString("/srv/noval/");
        QTest::newRow("relative to the program")
            << QByteArray("[QZFiles]\nDataPath=datos\n") << prog + "datos/";
        QTest::newRow("windows-1252 text")
            << QByteArray("[QZFiles]\nDataPath=C:\\A\xf1o\n") << home + "/A\u00f1o/";
    }
    void readIniPath() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        if (!ini.isEmpty()) writeFile(dir.filePath("NOVAL.INI"), ini);
        QCOMPARE(qz_stdfu_mod::ReadIniPath(dir.path(), "DataPath"), expected);
        QFile::remove(dir.filePath("NOVAL.INI"));
    }

    void imagePath() {
        QDir(dir.path()).mkpath("graf");
        QZ_DISP_MOD::setGraphPath(dir.filePath("graf") + "/");
        QImage(4, 4, QImage::Format_RGB32).save(dir.filePath("graf/fondonoval.jpg"));
        QCOMPARE(qz_stdfu_mod::ImagePath("   "), QString());
        // A leading ".\" resolves in the pictures folder, whatever the case of the letters.
        QCOMPARE(qz_stdfu_mod::ImagePath(".\\fondonoval.JPG"), dir.filePath("graf/fondonoval.jpg"));
        QCOMPARE(qz_stdfu_mod::ImagePath(" fondonoval.jpg "), dir.filePath("graf/fondonoval.jpg"));
        QCOMPARE(qz_stdfu_mod::ImagePath("otro.jpg"), QString());
        // Pictures put in the folder, or taken away, while the program runs are seen.
        QImage(4, 4, QImage::Format_RGB32).save(dir.filePath("graf/Otro.jpg"));
        QCOMPARE(qz_stdfu_mod::ImagePath("otro.jpg"), dir.filePath("graf/Otro.jpg"));
        QFile::remove(dir.filePath("graf/fondonoval.jpg"));
        QCOMPARE(qz_stdfu_mod::ImagePath("FONDONOVAL.JPG"), QString());
        // A drive path is not put under the pictures folder.
        QCOMPARE(qz_stdfu_mod::ImagePath("C:\\fondonoval.jpg"), QString());

        // A folder unchanged for a while answers from its listing, and still sees a picture
        // put in or taken away afterwards.
        const QByteArray graf = QFile::encodeName(dir.filePath("graf"));
        const auto age = [&] {
            const timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, graf.constData(), old, 0), 0);
        };
        age();
        for (int i = 0; i < 2; ++i) { // the second time from the listing
            QCOMPARE(qz_stdfu_mod::ImagePath("OTRO.JPG"), dir.filePath("graf/Otro.jpg"));
            QCOMPARE(qz_stdfu_mod::ImagePath("Otro.jpg"), dir.filePath("graf/Otro.jpg"));
            QCOMPARE(qz_stdfu_mod::ImagePath("fondonoval.jpg"), QString());
        }
        QImage(4, 4, QImage::Format_RGB32).save(dir.filePath("graf/Fondonoval.jpg"));
        QCOMPARE(qz_stdfu_mod::ImagePath("fondonoval.jpg"), dir.filePath("graf/Fondonoval.jpg"));
        age();
        QCOMPARE(qz_stdfu_mod::ImagePath("fondonoval.jpg"), dir.filePath("graf/Fondonoval.jpg"));
        QFile::remove(dir.filePath("graf/Otro.jpg"));
        QCOMPARE(qz_stdfu_mod::ImagePath("otro.jpg"), QString());
    }

    void callObject() {
        Msg::Scripted msg;
        int opened = 0;
        QZ_DISP_MOD::registerObject("WACERCA", [&] { ++opened; });
        QZ_DISP_MOD::CallObject("WACERCA");
        QCOMPARE(opened, 1);
        QZ_DISP_MOD::CallObject("WAGENTES"); // a known name whose subsystem is not there
        QZ_DISP_MOD::CallObject("unoval");   // names are compared exactly
        QCOMPARE(msg.texts(), QStringList({"Opcion no disponible", " Error Calling unoval"}));
        QVERIFY(!QGuiApplication::overrideCursor()); // the hourglass went away
    }

    // Only the names of its table are opened by name: a panel registered under another name
    // (reached through its named entry) is not, and the name is told as not callable.
    void callObjectRunsOnlyItsTable() {
        Msg::Scripted msg;
        int opened = 0;
        for (const char* name : {"WOPERACIONES", "WDECLARACIONMENSUAL", "wacerca", "WACERCA "})
            QZ_DISP_MOD::registerObject(name, [&] { ++opened; });
        QZ_DISP_MOD::CallObject("WOPERACIONES");
        QZ_DISP_MOD::CallObject("WDECLARACIONMENSUAL");
        QZ_DISP_MOD::CallObject("wacerca");
        QZ_DISP_MOD::CallObject("WACERCA ");
        QCOMPARE(opened, 0);
        QCOMPARE(msg.texts(),
                 QStringList({" Error Calling WOPERACIONES", " Error Calling WDECLARACIONMENSUAL",
                              " Error Calling wacerca", " Error Calling WACERCA "}));
        for (const Msg::Scripted::Shown& shown : msg.shown)
            QCOMPARE(shown.style, int(Msg::OkOnly)); // OK button, no icon
        QVERIFY(!QGuiApplication::overrideCursor());
        // The same entries are still reached by their names as named entries.
        QVERIFY(QZ_DISP_MOD::callEntry<>("WDECLARACIONMENSUAL"));
        QCOMPARE(opened, 1);
    }

    // The shutdown's pause is a setting, 800 ms unless changed; with no pause the shutdown
    // still lets the pending events run once, every window hidden by then.
    void shutdownPauseIsASetting() {
        QCOMPARE(QZ_DISP_MOD::shutdownPause(), 800);
        QZ_DISP_MOD::setShutdownPause(0);
        QWidget window;
        window.show();
        bool ranWithWindowHidden = false;
        QTimer::singleShot(0, &window, [&] { ranWithWindowHidden = window.isHidden(); });
        QZ_DISP_MOD::AddOpenPanel(+1);
        QZ_DISP_MOD::AddOpenPanel(-1);
        QVERIFY(QZ_DISP_MOD::ended());
        QVERIFY(ranWithWindowHidden);
        QZ_DISP_MOD::resetForTests();
        QCOMPARE(QZ_DISP_MOD::shutdownPause(), 0); // kept for the tests that follow
    }

    void lastPanelEndsTheProgramAfterTheViewerCloses() {
        QStringList steps;
        int viewerChecks = 0;
        QZ_DISP_MOD::onShutdown([&] { steps << "database"; });
        QZ_DISP_MOD::onShutdown([&] { steps << "work database"; });
        QZ_DISP_MOD::setViewerAlive([&] { return ++viewerChecks < 2; });
        QZ_DISP_MOD::setEndAction([&] { steps << "end"; });
        QZ_DISP_MOD::AddOpenPanel(+1);
        QZ_DISP_MOD::AddOpenPanel(+1);
        QZ_DISP_MOD::AddOpenPanel(-1);
        QVERIFY(steps.isEmpty());
        QZ_DISP_MOD::AddOpenPanel(-1);
        QCOMPARE(steps, QStringList({"database", "work database", "end"}));
        QCOMPARE(viewerChecks, 2); // waited while the viewer was open
        QVERIFY(QZ_DISP_MOD::ended());
    }

    void endBeforeTheEventLoopRunsStillEndsIt() {
        // The main menu closing during its own start brings the count to 0 before the
        // program's event loop runs: the first loop that runs must end at once.
        QZ_DISP_MOD::setEndAction(nullptr);
        QZ_DISP_MOD::AddOpenPanel(+1);
        QZ_DISP_MOD::AddOpenPanel(-1);
        QVERIFY(QZ_DISP_MOD::ended());
        QTimer giveUp; // ends a loop that would otherwise run forever; gone with the test
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        giveUp.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void dataFolderThatCannotBeMadeIsTold() {
        writeFile(dir.filePath("afile"), "x");
        QVERIFY(QZ_DISP_MOD::checkDataFolder(dir.filePath("afile/datos")).startsWith("No se puede crear"));
        QVERIFY(QZ_DISP_MOD::checkDataFolder(dir.filePath("nueva/datos")).isEmpty());
        QVERIFY(QDir(dir.filePath("nueva/datos")).exists());
    }

    void dataFolderThatCannotBeWrittenIsTold() {
        // A folder that exists but takes no file, even for the superuser.
        if (!QDir("/proc/self").exists()) QSKIP("no /proc on this machine");
        QVERIFY(QZ_DISP_MOD::checkDataFolder("/proc/self/").startsWith("No se puede escribir en la carpeta"));
        QVERIFY(QZ_DISP_MOD::checkDataFolder(dir.path() + "/").isEmpty());
        QCOMPARE(QDir(dir.path()).entryList({"noval_*"}, QDir::Files), QStringList()); // no probe left
    }

    void startWithoutUsableDataFolderEnds() {
        Msg::Scripted msg;
        writeFile(dir.filePath("afile"), "x");
        writeFile(dir.filePath("noval.ini"),
                  "[QZFiles]\nDataPath=" + dir.filePath("afile/datos").toUtf8() + "\n");
        QVERIFY(!QZ_DISP_MOD::Main());
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY(msg.texts().first().contains("No se puede crear la carpeta de datos"));
        QCOMPARE(msg.shown.first().style, Msg::OkOnly | Msg::Critical);
    }

    void startWithUnusableDatabaseEnds_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("told");
        QTest::newRow("foreign file") << false << "QZ_DATA.MDB";
        QTest::newRow("folder in its place") << true << "no es un archivo de base de datos";
    }
    void startWithUnusableDatabaseEnds() {
        QFETCH(bool, folder);
        QFETCH(QString, told);
        Msg::Scripted msg;
        const QString data = dir.filePath(QString("mala%1").arg(folder));
        QDir().mkpath(data);
        if (folder) {
            QDir().mkpath(data + "/QZ_DATA.MDB");
        } else {
            writeFile(data + "/QZ_DATA.MDB", "no es una base de datos");
        }
        writeFile(dir.filePath("noval.ini"), "[QZFiles]\nDataPath=" + data.toUtf8() + "\n");
        bool menuCalled = false;
        QZ_DISP_MOD::registerObject("UNOVAL", [&] { menuCalled = true; });
        QVERIFY(!QZ_DISP_MOD::Main());
        QVERIFY(!menuCalled);
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY2(msg.texts().first().contains(told), qPrintable(msg.texts().first()));
        QVERIFY(msg.texts().first().endsWith("El programa termina."));
        QCOMPARE(msg.shown.first().style, Msg::OkOnly | Msg::Critical);
        QVERIFY(!QGuiApplication::overrideCursor()); // no hourglass left behind the message
    }

    void startOpensTheDatabaseAndCallsTheMainMenu() {
        Msg::Scripted msg;
        writeFile(dir.filePath("noval.ini"), "[QZFiles]\nDataPath=" + dir.filePath("datos").toUtf8() +
                                                 "\nGraphPath=" + dir.filePath("graf").toUtf8() + "\n");
        int counted = -1;
        QZ_DISP_MOD::registerObject("UNOVAL", [&] { counted = QZ_DISP_MOD::openPanelCount(); });
        auto main = QZ_DISP_MOD::Main();
        QVERIFY(main);
        QVERIFY(msg.shown.isEmpty());
        QVERIFY(QFile::exists(dir.filePath("datos/QZ_DATA.MDB")));
        QCOMPARE(QZ_DISP_MOD::graphPath(), dir.filePath("graf") + "/");
        QCOMPARE(counted, 1); // the start counts itself around the main menu's call
        QVERIFY(main->isMaximized() || main->isVisible());
        // The main menu returned without counting itself: the count went back to 0.
        QVERIFY(QZ_DISP_MOD::ended());
    }

    // A network file system by the type number the system gives, or by the mount table's
    // name for a FUSE one; a local one is no network share.
    void networkFileSystems_data() {
        QTest::addColumn<quint64>("magic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("network");
        QTest::newRow("NFS") << quint64(0x6969) << "nfs4"
                             << "NFS";
        QTest::newRow("SMB") << quint64(0x517B) << "smbfs"
                             << "SMB";
        QTest::newRow("SMB2") << quint64(0xFE534D42) << "smb3"
                              << "SMB2";
        QTest::newRow("CIFS") << quint64(0xFF534D42) << "cifs"
                              << "CIFS";
        QTest::newRow("SSHFS through FUSE") << quint64(0x65735546) << "fuse.sshfs"
                                            << "SSHFS";
        QTest::newRow("NFS, type number not read") << quint64(0) << "nfs"
                                                   << "NFS";
        QTest::newRow("another FUSE file system") << quint64(0x65735546) << "fuse.encfs"
                                                  << "";
        QTest::newRow("ext4") << quint64(0xEF53) << "ext4"
                              << "";
        QTest::newRow("tmpfs") << quint64(0x01021994) << "tmpfs"
                               << "";
        QTest::newRow("nothing known") << quint64(0) << ""
                                       << "";
    }
    void networkFileSystems() {
        QFETCH(quint64, magic);
        QFETCH(QString, name);
        QFETCH(QString, network);
        QCOMPARE(file_systems::networkName({magic, name}), network);
    }

    // This machine's own temporary folder is read as a local disk.
    void theSystemTellsTheFileSystem() {
        const file_systems::FileSystemType type = file_systems::typeOf(dir.path());
        QVERIFY(type.magic != 0);
        QVERIFY(file_systems::networkShareNote(dir.path()).isEmpty());
    }

    // The start says once, in the status bar, which faces this machine lacks and that the
    // data folder lies on a network share; one note holds both, and the start goes on.
    void theStartNotesMissingFacesAndANetworkShare_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QStringList>("said");
        const QStringList free{"Carlito", "Liberation Sans", "Liberation Mono", "DejaVu Sans"};
        const QString carlito = "Falta la fuente Carlito (se usa DejaVu Sans).";
        const QString share =
            "Carpeta de datos en una unidad de red (NFS): la base puede dañarse; use un disco local.";
        QTest::newRow("nothing to say") << free << false << QStringList();
        QTest::newRow("Carlito missing") << QStringList{"Liberation Sans", "Liberation Mono", "DejaVu Sans"}
                                         << false << QStringList{carlito};
        QTest::newRow("on a network share") << free << true << QStringList{share};
        QTest::newRow("both") << QStringList{"Liberation Sans", "Liberation Mono", "DejaVu Sans"} << true
                              << QStringList{carlito, share};
        QTest::newRow("only DejaVu Sans") << QStringList{"DejaVu Sans"} << false
                                          << QStringList{"Faltan las fuentes Carlito, Liberation Sans, "
                                                         "Liberation Mono (se usa DejaVu Sans)."};
    }
    void theStartNotesMissingFacesAndANetworkShare() {
        QFETCH(QStringList, installed);
        QFETCH(bool, network);
        QFETCH(QStringList, said);
        Msg::Scripted msg;
        writeFile(dir.filePath("noval.ini"), "[QZFiles]\nDataPath=" + dir.filePath("datos").toUtf8() + "\n");
        const FontLookup::InstalledForTests faces(installed);
        QStringList probed;
        file_systems::setProbe([&](const QString& folder) {
            probed << folder;
            return network ? file_systems::FileSystemType{file_systems::kNfsMagic, "nfs"}
                           : file_systems::FileSystemType{0xEF53, "ext4"};
        });
        QZ_DISP_MOD::registerObject("UNOVAL", [] {}); // the start ends as the menu returns
        auto main = QZ_DISP_MOD::Main();
        file_systems::setProbe(nullptr);
        QVERIFY(main);
        QVERIFY(msg.shown.isEmpty()); // said in the status bar, not in a box
        QCOMPARE(probed, QStringList{QDir::cleanPath(dir.filePath("datos"))});
        const QString note = main->startNote();
        for (const QString& part : said)
            QVERIFY2(note.contains(part), qPrintable(note));
        QCOMPARE(note.isEmpty(), said.isEmpty());
        auto* shown = main->findChild<QLabel*>("QzStatusNote");
        QVERIFY(shown);
        QCOMPARE(shown->isVisibleTo(main.get()), !said.isEmpty());
    }

    void fontsMapToTheFreeFamilies_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("expected");
        QTest::newRow("calibri") << "Calibri"
                                 << "Carlito";
        QTest::newRow("arial") << "Arial"
                               << "Liberation Sans";
        QTest::newRow("ms sans serif") << "MS Sans Serif"
                                       << "Liberation Sans";
        QTest::newRow("tahoma") << "tahoma"
                                << "Liberation Sans";
        QTest::newRow("courier new") << "Courier New"
                                     << "Liberation Mono";
        QTest::newRow("unknown") << "Wingdings"
                                 << "DejaVu Sans";
    }
    void fontsMapToTheFreeFamilies() {
        QFETCH(QString, family);
        QFETCH(QString, expected);
        QCOMPARE(mapFontFamily(family), expected);
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
