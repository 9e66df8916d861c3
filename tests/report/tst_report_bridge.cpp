// The report bridge and its outputs: the calls the reports make, the recorded pages,
// the PDF file read back with poppler, the printer, and the preview window.

#include "sample_report.h"

#include "core/messages.h"
#include "drawing/page_renderer.h"
#include "drawing/preview_tracker.h"
#include "support/golden.h"
#include "support/report_capture.h"
#include "ui/dialogs/chooser.h"
#include "ui/report/preview_window.h"
#include "ui/report/report_devices.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace Report;

namespace {

// Share of pixels of `colour` (within a small tolerance) inside `r` of `image`.
double shareOf(const QImage& image, const QRect& r, QColor colour) {
    int hits = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24 &&
                qAbs(c.blue() - colour.blue()) < 24)
                ++hits;
        }
    // An empty rectangle never enters the loops and gives 0 rather than dividing by zero.
    return all ? double(hits) / all : 0;
}

} // namespace

// Tests run in declaration order. initTestCase runs once first, and init clears the recorder and
// the messages before every test function, so no test sees another's documents.
class TestReportBridge : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Receives every document from every device once attach has run. Its `begun` lists the names
    // devices were asked to start, `documents` holds what was delivered, and `refuse` makes it
    // turn documents away.
    RecordingOutput rec_;
    // Records the messages the code shows. Tests compare its `shown` and `texts()` against what
    // they expect.
    Msg::Scripted msgs_;

    // The bridge with every device recorded and the pictures in the test folder.
    void attach(QZRView& v) {
        // All three device codes go to the one recorder, so a test sees the pages whichever device
        // a report picks.
        for (int d : {Printer, Screen, File})
            v.setOutput(d, &rec_);
        // Pictures named relative to the report, such as ".\\logo.png", are found as files in this
        // folder, as sampleIsRecordedPageByPage checks.
        v.setPictureFolder(dir_.path());
    }

