// A notary's month, from an empty data folder to the declaration file and back from a
// backup, walked as the notary walks it: the program started as it starts (its INI file
// naming a data folder that does not exist yet), the main menu, every panel opened from
// its menu entry or button and filled in through its controls (typing, Tab, the lists'
// choices, the buttons), on the real database. Only the system's own dialogs stand in:
// the file and folder choosers answer with the paths the notary would pick, and the
// output question answers "Archivo". Each step is one test function and builds on the
// ones before it (Qt Test runs them in the order written); the agency's files are kept
// in fixtures/, the expected declaration file in golden/.
//
// May 2023 for agent S-0457: its locality and the agent, the agency's catalogue,
// non-working days and due dates imported from their files, one taxpayer, the month's
// declaration, three deeds (a loan, a service contract half exempt, a sale of real
// estate with its parcel) each collected and given its certificate, the sale's
// certificate printed, an advance-payment voucher issued and paid for the sale, the deed
// list closed and the month's totals, the form F-3510 printed, the declaration file; then
// a backup, a deed annulled by mistake and the restore that brings everything back at the
// next start. The printed forms go to PDF files and are read back.

#include "app/app_objects.h"
#include "core/clock.h"
#include "core/messages.h"
#include "data/app_database.h"
#include "data/database.h"
#include "data/error_mapper.h"
#include "drawing/qz_askm_mod.h"
#include "support/drawn_text.h"
#include "support/golden.h"
#include "support/panel_driving.h"
#include "support/program_start.h"
#include "support/report_capture.h"
#include "ui/dialogs/chooser.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"
#include "ui/runtime/startup.h"
#include "ui/shell/backup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using Dialogs::Choice;

using namespace support::drive;
using support::drawn::screenshot;

namespace {

const QString kAgent = QStringLiteral("S-0457");

QString fixture(const QString& name) {
    return NOVAL_TEST_SOURCE_PATH(QStringLiteral("fixtures/") + name);
}

// Every table's rows, in their order, as text: the whole database at a glance.
QString everyRow(db::Database& d) {
    QStringList out;
    db::Error error;
    const std::optional<QStringList> read = d.tables(error);
    if (!read) QTest::qFail(qPrintable(error.text), __FILE__, __LINE__);
    QStringList tables = read.value_or(QStringList());
    tables.sort();
    for (const QString& t : tables) {
        db::Statement st(d, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(t)));
        while (st.next()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << st.value(c).toString();
            out << t + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

QVariant stored(const QString& sql, const QVariantList& values = {}) {
    return db::appDb().scalar(sql, values);
}

int countOf(const QString& table) {
    return stored(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quoteName(table))).toInt();
}

// A deed's header field, by the deed's number in protocol A of 2023.
QVariant deedField(int number, const char* field) {
    return stored(QStringLiteral("SELECT %1 FROM PERCABE WHERE MaeAgente = ?1 AND PCabEsPro = 'A' AND "
                                 "PCabEsNro = ?2 AND PCabEsAno = 2023")
                      .arg(db::quoteName(QString::fromLatin1(field))),
                  {kAgent, number});
}

} // namespace

class TstNotaryMonth : public QObject {
    Q_OBJECT

    QTemporaryDir program; // the program's folder, with its INI file
    QTemporaryDir notary;  // the notary's folders: data, backups, PDFs, files for the agency
    QTemporaryDir scratch; // TEMP: the lists' work database lives here while the program runs
    QString dataFolder;
    std::unique_ptr<MainForm> main;
    std::unique_ptr<Msg::Scripted> messages;
    std::unique_ptr<Dialogs::ScriptedChooser> chooser;
    std::unique_ptr<qz_askm_mod::Scripted> output;
    int ended = 0;
    int terminated = 0;
    QString savedRows; // the database as it was saved

    // The program's start: the INI file's data folder, the database, the main window and
    // the main menu.
    void start() {
        main = support::startProgram(AppObjects::registerAtStart, [this] { ++ended; });
        QVERIFY(main);
    }

