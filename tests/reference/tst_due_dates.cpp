// Business days and due dates: N business days after a date, and an instrument's due date
// with its days overdue.

#include "core/messages.h"
#include "reference/due_dates.h"
#include "support/reference_rows.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

// Checks two date calculations against a temporary database whose FERIADO table holds the days
// off. PVENFINAL_MOD counts N business days after a start date, passing over Saturdays, Sundays
// and stored holidays. PCALCULAVENC_MOD picks an instrument's due date by its flag and then counts
// the days overdue at an operation date. Each data row seeds only its own holidays in a fresh
// TempDataFolder, and each function is called in both its out-parameter form and its
// value-returning form, which must agree. The failure case drops FERIADO to show that an
// unreadable table is reported rather than ignored.
QDate day(const QString& iso) {
    return QDate::fromString(iso, Qt::ISODate);
}

// QVERIFY inside this void helper only returns from the helper, so a failed insert marks the test
// failed while the caller keeps running.
void addHolidays(db::Database& d, const QStringList& days) {
    for (const QString& h : days)
        QVERIFY(support::insertHoliday(d, day(h)));
}

} // namespace

class TstDueDates : public QObject {
    Q_OBJECT
private slots:
    void businessDays_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<QString>("expected");

        // 5 May 2023 is a Friday: the weeks from Monday 8 to Friday 26 give 5, 10 and 15 business
        // days, so the 15th lands on the 26th.
        QTest::newRow("15 after Friday 5 May") << "2023-05-05" << 15 << QStringList{} << "2023-05-26";
        // With 25 and 26 May off, the third week reaches only 13 by Wednesday 24; Monday 29 is the
        // 14th and Tuesday 30 the 15th.
        QTest::newRow("15 after 5 May, 25 and 26 May off")
            << "2023-05-05" << 15 << QStringList{"2023-05-25", "2023-05-26"} << "2023-05-30";
        // 45 business days are nine full weeks, 63 calendar days, from Friday 5 May to Friday 7
        // July.
        QTest::newRow("45 after Friday 5 May") << "2023-05-05" << 45 << QStringList{} << "2023-07-07";
        QTest::newRow("1 after Wednesday 24 May, Thursday and Friday off")
            << "2023-05-24" << 1 << QStringList{"2023-05-25", "2023-05-26"} << "2023-05-29";
        // Wednesday 24 is the first day; the second would be Thursday, which is off, as is Friday,
        // so the count passes both and the weekend to reach Monday 29.
        QTest::newRow("2 after Tuesday: the count lands on the days off")
            << "2023-05-23" << 2 << QStringList{"2023-05-25", "2023-05-26"} << "2023-05-29";
        // Four days off in a row are all passed over (the fourth was once returned).
        QTest::newRow("1 after 31 March, 3 to 6 April off")
            << "2023-03-31" << 1 << QStringList{"2023-04-03", "2023-04-04", "2023-04-05", "2023-04-06"}
            << "2023-04-07";
        QTest::newRow("two weeks off across a weekend")
            << "2023-03-31" << 1
            << QStringList{"2023-04-03", "2023-04-04", "2023-04-05", "2023-04-06", "2023-04-07",
                           "2023-04-10", "2023-04-11", "2023-04-12", "2023-04-13", "2023-04-14"}
            << "2023-04-17";
        // Tuesday 23 is the first, Wednesday 24 is off and not counted, Thursday 25 is the second
        // and Friday 26 the third.
        QTest::newRow("a day off is not counted")
            << "2023-05-22" << 3 << QStringList{"2023-05-24"} << "2023-05-26";
        QTest::newRow("1 after a Friday") << "2023-05-05" << 1 << QStringList{} << "2023-05-08";
        QTest::newRow("1 after a Saturday") << "2023-05-06" << 1 << QStringList{} << "2023-05-08";
        QTest::newRow("1 after a Sunday") << "2023-05-07" << 1 << QStringList{} << "2023-05-08";
        QTest::newRow("a day off on a weekend changes nothing")
            << "2023-05-05" << 1 << QStringList{"2023-05-06", "2023-05-07"} << "2023-05-08";
        // A count of zero returns the start date as it is, even when it is a weekend or a holiday;
        // a negative count does the same.
        QTest::newRow("0 after a Saturday") << "2023-05-06" << 0 << QStringList{} << "2023-05-06";
        QTest::newRow("0 after a day off") << "2023-05-25" << 0 << QStringList{"2023-05-25"} << "2023-05-25";
        QTest::newRow("negative count") << "2023-05-07" << -3 << QStringList{} << "2023-05-07";
        // Only days after the start are tested, so a holiday on the start date does not move the
        // result, and Friday 26 is still the first day.
        QTest::newRow("the start date itself is never tested")
            << "2023-05-25" << 1 << QStringList{"2023-05-25"} << "2023-05-26";
        QTest::newRow("month end") << "2023-05-31" << 1 << QStringList{} << "2023-06-01";
        // 29 December 2023 is a Friday; the weekend and the New Year holiday carry the count
        // across the year to Tuesday 2 January.
        QTest::newRow("year end with New Year off")
            << "2023-12-29" << 1 << QStringList{"2024-01-01"} << "2024-01-02";
    }
    void businessDays() {
        QFETCH(QString, start);
        QFETCH(int, days);
        QFETCH(QStringList, holidays);
        QFETCH(QString, expected);
        // Each row gets its own data folder, so holidays from one row never reach another.
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addHolidays(data.db(), holidays);
        Msg::Scripted messages;

        QzDate due;
        // The out-parameter form returns whether it succeeded; the second form returns a value
        // read through -> that must hold the same date.
        QVERIFY(PVENFINAL_MOD::Execute(QzDate::fromQDate(day(start)), qint32(days), due));
        QCOMPARE(due.date(), day(expected));
        QCOMPARE(PVENFINAL_MOD::Execute(QzDate::fromQDate(day(start)), days)->date(), day(expected));
        // A successful count shows no message.
        QVERIFY(messages.shown.isEmpty());
    }

    // Without FERIADO the count would silently ignore every day off: it is told instead.
    void unreadableHolidaysAreTold() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Dropping FERIADO makes the holiday read fail, so both calls below take their error path.
        QVERIFY(data.db().exec("DROP TABLE FERIADO"));
        Msg::Scripted messages;
        // The sentinel date proves that the failed call leaves the out parameter untouched.
        QzDate due = QzDate::fromYmd(2000, 1, 1);
        QVERIFY(!PVENFINAL_MOD::Execute(QzDate::fromYmd(2023, 5, 5), 15, due));
        QCOMPARE(due, QzDate::fromYmd(2000, 1, 1));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].text.startsWith("Error No. "));
        // The due date depends on the same count, so the value-returning form comes back empty
        // too, even with no operation date.
        QVERIFY(!PCALCULAVENC_MOD::Execute(QzDate::fromYmd(2023, 5, 5), QzDate(), "S"));
    }

    void instrumentDueDate_data() {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("operation"); // empty: the empty date
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("due");
        QTest::addColumn<int>("overdue");

        // Flag S counts 15 business days, giving 26 May; from 26 May to the operation date 9 June
        // are 14 calendar days, the days overdue.
        QTest::newRow("provincial, 14 days late") << "2023-05-05"
                                                  << "2023-06-09"
                                                  << "S"
                                                  << "2023-05-26" << 14;
        // Any flag other than S counts 45 business days, giving 7 July, which is after the
        // operation date, so the days overdue stay at 0 rather than going negative.
        QTest::newRow("not provincial, in time") << "2023-05-05"
                                                 << "2023-06-09"
                                                 << "N"
                                                 << "2023-07-07" << 0;
        // Trailing blanks are cut before the flag is compared, but letter case is kept, so s falls
        // to the 45-day rule in the next row.
        QTest::newRow("trailing blank still provincial") << "2023-05-05"
                                                         << "2023-05-05"
                                                         << "S "
                                                         << "2023-05-26" << 0;
        QTest::newRow("lower case is not provincial") << "2023-05-05"
                                                      << "2023-05-05"
                                                      << "s"
                                                      << "2023-07-07" << 0;
        QTest::newRow("empty flag is not provincial") << "2023-05-05"
                                                      << "2023-05-05"
                                                      << ""
                                                      << "2023-07-07" << 0;
        QTest::newRow("on the due date") << "2023-05-05"
                                         << "2023-05-26"
                                         << "S"
                                         << "2023-05-26" << 0;
        // 27 May is a Saturday, yet the count gives 1: overdue days are calendar days, not
        // business days.
        QTest::newRow("one day after") << "2023-05-05"
                                       << "2023-05-27"
                                       << "S"
                                       << "2023-05-26" << 1;
        // With no operation date there is nothing to be late against, so overdue is 0 while the
        // due date is still worked out.
        QTest::newRow("empty operation date") << "2023-05-05"
                                              << ""
                                              << "S"
                                              << "2023-05-26" << 0;
    }
    void instrumentDueDate() {
        QFETCH(QString, instrument);
        QFETCH(QString, operation);
        QFETCH(QString, flag);
        QFETCH(QString, due);
        QFETCH(int, overdue);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // An empty operation column becomes a default-constructed QzDate, the empty date.
        const QzDate op = operation.isEmpty() ? QzDate() : QzDate::fromQDate(day(operation));

        QzDate dueDate;
        // Starting at -1 lets the rows that expect 0 prove that the call wrote the value.
        qint32 daysOverdue = -1;
        QVERIFY(
            PCALCULAVENC_MOD::Execute(QzDate::fromQDate(day(instrument)), op, flag, dueDate, daysOverdue));
        QCOMPARE(dueDate.date(), day(due));
        QCOMPARE(daysOverdue, overdue);
        // The value-returning form must give the same due date and days overdue as the
        // out-parameter form.
        const auto typed = PCALCULAVENC_MOD::Execute(QzDate::fromQDate(day(instrument)), op, flag);
        QVERIFY(typed);
        QCOMPARE(typed->dueDate, dueDate);
        QCOMPARE(typed->daysOverdue, daysOverdue);
    }

    void emptyInstrumentDateLeavesTheCallersValues() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QzDate due = QzDate::fromYmd(2020, 2, 2);
        qint32 overdue = 7;
        // An empty instrument date still returns true from the out-parameter form but writes
        // neither output, as the sentinels 2 February 2020 and 7 show.
        QVERIFY(PCALCULAVENC_MOD::Execute(QzDate(), QzDate::fromYmd(2023, 6, 9), "S", due, overdue));
        QCOMPARE(due, QzDate::fromYmd(2020, 2, 2));
        QCOMPARE(overdue, 7);
        // The value-returning form has no caller's values to keep, so it comes back empty instead.
        QVERIFY(!PCALCULAVENC_MOD::Execute(QzDate(), QzDate(), "S"));
    }
};

QTEST_GUILESS_MAIN(TstDueDates)
#include "tst_due_dates.moc"
