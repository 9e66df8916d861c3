// A read of the database that fails is told once, through the error mapper, and nothing is
// printed, stored or decided from it: another user holds the file while committing, past the
// wait of every read. Each case prepares its rows, runs one reach of the program while the
// file is held, and checks what follows once it is let go.

#include "app/app_objects.h"

#include "agents/taxpayer_record.h"
#include "app/about_panels.h"
#include "catalogue/panels/wvertodos.h"
#include "core/clock.h"
#include "core/messages.h"
#include "declarations/declaration_key.h"
#include "declarations/file/declaration_file.h"
#include "declarations/panels/wdeclaracionmensual.h"
#include "declarations/panels/wnuevadecla.h"
#include "deeds/deed_fixture.h"
#include "deeds/panels/deed_list_calls.h"
#include "deeds/panels/woperaciones.h"
#include "operations/panels/wnuevaopera.h"
#include "operations/panels/wvisualizaopera.h"
#include "parcels/panels/wcargapadronmodif.h"
#include "perceptions/panels/deed_panel.h"
#include "reference/panels/tlocalidad.h"
#include "reference/panels/tvenagente.h"
#include "reports/advance_payment_voucher.h"
#include "reports/operations_detail.h"
#include "reports/sworn_declaration.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/reference_rows.h"
#include "support/report_capture.h"
#include "support/test_database.h"

#include <QtTest>

#include <functional>
#include <map>
#include <memory>

