// The faces documents and forms name, and the installed faces that stand for them.

#include "core/font_faces.h"
#include "drawing/report_fonts.h"

#include <QtTest>

// FontFaces::family maps a name written in a document or form to a face in the given installed
// list; Report::fontFamily does the same against the fonts this machine has.
class TestFontFaces : public QObject {
    Q_OBJECT

private slots:
    // Names are trimmed and compared without regard to case, and the short "taho" is still
    // recognised. A known name yields the face listed for it, and a name already in the installed
    // list comes back as written, case included. An unknown or empty name, or a known one whose
    // face is not installed, yields FontFaces::kFallback.
    void family_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("family");
        const QStringList free{"Carlito",          "Liberation Sans", "Liberation Mono",
                               "Liberation Serif", "DejaVu Sans",     "Noto Sans"};
        QTest::newRow("Calibri") << "Calibri" << free << "Carlito";
        QTest::newRow("Tahoma, other case") << "tahoma" << free << "Liberation Sans";
        QTest::newRow("taho, as the reports write it") << "taho" << free << "Liberation Sans";
        QTest::newRow("MS Sans Serif") << " MS Sans Serif " << free << "Liberation Sans";
        QTest::newRow("Microsoft Sans Serif") << "Microsoft Sans Serif" << free << "Liberation Sans";
        QTest::newRow("Arial") << "ARIAL" << free << "Liberation Sans";
        QTest::newRow("Courier New") << "Courier New" << free << "Liberation Mono";
        QTest::newRow("Courier") << "Courier" << free << "Liberation Mono";
        QTest::newRow("Times New Roman") << "Times New Roman" << free << "Liberation Serif";
        QTest::newRow("installed face stays") << "Noto Sans" << free << "Noto Sans";
        QTest::newRow("installed, other case") << "noto sans" << free << "noto sans";
        QTest::newRow("unknown") << "Wingdings" << free << "DejaVu Sans";
        QTest::newRow("empty") << "" << free << "DejaVu Sans";
        QTest::newRow("stand-in not installed") << "Calibri" << QStringList{"DejaVu Sans"} << "DejaVu Sans";
    }
    void family() {
        QFETCH(QString, name);
        QFETCH(QStringList, installed);
        QFETCH(QString, family);
        QCOMPARE(FontFaces::family(name, installed), family);
        // In every row here, isInstalled is true just when family did not fall back.
        QCOMPARE(FontFaces::isInstalled(name, installed), family != FontFaces::kFallback);
    }

    // On this machine, through the installed font database (the free faces are installed).
    void installedFaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("Calibri") << "Calibri"
                                 << "Carlito";
        QTest::newRow("taho") << "taho"
                              << "Liberation Sans";
        QTest::newRow("Courier New") << "Courier New"
                                     << "Liberation Mono";
        QTest::newRow("unknown") << "Wingdings"
                                 << "DejaVu Sans";
    }
    void installedFaces() {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QCOMPARE(Report::fontFamily(name), family);
        // makeFont must build its font on the same family that fontFamily reports, here at 8
        // points.
        QCOMPARE(Report::makeFont(name, 8).family(), family);
    }
};

QTEST_MAIN(TestFontFaces)
#include "tst_font_faces.moc"
