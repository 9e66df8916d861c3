// The declaration file: field renderings, the file name, the file of a small declaration
// against the one written by hand beside this test, the order of the records, and the
// generations that must write nothing.

#include "core/messages.h"
#include "declarations/file/declaration_file.h"
#include "declarations/file/file_fields.h"
#include "file_fixture.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <limits>

using namespace file_fixture;
using declaration_file::FieldText;

namespace {

// The caller's amount to deposit in the tests that use the golden declaration. Raw values count
// ten-thousandths, so 12345000 / 10000 = 1234.5, which the file writes as 123450 whole hundredths
// (the "    123450" fields checked later).
const Money kAmount = Money::fromRaw(12345000); // 1234.50

QString goldenPath(const QString& name) {
    // GOLDEN_DIR is pasted next to "/" as a string literal, so it must be a quoted macro supplied
    // by the build. The name is appended after the slash.
    return QStringLiteral(GOLDEN_DIR "/") + name;
}

// The record types of the prepared lines.
QList<int> typesOf(const PGENERAARCHIVO_MOD::Preparation& p) {
    QList<int> types;
    // The types are kept in the order of the prepared lines, so comparing the lists checks the
    // record order as well as the counts.
    for (const auto& line : p.lines)
        types << line.type;
    return types;
}

QStringList filesIn(const QString& folder) {
    // Hidden files are listed too, so a leftover hidden file would fail the checks that the folder
    // holds only the written file. Subfolders are not listed, such as the one writeFailures makes
    // under the file's name.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The rows of ARCHIVO as "agent/year/month/sequence:number".
// The agent, its taxpayer and the declaration 2023/05 with sequence 1, without deeds.
bool addAgentAndDeclaration(db::Database& d) {
    // The outcome of addAgentAndTaxpayer is not checked here. Only the insert of the declaration
    // decides the result that callers pass to QVERIFY.
    addAgentAndTaxpayer(d);
    support::Declaration declaration;
    // Sequence 1 matches the key {kAgent, 2023, 5, 1} that the tests pass to Prepare.
    declaration.decSec = 1;
    return support::insertDeclaration(d, declaration);
}

QStringList archivoKeys(db::Database& d) {
    // Ordering by rowid returns rows in insertion order. goldenFile relies on this: rows inserted
    // before the generation come first, and the regenerated lines follow.
    db::Statement st(d, "SELECT MaeAgente, DecAno, DecMes, DecSec, ArchivoNro FROM ARCHIVO ORDER BY rowid");
    QStringList keys;
    // Numbers are printed without padding, so the month 5 shows as "5". For example, the golden
    // declaration's first line reads "S-0001/2023/5/1:1".
    while (st.next())
        keys << QStringLiteral("%1/%2/%3/%4:%5")
                    .arg(st.text(0))
                    .arg(st.int64(1))
                    .arg(st.int64(2))
                    .arg(st.int64(3))
                    .arg(st.int64(4));
    return keys;
}

void addArchivoRow(db::Database& d, const QString& agent, int sequence, int number) {
    // Year, month, ArchivoLin and ArchivoChar are fixed; only the agent, sequence and line number
    // vary. A failed QVERIFY here marks the test failed but returns only from this helper.
    QVERIFY(
        d.exec("INSERT INTO ARCHIVO (MaeAgente, DecAno, DecMes, DecSec, ArchivoNro, ArchivoLin, ArchivoChar) "
               "VALUES (?1, 2023, 5, ?2, ?3, 1, 'x')",
               {agent, sequence, number}));
}

// Shows the first differing line of two files, to make a failure readable.
QString firstDifference(const QByteArray& actual, const QByteArray& expected) {
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    const auto shown = [](const QByteArray& line) {
        // A trailing carriage return is dropped only for display. The comparison below uses the
        // raw lines, so files that differ only in CRLF against LF are still reported.
        return QString::fromLatin1(line.endsWith('\r') ? line.chopped(1) : line);
    };
    // value(i) gives an empty line past the end, so a file with extra lines reports the first
    // extra line against an empty one. Line numbers are shown from 1, and equal files give an
    // empty string.
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i)
        if (a.value(i) != e.value(i))
            return QStringLiteral("line %1:\n  got      %2\n  expected %3")
                .arg(i + 1)
                .arg(shown(a.value(i)), shown(e.value(i)));
    return QString();
}

} // namespace