// Named: its sources are compiled together with the folder's others.
namespace read_failures {

const QString kAgent = QStringLiteral("S-0001");

struct Case {
    // The rows the case reads, stored before the file is held.
    std::function<void(support::TempDataFolder&)> prepare;
    // The reach of the program that reads, run while the file is held.
    std::function<void()> run;
    // What must not have followed from the failed read, checked once the file is let go
    // (the documents drawn meanwhile are checked by the test itself: none).
    std::function<void(support::TempDataFolder&)> nothingFollowed;
    // How the one message begins: the error mapper's, or the box of a list filled from a
    // table (its error number and description).
    QString told = QStringLiteral("Error No.  3260 : ");
};

// The box of a list filled from a table that another user's lock kept from being read.
const QString kListsBox = QStringLiteral("3260 ");

// A declaration of May 2023 with three deeds, one with a certificate.
void declarationWithDeeds(support::TempDataFolder& data) {
    QVERIFY(support::insertAgent(data.db(), {}));
    QVERIFY(support::insertDeclaration(data.db(), {}));
    for (int number : {1, 2, 3}) {
        support::DeedHeader deed;
        deed.pcabEsNro = number;
        deed.pcabTotalSel = Money::fromInt(100 * number);
        deed.pcabCantOper = 1;
        QVERIFY(support::insertDeedHeader(data.db(), deed));
        support::DeedLine line;
        line.pcabEsNro = number;
        QVERIFY(support::insertDeedLine(data.db(), line));
    }
}

const declarations::DeclarationKey kMay2023{kAgent, 2023, 5, 0};

// A case that opens the panel `name` with `open` and finds it closed again.
Case panelCloses(std::function<void(support::TempDataFolder&)> prepare, const char* name,
                 std::function<void()> open,
                 std::function<void(support::TempDataFolder&)> alsoUnchanged = {}) {
    auto stayed = std::make_shared<bool>(false);
    return {std::move(prepare), [stayed, name, open] { *stayed = support::drive::leftOpen(name, open); },
            [stayed, alsoUnchanged](support::TempDataFolder& data) {
                QVERIFY2(!*stayed, "the panel stayed open on what it could not read");
                if (alsoUnchanged) alsoUnchanged(data);
            }};
}

const support::Locality kLocality{5, 1, QStringLiteral("ARROYO SECO"), QStringLiteral("2128")};

void locality(support::TempDataFolder& data) {
    QVERIFY(support::insertLocality(data.db(), kLocality));
}

void localityKept(support::TempDataFolder& data) {
    QCOMPARE(support::rowCount(data.db(), QStringLiteral("LOCALIDAD")), 1);
}

void dueDate(support::TempDataFolder& data) {
    QVERIFY(support::insertDueDate(data.db(), {2023, 5, 8, QzDate::fromYmd(2023, 6, 12), "MAYO 2023"}));
}

std::map<QString, Case> cases() {
    std::map<QString, Case> all;

    // --- Printed forms and the declaration file ---
    all["F-3510"] = {declarationWithDeeds, [] { RDDJJ_MOD::Execute(kMay2023); }, {}};
    all["Listado"] = {declarationWithDeeds, [] { RDETALLE_MOD::Execute(kMay2023); }, {}};
    {
        // Deed 2 carries certificate 31/2023, never printed. The deed list prints it through
        // this entry, which says what came of it: the list marks it printed only when it was
        // output.
        const auto certified = [](support::TempDataFolder& data) {
            declarationWithDeeds(data);
            QVERIFY(data.db().exec(QStringLiteral(
                "UPDATE PERCABE SET PCabNroCons = 31, PCabAnoCons = 2023 WHERE PCabEsNro = 2")));
        };
        const auto printFromTheDeedList = [] {
            QString agent = kAgent;
            qint32 number = 31;
            qint16 year = 2023, sequence = 0;
            Report::Outcome printed = Report::Outcome::Output;
            QVERIFY(deed_list::printCertificate.call(agent, number, year, sequence, printed));
            QCOMPARE(printed, Report::Outcome::ReadFailed);
        };
        const auto noPrintedMark = [](support::TempDataFolder& data) {
            QCOMPARE(data.db()
                         .scalar(QStringLiteral("SELECT PCabImpreso FROM PERCABE WHERE PCabEsNro = 2"))
                         .toInt(),
                     0);
        };
        all["F-3511 from the deed list"] = {certified, printFromTheDeedList, noPrintedMark};
    }
    {
        // Deed 1 carries voucher 45: "Imprime Boleta" prints it again.
        const auto withVoucher = [](support::TempDataFolder& data) {
            declarationWithDeeds(data);
            QVERIFY(data.db().exec(QStringLiteral("UPDATE PERCABE SET PCabBoleta = 45 WHERE PCabEsNro = 1")));
        };
        all["F-3512 reprint"] = {
            withVoucher,
            [] { RPAGOADELANTADO_MOD::Execute(DeedKey::inTableOrder(kAgent, "A", 1, 2023, 0, 0)); },
            {}};
    }
    {
        // The file's lines are prepared and the folder chosen; the lines are read back to be
        // written while the file is held.
        struct File {
            PGENERAARCHIVO_MOD::Preparation prepared;
            QTemporaryDir folder;
        };
        const auto file = std::make_shared<File>();
        all["declaration file"] = {
            [file](support::TempDataFolder& data) {
                declarationWithDeeds(data);
                file->prepared = PGENERAARCHIVO_MOD::Prepare(kMay2023, Money::fromInt(600));
                QVERIFY2(file->prepared.ok(), qPrintable(file->prepared.refusal));
            },
            [file] { QVERIFY(!PGENERAARCHIVO_MOD::Write(file->prepared, file->folder.path()).ok); },
            [file](support::TempDataFolder&) {
                QCOMPARE(QDir(file->folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
            }};
    }
    // --- end of printed forms and the declaration file ---

    // --- Deeds, operations, parcels and the catalogue ---
    // A panel that must not open on what it failed to read: run() opens it (one that opens all
    // the same is closed at once), nothingFollowed() checks it never showed.
    const auto opensNot = [](const char* panel, std::function<void(support::TempDataFolder&)> prepare,
                             std::function<void()> open) {
        auto shown = std::make_shared<bool>(false);
        return Case{std::move(prepare),
                    [panel, open = std::move(open), shown] {
                        const auto opened = support::drive::whenOpen(
                            panel, [](QzPanel& p) { p.unloadWithoutQuestion(CloseReason::User); });
                        open();
                        *shown = *opened;
                    },
                    [panel, shown](support::TempDataFolder&) {
                        QVERIFY2(!*shown, panel);
                        QVERIFY(!support::drive::loaded(panel));
                    }};
    };
    const DeedKey deed1 = DeedKey::inTableOrder(kAgent, QStringLiteral("A"), 1, 2023, 0, 0);
    // The view of line 1 of deed 1 would show an empty line as the stored one.
    all["Operation view: its line"] = opensNot("WVISUALIZAOPERA", declarationWithDeeds, [deed1] {
        DeedKey k = deed1;
        qint32 line = 1;
        QzDate date = QzDate::fromYmd(2023, 5, 10);
        operations::panels::WVISUALIZAOPERA::QZObjDsp(k.agent, k.year, k.bis, k.number, k.protocol,
                                                      k.sequence, line, date);
    });
    // The parcel line to modify would open empty, and its save would write over the stored one.
    all["Parcel line form: the line to modify"] = opensNot(
        "WCARGAPADRONMODIF",
        [deed1](support::TempDataFolder& data) {
            declarationWithDeeds(data);
            deed_fixture::addParcelBlock(data.db(), deed1, 1, 1);
        },
        [deed1] {
            DeedKey k = deed1;
            qint16 block = 1, line = 1, code = 100;
            QString mode = QStringLiteral("UPD");
            Money base = Money::fromInt(100);
            WCARGAPADRONMODIF::QZObjDsp(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, block, line,
                                        mode, base, code);
        });
    // The rates of an entry would show as zeros.
    all["Rates view: the catalogue entry"] = opensNot(
        "WVERTODOS", [](support::TempDataFolder& data) { QVERIFY(support::insertOperation(data.db(), {})); },
        [] {
            qint16 code = 100;
            WVERTODOS::QZObjDsp(code);
        });
    // The real-estate mark of the code typed in another jurisdiction's operation: the code is
    // neither refused ("Operación No Válida!", closing the panel) nor taken.
    {
        auto stayed = std::make_shared<bool>(false);
        all["Foreign operation: the real-estate mark of its code"] = {
            [](support::TempDataFolder& data) {
                declarationWithDeeds(data);
                support::Operation realEstate;
                realEstate.operaInmue = 1;
                QVERIFY(support::insertOperation(data.db(), realEstate));
            },
            [stayed] {
                support::drive::through(
                    "WNUEVAOPERAEXTRA",
                    [] {
                        DeedKey k = DeedKey::inTableOrder(kAgent, QStringLiteral("E"), 12, 2023, 0, 0);
                        QzDate date = QzDate::fromYmd(2023, 5, 10);
                        QString realEstate;
                        operations::panels::WNUEVAOPERAEXTRA::QZObjDsp(
                            k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, date, realEstate);
                    },
                    [stayed](QzPanel& p) {
                        support::drive::typeAndLeave(&p, "edtQZVPdetobs", QStringLiteral("JUANA PEREZ"));
                        support::drive::typeAndLeave(&p, "edtQZVPdetexcuil", QStringLiteral("20123456786"));
                        support::drive::typeAndLeave(&p, "edtQZVOperanro", QStringLiteral("100"));
                        *stayed = support::drive::loaded("WNUEVAOPERAEXTRA") != nullptr;
                    },
                    support::drive::After::Close);
            },
            [stayed](support::TempDataFolder& data) {
                QVERIFY(*stayed);
                QCOMPARE(support::rowCount(data.db(), "PERDETA"), 3);
            }};
    }
    // --- end of deeds, operations, parcels and the catalogue ---

    // --- Agents, taxpayers, declarations, vouchers and reference tables ---
    {
        // The identification number and name of a taxpayer chosen for a deed: what the deed
        // held stays, and the user is told why nothing came.
        struct Lookup {
            Cuit cuit = Cuit(20111111112LL);
            QString name = QStringLiteral("ANTERIOR");
        };
        auto looked = std::make_shared<Lookup>();
        all["PTRAECUITPADRON_MOD"] = {
            [](support::TempDataFolder& data) {
                support::Taxpayer t;
                t.padronNro = 3;
                QVERIFY(support::insertTaxpayer(data.db(), t));
            },
            [looked] { PTRAECUITPADRON_MOD::Execute(3, looked->cuit, looked->name); },
            [looked](support::TempDataFolder&) {
                QCOMPARE(looked->cuit, Cuit(20111111112LL));
                QCOMPARE(looked->name, QStringLiteral("ANTERIOR"));
            }};
    }
    {
        // The deed list's due date of its declaration, which the advance-payment voucher needs.
        auto due = std::make_shared<std::optional<QzDate>>(QzDate::fromYmd(1999, 1, 1));
        all["deed list: due date"] = {
            declarationWithDeeds, [due] { *due = deed_list::declarationReads().dueDate(kAgent, 2023, 5, 0); },
            [due](support::TempDataFolder&) { QVERIFY(!due->has_value()); }};
    }
    {
        // The deed list's periods of the agent: no partial list.
        auto periods = std::make_shared<QStringList>();
        all["deed list: periods"] = {
            [](support::TempDataFolder& data) {
                declarationWithDeeds(data);
                support::Declaration june;
                june.decMes = 6;
                QVERIFY(support::insertDeclaration(data.db(), june));
            },
            [periods] {
                deed_list::declarationReads().periodsOf(
                    kAgent, [periods](qint32, const QString& period) { *periods << period; });
            },
            [periods](support::TempDataFolder&) { QCOMPARE(*periods, QStringList()); }};
    }
    all["WNUEVADECLA: the agent"] = panelCloses(
        [](support::TempDataFolder& data) { QVERIFY(support::insertAgent(data.db(), {})); }, "WNUEVADECLA",
        [] {
            QString agent = kAgent;
            WNUEVADECLA::QZObjDsp(agent);
        });
    all["WACERCA: the version"] = panelCloses({}, "WACERCA", [] { WACERCA::QZObjDsp(); });
    // Panels whose lists are filled from a table: told once by the list, and the panel does not
    // open on an empty list (nor, closing, writes or reads anything more).
    const auto listsUnread = [](const char* panel, std::function<void()> open) {
        Case c = panelCloses(declarationWithDeeds, panel, std::move(open));
        c.told = kListsBox;
        return c;
    };
    all["WOPERACIONES: its lists"] = listsUnread("WOPERACIONES", [] {
        QString agent = kAgent;
        qint16 form = 0, year = 2023, month = 5, sequence = 0;
        WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);
    });
    all["WDECLARACIONMENSUAL: the agents"] = listsUnread("WDECLARACIONMENSUAL", [] {
        QString agent = kAgent;
        qint16 form = 0;
        WDECLARACIONMENSUAL::QZObjDsp(form, agent);
    });
    for (const char* deedPanel : {"WNUEVAPERCEPCION", "WNUEVAPERCEPCIONEXTRA", "WMODFICAPERCEPCION"})
        all[QStringLiteral("%1: the taxpayers").arg(QLatin1String(deedPanel))] =
            listsUnread(deedPanel, [deedPanel] {
                QString agent = kAgent, protocol = QStringLiteral("A");
                qint16 year = 2023, month = 5, sequence = 0, bis = 0;
                qint32 number = 1;
                if (deedPanel == QLatin1String("WNUEVAPERCEPCION"))
                    return WNUEVAPERCEPCION::QZObjDsp(agent, year, month, sequence);
                if (deedPanel == QLatin1String("WNUEVAPERCEPCIONEXTRA"))
                    return WNUEVAPERCEPCIONEXTRA::QZObjDsp(agent, year, month, sequence);
                qint16 decYear = year, decMonth = month, decSequence = sequence;
                WMODFICAPERCEPCION::QZObjDsp(agent, year, bis, number, protocol, sequence, decYear, decMonth,
                                             decSequence);
            });
    // --- end of agents, taxpayers, declarations, vouchers and reference tables ---

    return all;
}

} // namespace read_failures

class TstReadFailures : public QObject {
    Q_OBJECT
    support::PanelBench bench;

private slots:
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2023, 6, 5), QTime(10, 0))); }
    void cleanupTestCase() { Clock::reset(); }
    void init() {
        QVERIFY(bench.begin());
        AppObjects::registerAll();
    }
    void cleanup() { bench.end(); }

    void aFailedReadIsToldAndNothingFollows_data() {
        QTest::addColumn<QString>("name");
        for (const auto& [name, c] : read_failures::cases())
            QTest::newRow(qPrintable(name)) << name;
    }
    void aFailedReadIsToldAndNothingFollows() {
        QFETCH(QString, name);
        const read_failures::Case c = read_failures::cases().at(name);
        support::TempDataFolder& data = bench.data();
        if (c.prepare) c.prepare(data);
        if (QTest::currentTestFailed()) return;

        support::ReportCapture capture;
        {
            support::HeldByAnotherUser held(data, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            c.run();
        }
        const QStringList told = bench.msgs().texts();
        QCOMPARE(told.size(), 1);
        // The lock of the other user, named as such: not a table or index "not found".
        QVERIFY2(told[0].startsWith(c.told), qPrintable(told[0]));
        QCOMPARE(capture.output.documents.size(), 0);
        if (c.nothingFollowed) c.nothingFollowed(data);
    }
};

QTEST_MAIN(TstReadFailures)
#include "tst_read_failures.moc"
