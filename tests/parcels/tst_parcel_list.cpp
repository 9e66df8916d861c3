// The parcel list of one operation and one opening of it: what is listed with its
// count and total, additions kept in one block, and what "Grabar", "Cancelar",
// Escape, "Modificar" and "Eliminar" do to the tables.

#include "parcel_fixture.h"
#include "parcels/parcel_line_rules.h"
#include "parcels/parcel_list.h"
#include "support/parcel_reads.h"

#include <QtTest>

using namespace parcel_fixture;

namespace {

// What the line form does for a call: a complete line of `amount` stored through
// the form's rules (the amount is the price, above the VIR).
void runLineForm(parcels::LineFormCall& call, Money amount) {
    parcels::ParcelLineForm form(call.operationCode);
    if (call.mode == QLatin1String("UPD"))
        QVERIFY(support::loadParcelLine(form, call.key, call.block, call.line));
    form.values.registerDigit = 1;
    form.values.parcelNumber = 77;
    form.values.certificate = 1;
    form.values.certificateDate = QzDate::fromYmd(2023, 3, 1);
    form.values.share = Money::fromInt(100);
    form.values.propertyType = QStringLiteral("R");
    form.values.valuation = Money::fromInt(1);
    form.values.price = amount;
    form.leaveValuation();
    form.leavePrice();
    QStringList refusals;
    const DeedWriteState stored = form.save(call.key, call.block, call.line, refusals);
    QCOMPARE(refusals, QStringList());
    QVERIFY2(stored.ok(), qPrintable(stored.text));
}

// Block 1 of code 13, stored with an operation earlier: two lines of 1000, total 2000.
void addStoredBlock(db::Database& d, const DeedKey& k) {
    addBlock(d, k, 1, 13, Money::fromInt(2000));
    addLine(d, k, 1, 1);
    addLine(d, k, 1, 2);
}

// "Agregar" in `entry`, the form storing a line of `amount`; the block it went into.
qint16 addThrough(parcels::ParcelEntry& entry, Money amount) {
    parcels::LineFormCall call = entry.addCall();
    runLineForm(call, amount);
    entry.added(call);
    return call.block;
}

QList<Money> amountsOf(const parcels::ParcelList& list) {
    QList<Money> amounts;
    for (const parcels::ParcelRow& row : list.rows)
        amounts << row.values.amount;
    return amounts;
}

} // namespace

class TstParcelList : public QObject {
    Q_OBJECT
private slots:
    // Only the deed's lines whose block carries the operation's code; a stored
    // agent or protocol with trailing blanks still matches, another case does not;
    // a line without its block is never listed.
    void listsTheOperationsOwnLines() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(30);
        addBlock(d, k, 1, 13);
        addLine(d, k, 1, 1, Money::fromInt(100));
        addLine(d, k, 1, 2, Money::fromRaw(2005000));
        addBlockWithLines(d, k, 2, 90, 1); // another operation of the deed
        addBlock(d, DeedKey::inTableOrder(kAgentWithBlanks(), "A", 30, 2023, 0, 0), 3, 13);
        addLine(d, k, 3, 1, Money::fromInt(5));
        addLine(d, k, 4, 1, Money::fromInt(999)); // no block 4
        for (const DeedKey& other :
             {key(30, "B"), key(30, "A", 2022), key(30, "A", 2023, 1), key(30, "A", 2023, 0, 1),
              DeedKey::inTableOrder("s-0001", "A", 30, 2023, 0, 0)})
            addBlockWithLines(d, other, 1, 13, 2);

        const auto list = parcels::loadList(k, 13);
        QVERIFY(list);
        QCOMPARE(list->count, 3);
        QCOMPARE(list->total, Money::fromRaw(3055000));
        QCOMPARE(amountsOf(*list),
                 (QList<Money>{Money::fromInt(100), Money::fromRaw(2005000), Money::fromInt(5)}));
        QCOMPARE(list->rows.back().block, qint16(3));

