// Deed numbering (next number with the agent's floors, bis proposal, the numbered
// insert) and the key check, and how both report a table that cannot be read.

#include "deed_fixture.h"
#include "deeds/deed_header.h"
#include "deeds/deed_numbering.h"

#include <QtTest>

using namespace deed_fixture;

namespace {

// "A:200:2023" = protocol, number, year, then optional bis, sequence and agent.
DeedKey parseKey(const QString& text) {
    // QStringList::value gives an empty string for a missing field, which toInt reads as 0.
    // "A:200" would therefore give year 0.
    const QStringList f = text.split(':');
    // Field 1 is the number, field 0 the protocol, field 2 the year.
    DeedKey k = key(f.value(1).toInt(), f.value(0), qint16(f.value(2).toInt()));
    if (f.size() > 3) k.bis = qint16(f.value(3).toInt());
    if (f.size() > 4) k.sequence = qint16(f.value(4).toInt());
    // The agent is kept as written, trailing blanks included, so rows can store a blank-padded
    // agent.
    if (f.size() > 5) k.agent = f.value(5);
    return k;
}

} // namespace

class TstDeedNumbering : public QObject {
    Q_OBJECT
private slots:
    void nextNumber_data() {
        QTest::addColumn<QStringList>("stored"); // headers, as parseKey reads them
        QTest::addColumn<QList<int>>(
            "floors"); // MaeEscAno, MaeEscNro, MAEESCBANO, MAEESCBNRO; empty: no agent row
        QTest::addColumn<QList<int>>("nextAgentFloors"); // the same for agent S-0002
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("expected");

        // `none` is an agent row whose floors are all 0. `noRow` inserts no agent row at all.
        // `high` gives floors 900 and 800 for 2023.
        const QList<int> none{0, 0, 0, 0};
        const QList<int> noRow{};
        const QList<int> high{2023, 900, 2023, 800};
        QTest::newRow("nothing stored, no floor") << QStringList{} << none << noRow << "A" << 2023 << 1;
        // No deed is stored and the A floor for 2023 is 150, so the next number is 151.
        QTest::newRow("A floor of the year")
            << QStringList{} << QList<int>{2023, 150, 0, 0} << noRow << "A" << 2023 << 151;
        // The next number is one above the higher of the stored number and the floor: 200 against
        // 150 gives 201.
        QTest::newRow("stored A above the floor")
            << QStringList{"A:200:2023"} << QList<int>{2023, 150, 0, 0} << noRow << "A" << 2023 << 201;
        // Here 120 against 150 gives 151.
        QTest::newRow("stored A below the floor")
            << QStringList{"A:120:2023"} << QList<int>{2023, 150, 0, 0} << noRow << "A" << 2023 << 151;
        // A floor for 2023 does not apply to 2024, so the count starts at 1.
        QTest::newRow("A floor of another year")
            << QStringList{} << QList<int>{2023, 150, 0, 0} << noRow << "A" << 2024 << 1;
        QTest::newRow("B floor never for A")
            << QStringList{} << QList<int>{0, 0, 2023, 80} << noRow << "A" << 2023 << 1;
        QTest::newRow("A floor never for B")
            << QStringList{} << QList<int>{2023, 150, 0, 0} << noRow << "B" << 2023 << 1;
        // The B floor 80 beats the stored B:40, giving 81.
        QTest::newRow("B floor of the year")
            << QStringList{"B:40:2023"} << QList<int>{2023, 150, 2023, 80} << noRow << "B" << 2023 << 81;
        // Protocol E has no floor: despite floors of 500, the stored E:7 gives 8, and the A:300
        // deed is not counted.
        QTest::newRow("E without floor") << QStringList{"E:7:2023", "A:300:2023"}
                                         << QList<int>{2023, 500, 2023, 500} << noRow << "E" << 2023 << 8;
        // With no agent row the next number is one above the highest stored: A:5 gives 6.
        QTest::newRow("no agent row") << QStringList{"A:5:2023"} << noRow << noRow << "A" << 2023 << 6;
        // The lookup of an agent without a row stops on the next agent's row: its floors
        // are not the agent's.
        QTest::newRow("no agent row, next agent's A floor left out")
            << QStringList{"A:5:2023"} << noRow << high << "A" << 2023 << 6;
        // Nothing is stored and S-0002's B floor of 800 is ignored, so the result is 1.
        QTest::newRow("no agent row, next agent's B floor left out")
            << QStringList{} << noRow << high << "B" << 2023 << 1;
        // The agent's own floor of 150 is used and the other agent's 900 is ignored.
        QTest::newRow("own floor beside another agent's")
            << QStringList{} << QList<int>{2023, 150, 0, 0} << high << "A" << 2023 << 151;
        // The highest number counts whatever its bis or sequence: 10, stored with bis 1 and 2,
        // gives 11.
        QTest::newRow("annulled and bis deeds taken")
            << QStringList{"A:9:2023", "A:10:2023:1", "A:10:2023:2:1"} << none << noRow << "A" << 2023 << 11;
        // Only A:3 matches agent, protocol and year, so the result is 4.
        QTest::newRow("other agent, protocol and year left out")
            << QStringList{"A:50:2023:0:0:S-0002", "B:60:2023", "A:70:2022", "A:3:2023"} << none << noRow
            << "A" << 2023 << 4;
        // A stored agent padded with blanks still matches kAgent: 12 gives 13.
        QTest::newRow("agent stored with trailing blanks")
            << QStringList{"A:12:2023:0:0:S-0001   "} << none << noRow << "A" << 2023 << 13;
    }
    void nextNumber() {
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, floors);
        QFETCH(QList<int>, nextAgentFloors);
        QFETCH(QString, protocol);
        QFETCH(int, year);
        QFETCH(int, expected);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // An empty floor list inserts no agent row. A failed QVERIFY inside the lambda returns
        // only from the lambda.
        const auto addAgent = [&](const QString& agent, const QList<int>& f) {
            if (f.isEmpty()) return;
            support::Agent a;
            a.maeAgente = agent;
            a.maeEscAno = f[0];
            a.maeEscNro = f[1];
            a.maeEscBAno = f[2];
            a.maeEscBNro = f[3];
            QVERIFY(support::insertAgent(data.db(), a));
        };
        addAgent(kAgent, floors);
        addAgent(QStringLiteral("S-0002"), nextAgentFloors);
        for (const QString& s : stored)
            addHeader(data.db(), parseKey(s));

