// The stand-alone drawing routines: wrapping, alignment, frames, boxes, pictures, fonts,
// the printer set-up from an INI file, the printer port and the HTML page.

#include "ui/report/qz_draw_mod.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace QZ_DRAW_MOD;

// Rect16 has to be a registered metatype to serve as a data column in fitRect_data.
Q_DECLARE_METATYPE(QZ_DRAW_MOD::Rect16)

namespace {

// A white A4 page at 96 dots per inch to draw on as the second surface.
struct Page {
    // 794 by 1123 pixels is A4 at 96 dpi: 210 mm and 297 mm times 96 / 25.4, rounded.
    QImage image{794, 1123, QImage::Format_RGB32};
    Surface surface;
    Page() {
        // 3780 dots per metre is 96 dots per inch, so on this page twips map to pixels at 15 to 1.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        surface.setDevice(&image);
        // Routines called with a target other than "prn" draw on the surface set here, which is
        // why the tests pass "x" and then read the image.
        setSecondSurface(&surface);
    }
    // Unsetting the surface keeps the routines from drawing through a pointer to a Page that no
    // longer exists.
    ~Page() { setSecondSurface(nullptr); }
    // Ends painting so the picture can be read.
    const QImage& done() {
        // Painting must end before the pixels are read, or some drawing may not yet be in the
        // image.
        surface.end();
        return image;
    }
};

// 10-point Liberation Mono: every character 8 pixels (120 twips) wide at 96 dpi.
void monospaced(Surface& s) {
    s.fontName = "Courier New";
    s.fontSize = 10;
}

QString readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// dir_ holds the files the slots write and is removed together with the test object.
class TestQzDrawMod : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void splitToWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("rest");
        // Width 615 twips takes five characters (600 <= 615 - 15).
        QTest::newRow("fits") << "abc" << 615.0 << "abc"
                              << "";
        // The break comes at the last blank that lets the first part fit, and that blank is
        // dropped.
        QTest::newRow("at a blank") << "ab cd ef" << 615.0 << "ab"
                                    << "cd ef";
        QTest::newRow("no blank: longest run") << "abcdefgh" << 615.0 << "abcde"
                                               << "fgh";
        // "hello" fills the five characters exactly, and the blank after it is then trimmed from
        // the rest.
        QTest::newRow("blank too far: run, rest trimmed") << "hello world" << 615.0 << "hello"
                                                          << "world";
        // A line end breaks the text at once, and the spaces around the rest are trimmed.
        QTest::newRow("line end") << "ab\r\n  cd  " << 615.0 << "ab"
                                  << "cd";
        // 100 twips is less than one 120-twip character, so both parts come back empty and the
        // text is dropped.
        QTest::newRow("nothing fits") << "abc" << 100.0 << ""
                                      << "";
    }
    void splitToWidth() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QString, first);
        QFETCH(QString, rest);
        Page page;
        monospaced(page.surface);
        QString f, r;
        SplitToWidth("X", text, width, f, r);
        QCOMPARE(f, first);
        QCOMPARE(r, rest);
        // TooWide compares against the allowed width less 15: five characters are 600 twips, not
        // above 600, while six are 720.
        QCOMPARE(TooWide("x", "abcde", 5, 615), false);
        QCOMPARE(TooWide("x", "abcdef", 6, 615), true);
    }

    void wrappedTextStopsAtTheHeight() {
        Page page;
        monospaced(page.surface);
        const double line = page.surface.textHeight("x");
        // At 400 twips less 15, a line has room for one word (three characters are 360) but not
        // "aa bb" (600), so the text makes four lines. A line is drawn while its top lies less
        // than the height below the start, so with 1.5 lines only the lines at offsets 0 and one
        // line are drawn, each moving currentY down by a line.
        DrawWrappedText("x", 100, 0, "aa bb cc dd", 0, 0, 0, 400, 1.5 * line);
        QCOMPARE(page.surface.currentY, 100 + 2 * line); // two lines drawn, the third is below the height
        DrawWrappedText("x", 0, 0, "aa bb cc dd", 0, 0, 0, 400, 100 * line);
        QCOMPARE(page.surface.currentY, 4 * line);
        // Even when nothing fits, currentY still moves down one line.
        DrawWrappedText("x", 0, 0, "abc", 0, 0, 0, 10, 100 * line); // nothing fits: ends at once
        QCOMPARE(page.surface.currentY, 1 * line);
    }

    void drawTextAligns_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("x");
        // The codes are 0 left, 1 right and 2 centred. Right gives 1100 + 1440 - 360, since "MMM"
        // is three 120-twip characters; centred takes half the box less half the text.
        QTest::newRow("left") << 0 << 1100.0;
        QTest::newRow("right") << 1 << 1100.0 + 1440 - 360;
        QTest::newRow("centred") << 2 << 1100.0 + 720 - 180;
    }
    void drawTextAligns() {
        QFETCH(int, alignment);
        QFETCH(double, x);
        Page page;
        monospaced(page.surface);
        // Ink of "MMM" starts at the computed place (left 1000 + offset 100, box 1440 wide).
        DrawText("x", 500, 1000, "MMM", alignment, 100, 60, 1440);
        const QImage& img = page.done();
        int minX = img.width();
        // Rows 35 to 59 lie just below 500 / 15 ≈ 33 pixels, where the text is drawn; the leftmost
        // dark pixel is where the ink starts.
        for (int y = 35; y < 60; ++y)
            for (int px = 0; px < img.width(); ++px)
                if (qGray(img.pixel(px, y)) < 128) minX = qMin(minX, px);
        // The expected x goes from twips to pixels by dividing by 15; two pixels of slack cover
        // the glyph's own side bearing.
        QVERIFY2(qAbs(minX - x / 15) <= 2, qPrintable(QString::number(minX)));
    }

    // FitRect scales the picture's size into the target with its proportions kept, anchored at the
    // target's top-left corner; the fields read left, top, right, bottom. In the tall row, the 100
    // by 100 target and the 50 by 1000 picture give a scale of 0.1, so the fit is 5 by 100 and the
    // right edge is 10 + 5 = 15.
    void fitRect_data() {
        QTest::addColumn<Rect16>("target");
        QTest::addColumn<Rect16>("picture");
        QTest::addColumn<Rect16>("fitted");
        QTest::newRow("wide picture")
            << Rect16{0, 0, 100, 100} << Rect16{0, 0, 1000, 50} << Rect16{0, 0, 100, 5};
        QTest::newRow("tall picture")
            << Rect16{10, 10, 110, 110} << Rect16{0, 0, 50, 1000} << Rect16{10, 10, 15, 110};
        // Height limits (2.5 times against 2 times) though it exceeds by fewer units.
        QTest::newRow("proportion, not units")
            << Rect16{0, 0, 200, 100} << Rect16{0, 0, 400, 250} << Rect16{0, 0, 160, 100};
        // An empty picture leaves the target as it was.
        QTest::newRow("empty picture")
            << Rect16{0, 0, 200, 100} << Rect16{0, 0, 0, 0} << Rect16{0, 0, 200, 100};
    }
    void fitRect() {
        QFETCH(Rect16, target);
        QFETCH(Rect16, picture);
        QFETCH(Rect16, fitted);
        FitRect(target, picture);
        QCOMPARE(target, fitted);
    }

    void frames() {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QPainter dc(&img);
        // 150 twips = 10 pixels at 15 twips per pixel.
        Draw3DFrame(dc, 0, 0, 150, 150, true, true, rgb(255, 0, 0));
        // 300 twips puts the second, etched frame at pixel columns 20 to 29; false, false leaves
        // it unfilled.
        Draw3DFrame(dc, 300, 0, 150, 150, false, false, 0);
        // FillRect takes pixels, not twips, and returns the colour that was in use before it.
        QCOMPARE(FillRect(dc, 35, 15, 1, 1, rgb(1, 2, 3)),
                 rgb(255, 255, 255)); // the last line drawn was white
        dc.end();
        auto at = [&](int x, int y) { return img.pixelColor(x, y); };
        QCOMPARE(at(5, 0), QColor(128, 128, 128));
        QCOMPARE(at(0, 5), QColor(128, 128, 128));
        QCOMPARE(at(5, 9), QColor(Qt::white));
        QCOMPARE(at(9, 5), QColor(Qt::white));
        QCOMPARE(at(5, 1), QColor(Qt::black));
        QCOMPARE(at(1, 5), QColor(Qt::black));
        QCOMPARE(at(5, 8), QColor(192, 192, 192));
        QCOMPARE(at(8, 5), QColor(192, 192, 192));
        QCOMPARE(at(5, 5), QColor(Qt::red));
        // Etched: grey outside and one inside the bottom and right, white inside and outside.
        QCOMPARE(at(25, 0), QColor(128, 128, 128));
        QCOMPARE(at(25, 8), QColor(128, 128, 128));
        QCOMPARE(at(28, 5), QColor(128, 128, 128));
        QCOMPARE(at(25, 1), QColor(Qt::white));
        QCOMPARE(at(21, 5), QColor(Qt::white));
        QCOMPARE(at(25, 9), QColor(Qt::white));
        QCOMPARE(at(29, 5), QColor(Qt::white));
        QCOMPARE(at(25, 5), QColor(Qt::blue)); // not filled
        QCOMPARE(at(35, 15), QColor(1, 2, 3));
    }

    void fonts() {
        Page page;
        QString name = "Calibri";
        double size = 12;
        bool bold = false, italic = true;
        SetFont("x", true, name, size, bold, italic, false, false, 0, 0, 1); // reads the surface
        SetFont("x", false, name, size, bold, italic, false, false, rgb(0, 0, 255), 0, 1);
        QCOMPARE(name, QStringLiteral("Calibri"));
        QCOMPARE(page.surface.fontName, QStringLiteral("Calibri"));
        // The surface keeps the name it was given while its font resolves to the installed face
        // mapped from that name.
        QCOMPARE(page.surface.font().family(), QStringLiteral("Carlito"));
        QVERIFY(page.surface.fontItalic);
        QCOMPARE(page.surface.foreColor, rgb(0, 0, 255));
        bold = true;
        SetFont("x", false, name, size, bold, italic, false, false, rgb(0, 0, 255), 0, 1);
        QVERIFY(page.surface.fontBold);
        // A face that is not installed: the caller learns the one it got.
        name = "No Such Face";
        // A face with no mapping is replaced by the fallback both in the caller's variable and on
        // the surface, while size and bold stay as passed.
        SetFont("x", false, name, size, bold, italic, false, false, 0, 0, 1);
        QCOMPARE(name, QStringLiteral("DejaVu Sans"));
        QCOMPARE(page.surface.fontName, QStringLiteral("DejaVu Sans"));
        QCOMPARE(size, 12.0);
        QVERIFY(bold);
        // The font's face as the device uses it.
        FontRecord r{"Courier New", 10, false, false, false};
        QPainter dc(&page.image);
        // MatchFont writes into the record the family that the painter's device actually uses.
        MatchFont(dc, r);
        QCOMPARE(r.name, QStringLiteral("Liberation Mono"));
    }

    void boxesKeepThePen() {
        Page page;
        Surface& s = page.surface;
        s.drawWidth = 1;
        s.fillStyle = 1;
        s.fillColor = rgb(9, 9, 9);
        // A box filled in green, with both corners in the band at 1500 twips (100 px).
        DrawBox("x", 1500, 3, 0, rgb(0, 200, 0), 150, 150, 750, 450, rgb(0, 0, 0), true, false);
        // A line in the same band.
        DrawBox("x", 1500, 0, 1, 0, 150, 900, 750, 900, rgb(255, 0, 0), false, false);
        // DrawBox draws with its own width, fill style and colours, then puts back the surface's
        // values, so what a caller set stays.
        QCOMPARE(s.drawWidth, 1);
        QCOMPARE(s.fillStyle, short(1));
        QCOMPARE(s.fillColor, rgb(9, 9, 9));
        const QImage& img = page.done();
        QCOMPARE(img.pixelColor(30, 115), QColor(0, 200, 0)); // inside (10..50, 110..130)
        QCOMPARE(img.pixelColor(30, 140), QColor(Qt::white)); // below it
        QCOMPARE(img.pixelColor(30, 160).red(), 255);         // the line at 100 + 60
        QCOMPARE(img.pixelColor(30, 160).green(), 0);
    }

    void pictures() {
        QVERIFY(dir_.isValid());
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString file = dir_.filePath("red.png");
        QVERIFY(red.save(file));
        {
            Page page;
            DrawPicture("x", 1500, 150, file, 0, 0, 300, 300); // 10,100 to 30,120 pixels
            const QImage& img = page.done();
            QCOMPARE(img.pixelColor(20, 110), QColor(Qt::red));
            QCOMPARE(img.pixelColor(40, 110), QColor(Qt::white));
        }
        Page page;
        DrawPicture("x", 1500, 150, dir_.filePath("missing.png"), 0, 0, 300, 300);
        QCOMPARE(page.done().pixelColor(20, 110), QColor(Qt::white)); // not the last picture again
    }

    void printerPort() {
        const QString port = dir_.filePath("port.txt");
        // setPortPath sends the port's output to a file, and each PrintToPort appends its text
        // followed by CR LF.
        setPortPath(port);
        QVERIFY(PrintToPort("LINEA 1"));
        QVERIFY(PrintToPort("LINEA 2"));
        QCOMPARE(readAll(port), QStringLiteral("LINEA 1\r\nLINEA 2\r\n"));
        setPortPath(dir_.filePath("no/such/port"));
        // A path that cannot be opened makes PrintToPort return false.
        QVERIFY(!PrintToPort("x"));
    }

    void iniValues() {
        const QString ini = dir_.filePath("QZPRN.INI");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "[Otro]" also has a Copies key, so getting 3 shows that only the asked section is read.
        // The section and key are matched without regard to case, the spaces around '=' are
        // trimmed and the quotes removed.
        f.write("[Otro]\nCopies=9\n[impresora]\nPrinter = \"Mi Impresora\"\nCopies=3\nColor=abc\nVacio=\n");
        f.close();
        QCOMPARE(ReadIniValue(ini, "IMPRESORA", "printer", QString("x")).toString(),
                 QStringLiteral("Mi Impresora"));
        // The default's type decides the result's type: a short default turns "3" into the number
        // 3, while a string default returns the text.
        QCOMPARE(ReadIniValue(ini, "Impresora", "Copies", QVariant::fromValue(short(1))).value<short>(),
                 short(3));
        QCOMPARE(ReadIniValue(ini, "Impresora", "Copies", QString("1")).toString(), QStringLiteral("3"));
        // A value that does not parse as the default's type, an empty value, a missing key and a
        // missing file all give the default back.
        QCOMPARE(ReadIniValue(ini, "Impresora", "Color", QVariant::fromValue(short(1))).value<short>(),
                 short(1));
        QCOMPARE(ReadIniValue(ini, "Impresora", "Vacio", QString("d")).toString(), QStringLiteral("d"));
        QCOMPARE(ReadIniValue(ini, "Impresora", "Duplex", QVariant::fromValue(short(2))).value<short>(),
                 short(2));
        QCOMPARE(ReadIniValue(dir_.filePath("none.ini"), "Impresora", "Copies", QString("7")).toString(),
                 QStringLiteral("7"));
        // No folder: the program's folder; no name: the program's own INI file.
        const QString own = QCoreApplication::applicationDirPath() + "/tst_qz_draw_mod.ini";
        QFile o(own);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write("[S]\nK=propio\n");
        o.close();
        // An empty path reads the INI file named after the test program in its folder; a bare file
        // name is looked up in that folder.
        QCOMPARE(ReadIniValue("", "S", "K", QString()).toString(), QStringLiteral("propio"));
        QCOMPARE(ReadIniValue("tst_qz_draw_mod.ini", "S", "K", QString()).toString(),
                 QStringLiteral("propio"));
        // Removing the file leaves the program's folder as it was.
        QFile::remove(own);
    }

    void printerSetUpAndPrinting() {
        const QString ini = dir_.filePath("setup.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "[QZPRN]\nCopies=2\nOrientation=2\nPaperSize=256\nPaperWidth=1000\nPaperLength=1500\nColor=2\n");
        f.close();
        QPrinter& p = printer();
        const QString pdf = dir_.filePath("prn.pdf");
        // An output file name makes QPrinter write a PDF, which pdftotext can read back.
        p.setOutputFileName(pdf); // print to a file in place of a printer
        // SetupPrinter reads the "QZPRN" section and returns 0 here. PaperWidth and PaperLength
        // are in tenths of a millimetre, so 1000 by 1500 gives 100 by 150 mm.
        QCOMPARE(SetupPrinter({}, {}, {}, ini, "QZPRN", "", 0, 1, 9, 0, 0, 0, 1, 0, 0, 1, 1), 0);
        QCOMPARE(p.copyCount(), 2);
        QCOMPARE(p.pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(p.pageLayout().pageSize().size(QPageSize::Millimeter), QSizeF(100, 150));
        QCOMPARE(p.colorMode(), QPrinter::Color);
        // Text on "prn" (any case) goes to the printer.
        QString name = "Arial";
        double size = 14;
        bool bold = false, italic = false;
        SetFont("prn", false, name, size, bold, italic, false, false, 0, rgb(255, 255, 255), 1);
        DrawText("Prn", 1440, 1440, "IMPRESO EN PAPEL", 0, 0, 0, 5000);
        // EndPrinterDocument finishes the PDF, and only then does the file hold the text to
        // extract.
        QVERIFY(EndPrinterDocument());
        QProcess text;
        // pdftotext must be on the path; "-" makes it write the text to standard output.
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("IMPRESO EN PAPEL"));
    }

    void htmlPage() {
        // OpenOutput creates the file at OutputPath at once and returns a number that grows by one
        // with each opening, as the last checks show.
        const int number = OpenOutput();
        QVERIFY(number > 0);
        const QString path = OutputPath();
        QVERIFY(QFileInfo::exists(path));
        // HtmlFrame(0) writes the page's opening, 1 the head with the styles written so far and
        // the title, 2 the closing tags, and any other value nothing.
        HtmlFrame(0, "x");
        // Under a default locale that writes a decimal comma, sizes such as 8.25 and positions
        // such as 105.5 must still come out with a point.
        QLocale::setDefault(QLocale(QLocale::German)); // decimal comma: the page still writes points
        // The bold, italic, underline and strike flags become words of the font rule in that
        // order, left out when false.
        HtmlStyle("t1", "Arial", 8.25f, true, false, true, false, "000000", "FFFFFF");
        HtmlStyle("t2", "Tahoma", 10, false, true, false, true, "FF0000", "00FF00");
        HtmlFrame(1, "Título");
        // The top written is the sum of the third and eighth arguments, 100 + 5.5 = 105.5, and the
        // left is the seventh; a border width above 0 adds the solid border.
        HtmlText({}, "e1", 100, {}, "Hola", {}, 20, 5.5, {}, {}, {}, 2);
        HtmlText({}, "e2", 0, {}, "Chau", {}, 300, 40, {}, {}, {}, 0);
        HtmlFrame(2, "x");
        QLocale::setDefault(QLocale::c());
        HtmlFrame(3, "x"); // nothing
        CloseOutput();
        // Once the output is closed, written lines go nowhere.
        WriteLine("after closing"); // nothing
        const QStringList expected = {
            "",
            "<HTML>",
            "<BODY BGCOLOR = \"#FFFFFF\" >",
            "",
            "<HEAD>",
            "<STYLE TYPE=\"text/css\"><!--",
            "#t1 { font: bold underline 8.25pt Arial; color: #000000; background-color:#FFFFFF; }",
            "#t2 { font: italic strike 10pt Tahoma; color: #FF0000; background-color:#00FF00; }",
            "",
            "--></STYLE>",
            "<TITLE>Título</TITLE>",
            "</HEAD>",
            "<P CLAss=hide>",
            "<BODY>",
            "<p><SPAN STYLE=\"position: absolute; top: 105.5 px; left: 20 px; border-style: solid; "
            "border-width: "
            "2px;\"><SPAN ID=e1>Hola</SPAN></SPAN>",
            "<p><SPAN STYLE=\"position: absolute; top: 40 px; left: 300 px; \"><SPAN "
            "ID=e2>Chau</SPAN></SPAN>",
            "</BODY>",
            "</HTML>",
            "",
        };
        QCOMPARE(readAll(path), expected.join('\n') + '\n');
        QFile::remove(path);
        QCOMPARE(OpenOutput(), number + 1);
        CloseOutput();
        QFile::remove(OutputPath());
    }
};

QTEST_MAIN(TestQzDrawMod)
#include "tst_qz_draw_mod.moc"
