// The main menu and the about windows on an offscreen main window over a temporary
// database: the version shown, the menu and toolbar, the commands and buttons, the about
// panels and the close.

#include "app/about_panels.h"
#include "app/app_objects.h"
#include "app/unoval.h"

#include "core/clock.h"
#include "core/messages.h"
#include "data/app_database.h"
#include "data/work_database.h"
#include "deeds/panels/deed_list_calls.h"
#include "reference/locality_users.h"
#include "reference/panels/reference_rows.h"
#include "support/drawn_text.h"
#include "support/panel_driving.h"
#include "support/test_database.h"
#include "ui/dialogs/chooser.h"
#include "ui/menus/default_menu.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/tool_bar.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/named_entries.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

using support::drawn::screenshot;
using support::drive::chooseAction;
using support::drive::click;
using support::drive::menuItem;

namespace {

QString text(QWidget* panel, const char* name) {
    auto* edit = panel ? panel->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
    return edit ? edit->text() : QStringLiteral("<none>");
}

void addVersionRow(db::Database& db, int nro, qint64 versionRaw, const QString& date) {
    QVERIFY(db.exec("INSERT INTO SISTEMA (SistemaNro, SistemaVs, SistemaFecAct) VALUES (?, ?, ?)",
                    {nro, versionRaw, date}));
}

// Whether the catalogue has its index by concept (IOPER1); a read that fails fails the test.
bool hasConceptIndex(db::Database& db) {
    db::Error error;
    const std::optional<QStringList> indexes = db.indexes(QStringLiteral("OPERA"), error);
    if (!indexes) QTest::qFail(qPrintable(error.text), __FILE__, __LINE__);
    return indexes && indexes->contains(QStringLiteral("IOPER1"));
}

QStringList menuTitles(QMainWindow* main) {
    QStringList titles;
    for (QAction* a : main->menuBar()->actions())
        if (a->isVisible() && a->menu() && !a->text().trimmed().isEmpty()) titles << a->text();
    return titles;
}

// Opens the panel `name` with `open` and runs `inside` on it (a modal panel's call waits
// meanwhile).
void through(const char* name, const std::function<void()>& open,
             const std::function<void(QzPanel*)>& inside) {
    support::drive::through(name, open, [&inside](QzPanel& p) { inside(&p); });
}

// A stand-in for the agent list: a non-modal panel that counts itself as open.
class AGENTLIST : public QzPanelOf<AGENTLIST> {
public:
    AGENTLIST()
        : QzPanelOf(PanelSetup{.name = "AGENTLIST",
                               .caption = "Agentes",
                               .mode = CallMode::NonModal,
                               .menu = MenuMode::Hidden,
                               .width = 4000,
                               .height = 3000}) {}
};

} // namespace

class TstMainMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<MainForm> main;
    std::unique_ptr<support::TempDataFolder> data;
    QTemporaryDir program;
    int ended = 0;

    UNOVAL* mainMenu() { return static_cast<UNOVAL*>(QzPanel::loadedPanel("UNOVAL")); }

    void openMainMenu() {
        QZ_DISP_MOD::CallObject("UNOVAL");
        QVERIFY(mainMenu());
    }

