/*
 * Checks DelimitedReader, which opens a file of delimited records, moves record by record with
 * next(), and reads fields by zero-based index as dates, texts, amounts, whole numbers or numbers.
 * A field that cannot be read gives a default value, sets recordOk() false and leaves a
 * recordError naming the line and the one-based field. Each call to next() starts the record
 * clean. openForImport wraps open and shows a message when the file cannot be used. Every input is
 * written to a new file in a temporary folder owned by the test object.
 */
#include "framework/base/delimited_file.h"
#include "framework/base/messages.h"

#include <QtTest>

namespace {
QzDate ymd(int y, int m, int d) {
    return QzDate::fromYmd(y, m, d);
}
} // namespace

// dir_ lives as long as the test object, so the files written by write() are removed with it.
class TstDelimitedFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // The static counter gives each call its own name (f1.txt, f2.txt, …), so no test reads a file
    // another one wrote.
    QString write(const QByteArray& bytes) {
        static int n = 0;
        const QString path = dir_.filePath(QStringLiteral("f%1.txt").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    // The bytes 0xED, 0xF1 and 0x80 come back as í, ñ and €, and CRLF line ends are taken as
    // record ends. open returns 0 on success and lineNumber counts from 1. A width of 40 is longer
    // than either text, so both come whole, and the two-digit year 24 reads as 2024.
    void nonWorkingDays() {
        // Windows-1252: "Día" and the euro sign.
        DelimitedReader r;
        QCOMPARE(r.open(write("25/05/2023;D\xed"
                              "a de la Patria \x80\r\n1/1/24;A\xf1o Nuevo\r\n"),
                        u';'),
                 0);
        QVERIFY(r.next());
        QCOMPARE(r.lineNumber(), 1);
        QCOMPARE(r.date(0), ymd(2023, 5, 25));
        QCOMPARE(r.text(1, 40), QStringLiteral("Día de la Patria €"));
        QVERIFY(r.recordOk());
        QVERIFY(r.next());
        QCOMPARE(r.date(0), ymd(2024, 1, 1));
        QCOMPARE(r.text(1, 40), QStringLiteral("Año Nuevo"));
        QVERIFY(!r.next());
    }

    // Dates are day/month/year. A two-digit 23 becomes 2023 while 40 becomes 1940. An impossible
    // day gives an empty date and a record error. An empty field also gives an empty date but
    // keeps the record ok.
    void dateFields_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QzDate>("date");
        QTest::addColumn<bool>("ok");
        QTest::newRow("four-digit year") << QByteArray("25/05/2023") << ymd(2023, 5, 25) << true;
        QTest::newRow("two-digit year") << QByteArray("25/05/23") << ymd(2023, 5, 25) << true;
        QTest::newRow("39 and 40") << QByteArray("1/1/40") << ymd(1940, 1, 1) << true;
        QTest::newRow("31 April") << QByteArray("31/04/2023") << QzDate() << false;
        QTest::newRow("29 February, common year") << QByteArray("29/02/2023") << QzDate() << false;
        QTest::newRow("29 February, two-digit common year") << QByteArray("29/02/23") << QzDate() << false;
        QTest::newRow("29 February, leap year") << QByteArray("29/02/2024") << ymd(2024, 2, 29) << true;
        QTest::newRow("empty") << QByteArray("") << QzDate() << true;
        QTest::newRow("words") << QByteArray("mayo") << QzDate() << false;
        QTest::newRow("two parts") << QByteArray("25/05") << QzDate() << false;
    }
    // A second field "x" follows, so the date is never the last field of its line.
    void dateFields() {
        QFETCH(QByteArray, field);
        QFETCH(QzDate, date);
        QFETCH(bool, ok);
        DelimitedReader r;
        QCOMPARE(r.open(write(field + ";x\n"), u';'), 0);
        QVERIFY(r.next());
        QCOMPARE(r.date(0), date);
        QCOMPARE(r.recordOk(), ok);
    }

    // text(i, width) keeps only the first width characters; without a width the field comes whole.
    void textsAreCutToTheirWidth() {
        DelimitedReader r;
        QCOMPARE(r.open(write("ABCDEFGHIJKL|7\n"), u'|'), 0);
        QVERIFY(r.next());
        QCOMPARE(r.text(0, 10), QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(r.text(0), QStringLiteral("ABCDEFGHIJKL"));
    }

    // Unlike Money::parse, the reader takes a comma as the decimal sign, so 1500,50 is 1500.5.
    // integer() rounds 2.5 to even, giving 2. The failed field is index 5 but is reported as campo
    // 6, since messages count fields from 1.
    void numbers() {
        DelimitedReader r;
        QCOMPARE(r.open(write("101|0.012|1500,50||2.5|abc\n"), u'|'), 0);
        QVERIFY(r.next());
        QCOMPARE(r.integer(0), qint64(101));
        QCOMPARE(r.money(1), *Money::parse("0.012"));
        QCOMPARE(r.money(2), *Money::parse("1500.5"));
        QCOMPARE(r.number(3), 0.0);        // an empty field is 0
        QCOMPARE(r.integer(4), qint64(2)); // halves to even
        QVERIFY(r.recordOk());
        QCOMPARE(r.number(5), 0.0);
        QVERIFY(!r.recordOk());
        QCOMPARE(r.recordError(), QStringLiteral("Línea 1, campo 6: no es un número"));
    }

    // Every way of writing a number reads the same as an amount and as a whole number,
    // whether it has the plain form (sign, digits, point) or not.
    void numberForms_data() {
        // raw is in ten-thousandths and whole is the integer() result: 1.23455 gives 12346 and 1,
        // and 1,5 gives 15000 and 2. The 15-digit row's raw value, about 1.23e18, still fits in a
        // qint64. Fields that do not read give 0 in both columns.
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<qint64>("raw"); // ten-thousandths
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<bool>("reads");
        QTest::newRow("negative with a point")
            << QByteArray("-12.5") << qint64(-125000) << qint64(-12) << true;
        QTest::newRow("leading zeros") << QByteArray("007") << qint64(70000) << qint64(7) << true;
        QTest::newRow("four decimals") << QByteArray("0.0001") << qint64(1) << qint64(0) << true;
        QTest::newRow("five decimals round half away")
            << QByteArray("1.23455") << qint64(12346) << qint64(1) << true;
        QTest::newRow("point without decimals") << QByteArray("5.") << qint64(50000) << qint64(5) << true;
        QTest::newRow("point without whole digits") << QByteArray(".5") << qint64(5000) << qint64(0) << true;
        QTest::newRow("plus sign") << QByteArray("+5") << qint64(50000) << qint64(5) << true;
        QTest::newRow("blanks around") << QByteArray(" 5 ") << qint64(50000) << qint64(5) << true;
        QTest::newRow("lone comma") << QByteArray("1,5") << qint64(15000) << qint64(2) << true;
        QTest::newRow("minus zero") << QByteArray("-0") << qint64(0) << qint64(0) << true;
        QTest::newRow("14 digits") << QByteArray("12345678901234") << qint64(123456789012340000LL)
                                   << qint64(12345678901234LL) << true;
        QTest::newRow("15 digits") << QByteArray("-123456789012345") << qint64(-1234567890123450000LL)
                                   << qint64(-123456789012345LL) << true;
        QTest::newRow("exponent") << QByteArray("1e3") << qint64(10000000) << qint64(1000) << true;
        QTest::newRow("a sign alone") << QByteArray("-") << qint64(0) << qint64(0) << false;
        QTest::newRow("two points") << QByteArray("1.2.3") << qint64(0) << qint64(0) << false;
    }
    // A second reader reads the integer, so an error left by the amount read cannot show up in the
    // second recordOk() check.
    void numberForms() {
        QFETCH(QByteArray, field);
        QFETCH(qint64, raw);
        QFETCH(qint64, whole);
        QFETCH(bool, reads);
        DelimitedReader r;
        QCOMPARE(r.open(write(field + "\n"), u'|'), 0);
        QVERIFY(r.next());
        QCOMPARE(r.money(0), Money::fromRaw(raw));
        QCOMPARE(r.recordOk(), reads);
        DelimitedReader w;
        QCOMPARE(w.open(write(field + "\n"), u'|'), 0);
        QVERIFY(w.next());
        QCOMPARE(w.integer(0), whole);
        QCOMPARE(w.recordOk(), reads);
    }

    // What no number type holds is an error of its record, never infinity or a value cut.
    void valuesBeyondEveryNumberAreRefused_data() {
        // 200000 nines exceed every type. An exponent of 2147483647, or -1.5e400, exceeds a
        // double. Amounts report "no es un importe"; numbers and whole numbers report "no es un
        // número".
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        const QByteArray digits(200000, '9');
        QTest::newRow("200000 digits, number") << digits << "number"
                                               << "no es un número";
        QTest::newRow("200000 digits, money") << digits << "money"
                                              << "no es un importe";
        QTest::newRow("200000 digits, integer") << digits << "integer"
                                                << "no es un número";
        QTest::newRow("huge exponent, number") << QByteArray("1E2147483647") << "number"
                                               << "no es un número";
        QTest::newRow("huge negative, number") << QByteArray("-1.5e400") << "number"
                                               << "no es un número";
        QTest::newRow("huge exponent, money") << QByteArray("1E2147483647") << "money"
                                              << "no es un importe";
        QTest::newRow("huge exponent, integer") << QByteArray("1E2147483647") << "integer"
                                                << "no es un número";
    }
    // The field sits between "1" and "2". The error names campo 2, and next() ends after one
    // record, so the long field stays one field on one line.
    void valuesBeyondEveryNumberAreRefused() {
        QFETCH(QByteArray, field);
        QFETCH(QString, kind);
        QFETCH(QString, error);
        DelimitedReader r;
        QCOMPARE(r.open(write("1|" + field + "|2\n"), u'|'), 0);
        QVERIFY(r.next());
        if (kind == "number")
            QCOMPARE(r.number(1), 0.0);
        else if (kind == "money")
            QCOMPARE(r.money(1), Money());
        else
            QCOMPARE(r.integer(1), qint64(0));
        QVERIFY(!r.recordOk());
        QCOMPARE(r.recordError(), QStringLiteral("Línea 1, campo 2: ") + error);
        QVERIFY(!r.next());
    }

    void shortRecordStartsClean() {
        DelimitedReader r;
        QCOMPARE(r.open(write("2023;5;10;12/05/2023;MAYO\n\n2023;6\n"), u';'), 0);
        QVERIFY(r.next());
        QCOMPARE(r.money(2), Money::fromInt(10));
        QCOMPARE(r.text(4, 16), QStringLiteral("MAYO"));
        QVERIFY(r.recordOk());
        QVERIFY(r.next());
        QCOMPARE(r.lineNumber(), 3); // the blank line is passed over, still counted
        QCOMPARE(r.integer(1), qint64(6));
        QCOMPARE(r.money(2), Money()); // not the 10 of the record before
        QCOMPARE(r.date(3), QzDate());
        QCOMPARE(r.text(4, 16), QString());
        QVERIFY(!r.recordOk());
        QCOMPARE(r.recordError(), QStringLiteral("Línea 3, campo 3: falta el campo"));
        QVERIFY(!r.next());
        r.rewind(); // a second pass, after checking the whole file
        QVERIFY(r.next());
        QCOMPARE(r.lineNumber(), 1);
        QCOMPARE(r.money(2), Money::fromInt(10));
    }

    // An empty file opens without error, and next() is false at once.
    void emptyFileEndsAtOnce() {
        DelimitedReader r;
        QCOMPARE(r.open(write(""), u';'), 0);
        QVERIFY(!r.next());
    }

    // Scripted is declared first so it captures every message of the test. A missing file shows
    // "Error de Apertura" in Information style, and the reader then yields no record. open() on a
    // folder returns CannotOpen with no message. A NUL byte makes openForImport fail with "Error
    // de Importación", and a file that opens adds no message.
    void openFailures() {
        Msg::Scripted script;
        DelimitedReader r;
        QVERIFY(!openForImport(r, dir_.filePath("missing.txt"), u';'));
        QVERIFY(!r.next());
        QCOMPARE(r.open(dir_.path(), u';'), int(DelimitedReader::CannotOpen)); // a folder
        QVERIFY(!openForImport(r, write(QByteArray("a;b\0c", 5)), u';'));
        QCOMPARE(script.texts(), QStringList({"Error de Apertura", "Error de Importación"}));
        QCOMPARE(script.shown[0].style, int(Msg::Information));
        QVERIFY(openForImport(r, write("a;b\n"), u';'));
        QCOMPARE(script.shown.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstDelimitedFile)
#include "tst_delimited_file.moc"
