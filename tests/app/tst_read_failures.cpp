// A read of the database that fails is told once, through the error mapper, and nothing is
// printed, stored or decided from it: another user holds the file while committing, past the
// wait of every read. Each case prepares its rows, runs one reach of the program while the
// file is held, and checks what follows once it is let go.

#include "app/about_panels.h"
#include "app/app_objects.h"

#include "agents/taxpayer_record.h"
#include "core/clock.h"
#include "core/messages.h"
#include "declarations/declaration_key.h"
#include "declarations/panels/wnuevadecla.h"
#include "deeds/panels/deed_list_calls.h"
#include "reference/panels/tlocalidad.h"
#include "reference/panels/tvenagente.h"
#include "reports/sworn_declaration.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/reference_rows.h"
#include "support/report_capture.h"
#include "support/test_database.h"

#include <QtTest>

#include <functional>
#include <map>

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
};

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
    // --- end of printed forms and the declaration file ---

    // --- Deeds, operations, parcels and the catalogue ---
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
    for (const char* mode : {"DSP", "DLT"})
        all[QStringLiteral("TLOCALIDAD %1").arg(QLatin1String(mode))] = panelCloses(
            locality, "TLOCALIDAD",
            [mode] {
                QString m = QString::fromLatin1(mode);
                qint16 code = kLocality.locCod;
                TLOCALIDAD::QZObjDsp(m, code);
            },
            localityKept);
    all["TVENAGENTE"] = panelCloses(dueDate, "TVENAGENTE", [] {
        qint16 year = 2023, month = 5, day = 8;
        TVENAGENTE::QZObjDsp(year, month, day);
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
        QVERIFY2(told[0].startsWith(QStringLiteral("Error No. ")), qPrintable(told[0]));
        QCOMPARE(capture.output.documents.size(), 0);
        if (c.nothingFollowed) c.nothingFollowed(data);
    }
};

QTEST_MAIN(TstReadFailures)
#include "tst_read_failures.moc"
