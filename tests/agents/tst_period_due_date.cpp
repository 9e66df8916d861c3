// An agent's due date for a declaration period: the agent's due day picks the row of the
// due-date table, with the messages of a missing agent, due day or date.

#include "agents/period_due_date.h"
#include "core/messages.h"
#include "support/reference_rows.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

// Reads an ISO yyyy-mm-dd text; malformed text gives an invalid QDate.
QDate day(const QString& iso) {
    return QDate::fromString(iso, Qt::ISODate);
}

} // namespace

class TstPeriodDueDate : public QObject {
    Q_OBJECT
private slots:
    // Each row seeds at most one agent and some due-date rows, then asks for period 2023/5; the
    // match is on the agent text and the agent's due day.
    void periodDueDate_data() {
        QTest::addColumn<int>("maeDia");           // -1: no agent row
        QTest::addColumn<QStringList>("dueDates"); // "year:month:day:yyyy-mm-dd" (date may be empty)
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("expected"); // empty: the empty date
        QTest::addColumn<QString>("message");  // empty: none

        const QStringList may{"2023:5:8:2023-06-12", "2023:5:9:2023-06-13", "2023:6:8:2023-07-11"};
        QTest::newRow("found") << 8 << may << "S-0001"
                               << "2023-06-12"
                               << "";
        QTest::newRow("another due day") << 9 << may << "S-0001"
                                         << "2023-06-13"
                                         << "";
        // Trailing blanks on the agent given are ignored, but letter case is not, as the
        // lower-case row shows.
        QTest::newRow("agent with trailing blanks") << 8 << may << "S-0001   "
                                                    << "2023-06-12"
                                                    << "";
        QTest::newRow("unknown agent") << 8 << may << "S-0002"
                                       << ""
                                       << "Agente sin Fecha Vencimiento!";
        QTest::newRow("agent case counts") << 8 << may << "s-0001"
                                           << ""
                                           << "Agente sin Fecha Vencimiento!";
        // A missing agent row and a due day of 0 both give the agent message, so a due day of 0 is
        // treated as no due day.
        QTest::newRow("no agent rows") << -1 << may << "S-0001"
                                       << ""
                                       << "Agente sin Fecha Vencimiento!";
        QTest::newRow("due day 0") << 0 << may << "S-0001"
                                   << ""
                                   << "Agente sin Fecha Vencimiento!";
        // An agent whose due day has no row in the period, a row whose date is empty, and an empty
        // table all give the not-found message instead.
        QTest::newRow("period of another due day only") << 10 << may << "S-0001"
                                                        << ""
                                                        << "No encuentra Fecha Vencimiento!";
        QTest::newRow("row with the empty date") << 8 << QStringList{"2023:5:8:"} << "S-0001"
                                                 << ""
                                                 << "No encuentra Fecha Vencimiento!";
        QTest::newRow("empty table") << 8 << QStringList{} << "S-0001"
                                     << ""
                                     << "No encuentra Fecha Vencimiento!";
    }
    void periodDueDate() {
        QFETCH(int, maeDia);
        QFETCH(QStringList, dueDates);
        QFETCH(QString, agent);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // maeDia -1 skips inserting the agent, so the lookup finds no agent at all.
        if (maeDia >= 0) {
            support::Agent a;
            a.maeDia = maeDia;
            QVERIFY(support::insertAgent(data.db(), a));
        }
        // Fields are year, month, due day and an optional ISO date; an empty date is stored as the
        // null QzDate.
        for (const QString& r : dueDates) {
            const QStringList f = r.split(':');
            QVERIFY(support::insertDueDate(
                data.db(), {f[0].toInt(), f[1].toInt(), f[2].toInt(),
                            f[3].isEmpty() ? QzDate() : QzDate::fromQDate(day(f[3])), QStringLiteral("P")}));
        }
        Msg::Scripted messages;

        // Both outputs start at sentinels so the test sees them overwritten: a found date with
        // flag 0, or the empty date with flag 1.
        QzDate due = QzDate::fromYmd(1999, 9, 9);
        qint16 flag = 5;
        PTRAEVENC_MOD::Execute(agent, qint16(2023), qint16(5), due, flag);
        QCOMPARE(due, expected.isEmpty() ? QzDate() : QzDate::fromQDate(day(expected)));
        QCOMPARE(flag, qint16(expected.isEmpty() ? 1 : 0));
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
        } else {
            QCOMPARE(messages.texts(), QStringList{message});
            QCOMPARE(messages.shown[0].style, int(Msg::OkOnly | Msg::Information));
        }
        // The overload without output arguments returns an optional that holds a value only when a
        // date was found.
        QCOMPARE(PTRAEVENC_MOD::Execute(agent, 2023, 5).has_value(), !expected.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstPeriodDueDate)
#include "tst_period_due_date.moc"