        const auto none = parcels::loadList(key(31), 13);
        QVERIFY(none);
        QCOMPARE(none->count, 0);
        QVERIFY(none->total.isZero());
    }

    // A block of 150 lines is listed, counted and totalled whole, and "Grabar"
    // stores and hands back that total.
    void aLongBlockTotalsWhole() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(31);
        addBlockWithLines(data.db(), k, 1, 13, 150);
        const auto list = parcels::loadList(k, 13);
        QVERIFY(list);
        QCOMPARE(list->count, 150);
        QCOMPARE(list->total, Money::fromInt(150000));

        parcels::ParcelEntry entry(k, 13, Money(), Money::fromInt(100));
        Money total;
        QVERIFY(entry.save(total).ok());
        QCOMPARE(total, Money::fromInt(150000));
        QCOMPARE(BlockRow(data.db(), k, 1)->money("PPadTotal"), Money::fromInt(150000));
    }

    // Sums beyond the amounts the system holds, of a block's lines or of the operation's
    // blocks: the list says its total is out of range, "Grabar" refuses with the message
    // and stores no total (the engine's sum once could wrap in the list's own addition).
    void totalsBeyondTheRangeAreRefused_data() {
        QTest::addColumn<QList<int>>("blockOfLine"); // each line of 600,000,000,000,000
        QTest::newRow("two lines of one block") << QList<int>{1, 1};
        QTest::newRow("two blocks of one line") << QList<int>{1, 2};
    }
    void totalsBeyondTheRangeAreRefused() {
        QFETCH(QList<int>, blockOfLine);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(33);
        const Money big = *Money::parse("600000000000000");
        int line = 0;
        for (int block : blockOfLine) {
            if (!BlockRow(d, k, block).found()) addBlock(d, k, block, 13);
            addLine(d, k, block, ++line, big);
        }
        const auto list = parcels::loadList(k, 13);
        QVERIFY(list);
        QCOMPARE(list->count, 2);
        QVERIFY(list->totalOutOfRange);

        parcels::ParcelEntry entry(k, 13, Money(), Money::fromInt(100));
        Money total = Money::fromInt(7);
        const DeedWriteState state = entry.save(total);
        QVERIFY(!state.ok());
        QCOMPARE(state.number, int(db::ErrAmountOutOfRange));
        QCOMPARE(state.text, Money::outOfRangeMessage());
        QCOMPARE(total, Money::fromInt(7));
        QVERIFY(BlockRow(d, k, 1)->isNull("PPadTotal"));
    }

    // Additions of one opening go into one new block, a later opening makes
    // another; "Grabar" stores each block its own total and hands back their sum.
    void openingsAndSave() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(32);
        addBlockWithLines(d, k, 1, 90, 1); // another operation's block keeps its total

        parcels::ParcelEntry first(k, 13, Money(), Money::fromInt(100));
        for (int amount : {100, 200}) {
            parcels::LineFormCall call = first.addCall();
            QCOMPARE(call.line, qint16(0));
            QCOMPARE(call.mode, QStringLiteral("INS"));
            runLineForm(call, Money::fromInt(amount));
            first.added(call);
        }
        QCOMPARE(first.block(), qint16(2));
        // A form closed without storing leaves the block as it was.
        first.added(first.addCall());
        QCOMPARE(first.blocksMade(), QList<qint16>{2});
        Money total = Money::fromInt(1);
        QVERIFY(first.save(total).ok());
        QCOMPARE(total, Money::fromInt(300));

        parcels::ParcelEntry second(k, 13, total, Money::fromInt(100));
        parcels::LineFormCall call = second.addCall();
        QCOMPARE(call.block, qint16(0));
        runLineForm(call, Money::fromInt(50));
        second.added(call);
        QCOMPARE(second.blocksMade(), QList<qint16>{3});
        QVERIFY(second.save(total).ok());
        QCOMPARE(total, Money::fromInt(350));
        QCOMPARE(BlockRow(d, k, 2)->money("PPadTotal"), Money::fromInt(300));
        QCOMPARE(BlockRow(d, k, 3)->money("PPadTotal"), Money::fromInt(50));
        QVERIFY(BlockRow(d, k, 1)->isNull("PPadTotal"));
    }

    // "Cancelar" removes the blocks of this opening only: the parcels of stored
    // operations stay, confirmed or not (a line with tax 0, a code flagged 2).
    void cancelRemovesOnlyThisOpening() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(33);
        addBlockWithLines(d, k, 1, 13, 2); // unconfirmed, of a stored operation
        addBlock(d, k, 2, 90, Money::fromInt(2000), "S");
        addLine(d, k, 2, 1);

        parcels::ParcelEntry entry(k, 13, Money::fromInt(2000), Money::fromInt(100));
        parcels::LineFormCall call = entry.addCall();
        runLineForm(call, Money::fromInt(10));
        entry.added(call);
        QCOMPARE(blocksOf(d, k), (QList<int>{1, 2, 3}));

        Money total;
        QVERIFY(entry.cancel(total).ok());
        QCOMPARE(total, Money::fromInt(2000));
        QCOMPARE(blocksOf(d, k), (QList<int>{1, 2}));
        QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 2}));
        QCOMPARE(linesOf(d, k, 3), QList<int>{});

        // An opening that added nothing cancels nothing.
        parcels::ParcelEntry idle(k, 13, Money(), Money());
        QVERIFY(idle.cancel(total).ok());
        QCOMPARE(blocksOf(d, k), (QList<int>{1, 2}));
    }

    // Escape or the close box: the total goes back as it was passed, and the
    // block of this opening gets the total of its lines; other blocks keep theirs.
    void closeStoresTheTotalOfItsBlock() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(34);
        addBlock(d, k, 1, 13, Money::fromInt(7));
        addLine(d, k, 1, 1, Money::fromInt(40));

        parcels::ParcelEntry entry(k, 13, Money::fromInt(7), Money::fromInt(100));
        for (int amount : {100, 25}) {
            parcels::LineFormCall call = entry.addCall();
            runLineForm(call, Money::fromInt(amount));
            entry.added(call);
        }
        Money total;
        QVERIFY(entry.close(total).ok());
        QCOMPARE(total, Money::fromInt(7));
        QCOMPARE(BlockRow(d, k, 2)->money("PPadTotal"), Money::fromInt(125));
        QCOMPARE(BlockRow(d, k, 1)->money("PPadTotal"), Money::fromInt(7));
    }

    // A later opening (a second line of the code) that changes or removes a line of a
    // block stored earlier: however it is left, that block gets the total of its own
    // lines; a block it did not touch keeps its total, and one it made goes on "Cancelar".
    void leavingStoresTheTotalOfAChangedBlock_data() {
        QTest::addColumn<bool>("remove"); // "Eliminar", else "Modificar" to 300
        QTest::addColumn<bool>("cancel"); // "Cancelar" answered Yes, else Escape
        QTest::addColumn<int>("blockTotal");
        QTest::newRow("Eliminar, Escape") << true << false << 1000;
        QTest::newRow("Eliminar, Cancelar") << true << true << 1000;
        QTest::newRow("Modificar, Escape") << false << false << 1300;
        QTest::newRow("Modificar, Cancelar") << false << true << 1300;
    }
    void leavingStoresTheTotalOfAChangedBlock() {
        QFETCH(bool, remove);
        QFETCH(bool, cancel);
        QFETCH(int, blockTotal);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(36);
        addStoredBlock(d, k);
        addBlock(d, k, 2, 13, Money::fromInt(7)); // untouched
        addLine(d, k, 2, 1, Money::fromInt(40));

        parcels::ParcelEntry entry(k, 13, Money::fromInt(2000), Money::fromInt(100));
        QCOMPARE(addThrough(entry, Money::fromInt(50)), qint16(3));

        const auto list = parcels::loadList(k, 13);
        QVERIFY(list);
        const parcels::ParcelRow& second = list->rows.at(1);
        QCOMPARE(second.block, qint16(1));
        if (remove) {
            QVERIFY(entry.removeLine(&second).ok());
        } else {
            auto call = entry.modifyCall(&second);
            QVERIFY(call);
            runLineForm(*call, Money::fromInt(300));
        }
        Money total;
        QVERIFY(cancel ? entry.cancel(total).ok() : entry.close(total).ok());
        QCOMPARE(total, Money::fromInt(2000));
        QCOMPARE(BlockRow(d, k, 1)->money("PPadTotal"), Money::fromInt(blockTotal));
        QCOMPARE(BlockRow(d, k, 2)->money("PPadTotal"), Money::fromInt(7));
        QCOMPARE(blocksOf(d, k), cancel ? (QList<int>{1, 2}) : (QList<int>{1, 2, 3}));
        if (!cancel) QCOMPARE(BlockRow(d, k, 3)->money("PPadTotal"), Money::fromInt(50));
    }

    // A way of leaving that cannot store: nothing of it is kept, the made block stays with
    // the changed one, and the failure comes back.
    void leavingIsAllOrNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(37);
        addStoredBlock(d, k);
        parcels::ParcelEntry entry(k, 13, Money(), Money::fromInt(100));
        QCOMPARE(addThrough(entry, Money::fromInt(50)), qint16(2));
        const auto list = parcels::loadList(k, 13);
        QVERIFY(list);
        QVERIFY(entry.removeLine(&list->rows.at(1)).ok());
        breakWritesOf(d, "PERPADRON", "UPDATE");
        Money total;
        QVERIFY(!entry.cancel(total).ok());
        QCOMPARE(blocksOf(d, k), (QList<int>{1, 2}));
        QCOMPARE(linesOf(d, k, 2), QList<int>{1});
        QCOMPARE(BlockRow(d, k, 1)->money("PPadTotal"), Money::fromInt(2000));
    }

    // "Modificar" and "Eliminar" act on the current row and do nothing without one.
    void modifyAndRemoveNeedARow() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(35);
        addBlockWithLines(d, k, 1, 13, 2);
        parcels::ParcelEntry entry(k, 13, Money(), Money::fromInt(80));
        QVERIFY(!entry.modifyCall(nullptr));
        QVERIFY(entry.removeLine(nullptr).ok());
        QCOMPARE(support::rowCount(d, "PERPADRON") + support::rowCount(d, "PERPADRON1"), 3);

        const auto list = parcels::loadList(k, 13);
        QVERIFY(list);
        const parcels::ParcelRow& second = list->rows.at(1);
        auto call = entry.modifyCall(&second);
        QVERIFY(call);
        QCOMPARE(call->block, qint16(1));
        QCOMPARE(call->line, qint16(2));
        QCOMPARE(call->mode, QStringLiteral("UPD"));
        QCOMPARE(call->basePercentage, Money::fromInt(80));
        runLineForm(*call, Money::fromInt(333));
        QCOMPARE(support::readParcelLine(k, 1, 2)->amount, Money::fromInt(333));
        QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 2}));

        QVERIFY(entry.removeLine(&second).ok());
        QCOMPARE(linesOf(d, k, 1), QList<int>{1});
        QCOMPARE(blocksOf(d, k), QList<int>{1});
    }

private:
    static QString kAgentWithBlanks() { return deed_fixture::kAgent + QStringLiteral("  "); }
};

QTEST_GUILESS_MAIN(TstParcelList)
#include "tst_parcel_list.moc"