// Each _data slot fills rows that the slot of the same name reads with QFETCH. Most other slots
// build a declaration in a TempDataFolder, call Prepare, then Write, and check the file, the
// messages and the ARCHIVO rows.
class TstDeclarationFile : public QObject {
    Q_OBJECT
private slots:
    // N(w), C(w) and M(w), with the overflow rule the agency reads.
    void renderings_data() {
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");

        // Each row gives numerator / denominator rounded half up and written right-aligned in
        // width characters. A number too wide is still written in exactly width characters, with
        // fits false.
        QTest::newRow("year") << 2023LL << 1LL << 4 << "2023" << true;
        QTest::newRow("right aligned") << 45LL << 1LL << 3 << " 45" << true;
        QTest::newRow("negative within the width") << -5LL << 1LL << 2 << "-5" << true;
        // 25 / 10 = 2.5 rounds up to 3.
        QTest::newRow("half rounds up") << 25LL << 10LL << 1 << "3" << true;
        // -25 / 10 = -2.5 rounds half up to -2, toward the larger number, not away from zero.
        QTest::newRow("negative half rounds up") << -25LL << 10LL << 2 << "-2" << true;
        // Twelve needs two characters, so one character holds "1" and fits is false.
        QTest::newRow("12 in one character") << 12LL << 1LL << 1 << "1" << false;
        QTest::newRow("15 in one character") << 15LL << 1LL << 1 << "2" << false;
        QTest::newRow("95 in one character") << 95LL << 1LL << 1 << "1" << false;
        // 996 / 10 = 99.6 rounds to 100, which needs three characters. Two characters hold "10",
        // and fits is false.
        QTest::newRow("99.6 in two characters") << 996LL << 10LL << 2 << "10" << false;
        // Eleven digits in ten: 12345678915 / 10 = 1234567891.5 rounds up to 1234567892.
        QTest::newRow("eleven digits in ten") << 12345678915LL << 1LL << 10 << "1234567892" << false;
        QTest::newRow("-2.5 in one character") << -25LL << 10LL << 1 << "0" << false;
        QTest::newRow("-9.3 in two characters") << -93LL << 10LL << 2 << "-1" << false;
        QTest::newRow("-0.4 in one character") << -4LL << 10LL << 1 << "0" << true;
        QTest::newRow("subdivision 1234 in three") << 1234LL << 1LL << 3 << "123" << false;
        // The extremes of qint64 must pass through the rounding without overflowing.
        QTest::newRow("largest whole number")
            << std::numeric_limits<qint64>::max() << 1LL << 19 << "9223372036854775807" << true;
        QTest::newRow("smallest whole number")
            << std::numeric_limits<qint64>::min() << 1LL << 20 << "-9223372036854775808" << true;
        // (2^61 - 1) / 2 = 2^60 - 0.5 rounds up to 2^60 = 1152921504606846976, which checks that
        // the half-up step is exact near the top of the range.
        QTest::newRow("half up below 2^61") << (1LL << 61) - 1 << 2LL << 19 << "1152921504606846976" << true;
        // (-2^61 - 1) / 2 = -2^60 - 0.5 rounds half up to -2^60.
        QTest::newRow("negative half up at -2^61")
            << -(1LL << 61) - 1 << 2LL << 20 << "-1152921504606846976" << true;
        QTest::newRow("smallest in ten")
            << std::numeric_limits<qint64>::min() << 1LL << 10 << "-922337204" << false;
        // C(10): amounts in whole hundredths (ten-thousandths / 100).
        QTest::newRow("C 2.50") << 25000LL << 100LL << 10 << "       250" << true;
        // -12300 / 100 = -123, with the minus sign inside the width of ten.
        QTest::newRow("C -1.23") << -12300LL << 100LL << 10 << "      -123" << true;
        // 1250 / 100 = 12.5 rounds up to 13.
        QTest::newRow("C 0.125") << 1250LL << 100LL << 10 << "        13" << true;
        // 9999999999 has exactly ten digits and fills the field. One hundred million in hundredths
        // needs eleven digits and no longer fits.
        QTest::newRow("C 99999999.99") << 999999999900LL << 100LL << 10 << "9999999999" << true;
        QTest::newRow("C one hundred million") << 1000000000000LL << 100LL << 10 << "1000000000" << false;
        // M(10): percentages in whole thousandths.
        QTest::newRow("M 1.5") << 15000LL << 10LL << 10 << "      1500" << true;
    }
    void renderings() {
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(bool, fits);
        // wholeNumber returns the text together with fits. appendWholeNumber must produce the same
        // text on an existing line and return the same fits.
        const FieldText f = declaration_file::wholeNumber(numerator, denominator, width);
        QCOMPARE(f.text, text);
        QCOMPARE(f.fits, fits);
        // Written after what a line holds: the same characters, nothing before them touched.
        QString line = QStringLiteral("8|A|");
        // The prefix "8|A|" must survive unchanged, whether or not the number fits.
        QCOMPARE(declaration_file::appendWholeNumber(line, numerator, denominator, width), fits);
        QCOMPARE(line, QStringLiteral("8|A|") + text);
    }

    // An amount as the file writes it, in whole hundredths rounded half up, and its figure.
    void amountsAsTheFileWritesThem_data() {
        QTest::addColumn<qint64>("raw"); // ten-thousandths
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("figure");
        QTest::newRow("1234.50") << 12345000LL << 123450LL << "1234.50";
        // 12344950 / 100 = 123449.5 rounds up to 123450.
        QTest::newRow("half a hundredth below rounds up") << 12344950LL << 123450LL << "1234.50";
        // 12344949 / 100 = 123449.49 rounds down to 123449.
        QTest::newRow("less than half below") << 12344949LL << 123449LL << "1234.49";
        QTest::newRow("0.05") << 500LL << 5LL << "0.05";
        // -50 / 100 = -0.5 rounds half up to 0, so the figure is "0.00" and carries no minus sign.
        QTest::newRow("-0.005 rounds up to 0") << -50LL << 0LL << "0.00";
        // -51 / 100 = -0.51 rounds to -1, which is "-0.01".
        QTest::newRow("-0.0051") << -51LL << -1LL << "-0.01";
        QTest::newRow("-1.23") << -12300LL << -123LL << "-1.23";
        // 9223372036854775807 / 100 = 92233720368547758.07 rounds to ...758. At the other end,
        // -...808 / 100 = -...758.08 also rounds to ...758, so both extremes pass through without
        // overflow.
        QTest::newRow("largest amount")
            << std::numeric_limits<qint64>::max() << 92233720368547758LL << "922337203685477.58";
        QTest::newRow("smallest amount")
            << std::numeric_limits<qint64>::min() << -92233720368547758LL << "-922337203685477.58";
    }
    void amountsAsTheFileWritesThem() {
        QFETCH(qint64, raw);
        QFETCH(qint64, hundredths);
        QFETCH(QString, figure);
        QCOMPARE(declaration_file::wholeHundredths(Money::fromRaw(raw)), hundredths);
        // hundredthsText places the decimal point two digits from the right of the whole
        // hundredths, giving 123450 as "1234.50".
        QCOMPARE(declaration_file::hundredthsText(hundredths), figure);
        // The field of the file holds the same number.
        QCOMPARE(declaration_file::hundredths(Money::fromRaw(raw), 20).text.trimmed(),
                 QString::number(hundredths));
    }

