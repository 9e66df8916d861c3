// The printed forms reached from the running program's panels: the deed list's "Imprime
// Constancia" prints the certificate through its report and marks it printed only once it
// was output.

#include "app/app_objects.h"

#include "data/cursor.h"
#include "deeds/panels/woperaciones.h"
#include "framework/base/clock.h"
#include "framework/base/messages.h"
#include "framework/report/report_devices.h"
#include "framework/runtime/app_state.h"
#include "framework/runtime/main_form.h"
#include "support/report_capture.h"
#include "support/test_database.h"

#include <QAbstractButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString kAgent = QStringLiteral("S-0001");

int printedMark(db::Database& db) {
    return db.scalar("SELECT PCabImpreso FROM PERCABE WHERE PCabEsNro = 7").toInt();
}

} // namespace

class TstReportConnections : public QObject {
    Q_OBJECT
    std::unique_ptr<MainForm> main;

private slots:
    void initTestCase() {
        Clock::setFixed(QDateTime(QDate(2023, 6, 5), QTime(10, 0)));
        main = std::make_unique<MainForm>();
        main->show();
    }
    void cleanupTestCase() {
        main.reset();
        Clock::reset();
    }

    void deedListPrintsTheCertificate() {
        QZ_DISP_MOD::resetForTests();
        QZ_DISP_MOD::setEndAction([] {});
        AppObjects::registerAll();
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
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
        QTimer::singleShot(0, [&] {
            auto* list = QzPanel::loadedPanel("WOPERACIONES");
            QVERIFY(list);
            auto* print = list->findChild<QAbstractButton*>("Btn_emision");
            QVERIFY(print);
            for (int i = 0; i < 3; ++i) {
                print->click();
                marks << QString::number(printedMark(data.db()));
            }
            list->unload(CloseReason::User);
        });
        qint16 form = 0, year = 2023, month = 5, sequence = 0;
        QString agent = kAgent;
        WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);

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
