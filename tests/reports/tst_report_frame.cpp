// The frame of the printed forms: the output device, the page lines, the page break with
// header and footer, the end of the document and whether the document was output; the
// shared texts of deed and certificate numbers.

#include "core/cuit.h"
#include "core/messages.h"
#include "drawing/qzrview.h"
#include "reports/report_frame.h"
#include "reports/report_texts.h"
#include "support/golden.h"
#include "support/recording_host.h"
#include "support/report_capture.h"
#include "ui/report/report_devices.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace reports;

namespace {

// A report of boxes: each band a box of its height with its index; a header with the page
// number and a footer rule with a text.
struct Probe {
    FrameSpec spec{QStringLiteral("Prueba"), 19};
    int headerHeight = 50;
    bool footer = true;

    bool print(ReportFrame& frame, const QList<int>& bands) {
        frame.headerHeight = headerHeight;
        frame.drawHeader = [&] {
            frame.text(Font{"Calibri", 10}, QStringLiteral("Hoja %1").arg(frame.pageCount()), 0, 0, 100, 20);
        };
        if (footer) {
            frame.footerAdvance = 20;
            frame.drawFooter = [&] {
                frame.rule(0, 0, 724, 0);
                frame.text(Font{"Calibri", 8}, QStringLiteral("pie"), 14, 3, 373, 15);
            };
        }
        return frame.print([&] {
            for (int i = 0; i < bands.size(); ++i) {
                frame.pageBreak(bands[i]);
                frame.box(0, 0, 724, bands[i]);
                frame.text(Font{"Calibri", 10}, QStringLiteral("banda %1").arg(i + 1), 0, 0, 100, 15);
                frame.advance(bands[i]);
            }
        });
    }

    bool run(const QList<int>& bands) {
        ReportFrame frame(spec);
        if (!frame.askDevice()) return false;
        return print(frame, bands);
    }
};

// The top of every text `content` in the document, page by page ("page:top").
QStringList topsOf(const Report::PageDocument& doc, const QString& content) {
    QStringList tops;
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const auto& op : doc.pages[p].ops)
            if (const auto* t = std::get_if<Report::TextOp>(&op); t && t->text == content)
                tops << QStringLiteral("%1:%2").arg(p + 1).arg(t->box.top());
    return tops;
}

} // namespace

class TstReportFrame : public QObject {
    Q_OBJECT

    Msg::Scripted msgs_;

private slots:
    void initTestCase() { Report::installProgramOutputs(); } // the printer and file outputs

    // The frame tells its host: idle while the device is asked, busy while the document is
    // drawn, idle once it is output.
    void hostIsBusyOnlyWhileDrawing() {
        support::ReportCapture capture;
        support::RecordingHost host;
        Probe probe;
        ReportFrame frame(probe.spec, host);
        QVERIFY(frame.askDevice());
        QCOMPARE(host.told, (QStringList{"idle", "busy"}));
        QVERIFY(probe.print(frame, {30, 30}));
        QCOMPARE(host.told, (QStringList{"idle", "busy", "idle"}));
        QCOMPARE(capture.output.documents.size(), 1);
    }

    void cleanup() {
        ReportFrame::setPageHeightForTests(0);
        msgs_.clear();
    }

