// The printed forms reached from the running program's panels: the deed list's "Imprime
// Constancia" prints the certificate through its report and marks it printed only once it
// was output.

#include "app/app_objects.h"

#include "core/clock.h"
#include "core/messages.h"
#include "data/cursor.h"
#include "deeds/panels/woperaciones.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/report_capture.h"
#include "support/test_database.h"
#include "ui/report/report_devices.h"
#include "ui/runtime/app_state.h"

#include <QAbstractButton>
#include <QtTest>

namespace {

const QString kAgent = QStringLiteral("S-0001");

int printedMark(db::Database& db) {
    return db.scalar("SELECT PCabImpreso FROM PERCABE WHERE PCabEsNro = 7").toInt();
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
        QVERIFY(support::insertAgent(data.db(), {}));
        QVERIFY(support::insertDeclaration(data.db(), {}));
        support::DeedHeader deed;
        deed.pcabEsNro = 7;
        deed.pcabTotalSel = Money::fromInt(1000);
        deed.pcabCantOper = 1;
        deed.extra.push_back([](db::Cursor& c) {
            c.set("PCabAnoCons", 2023);
            c.set("PCabNroCons", 31);
        });
        QVERIFY(support::insertDeedHeader(data.db(), deed));
        support::DeedLine line;
        line.pcabEsNro = 7;
        QVERIFY(support::insertDeedLine(data.db(), line));

        support::ReportCapture capture;
        capture.ask.cancel();  // first: the output dialog is cancelled
        capture.ask.choose(2); // then: to a file
        capture.ask.choose(0); // then: to the screen
        QStringList marks;
        qint16 form = 0, year = 2023, month = 5, sequence = 0;
        QString agent = kAgent;
        support::drive::through(
            "WOPERACIONES", [&] { WOPERACIONES::QZObjDsp(form, agent, year, month, sequence); },
            [&](QzPanel& list) {
                auto* print = list.findChild<QAbstractButton*>("Btn_emision");
                QVERIFY(print);
                for (int i = 0; i < 3; ++i) {
                    print->click();
                    marks << QString::number(printedMark(data.db()));
                }
                list.unload(CloseReason::User);
            });

        QCOMPARE(marks, (QStringList{"0", "1", "1"}));
        QCOMPARE(capture.devices, (QList<int>{Report::File, Report::Screen}));
        QCOMPARE(capture.output.documents.size(), 2);
        QVERIFY(capture.output.documents[0]->texts(0).contains("Original"));
        QVERIFY(capture.output.documents[0]->texts(0).contains("000031/2023"));
        QVERIFY(capture.output.documents[1]->texts(0).contains("ReImpresión"));
        QVERIFY(msgs.shown.isEmpty());
    }
};

QTEST_MAIN(TstReportConnections)
#include "tst_report_connections.moc"