private slots:
    void initTestCase() {
        QZ_DISP_MOD::setShutdownPause(0);
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        qz_stdfu_mod::setProgramFolder(program.path());
        main = std::make_unique<MainForm>();
        main->resize(1024, 768);
        main->show();
    }
    void init() {
        QZ_DISP_MOD::resetForTests();
        ended = 0;
        QZ_DISP_MOD::setEndAction([this] { ++ended; });
        Menus::setBuiltMenuName(QString());
        Menus::setBuiltToolbarName(QString());
        AppObjects::registerAll();
        data = std::make_unique<support::TempDataFolder>();
        QVERIFY(data->ok());
    }
    void cleanup() {
        for (QzPanel* p : QzPanel::loadedPanels())
            p->unload(CloseReason::MainWindow);
        if (WQZABOUT::instance()) WQZABOUT::instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data.reset();
        QFile::remove(program.filePath("noval.ini"));
    }
    void cleanupTestCase() {
        main.reset();
        Clock::reset();
    }

    void opensWithItsMenuButtonsAndVersion() {
        openMainMenu();
        UNOVAL* menu = mainMenu();
        QVERIFY(menu->isOpen());
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 1);
        QCOMPARE(text(menu, "edtQZVVs"), QStringLiteral("1.10"));
        for (const char* b : {"qzBtn4", "qzBtn6", "qzBtn5"})
            QVERIFY(menu->findChild<QPushButton*>(b)->isVisible());
        QCOMPARE(menu->findChild<QPushButton*>("qzBtn4")->text(), QStringLiteral("&Datos del Agente"));
        QCOMPARE(menuTitles(main.get()), (QStringList{"&Archivo", "Cons&ultas", "&Mantenimiento", "&Ayuda"}));
        QZMenuBar& bar = QZMenuBar::shared();
        QCOMPARE(bar.ItemCount(), 18);
        QCOMPARE(bar.ItemTotal(), 15);
        QCOMPARE(bar.CurrentForm, QStringLiteral("UNOVAL"));
        QCOMPARE(bar.entry(9).caption, QStringLiteral("Tabla de Días No Laborables"));
        QCOMPARE(bar.entry(9).id, QStringLiteral("Id_tabla_de_das_no_laborables"));
        // The toolbar's two buttons are built, but the toolbar stays hidden.
        QVERIFY(QZToolBar::shared().button("Id_contribuyentes"));
        QVERIFY(QZToolBar::shared().button("Qz_about"));
        QVERIFY(main->toolBar()->isHidden());

        // A second call while it is open changes nothing.
        UNOVAL::QZObjDsp();
        QCOMPARE(QzPanel::loadedPanels().size(), 1);
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 1);

        screenshot(main.get(), "main_menu");
    }

    // The version of the last row numbered above 0; the upgrade at start stamps row 11.
    void showsTheVersionOfTheLastRow_data() {
        QTest::addColumn<int>("nro");
        QTest::addColumn<qint64>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rows 10 and 11") << 10 << qint64(10000) << "1.10";
        QTest::newRow("a later row 12") << 12 << qint64(20500) << "2.05";
        // The field's four-character limit is on typing; the version is shown whole.
        QTest::newRow("a two-digit version") << 12 << qint64(125000) << "12.50";
    }
    void showsTheVersionOfTheLastRow() {
        QFETCH(int, nro);
        QFETCH(qint64, version);
        QFETCH(QString, shown);
        addVersionRow(data->db(), nro, version, "2023-01-01");
        openMainMenu();
        QCOMPARE(text(mainMenu(), "edtQZVVs"), shown);
    }

    // Entries of subsystems not built yet answer "Opcion no disponible"; registered ones are
    // opened by name with the main menu waiting meanwhile.
    void commandsOpenPanelsByName() {
        Msg::Scripted msg;
        QStringList opened;
        bool waited = true;
        QZ_DISP_MOD::registerObject("WPADRON", [&] {
            opened << "WPADRON";
            waited = waited && mainMenu()->isWaiting();
        });
        QZ_DISP_MOD::registerObject("WAGENTES", [&] { opened << "WAGENTES"; });
        QZ_DISP_MOD::registerObject("WDECLARACIONMENSUAL", [&] { opened << "WDECLARACIONMENSUAL"; });
        // Two entries whose panels are not installed here.
        QZ_DISP_MOD::uninstallEntry("WLOCALIDAD");
        QZ_DISP_MOD::uninstallEntry("WCONSULTANOMENCLADOR");
        openMainMenu();
        main->routeCommand("Id_contribuyentes");
        main->routeCommand("Id_localidades");
        main->routeCommand("Id_nomenclador_de_actividades");
        click(mainMenu(), "qzBtn4");
        click(mainMenu(), "qzBtn6");
        QCOMPARE(opened, (QStringList{"WPADRON", "WAGENTES", "WDECLARACIONMENSUAL"}));
        QVERIFY(waited);
        QCOMPARE(msg.texts(), QStringList(2, "Opcion no disponible"));
        QVERIFY(!mainMenu()->isWaiting());
        QCOMPARE(text(mainMenu(), "edtQZVVs"), QStringLiteral("1.10"));
    }

    // The manual is handed to the desktop without waiting; when it is missing, the user is
    // told so.
    void manualOpensOnlyWhenPresent() {
        Msg::Scripted msg;
        QList<QUrl> opened;
        clsQZShell::setOpener([&](const QUrl& u) {
            opened << u;
            return true;
        });
        openMainMenu();
        const QString wasCurrent = QDir::currentPath();
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        QAction* manualItem = menuItem(main.get(), "&Ayuda", "Manual del Usuario");
        chooseAction(manualItem);
        QVERIFY(opened.isEmpty());
        const QStringList missing{"No se encuentra el Manual del Usuario: falta el archivo MANUAL.pdf en la "
                                  "carpeta de trabajo y en la del programa."};
        QCOMPARE(msg.texts(), missing);
        QVERIFY(mainMenu()->isOpen());
        // With MANUAL.pdf in the working folder, that file is handed to the desktop.
        QFile manual(work.filePath("MANUAL.pdf"));
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.close();
        chooseAction(manualItem);
        QDir::setCurrent(wasCurrent);
        clsQZShell::setOpener(nullptr);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath())});
        QCOMPARE(msg.texts(), missing); // nothing more said
    }

    void backupFromTheMenu() {
        Msg::Scripted msg;
        Dialogs::ScriptedChooser chooser; // every dialog cancelled
        openMainMenu();
        for (const char* item : {"Salvar Datos del Sistema", "Restaurar Datos del Sistema"}) {
            QAction* a = menuItem(main.get(), "&Mantenimiento", QString::fromUtf8(item));
            chooseAction(a);
        }
        QCOMPARE(
            msg.texts(),
            (QStringList{"Cancelado", "Para Restaurar la Base de Datos el aplicativo después se cerrará!",
                         "Cancela"}));
        QCOMPARE(chooser.folderRequests.size(), 1);
        QCOMPARE(chooser.fileRequests.size(), 1);
        QVERIFY(mainMenu()->isOpen());
    }

    // "&Acerca de" opens the application's about panel and waits for it; the toolbar's
    // about button (a standard command) opens the runtime's about box, which returns at once.
    void aboutPanelsFromTheMenu() {
        openMainMenu();
        QString version, date, closeTip = QStringLiteral("<none>");
        bool callerWaiting = false;
        bool menuHidden = false;
        QAction* acerca = menuItem(main.get(), "&Ayuda", "&Acerca de");
        through(
            "WACERCA", [&] { chooseAction(acerca); },
            [&](QzPanel* about) {
                menuHidden = main->menuBar()->isHidden();
                version = text(about, "edtQZVVs");
                date = text(about, "edtQZVSistemafecact");
                callerWaiting = mainMenu()->isWaiting() && !mainMenu()->subWindow()->isEnabled();
                closeTip = about->findChild<QAbstractButton*>("qzBtn18")->toolTip();
                screenshot(main.get(), "about_panel");
                click(about, "qzBtn18");
            });
        QCOMPARE(version, QStringLiteral("1.1"));
        QCOMPARE(date, QStringLiteral("15/03/2024"));
        QCOMPARE(closeTip, QString()); // the close button has no tooltip
        QVERIFY(callerWaiting);
        QVERIFY(!QzPanel::loadedPanel("WACERCA"));
        QVERIFY(mainMenu()->subWindow()->isEnabled());
        // The about panel showed no menu; the main menu's comes back with it.
        QVERIFY(menuHidden);
        QCOMPARE(menuTitles(main.get()), (QStringList{"&Archivo", "Cons&ultas", "&Mantenimiento", "&Ayuda"}));

        chooseAction(QZToolBar::shared().button("Qz_about"));
        WQZABOUT* box = WQZABOUT::instance();
        QVERIFY(box && box->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor()); // no hourglass left over the box
        QCOMPARE(box->findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version 1.10.0"));
        QVERIFY(mainMenu()->isOpen()); // nothing waits for the about box
        screenshot(box, "about_box");
        Msg::Scripted msg;
        click(box, "cmdSysInfo");
        QCOMPARE(msg.texts(), QStringList{"Información del Sistema no disponible"});
        // A second "Qz_about" brings the same box forward.
        main->routeCommand("Qz_about");
        QCOMPARE(WQZABOUT::instance(), box);
    }

    // The runtime's about box as designed: its two buttons at their places and sizes, their
    // captions whole there (made smaller where the face is wider), and the etched rule: a
    // grey line with a white line of two pixels under it.
    void theAboutBoxAsDesigned() {
        main->routeCommand("Qz_about");
        WQZABOUT* box = WQZABOUT::instance();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->findChild<QPushButton*>("cmdOK")->geometry(), QRect(283, 175, 84, 23));
        QCOMPARE(box->findChild<QPushButton*>("cmdSysInfo")->geometry(), QRect(284, 205, 83, 23));
        QCOMPARE(support::drive::cutTexts(box), QStringList());
        const QImage picture = box->grab().toImage();
        const QColor grey(128, 128, 128), white(Qt::white);
        for (int x : {16, 200, 362}) {
            QCOMPARE(QColor(picture.pixel(x, 122)), box->palette().color(QPalette::Window));
            QCOMPARE(QColor(picture.pixel(x, 123)), grey);
            QCOMPARE(QColor(picture.pixel(x, 124)), white);
            QCOMPARE(QColor(picture.pixel(x, 125)), white);
            QCOMPARE(QColor(picture.pixel(x, 126)), box->palette().color(QPalette::Window));
        }
        box->close();
    }

    void aboutVersionText() { QCOMPARE(WQZABOUT::versionText(1, 0, 0), QStringLiteral("Version 1.0.0")); }

    // Rows numbered 0, 5 and 11: version and date of row 11; only row 0: 0.0 and no date.
    void aboutShowsTheLastRowAboveZero_data() {
        QTest::addColumn<bool>("onlyRowZero");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("date");
        QTest::newRow("rows 0, 5 and 11") << false << "1.1"
                                          << "15/03/2024";
        QTest::newRow("only row 0") << true << "0.0"
                                    << "";
    }
    void aboutShowsTheLastRowAboveZero() {
        QFETCH(bool, onlyRowZero);
        QFETCH(QString, version);
        QFETCH(QString, date);
        if (onlyRowZero) QVERIFY(data->db().exec("DELETE FROM SISTEMA"));
        addVersionRow(data->db(), 0, 10000, "2010-01-01");
        if (!onlyRowZero) addVersionRow(data->db(), 5, 10500, "2015-01-01");
        QString shown[2];
        QString afterRefresh;
        through(
            "WACERCA", [&] { WACERCA::QZObjDsp(); },
            [&](QzPanel* about) {
                shown[0] = text(about, "edtQZVVs");
                shown[1] = text(about, "edtQZVSistemafecact");
                // The refresh command shows the same values without reading the table again.
                data->db().exec("DELETE FROM SISTEMA");
                about->QZMoveMnu(4);
                afterRefresh = text(about, "edtQZVVs");
                QTest::keyClick(about, Qt::Key_Escape);
            });
        QCOMPARE(shown[0], version);
        QCOMPARE(shown[1], date);
        QCOMPARE(afterRefresh, version);
        QVERIFY(!QzPanel::loadedPanel("WACERCA"));
    }

    // Enter in either field moves on to the next control; a letter typed into the version
    // changes nothing.
    void aboutFieldsTakeEnterAsTab() {
        QString afterLetter;
        QStringList focusAfterEnter;
        through(
            "WACERCA", [&] { WACERCA::QZObjDsp(); },
            [&](QzPanel* about) {
                QApplication::setActiveWindow(main.get());
                auto* version = about->findChild<QLineEdit*>("edtQZVVs");
                auto* date = about->findChild<QLineEdit*>("edtQZVSistemafecact");
                version->setFocus();
                QTest::keyClick(version, Qt::Key_A);
                afterLetter = version->text();
                for (QLineEdit* field : {version, date}) {
                    field->setFocus();
                    QTest::keyClick(field, Qt::Key_Return);
                    QWidget* f = about->focusWidget();
                    focusAfterEnter << (f ? f->objectName() : QString());
                }
                QTest::keyClick(about->focusWidget(), Qt::Key_Escape);
            });
        QCOMPARE(afterLetter, QStringLiteral("1.1"));
        QCOMPARE(focusAfterEnter, (QStringList{"edtQZVSistemafecact", "qzBtn18"}));
        QVERIFY(!QzPanel::loadedPanel("WACERCA"));
    }

    // The contacts come from the INI file; a label opens a new mail only to a plain address.
    void contactsOpenMailFromTheSettings() {
        QFile ini(program.filePath("noval.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Contacto]\nNombre1=Mesa de Ayuda\nCorreo1=mesa@example.org\n"
                  "Nombre2=Otro\nCorreo2=otro@example.org?attach=/etc/passwd\n");
        ini.close();
        QList<QUrl> opened;
        clsQZShell::setOpener([&](const QUrl& u) {
            opened << u;
            return true;
        });
        QString names[2];
        through(
            "WACERCA", [&] { WACERCA::QZObjDsp(); },
            [&](QzPanel* about) {
                names[0] = about->findChild<QLabel*>("Veo")->text();
                names[1] = about->findChild<QLabel*>("Veo1")->text();
                click(about, "Veo");
                click(about, "Veo1");
                QTest::keyClick(about, Qt::Key_Escape);
            });
        clsQZShell::setOpener(nullptr);
        QCOMPARE(names[0], QStringLiteral("Mesa de Ayuda"));
        QCOMPARE(names[1], QStringLiteral("Otro"));
        QCOMPARE(opened, QList<QUrl>{QUrl("mailto:mesa@example.org")});
        // Without settings: neutral names and no address.
        QVERIFY(QFile::remove(program.filePath("noval.ini")));
        QCOMPARE(WACERCA::contact(1).name, QStringLiteral("Consultas Generales"));
        QCOMPARE(WACERCA::contact(1).address, QString());
    }

    // The deed list is opened by name, modal over the main menu, and closes again.
    // Every panel, form and procedure that one subsystem opens in another by name is
    // installed at start: none answers "Opcion no disponible" in the running program.
    void everyNamedEntryIsInstalledAtStart() {
        const QStringList names{"WAGENTES",
                                "WDATOS",
                                "WELIMINAAGENTE",
                                "WPADRON",
                                "WDATOSCONTRIB",
                                "WLOCALIDAD",
                                "TLOCALIDAD",
                                "WFERIADOS",
                                "WVENCIMIENTOS",
                                "TVENAGENTE",
                                "WQZ00J0",
                                "PIMPORTAFERIADOS",
                                "WCONSULTANOMENCLADOR",
                                "WVERTODOS",
                                "RNOMENCLA",
                                "PIMPORTANOMEN",
                                "WDECLARACIONMENSUAL",
                                "WNUEVADECLA",
                                "WGENERAR",
                                "WPAGOSADELANTADOS",
                                "WCARGAPAGO",
                                "WOPERACIONES",
                                "WNUEVAPERCEPCION",
                                "WNUEVAPERCEPCIONEXTRA",
                                "WMODFICAPERCEPCION",
                                "WBIS",
                                "WNUEVAOPERA",
                                "WNUEVAOPERAEXTRA",
                                "WVISUALIZAOPERA",
                                "WPERCIBE",
                                "WPARTIDAINMOBILIARIA",
                                "WPARTIDAINMOBI2",
                                "RCONSTANCIA_MOD",
                                "PACTUALCONSTANCIA_MOD",
                                "RDDJJ_MOD",
                                "RDETALLE_MOD",
                                "RPAGOADELANTADO_MOD",
                                "PACTUALDECLARA_MOD"};
        QStringList missing;
        for (const QString& name : names)
            if (!QZ_DISP_MOD::isRegistered(name)) missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QVERIFY2(deed_list::missingCalls().isEmpty(), qPrintable(deed_list::missingCalls().join(", ")));
    }

    // What a subsystem asks of one above it through a small interface of its own is handed
    // in at start too: the deed list's reads of the declarations, the agents the due-date
    // panel lists, and the register's tables that keep a locality from being deleted.
    void everyInterfaceIsInstalledAtStart() {
        const deed_list::DeclarationReads& reads = deed_list::declarationReads();
        QCOMPARE(reads.table, QString("DECLARA"));
        QVERIFY(reads.dueDate && reads.periodsOf);
        QCOMPARE(reference::agentRegister().table, QString("MAESTRO"));
        QStringList tables;
        for (const reference::LocalityUser& u : reference::localityUsers()) {
            QVERIFY(u.inLocality);
            tables << u.table;
        }
        QCOMPARE(tables, QStringList({"Padron", "Maestro"}));
    }

    void deedListOpensByName() {
        openMainMenu();
        QVERIFY(QZ_DISP_MOD::isRegistered("WOPERACIONES"));
        bool opened = false;
        through(
            "WOPERACIONES", [&] { QZ_DISP_MOD::callEntry<>("WOPERACIONES"); },
            [&](QzPanel* list) {
                opened = true;
                QVERIFY(!mainMenu()->subWindow()->isEnabled());
                list->unload(CloseReason::Code);
            });
        QVERIFY(opened);
        QVERIFY(!QzPanel::loadedPanel("WOPERACIONES"));
        QVERIFY(mainMenu()->subWindow()->isEnabled());
    }

    // When the last panel closes, the work database of the lists is closed and its file removed.
    void shutdownClosesTheWorkDatabase() {
        AppObjects::registerShutdownSteps();
        QVERIFY(qz_stdfu_mod::TempDatabase(1));
        const QString file = WorkDatabase::instance().fileName();
        QVERIFY(QFile::exists(file));
        openMainMenu();
        click(mainMenu(), "qzBtn5");
        QCOMPARE(ended, 1);
        QVERIFY(!WorkDatabase::instance().isOpen());
        QVERIFY(!QFile::exists(file));
    }

    // An upgrade at start that fails (here on a full disk) is told with its cause, and the
    // program ends instead of running on the old layout; the file stays as it was.
    void failedUpgradeEndsTheProgram() {
        db::Database& d = data->db();
        QVERIFY(d.exec("DROP INDEX IOPER1"));
        QVERIFY(d.exec("VACUUM"));
        QVERIFY(d.exec("PRAGMA max_page_count = " + d.scalar("PRAGMA page_count").toString()));
        Msg::Scripted msg;
        QZ_DISP_MOD::CallObject("UNOVAL");
        const QString told =
            QStringLiteral("No se pudo actualizar la base de datos %1 a la versión 1.10 (al "
                           "actualizar IOPER1): el disco está lleno: no hay espacio para grabar "
                           "los datos.\nLa base de datos quedó como estaba.\nEl programa termina.");
        QCOMPARE(msg.texts(), QStringList{told.arg(QDir::toNativeSeparators(data->dbPath()))});
        QCOMPARE(msg.shown.first().style, Msg::OkOnly | Msg::Critical);
        QVERIFY(!mainMenu());
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 0);
        QCOMPARE(ended, 1);
        QVERIFY(!hasConceptIndex(d));
    }

    // A file whose deeds repeat a key (an older version's key let them in) cannot have
    // that key made unique: the start goes on quietly on the old key, with the rest of the
    // upgrade made, rather than end at every start over rows the user cannot reach.
    void keyThatRowsKeepFromBeingMadeLetsTheStartGoOn() {
        db::Database& d = data->db();
        QVERIFY(d.exec("DROP INDEX IPERCABE"));
        QVERIFY(d.exec("CREATE INDEX IPERCABE ON PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, "
                       "PCabEsBis, PCabEsSec)"));
        QVERIFY(d.exec("DROP INDEX IOPER1"));
        for (int i = 0; i < 2; ++i)
            QVERIFY(d.exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                           "PCabEsSec) VALUES ('S-0001', 'A', 1, 2020, 0, 0)"));
        Msg::Scripted msg;
        openMainMenu();
        QCOMPARE(msg.texts(), QStringList());
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 1);
        QCOMPARE(ended, 0);
        QCOMPARE(text(mainMenu(), "edtQZVVs"), QStringLiteral("1.10"));
        QVERIFY(hasConceptIndex(d));
        QCOMPARE(
            d.scalar("SELECT \"unique\" FROM pragma_index_list('PERCABE') WHERE name = 'IPERCABE'").toInt(),
            0);
        QCOMPARE(d.scalar("SELECT count(*) FROM PERCABE").toInt(), 2);
    }

    // Esc presses "Salir": the main menu closes, and with no other panel the program ends;
    // "&Salir" of "&Archivo" closes the main window.
    void escapeClosesTheMainMenuAndEndsTheProgram() {
        openMainMenu();
        QTest::keyClick(mainMenu()->findChild<QPushButton*>("qzBtn4"), Qt::Key_Escape);
        QVERIFY(!mainMenu());
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 0);
        QCOMPARE(ended, 1);
    }

    // With the agent list open, Esc closes only the main menu; the program ends when the
    // agent list closes too. A second "&Datos del Agente" leaves the open list alone.
    void escapeWithAnotherPanelOpenEndsLater() {
        QZ_DISP_MOD::registerObject("WAGENTES", [] { AGENTLIST::QZObjDsp(); });
        openMainMenu();
        click(mainMenu(), "qzBtn4");
        QzPanel* list = QzPanel::loadedPanel("AGENTLIST");
        QVERIFY(list);
        QVERIFY(mainMenu()->isOpen()); // the call returned at once
        click(mainMenu(), "qzBtn4");
        QCOMPARE(QzPanel::loadedPanel("AGENTLIST"), list);
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 2);

        QTest::keyClick(mainMenu()->findChild<QPushButton*>("qzBtn6"), Qt::Key_Escape);
        QVERIFY(!mainMenu());
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 1);
        QCOMPARE(ended, 0);
        list->unload(CloseReason::User);
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 0);
        QCOMPARE(ended, 1);
    }

    // "&Acerca de" clicked in its menu opens the about panel, which shows no menu: the menu
    // is cleared only once it has handled the click. The program then ends cleanly when the
    // main window closes, over the open panel or after it.
    void aboutClickedInItsMenuThenTheMainWindowCloses_data() {
        QTest::addColumn<bool>("aboutClosedFirst");
        QTest::newRow("main window closed over the about panel") << false;
        QTest::newRow("about panel closed first") << true;
    }
    void aboutClickedInItsMenuThenTheMainWindowCloses() {
        QFETCH(bool, aboutClosedFirst);
        openMainMenu();
        QMenu* help = nullptr;
        for (QAction* t : main->menuBar()->actions())
            if (t->menu() && t->text() == QLatin1String("&Ayuda")) help = t->menu();
        QAction* acerca = menuItem(main.get(), "&Ayuda", "&Acerca de");
        QVERIFY(help && acerca);
        bool menuHidden = false;
        bool clickHandled = false, openedAfterTheClick = false;
        QTimer watch; // the panel opens once the menu has handled the click
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&] {
            QzPanel* about = QzPanel::loadedPanel("WACERCA");
            if (!about) return;
            watch.stop();
            openedAfterTheClick = clickHandled;
            menuHidden = main->menuBar()->isHidden();
            if (aboutClosedFirst) {
                click(about, "qzBtn18");
            } else {
                main->close();
            }
        });
        watch.start();
        help->popup(main->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(acerca).center());
        clickHandled = true;
        QTRY_VERIFY(!watch.isActive());
        QVERIFY(openedAfterTheClick);
        QTRY_VERIFY(!QzPanel::loadedPanel("WACERCA"));
        QVERIFY(menuHidden);
        if (aboutClosedFirst) {
            QVERIFY(mainMenu()->isOpen());
            QCOMPARE(menuTitles(main.get()),
                     (QStringList{"&Archivo", "Cons&ultas", "&Mantenimiento", "&Ayuda"}));
            main->close();
        }
        QCOMPARE(ended, 1);
        QVERIFY(!mainMenu());
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 0);
        main->show(); // for the tests that follow
    }

    // Last: closes the shared main window.
    void salirOfArchivoEndsTheProgram() {
        openMainMenu();
        main->routeCommand("Qz_exit");
        QVERIFY(!mainMenu());
        QVERIFY(!main->isVisible());
        QCOMPARE(ended, 1);
    }
};

QTEST_MAIN(TstMainMenu)
#include "tst_main_menu.moc"
