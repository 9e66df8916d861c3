// The printed catalogue listing: pages, blocks and their places as recorded from the
// report bridge, its numbers in the machine's decimal setting, and its PDF text.

#include "catalogue/listing/catalogue_listing.h"
#include "core/clock.h"
#include "data/version.h"
#include "drawing/qzrview.h"
#include "support/catalogue_builders.h"
#include "support/recording_host.h"
#include "support/report_capture.h"
#include "support/test_database.h"
#include "ui/report/report_devices.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Report;

namespace {

constexpr int kFooterTop = 1006; // P + 1 on A4 (P = 1005)

// The text ops of a page whose box starts at `left` (one column of the listing), top to bottom.
QStringList column(const Page& page, int left, int width) {
    // Only ops whose box has exactly this left edge and width are kept, in drawing order, so one
    // column reads from top to bottom.
    QStringList texts;
    for (const DrawOp& op : page.ops)
        if (const auto* t = std::get_if<TextOp>(&op); t && t->box.left() == left && t->box.width() == width)
            texts << t->text;
    return texts;
}

// This returns the first op with the text, or nullptr. Callers use the result directly, so the
// text must be on the page.
const TextOp* textOp(const Page& page, const QString& text) {
    for (const DrawOp& op : page.ops)
        if (const auto* t = std::get_if<TextOp>(&op); t && t->text == text) return t;
    return nullptr;
}

// Frames are kept in drawing order. The tests rely on the header being first and the footer last.
QList<RectOp> frames(const Page& page) {
    QList<RectOp> r;
    for (const DrawOp& op : page.ops)
        if (const auto* f = std::get_if<RectOp>(&op)) r << *f;
    return r;
}

} // namespace

class TstCatalogueListing : public QObject {
    Q_OBJECT
private slots:
    // The clock is fixed so the header date is always 20/05/2023. cleanup restores both the clock
    // and the C locale that entryBlock changes.
    void init() { Clock::setFixed(QDateTime(QDate(2023, 5, 20), QTime(9, 0))); }
    void cleanup() {
        Clock::reset();
        QLocale::setDefault(QLocale::c());
    }

