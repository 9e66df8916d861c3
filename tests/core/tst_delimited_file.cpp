/*
 * Tests the delimited text reader and writer. DelimitedReader opens a file with a separator,
 * next() moves from record to record, and typed accessors read fields by index. recordOk and
 * recordError report a field refused by those reads, naming its line and field. Each case writes
 * fresh Windows-1252 bytes into a temporary folder. The reader is checked on dates, texts,
 * numbers, block-wise reading of a large file, rewinding and failed opens; the writer is checked
 * through PutDate, and its output is read back with the reader.
 */
#include "core/delimited_file.h"
#include "core/messages.h"

#include <QtTest>

namespace {
// Short form for a calendar date with no time.
QzDate ymd(int y, int m, int d) {
    return QzDate::fromYmd(y, m, d);
}
} // namespace

// dir_ lives as long as the test object, so every file written during the run stays until the run
// ends.
class TstDelimitedFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Each call writes to a new file name made from the static counter, so no case reads another's
    // file. QFile closes the file when f goes out of scope at the return, so the reader sees every
    // byte.
    QString write(const QByteArray& bytes) {
        static int n = 0;
        const QString path = dir_.filePath(QStringLiteral("f%1.txt").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    // Fields are read by index after next(), and lineNumber counts from 1. date(0) reads
    // day/month/year. text(1, 40) decodes the bytes as Windows-1252 and keeps at most 40
    // characters. After the last record next() returns false.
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

    // Fields split the same after bytes that decode to Latin-1, to a character of their own
    // (the euro sign) or to a control, whatever the separator.
    void fieldsAfterAnyByte_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("Latin-1") << QByteArray("A\xf1o;25/05/2023;x") << QChar(u';');
        QTest::newRow("euro sign") << QByteArray("\x80;25/05/2023;x") << QChar(u';');
        QTest::newRow("undefined byte") << QByteArray("\x81|25/05/2023|x") << QChar(u'|');
    }
    // Each row puts the odd byte in the first field; the date and the x after it must still land
    // in fields 1 and 2. rawField gives the field as a string view.
    void fieldsAfterAnyByte() {
        QFETCH(QByteArray, line);
        QFETCH(QChar, separator);
        DelimitedReader r;
        QCOMPARE(r.open(write(line + "\r\n"), separator), 0);
        QVERIFY(r.next());
        QCOMPARE(r.fieldCount(), 3);
        QCOMPARE(r.date(1), ymd(2023, 5, 25));
        QCOMPARE(r.rawField(2), QStringView(u"x"));
    }

    // The default date reading takes day, month and year separated by slashes, with blanks allowed
    // around the parts. Two-digit years pivot between 39 and 40 as in the date helpers. An empty
    // field reads as the empty date with no error. A field that is not three valid parts also
    // reads as the empty date but marks the record.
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
        QTest::newRow("four parts") << QByteArray("1/2/3/2024") << QzDate() << false;
        QTest::newRow("blanks around the parts") << QByteArray(" 1 / 2 / 2020 ") << ymd(2020, 2, 1) << true;
        QTest::newRow("month 13") << QByteArray("01/13/2024") << QzDate() << false;
        QTest::newRow("day 0") << QByteArray("00/01/2024") << QzDate() << false;
        QTest::newRow("last day of the calendar") << QByteArray("31/12/9999") << ymd(9999, 12, 31) << true;
    }
    // The ;x after the field makes the date a field of its own, and the line ends with a bare \n,
    // which the reader accepts.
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

    // text with a width keeps the first characters; without a width it keeps the whole field.
    void textsAreCutToTheirWidth() {
        DelimitedReader r;
        QCOMPARE(r.open(write("ABCDEFGHIJKL|7\n"), u'|'), 0);
        QVERIFY(r.next());
        QCOMPARE(r.text(0, 10), QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(r.text(0), QStringLiteral("ABCDEFGHIJKL"));
    }

    // money takes either a point or a comma as the decimal separator, so 1500,50 is 1500.5. An
    // empty field reads as 0 and leaves the record fine. abc in the sixth field also reads as 0
    // but sets the record's error, whose message counts lines and fields from 1.
    void numbers() {
        DelimitedReader r;
        QCOMPARE(r.open(write("101|0.012|1500,50||2.5|abc\n"), u'|'), 0);
        QVERIFY(r.next());
        QCOMPARE(r.integer(0), qint64(101));
        QCOMPARE(r.money(1), *Money::parse("0.012"));
        QCOMPARE(r.money(2), *Money::parse("1500.5"));
        QCOMPARE(r.number(3), 0.0); // an empty field is 0
        QCOMPARE(r.number(4), 2.5);
        QVERIFY(r.recordOk());
        QCOMPARE(r.number(5), 0.0);
        QVERIFY(!r.recordOk());
        QCOMPARE(r.recordError(), QStringLiteral("Línea 1, campo 6: no es un número"));
    }

    // Every way of writing a number reads the same as an amount and as a whole number,
    // whether it has the plain form (sign, digits, point) or not. A fraction is no whole
    // number: it is refused, never rounded (a code 12.5 is not code 12).
    void numberForms_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<qint64>("raw"); // ten-thousandths
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<bool>("wholeReads");
        // reads is what money gives the record, and wholeReads is what integer gives it. A
        // fraction read as a whole number expects 0 and the error checked below.
        QTest::newRow("negative with a point")
            << QByteArray("-12.5") << qint64(-125000) << qint64(0) << true << false;
        QTest::newRow("leading zeros") << QByteArray("007") << qint64(70000) << qint64(7) << true << true;
        QTest::newRow("four decimals") << QByteArray("0.0001") << qint64(1) << qint64(0) << true << false;
        // Beyond four decimals the amount rounds half away from zero: 1.23455 becomes 12346
        // ten-thousandths.
        QTest::newRow("five decimals round half away")
            << QByteArray("1.23455") << qint64(12346) << qint64(0) << true << false;
        QTest::newRow("point without decimals")
            << QByteArray("5.") << qint64(50000) << qint64(5) << true << true;
        QTest::newRow("point without whole digits")
            << QByteArray(".5") << qint64(5000) << qint64(0) << true << false;
        QTest::newRow("a fraction of zero is whole")
            << QByteArray("12.00") << qint64(120000) << qint64(12) << true << true;
        QTest::newRow("a fraction above the half")
            << QByteArray("2.7") << qint64(27000) << qint64(0) << true << false;
        QTest::newRow("plus sign") << QByteArray("+5") << qint64(50000) << qint64(5) << true << true;
        QTest::newRow("blanks around") << QByteArray(" 5 ") << qint64(50000) << qint64(5) << true << true;
        // A lone comma acts as the decimal point, so 1,5 is 1.5 and therefore no whole number.
        QTest::newRow("lone comma") << QByteArray("1,5") << qint64(15000) << qint64(0) << true << false;
        QTest::newRow("minus zero") << QByteArray("-0") << qint64(0) << qint64(0) << true << true;
        // These still fit a qint64 as ten-thousandths: 123456789012345 times 10000 is about
        // 1.2e18, below the limit near 9.2e18.
        QTest::newRow("14 digits") << QByteArray("12345678901234") << qint64(123456789012340000LL)
                                   << qint64(12345678901234LL) << true << true;
        QTest::newRow("15 digits") << QByteArray("-123456789012345") << qint64(-1234567890123450000LL)
                                   << qint64(-123456789012345LL) << true << true;
        // The exponent is applied before the whole-number check: 1e3 is 1000, and 25e-1 is 2.5, so
        // no whole number.
        QTest::newRow("exponent") << QByteArray("1e3") << qint64(10000000) << qint64(1000) << true << true;
        QTest::newRow("negative exponent")
            << QByteArray("25e-1") << qint64(25000) << qint64(0) << true << false;
        QTest::newRow("a sign alone") << QByteArray("-") << qint64(0) << qint64(0) << false << false;
        QTest::newRow("two points") << QByteArray("1.2.3") << qint64(0) << qint64(0) << false << false;
    }
    // A second reader reads the same line for integer, so its recordOk reflects that accessor
    // alone and not the money reading.
    void numberForms() {
        QFETCH(QByteArray, field);
        QFETCH(qint64, raw);
        QFETCH(qint64, whole);
        QFETCH(bool, reads);
        QFETCH(bool, wholeReads);
        DelimitedReader r;
        QCOMPARE(r.open(write(field + "\n"), u'|'), 0);
        QVERIFY(r.next());
        QCOMPARE(r.money(0), Money::fromRaw(raw));
        QCOMPARE(r.recordOk(), reads);
        DelimitedReader w;
        QCOMPARE(w.open(write(field + "\n"), u'|'), 0);
        QVERIFY(w.next());
        QCOMPARE(w.integer(0), whole);
        QCOMPARE(w.recordOk(), wholeReads);
        if (reads && !wholeReads)
            QCOMPARE(w.recordError(), QStringLiteral("Línea 1, campo 1: no es un número entero"));
    }

    // What no number type holds is an error of its record, never infinity or a value cut.
    void valuesBeyondEveryNumberAreRefused_data() {
        // The value sits in field 2, between the valid fields 1 and 2. 200000 nines exceed every
        // type. So does an exponent of 2147483647, the largest int. -1.5e400 lies beyond a
        // double's range of about 1.8e308.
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
        // The refused field marks the record. The single line has then been read, so next() finds
        // no further record.
        QVERIFY(!r.recordOk());
        QCOMPARE(r.recordError(), QStringLiteral("Línea 1, campo 2: ") + error);
        QVERIFY(!r.next());
    }

    // What the files' fields must not hold, and the message that names the line and field:
    // a date cut short or with a year of the wrong length, a text with a control character
    // or a byte Windows-1252 leaves undefined (such a text later stops the declaration file).
    void refusedFields_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        // A two-digit year is accepted (see dateFields), so this message covers the other lengths,
        // a missing year and a leading zero. That is why 0203 is refused though it has four
        // digits.
        const QString fourDigits = "no es una fecha válida: el año debe tener cuatro cifras";
        QTest::newRow("date cut inside its year") << QByteArray("06/01/2") << "date" << fourDigits;
        QTest::newRow("year 0") << QByteArray("1/1/0") << "date" << fourDigits;
        QTest::newRow("three-digit year") << QByteArray("06/01/202") << "date" << fourDigits;
        QTest::newRow("year with a leading zero") << QByteArray("01/01/0203") << "date" << fourDigits;
        QTest::newRow("five-digit year") << QByteArray("06/01/20245") << "date" << fourDigits;
        QTest::newRow("three-digit day") << QByteArray("006/01/2024") << "date"
                                         << "no es una fecha válida";
        QTest::newRow("date without a year") << QByteArray("06/01/") << "date" << fourDigits;
        QTest::newRow("signed month") << QByteArray("06/+1/2024") << "date"
                                      << "no es una fecha válida";
        // These are the five bytes Windows-1252 leaves undefined. The message gives each byte's
        // code in upper-case hexadecimal, such as 0x8D.
        for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
            QTest::addRow("undefined byte %02X", quint8(byte))
                << QByteArray("Texto ") + byte + "x"
                << "text"
                << QStringLiteral("contiene un carácter no válido (código 0x%1)")
                       .arg(QString::number(quint8(byte), 16).toUpper());
        QTest::newRow("CR inside the text") << QByteArray("MAYO\r2023") << "text"
                                            << "contiene un carácter no válido (código 0x0D)";
        QTest::newRow("tab") << QByteArray("MAYO\t2023") << "text"
                             << "contiene un carácter no válido (código 0x09)";
        QTest::newRow("another control") << QByteArray("MAYO\x01") << "text"
                                         << "contiene un carácter no válido (código 0x01)";
        QTest::newRow("DEL") << QByteArray("MAYO\x7F") << "text"
                             << "contiene un carácter no válido (código 0x7F)";
        // Kind text4 reads with width 4, so the bad byte lies past the characters kept. The field
        // is still refused, so the whole field is checked, not only what is kept.
        QTest::newRow("beyond the width kept") << QByteArray("MAYO 2023\x81") << "text4"
                                               << "contiene un carácter no válido (código 0x81)";
        QTest::newRow("code 12.5") << QByteArray("12.5") << "integer"
                                   << "no es un número entero";
    }
    // recordOk is still true before the accessor runs, so the error comes from reading the field,
    // not from next(). Fields 1 and 2 are never read, and the message names field 3.
    void refusedFields() {
        QFETCH(QByteArray, field);
        QFETCH(QString, kind);
        QFETCH(QString, error);
        DelimitedReader r;
        QCOMPARE(r.open(write("2023;5;" + field + ";x\r\n"), u';'), 0);
        QVERIFY(r.next());
        QVERIFY(r.recordOk());
        if (kind == "date")
            QCOMPARE(r.date(2), QzDate());
        else if (kind == "integer")
            QCOMPARE(r.integer(2), qint64(0));
        else
            QCOMPARE(r.text(2, kind == "text4" ? 4 : -1), QString());
        QCOMPARE(r.recordError(), QStringLiteral("Línea 1, campo 3: ") + error);
        QCOMPARE(r.text(3), QStringLiteral("x")); // the other fields still read
    }

    // Texts the files do hold: every defined character of Windows-1252, blanks included.
    void definedCharactersAreTexts() {
        // Every byte from the blank to 0xFF goes in except the separator, DEL and the five
        // undefined ones: 224 minus 7 leaves 217 bytes.
        QByteArray bytes;
        for (int b = 0x20; b <= 0xFF; ++b)
            if (b != ';' && b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
                bytes += char(b);
        DelimitedReader r;
        QCOMPARE(r.open(write(bytes + ";x\r\n"), u';'), 0);
        QVERIFY(r.next());
        const QString text = r.text(0);
        QVERIFY2(r.recordOk(), qPrintable(r.recordError()));
        // Each byte must give exactly one character, so the text has 217 characters.
        QCOMPARE(text.size(), bytes.size());
        QVERIFY(text.contains(u'€') && text.contains(u'ñ') && text.endsWith(u'ÿ'));
    }

    // The file is read in blocks as its records are asked for: records, line numbers and
    // line ends are the same wherever a block ends, a line longer than a block reads whole,
    // and the second pass reads the same.
    void recordsAcrossBlocks() {
        // The 30000 numbered lines vary in length with i % 37 and mix \n and \r\n ends, with a
        // blank line before each thousandth. This makes the block boundaries fall at many places
        // inside records and inside line ends.
        QByteArray bytes;
        const int lines = 30000;
        for (int i = 1; i <= lines; ++i) {
            if (i % 1000 == 0) bytes += "\r\n"; // a blank line, still counted
            bytes += QByteArray::number(i) + ";" + QByteArray(i % 37, 'a') + "\xf1";
            bytes += i % 3 == 0 ? "\n" : "\r\n";
        }
        // 200000 bytes on one line is longer than a block is expected to be, so this line tests a
        // record that spans blocks.
        const QByteArray longLine = "0;" + QByteArray(200000, 'L');
        bytes += longLine; // the last line, without a line end
        DelimitedReader r;
        QCOMPARE(r.open(write(bytes), u';'), 0);
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 1; i <= lines; ++i) {
                QVERIFY(r.next());
                QCOMPARE(r.lineNumber(), i + i / 1000);
                QCOMPARE(r.integer(0), qint64(i));
                QCOMPARE(r.text(1), QString(i % 37, u'a') + u'ñ');
                QVERIFY(r.recordOk());
            }
            QVERIFY(r.next());
            QCOMPARE(r.text(1).size(), 200000);
            QVERIFY(!r.next());
            QCOMPARE(r.status(), int(DelimitedReader::Opened));
            r.rewind();
        }
    }

    // A NUL after the first block ends the reading there: the file is no text file.
    void nulFurtherOnEndsTheReading() {
        // 20000 lines of 18 bytes each make 360000 bytes before the NUL, so open succeeds and the
        // NUL is met only while reading.
        QByteArray bytes;
        for (int i = 0; i < 20000; ++i)
            bytes += "25/05/2023;Texto\r\n";
        bytes += QByteArray("x;\0;y\r\n", 7) + "26/05/2023;Otro\r\n";
        DelimitedReader r;
        QCOMPARE(r.open(write(bytes), u';'), 0);
        int records = 0;
        while (r.next())
            ++records;
        // The test asserts only that fewer than 20000 records come back, since the point where
        // reading stops depends on where the block with the NUL begins.
        QVERIFY(records < 20000);
        QCOMPARE(r.status(), int(DelimitedReader::NotText));
        QVERIFY(!r.next());
    }

    // A record with fewer fields reads the missing ones as zero, the empty date or an empty text,
    // never as the values of the record before. The first missing field read sets the error, and
    // the later missing reads of fields 4 and 5 do not replace it.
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

    // An empty file opens with status 0 and has no records.
    void emptyFileEndsAtOnce() {
        DelimitedReader r;
        QCOMPARE(r.open(write(""), u';'), 0);
        QVERIFY(!r.next());
    }

    // Msg::Scripted collects the messages shown while it lives, so their texts and styles can be
    // checked. openForImport returns false and shows a message for a missing file and for a file
    // holding a NUL. open on a folder returns CannotOpen without a message. The successful open
    // adds none, so the count stays at 2.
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

    // A date written to the output file: its parts in the picture's order with the
    // separator given, day and month of two digits, the year of four; the empty date as an
    // empty field. What is written reads back as the same date; a picture that is no order of
    // day, month and year writes nothing. The record ends with the file.
    void putDate_data() {
        QTest::addColumn<QzDate>("date");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("dmy") << ymd(2023, 5, 25) << "dmy"
                             << "/" << 0 << QByteArray("25/05/2023");
        QTest::newRow("one-digit parts") << ymd(2024, 1, 2) << "dmy"
                                         << "/" << 0 << QByteArray("02/01/2024");
        QTest::newRow("ymd") << ymd(2023, 5, 25) << "ymd"
                             << "-" << 0 << QByteArray("2023-05-25");
        QTest::newRow("mdy") << ymd(2023, 12, 31) << "mdy"
                             << "." << 0 << QByteArray("12.31.2023");
        QTest::newRow("upper case") << ymd(2023, 5, 25) << "DMY"
                                    << "/" << 0 << QByteArray("25/05/2023");
        QTest::newRow("empty date") << QzDate() << "dmy"
                                    << "/" << 0 << QByteArray("");
        // The picture must name d, m and y once each. dyd lacks m and dm is too short, so each
        // returns BadPicture and writes nothing.
        QTest::newRow("no month") << ymd(2023, 5, 25) << "dyd"
                                  << "/" << int(DelimitedWriter::BadPicture) << QByteArray();
        QTest::newRow("short picture") << ymd(2023, 5, 25) << "dm"
                                       << "/" << int(DelimitedWriter::BadPicture) << QByteArray();
    }
    // output() is the writer that the PutDate calls write to; with no file open, PutDate returns a
    // negative code. Each PutDate adds one field, and close ends the record with \r\n. The
    // expected bytes are the tested field, a semicolon, then 29/02/2024. After BadPicture no field
    // and no separator is written, so the record starts with the leap day.
    void putDate() {
        QFETCH(QzDate, date);
        QFETCH(QString, picture);
        QFETCH(QString, separator);
        QFETCH(int, status);
        QFETCH(QByteArray, written);
        DelimitedWriter& out = qzdfapi_mod::output();
        QVERIFY(qzdfapi_mod::PutDate(date, picture, separator) < 0); // no file open
        const QString path = dir_.filePath(QStringLiteral("out.txt"));
        QCOMPARE(out.open(path, u';'), 0);
        QCOMPARE(qzdfapi_mod::PutDate(date, picture, separator), status);
        QCOMPARE(qzdfapi_mod::PutDate(ymd(2024, 2, 29), "dmy", "/"), 0);
        QCOMPARE(out.close(), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray expected = status == 0 ? written + ";29/02/2024\r\n" : QByteArray("29/02/2024\r\n");
        QCOMPARE(f.readAll(), expected);
        if (status != 0) return;
        DelimitedReader r;
        QCOMPARE(r.open(path, u';'), 0);
        QVERIFY(r.next());
        // The date is read back with the picture in lower case and the first character of the
        // separator.
        QCOMPARE(r.date(0, picture.toLower(), separator[0]), date);
        QCOMPARE(r.date(1), ymd(2024, 2, 29));
        QVERIFY(!r.next());
    }
};

// Runs the test object with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstDelimitedFile)
#include "tst_delimited_file.moc"
