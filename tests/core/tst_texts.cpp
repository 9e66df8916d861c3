/*
 * Exercises the text, file and utility routines: padding, searching, line splitting and wrapping,
 * message formatting, command tokens, text pictures, Base64, temporary and saved-value files,
 * random numbers and user names. Slots run in declaration order and share one QTemporaryDir, so a
 * file one slot leaves there is still present for the slots after it. File tests point TEMP and
 * the program folder at temporary folders and restore them on exit, and Msg::Scripted records what
 * the user would be told so the test can compare it.
 */
#include "core/messages.h"
#include "core/texts.h"
#include "core/utilities.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

using namespace qz_strf_mod;
using namespace qz_stdfu_mod;

// files() expects "*.TMP" in dir_ to match only its own file, which holds because it runs before
// temporaryFilesAreNamedByTempFileName writes there.
class TstTexts : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void padding() {
        // A text longer than the width keeps its rightmost characters with PadLeft and its
        // leftmost with PadRight.
        QCOMPARE(PadLeft("12345", 3), QStringLiteral("345"));
        QCOMPARE(PadRight("12345", 3), QStringLiteral("123"));
        QCOMPARE(PadLeft("7", 3, "0"), QStringLiteral("007"));
        QCOMPARE(PadRight("7", 3), QStringLiteral("7  "));
        // An empty pad string falls back to blanks.
        QCOMPARE(PadLeft("7", 3, ""), QStringLiteral("  7"));
    }

    void replacingAndSearching() {
        QCOMPARE(ReplaceChar("dd/mm/yy", "d", " "), QStringLiteral("  /mm/yy"));
        // Replacement runs left to right without rescanning its output, so "aaa" becomes "ba".
        QCOMPARE(ReplaceAll("aaa", "aa", "b"), QStringLiteral("ba"));
        QCOMPARE(NewLine(), QStringLiteral("\r\n"));
        // Positions are 1-based and 0 means not found; a start of 3 skips the first match and
        // finds the one at 5.
        QCOMPARE(FindText("abcabc", "bc"), 2);
        QCOMPARE(FindText("abcabc", "bc", 3), 5);
        QCOMPARE(FindText("abcabc", "x"), 0);
        QCOMPARE(FindTextBack("abcabc", "bc"), 5);
        QCOMPARE(FindTextBack("abcabc", "bc", 5), 2); // the second lies beyond the first 5 characters
        // With a limit of 6 the match at positions 5 and 6 fits, so it is found.
        QCOMPARE(FindTextBack("abcabc", "bc", 6), 5);
    }

    void splitLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("rest");
        // With width 12 the break falls on the last blank within the width and that blank is
        // dropped.
        QTest::newRow("fits up to blank") << "aaaa bbbb cccc" << 12 << "aaaa bbbb"
                                          << "cccc";
        // When the width ends right on a blank, the blank stays in the first part.
        QTest::newRow("break at width keeps blank") << "aaaa bbbb cccc" << 10 << "aaaa bbbb "
                                                    << "cccc";
        // A blank just past the width is not used for the break; it starts the rest.
        QTest::newRow("blank just past width") << "aaaa bbbbb cccc" << 10 << "aaaa bbbbb"
                                               << " cccc";
        // With no blank the text is cut hard at the width.
        QTest::newRow("no blank") << "abcdefghijklmno" << 10 << "abcdefghij"
                                  << "klmno";
        // CR LF ends the first part and belongs to neither part.
        QTest::newRow("cr lf") << "ab\r\ncd" << 10 << "ab"
                               << "cd";
        QTest::newRow("short") << "abc" << 10 << "abc"
                               << "";
        QTest::newRow("width 0") << "abc def" << 0 << ""
                                 << "";
    }
    void splitLine() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, first);
        QFETCH(QString, rest);
        QString f, r;
        SplitLine(text, width, f, r);
        QCOMPARE(f, first);
        QCOMPARE(r, rest);
    }

    void wrapping() {
        QCOMPARE(LineCount("aaaa bbbb cccc", 10), 2);
        QCOMPARE(LineOfText("aaaa bbbb cccc", 2, 10), QStringLiteral("cccc"));
        // Width 0 still counts one line, yet LineOfText then gives an empty string.
        QCOMPARE(LineCount("aaaa bbbb cccc", 0), 1);
        QCOMPARE(LineOfText("aaaa bbbb cccc", 1, 0), QString());
        QString line;
        int count = 0;
        WrappedLine("aaaa bbbb cccc   ", 5, 10, line, count);
        QCOMPARE(line, QStringLiteral("cccc")); // fewer lines: the last one, count below k
        QCOMPARE(count, 2);
    }

    void messages() {
        QCOMPARE(FormatMessage("%1 de %2", {3, 7}), QStringLiteral("3 de 7"));
        QList<QzValue> ten;
        for (int i = 1; i <= 10; ++i)
            ten << QzValue(i);
        // Only one digit follows '%', so "%10" is the first value followed by "0".
        QCOMPARE(FormatMessage("%10", ten), QStringLiteral("10")); // "%1" then "0"
        // A Money value of 2.50 is written as "2.5", without the trailing zero.
        QCOMPARE(FormatMessage("%1 %2", {QzValue("x"), QzValue(*Money::parse("2.50"))}),
                 QStringLiteral("x 2.5"));
    }

    void tokens() {
        QString command = "abc";
        // A token needs a blank after it; a lone word yields nothing and the command is left as it
        // was.
        QCOMPARE(NextToken(command), QString());
        QCOMPARE(command, QStringLiteral("abc"));
        command = "abc def";
        QCOMPARE(NextToken(command), QStringLiteral("abc"));
        // Taking "abc" leaves "def " with a blank added at the end.
        QCOMPARE(command, QStringLiteral("def "));
        command = "COPY \"a \"\"b\"\" c\" dest";
        QCOMPARE(NextToken(command), QStringLiteral("COPY"));
        // Inside quotes a doubled quote stands for one quote mark, and the quotes themselves are
        // dropped.
        QCOMPARE(NextToken(command), QStringLiteral("a \"b\" c"));
        QCOMPARE(NextToken(command), QStringLiteral("dest"));
        QCOMPARE(NextToken(command), QString());
        command = "\"never closed";
        // An unclosed quote takes the rest of the text.
        QCOMPARE(NextToken(command), QStringLiteral("never closed"));
    }

    void blanksAndTextPictures() {
        // Runs of blanks become one blank; leading and trailing runs are kept as single blanks.
        QCOMPARE(CollapseBlanks("  a   b "), QStringLiteral(" a b "));
        QCOMPARE(FormatText("abc", ">"), QStringLiteral("ABC"));
        // '@' positions right-align the text, '!' switches to left alignment, and other characters
        // such as '-' are inserted as literals.
        QCOMPARE(FormatText("ab", "@@@@"), QStringLiteral("  ab"));
        QCOMPARE(FormatText("ab", "!@@@@"), QStringLiteral("ab  "));
        QCOMPARE(FormatText("1234", "@@-@@"), QStringLiteral("12-34"));
        // '&' positions give no padding.
        QCOMPARE(FormatText("ab", "&&&&"), QStringLiteral("ab"));
        // Past 250 characters the trailing blanks are kept, while all-blank text gives an empty
        // string.
        QCOMPARE(FormatLongText(QString(250, u'a') + "   ", ">"), QString(250, u'A') + "   ");
        QCOMPARE(FormatLongText("   ", ">"), QString());
    }

    void base64() {
        QCOMPARE(Base64Encode(""), QString());
        QCOMPARE(Base64Decode(""), QString());
        QCOMPARE(Base64Encode("Man"), QStringLiteral("TWFu"));
        // Text is encoded as Windows-1252 bytes, so "ñ" is a single byte; the round trip with "€"
        // shows decoding uses the same code page.
        QCOMPARE(Base64Encode("ñ"), QStringLiteral("8Q==")); // one Windows-1252 byte
        QCOMPARE(Base64Decode(Base64Encode("Año €")), QStringLiteral("Año €"));
    }

    void files() {
        // The file holds one byte per character, so the 5 characters give 5 bytes.
        const QString path = WriteTempFile("Año\r\n", dir_.path());
        QVERIFY(path.startsWith(QDir(dir_.path()).absolutePath()));
        QCOMPARE(QFileInfo(path).size(), 5); // one byte a character, nothing added
        QCOMPARE(ReadFile(path), QStringLiteral("Año\r\n"));
        // Empty content writes no file and returns an empty path.
        QCOMPARE(WriteTempFile("", dir_.path()), QString());
        QCOMPARE(FileExists(path), qint16(1));
        // FileExists reports 1 only for a file, not for a folder.
        QCOMPARE(FileExists(dir_.path()), qint16(0)); // a folder is no file
        // FileExistsFlag and FindFile accept a wildcard; FindFile returns the file name alone.
        QCOMPARE(FileExistsFlag(dir_.filePath("*.TMP")), qint16(1));
        QCOMPARE(FindFile(dir_.filePath("*.TMP")), QFileInfo(path).fileName());
        QCOMPARE(ReadFileIfNamed("  "), QString());
        QVERIFY(DeleteFile(dir_.filePath("*.TMP")));
        QCOMPARE(FileExists(path), qint16(0));
        // DeleteFile returns true when it deleted something and false once nothing matches.
        QVERIFY(!DeleteFile(dir_.filePath("*.TMP")));
        // Reading a missing file gives an empty string.
        QCOMPARE(ReadFile(path), QString());
    }

    // A temporary file is named as the runtime names one: "_qz0", four digits and ".TMP", in
    // the folder given, else in TEMP. When ten names drawn there are taken it goes to the
    // program's folder; when ten are taken there too the user is told where, and no file of
    // a name drawn is written over.
    void temporaryFilesAreNamedByTempFileName() {
        const QRegularExpression drawn(QStringLiteral("^_qz0\\d{4}\\.TMP$"));
        // Creates all 10000 names in a folder so every draw there is taken; false if any create
        // fails.
        const auto fill = [](const QString& folder) { // every name that can be drawn
            for (int i = 0; i < 10000; ++i) {
                // Zero-pads i to four digits, matching the pattern in drawn.
                QFile f(QDir(folder).filePath(QStringLiteral("_qz0%1.TMP").arg(i, 4, 10, QLatin1Char('0'))));
                if (!f.open(QIODevice::WriteOnly)) return false;
            }
            return true;
        };
        // temp stands for TEMP, program for the program folder, and full is the folder to be
        // filled.
        QTemporaryDir temp, program, full;
        const QByteArray wasTemp = qgetenv("TEMP");
        qputenv("TEMP", QFile::encodeName(temp.path()));
        setProgramFolder(program.path());
        Msg::Scripted messages;
        // The guard restores TEMP and the program folder even when a failing QCOMPARE returns
        // early.
        const auto restore = qScopeGuard([&] {
            qputenv("TEMP", wasTemp);
            setProgramFolder(QString());
        });

        QString path = WriteTempFile("uno", dir_.path());
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir_.path()).absoluteFilePath());
        QVERIFY2(drawn.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
        QCOMPARE(ReadFile(path), QStringLiteral("uno"));
        // With no folder given the file goes to TEMP.
        path = WriteTempFile("dos");
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        QVERIFY2(drawn.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
        QList<SavedElement> list{SavedElement::plain(QzValue(7))};
        QString saved;
        // An empty path with create set makes SaveValues draw a temporary name in TEMP and write
        // it back into saved.
        SaveValues(saved, 0, false, true, list);
        QCOMPARE(QFileInfo(saved).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        QVERIFY2(drawn.match(QFileInfo(saved).fileName()).hasMatch(), qPrintable(saved));

        QVERIFY(fill(full.path()));
        path = WriteTempFile("tres", full.path());
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(program.path()).absoluteFilePath());
        QVERIFY2(drawn.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
        QCOMPARE(ReadFile(path), QStringLiteral("tres"));
        QVERIFY(messages.texts().isEmpty());

        QVERIFY(QFile::remove(path));
        QVERIFY(fill(program.path()));
        // With both full and the program folder filled, no file is written, the path is empty and
        // one message names the cleaned program folder.
        QCOMPARE(WriteTempFile("cuatro", full.path()), QString());
        QCOMPARE(messages.texts(),
                 QStringList{"Error Cannot Open File in " + QDir::cleanPath(program.path())});
        QCOMPARE(messages.shown.value(0).style, int(Msg::OkOnly));
        saved.clear();
        // TEMP now points at the filled folder, so SaveValues finds no free name either and adds a
        // second message.
        qputenv("TEMP", QFile::encodeName(full.path()));
        SaveValues(saved, 0, false, true, list);
        QCOMPARE(saved, QString());
        QCOMPARE(messages.texts().size(), 2);
        // Every file in both folders is still empty as fill left it, so no drawn name was written
        // over.
        for (const QString& folder : {full.path(), program.path()})
            for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
                QVERIFY2(f.size() == 0, qPrintable(f.filePath()));
    }

    // The first normal file a path or pattern matches, as the folder's search gives it.
    void firstMatchingFile_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact name") << "b.dat"
                                    << "b.dat";
        // a.dat is expected though b.dat is created first.
        QTest::newRow("star") << "*.dat"
                              << "a.dat";
        QTest::newRow("question mark") << "?.txt"
                                       << "c.txt";
        // The pattern's case need not match the file's.
        QTest::newRow("case of the pattern") << "C.TXT"
                                             << "c.txt";
        // Hidden files and folders are skipped even when the pattern matches them.
        QTest::newRow("hidden file not found") << ".h*"
                                               << "";
        QTest::newRow("folder not found") << "sub*"
                                          << "";
        QTest::newRow("none matches") << "*.xls"
                                      << "";
        QTest::newRow("folder that is not there") << "nada/*.dat"
                                                  << "";
        // An empty pattern leaves a path ending in '/', which matches nothing.
        QTest::newRow("folder alone") << ""
                                      << "";
    }
    void firstMatchingFile() {
        QFETCH(QString, pattern);
        QFETCH(QString, found);
        // A fresh folder per row keeps the rows independent of dir_ and of each other.
        QTemporaryDir dir;
        for (const char* name : {"b.dat", "a.dat", "c.txt", ".hidden"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir("subfolder"));
        QCOMPARE(QZ_AXFUN::FirstMatchingFile(dir.path() + "/" + pattern), found);
    }

    void savedValues() {
        QList<SavedElement> list = {
            SavedElement::plain(QzValue("con \"comillas\"")),
            SavedElement::plain(QzValue(*Money::parse("1234.5678"))),
            SavedElement::array({QzValue(true), QzValue::null(), QzValue()}),
            SavedElement::table(2, 2,
                                {QzValue(1), QzValue(2), QzValue(3), QzValue(QzDate::fromYmd(2023, 5, 1))}),
        };
        QString path = dir_.filePath("missing.txt");
        SaveValues(path, 0, false, false, list); // no file and no create: nothing written
        QVERIFY(!QFileInfo::exists(path));
        // Clearing the path makes SaveValues draw a temporary file and return its name in path.
        path.clear();
        SaveValues(path, 0, false, true, list);
        QVERIFY(QFileInfo::exists(path));
        // The placeholders are overwritten by the loaded values, which must equal those saved,
        // Money with four decimals and the null value included.
        QList<SavedElement> back = {
            SavedElement::plain(QzValue()),
            SavedElement::plain(QzValue(Money())),
            SavedElement::array({QzValue(), QzValue(), QzValue(7)}),
            SavedElement::table(2, 2, {QzValue(), QzValue(), QzValue(), QzValue()}),
        };
        // Mode 1 with true loads from the file.
        SaveValues(path, 1, true, false, back);
        QVERIFY(!QFileInfo::exists(path)); // deleted after loading
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(back[i].values, list[i].values);

        QList<SavedElement> words = {SavedElement::plain(QzValue()),
                                     SavedElement::array({QzValue(), QzValue()})};
        QString source = "uno \"dos tres\" cuatro";
        // Loading from this string fills the plain element with the first word and then the
        // array's two slots; quotes keep "dos tres" as one value.
        SaveValues(source, 1, false, false, words);
        QCOMPARE(words[0].values[0], QzValue("uno"));
        QCOMPARE(words[1].values, QList<QzValue>({QzValue("dos tres"), QzValue("cuatro")}));
    }

    void randomNumbers() {
        // Reseeding with the same value must repeat the same sequence, each value in [0, 1).
        QCOMPARE(RandomSeed(42), 0);
        const double a = Random(), b = Random();
        QVERIFY(a >= 0 && a < 1 && b >= 0 && b < 1);
        RandomSeed(42);
        QCOMPARE(Random(), a);
        QCOMPARE(Random(), b);
    }

    void names() {
        // NetworkUserName reads LOGNAME here; a length argument cuts the name and an empty name
        // gives "GUEST".
        qputenv("LOGNAME", "escribano");
        QCOMPARE(NetworkUserName(), QStringLiteral("escribano"));
        QCOMPARE(NetworkUserName(4), QStringLiteral("escr"));
        qputenv("LOGNAME", "");
        QCOMPARE(NetworkUserName(), QStringLiteral("GUEST"));
        QVERIFY(!WorkstationName().isEmpty());
    }
};

// Same Qt Test main; the .moc include serves the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TstTexts)
#include "tst_texts.moc"
