/*
 * Exercises the core date helpers through Qt Test: formatting with pictures, parsing text against
 * a picture and a reference date, building dates from parts and text forms, interval arithmetic,
 * comparisons, and month and day names. Every expected date is built by the two helpers below from
 * a QDateTime, so cases read in plain calendar terms. Today and NowText read a clock that a test
 * can fix, and the cleanup slot resets that clock after each test.
 */
#include "core/clock.h"
#include "core/dates.h"

#include <QtTest>

using namespace qzdtfun_mod;
using namespace qz_stdfu_mod;

namespace {
// Builds a date with an optional time of day. Hour, minute and second default to zero, so dt(2023,
// 5, 1) is midnight at the start of that day.
QzDate dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QzDate::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}
// Puts a time of day on 1 January 100, the day these tests treat as the empty date. It is the
// expected value wherever a result keeps only a time, as in the pm row or a day the month lacks.
QzDate timeOnEmpty(int h, int mi, int s = 0) {
    return QzDate::fromQDateTime(QDateTime(QDate(100, 1, 1), QTime(h, mi, s)));
}
// Made while the program's statics are initialised, before or after the date library's own.
const QzDate kMadeAtStart = QzDate::fromYmd(2023, 6, 12);
} // namespace

// Each private slot is a test case, and a slot with a _data partner runs once per row that the
// partner adds.
class TstDates : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls cleanup after every test function, so the fixed time set in
    // todayThroughTheClock cannot reach the tests that run after it.
    void cleanup() { Clock::reset(); }

    // A date constant of another file is right whatever the order of initialisation.
    void dateMadeAtStart() { QCOMPARE(kMadeAtStart.toStorage(), QStringLiteral("2023-06-12")); }

    // Picture letters here are case-insensitive: DD-MM-YYYY gives the same digits as dd-mm-yyyy.
    // mm is the month beside a day or year and minutes after an hour, and nn gives minutes. A
    // backslash writes the next letter as it is, as the h in the last picture.
    void formatting() {
        const QzDate d = dt(2023, 5, 1, 9, 7, 5);
        QCOMPARE(FormatDate(d, "dd/mm/yyyy"), QStringLiteral("01/05/2023"));
        QCOMPARE(FormatDate(d, "dd/mm/yy"), QStringLiteral("01/05/23"));
        QCOMPARE(FormatDate(d, "hh:mm:ss"), QStringLiteral("09:07:05")); // mm after the hour: minutes
        QCOMPARE(FormatDate(d, "hh:nn"), QStringLiteral("09:07"));
        QCOMPARE(FormatDate(d, "DD-MM-YYYY"), QStringLiteral("01-05-2023"));
        QCOMPARE(FormatDate(d, "yyyymmdd\\h"), QStringLiteral("20230501h"));
        // The compact forms have fixed layouts with no separators: eight digits for the date,
        // fourteen with the time.
        QCOMPARE(DateToCompactText(d), QStringLiteral("20230501"));
        QCOMPARE(DateTimeToCompactText(d), QStringLiteral("20230501090705"));
    }

    // The empty date (a default QzDate) and a null value differ. The empty date formats its date
    // letters as an empty string but its time as 00:00, while a null gives an empty string for
    // both. The Blank variant also blanks the time, the OrFirst variant formats a null as
    // 01/01/100, and the Mask variant turns each date letter into a blank and keeps the
    // separators.
    void emptyDateAndNull() {
        QCOMPARE(FormatDate(QzDate(), "dd/mm/yyyy"), QString());
        QCOMPARE(FormatDate(QzDate(), "hh:nn"), QStringLiteral("00:00"));
        QCOMPARE(FormatDate(QzValue::null(), "hh:nn"), QString()); // only the empty date has a time
        QCOMPARE(FormatDate(QzValue::null(), "dd/mm/yy"), QString());
        QCOMPARE(FormatDate(timeOnEmpty(10, 30), "hh:nn"), QStringLiteral("10:30"));
        QCOMPARE(FormatDateBlank(QzDate(), "hh:nn"), QString());
        QCOMPARE(FormatDateOrFirst(QzValue::null(), "dd/mm/yyyy"), QStringLiteral("01/01/100"));
        QCOMPARE(FormatDateMask(QzDate(), "dd/mm/yy"), QStringLiteral("  /  /  "));
        QCOMPARE(FormatDateMask(dt(2023, 5, 1), "dd/mm/yy"), QStringLiteral("01/05/23"));
        QCOMPARE(FormatDateTime(QzDate(), 0, 0, "dd/mm/yy"), QString());
        // The Ex variant keeps a blank mask, with five blanks after the second slash (a four-digit
        // year and a space), and a zero time where the plain form gives an empty string.
        QCOMPARE(FormatDateTimeEx(QzDate(), 0, 0, "dd/mm/yy"), QStringLiteral("  /  /     00:00:00"));
        // With 0 and 0 the date comes out with a four-digit year and the time with seconds,
        // whatever the picture says. With 8 and 5 the result is the picture's eight-character date
        // and a five-character time.
        QCOMPARE(FormatDateTime(dt(2023, 5, 1, 10, 20, 30), 0, 0, "dd/mm/yy"),
                 QStringLiteral("01/05/2023 10:20:30"));
        QCOMPARE(FormatDateTime(dt(2023, 5, 1, 10, 20), 8, 5, "dd/mm/yy"), QStringLiteral("01/05/23 10:20"));
        // Each helper given the empty date returns zero, an empty string or the empty date rather
        // than failing.
        QCOMPARE(Month(QzDate()), qint16(0));
        QVERIFY(DateOnly(QzDate()).isEmpty());
        QVERIFY(EndOfMonth(QzDate()).isEmpty());
        QVERIFY(AddInterval("d", 1, QzDate()).isEmpty());
        QVERIFY(AddInterval("d", 1, QzValue::null()).isEmpty());
        QCOMPARE(MonthDayName(0, QzDate(), "SPA"), QString());
    }

    // Each row gives the text, the picture, the reference date for two-digit years, the expected
    // date and the expected error code: 0 for success, -1 for a rejected text, which also yields
    // the empty date. With an empty reference a two-digit year pivots between 39 and 40: 00 to 39
    // land in the 2000s and 40 to 99 in the 1900s.
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QzDate>("reference");
        QTest::addColumn<QzDate>("date");
        QTest::addColumn<int>("error");
        QTest::newRow("39 is 2039") << "1/5/39"
                                    << "dd/mm/yy" << QzDate() << dt(2039, 5, 1) << 0;
        QTest::newRow("40 is 1940") << "1/5/40"
                                    << "dd/mm/yy" << QzDate() << dt(1940, 5, 1) << 0;
        QTest::newRow("00 is 2000") << "01/01/00"
                                    << "dd/mm/yy" << QzDate() << dt(2000, 1, 1) << 0;
        QTest::newRow("blanks and slashes") << " / / "
                                            << "dd/mm/yy" << QzDate() << QzDate() << 0;
        QTest::newRow("31 April") << "31/04/2023"
                                  << "dd/mm/yyyy" << QzDate() << QzDate() << -1;
        QTest::newRow("leap day") << "29/02/2024"
                                  << "dd/mm/yyyy" << QzDate() << dt(2024, 2, 29) << 0;
        QTest::newRow("no leap day") << "29/02/2023"
                                     << "dd/mm/yyyy" << QzDate() << QzDate() << -1;
        QTest::newRow("day 32") << "32/01/2023"
                                << "dd/mm/yyyy" << QzDate() << QzDate() << -1;
        QTest::newRow("month 13") << "01/13/2023"
                                  << "dd/mm/yyyy" << QzDate() << QzDate() << -1;
        // With the reference 15 March 1925 the text 15/03/25 reads as 1925. With 16 March 1925 as
        // reference it reads as 2025, the same as with no reference.
        QTest::newRow("reference keeps century") << "15/03/25"
                                                 << "dd/mm/yy" << dt(1925, 3, 15) << dt(1925, 3, 15) << 0;
        QTest::newRow("other reference") << "15/03/25"
                                         << "dd/mm/yy" << dt(1925, 3, 16) << dt(2025, 3, 15) << 0;
        QTest::newRow("four digits in two") << "1/5/2023"
                                            << "dd/mm/yy" << QzDate() << QzDate() << -1;
        // hh accepts a trailing AM or PM: 07:30 PM is 19:30 and 12:10 AM is 00:10. Both land on
        // the empty date because the picture has no date letters.
        QTest::newRow("pm") << "07:30 PM"
                            << "hh:nn" << QzDate() << timeOnEmpty(19, 30) << 0;
        QTest::newRow("12 am") << "12:10 AM"
                               << "hh:nn" << QzDate() << timeOnEmpty(0, 10) << 0;
        QTest::newRow("hour 25") << "25:00"
                                 << "hh:nn" << QzDate() << QzDate() << -1;
        QTest::newRow("date and time") << "02/01/1900 06:00"
                                       << "dd/mm/yyyy hh:nn" << QzDate() << dt(1900, 1, 2, 6) << 0;
        // A date before 1900 keeps its time of day just as a later one does.
        QTest::newRow("time before 1900") << "02/01/1890 06:00"
                                          << "dd/mm/yyyy hh:nn" << QzDate() << dt(1890, 1, 2, 6) << 0;
        QTest::newRow("compact") << "20230513102030"
                                 << "yyyymmddhhnnss" << QzDate() << dt(2023, 5, 13, 10, 20, 30) << 0;
    }
    // e starts at 5, so the test shows that ParseDateTime writes the error code on success too.
    // The storage texts are compared first because their failure message is readable, before the
    // QzDate comparison itself.
    void parse() {
        QFETCH(QString, text);
        QFETCH(QString, picture);
        QFETCH(QzDate, reference);
        QFETCH(QzDate, date);
        QFETCH(int, error);
        qint16 e = 5;
        const QzDate got = ParseDateTime(text, picture, reference, e);
        QCOMPARE(got.toStorage(), date.toStorage());
        QCOMPARE(got, date);
        QCOMPARE(int(e), error);
    }

    // Unlike ParseDateTime, TextToDate takes a four-digit year under a yy picture and reads only
    // the part of the text the picture covers; the now-text row drops the time. It reads a lone
    // number as an hour on the empty date and accepts digits with no separators.
    void textToDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QzDate>("date");
        QTest::addColumn<int>("error");
        QTest::newRow("four-digit year widened") << "1/5/2023"
                                                 << "dd/mm/yy" << dt(2023, 5, 1) << 0;
        QTest::newRow("two-digit year") << "1/5/23"
                                        << "dd/mm/yy" << dt(2023, 5, 1) << 0;
        QTest::newRow("now text date part") << "2023-05-13 10:20:30"
                                            << "yyyy-mm-dd" << dt(2023, 5, 13) << 0;
        QTest::newRow("date and time") << "01/05/2023 10:20"
                                       << "dd/mm/yyyy hh:nn" << dt(2023, 5, 1, 10, 20) << 0;
        QTest::newRow("two-digit year and time") << "01/05/23 10:20"
                                                 << "dd/mm/yy hh:nn" << dt(2023, 5, 1, 10, 20) << 0;
        QTest::newRow("hour alone") << "15"
                                    << "dd/mm/yy" << timeOnEmpty(15, 0) << 0;
        QTest::newRow("no separators") << "01052023"
                                       << "dd/mm/yy" << dt(2023, 5, 1) << 0;
        QTest::newRow("invalid") << "31/04/2023"
                                 << "dd/mm/yyyy" << QzDate() << -1;
    }
    // IsDateText must agree with TextToDate on every row: true exactly where the error is 0.
    void textToDate() {
        QFETCH(QString, text);
        QFETCH(QString, picture);
        QFETCH(QzDate, date);
        QFETCH(int, error);
        qint16 e = 0;
        const QzDate got = TextToDate(text, picture, e);
        QCOMPARE(got.toStorage(), date.toStorage());
        QCOMPARE(int(e), error);
        QCOMPARE(IsDateText(text, picture), error == 0);
    }

    // NormalizeDateText pads each part to two digits and removes the separators from both the text
    // and the picture. PicturePart then reads the digits under MM, 05, as 5.0, and for letters the
    // picture lacks it gives 0 with found set false. TimePicture gives hh:nn:ss, hh:nn or hh by
    // the parts of a time text, and an empty string for a date. BlankDateLetters blanks the
    // lower-case letters only.
    void pictureHelpers() {
        QString text = "1/5/23", picture = "DD/MM/YY";
        NormalizeDateText(text, picture);
        QCOMPARE(text, QStringLiteral("010523"));
        QCOMPARE(picture, QStringLiteral("DDMMYY"));
        bool found = false;
        QCOMPARE(PicturePart(text, picture, "MM", found), 5.0);
        QVERIFY(found);
        QCOMPARE(PicturePart(text, picture, "HH", found), 0.0);
        QVERIFY(!found);
        QCOMPARE(TimePicture("10:20:30"), QStringLiteral("hh:nn:ss"));
        QCOMPARE(TimePicture("10:20"), QStringLiteral("hh:nn"));
        QCOMPARE(TimePicture("07 pm"), QStringLiteral("hh"));
        QCOMPARE(TimePicture("1/5/23"), QString());
        QCOMPARE(SkipSeparators(" /-. 12"), QStringLiteral("12"));
        QCOMPARE(BlankDateLetters("dd/MM/yy"), QStringLiteral("  /MM/  "));
    }

    void building() {
        // With the two-digit year 23, 29 February comes out as 1 March 2023. With a four-digit
        // year, a day the month lacks gives the empty date.
        QCOMPARE(YmdToDate(23, 2, 29), dt(2023, 3, 1));
        QVERIFY(YmdToDate(2023, 4, 31).isEmpty());
        QVERIFY(YmdToDate(2023, 13, 1).isEmpty());
        QVERIFY(YmdToDate(2023, 2, 30).isEmpty());
        QVERIFY(YmdToDate(2023, 1, 0).isEmpty());
        QCOMPARE(YmdToDate(39, 1, 1), dt(2039, 1, 1));
        QCOMPARE(YmdToDate(40, 1, 1), dt(1940, 1, 1));
        // YmdhmsToDate carries an overflowing time into the date: 23:59:61 on 1 May is 00:00:01 on
        // 2 May. A day the month lacks drops the date and keeps only the time on the empty date.
        QCOMPARE(YmdhmsToDate(2023, 5, 1, 23, 59, 61), dt(2023, 5, 2, 0, 0, 1));
        QCOMPARE(YmdhmsToDate(2023, 4, 31, 10, 0, 0), timeOnEmpty(10, 0));
        // Built from its parts, a date carried past the calendar's ends is the empty date.
        QVERIFY(YmdhmsToDate(9999, 12, 31, 24, 0, 0).isEmpty());
        QVERIFY(YmdhmsToDate(100, 1, 1, -1, 0, 0).isEmpty());
        QCOMPARE(DateOnly(dt(2023, 5, 1, 10, 20)), dt(2023, 5, 1));
        // In these text forms 0001-01-01 stands for the empty date, with or without a time.
        QCOMPARE(DateFromIsoText("0001-01-01"), QzDate());
        QCOMPARE(DateFromIsoText("2023-05-01"), dt(2023, 5, 1));
        QCOMPARE(DateFromYmdText("20230501"), dt(2023, 5, 1));
        QCOMPARE(DateTimeFromIsoText("2023-05-01 10:20:30"), dt(2023, 5, 1, 10, 20, 30));
        QCOMPARE(DateTimeFromCompactText("20230501102030"), dt(2023, 5, 1, 10, 20, 30));
        QCOMPARE(DateTimeFromIsoText("0001-01-01 10:20:00"), timeOnEmpty(10, 20));
    }

    // The text forms at the ends of the calendar: a time that carries the date past
    // 31 December 9999 or before 1 January 100, or a year that stays outside them, cannot
    // be built and gives the serial 0 (30 December 1899), as every failure of these forms.
    void textFormsAtTheEndsOfTheCalendar_data() {
        // form picks the reader: iso for DateTimeFromIsoText, compact for DateTimeFromCompactText,
        // and any other value for DateFromIsoText.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QzDate>("expected");
        // Failure rows compare against serial 0, not against QzDate().
        const QzDate failed = QzDate::fromSerial(0);
        QTest::newRow("last second of 9999") << "iso"
                                             << "9999-12-31 23:59:59" << dt(9999, 12, 31, 23, 59, 59);
        QTest::newRow("a second past 9999") << "iso"
                                            << "9999-12-31 23:59:60" << failed;
        QTest::newRow("an hour past 9999") << "compact"
                                           << "99991231240000" << failed;
        QTest::newRow("an hour before the empty date") << "iso"
                                                       << "0100-01-01 -1:00:00" << failed;
        QTest::newRow("an hour before, written 0001") << "iso"
                                                      << "0001-01-01 -1:00:00" << failed;
        QTest::newRow("a negative year") << "isodate"
                                         << "-001-05-01" << failed;
        QTest::newRow("an impossible day keeps its time") << "iso"
                                                          << "2023-04-31 10:00:00" << timeOnEmpty(10, 0);
        QTest::newRow("the empty date itself") << "compact"
                                               << "01000101000000" << QzDate();
    }
    void textFormsAtTheEndsOfTheCalendar() {
        QFETCH(QString, form);
        QFETCH(QString, text);
        QFETCH(QzDate, expected);
        const QzDate got = form == "iso"       ? DateTimeFromIsoText(text)
                           : form == "compact" ? DateTimeFromCompactText(text)
                                               : DateFromIsoText(text);
        // Serials are compared, so the check covers the exact instant, the time of day included.
        QCOMPARE(got.serial(), expected.serial());
    }

    // Month, quarter and year intervals clamp the day to the end of the target month: 31 January
    // plus a month is 28 February, 29 February 2024 plus a year is 28 February 2025, and 31 May
    // minus a quarter is 28 February. Day, week, hour, minute and second intervals carry across
    // day, month and year ends and keep the time of day.
    void arithmetic() {
        QCOMPARE(Month(dt(2023, 5, 1)), qint16(5));
        // EndOfMonth gives the month's last second and drops the original time: 10 February 2024
        // at 08:00 becomes 29 February 23:59:59.
        QCOMPARE(EndOfMonth(dt(2024, 2, 10, 8)), dt(2024, 2, 29, 23, 59, 59));
        QCOMPARE(AddInterval("m", 1, dt(2023, 1, 31)), dt(2023, 2, 28));
        QCOMPARE(AddInterval("yyyy", 1, dt(2024, 2, 29)), dt(2025, 2, 28));
        QCOMPARE(AddInterval("q", -1, dt(2023, 5, 31)), dt(2023, 2, 28));
        QCOMPARE(AddInterval("d", 1, dt(2023, 12, 31, 10)), dt(2024, 1, 1, 10));
        QCOMPARE(AddInterval("ww", 2, dt(2023, 5, 1)), dt(2023, 5, 15));
        QCOMPARE(AddInterval("h", 15, dt(2023, 5, 1, 10)), dt(2023, 5, 2, 1));
        QCOMPARE(AddInterval("n", -30, dt(2023, 5, 1)), dt(2023, 4, 30, 23, 30));
        QCOMPARE(DateAddOrEmpty("s", 90, dt(2023, 5, 1)), dt(2023, 5, 1, 0, 1, 30));
        // CompareDates takes its operator as text. Blanks around the operator are allowed, but =>
        // is not accepted as an operator and yields false.
        QVERIFY(CompareDates(timeOnEmpty(10, 0), ">", timeOnEmpty(9, 0)));
        QVERIFY(!CompareDates(timeOnEmpty(10, 0), "<", timeOnEmpty(9, 0)));
        QVERIFY(CompareDates(QzDate(), "<", dt(1900, 1, 1)));
        QVERIFY(CompareDates(dt(2023, 5, 1), " >= ", dt(2023, 5, 1)));
        QVERIFY(!CompareDates(dt(2023, 5, 1), "=>", dt(2023, 5, 1)));
        // YearsBetween counts full years. 29 February 2020 to 28 February 2021 counts as one. 1
        // June 2000 to 31 May 2023 counts as 22, because the 23rd year completes a day later.
        QCOMPARE(YearsBetween(dt(2020, 2, 29), dt(2021, 2, 28)), qint16(1));
        QCOMPARE(YearsBetween(dt(2000, 6, 1), dt(2023, 5, 31)), qint16(22));
        // TimeOnEmptyDate puts a bare time serial (0.5, half a day) on the empty date as noon and
        // leaves a full date unchanged. TimeFromEmptyDate goes back, giving 0.5 for noon and 0 for
        // the empty date.
        QCOMPARE(TimeOnEmptyDate(QzDate::fromSerial(0.5)), timeOnEmpty(12, 0));
        QCOMPARE(TimeOnEmptyDate(dt(2023, 5, 1)), dt(2023, 5, 1));
        QCOMPARE(TimeFromEmptyDate(timeOnEmpty(12, 0)).serial(), 0.5);
        QCOMPARE(TimeFromEmptyDate(QzDate()).serial(), 0.0);
    }

    // MonthDayName gives the weekday name when the first argument is 1 and the month name when it
    // is 0. The language code is case-insensitive, and the unlisted code xx gives May.
    void names() {
        const QzDate sunday = dt(2023, 5, 14);
        QCOMPARE(MonthDayName(1, sunday, "spa"), QStringLiteral("Domingo"));
        QCOMPARE(MonthDayName(0, sunday, "xx"), QStringLiteral("May"));
        QCOMPARE(MonthDayName(1, dt(2023, 5, 20), "SPA"), QStringLiteral("Sábado"));
        QCOMPARE(MonthDayName(0, dt(2023, 9, 1), "SPA"), QStringLiteral("Setiembre"));
        QCOMPARE(MonthDayName(1, dt(2023, 5, 15), "POR"), QStringLiteral("Segunda feira"));
    }

    // Today and NowText read Clock, which the test fixes. NowText writes yyyy-mm-dd hh:nn:ss, and
    // TextToDate reads its date part back with the full year 2045.
    void todayThroughTheClock() {
        Clock::setFixed(QDateTime(QDate(2045, 3, 1), QTime(9, 7, 9)));
        QCOMPARE(Today(), dt(2045, 3, 1)); // a two-digit year text would give 1945
        QCOMPARE(NowText(), QStringLiteral("2045-03-01 09:07:09"));
        qint16 e = 0;
        QCOMPARE(TextToDate(NowText(), "yyyy-mm-dd", e), dt(2045, 3, 1));
        // Fixing the clock a second time replaces the first fixed time.
        Clock::setFixed(QDateTime(QDate(2023, 5, 12), QTime(9, 7, 9)));
        QCOMPARE(NowText(), QStringLiteral("2023-05-12 09:07:09"));
    }
};

// Runs the test object with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstDates)
#include "tst_dates.moc"
