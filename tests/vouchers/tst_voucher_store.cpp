// Voucher numbers (the agent's floor, the agent's highest number, one transaction) and
// the store of a payment.

#include "core/messages.h"
#include "data/error_mapper.h"
#include "declarations/vouchers/voucher_store.h"
#include "deeds/deed_fixture.h"
#include "parcels/parcel_fixture.h"

#include <QtTest>

using namespace deed_fixture;

namespace {

// A deed of `agent` with voucher `voucher` (0 none), total 100.
void addDeed(db::Database& d, const DeedKey& k, int voucher, const QString& annulled = QString()) {
    support::DeedHeader h = header(k);
    h.pcabTotalSel = Money::fromInt(100);
    h.pcabAnula = annulled;
    // The voucher column is set by a callback on the insert cursor, and the lambda captures
    // voucher by value, so the number is still valid when the insert runs after this function's
    // locals would be gone.
    h.extra.push_back([voucher](db::Cursor& c) { c.set("PCabBoleta", voucher); });
    // QVERIFY returns only from this helper on failure, so the calling test keeps running; the
    // next check that reads the deed is what then fails.
    QVERIFY(support::insertDeedHeader(d, h));
}

qint32 voucherOf(db::Database& d, const DeedKey& k) {
    HeaderRow row(d, k);
    // -1 stands for a missing deed, so it cannot be mixed up with a deed whose voucher is 0.
    return row.found() ? row->int32("PCabBoleta") : -1;
}

} // namespace

class TstVoucherStore : public QObject {
    Q_OBJECT
private slots:
    // Each row expects the larger of the floor and the agent's highest number, plus one: floor 500
    // and highest 120 give 501, highest 700 over floor 500 gives 701, and a tie at 700 gives 701.
    void nextNumber_data() {
        QTest::addColumn<int>("floor");                // MaeBolPago; -1: no agent row
        QTest::addColumn<QList<int>>("agentVouchers"); // numbers on the agent's other deeds
        QTest::addColumn<int>("expected");

        QTest::newRow("nothing issued, no floor") << 0 << QList<int>{} << 1;
        QTest::newRow("floor above the highest") << 500 << QList<int>{120, 7} << 501;
        QTest::newRow("highest above the floor") << 500 << QList<int>{700, 650} << 701;
        QTest::newRow("floor equal to the highest") << 700 << QList<int>{700} << 701;
        QTest::newRow("no agent row") << -1 << QList<int>{3} << 4;
    }
    void nextNumber() {
        QFETCH(int, floor);
        QFETCH(QList<int>, agentVouchers);
        QFETCH(int, expected);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        if (floor >= 0) {
            support::Agent a;
            a.maeBolPago = floor;
            QVERIFY(support::insertAgent(data.db(), a));
        }
        // These deeds use series B and year 2022, so they never clash with key(1), yet their
        // numbers still raise the agent's highest.
        for (int i = 0; i < agentVouchers.size(); ++i)
            addDeed(data.db(), key(100 + i, "B", 2022), agentVouchers[i]);
        // Another agent's higher numbers play no part.
        DeedKey other = key(1);
        other.agent = "S-0002";
        // If this number counted, every row would expect 9001.
        addDeed(data.db(), other, 9000);

        // The deed being numbered starts with voucher 0, which is why the result must not report
        // alreadyHad.
        addDeed(data.db(), key(1), 0);
        // The key is built in table order but names the same deed as key(1), since the final check
        // reads the voucher back through key(1).
        const auto issued = PGENERABOLETA_MOD::Execute(DeedKey::inTableOrder(kAgent, "A", 1, 2023, 0, 0));
        QVERIFY2(issued.ok(), qPrintable(issued.state.text));
        QCOMPARE(issued.number, qint32(expected));
        // The amount comes back as the deed's total, which addDeed sets to 100.
        QCOMPARE(issued.amount, Money::fromInt(100));
        QVERIFY(!issued.alreadyHad);
        QCOMPARE(voucherOf(data.db(), key(1)), qint32(expected));
    }