        // deedYear 0 and number -1 must both be overwritten. bis -5 is expected back unchanged.
        qint16 deedYear = 0, bis = -5;
        qint32 number = -1;
        QVERIFY(
            PTRAEULTNROESCRITURA_MOD::Execute(kAgent, qint16(year), protocol, deedYear, number, 0, bis).ok());
        QCOMPARE(number, expected);
        QCOMPARE(deedYear, qint16(year));
        QCOMPARE(bis, qint16(-5)); // only the bis proposal sets it
        number = -1;
        // The plain next-number call must agree with Execute.
        QVERIFY(PTRAEULTNROESCRITURA_MOD::nextNumber(kAgent, qint16(year), protocol, number).ok());
        QCOMPARE(number, expected);
        // The numbered insert stores the deed under that same number.
        DeedKey k = key(0, protocol, qint16(year));
        QVERIFY(PGRABACABECERA_MOD::ExecuteNumbered(k, qint16(year), 5, 0).ok());
        QCOMPARE(k.number, expected);
        // The key check reuses `bis` as its flag. 1 means the inserted header is found under the
        // chosen number.
        QVERIFY(PCHEQUEANROESCRITURA_MOD::Execute(k, bis).ok());
        QCOMPARE(bis, qint16(1));
    }

    // A table that cannot be read is reported, never taken for "no row": the outputs keep
    // what the caller passed and nothing is stored.
    void unreadableTableIsReported_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("agents") << "MAESTRO";
        QTest::newRow("deed headers") << "PERCABE";
    }
    void unreadableTableIsReported() {
        QFETCH(QString, table);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // An agent row with default fields is stored before one table is dropped.
        QVERIFY(support::insertAgent(data.db(), {}));
        QVERIFY(data.db().exec(QStringLiteral("DROP TABLE ") + table));

        qint16 deedYear = 0, bis = -5;
        qint32 number = -1;
        DeedWriteState state = PTRAEULTNROESCRITURA_MOD::Execute(kAgent, 2023, "A", deedYear, number, 0, bis);
        // The error form of the state: flag 1, a non-zero number and a text.
        QCOMPARE(state.flag, 1);
        QVERIFY(state.number != 0);
        QVERIFY(!state.text.isEmpty());
        // On failure the number keeps the -1 the caller passed.
        QCOMPARE(number, -1);
        QVERIFY(!PTRAEULTNROESCRITURA_MOD::nextNumber(kAgent, 2023, "A", number).ok());
        QCOMPARE(number, -1);
        DeedKey k = key(0);
        // The numbered insert fails too and leaves k.number at 0.
        QVERIFY(!PGRABACABECERA_MOD::ExecuteNumbered(k, 2023, 5, 0).ok());
        QCOMPARE(k.number, 0);
        // The bis proposal and the key check read headers, so they are checked only when PERCABE
        // is the dropped table.
        if (table == QLatin1String("PERCABE")) {
            QVERIFY(!PTRAEULTNROESCRITURA_MOD::Execute(kAgent, 2023, "A", deedYear, number, 1, bis).ok());
            QCOMPARE(bis, qint16(-5));
            qint16 flag = -1;
            QVERIFY(!PCHEQUEANROESCRITURA_MOD::Execute(key(1), flag).ok());
            // The check's flag is expected to be 0 on failure, not the -1 passed in.
            QCOMPARE(flag, qint16(0));
        }
    }

    void bisProposal() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        qint16 deedYear = 0, bis = 9;
        qint32 number = 77;
        // Nothing stored: the number stays as passed, bis 1.
        QVERIFY(PTRAEULTNROESCRITURA_MOD::Execute(kAgent, 2023, "A", deedYear, number, 1, bis).ok());
        QCOMPARE(number, 77);
        QCOMPARE(bis, qint16(1));
        QCOMPARE(deedYear, qint16(2023));

        addHeader(data.db(), key(20));
        addHeader(data.db(), key(21));
        addHeader(data.db(), key(21, "A", 2023, 1));
        // Stored: 20, 21 and 21 bis 1. The proposal takes the highest number, 21 (replacing the 77
        // passed), and one above its highest bis, giving 2.
        QVERIFY(PTRAEULTNROESCRITURA_MOD::Execute(kAgent, 2023, "A", deedYear, number, 1, bis).ok());
        QCOMPARE(number, 21);
        QCOMPARE(bis, qint16(2));
    }

    void keyCheck_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("flag");
        // The flag is 1 only when every key part matches the stored A:15:2023 bis 2 sequence 1.
        QTest::newRow("same key") << "A:15:2023:2:1" << 1;
        QTest::newRow("agent with trailing blanks") << "A:15:2023:2:1:S-0001  " << 1;
        QTest::newRow("other sequence") << "A:15:2023:2:0" << 0;
        QTest::newRow("other bis") << "A:15:2023:1:1" << 0;
        QTest::newRow("other protocol") << "B:15:2023:2:1" << 0;
        // Trailing blanks on the agent are ignored, but letter case is not.
        QTest::newRow("agent in other case") << "A:15:2023:2:1:s-0001" << 0;
        // Number 14 is asked and only 15 is stored: landing on the next key in order does not
        // count as a match.
        QTest::newRow("next larger key is no match") << "A:14:2023:2:1" << 0;
    }
    void keyCheck() {
        QFETCH(QString, asked);
        QFETCH(int, flag);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addHeader(data.db(), key(15, "A", 2023, 2, 1));
        const DeedKey k = parseKey(asked);
        qint16 out = -1;
        // The check takes the key as agent, protocol, year, number, bis, sequence.
        QVERIFY(PCHEQUEANROESCRITURA_MOD::Execute(k, out).ok());
        // The check writes 0 or 1 over the -1 it was given.
        QCOMPARE(int(out), flag);
    }

    void keyOrders() {
        // inTableOrder takes agent, protocol, number, year, bis and sequence. The other two
        // factories take the same parts in their own orders.
        const DeedKey table = DeedKey::inTableOrder("S-0001", "B", 123, 2023, 2, 1);
        QCOMPARE(DeedKey::inProcedureOrder("S-0001", 2023, 2, 123, "B", 1), table);
        QCOMPARE(DeedKey::inCheckOrder("S-0001", "B", 2023, 123, 2, 1), table);
        // Trailing blanks on the agent and protocol are dropped, so these keys compare equal.
        QCOMPARE(DeedKey::inTableOrder("S-0001  ", "B ", 123, 2023, 2, 1), table);
        // A different case or a leading blank makes a different key.
        QVERIFY(!(DeedKey::inTableOrder("s-0001", "B", 123, 2023, 2, 1) == table));
        QVERIFY(!(DeedKey::inTableOrder(" S-0001", "B", 123, 2023, 2, 1) == table));
        // toString joins the parts in table order with '/'.
        QCOMPARE(table.toString(), QStringLiteral("S-0001/B/123/2023/2/1"));
    }
};

QTEST_GUILESS_MAIN(TstDeedNumbering)
#include "tst_deed_numbering.moc"