private slots:
    void initTestCase() {
        // Later tests depend on these outputs being installed. withoutProgramOutputsNothingGoesOut
        // removes them and puts them back at its end.
        installProgramOutputs();
        QVERIFY(dir_.isValid());
        // NOVAL_KEEP_FILES=1 keeps the files written here, to look at them.
        if (!qEnvironmentVariableIsEmpty("NOVAL_KEEP_FILES")) {
            dir_.setAutoRemove(false);
            qInfo() << "files kept in" << dir_.path();
        }
        // The 40 x 10 image is drawn into a 200 x 50 box, so each pixel is stretched five times
        // both ways. The preview test then looks for this red inside that box.
        QImage logo(40, 10, QImage::Format_RGB32); // 4:1, drawn into a 200 x 50 box
        logo.fill(QColor(200, 0, 0));
        QVERIFY(logo.save(dir_.filePath("logo.png")));
    }

    // Until the interface installs the program's own outputs, a device with no output set
    // refuses every document and there is no preview to raise.
    void withoutProgramOutputsNothingGoesOut() {
        // Clearing the outputs leaves the bridge able to start a document but with nowhere to send
        // it.
        setProgramOutputs(nullptr);
        QZRView v;
        int px = 0, py = 0;
        // Opening still answers 1. The refusal only shows when the document is named on the next
        // line.
        QCOMPARE(openA4Document(v, Screen, px, py), 1);
        QCOMPARE(v.QZSetDocName(QStringLiteral("nadie")), 0);
        QVERIFY(!v.document());
        QCOMPARE(v.QZPrintMax(), 0);
        // Restores the outputs for the tests that follow.
        installProgramOutputs();
    }

    void init() {
        rec_ = RecordingOutput();
        msgs_.clear();
    }

    // Only the exact upper-case words map to their codes. Anything else, including an empty or
    // lower-case word, falls back to 2, the same code as "FIL".
    void deviceWords_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("code");
        QTest::newRow("screen") << "SCR" << 1;
        QTest::newRow("printer") << "PRN" << 0;
        QTest::newRow("file") << "FIL" << 2;
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("lower case is no word") << "scr" << 2;
    }
    void deviceWords() {
        QFETCH(QString, word);
        QFETCH(int, code);
        QCOMPARE(deviceCode(word), code);
    }

    void sampleIsRecordedPageByPage() {
        QZRView v;
        attach(v);
        int py = 0;
        // The third argument receives the printable height in pixels. The 2 matches the second
        // page whose texts are checked below.
        QCOMPARE(Sample::run(v, Screen, 2, &py), 1);
        QCOMPARE(py, 1064); // A4 less the unprinted border, at 96 per inch
        // The device was asked once, under the report's name, and exactly one document came back.
        QCOMPARE(rec_.begun, QStringList{Sample::kName});
        QCOMPARE(rec_.documents.size(), 1);
        const PageDocument& doc = rec_.last();
        QCOMPARE(doc.name, Sample::kName);
        QCOMPARE(doc.pages.size(), 2);
        QVERIFY(doc.areaWidth() >= 734);
        // Index 1 is the second page, in the order the texts were drawn.
        QCOMPARE(doc.texts(1), (QStringList{"DETALLE DE OPERACIONES", "Escritura A-123-2023-2", "1234.50",
                                            "Página 2 de 2"}));
        const auto& ops = doc.pages[0].ops;
        // Page one holds seven operations: ops[0] is the grey band, ops[1] the title and ops[5]
        // the logo.
        QCOMPARE(ops.size(), 7);
        const auto& title = std::get<TextOp>(ops[1]);
        QCOMPARE(title.fontName, QStringLiteral("Calibri"));
        QCOMPARE(title.fontSize, 14);
        QVERIFY(title.bold);
        // 257 is the centred alignment, as alignmentPlacesText_data pairs it. The 734-wide box
        // matches the area width checked above.
        QCOMPARE(title.align, 257);
        QCOMPARE(title.box, QRect(0, 8, 734, 24));
        const auto& band = std::get<RectOp>(ops[0]);
        // A background mode of 1 goes together with the grey fill that the preview test later
        // finds painted.
        QCOMPARE(band.backMode, 1);
        QCOMPARE(band.back, QColor(224, 224, 224));
        const auto& logo = std::get<PictureOp>(ops[5]);
        // The picture keeps the name the report gave it, while `file` holds the path resolved in
        // the picture folder.
        QCOMPARE(logo.name, QStringLiteral(".\\logo.png"));
        QCOMPARE(logo.file, dir_.filePath("logo.png"));
        // Every page as recorded, against its listing kept beside the test.
        NOVAL_COMPARE_GOLDEN(support::pageListing(doc), "sample_report.txt");
        // The bridge is ready for the next run: no document, attributes kept.
        QVERIFY(v.document() == nullptr);
        QCOMPARE(v.attributes().fontName, QStringLiteral("Calibri"));
    }

    void pageMarkAndResults() {
        QZRView v;
        attach(v);
        // Before any init call no document exists, so starting a page, naming and drawing all
        // answer 0.
        QCOMPARE(v.QZNewPage(), 0); // no document yet: nothing starts
        QCOMPARE(v.QZSetDocName("x"), 0);
        QCOMPARE(v.QZDrawText("x", 0, 0, 10, 10, 256), 0);
        int px = 96, py = 96;
        // Device 7 is none of Printer, Screen or File and is refused. The Screen call that follows
        // succeeds but opens no page.
        QCOMPARE(v.QZPrintInit(7, px, py, "", "", "", 2, 1, 9, 0, 0, 0, 1, 1, 0, 1, 1), 0); // unknown device
        QCOMPARE(v.QZPrintInit(Screen, px, py, "", "", "", 2, 1, 9, 0, 0, 0, 1, 1, 0, 1, 1), 1);
        QVERIFY(!v.pageOpen());
        // Drawing needs an open page, even with a document present.
        QCOMPARE(v.QzDrawLine(0, 0, 1, 1, 1, 0, 0, 0), 0); // no page open
        QCOMPARE(v.QZEndPage(), 1);                        // ends nothing, still answers
        QCOMPARE(v.QZNewPage(), 1);
        QVERIFY(v.pageOpen());
        // A new page while one is open closes it first, which makes two pages.
        QCOMPARE(v.QZNewPage(), 1); // ends the first, starts the second
        QCOMPARE(v.document()->pages.size(), 2);
        // Texts before any attributes carry an empty name and size 0; the L form wraps.
        QCOMPARE(v.QZDrawTextL("a b", 0, 0, 50, 40, 256), 1);
        const auto& t = std::get<TextOp>(v.document()->pages[1].ops[0]);
        QCOMPARE(t.align, 272);
        QCOMPARE(t.fontName, QString());
        QCOMPARE(t.fontSize, 0);
        // A handle of another document draws nothing.
        const int h = v.Handle();
        v.setHandle(h + 100);
        QCOMPARE(v.QZDrawText("x", 0, 0, 10, 10, 256), 0);
        // The open page cannot be ended there: nothing starts and the mark stays.
        QCOMPARE(v.QZNewPage(), 0);
        QVERIFY(v.pageOpen());
        v.setHandle(h);
        QCOMPARE(v.document()->pages.size(), 2);
        // Ending the document delivers it, so the later QZEndPrinter has nothing left and answers
        // 0.
        QCOMPARE(v.QZEndDocument(), 1);
        QCOMPARE(v.QZEndPrinter(), 0); // already delivered
        QCOMPARE(rec_.documents.size(), 1);
        // With the document already delivered, the test expects QZAttris to answer -1 here.
        QCOMPARE(v.QZAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1);
    }

    void textModeDocument() {
        QZRView v;
        attach(v);
        v.QZAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        int px = 96, py = 96;
        // The text-mode start gives the same printable height, 1064, as the drawing A4 start.
        QCOMPARE(v.QZPrintTextInit(Screen, px, py, "QZPRN.INI", "", "", 2, 16838, 11906, 0, 0, 66), 1);
        QCOMPARE(py, 1064);
        QCOMPARE(v.attributes().fontName, QString()); // the stored attributes are not touched
        v.QZNewPage();
        v.QZDrawText("linea", 0, 0, 700, 15, 256);
        v.QZAttris("Calibri", 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
        v.QZDrawText("otra", 0, 15, 700, 30, 256);
        const auto& ops = v.document()->pages[0].ops;
        // In text mode a text with no face named is drawn in Courier New 10. A face set through
        // QZAttris is used as given, as the Calibri 8 line shows.
        QCOMPARE(std::get<TextOp>(ops[0]).fontName, QStringLiteral("Courier New"));
        QCOMPARE(std::get<TextOp>(ops[0]).fontSize, 10);
        QCOMPARE(std::get<TextOp>(ops[1]).fontName, QStringLiteral("Calibri"));
        QCOMPARE(std::get<TextOp>(ops[1]).fontSize, 8);
        // A drawing document opened next draws unnamed faces as they are.
        v.QZAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        // The Courier substitution belongs to text mode only: a drawing document opened afterwards
        // keeps the empty name.
        Report::openA4Document(v, Screen, px, py);
        v.QZNewPage();
        v.QZDrawText("x", 0, 0, 10, 10, 256);
        QCOMPARE(std::get<TextOp>(v.document()->pages[0].ops[0]).fontName, QString());
    }

    void languageIsLowerCasedInPlace() {
        QString lang = "SPA";
        // The argument is changed in place, and the shared instance keeps the same lower-cased
        // word.
        QCOMPARE(QZ_RPRIN_MOD::SetLanguage(lang), 1);
        QCOMPARE(lang, QStringLiteral("spa"));
        QCOMPARE(QZRView::instance().language(), QStringLiteral("spa"));
    }

    void refusedDeviceDrawsNothing() {
        QZRView v;
        attach(v);
        // A refusing device is still asked, which is why `begun` gets one entry, but nothing is
        // delivered. The bridge keeps no document, so a later QZNewPage answers 0.
        rec_.refuse = true;
        QCOMPARE(Sample::run(v, File), 0);
        QCOMPARE(rec_.begun.size(), 1);
        QVERIFY(rec_.documents.isEmpty());
        QVERIFY(v.document() == nullptr);
        QCOMPARE(v.QZNewPage(), 0);
    }

    void endPrinterDeliversAnUnendedDocument() {
        QZRView v;
        attach(v);
        int px = 96, py = 96;
        v.QZPrintInit(Printer, px, py, "", "", "", 2, 2, 9, 0, 0, 0, 1, 1, 0, 1, 1); // landscape A4
        QCOMPARE(px, 1065);
        // Landscape swaps the extents: 1065 across and 735 down.
        QCOMPARE(py, 735); // A4 by its code: 595 by 842 points
        v.QZNewPage();
        v.QZDrawText("x", 0, 0, 10, 10, 256);
        // QZEndPrinter both asks the device and delivers in one step when the document was never
        // named or ended.
        QCOMPARE(v.QZEndPrinter(), 1); // never named: the device is asked now
        QCOMPARE(rec_.begun.size(), 1);
        QCOMPARE(rec_.last().pages.size(), 1);
    }

    void pdfFileHoldsTheTextAndPages() {
        QZRView v;
        v.setPictureFolder(dir_.path());
        const QString path = dir_.filePath("sample");
        QString asked;
        PdfFileOutput::setPathChooser([&](const QString& name) {
            asked = name;
            return path;
        });
        QCOMPARE(Sample::run(v, File), 1);
        PdfFileOutput::setPathChooser(nullptr);
        QCOMPARE(asked, Sample::kName);
        const QString pdf = path + ".pdf";
        QVERIFY(QFileInfo::exists(pdf));
        // The written file is checked for no leftover ".part" companion.
        QVERIFY(!QFileInfo::exists(pdf + ".part"));
        QCOMPARE(support::pdfPageCount(pdf), 2);
        const QString info = support::toolOutput(QStringLiteral("pdfinfo"), {pdf});
        // The pattern accepts 841 or 842 points, with or without decimals, for the height.
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")),
                 qPrintable(info)); // A4 portrait
        const QString one = support::pdfText(pdf, 1), two = support::pdfText(pdf, 2);
        QVERIFY2(one.contains("DETALLE DE OPERACIONES"), qPrintable(one));
        QVERIFY2(one.contains("Escritura A-123-2023-1"), qPrintable(one));
        QVERIFY2(one.contains("1234.50"), qPrintable(one));
        QVERIFY2(one.contains("Página 1 de 2"), qPrintable(one));
        QVERIFY2(two.contains("Página 2 de 2"), qPrintable(two));
        // The logo of both pages is one picture stored once.
        const QStringList images = support::toolOutput(QStringLiteral("pdfimages"), {"-list", pdf})
                                       .split('\n', Qt::SkipEmptyParts)
                                       .mid(2);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].split(' ', Qt::SkipEmptyParts).value(10),
                 images[1].split(' ', Qt::SkipEmptyParts).value(10));
        QVERIFY(!two.contains("Página 1 de 2"));
        // Right-aligned amount ends further right than the left column starts.
        const QString line = one.split('\n').filter("Escritura").value(0);
        // The extracted line keeps the page layout. A gap of more than 40 characters shows the
        // amount sits at the right side, not beside the label.
        QVERIFY2(line.indexOf("1234.50") > line.indexOf("Escritura") + 40, qPrintable(line));
        // A successful write shows no message.
        QVERIFY(msgs_.shown.isEmpty());
    }

    void fileIsChosenInTheProgramsSaveDialog() {
        QZRView v;
        Dialogs::ScriptedChooser chooser;
        const QString path = dir_.filePath("chosen.pdf");
        // With no path chooser set, the program's save dialog is used. It is answered once here;
        // the second run finds nothing scripted and counts as a cancel.
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(path));
        QCOMPARE(Sample::run(v, File), 1);
        QCOMPARE(chooser.fileRequests.size(), 1);
        const Dialogs::FileRequest& r = chooser.fileRequests[0];
        QVERIFY(r.save);
        // The proposed name is the report name with ".pdf" added.
        QCOMPARE(r.proposedName, QStringLiteral("Detalle de Operaciones.pdf"));
        QCOMPARE(r.filters, QStringList{"Documentos PDF (*.pdf)"});
        QCOMPARE(support::pdfPageCount(path), 2);
        // Nothing scripted: the dialog is cancelled and nothing is drawn.
        QCOMPARE(Sample::run(v, File), 0);
        QCOMPARE(chooser.fileRequests.size(), 2);
        QVERIFY(v.document() == nullptr);
    }

    void choosersShowTheArrowUnderTheHourglass() {
        QZRView v;
        QList<Qt::CursorShape> seen;
        // Reads the shape of the innermost override cursor. This assumes an override is set
        // whenever it is called.
        auto pointer = [] { return QGuiApplication::overrideCursor()->shape(); };
        PdfFileOutput::setPathChooser([&](const QString&) {
            seen << pointer();
            return QString(); // given up
        });
        PrinterOutput::setChooser([&](QPrinter&) {
            seen << pointer();
            return false;
        });
        QGuiApplication::setOverrideCursor(Qt::WaitCursor); // as a report does before printing
        // Both choosers give up, so neither run draws anything. Both still record the pointer they
        // saw.
        QCOMPARE(Sample::run(v, File), 0);
        QCOMPARE(Sample::run(v, Printer), 0);
        // After the choosers the wait cursor is back, and after one restore no override is left.
        // The outputs therefore push and pop their arrow in pairs.
        QCOMPARE(pointer(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
        PdfFileOutput::setPathChooser(nullptr);
        PrinterOutput::setChooser(nullptr);
        QCOMPARE(seen, (QList<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void unwritableFileIsReported() {
        QZRView v;
        const QString path = dir_.filePath("no/such/folder/x.pdf");
        PdfFileOutput::setPathChooser([&](const QString&) { return path; });
        Sample::run(v, File);
        PdfFileOutput::setPathChooser(nullptr);
        QVERIFY(!QFileInfo::exists(path));
        // The message carries the path with native separators.
        QCOMPARE(msgs_.texts(),
                 QStringList{"No se pudo grabar el archivo " + QDir::toNativeSeparators(path)});
    }

    void suggestedFileNameHasNoFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Presentación DDJJ"
                               << "Presentación DDJJ.pdf";
        QTest::newRow("separators") << "a/b\\c:d"
                                    << "a_b_c_d.pdf";
        QTest::newRow("empty") << ""
                               << "documento.pdf";
        // "../x" becomes ".._x" once its separator is replaced, and "documento" is put in front,
        // giving "documento.._x.pdf".
        QTest::newRow("dots") << "../x"
                              << "documento.._x.pdf";
    }
    void suggestedFileNameHasNoFolder() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(PdfFileOutput::suggestedFileName(name), file);
    }

    void printerPrintsEveryPage() {
        QZRView v;
        v.setPictureFolder(dir_.path());
        const QString pdf = dir_.filePath("printed.pdf");
        int copies = 0;
        // The chooser sends the print job to a PDF file, so the printed pages can be counted. The
        // printer reaches the chooser set to one copy.
        PrinterOutput::setChooser([&](QPrinter& p) {
            copies = p.copyCount();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        QCOMPARE(Sample::run(v, Printer), 1);
        QCOMPARE(copies, 1);
        QCOMPARE(support::pdfPageCount(pdf), 2);
        QVERIFY(support::pdfText(pdf, 2).contains("Página 2 de 2"));
        // A cancelled print dialog prints nothing.
        PrinterOutput::setChooser([](QPrinter&) { return false; });
        QCOMPARE(Sample::run(v, Printer), 0);
        PrinterOutput::setChooser(nullptr);
    }

    void previewStaysOpenAndNavigates() {
        QZRView v;
        v.setPictureFolder(dir_.path());
        QSignalSpy allClosed(&PreviewTracker::instance(), &PreviewTracker::allClosed);
        // Before any preview the bridge reports nothing alive and QZPrintMax answers 0.
        QCOMPARE(v.IsAlive(), 0);
        QCOMPARE(v.QZPrintMax(), 0);
        QCOMPARE(Sample::run(v, Screen), 1);
        QCOMPARE(v.IsAlive(), 1); // open after the report has returned
        QCOMPARE(v.QZPrintOnTop(), 1);
        auto windows = QApplication::topLevelWidgets();
        PreviewWindow* w = nullptr;
        // Keeps the last PreviewWindow among the top-level windows.
        for (QWidget* t : windows)
            if (auto* p = qobject_cast<PreviewWindow*>(t)) w = p;
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), Sample::kName);
        QCOMPARE(w->pageCount(), 2);
        QCOMPARE(w->pageText(), QStringLiteral("Página 1 de 2"));
        w->nextPage();
        // Two steps forward on two pages stop at the last page, index 1, without wrapping.
        w->nextPage();
        QCOMPARE(w->pageIndex(), 1);
        w->firstPage();
        QCOMPARE(w->pageIndex(), 0);
        const QSize normal = w->pageImage().size();
        // At zoom 1 the page is A4 at 96 per inch: 595 × 96 / 72 ≈ 793.3 rounds to 794, and 842 ×
        // 96 / 72 ≈ 1122.7 rounds to 1123.
        QCOMPARE(normal, QSize(794, 1123));
        w->zoomIn();
        QVERIFY(w->pageImage().width() > normal.width());
        w->setZoom(0.5);
        // Half of 794 is 397.
        QCOMPARE(w->pageImage().width(), 397);
        // The zoom list says the zoom shown, also one it does not hold.
        auto* zoomList = w->findChild<QComboBox*>();
        QVERIFY(zoomList);
        QCOMPARE(zoomList->currentText(), QStringLiteral("50 %"));
        w->zoomOut();
        // Zooming out from 0.5 goes to 0.4, a value the list does not hold. The list then selects
        // nothing and shows "40 %" as its placeholder.
        QCOMPARE(w->zoom(), 0.4);
        QCOMPARE(zoomList->currentIndex(), -1);
        QCOMPARE(zoomList->placeholderText(), QStringLiteral("40 %"));
        w->setZoom(1);
        // What the page shows: the grey band, the logo stretched 4:1 into its box.
        const QImage img = w->pageImage();
        // Offsets below are taken from the page corner plus this border.
        const int m = 29; // the border at 96 dpi
        QVERIFY(shareOf(img, QRect(m + 5, m + 2, 100, 5), QColor(224, 224, 224)) > 0.9);
        // The logo box is filled red, and the area 50 pixels lower is white. This shows the 40 x
        // 10 image filled its 200 x 50 box and no more.
        QVERIFY(shareOf(img, QRect(m + 10, m + 110, 180, 30), QColor(200, 0, 0)) > 0.95);
        QVERIFY(shareOf(img, QRect(m + 10, m + 160, 180, 30), Qt::white) > 0.95);
        // Print from the preview.
        bool asked = false;
        PrinterOutput::setChooser([&](QPrinter& p) {
            asked = true;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(dir_.filePath("from-preview.pdf"));
            return true;
        });
        QVERIFY(w->print());
        PrinterOutput::setChooser(nullptr);
        QVERIFY(asked);
        QCOMPARE(support::pdfPageCount(dir_.filePath("from-preview.pdf")), 2);
        if (!qEnvironmentVariableIsEmpty("NOVAL_KEEP_FILES")) w->grab().save(dir_.filePath("preview.png"));
        // Hiding every window (as the program's end does) leaves it on the screen.
        for (QWidget* t : QApplication::topLevelWidgets())
            t->hide();
        // Hiding every top-level window leaves the preview visible and alive.
        QVERIFY(w->isVisible());
        QCOMPARE(v.IsAlive(), 1);
        w->close();
        // Closing is awaited with QTRY because the bridge sees it only after events run. The
        // tracker signals allClosed once.
        QTRY_COMPARE(v.IsAlive(), 0);
        QCOMPARE(allClosed.count(), 1);
    }

    void missingPictureDrawsNothing() {
        PageDocument doc;
        doc.newPage();
        doc.add(PictureOp{".\\none.png", dir_.filePath("none.png"), QRect(0, 0, 200, 50)});
        // A picture whose file does not exist leaves the whole rendered page white.
        const QImage img = PreviewWindow::render(doc, 0, 1);
        QCOMPARE(shareOf(img, img.rect(), Qt::white), 1.0);
    }

    void alignmentPlacesText_data() {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("side"); // -1 left, 0 centre, 1 right
        QTest::newRow("left") << 256 << -1;
        QTest::newRow("centre") << 257 << 0;
        QTest::newRow("right") << 258 << 1;
    }
    void alignmentPlacesText() {
        QFETCH(int, align);
        QFETCH(int, side);
        PageDocument doc;
        doc.newPage();
        TextOp t;
        t.text = "MMMM";
        t.fontName = "Courier New";
        t.fontSize = 12;
        t.box = boxFromEdges(0, 0, 600, 30);
        t.align = align;
        doc.add(t);
        const QImage img = PreviewWindow::render(doc, 0, 1);
        int minX = img.width(), maxX = -1;
        // Scans the top 80 rows for dark pixels to find the horizontal extent of the drawn text.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) minX = qMin(minX, x), maxX = qMax(maxX, x);
        QVERIFY(maxX > 0);
        // Measured from the left margin, the text's centre is compared against the 600-wide box.
        // Left alignment must stay under 100, centred alignment within 10 of 300, and right
        // alignment over 500.
        const double centre = (minX + maxX) / 2.0 - doc.margins.left();
        if (side < 0) QVERIFY(centre < 100);
        if (side == 0) QVERIFY(qAbs(centre - 300) < 10);
        if (side > 0) QVERIFY(centre > 500);
    }
};

// QTEST_MAIN builds a QApplication, which the preview window and the combo box need.
QTEST_MAIN(TestReportBridge)
#include "tst_report_bridge.moc"