    // A deed that has a voucher keeps it; an annulled deed gets the next number; a
    // missing deed gets none; a failed store hands back no number.
    void refusalsAndFailures() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertAgent(data.db(), {}));
        addDeed(data.db(), key(1), 42);
        addDeed(data.db(), key(2), 0, "S");
        addDeed(data.db(), key(3), 0);

        auto issued = PGENERABOLETA_MOD::Execute(key(1));
        QVERIFY(issued.ok());
        QVERIFY(issued.alreadyHad);
        // A deed that already has a voucher keeps its number, and nothing is written.
        QCOMPARE(issued.number, 42);
        QCOMPARE(voucherOf(data.db(), key(1)), 42);

        // An annulled deed is numbered as any other.
        issued = PGENERABOLETA_MOD::Execute(key(2));
        QVERIFY(issued.ok());
        QVERIFY(!issued.alreadyHad);
        // The number is 43, one above the 42 already held by key(1).
        QCOMPARE(issued.number, 43);
        QCOMPARE(voucherOf(data.db(), key(2)), 43);

        // Deed 9 was never inserted, so the error text names it in agent-number-year-part form.
        issued = PGENERABOLETA_MOD::Execute(key(9));
        QVERIFY(!issued.ok());
        QCOMPARE(issued.state.number, int(db::ErrNoCurrentRecord));
        QCOMPARE(issued.state.text, QStringLiteral("No se encuentra la Escritura A-9-2023-0!"));
        QCOMPARE(issued.number, 0);

        // Updates to PERCABE now fail, so the deed keeps voucher 0 and the result carries number
        // 0.
        parcel_fixture::breakWritesOf(data.db(), "PERCABE", "UPDATE");
        issued = PGENERABOLETA_MOD::Execute(key(3));
        QVERIFY(!issued.ok());
        QCOMPARE(issued.number, 0);
        QCOMPARE(voucherOf(data.db(), key(3)), 0);
    }

    // Another user holding the database past the wait: told once, no number.
    void heldDatabase() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeed(data.db(), key(1), 0);
        auto other = data.openSecondConnection();
        db::Transaction held(*other);
        QVERIFY(held.ok());
        // The limit is saved and shortened to 300 ms so the wait ends quickly. It is restored
        // right after the call and before any check, because a failed QCOMPARE returns early and
        // would leave the short limit in place.
        const int limit = qz_stdfu_mod::editRetryLimitMs();
        qz_stdfu_mod::setEditRetryLimitMs(300);
        // This captures the messages shown during the call; the test expects exactly one, the
        // held-record notice.
        Msg::Scripted messages;
        const auto issued = PGENERABOLETA_MOD::Execute(key(1));
        qz_stdfu_mod::setEditRetryLimitMs(limit);
        // Rolling back releases the other connection's hold before the voucher is read back.
        held.rollback();
        QVERIFY(!issued.ok());
        QCOMPARE(issued.state.number, int(db::ErrRecordLocked));
        QCOMPARE(issued.number, 0);
        QCOMPARE(messages.texts(), QStringList{qz_stdfu_mod::recordHeldMessage()});
        QCOMPARE(voucherOf(data.db(), key(1)), 0);
    }

    void payment() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeed(data.db(), key(1), 5);
        const QzDate paid = QzDate::fromYmd(2023, 6, 5);
        // The arguments are the liquidation year, the payment date and the liquidation number,
        // stored in PCabBolALiq, PCabBolFPago and PCabBolNLiq.
        QVERIFY(
            PGRABAPAGOBOLETA_MOD::Execute(DeedKey::inTableOrder(kAgent, "A", 1, 2023, 0, 0), 2023, paid, 345)
                .ok());
        {
            HeaderRow row(data.db(), key(1));
            QCOMPARE(row->date("PCabBolFPago"), paid);
            QCOMPARE(row->int32("PCabBolNLiq"), 345);
            QCOMPARE(row->int16("PCabBolALiq"), qint16(2023));
        }
        // Stored as passed, zeros included.
        QVERIFY(
            PGRABAPAGOBOLETA_MOD::Execute(DeedKey::inTableOrder(kAgent, "A", 1, 2023, 0, 0), 0, QzDate(), 0)
                .ok());
        {
            HeaderRow row(data.db(), key(1));
            QVERIFY(row->date("PCabBolFPago").isEmpty());
            QCOMPARE(row->int32("PCabBolNLiq"), 0);
        }
        // Deed 2 does not exist, and the failure's code is in the state's number field.
        const DeedWriteState missing =
            PGRABAPAGOBOLETA_MOD::Execute(DeedKey::inTableOrder(kAgent, "A", 2, 2023, 0, 0), 2023, paid, 1);
        QVERIFY(!missing.ok());
        QCOMPARE(missing.number, int(db::ErrNoCurrentRecord));
    }
};

// This runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TstVoucherStore)
#include "tst_voucher_store.moc"
