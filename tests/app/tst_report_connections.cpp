// The printed forms reached from the running program's panels: the deed list's "Imprime
// Constancia" prints the certificate through its report and marks it printed only once it
// was output; a print whose read fails is told once and leaves its list as it was.

#include "app/app_objects.h"

#include "core/clock.h"
#include "core/messages.h"
#include "data/cursor.h"
#include "deeds/panels/woperaciones.h"
#include "reports/certificate_numbering.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/report_capture.h"
#include "support/test_database.h"
#include "ui/report/report_devices.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/named_entries.h"

#include <QAbstractButton>
#include <QtTest>

namespace {

const QString kAgent = QStringLiteral("S-0001");

int printedMark(db::Database& db, int sequence = 0) {
    return db.scalar("SELECT PCabImpreso FROM PERCABE WHERE PCabEsNro = 7 AND PCabEsSec = ?1", {sequence})
        .toInt();
}

// Deed A-7 of the declaration 2023/05-`sequence`, with one line and certificate 31/2023.
void addCertifiedDeed(db::Database& db, int sequence) {
    support::DeedHeader deed;
    deed.pcabEsNro = 7;
    deed.pcabEsSec = deed.decSec = sequence;
    deed.pcabTotalSel = Money::fromInt(1000);
    deed.pcabCantOper = 1;
    deed.extra.push_back([](db::Cursor& c) {
        c.set("PCabAnoCons", 2023);
        c.set("PCabNroCons", 31);
    });
    QVERIFY(support::insertDeedHeader(db, deed));
    support::DeedLine line;
    line.pcabEsNro = 7;
    line.pcabEsSec = sequence;
    QVERIFY(support::insertDeedLine(db, line));
}

// The agent, the declaration 2023/05-0 and its deed A-7 with certificate 31/2023.
void addDeclarationWithACertifiedDeed(db::Database& db) {
    QVERIFY(support::insertAgent(db, {}));
    QVERIFY(support::insertDeclaration(db, {}));
    addCertifiedDeed(db, 0);
}

// Runs `body` on the deed list of the declaration 2023/05-`sequence`, with its print button;
// the list is closed afterwards.
void onTheDeedList(qint16 sequence, const std::function<void(QAbstractButton* print)>& body) {
    qint16 form = 0, year = 2023, month = 5;
    QString agent = kAgent;
    support::drive::through(
        "WOPERACIONES", [&] { WOPERACIONES::QZObjDsp(form, agent, year, month, sequence); },
        [&](QzPanel& list) {
            auto* print = list.findChild<QAbstractButton*>("Btn_emision");
            QVERIFY(print);
            body(print);
            list.unload(CloseReason::User);
        });
}

// Runs `body` on the agent's declarations, with the print button of their operations
// detail; the list is closed afterwards.
void onTheDeclarations(const std::function<void(QAbstractButton* print)>& body) {
    qint16 form = 0;
    QString agent = kAgent;
    support::drive::through(
        "WDECLARACIONMENSUAL",
        [&] { QZ_DISP_MOD::callEntry<qint16, QString>(QStringLiteral("WDECLARACIONMENSUAL"), form, agent); },
        [&](QzPanel& list) {
            auto* print = list.findChild<QAbstractButton*>("Btn_emision");
            QVERIFY(print);
            body(print);
            list.unload(CloseReason::User);
        });
}

// Prints the certificate of the first deed of the declaration 2023/05-`sequence` from its
// deed list, to the screen.
void printFromTheDeedList(qint16 sequence) {
    onTheDeedList(sequence, [](QAbstractButton* print) { print->click(); });
}

} // namespace

