// What the reference lists show for their filters: non-working days, the due dates of an
// agent's due day, the due-date picker (filters as lower bounds) and the localities.

#include "core/messages.h"
#include "reference/reference_lists.h"
#include "support/reference_reads.h"
#include "support/reference_rows.h"
#include "support/test_database.h"

#include <QtTest>

using namespace reference;

namespace {

// Builds one comparable string from the rows' keys, each as year/month/day, space separated and in
// the order the list returned them; an empty list gives "".
QString keys(const QList<DueDateRow>& rows) {
    QStringList k;
    for (const DueDateRow& r : rows)
        k << QStringLiteral("%1/%2/%3").arg(r.year).arg(r.month).arg(r.day);
    return k.join(' ');
}

} // namespace

class TstReferenceLists : public QObject {
    Q_OBJECT
private slots:
    // Each test function gets a fresh temporary data folder, so the rows inserted by one test
    // never reach the next.
    void init() {
        data_ = std::make_unique<support::TempDataFolder>();
        QVERIFY(data_->ok());
    }
    // Dropping the folder here pairs with init: the next test's make_unique starts over on an
    // empty database.
    void cleanup() { data_.reset(); }

    // Year and month 0 mean no filter on that part; a month filter alone matches that month in
    // every year, and month 13 matches nothing, giving "".
    void holidays_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("listed");
        QTest::newRow("no filter") << 0 << 0 << "2022-12-25 2023-05-01 2023-05-25 2024-05-01";
        QTest::newRow("a year") << 2023 << 0 << "2023-05-01 2023-05-25";
        QTest::newRow("a month of every year") << 0 << 5 << "2023-05-01 2023-05-25 2024-05-01";
        QTest::newRow("month and year") << 2024 << 5 << "2024-05-01";
        QTest::newRow("month 13") << 0 << 13 << "";
    }
    void holidays() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, listed);
        // The days go in out of date order, so the expected strings show that the list itself
        // sorts by date.
        for (const QDate& d : {QDate(2023, 5, 25), QDate(2022, 12, 25), QDate(2024, 5, 1), QDate(2023, 5, 1)})
            QVERIFY(support::insertHoliday(data_->db(), d, "X"));
        QStringList days;
        for (const HolidayRow& r : support::holidayRows(qint16(year), qint16(month)))
            days << r.date.toStorage();
        QCOMPARE(days.join(' '), listed);
    }

    // An empty date is listed only while both filters are 0: month 1 and year 100 each exclude it.
    void emptyDateHasMonthZero() {
        QVERIFY(holidayListed(QzDate(), 0, 0));
        QVERIFY(!holidayListed(QzDate(), 0, 1));
        QVERIFY(!holidayListed(QzDate(), 100, 0));
    }

    // With an agent row the agent's due day picks the rows; with due day 0, or with no agent row
    // at all (even with maeDia 9), only the day-0 row 2023/1/0 is listed.
    void agentDueDates_data() {
        QTest::addColumn<bool>("agentRow");
        QTest::addColumn<int>("maeDia");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("listed");
        QTest::newRow("due day 8") << true << 8 << 0 << 0 << "2023/5/8 2023/6/8 2024/5/8";
        QTest::newRow("a year") << true << 8 << 2023 << 0 << "2023/5/8 2023/6/8";
        QTest::newRow("a month") << true << 8 << 0 << 5 << "2023/5/8 2024/5/8";
        QTest::newRow("agent with due day 0") << true << 0 << 0 << 0 << "2023/1/0";
        QTest::newRow("no agent row") << false << 9 << 0 << 0 << "2023/1/0";
    }
    void agentDueDates() {
        QFETCH(bool, agentRow);
        QFETCH(int, maeDia);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, listed);
        // Five due dates: four of due days 8 and 9 in May and June, and one of day 0 with no due
        // date and no text.
        addDueDates();
        QCOMPARE(
            keys(support::dueDateRows(dueDayFilter(agentRow, qint16(maeDia)), qint16(year), qint16(month))),
            listed);
    }

    // The numeric filters are lower bounds, the date keeps due dates on or after it, and the
    // description is a case-sensitive pattern where "_" is one character and "%" any run, matched
    // anywhere in the text.
    void picker_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("listed");
        // Every row in key order; the day-0 row 2023/1/0 sorts first.
        const QString all = "2023/1/0 2023/5/8 2023/5/9 2023/6/8 2024/5/8";
        QTest::newRow("no filter") << 0 << 0 << 0 << ""
                                   << "" << all;
        QTest::newRow("year: that year and later") << 2024 << 0 << 0 << ""
                                                   << ""
                                                   << "2024/5/8";
        QTest::newRow("month: that month or later, every year") << 0 << 6 << 0 << ""
                                                                << ""
                                                                << "2023/6/8";
        QTest::newRow("due day: that day or higher") << 0 << 0 << 9 << ""
                                                     << ""
                                                     << "2023/5/9";
        // From 2023-07-01 only the due dates 2023-07-11 (of 2023/6/8) and 2024-06-12 (of 2024/5/8)
        // pass; the June due dates of May's rows fall before it.
        QTest::newRow("due on or after a date") << 0 << 0 << 0 << "2023-07-01"
                                                << ""
                                                << "2023/6/8 2024/5/8";
        // "_" needs at least one character, so the day-0 row with its empty text drops out.
        QTest::newRow("one character") << 0 << 0 << 0 << ""
                                       << "_"
                                       << "2023/5/8 2023/5/9 2023/6/8 2024/5/8";
        QTest::newRow("any run") << 0 << 0 << 0 << ""
                                 << "%" << all;
        QTest::newRow("contained, case counts") << 0 << 0 << 0 << ""
                                                << "MAYO"
                                                << "2023/5/8 2023/5/9 2024/5/8";
        QTest::newRow("lower case") << 0 << 0 << 0 << ""
                                    << "mayo"
                                    << "";
        QTest::newRow("pattern") << 0 << 0 << 0 << ""
                                 << "M%2024"
                                 << "2024/5/8";
    }
    void picker() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, date);
        QFETCH(QString, description);
        QFETCH(QString, listed);
        addDueDates();
        // An empty string stands for no date bound; any other value is read in storage form, as
        // "2023-07-01".
        DueDateFilters f{qint16(year), qint16(month), qint16(day),
                         date.isEmpty() ? QzDate() : QzDate::fromStorage(date), description};
        QCOMPARE(keys(support::pickerRows(f)), listed);
    }

    // The filter text is read as dd/mm/yyyy: "01/13/2023" has month 13, so the read fails, empties
    // d and shows "Fecha inválida" titled Qz00J0; an empty text is accepted as no date, and
    // "05/06/2023" is 5 June.
    void pickerDateFilter() {
        Msg::Scripted messages;
        QzDate d = QzDate::fromYmd(2023, 1, 1);
        QVERIFY(!readPickerDateFilter("01/13/2023", d));
        QCOMPARE(d, QzDate());
        QCOMPARE(messages.texts(), QStringList{"Fecha inválida"});
        QCOMPARE(messages.shown[0].title, QStringLiteral("Qz00J0"));
        QVERIFY(readPickerDateFilter("", d));
        QCOMPARE(d, QzDate());
        QVERIFY(readPickerDateFilter("05/06/2023", d));
        QCOMPARE(d, QzDate::fromYmd(2023, 6, 5));
    }

    // Names are listed in name order; the filter matches anywhere in the name, trailing blanks are
    // ignored and "%" spans any run, so "R%O" matches both names with an R followed later by an O.
    void localities_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("listed");
        QTest::newRow("no filter") << ""
                                   << "ÁLAMOS|ARROYO SECO|PUERTO CLARO|VILLA NUEVA";
        QTest::newRow("contained") << "AR"
                                   << "ARROYO SECO|PUERTO CLARO";
        QTest::newRow("trailing blanks") << "AR   "
                                         << "ARROYO SECO|PUERTO CLARO";
        QTest::newRow("R then O") << "R%O"
                                  << "ARROYO SECO|PUERTO CLARO";
        QTest::newRow("none") << "ZZ"
                              << "";
    }
    void localities() {
        QFETCH(QString, filter);
        QFETCH(QString, listed);
        const support::Locality rows[] = {{1, 1, "VILLA NUEVA", "1"},
                                          {2, 1, "PUERTO CLARO", "2"},
                                          {3, 1, "ARROYO SECO", "3"},
                                          {150, 1, "ÁLAMOS", "4"}};
        for (const auto& l : rows)
            QVERIFY(support::insertLocality(data_->db(), l));
        QStringList names;
        for (const Locality& l : support::localityRows(filter))
            names << l.name;
        QCOMPARE(names.join('|'), listed); // Á next to A
    }

    // The new code is one above the highest stored: 1 on an empty table, 12 after 1 to 11; once
    // 32767 (the qint16 maximum) is stored there is none, code keeps its last value and only the
    // no-code message is shown, although 12 is still free.
    void newLocalityCode() {
        Msg::Scripted messages;
        qint16 code = 0;
        QVERIFY(codeForNewLocality(code));
        QCOMPARE(code, qint16(1));
        for (int c = 1; c <= 11; ++c)
            QVERIFY(support::insertLocality(data_->db(), {c, 1, "L", QString::number(c)}));
        QVERIFY(codeForNewLocality(code));
        QCOMPARE(code, qint16(12));
        QVERIFY(support::insertLocality(data_->db(), {32767, 1, "ULTIMA", "X"}));
        QVERIFY(!codeForNewLocality(code));
        QCOMPARE(code, qint16(12));
        QCOMPARE(messages.texts(), QStringList{PLOCALTRAE_MOD::noCodeLeftMessage()});
        // Code 0 does not close the selection, code 150 does.
        QVERIFY(!selectionCloses(0));
        QVERIFY(selectionCloses(150));
        // Trailing blanks do not count as a change of the locality filter, the same as for the
        // list's own filter.
        QVERIFY(!localityFilterChanged("AR", "AR  "));
        QVERIFY(localityFilterChanged("AR", "ARR"));
    }

private:
    // Key year/month/day, due date and description of each row; the day-0 row has an empty date
    // and text, which the picker's "_" case relies on.
    void addDueDates() {
        const support::DueDate rows[] = {{2023, 5, 8, QzDate::fromYmd(2023, 6, 12), "MAYO 2023"},
                                         {2023, 5, 9, QzDate::fromYmd(2023, 6, 13), "MAYO 2023"},
                                         {2023, 6, 8, QzDate::fromYmd(2023, 7, 11), "JUNIO 2023"},
                                         {2024, 5, 8, QzDate::fromYmd(2024, 6, 12), "MAYO 2024"},
                                         {2023, 1, 0, QzDate(), ""}};
        for (const auto& r : rows)
            QVERIFY(support::insertDueDate(data_->db(), r));
    }

    // Owns the temporary data folder, set in init and released in cleanup.
    std::unique_ptr<support::TempDataFolder> data_;
};

// Runs the tests without a GUI application, since these lists are read with no widgets.
QTEST_GUILESS_MAIN(TstReferenceLists)
#include "tst_reference_lists.moc"