    void deviceChoice_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("device");
        QTest::newRow("Pantalla") << 0 << int(Report::Screen);
        QTest::newRow("Impresora") << 1 << int(Report::Printer);
        QTest::newRow("Archivo") << 2 << int(Report::File);
    }
    void deviceChoice() {
        QFETCH(int, item);
        QFETCH(int, device);
        support::ReportCapture capture;
        capture.ask.choose(item);
        QVERIFY(Probe().run({10}));
        QCOMPARE(capture.devices, QList<int>{device});
        QCOMPARE(capture.ask.asked.size(), 1);
        QCOMPARE(capture.ask.asked[0].caption, QStringLiteral("Prueba"));
        QCOMPARE(capture.ask.asked[0].rows.value(0).prompt,
                 QStringLiteral("Seleccione destino|Pantalla|Impresora|Archivo"));
        QCOMPARE(capture.output.last().name, QStringLiteral("Prueba"));
        QCOMPARE(QZRView::instance().Output, QStringList({"SCR", "PRN", "FIL"})[item]);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr); // the hourglass is gone
    }

    // Nothing is output, and the caller is told, when the user gives up at any step.
    void givingUpOutputsNothing_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("output dialog") << "dialog";
        QTest::newRow("printer choice") << "printer";
        QTest::newRow("file choice") << "file";
        QTest::newRow("file not written") << "unwritable";
    }
    void givingUpOutputsNothing() {
        QFETCH(QString, step);
        QTemporaryDir dir;
        qz_askm_mod::Scripted ask;
        if (step == "dialog") ask.cancel();
        if (step == "printer") ask.choose(1);
        if (step == "file" || step == "unwritable") ask.choose(2);
        int asked = 0;
        Report::PrinterOutput::setChooser([&](QPrinter&) { return ++asked, false; });
        Report::PdfFileOutput::setPathChooser([&](const QString&) {
            ++asked;
            return step == "unwritable" ? dir.filePath("no/such/folder/x.pdf") : QString();
        });
        const bool output = Probe().run({10});
        Report::PrinterOutput::setChooser(nullptr);
        Report::PdfFileOutput::setPathChooser(nullptr);
        QVERIFY(!output);
        QCOMPARE(asked, step == "dialog" ? 0 : 1);
        QCOMPARE(QZRView::instance().document(), nullptr);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void fileIsOutput() {
        QTemporaryDir dir;
        qz_askm_mod::Scripted ask;
        ask.choose(2);
        Report::PdfFileOutput::setPathChooser([&](const QString&) { return dir.filePath("prueba.pdf"); });
        const bool output = Probe().run({10, 2000, 10});
        Report::PdfFileOutput::setPathChooser(nullptr);
        QVERIFY(output);
        QCOMPARE(support::pdfPageCount(dir.filePath("prueba.pdf")), 3);
        QVERIFY(msgs_.shown.isEmpty());
    }

    void pageLines_data() {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("shortPage");
        QTest::addColumn<int>("fullPage");
        QTest::addColumn<int>("pageLines");
        QTest::newRow("A4, 19") << 0 << 19 << 70 << 67 << 1064 - 57;
        QTest::newRow("tall page, 19") << 1330 << 19 << 70 << 67 << 1273;
        QTest::newRow("just below, 19") << 1329 << 19 << 70 << 67 << 1272;
        QTest::newRow("A4, 15") << 0 << 15 << 70 << 67 << 1005;
        QTest::newRow("short page, 15") << 1000 << 15 << 70 << 67 << 955;
        QTest::newRow("A4, voucher") << 0 << 15 << 60 << 57 << 855;
        QTest::newRow("short page, voucher") << 880 << 15 << 60 << 57 << 835;
    }
    void pageLines() {
        QFETCH(int, pageHeight);
        QFETCH(int, lineHeight);
        QFETCH(int, shortPage);
        QFETCH(int, fullPage);
        QFETCH(int, pageLines);
        support::ReportCapture capture;
        ReportFrame::setPageHeightForTests(pageHeight);
        ReportFrame frame({QStringLiteral("Prueba"), lineHeight, shortPage, fullPage});
        QVERIFY(frame.askDevice());
        QVERIFY(frame.print([] {}));
        QCOMPARE(frame.pageLines(), pageLines);
        QCOMPARE(QZRView::instance().PageLines, pageLines);
        QCOMPARE(QZRView::instance().LineHeight, lineHeight);
        QCOMPARE(capture.output.last().pages.size(), 0); // no band, no page
    }

    // Page height 300 and line height 19 give page lines 243.
    void pageBreaks() {
        support::ReportCapture capture;
        ReportFrame::setPageHeightForTests(300);
        // Header 50, band 1 (100) and band 2 (93) end exactly at the page lines: band 2 still
        // fits. Band 3 (1 high) does not: page 1's footer goes at the page lines, where the last
        // band ended; later footers go one unit under them. Band 4 is higher than a whole page:
        // drawn whole on a page of its own, whose footer stays under the page lines all the same.
        QVERIFY(Probe().run({100, 93, 1, 400, 10}));
        const Report::PageDocument& doc = capture.output.last();
        QCOMPARE(doc.pages.size(), 4);
        QCOMPARE(topsOf(doc, "Hoja 1"), QStringList{"1:0"}); // no footer before the first band
        QCOMPARE(topsOf(doc, "banda 1") + topsOf(doc, "banda 2") + topsOf(doc, "banda 3") +
                     topsOf(doc, "banda 4") + topsOf(doc, "banda 5"),
                 (QStringList{"1:50", "1:150", "2:50", "3:50", "4:50"}));
        QCOMPARE(topsOf(doc, "pie"), (QStringList{"1:246", "2:247", "3:247", "4:247"}));
        QCOMPARE(topsOf(doc, "Hoja 4"), QStringList{"4:0"});
        NOVAL_COMPARE_GOLDEN(support::pageListing(doc), "frame_page_breaks.txt");
    }

    void reportWithoutFooterOrHeader() {
        support::ReportCapture capture;
        Probe p;
        p.footer = false;
        p.headerHeight = 0;
        QVERIFY(p.run({100, 2000, 5}));
        const Report::PageDocument& doc = capture.output.last();
        QCOMPARE(doc.pages.size(), 3);
        QCOMPARE(topsOf(doc, "banda 2"), QStringList{"2:0"});
        QVERIFY(topsOf(doc, "pie").isEmpty());
    }

    void runsStartAfresh() {
        support::ReportCapture capture;
        QVERIFY(Probe().run({900, 900}));
        QVERIFY(Probe().run({900}));
        QCOMPARE(capture.output.documents.size(), 2);
        QCOMPARE(capture.output.documents[1]->pages.size(), 1);
        QCOMPARE(topsOf(*capture.output.documents[1], "Hoja 1"), QStringList{"1:0"});
    }

    void deedNumberText_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("bis");
        QTest::addColumn<QString>("text");
        QTest::newRow("ordinary") << "A" << 123 << 2023 << 0 << "A-123-2023-0";
        QTest::newRow("lower-case protocol, bis") << "e" << 7 << 2024 << 2 << "E-7-2024-2";
        QTest::newRow("six digits") << "B" << 999999 << 2023 << 12 << "B-999999-2023-12";
    }
    void deedNumberText() {
        QFETCH(QString, protocol);
        QFETCH(int, number);
        QFETCH(int, year);
        QFETCH(int, bis);
        QFETCH(QString, text);
        QCOMPARE(reports::deedNumberText(protocol, number, qint16(year), qint16(bis)), text);
    }

    void certificateNumberText() {
        QCOMPARE(reports::certificateNumberText(123, 2023), QStringLiteral("000123/2023"));
        QCOMPARE(reports::certificateNumberText(654321, 2024), QStringLiteral("654321/2024"));
    }

    void numbersKeepThePointWhateverTheLocale() {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        const QString a = reports::amount(*Money::parse("-1234.5"), reports::pic::kAmount);
        const QString c = Cuit(20123456786LL).dashedText();
        QLocale::setDefault(previous);
        QCOMPARE(a, QStringLiteral("-1234.50"));
        QCOMPARE(c, QStringLiteral("20-12345678-6"));
    }
};

QTEST_MAIN(TstReportFrame)
#include "tst_report_frame.moc"