    void textsThatBreakARecord_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // The accepted rows hold only characters that Windows-1252 has a byte for. The rejected
        // rows hold the field bar, a line break, or a character with no such byte.
        QTest::newRow("plain") << "SAN MARTIN 1234" << true;
        QTest::newRow("Spanish and euro") << QString::fromUtf8("ÑANDÚ € «x»") << true;
        QTest::newRow("bar") << "A|B" << false;
        QTest::newRow("carriage return") << "A\rB" << false;
        QTest::newRow("line feed") << "A\nB" << false;
        QTest::newRow("Greek") << QString::fromUtf8("ω") << false;
        // U+0081 is a C1 control with no Windows-1252 character, even though it lies below U+0100.
        QTest::newRow("C1 control") << QString(QChar(0x81)) << false;
        QTest::newRow("emoji") << QString::fromUtf8("😀") << false;
    }
    void textsThatBreakARecord() {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(declaration_file::fitsInRecord(text), fits);
        // The same text as stored (UTF-8): judged alike, and written whole after what the
        // line already holds.
        const QByteArray stored = text.toUtf8();
        // The byte-view overload judges the stored UTF-8 and must agree with the QString overload
        // on every row.
        QCOMPARE(declaration_file::fitsInRecord(QByteArrayView(stored)), fits);
        QString line = QStringLiteral("6|A");
        // appendUtf8 appends the decoded text whole, even for rows that fail fitsInRecord.
        // Refusing a text is left to the fitsInRecord check.
        declaration_file::appendUtf8(line, stored);
        QCOMPARE(line, QStringLiteral("6|A") + text);
    }

    // A date written straight from its stored text reads as the date read first: dd/mm/yy,
    // empty for the empty date and for a text that is no date.
    void datesFromTheirStoredText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        // The stored form is yyyy-mm-dd and is written as dd/mm/yy, so 2023-05-10 becomes
        // 10/05/23.
        QTest::newRow("a day") << "2023-05-10"
                               << "10/05/23";
        QTest::newRow("year 2000") << "2000-01-01"
                                   << "01/01/00";
        // 0100-01-01 stands for the empty date and writes nothing, as any year before 100 does.
        QTest::newRow("the empty date") << "0100-01-01"
                                        << "";
        QTest::newRow("before year 100") << "0099-12-31"
                                         << "";
        // February 30 is no real day, so it writes nothing rather than a rolled-over date.
        QTest::newRow("no such day") << "2023-02-30"
                                     << "";
        // A trailing time of day and a leading blank are both accepted. A letter O in place of a
        // zero is not a date.
        QTest::newRow("with a time of day") << "2023-05-10 10:30:00"
                                            << "10/05/23";
        QTest::newRow("a blank before") << " 2023-05-10"
                                        << "10/05/23";
        QTest::newRow("a letter") << "2023-O5-10"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void datesFromTheirStoredText() {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QString line = QStringLiteral("x|");
        // appendShortDate reads the stored bytes directly. QzDate::fromStorage followed by
        // shortDate must give the same text for every row.
        declaration_file::appendShortDate(line, stored.toUtf8());
        QCOMPARE(line, QStringLiteral("x|") + written);
        QCOMPARE(declaration_file::shortDate(QzDate::fromStorage(stored)), written);
    }

    void fileName_data() {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("name");
        // The name is the agent, "_", a four-digit year, a two-digit month and the sequence
        // without padding, then ".dat". Sequence 0 gives "2023050" and sequence 12 gives
        // "20230512".
        QTest::newRow("first of the period") << "S-0001" << 0 << "S-0001_2023050.dat";
        QTest::newRow("sequence in full") << "S-0001" << 12 << "S-0001_20230512.dat";
        // The agent is not trimmed, so its trailing blank stays in the name.
        QTest::newRow("agent as passed") << "S-0001 " << 1 << "S-0001 _2023051.dat";
        // An agent holding a slash or backslash gives an empty name, so the file cannot land in
        // another folder.
        QTest::newRow("slash") << "S/0001" << 0 << "";
        QTest::newRow("backslash") << "..\\0001" << 0 << "";
    }
    void fileName() {
        QFETCH(QString, agent);
        QFETCH(int, sequence);
        QFETCH(QString, name);
        QCOMPARE(PGENERAARCHIVO_MOD::FileName(agent, 2023, 5, qint16(sequence)), name);
    }

    // The file of the golden declaration, byte for byte, with what the user is told.
    void goldenFile() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addGoldenDeclaration(data.db());
        // These three rows must survive or go as the checks on archivoKeys at the end expect. Only
        // the row numbered 90 belongs to this declaration and is replaced.
        addArchivoRow(data.db(), "S-0002", 1, 1); // another agent's lines
        addArchivoRow(data.db(), kAgent, 0, 1);   // another declaration's lines
        addArchivoRow(data.db(), kAgent, 1, 90);  // an earlier run of this one

        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QVERIFY2(prepared.ok(), qPrintable(prepared.refusal));
        QCOMPARE(prepared.fileName, QStringLiteral("S-0001_2023051.dat"));

        // Each overflow names the declaration or deed and the field, then the value and the text
        // written. For example, 1234567 in six characters is 123456.7, rounded to "123457".
        QStringList overflows;
        for (const auto& o : prepared.overflows)
            overflows << o.describe();
        QCOMPARE(
            overflows,
            (QStringList{
                QString::fromUtf8("Declaración 2023/05-1, Última Escritura (DecEscNroU): 1234567 se graba "
                                  "como \"123457\""),
                QString::fromUtf8("Escritura A-12-2023-0, Subpartida P.H. (PPadPadPH): 1234 se graba como "
                                  "\"123\""),
                QString::fromUtf8("Escritura B-1234567-2023-0, Nro Escritura (PCabEsNro): 1234567 se graba "
                                  "como \"123457\""),
                QString::fromUtf8("Escritura B-1234567-2023-0, Base Imponible (PDetBImp): 123456789.87 se "
                                  "graba como \"1234567899\""),
            }));
        // The question put to the user must include the overflow descriptions, checked here
        // through the first one.
        QVERIFY(prepared.overflowQuestion().contains(overflows.first()));
        QCOMPARE(prepared.warnings, QStringList{QString::fromUtf8(
                                        "Escritura A-12-2023-0: el bloque de partidas 2 (operación 150) no "
                                        "corresponde a ninguna operación de la escritura y no se grabó en "
                                        "el archivo.")});

        QTemporaryDir folder;
        // Blanks are added around the folder path. The written path below shows that Write trims
        // them.
        const auto written = PGENERAARCHIVO_MOD::Write(prepared, QStringLiteral("  ") + folder.path() + " ");
        QVERIFY2(written.ok, qPrintable(written.message));
        QCOMPARE(written.path, QDir(folder.path()).filePath("S-0001_2023051.dat"));
        // The success message is kGenerated, a blank line, and then the warnings. The check at 419
        // shows that kGenerated stands alone when there are no warnings.
        QVERIFY(written.message.startsWith(PGENERAARCHIVO_MOD::kGenerated + "\n\n"));
        QVERIFY(written.message.endsWith(prepared.warnings.first()));
        // Only the final file is in the folder, so no temporary file was left behind.
        QCOMPARE(filesIn(folder.path()), QStringList{"S-0001_2023051.dat"});

        const QByteArray actual = bytesOf(written.path);
        const QByteArray expected = bytesOf(goldenPath("S-0001_2023051.dat"));
        // An empty expected file would match an empty output, so the golden file must have
        // content.
        QVERIFY(!expected.isEmpty());
        QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));

        // ARCHIVO: this declaration's lines replaced, every other row kept.
        QStringList keys = archivoKeys(data.db());
        // Both rows of other declarations keep their places. The earlier run's row numbered 90 is
        // gone, because the count is exactly 2 plus the prepared lines.
        QCOMPARE(keys.mid(0, 2), (QStringList{"S-0002/2023/5/1:1", "S-0001/2023/5/0:1"}));
        QCOMPARE(keys.size(), 2 + int(prepared.lines.size()));
        // The last row's number equals the line count, so the lines are numbered up to n in the
        // order they were prepared.
        QCOMPARE(keys.last(), QStringLiteral("S-0001/2023/5/1:%1").arg(prepared.lines.size()));
    }

    // A deed's operation lines follow their number, whatever order they were stored in,
    // also when another deed's lines were stored between them.
    void operationLinesFollowTheirNumber() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(addAgentAndDeclaration(data.db()));
        const DeedKey first = deed("A", 5);
        const DeedKey second = deed("A", 6);
        QVERIFY(support::insertDeedHeader(data.db(), header(first)));
        QVERIFY(support::insertDeedHeader(data.db(), header(second)));
        // The lines are inserted out of order and interleaved between the two deeds: first 3, then
        // second 2, first 1, second 1, first 2.
        QVERIFY(support::insertDeedLine(data.db(), line(first, 3, 300)));
        QVERIFY(support::insertDeedLine(data.db(), line(second, 2, 600)));
        QVERIFY(support::insertDeedLine(data.db(), line(first, 1, 100)));
        QVERIFY(support::insertDeedLine(data.db(), line(second, 1, 500)));
        QVERIFY(support::insertDeedLine(data.db(), line(first, 2, 200)));

        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, Money());
        QVERIFY2(prepared.ok(), qPrintable(prepared.refusal));
        // The text's fifth bar-separated field, section 4, holds the operation code. The codes are
        // 100/200/300 for the first deed and 500/600 for the second.
        QStringList codes; // of the type 8 and 9 lines, after the deed key
        for (const auto& l : prepared.lines)
            if (l.type == 8 || l.type == 9)
                codes << QString::number(l.type) + u':' + l.text.section(u'|', 4, 4).trimmed();
        // Each deed writes all its type 8 lines in line-number order, then its type 9 lines in the
        // same order. The first deed is written before the second.
        QCOMPARE(codes, (QStringList{"8:100", "8:200", "8:300", "9:100", "9:200", "9:300", "8:500", "8:600",
                                     "9:500", "9:600"}));
    }

    // Texts are written in Windows-1252: the euro sign, outside Latin-1, as its byte too.
    void textsAreWrittenInWindows1252() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(addAgentAndDeclaration(data.db()));
        const DeedKey k = deed("A", 5);
        QVERIFY(support::insertDeedHeader(data.db(), header(k)));
        QVERIFY(support::insertDeedLine(data.db(), line(k, 1, 100)));
        QVERIFY(support::insertDeedLine(data.db(), line(k, 2, 200)));
        QVERIFY(data.db().exec("UPDATE PERDETA SET PDetObs = ?1 WHERE PDetNro = 1",
                               {QString::fromUtf8("PAGO € ÑANDÚ")}));
        QVERIFY(
            data.db().exec("UPDATE PERDETA SET PDetObs = ?1 WHERE PDetNro = 2", {QString::fromUtf8("CAÑA")}));

        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, Money());
        QVERIFY2(prepared.ok(), qPrintable(prepared.refusal));
        QTemporaryDir out;
        const auto written = PGENERAARCHIVO_MOD::Write(prepared, out.path());
        QVERIFY2(written.ok, qPrintable(written.message));
        QFile file(written.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // In Windows-1252 the euro is 0x80, Ñ is 0xD1 and Ú is 0xDA. The literal is split after
        // \xD1 because A and D are hex digits and would otherwise extend the escape.
        QVERIFY(bytes.contains("|PAGO \x80 \xD1"
                               "AND\xDA|"));
        // The literal is split the same way here, so "A" is not read as part of \xD1.
        QVERIFY(bytes.contains("|CA\xD1"
                               "A|"));
    }

    // The record types of a deed: parcel blocks follow the first line of their code.
    void recordOrder_data() {
        QTest::addColumn<QList<int>>("lineCodes");  // the deed's lines 1, 2, ... by code
        QTest::addColumn<QList<int>>("blockCodes"); // blocks 1, 2, ... by code, two parcel lines each
        QTest::addColumn<QList<int>>("types");      // after types 1 to 5 and the deed's 6 and 7

        // Each line writes one type 8 record and, after all type 8 records, one type 9 record. A
        // block writes a type 10 record followed by one type 11 record per parcel line.
        QTest::newRow("no operation lines") << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("three lines, no parcels")
            << QList<int>{100, 100, 200} << QList<int>{} << QList<int>{8, 8, 8, 9, 9, 9};
        QTest::newRow("one line, one block")
            << QList<int>{100} << QList<int>{100} << QList<int>{8, 10, 11, 11, 9};
        QTest::newRow("blocks after the first line of their code only")
            << QList<int>{100, 200, 100} << QList<int>{100} << QList<int>{8, 10, 11, 11, 8, 8, 9, 9, 9};
        // The lines have codes 200 and 100, and the blocks have codes 100, 200 and 100. After the
        // line with 200 comes block 2. After the line with 100 come blocks 1 and 3, in block
        // order, then the two type 9 records.
        QTest::newRow("blocks of two codes") << QList<int>{200, 100} << QList<int>{100, 200, 100}
                                             << QList<int>{8, 10, 11, 11, 8, 10, 11, 11, 10, 11, 11, 9, 9};
        // No line has code 300, so its block is left out of the file and one warning is raised.
        QTest::newRow("a block no line carries") << QList<int>{100} << QList<int>{300} << QList<int>{8, 9};
    }
    void recordOrder() {
        QFETCH(QList<int>, lineCodes);
        QFETCH(QList<int>, blockCodes);
        QFETCH(QList<int>, types);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(addAgentAndDeclaration(data.db()));
        const DeedKey k = deed("A", 5);
        support::DeedHeader h = header(k);
        // The header's pcabPadNro is set to 7 here; Prepare sees this value in every row.
        h.pcabPadNro = 7;
        QVERIFY(support::insertDeedHeader(data.db(), h));
        for (int i = 0; i < lineCodes.size(); ++i)
            QVERIFY(support::insertDeedLine(data.db(), line(k, i + 1, lineCodes[i])));
        for (int i = 0; i < blockCodes.size(); ++i)
            parcel_fixture::addBlockWithLines(data.db(), k, i + 1, blockCodes[i], 2);
        // Parcels of the same deed number of another agent and another sequence.
        DeedKey other = k;
        other.agent = QStringLiteral("S-0002");
        parcel_fixture::addBlockWithLines(data.db(), other, 1, 100, 1);
        other = k;
        other.sequence = 0;
        parcel_fixture::addBlockWithLines(data.db(), other, 1, 100, 1);

        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, Money());
        QVERIFY2(prepared.ok(), qPrintable(prepared.refusal));
        QCOMPARE(typesOf(prepared), QList<int>({1, 2, 3, 4, 5, 6, 7}) + types);
        // Only the code 300 matches no line in these rows, so one warning is raised exactly when
        // it is present.
        const bool unwritten = blockCodes.contains(300);
        QCOMPARE(prepared.warnings.size(), unwritten ? 1 : 0);
    }

    // No deeds: the five heading lines; a second generation replaces the file and the lines.
    void emptyDeclarationAndOverwrite() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::Declaration declaration;
        // The default declaration matches the key with sequence 0 used below.
        QVERIFY(support::insertDeclaration(data.db(), declaration)); // no MAESTRO row either
        QTemporaryDir folder;

        auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 0}, Money());
        QVERIFY2(prepared.ok(), qPrintable(prepared.refusal));
        QVERIFY(PGENERAARCHIVO_MOD::Write(prepared, folder.path()).ok);
        // The due date is changed between the two generations. The 12/06/23 in record 5 of the
        // expected bytes then proves that the second file replaced the first.
        QVERIFY(data.db().exec("UPDATE DECLARA SET DecFecVenc = '2023-06-12'"));
        prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 0}, Money());
        const auto written = PGENERAARCHIVO_MOD::Write(prepared, folder.path());
        QVERIFY(written.ok);
        // The message is exactly kGenerated because an empty declaration raises no warnings.
        QCOMPARE(written.message, PGENERAARCHIVO_MOD::kGenerated);

        // Without an agent row its lines carry empty values.
        const QByteArray expected =
            "1|S-0001|2023|05|0|         0|       110\r\n"
            "2||          0||  0| 0|||0|     0\r\n"
            "3| 0||    0||||||          0|\r\n"
            "4||\r\n"
            "5|     0|   0|     0|     0|   0|   0|     0|     0|   0|         0|12/06/23|"
            "         0|         0\r\n";
        const QByteArray actual = bytesOf(written.path);
        QCOMPARE(actual, expected);
        QCOMPARE(filesIn(folder.path()).size(), 1);
        // Only five ARCHIVO rows remain, the second generation's lines replacing the first's
        // rather than adding to them.
        QCOMPARE(support::rowCount(data.db(), "ARCHIVO"), 5);
    }

    // The file is written from the declaration's totals recomputed in its own write step:
    // a deed added since the caller's recomputation shows in the totals record as in the
    // deeds' records, and an amount to deposit that moved meanwhile writes no file.
    void totalsRecomputedWithTheFile() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addGoldenDeclaration(data.db());
        addArchivoRow(data.db(), kAgent, 1, 1);
        // An annulled deed is added after the golden declaration. The totals checked below are
        // those Prepare recomputes with it in place.
        support::DeedHeader annulled = header(deed("A", 20));
        annulled.pcabAnula = QStringLiteral("S");
        QVERIFY(support::insertDeedHeader(data.db(), annulled));

        auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QVERIFY2(prepared.ok(), qPrintable(prepared.refusal));
        // The first record's fifth field carries the caller's 1234.50 as 123450 whole hundredths.
        QCOMPARE(prepared.lines.at(0).text.section(u'|', 4, 4), QStringLiteral("    123450"));
        QCOMPARE(prepared.lines.at(4).type, 5);
        QVERIFY2(prepared.lines.at(4).text.startsWith("     4|   2|    12|123457|"),
                 qPrintable(prepared.lines.at(4).text));
        QVERIFY2(prepared.lines.at(4).text.endsWith("|    123450"), qPrintable(prepared.lines.at(4).text));
        // Four type 6 deed records are written. The DecCantEsc read back after Prepare is also 4,
        // so the stored total and the file agree.
        QCOMPARE(std::count_if(prepared.lines.begin(), prepared.lines.end(),
                               [](const PGENERAARCHIVO_MOD::FileLine& l) { return l.type == 6; }),
                 4);
        const QString ofTheDeclaration = QStringLiteral(" FROM DECLARA WHERE DecSec = 1");
        QCOMPARE(data.db().scalar("SELECT DecCantEsc" + ofTheDeclaration).toInt(), 4);

        // Setting deed 12's total to 13000000 ten-thousandths moves the amount to deposit to
        // 1300.00, which differs from the caller's 1234.50.
        QVERIFY(data.db().exec("UPDATE PERCABE SET PCabTotalSel = 13000000 WHERE PCabEsNro = 12 AND "
                               "PCabEsBis = 0 AND DecSec = 1"));
        const QStringList archivo = archivoKeys(data.db());
        prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QVERIFY(!prepared.ok());
        QCOMPARE(
            prepared.refusal,
            QString::fromUtf8("Las escrituras de la Declaración Jurada cambiaron desde que se generó: el "
                              "Monto a Pagar es ahora 1300.00 y no 1234.50. No se genera el archivo: "
                              "genere la DDJJ nuevamente."));
        // The refusal keeps everything as it was: no lines, the same ARCHIVO rows, and the stored
        // amount and deed count unchanged.
        QVERIFY(prepared.lines.empty());
        QCOMPARE(archivoKeys(data.db()), archivo);
        QCOMPARE(data.db().scalar("SELECT DecMontoDepositar" + ofTheDeclaration).toLongLong(), kAmount.raw());
        QCOMPARE(data.db().scalar("SELECT DecCantEsc" + ofTheDeclaration).toInt(), 4);
    }

    // The amount to deposit is compared with the caller's as the file writes both, in whole
    // hundredths: a deed changed meanwhile by less than the file shows writes the file as it
    // would have been; a change it shows writes none, and the refusal names two different
    // figures.
    void amountMovedMeanwhile_data() {
        QTest::addColumn<qint64>("change"); // ten-thousandths added to a deed's total meanwhile
        QTest::addColumn<QString>("refusal");
        const QString refusal = QString::fromUtf8(
            "Las escrituras de la Declaración Jurada cambiaron desde que se generó: el Monto a Pagar es "
            "ahora %1 y no 1234.50. No se genera el archivo: genere la DDJJ nuevamente.");
        // The comparison is made in whole hundredths. 12345000 + 1 = 12345001 is 123450.01 and
        // rounds back to 123450, so the file is written.
        QTest::newRow("up by 0.0001") << 1LL << QString();
        QTest::newRow("down by 0.0001") << -1LL << QString();
        // 12344950 is 123449.5 and rounds half up to 123450, the caller's figure, so the file is
        // still written.
        QTest::newRow("down by half a hundredth") << -50LL << QString();
        // 12344949 is 123449.49 and rounds to 123449, so the refusal names 1234.49.
        QTest::newRow("down by more than half") << -51LL << refusal.arg("1234.49");
        // 12345050 is 123450.5 and rounds up to 123451, so the refusal names 1234.51.
        QTest::newRow("up by half a hundredth") << 50LL << refusal.arg("1234.51");
        QTest::newRow("up by 65.50") << 655000LL << refusal.arg("1300.00");
    }
    void amountMovedMeanwhile() {
        QFETCH(qint64, change);
        QFETCH(QString, refusal);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addGoldenDeclaration(data.db());
        // The first generation stores this declaration's ARCHIVO lines. The snapshot taken after
        // it shows whether the refused run changed them.
        QVERIFY(PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount).ok());
        const QStringList archivo = archivoKeys(data.db());

        QVERIFY(data.db().exec(QStringLiteral("UPDATE PERCABE SET PCabTotalSel = PCabTotalSel + %1 WHERE "
                                              "PCabEsNro = 12 AND PCabEsBis = 0 AND DecSec = 1")
                                   .arg(change)));
        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QCOMPARE(prepared.refusal, refusal);
        QCOMPARE(prepared.ok(), refusal.isEmpty());
        if (refusal.isEmpty()) {
            // The totals record carries the amount to deposit the caller showed.
            QVERIFY2(prepared.lines.at(4).text.endsWith("|    123450"),
                     qPrintable(prepared.lines.at(4).text));
        } else {
            QVERIFY(prepared.lines.empty());
            QCOMPARE(archivoKeys(data.db()), archivo);
        }
    }

    // A text that would break a record, or a number beyond the range, stops the generation:
    // no file, ARCHIVO untouched.
    void brokenTextIsRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        QTest::newRow("bar in an observation") << "PERDETA"
                                               << "PDetObs"
                                               << "VER | NOTA"
                                               << "Escritura A-12-2023-0, Observación (PDetObs)";
        QTest::newRow("line feed in a description")
            << "PERDETA"
            << "PDetOperaDesc"
            << "COMPRA\nVENTA"
            << QString::fromUtf8("Escritura A-12-2023-0, Descripción Operación (PDetOperaDesc)");
        QTest::newRow("carriage return in the agent's name") << "MAESTRO"
                                                             << "MaeNombre"
                                                             << "PEREZ\r"
                                                             << "Agente S-0001, Nombre (MaeNombre)";
        // The Greek capitals have no Windows-1252 bytes, the same rule textsThatBreakARecord
        // checks.
        QTest::newRow("foreign character in a taxpayer")
            << "PADRON"
            << "PadronNomCont" << QString::fromUtf8("ΑΛΦΑ SA")
            << "Escritura A-12-2023-0, Nombre Contribuyente (PadronNomCont)";
        QTest::newRow("bar in a parcel's letter") << "PERPADRON1"
                                                  << "PPadPadLet"
                                                  << "|"
                                                  << "Escritura A-12-2023-0, Letra Partida (PPadPadLet)";
        // A stored number beyond the amounts the system holds is no figure to write (it once
        // wrapped or read as the least 64-bit number).
        const QString beyond = QStringLiteral(": ") + Money::outOfRangeMessage();
        // 1e300 is stored in an amount field and the largest qint64 in a whole-number field. Both
        // are refused, and the refusal names the field followed by Money::outOfRangeMessage().
        QTest::newRow("deed total beyond the range")
            << "PERCABE"
            << "PCabTotalSel"
            << "1e300"
            << "Escritura A-12-2023-0, Total Sellos (PCabTotalSel)" + beyond;
        QTest::newRow("whole number beyond the range")
            << "PERCABE"
            << "PCabCantOper"
            << "9223372036854775807"
            << "Escritura A-12-2023-0, Cantidad Operaciones (PCabCantOper)" + beyond;
    }
    void brokenTextIsRefused() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, named);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addGoldenDeclaration(data.db());
        addArchivoRow(data.db(), kAgent, 1, 1);
        // Only the program's own table and field names reach the statement.
        QVERIFY(db::findField(table, field));
        // The deed tables are updated only for deed number 12. MAESTRO and PADRON are updated in
        // every row.
        const bool ofTheDeed = table != "MAESTRO" && table != "PADRON";
        QVERIFY(data.db().exec(
            QStringLiteral("UPDATE %1 SET %2 = ?1%3")
                .arg(table, field, ofTheDeed ? QStringLiteral(" WHERE PCabEsNro = 12") : QString()),
            {value}));

        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QVERIFY(!prepared.ok());
        QVERIFY2(prepared.refusal.contains(named), qPrintable(prepared.refusal));
        QVERIFY(prepared.lines.empty());
        QTemporaryDir folder;
        // Write given a refused preparation writes no file and repeats the refusal as its message.
        const auto written = PGENERAARCHIVO_MOD::Write(prepared, folder.path());
        QVERIFY(!written.ok);
        QCOMPARE(written.message, prepared.refusal);
        QVERIFY(filesIn(folder.path()).isEmpty());
        // The single row added before the generation is all that remains, so the refused run
        // neither removed nor added lines.
        QCOMPARE(archivoKeys(data.db()), QStringList{"S-0001/2023/5/1:1"});
    }

    // A declaration deleted meanwhile, a failed store of the lines, an agent number that
    // would name another folder: refused, nothing stored.
    void refusedGenerations() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addGoldenDeclaration(data.db());
        addArchivoRow(data.db(), kAgent, 1, 1);

        // Sequence 2 does not exist for this agent, so Prepare refuses before storing anything.
        auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 2}, kAmount);
        QVERIFY(!prepared.ok());
        QCOMPARE(
            prepared.refusal,
            QString::fromUtf8("No existe la Declaración Jurada 2023/05-2 del agente S-0001: no se genera el "
                              "archivo."));

        // With inserts into ARCHIVO made to fail, Prepare reports that the lines could not be
        // stored. The row check at the end shows that the earlier row was not removed either.
        parcel_fixture::breakWritesOf(data.db(), "ARCHIVO", "INSERT");
        prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QVERIFY(!prepared.ok());
        QVERIFY2(
            prepared.refusal.startsWith(QString::fromUtf8("No se pudieron grabar las líneas del archivo")),
            qPrintable(prepared.refusal));

        // An agent with a slash has no file name, as in fileName, and its generation is refused.
        prepared = PGENERAARCHIVO_MOD::Prepare({"S/0001", 2023, 5, 1}, kAmount);
        QVERIFY(!prepared.ok());
        QCOMPARE(archivoKeys(data.db()), QStringList{"S-0001/2023/5/1:1"});
    }

    // A table of the declaration's rows that cannot be read: told once through the error
    // mapper, as every failure of the database, and nothing stored.
    void aReadThatFailsIsToldByTheErrorMapper() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addGoldenDeclaration(data.db());
        addArchivoRow(data.db(), kAgent, 1, 1);
        // Renaming PERPADRON1 makes reading the declaration's parcel rows fail with a database
        // error.
        QVERIFY(data.db().exec("ALTER TABLE PERPADRON1 RENAME TO PERPADRON1_APARTE"));
        Msg::Scripted msgs;
        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QVERIFY(!prepared.ok());
        // told records that the failure has already been shown. There is exactly one message, in
        // the error mapper's "Error No. " form.
        QVERIFY(prepared.told);
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY2(msgs.texts()[0].startsWith("Error No. "), qPrintable(msgs.texts()[0]));
        QVERIFY(prepared.lines.empty());
        QCOMPARE(archivoKeys(data.db()), QStringList{"S-0001/2023/5/1:1"});
    }

    // The folder missing or unwritable, or the lines replaced since they were prepared:
    // no file, no temporary file left, the reason told.
    void writeFailures() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addGoldenDeclaration(data.db());
        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QVERIFY(prepared.ok());
        QTemporaryDir folder;

        auto written = PGENERAARCHIVO_MOD::Write(prepared, folder.filePath("missing"));
        QVERIFY(!written.ok);
        QVERIFY(written.message.startsWith("No existe la carpeta"));

        // The file's name taken by a folder: the rename into place fails.
        QVERIFY(QDir(folder.path()).mkdir(prepared.fileName));
        written = PGENERAARCHIVO_MOD::Write(prepared, folder.path());
        QVERIFY(!written.ok);
        QVERIFY2(written.message.startsWith("No se pudo grabar el archivo"), qPrintable(written.message));
        QCOMPARE(filesIn(folder.path()), QStringList{});
        // The folder is removed so that the next steps can write the file under its name.
        QVERIFY(QDir(folder.path()).rmdir(prepared.fileName));

        // Another generation of the declaration meanwhile, after its due date changed.
        QVERIFY(data.db().exec("UPDATE DECLARA SET DecFecVenc = '2023-06-12' WHERE DecSec = 1"));
        // Preparing again replaces this declaration's ARCHIVO lines. Writing the older preparation
        // afterwards is refused with "Otra generación…", while the newer one writes.
        const auto again = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 1}, kAmount);
        QVERIFY(again.ok());
        written = PGENERAARCHIVO_MOD::Write(prepared, folder.path());
        QVERIFY(!written.ok);
        QVERIFY(written.message.startsWith(QString::fromUtf8("Otra generación")));
        QVERIFY(filesIn(folder.path()).isEmpty());
        QVERIFY(PGENERAARCHIVO_MOD::Write(again, folder.path()).ok);
        // The file is removed so that the full-disk step below starts from an empty folder.
        QVERIFY(QFile::remove(QDir(folder.path()).filePath(again.fileName)));

        // The disk fills up while the file is written: the system's reason, in Spanish.
        {
            // The 100-byte limit lasts only for this block, so the checks below run without it.
            support::FileSizeLimit full(100);
            written = PGENERAARCHIVO_MOD::Write(again, folder.path());
        }
        QVERIFY(!written.ok);
        QCOMPARE(written.message,
                 QString::fromUtf8(
                     "No se pudo grabar el archivo \"%1\": no hay espacio para el archivo: supera el "
                     "tamaño máximo que se permite grabar.")
                     .arg(QDir::toNativeSeparators(QDir(folder.path()).filePath(again.fileName))));
        QCOMPARE(filesIn(folder.path()), QStringList{});
    }

    // More lines than a 16-bit number counts.
    void manyLines() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::Declaration declaration;
        QVERIFY(support::insertDeclaration(data.db(), declaration));
        // One deed receives 16400 operation lines through a recursive query, all with code 100 and
        // no parcel blocks.
        const DeedKey k = deed("A", 1, 0, 0);
        QVERIFY(support::insertDeedHeader(data.db(), header(k, 0)));
        QVERIFY(data.db().exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16400) "
            "INSERT INTO PERDETA (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, PDetNro, "
            "PDetOperaNro) SELECT 'S-0001', 'A', 1, 2023, 0, 0, i, 100 FROM n"));
        const auto prepared = PGENERAARCHIVO_MOD::Prepare({kAgent, 2023, 5, 0}, Money());
        QVERIFY2(prepared.ok(), qPrintable(prepared.refusal));
        // The count is 5 heading records, one type 6 deed record, and one type 8 and one type 9
        // record per line: 5 + 1 + 32800 = 32806. This is more than qint16 can hold.
        QCOMPARE(prepared.lines.size(), std::size_t(5 + 1 + 2 * 16400));
        db::Cursor last(data.db(), "ARCHIVO", "IARCHIVO");
        // Reading the last row through the IARCHIVO index finds the highest ArchivoNro. It must
        // equal the line count, so the numbering did not wrap at 32767.
        QVERIFY(last.moveLast());
        QCOMPARE(last.int32("ArchivoNro"), qint32(prepared.lines.size()));
        QTemporaryDir folder;
        const auto written = PGENERAARCHIVO_MOD::Write(prepared, folder.path());
        QVERIFY2(written.ok, qPrintable(written.message));
        // Every prepared line is one CRLF-terminated line of the file.
        QCOMPARE(bytesOf(written.path).count("\r\n"), qsizetype(prepared.lines.size()));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TstDeclarationFile)
#include "tst_declaration_file.moc"