    // The program's end from the main menu's "Salir": the databases closed, the work
    // database's file removed.
    void quit() {
        const int before = ended;
        click(loaded("UNOVAL"), "qzBtn5");
        QTRY_COMPARE(ended, before + 1);
        QCOMPARE(QzPanel::loadedPanels().size(), 0);
        QVERIFY(!db::hasAppDb() || !db::appDb().isOpen());
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Chooses the menu item `caption` under `title` of the main window's menu bar: its
    // command runs once the click is handled.
    void menu(const QString& title, const QString& caption) {
        QAction* item = menuItem(main.get(), title, caption);
        QVERIFY2(item, qPrintable(title + u'/' + caption));
        chooseAction(item);
    }

    // Prints to the PDF file `name` among the notary's files (the output question answered
    // "Archivo"); gives back the text of its pages.
    QString printedText(const std::function<void()>& print, const QString& name) {
        const QString path = notary.filePath(name);
        output->choose(2);
        chooser->files.push_back(Choice<QString>::chosen(path));
        print();
        if (!QFileInfo::exists(path)) return QStringLiteral("<%1 not written>").arg(name);
        QString text;
        for (int page = 1; page <= support::pdfPageCount(path); ++page)
            text += support::pdfText(path, page);
        return text;
    }

    // The declaration list of the agent, from the main menu's "Declaraciones Juradas".
    void withDeclarations(std::function<void(QzPanel&)> body) {
        through(
            "WDECLARACIONMENSUAL", [this] { click(loaded("UNOVAL"), "qzBtn6"); },
            [body](QzPanel& p) {
                choose(&p, "dynQZVMaeagente", QStringLiteral("ESCRIBANÍA PÉREZ"));
                tab(); // leaving the agent list lists its declarations
                QCOMPARE(text(&p, "edtQZVMaeagente2"), kAgent);
                body(p);
                if (loaded("WDECLARACIONMENSUAL")) click(&p, "Btn_cancel");
            });
    }

    // The deed list of May, from the declaration list's "Trabajar".
    void withDeedList(std::function<void(QzPanel&)> body) {
        withDeclarations([body](QzPanel& declarations) {
            selectRowWith(&declarations, QStringLiteral("2023/05-0"));
            through(
                "WOPERACIONES", [&] { click(&declarations, "Btn_modificar"); },
                [body](QzPanel& list) {
                    body(list);
                    if (loaded("WOPERACIONES")) click(&list, "Btn_cancel");
                });
        });
    }

    // Saves the operation panel `p`, the collection question answered "Sí" (as it opens).
    static void saveCollected(QzPanel* p) {
        const auto asked = whenOpen("WPERCIBE", [](QzPanel& q) { click(&q, "Grabo"); });
        click(p, "Grabo");
        QVERIFY2(*asked, "the collection question was not asked");
        QVERIFY2(!loaded("WNUEVAOPERA"), "the operation panel stayed open");
    }

    // The instrument's answers common to every operation: "S" as it stands, the instrument
    // signed on the deed's day, the subject.
    static void instrumentAndSubject(QzPanel* p, const QString& date, const QString& subject) {
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmbQZVPdetprovin"));
        tab();
        typeAndLeave(p, "edtQZVPdetfecinst", date, Qt::Key_Return);
        choose(p, "cmbQZVPdetsujeto", subject);
        tab();
    }

    // A new deed of `date` from the deed list: `operations` adds its operations through
    // the deed panel's "Agregar"; then the taxpayer chosen and "Grabar". The notary enters
    // the deed on the day it is signed.
    void newDeed(QzPanel& list, const QDate& date, const std::function<void(QzPanel&)>& operations) {
        Clock::setFixed(QDateTime(date, QTime(11, 0)));
        through(
            "WNUEVAPERCEPCION", [&] { click(&list, "Btn_nuevaop"); },
            [&](QzPanel& deed) {
                QCOMPARE(text(&deed, "edtQZVMesdesc"), QStringLiteral("MAYO"));
                typeAndLeave(&deed, "edtQZVPcabfecha", date.toString(QStringLiteral("dd/MM/yyyy")));
                operations(deed);
                if (QTest::currentTestFailed()) return;
                choose(&deed, "dynQZVPcabpadnro", QStringLiteral("GÓMEZ, MARÍA INÉS"));
                QCOMPARE(text(&deed, "edtQZVPcabpadcuit"), QStringLiteral("27284561231"));
                screenshot(MainForm::instance(), QStringLiteral("deed_%1").arg(date.toString(Qt::ISODate)));
                click(&deed, "Grabo");
                QVERIFY2(!loaded("WNUEVAPERCEPCION"), qPrintable(messages->texts().join(u'|')));
            });
    }

    // One operation through the deed panel's "Agregar" and the operation entry.
    static void addOperation(QzPanel& deed, const std::function<void(QzPanel&)>& entry) {
        through(
            "WNUEVAOPERA", [&] { click(&deed, "qzBtn70"); },
            [&](QzPanel& p) {
                QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtQZVOperanro"));
                entry(p);
            });
    }

    // The presentation panel's "Archivo" on May: the file written to `folder` is compared
    // byte for byte with the expected one.
    void generateFileThroughThePanels(const QString& folder) {
        QVERIFY(QDir().mkpath(folder));
        withDeclarations([&](QzPanel& declarations) {
            selectRowWith(&declarations, QStringLiteral("2023/05-0"));
            through(
                "WGENERAR", [&] { click(&declarations, "Btn_genera"); },
                [&](QzPanel& p) {
                    chooser->folders.push_back(Choice<QString>::chosen(folder));
                    messages->clear();
                    click(&p, "Btn_refresh4");
                    QVERIFY(!loaded("WGENERAR"));
                    QVERIFY2(messages->texts().value(0).startsWith(QStringLiteral("Generado")),
                             qPrintable(messages->texts().join(u'|')));
                });
        });
        const QString written = QDir(folder).filePath(QStringLiteral("S-0457_2023050.dat"));
        QVERIFY2(QFileInfo::exists(written), qPrintable(QDir(folder).entryList().join(u' ')));
        NOVAL_COMPARE_GOLDEN_FILE(written, "S-0457_2023050.dat");
    }

private slots:
    void initTestCase() {
        QVERIFY(program.isValid() && notary.isValid() && scratch.isValid());
        qputenv("TEMP", QFile::encodeName(scratch.path()));
        dataFolder = notary.filePath(QStringLiteral("datos"));
        QFile ini(QDir(program.path()).filePath(QStringLiteral("noval.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[QZFiles]\r\nDataPath=" + QFile::encodeName(dataFolder) + "\r\n");
        ini.close();
        qz_stdfu_mod::setProgramFolder(program.path());
        Clock::setFixed(QDateTime(QDate(2023, 5, 1), QTime(9, 0)));
        QZ_LOCFU_MOD::setTerminateHandler([this] { ++terminated; });
        messages = std::make_unique<Msg::Scripted>();
        chooser = std::make_unique<Dialogs::ScriptedChooser>();
        output = std::make_unique<qz_askm_mod::Scripted>();
        QVERIFY(!QFileInfo::exists(dataFolder));
        start();
        // The first start made the data folder and its database.
        QVERIFY(QFileInfo::exists(db::dataFilePath(dataFolder)));
        QCOMPARE(countOf("MAESTRO"), 0);
    }

    void cleanupTestCase() {
        if (main) quit();
        QZ_LOCFU_MOD::setTerminateHandler(nullptr);
        output.reset();
        chooser.reset();
        messages.reset();
        Clock::reset();
        // The work database of the lists went with the program.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        const QStringList folders{program.path(), notary.path(), scratch.path()};
        program.remove();
        notary.remove();
        scratch.remove();
        for (const QString& folder : folders)
            QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    }

    void init() { messages->clear(); }

    // Mantenimiento > Localidades > "Nueva"; then "Datos del Agente" > "Nuevo".
    void theLocalityAndTheAgent() {
        through(
            "WLOCALIDAD", [this] { menu(QStringLiteral("&Mantenimiento"), QStringLiteral("Localidades")); },
            [](QzPanel& list) {
                QCOMPARE(rows(&list), 0);
                through(
                    "TLOCALIDAD", [&] { click(&list, "Btn_radir"); },
                    [](QzPanel& form) {
                        choose(&form, "cmbQZA36", QStringLiteral("ZAVEL"));
                        typeAndLeave(&form, "edtQZA37", QStringLiteral("santa rosa"));
                        typeAndLeave(&form, "edtQZA38", QStringLiteral("6300"));
                        click(&form, "Btn_enter");
                        QVERIFY(!loaded("TLOCALIDAD"));
                    });
                QCOMPARE(rows(&list), 1);
                QVERIFY(rowWith(&list, QStringLiteral("SANTA ROSA")) >= 0);
                click(&list, "Btn_cancel");
            });
        QCOMPARE(messages->texts(), QStringList());

        through(
            "WAGENTES", [this] { click(loaded("UNOVAL"), "qzBtn4"); },
            [this](QzPanel& agents) {
                QCOMPARE(rows(&agents), 0);
                through(
                    "WDATOS", [&] { click(&agents, "Btn_radir"); },
                    [this](QzPanel& form) {
                        typeAndLeave(&form, "edtQZVMaeagente", QStringLiteral("s-0457"));
                        typeAndLeave(&form, "edtQZVMaenombre", QStringLiteral("escribanía pérez"));
                        typeAndLeave(&form, "edtQZVMaecuit",
                                     QStringLiteral("20123456832")); // ends in 2: due day 8
                        typeAndLeave(&form, "edtQZVMaetit_ads", QStringLiteral("t"));
                        typeAndLeave(&form, "edtQZVMaenroreg", QStringLiteral("12"));
                        typeAndLeave(&form, "edtQZVMaelet", QStringLiteral("ab"));
                        typeAndLeave(&form, "edtQZVMaerec", QStringLiteral("2"));
                        typeAndLeave(&form, "edtQZVMaereg", QStringLiteral("4567"));
                        typeAndLeave(&form, "edtQZVMaefecini", QStringLiteral("01/03/2010"));
                        typeAndLeave(&form, "edtQZVMaecalle", QStringLiteral("avenida san martín"));
                        typeAndLeave(&form, "edtQZVMaepuerta", QStringLiteral("450"));
                        typeAndLeave(&form, "edtQZVLocpos", QStringLiteral("6300"));
                        QCOMPARE(widget<QComboBox>(&form, "dynQZVLoccod")->currentText().trimmed(),
                                 QStringLiteral("SANTA ROSA"));
                        typeAndLeave(&form, "edtQZVMaetel", QStringLiteral("4301234"));
                        // The register's last deeds, voucher and certificate before the program.
                        typeAndLeave(&form, "edtQZVMaeescnro", QStringLiteral("140"));
                        typeAndLeave(&form, "edtQZVMaeescano", QStringLiteral("2023"));
                        typeAndLeave(&form, "edtQZVMaeescbnro", QStringLiteral("12"));
                        typeAndLeave(&form, "edtQZVMaeescbano", QStringLiteral("2023"));
                        typeAndLeave(&form, "edtQZVMaebolpago", QStringLiteral("500"));
                        typeAndLeave(&form, "edtQZVMaeconsnro", QStringLiteral("77"));
                        typeAndLeave(&form, "edtQZVMaeconsano", QStringLiteral("2023"));
                        screenshot(MainForm::instance(), "agent_form");
                        messages->clear();
                        click(&form, "Grabo");
                        QVERIFY2(!loaded("WDATOS"), qPrintable(messages->texts().join(u'|')));
                        QCOMPARE(messages->texts(), QStringList{"Grabado"});
                    });
                QCOMPARE(rows(&agents), 1);
                QVERIFY(rowWith(&agents, kAgent) >= 0);
                click(&agents, "Btn_cancelar");
            });
        QCOMPARE(stored("SELECT MaeNombre || '|' || MaeDia || '|' || MaeEscNro FROM MAESTRO").toString(),
                 QStringLiteral("ESCRIBANÍA PÉREZ|8|140"));
    }

    // The agency's files: the catalogue (Consultas > Nomenclador, "Actualizar"), the
    // non-working days and the due dates (Mantenimiento, each list's "Importar").
    void theAgencysFilesImported() {
        through(
            "WCONSULTANOMENCLADOR",
            [this] { menu(QStringLiteral("Cons&ultas"), QStringLiteral("&Nomenclador de Operaciones")); },
            [this](QzPanel& p) {
                QCOMPARE(rows(&p), 0);
                chooser->files.push_back(Choice<QString>::chosen(fixture("nomenclador.txt")));
                click(&p, "Btn_actual");
                QCOMPARE(rows(&p), 4);
                click(&p, "Btn_cancel");
            });
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY2(messages->texts().at(0).startsWith("Actualizado!"), qPrintable(messages->texts().at(0)));

        messages->clear();
        through(
            "WFERIADOS",
            [this] { menu(QStringLiteral("&Mantenimiento"), QStringLiteral("Tabla de Días No Laborables")); },
            [this](QzPanel& p) {
                chooser->files.push_back(Choice<QString>::chosen(fixture("feriados.txt")));
                click(&p, "Btnactualizar");
                QCOMPARE(rows(&p), 4);
                click(&p, "Btn_cancel");
            });
        QVERIFY2(messages->texts().value(0).startsWith("Proceso Terminado"),
                 qPrintable(messages->texts().join(u'|')));

        messages->clear();
        through(
            "WVENCIMIENTOS",
            [this] { menu(QStringLiteral("&Mantenimiento"), QStringLiteral("Tabla de Vencimientos")); },
            [this](QzPanel& p) {
                chooser->files.push_back(Choice<QString>::chosen(fixture("vencimientos.txt")));
                click(&p, "Btnactualizar");
                click(&p, "Btn_cancel");
            });
        QVERIFY2(messages->texts().value(0).startsWith("Proceso Terminado"),
                 qPrintable(messages->texts().join(u'|')));
        QCOMPARE(countOf("OPERA"), 4);
        QCOMPARE(countOf("FERIADO"), 4);
        QCOMPARE(countOf("VENAGENTE"), 9);
        // Every period has a due date for each due day an agent can have (8, 9 or 10).
        QCOMPARE(stored("SELECT group_concat(VenDia) FROM (SELECT DISTINCT VenDia FROM VENAGENTE ORDER BY 1)")
                     .toString(),
                 QStringLiteral("8,9,10"));
        QTRY_VERIFY(!loaded("WFERIADOS") && !loaded("WVENCIMIENTOS"));
    }

    // Consultas > Padrón de Contribuyentes > "Nuevo".
    void theTaxpayer() {
        through(
            "WPADRON",
            [this] { menu(QStringLiteral("Cons&ultas"), QStringLiteral("&Padrón de Contribuyentes")); },
            [](QzPanel& list) {
                through(
                    "WDATOSCONTRIB", [&] { click(&list, "Btn_radir"); },
                    [](QzPanel& form) {
                        typeAndLeave(&form, "edtQZVPadronnomcont", QStringLiteral("gómez, maría inés"));
                        choose(&form, "cmbQZVPadrontipo", QStringLiteral("CUIT"));
                        typeAndLeave(&form, "edtQZVPadroncuitcont", QStringLiteral("27284561231"));
                        click(&form, "Grabo");
                        QVERIFY(!loaded("WDATOSCONTRIB"));
                    });
                QCOMPARE(rows(&list), 1);
                click(&list, "Btn_cancelar");
            });
        QCOMPARE(stored("SELECT PadronNro || '|' || PadronNomCont FROM PADRON").toString(),
                 QStringLiteral("1|GÓMEZ, MARÍA INÉS"));
    }

    // Declaraciones Juradas: the agent chosen, "Nueva": May 2023, its due date from the table.
    void theDeclarationOfMay() {
        withDeclarations([this](QzPanel& list) {
            QCOMPARE(rows(&list), 0);
            through(
                "WNUEVADECLA", [&] { click(&list, "Btn_radir"); },
                [](QzPanel& p) {
                    QCOMPARE(text(&p, "edtQZA7"), QStringLiteral("ESCRIBANÍA PÉREZ"));
                    typeAndLeave(&p, "edtQZVDecano", QStringLiteral("2023"));
                    typeAndLeave(&p, "edtQZVDecmes", QStringLiteral("5"));
                    QCOMPARE(text(&p, "edtQZVDecsec"), QStringLiteral("0"));
                    QCOMPARE(text(&p, "edtQZVVenfecha"), QStringLiteral("09/06/2023"));
                    click(&p, "Grabo");
                    QVERIFY(!loaded("WNUEVADECLA"));
                });
            QCOMPARE(rows(&list), 1);
            QVERIFY(rowWith(&list, QStringLiteral("2023/05-0")) >= 0);
        });
        QCOMPARE(messages->texts(), QStringList());
    }

    // "Trabajar" on May: three deeds through "Nueva", each operation through "Agregar".
    void threeDeedsOfTheMonth() {
        withDeedList([this](QzPanel& list) {
            // A loan of 1,000,000 at the 2023 rate of 1.2 %.
            newDeed(list, QDate(2023, 5, 2), [](QzPanel& deed) {
                QCOMPARE(text(&deed, "edtQZVPcabesnro"), QStringLiteral("141")); // after the register's 140
                addOperation(deed, [](QzPanel& p) {
                    typeAndLeave(&p, "edtQZVOperanro", QStringLiteral("30"));
                    QCOMPARE(text(&p, "edtQZVOperadescrip"),
                             QStringLiteral("MUTUOS Y RECONOCIMIENTOS DE DEUDA"));
                    instrumentAndSubject(&p, QStringLiteral("02/05/2023"), QStringLiteral("Alcanzado"));
                    typeAndLeave(&p, shown(&p, "edtQZVPdetbimp") ? "edtQZVPdetbimp" : "edtQZVPdetvalfis",
                                 QStringLiteral("1000000"));
                    QCOMPARE(text(&p, "edtQZVPdetimpsel"), QStringLiteral("12000.00"));
                    saveCollected(&p);
                });
                QCOMPARE(text(&deed, "edtQZVXtotal"), QStringLiteral("12000.00"));
            });
            // A service contract of 500,000 at 1 %, the buyer exempt by half.
            newDeed(list, QDate(2023, 5, 12), [](QzPanel& deed) {
                addOperation(deed, [](QzPanel& p) {
                    typeAndLeave(&p, "edtQZVOperanro", QStringLiteral("33"));
                    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmbQZVPdetprovin"));
                    tab();
                    typeAndLeave(&p, "edtQZVPdetfecinst", QStringLiteral("12/05/2023"), Qt::Key_Return);
                    choose(&p, "cmbQZVPdetsujeto", QStringLiteral("Exento Comprador"));
                    choose(&p, "cmbQZVPdettipexe", QStringLiteral("Por Resol"));
                    typeAndLeave(&p, "edtQZVPdetresnro", QStringLiteral("1234"));
                    typeAndLeave(&p, "edtQZVPdetresano", QStringLiteral("2023"));
                    typeAndLeave(&p, "edtQZVPdetporexe", QStringLiteral("50"));
                    typeAndLeave(&p, shown(&p, "edtQZVPdetbimp") ? "edtQZVPdetbimp" : "edtQZVPdetvalfis",
                                 QStringLiteral("500000"));
                    QCOMPARE(text(&p, "edtQZVPdetimpsel"), QStringLiteral("2500.00"));
                    screenshot(MainForm::instance(), "operation_exempt");
                    saveCollected(&p);
                });
            });
            // A sale of a parcel of VIR 8,000,000 at 3 %: the code opens the parcel list.
            newDeed(list, QDate(2023, 5, 24), [](QzPanel& deed) {
                addOperation(deed, [](QzPanel& p) {
                    const auto parcels = whenOpen("WPARTIDAINMOBILIARIA", [](QzPanel& parcelList) {
                        through(
                            "WCARGAPADRONMODIF", [&] { click(&parcelList, "qzBtn39"); },
                            [](QzPanel& line) {
                                typeAndLeave(&line, "edtQZVPpadpadreg", QStringLiteral("2"));
                                typeAndLeave(&line, "edtQZVPpadpadpad", QStringLiteral("104512"));
                                typeAndLeave(&line, "edtQZVPpadpadph", QStringLiteral("0"));
                                typeAndLeave(&line, "edtQZVPpadcert", QStringLiteral("3321"));
                                typeAndLeave(&line, "edtQZVPpadfecreg", QStringLiteral("20/04/2023"));
                                typeAndLeave(&line, "edtQZVPpadparteind", QStringLiteral("100"));
                                choose(&line, "cmbQZVPpadtinmue", QStringLiteral("U"));
                                // An urban parcel: its VIR is twice its valuation.
                                typeAndLeave(&line, "edtQZVPpadvalfis", QStringLiteral("4000000"));
                                typeAndLeave(&line, "edtQZVPpadpreccon", QStringLiteral("0"));
                                click(&line, "qzBtn28");
                                QVERIFY(!loaded("WCARGAPADRONMODIF"));
                            });
                        QCOMPARE(text(&parcelList, "edtQZVXtotal"), QStringLiteral("8000000.00"));
                        screenshot(MainForm::instance(), "parcel_list");
                        click(&parcelList, "qzBtn44");
                        QVERIFY(!loaded("WPARTIDAINMOBILIARIA"));
                    });
                    typeAndLeave(&p, "edtQZVOperanro", QStringLiteral("1"));
                    QVERIFY(*parcels);
                    QCOMPARE(text(&p, "edtQZVPdetvalfis"), QStringLiteral("8000000.00"));
                    instrumentAndSubject(&p, QStringLiteral("24/05/2023"), QStringLiteral("Alcanzado"));
                    QCOMPARE(text(&p, "edtQZVPdetimpsel"), QStringLiteral("240000.00"));
                    saveCollected(&p);
                });
            });
            QCOMPARE(rows(&list), 3);
            screenshot(MainForm::instance(), "deed_list");
        });
        QCOMPARE(messages->texts(), QStringList());
        // Numbered on from the register's last deed and certificate.
        for (int number : {141, 142, 143})
            QCOMPARE(deedField(number, "PCabNroCons").toInt(), number - 141 + 78);
        QCOMPARE(deedField(143, "PCabTotalSel").toLongLong(), 240000LL * 10000);
        // The due date of the instrument passes over the non-working 25 May.
        QCOMPARE(stored("SELECT PDetFecVen FROM PERDETA WHERE PCabEsNro = 143").toString(),
                 QStringLiteral("2023-06-15"));
        QCOMPARE(countOf("PERPADRON1"), 1);
    }

    // The deed list's "Imprime" on the sale: its certificate, to a PDF file.
    void theSalesCertificatePrinted() {
        QString printed;
        withDeedList([&](QzPanel& list) {
            selectRowWith(&list, QStringLiteral("143"));
            printed = printedText([&] { click(&list, "Btn_emision"); }, QStringLiteral("constancia.pdf"));
        });
        for (const char* expected :
             {"F-3511", "000080/2023", "24/05/2023", "GÓMEZ, MARÍA INÉS", "Compraventa", "8000000.00",
              "240000.00", "Para el Contribuyente", "Original"})
            QVERIFY2(printed.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(deedField(143, "PCabImpreso").toInt() != 0);
    }

    // The deed list's "Boleta" on the sale: the voucher issued and printed, then paid.
    void advancePaymentOfTheSale() {
        Clock::setFixed(QDateTime(QDate(2023, 5, 26), QTime(10, 0)));
        QString voucher;
        withDeedList([&](QzPanel& list) {
            selectRowWith(&list, QStringLiteral("143"));
            through(
                "WPAGOSADELANTADOS", [&] { click(&list, "Btn_pago"); },
                [&](QzPanel& p) {
                    QCOMPARE(text(&p, "edtQZVPcabtotalsel"), QStringLiteral("240000.00"));
                    messages->answer(Msg::Yes);
                    voucher = printedText([&] { click(&p, "Btn_refresh4"); }, QStringLiteral("boleta.pdf"));
                    if (loaded("WPAGOSADELANTADOS")) click(&p, "Btn_cancel");
                });
            selectRowWith(&list, QStringLiteral("143"));
            through(
                "WPAGOSADELANTADOS", [&] { click(&list, "Btn_pago"); },
                [&](QzPanel& p) {
                    messages->answer(Msg::Yes); // "Esta por Grabar Datos del Pago Anticipado. Confirma?"
                    through(
                        "WCARGAPAGO", [&] { click(&p, "Btn_pago"); },
                        [](QzPanel& entry) {
                            QCOMPARE(text(&entry, "edtQZVPcabboleta"), QStringLiteral("501"));
                            typeAndLeave(&entry, "edtQZVPcabbolfpago", QStringLiteral("26/05/2023"));
                            typeAndLeave(&entry, "edtQZVPcabbolnliq", QStringLiteral("880123"));
                            typeAndLeave(&entry, "edtQZVPcabbolaliq", QStringLiteral("2023"));
                            click(&entry, "Grabo");
                            QVERIFY(!loaded("WCARGAPAGO"));
                        });
                });
        });
        QVERIFY2(voucher.contains(QStringLiteral("240000.00")), qPrintable(voucher));
        QCOMPARE(deedField(143, "PCabBoleta").toInt(), 501);
        QCOMPARE(deedField(143, "PCabBolNLiq").toInt(), 880123);
    }

    // The sale reopened once its voucher is paid: an operation whose tax is collected is not
    // added, and the sale's line is not deleted (each refused before anything is stored); the
    // sale keeps the total it was paid with, and nothing of the database changes.
    void theSaleKeepsTheTotalItWasPaidWith() {
        const QString before = everyRow(db::appDb());
        const QString refusal =
            QStringLiteral("La Escritura tiene la Boleta de Pago Anticipado Nro. 501 pagada. "
                           "No puede modificar sus Operaciones!");
        withDeedList([&](QzPanel& list) {
            selectRowWith(&list, QStringLiteral("143"));
            through(
                "WMODFICAPERCEPCION", [&] { click(&list, "Btn_modifica"); },
                [&](QzPanel& deed) {
                    addOperation(deed, [&](QzPanel& p) {
                        typeAndLeave(&p, "edtQZVOperanro", QStringLiteral("30"));
                        instrumentAndSubject(&p, QStringLiteral("24/05/2023"), QStringLiteral("Alcanzado"));
                        typeAndLeave(&p, shown(&p, "edtQZVPdetbimp") ? "edtQZVPdetbimp" : "edtQZVPdetvalfis",
                                     QStringLiteral("100000"));
                        messages->clear();
                        const auto asked = whenOpen("WPERCIBE", [](QzPanel& q) { click(&q, "Grabo"); });
                        click(&p, "Grabo");
                        QVERIFY2(*asked, "the collection question was not asked");
                        QCOMPARE(messages->texts(), (QStringList{refusal, QStringLiteral("No Graba!")}));
                        QCOMPARE(messages->shown.at(0).style & Msg::Exclamation, int(Msg::Exclamation));
                        // The operation stays on screen, as after any refused save.
                        QVERIFY(loaded("WNUEVAOPERA"));
                        messages->clear();
                        messages->answer(Msg::Yes);
                        click(&p, "Btn_cancel");
                        QVERIFY(!loaded("WNUEVAOPERA"));
                    });
                    QCOMPARE(rows(&deed), 1);
                    messages->clear();
                    click(&deed, "qzBtn71"); // "Borrar" on the sale's line
                    QCOMPARE(messages->texts(), QStringList{refusal});
                    QCOMPARE(rows(&deed), 1);
                    QCOMPARE(text(&deed, "edtQZVXtotal"), QStringLiteral("240000.00"));
                    messages->clear();
                    click(&deed, "Btn_cancel");
                    QVERIFY(!loaded("WMODFICAPERCEPCION"));
                });
        });
        QCOMPARE(everyRow(db::appDb()), before);
    }

    // The notary closes May on the morning of 5 June: the deed list closed, the month's
    // totals recomputed and shown in the declaration list.
    void totalsOfTheMonth() {
        Clock::setFixed(QDateTime(QDate(2023, 6, 5), QTime(9, 30)));
        withDeedList([](QzPanel&) {});
        const QVariantList may{kAgent, 2023, 5, 0};
        const auto declared = [&](const char* field) {
            return stored(QStringLiteral("SELECT %1 FROM DECLARA WHERE MaeAgente = ?1 AND DecAno = ?2 AND "
                                         "DecMes = ?3 AND DecSec = ?4")
                              .arg(QLatin1String(field)),
                          may);
        };
        QCOMPARE(declared("DecCantEsc").toInt(), 3);
        QCOMPARE(declared("DecTotalPercibido").toLongLong(), 254500LL * 10000);
        QCOMPARE(declared("DecMontoDepositar").toLongLong(), 14500LL * 10000);
        withDeclarations([](QzPanel& list) {
            QCOMPARE(text(&list, "edtQZVDecmontodepositar"), QStringLiteral("14500.00"));
            screenshot(MainForm::instance(), "declarations");
        });
    }

    // "Genera" on May, the presentation panel's "Imprime": the form F-3510 to PDF.
    void theSwornDeclarationPrinted() {
        QString printed;
        withDeclarations([&](QzPanel& declarations) {
            selectRowWith(&declarations, QStringLiteral("2023/05-0"));
            through(
                "WGENERAR", [&] { click(&declarations, "Btn_genera"); },
                [&](QzPanel& p) {
                    printed = printedText([&] { click(&p, "Btn_refresh3"); }, QStringLiteral("f3510.pdf"));
                    click(&p, "Btn_cancel");
                });
        });
        for (const char* expected :
             {"F-3510", "DECLARACION JURADA", "Original", "S-0457", "ESCRIBANÍA PÉREZ", "09/06/2023",
              "A-143-2023-0", "26/05/2023", "880123", "240000.00", "254500.00", "14500.00"})
            QVERIFY2(printed.contains(QString::fromUtf8(expected)), expected);
    }

    // The presentation panel's "Archivo": the declaration file, byte for byte.
    void theDeclarationFile() { generateFileThroughThePanels(notary.filePath(QStringLiteral("agencia"))); }

    // Mantenimiento > Salvar Datos; a deed annulled by mistake; Restaurar Datos, which ends
    // the program; at the next start everything is found again.
    void backupAndRestore() {
        const QString copies = notary.filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copies));
        chooser->folders.push_back(Choice<QString>::chosen(copies));
        menu(QStringLiteral("&Mantenimiento"), QStringLiteral("Salvar Datos del Sistema"));
        QCOMPARE(messages->texts(), QStringList{"Datos Salvados"});
        savedRows = everyRow(db::appDb());

        withDeedList([this](QzPanel& list) {
            selectRowWith(&list, QStringLiteral("142"));
            through(
                "WMODFICAPERCEPCION", [&] { click(&list, "Btn_modifica"); },
                [this](QzPanel& deed) {
                    messages->answer(Msg::Yes);
                    click(&deed, "qzBtn77");
                    QVERIFY(!loaded("WMODFICAPERCEPCION"));
                });
        });
        QCOMPARE(deedField(142, "PCabAnula").toString().trimmed(), QStringLiteral("S"));

        messages->clear();
        chooser->files.push_back(Choice<QString>::chosen(
            QDir(copies).filePath(QString::fromLatin1(PSALVABASE_MOD::kBackupFileName))));
        chooser->folders.push_back(Choice<QString>::chosen(dataFolder));
        menu(QStringLiteral("&Mantenimiento"), QStringLiteral("Restaurar Datos del Sistema"));
        QCOMPARE(terminated, 1);
        QCOMPARE(messages->texts().value(1),
                 QStringLiteral("Datos Restaurados. El aplicativo se cerrará. Vuelva a ingresar!"));
        // The program ends there. (Ending the process removes the lists' work database on the
        // way out; here the shutdown steps do it.) ...
        QZ_DISP_MOD::endNow();
        for (QzPanel* p : QzPanel::loadedPanels())
            p->unloadWithoutQuestion(CloseReason::MainWindow);
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // ... and the notary starts it again.
        start();
        QCOMPARE(everyRow(db::appDb()), savedRows);
        QCOMPARE(deedField(142, "PCabAnula").toString().trimmed(), QString());
        withDeedList([](QzPanel& list) { QCOMPARE(rows(&list), 3); });
        generateFileThroughThePanels(notary.filePath(QStringLiteral("agencia_otra_vez")));
    }
};

QTEST_MAIN(TstNotaryMonth)
#include "tst_notary_month.moc"