class TstReportConnections : public QObject {
    Q_OBJECT
    // Every panel is gone before the data folder it read from.
    support::PanelBench bench;

private slots:
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2023, 6, 5), QTime(10, 0))); }
    void cleanupTestCase() { Clock::reset(); }
    void init() {
        QVERIFY(bench.begin());
        AppObjects::registerAll();
    }
    void cleanup() { bench.end(); }

    void deedListPrintsTheCertificate() {
        support::TempDataFolder& data = bench.data();
        Msg::Scripted& msgs = bench.msgs();
        addDeclarationWithACertifiedDeed(data.db());

        support::ReportCapture capture;
        capture.ask.cancel();  // first: the output dialog is cancelled
        capture.ask.choose(2); // then: to a file
        capture.ask.choose(0); // then: to the screen
        QStringList marks;
        onTheDeedList(0, [&](QAbstractButton* print) {
            for (int i = 0; i < 3; ++i) {
                print->click();
                marks << QString::number(printedMark(data.db()));
            }
        });

        QCOMPARE(marks, (QStringList{"0", "1", "1"}));
        QCOMPARE(capture.devices, (QList<int>{Report::File, Report::Screen}));
        QCOMPARE(capture.output.documents.size(), 2);
        QVERIFY(capture.output.documents[0]->texts(0).contains("Original"));
        QVERIFY(capture.output.documents[0]->texts(0).contains("000031/2023"));
        QVERIFY(capture.output.documents[1]->texts(0).contains("ReImpresión"));
        QVERIFY(msgs.shown.isEmpty());
    }

    // Another user holds the data while committing when the user prints from a list: the read
    // that fails is told once, nothing is printed, the certificate is not marked printed, and
    // the list is not reloaded (which would tell it again).
    void aPrintWhoseReadFailsIsToldOnce_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("the certificate, from the deed list") << "WOPERACIONES";
        QTest::newRow("the operations detail, from the declarations") << "WDECLARACIONMENSUAL";
    }
    void aPrintWhoseReadFailsIsToldOnce() {
        QFETCH(QString, list);
        support::TempDataFolder& data = bench.data();
        addDeclarationWithACertifiedDeed(data.db());

        support::ReportCapture capture;
        const auto printWhileHeld = [&](QAbstractButton* print) {
            support::HeldByAnotherUser held(data, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            print->click();
        };
        if (list == QLatin1String("WOPERACIONES"))
            onTheDeedList(0, printWhileHeld);
        else
            onTheDeclarations(printWhileHeld);

        const QStringList told = bench.msgs().texts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(QStringLiteral("Error No. ")), qPrintable(told[0]));
        QCOMPARE(capture.output.documents.size(), 0);
        QCOMPARE(printedMark(data.db()), 0);
    }

    // The certificate was output but its printed mark cannot be written: told once, and the
    // next print is not a reprint.
    void aPrintedMarkNotWrittenIsTold() {
        support::TempDataFolder& data = bench.data();
        addDeclarationWithACertifiedDeed(data.db());
        QVERIFY(data.db().exec("CREATE TRIGGER refuse BEFORE UPDATE OF PCabImpreso ON PERCABE "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

        support::ReportCapture capture;
        capture.ask.choose(0);
        printFromTheDeedList(0);

        QCOMPARE(capture.output.documents.size(), 1);
        QCOMPARE(printedMark(data.db()), 0);
        const QStringList told = bench.msgs().texts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(QStringLiteral("Error No. ")), qPrintable(told[0]));
    }

    // The deed is in the declaration and in its rectifying copy: printing from the copy
    // marks the copy's row alone. Its certificate annulled, the deed's new certificate keeps
    // the mark and prints as a reprint from its first print.
    void printedMarkOfOneSequenceKeptByANewCertificate() {
        support::TempDataFolder& data = bench.data();
        QVERIFY(support::insertAgent(data.db(), {}));
        for (int seq : {0, 1}) {
            support::Declaration declaration;
            declaration.decSec = seq;
            QVERIFY(support::insertDeclaration(data.db(), declaration));
            addCertifiedDeed(data.db(), seq);
        }
        support::Certificate certificate;
        certificate.constaNro = 31;
        certificate.pcabEsNro = 7;
        QVERIFY(support::insertCertificate(data.db(), certificate));

        support::ReportCapture capture;
        capture.ask.choose(0);
        printFromTheDeedList(1);
        QCOMPARE(printedMark(data.db(), 1), 1);
        QCOMPARE(printedMark(data.db(), 0), 0);
        QCOMPARE(capture.output.documents.size(), 1);
        QVERIFY(capture.output.documents[0]->texts(0).contains("Original"));

        // The deed is annulled with its certificate and taken back; its save numbers it anew.
        data.db().exec("UPDATE CONSTANCIA SET ConstaAnu = 1");
        qint32 number = 0;
        qint16 year = 0;
        QVERIFY(
            PGENERACONSTANCIA_MOD::Execute(DeedKey::inTableOrder(kAgent, "A", 7, 2023, 0, 1), number, year)
                .ok());
        QCOMPARE(number, 32);
        QCOMPARE(printedMark(data.db(), 1), 1);

        capture.ask.choose(0);
        printFromTheDeedList(1);
        QCOMPARE(capture.output.documents.size(), 2);
        QVERIFY(capture.output.documents[1]->texts(0).contains("000032/2023"));
        QVERIFY(capture.output.documents[1]->texts(0).contains("ReImpresión"));
        QCOMPARE(printedMark(data.db(), 0), 0);
        QVERIFY(bench.msgs().shown.isEmpty());
    }
};

QTEST_MAIN(TstReportConnections)
#include "tst_report_connections.moc"