    // In these rows the result is the height minus 45, up to 1005. So 1049 gives 1004 and 800
    // gives 755, while 1064 stops at 1005. 1050 is 70 lines of height 15.
    void pageLines_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lines");
        QTest::newRow("A4 at 96 per inch") << 1064 << 1005;
        QTest::newRow("70 line heights") << 1050 << 1005;
        QTest::newRow("just below") << 1049 << 1004;
        QTest::newRow("a short page") << 800 << 755;
    }
    void pageLines() {
        QFETCH(int, height);
        QFETCH(int, lines);
        QCOMPARE(RNOMENCLA_MOD::pageLines(height), lines);
    }

    // The listing tells its host: idle while the device is asked, then busy with a step per
    // entry read and per entry drawn, and idle at the end.
    void listingReportsProgressToItsHost() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        for (qint16 code : {1, 2, 3})
            QVERIFY(support::insertEntry(data.db(), support::sampleEntry(code, "A")));
        support::ReportCapture capture;
        support::RecordingHost host;
        // The 6 steps are one per entry read and one per entry drawn, for the 3 entries.
        RNOMENCLA_MOD::Execute(host);
        QCOMPARE(capture.output.documents.size(), 1);
        QCOMPARE(host.told, (QStringList{"idle", "busy", "steps", "idle"}));
        QCOMPARE(host.steps, 6);
        QCOMPARE(host.lastDone, 3);
        QCOMPARE(host.lastTotal, 3);
    }

    // An empty catalogue prints one page: header, legend and footer.
    void emptyCatalogue() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::ReportCapture capture;
        RNOMENCLA_MOD::Execute();

        QCOMPARE(capture.output.documents.size(), 1);
        const PageDocument& doc = capture.output.last();
        QCOMPARE(doc.name, QStringLiteral("Nomenclador"));
        QCOMPARE(doc.pages.size(), 1);
        const Page& page = doc.pages[0];
        const QStringList texts = doc.texts(0);
        // The header's texts come first and the legend's next, in drawing order. This is why fixed
        // slices of texts(0) can be checked.
        QCOMPARE(texts.mid(0, 6), (QStringList{"20/05/2023", "1", "Fecha", "Hoja",
                                               "Nomenclador de Operaciones", "ESCRIBANOS PÚBLICOS"}));
        QCOMPARE(texts.mid(6, 9),
                 (QStringList{"Nº Oper", "Concepto", "Alic.", "Importe Mínimo", "Importe Fijo", "Inmueble",
                              "Alic.2015", "Importe Mínimo2015", "Importe Fijo2015"}));
        QCOMPARE(texts.mid(37, 6), (QStringList{"Importe Mínimo2023", "Importe Fijo2023", "Norma1", "Norma2",
                                                "Descripción", "Cálculo"}));
        // With no entries, the 44 texts are the header's, the legend's and the footer's version
        // line, which comes last.
        QCOMPARE(texts.size(), 44);
        QCOMPARE(texts.last(), db::versionDescription());

        // The logo must be the first op drawn on the page.
        const auto& logo = std::get<PictureOp>(page.ops[0]);
        QCOMPARE(logo.name, QStringLiteral(".\\Logo11.jpg"));
        QCOMPARE(logo.box, boxFromEdges(6, 5, 51, 56));
        const TextOp* title = textOp(page, "Nomenclador de Operaciones");
        QCOMPARE(title->fontName, QStringLiteral("Calibri"));
        QCOMPARE(title->fontSize, 14);
        QVERIFY(title->bold);
        QCOMPARE(title->fore, QColor(0, 0, 192));
        QCOMPARE(textOp(page, "ESCRIBANOS PÚBLICOS")->fontName, QStringLiteral("taho"));
        QCOMPARE(textOp(page, "1")->box, boxFromEdges(678, 33, 713, 46));
        QCOMPARE(textOp(page, "1")->align, 258);
        // The legend starts at 61, so Alic.2023 sits 111 to 125 below that point.
        QCOMPARE(textOp(page, "Alic.2023")->box, boxFromEdges(344, 61 + 111, 393, 61 + 125));

        const QList<RectOp> f = frames(page);
        QCOMPARE(f.size(), 3); // header, legend, footer
        QCOMPARE(f[0].box, boxFromEdges(0, 0, 729, 60));
        // The legend box runs from 61 to 224. The first block then starts at 225.
        QCOMPARE(f[1].box, boxFromEdges(0, 61, 729, 61 + 163));
        QCOMPARE(f[2].box, boxFromEdges(0, kFooterTop, 729, kFooterTop + 18));
        const TextOp* footer = textOp(page, db::versionDescription());
        QCOMPARE(footer->box, boxFromEdges(8, kFooterTop + 3, 367, kFooterTop + 15));
        QCOMPARE(footer->fontSize, 8);
    }

    // Entries in concept order, three to a page (the legend shares page 1), codes 0 and
    // below left out, every page with its footer at the same place.
    void entriesInConceptOrderThreeToAPage() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // The codes are stored out of order. Sorted by concept, A to H give codes 1 to 8, and A0
        // (code 0) and C0 (code -4) must not appear.
        const QList<QPair<int, const char*>> stored{{8, "H"}, {2, "B"},   {0, "A0"}, {7, "G"}, {1, "A"},
                                                    {5, "E"}, {-4, "C0"}, {3, "C"},  {6, "F"}, {4, "D"}};
        for (const auto& [code, conceptText] : stored)
            QVERIFY(support::insertEntry(data.db(), support::sampleEntry(qint16(code), conceptText)));
        support::ReportCapture capture;
        RNOMENCLA_MOD::Execute();

        const PageDocument& doc = capture.output.last();
        QCOMPARE(doc.pages.size(), 3);
        const QList<QStringList> codes{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8"}};
        for (int p = 0; p < 3; ++p) {
            const Page& page = doc.pages[p];
            // The code column is 23 wide at left 4. Each page shows its three codes, or two on the
            // last page.
            QCOMPARE(column(page, 4, 23), codes[p]);
            QCOMPARE(textOp(page, QString::number(p + 1))->box, boxFromEdges(678, 33, 713, 46));
            const QList<RectOp> f = frames(page);
            QCOMPARE(f.last().box, boxFromEdges(0, kFooterTop, 729, kFooterTop + 18));
            QCOMPARE(doc.texts(p).last(), db::versionDescription());
        }
        // Blocks follow each other: under the legend on page 1, under the header later.
        const QList<RectOp> first = frames(doc.pages[0]), second = frames(doc.pages[1]);
        // Each block is 256 high and the next starts one row below it, a step of 257. So 225, 482
        // and 739, whose block ends at 995, still above the footer at 1006.
        QCOMPARE(first[2].box, boxFromEdges(0, 225, 729, 225 + 256));
        QCOMPARE(first[4].box, boxFromEdges(0, 739, 729, 739 + 256));
        QCOMPARE(second[1].box, boxFromEdges(0, 61, 729, 61 + 256));
        // On page 2 the first frame after the header is the first block, starting at 61.
        QCOMPARE(second.size(), 5); // header, three blocks, footer
    }

    // One block's values, in their places and pictures, with the machine's decimal comma.
    void entryBlock() {
        // With this locale, numbers are drawn with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        support::TempDataFolder data;
        QVERIFY(data.ok());
        catalogue::CatalogueEntry e = support::sampleEntry(7, QStringLiteral("compraventa de inmuebles"));
        e.norm1 = QStringLiteral("ley 1234");
        e.norm2 = QStringLiteral("decreto ñ");
        e.description = QStringLiteral("descripción en minúsculas");
        e.calculation = QString(100, u'a') + QStringLiteral("resto del cálculo");
        e.yearRates(2019).minimum = Money::fromRaw(-12345678); // -1234.5678
        QVERIFY(support::insertEntry(data.db(), e));
        support::ReportCapture capture;
        RNOMENCLA_MOD::Execute();

        const Page& page = capture.output.last().pages[0];
        // 225 is the top of the first block on page 1, the one just under the legend.
        const int y = 225;
        auto at = [&](int left, int top) -> QString {
            for (const DrawOp& op : page.ops)
                if (const auto* t = std::get_if<TextOp>(&op);
                    t && t->box.left() == left && t->box.top() == y + top)
                    return t->text;
            return QStringLiteral("<none>");
        };
        QCOMPARE(at(4, 5), QStringLiteral("7"));
        // The concept is drawn in upper case even though it was stored in lower case.
        QCOMPARE(at(34, 5), QStringLiteral("COMPRAVENTA DE INMUEBLES"));
        QCOMPARE(at(340, 5), QStringLiteral("0,0120"));
        QCOMPARE(at(441, 5), QStringLiteral("10,00"));
        QCOMPARE(at(560, 5), QStringLiteral("50,00"));
        QCOMPARE(at(677, 5), QStringLiteral("1"));
        // Each year: aliquot, minimum, fixed amount from left to right.
        QCOMPARE(at(340, 23), QStringLiteral("0,002")); // 0.0017
        QCOMPARE(at(441, 23), QStringLiteral("107,00"));
        QCOMPARE(at(560, 23), QStringLiteral("1007,00"));
        QCOMPARE(at(341, 81), QStringLiteral("0,005")); // 2018: 0.0047
        QCOMPARE(at(442, 81), QStringLiteral("407,00"));
        QCOMPARE(at(561, 81), QStringLiteral("4007,00"));
        // -1234.5678 is shown as -1234,57, with two decimals and no thousands separator.
        QCOMPARE(at(442, 99), QStringLiteral("-1234,57"));
        QCOMPARE(at(343, 165), QStringLiteral("0,0097")); // 2023 with four decimals
        QCOMPARE(at(444, 165), QStringLiteral("907,00"));
        QCOMPARE(at(563, 165), QStringLiteral("9007,00"));
        QCOMPARE(at(4, 183), QStringLiteral("LEY 1234"));
        QCOMPARE(at(320, 183), QStringLiteral("DECRETO Ñ"));
        QCOMPARE(at(4, 202), QStringLiteral("DESCRIPCIÓN EN MINÚSCULAS"));
        // The calculation is split into its first 100 characters and the rest on the next line.
        QCOMPARE(at(4, 220), QString(100, u'a'));
        QCOMPARE(at(4, 238), QStringLiteral("resto del cálculo")); // as stored
        const TextOp* code = textOp(page, "7");
        QCOMPARE(code->align, 258);
        QCOMPARE(code->fontSize, 9);
        QVERIFY(!code->bold);
    }

    void shortCalculationLeavesTheSecondLineEmpty() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        catalogue::CatalogueEntry e = support::sampleEntry(3);
        e.calculation = QString(100, u'c');
        QVERIFY(support::insertEntry(data.db(), e));
        support::ReportCapture capture;
        RNOMENCLA_MOD::Execute();
        const Page& page = capture.output.last().pages[0];
        // A calculation of exactly 100 characters still draws a second, empty text line.
        QCOMPARE(column(page, 4, 599), (QStringList{e.description, QString(100, u'c'), QString()}));
    }

    void cancelPrintsNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::ReportCapture capture;
        capture.ask.cancel();
        RNOMENCLA_MOD::Execute();
        // The device question is asked once, with the "Nomenclador" caption. After a cancel,
        // nothing is begun or output.
        QCOMPARE(capture.ask.asked.size(), 1);
        QCOMPARE(capture.ask.asked[0].caption, QStringLiteral("Nomenclador"));
        QCOMPARE(capture.ask.asked[0].rows[0].prompt, qz_askm_mod::kDevicePrompt);
        QVERIFY(capture.output.begun.isEmpty());
        QVERIFY(capture.output.documents.isEmpty());
    }

    void deviceAsChosen_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("word");
        // The choice index maps to a device and to the Output word that QZRView keeps.
        QTest::newRow("Pantalla") << 0 << int(Screen) << "SCR";
        QTest::newRow("Impresora") << 1 << int(Printer) << "PRN";
        QTest::newRow("Archivo") << 2 << int(File) << "FIL";
    }
    void deviceAsChosen() {
        QFETCH(int, choice);
        QFETCH(int, device);
        QFETCH(QString, word);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::ReportCapture capture;
        capture.ask.choose(choice);
        RNOMENCLA_MOD::Execute();
        QCOMPARE(capture.devices, QList<int>{device});
        QCOMPARE(QZRView::instance().Output, word);
        // Whatever the device, the page has 1005 lines at a line height of 15.
        QCOMPARE(QZRView::instance().PageLines, 1005);
        QCOMPARE(QZRView::instance().LineHeight, 15);
    }

    void pdfText() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        for (int c = 1; c <= 4; ++c)
            QVERIFY(support::insertEntry(data.db(), support::sampleEntry(qint16(c))));
        support::ReportCapture capture;
        RNOMENCLA_MOD::Execute();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("nomenclador.pdf");
        QVERIFY(PdfFileOutput::write(capture.output.last(), pdf));
        // Four entries at three to a page make two PDF pages.
        QCOMPARE(support::pdfPageCount(pdf), 2);
        const QString one = support::pdfText(pdf, 1), two = support::pdfText(pdf, 2);
        // The numbers here are expected with a decimal point.
        for (const char* part : {"Nomenclador de Operaciones", "ESCRIBANOS PÚBLICOS", "20/05/2023",
                                 "Importe Mínimo2019", "CONCEPTO 1", "CONCEPTO 3", "0.0120", "1001.00"})
            QVERIFY2(one.contains(QString::fromUtf8(part)), part);
        QVERIFY(two.contains("CONCEPTO 4"));
        QVERIFY(!two.contains("Importe Mínimo2019")); // the legend is on page 1 only
        // The footer (its last words: the "ti" of a ligature does not come back as text).
        QVERIFY(two.contains(db::versionDescription().section(u' ', -2)));
    }
};

QTEST_MAIN(TstCatalogueListing)
#include "tst_catalogue_listing.moc"
