// The writes of the parcel tables: a line stored with its block, block totals and
// confirmation, removal of blocks and lines. Each in one step, each only on the
// deed's own rows, each failure told.

#include "core/messages.h"
#include "data/error_mapper.h"
#include "parcel_fixture.h"
#include "parcels/parcel_store.h"
#include "support/parcel_reads.h"

#include <QTimer>
#include <QtTest>

using namespace parcel_fixture;

namespace {

parcels::ParcelLine sampleLine() {
    parcels::ParcelLine l;
    l.certificate = 4455;
    l.certificateDate = QzDate::fromYmd(2023, 4, 3);
    l.letter = QStringLiteral("C");
    l.registerDigit = 2;
    l.parcelNumber = 123456;
    l.unit = 12;
    l.propertyType = QStringLiteral("U");
    l.valuation = Money::fromInt(1000);
    l.vir = Money::fromInt(1000);
    l.price = Money::fromInt(2500);
    l.share = Money::fromInt(50);
    l.amount = Money::fromInt(2500);
    return l;
}

} // namespace

class TstParcelStore : public QObject {
    Q_OBJECT
private slots:
    // The first line of a deed makes block 1 and line 1; the next goes into the
    // block handed back, with the values stored as given.
    void storeMakesBlockAndNumbersLines() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(20);
        qint16 block = 0;
        qint16 line = 0;
        QVERIFY(PGRABADATOSPADRON_MOD::Execute(k, block, line, sampleLine(), 13).ok());
        QCOMPARE(block, qint16(1));
        QCOMPARE(line, qint16(1));
        {
            BlockRow b(d, k, 1);
            QVERIFY(b.found());
            QCOMPARE(b->int16("PPadOperaNro"), qint16(13));
            QVERIFY(b->isNull("PPadTotal"));
            QVERIFY(b->isNull("PPadConfir"));
        }
        line = 0;
        QVERIFY(PGRABADATOSPADRON_MOD::Execute(k, block, line, sampleLine(), 13).ok());
        QCOMPARE(block, qint16(1));
        QCOMPARE(line, qint16(2));
        QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 2}));
        const auto stored = support::readParcelLine(k, 1, 2);
        QVERIFY(stored);
        QVERIFY(*stored == sampleLine());
    }

    // Numbers are the highest + 1 of the deed (blocks) and of the block (lines):
    // gaps stay, other deeds and stray lines 0 do not count, a block of another
    // deed is no block of this one.
    void numbering_data() {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("line");
        QTest::newRow("new block of deed A") << 0 << 4 << 1;
        QTest::newRow("block of deed B only") << 7 << 4 << 1;
        QTest::newRow("existing block with lines 0, 1, 2, 5") << 3 << 3 << 6;
    }
    void numbering() {
        QFETCH(int, given);
        QFETCH(int, block);
        QFETCH(int, line);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey a = key(1);
        const DeedKey b = key(2);
        addBlock(d, a, 1, 13);
        addBlock(d, a, 3, 13);
        for (int n : {0, 1, 2, 5})
            addLine(d, a, 3, n);
        addBlockWithLines(d, b, 7, 13, 9);
        qint16 gotBlock = qint16(given);
        qint16 gotLine = 0;
        QVERIFY(PGRABADATOSPADRON_MOD::Execute(a, gotBlock, gotLine, sampleLine(), 13).ok());
        QCOMPARE(gotBlock, qint16(block));
        QCOMPARE(gotLine, qint16(line));

        qint16 blockOfB = 0;
        gotLine = 0;
        QVERIFY(PGRABADATOSPADRON_MOD::Execute(b, blockOfB, gotLine, sampleLine(), 13).ok());
        QCOMPARE(blockOfB, qint16(8));
    }

    // An update rewrites the values and nothing else; a line that is not there is
    // refused with nothing written (not even the block it would have needed).
    void updateOfALine() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(3);
        addBlock(d, k, 1, 13, Money::fromInt(100));
        addLine(d, k, 1, 1);
        addLine(d, k, 1, 2);
        qint16 block = 1;
        qint16 line = 2;
        QVERIFY(PGRABADATOSPADRON_MOD::Execute(k, block, line, sampleLine(), 90).ok());
        QCOMPARE(block, qint16(1));
        QCOMPARE(line, qint16(2));
        QVERIFY(*support::readParcelLine(k, 1, 2) == sampleLine());
        QCOMPARE(BlockRow(d, k, 1)->int16("PPadOperaNro"), qint16(13));
        QCOMPARE(BlockRow(d, k, 1)->money("PPadTotal"), Money::fromInt(100));
        QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 2}));

        for (qint16 missingBlock : {qint16(1), qint16(5)}) {
            block = missingBlock;
            line = 4;
            const DeedWriteState s = PGRABADATOSPADRON_MOD::Execute(k, block, line, sampleLine(), 13);
            QVERIFY(!s.ok());
            QCOMPARE(s.number, int(db::ErrNoCurrentRecord));
            QCOMPARE(block, missingBlock);
            QCOMPARE(line, qint16(4));
            QCOMPARE(blocksOf(d, k), QList<int>{1});
            QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 2}));
        }
    }

    // A line the engine refuses takes its new block back with it.
    void failedStoreLeavesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        breakWritesOf(data.db(), "PERPADRON1", "INSERT");
        qint16 block = 0;
        qint16 line = 0;
        const DeedWriteState s = PGRABADATOSPADRON_MOD::Execute(key(4), block, line, sampleLine(), 13);
        QVERIFY(!s.ok());
        QVERIFY(!s.text.isEmpty());
        QCOMPARE(block, qint16(0));
        QCOMPARE(line, qint16(0));
        QCOMPARE(support::rowCount(data.db(), "PERPADRON"), 0);
    }

    // A deed or block at the highest number takes no further one, and says so.
    void noNumberBeyondTheHighest() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(6);
        addBlock(data.db(), k, parcels::kHighestNumber, 13);
        addLine(data.db(), k, parcels::kHighestNumber, parcels::kHighestNumber);
        for (qint16 given : {qint16(0), qint16(parcels::kHighestNumber)}) {
            qint16 block = given;
            qint16 line = 0;
            const DeedWriteState s = PGRABADATOSPADRON_MOD::Execute(k, block, line, sampleLine(), 13);
            QVERIFY(!s.ok());
            QVERIFY(s.text.contains(QStringLiteral("32767")));
            QCOMPARE(block, given);
        }
        QCOMPARE(support::rowCount(data.db(), "PERPADRON1"), 1);
    }

    // Another user makes block 1 of the same deed while holding the database for
    // writing: the store waits and makes block 2.
    void twoUsersNeverShareABlock() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        const DeedKey k = key(8);
        auto other = data.openSecondConnection();
        QVERIFY(other);
        auto holding = std::make_unique<db::Transaction>(*other);
        QVERIFY(holding->ok());
        addBlock(*other, k, 1, 13);
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(300, &scope, [&] { QVERIFY(holding->commit()); });

        qint16 block = 0;
        qint16 line = 0;
        QVERIFY(PGRABADATOSPADRON_MOD::Execute(k, block, line, sampleLine(), 13).ok());
        QCOMPARE(block, qint16(2));
        QCOMPARE(blocksOf(data.db(), k), (QList<int>{1, 2}));
        QVERIFY(msgs.shown.isEmpty());
    }

    // Mode 0 stores code and total on one block as given.
    void blockTotal() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(10);
        addBlock(d, k, 1, 13, Money::fromInt(100));
        addLine(d, k, 1, 1, Money::fromInt(70));
        addBlock(d, k, 2, 13, Money::fromInt(5));
        addBlock(d, key(10, "A", 2023, 1), 1, 13, Money::fromInt(100));
        QVERIFY(PGRABAINMUE_MOD::Execute(k, 1, 17, Money::fromRaw(2505000), 0).ok());
        QCOMPARE(BlockRow(d, k, 1)->money("PPadTotal"), Money::fromRaw(2505000));
        QCOMPARE(BlockRow(d, k, 1)->int16("PPadOperaNro"), qint16(17));
        QCOMPARE(BlockRow(d, k, 2)->money("PPadTotal"), Money::fromInt(5));
        QCOMPARE(BlockRow(d, key(10, "A", 2023, 1), 1)->money("PPadTotal"), Money::fromInt(100));
        QCOMPARE(linesOf(d, k, 1), QList<int>{1});

        const DeedWriteState s = PGRABAINMUE_MOD::Execute(k, 3, 17, Money::fromInt(1), 0);
        QVERIFY(!s.ok());
        QCOMPARE(s.number, int(db::ErrNoCurrentRecord));
        QCOMPARE(blocksOf(d, k), (QList<int>{1, 2}));
    }

    // Confirmation marks every block of the deed, whatever its code, only for a
    // catalogue entry whose real-estate flag is exactly 1, and only after a line
    // with a tax above 0; blocks of other deeds never.
    void confirmation_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("taxRaw"); // ten-thousandths
        QTest::addColumn<bool>("marked");
        QTest::newRow("real-estate entry") << 13 << qint64(10000) << true;
        QTest::newRow("real-estate entry of neither block") << 17 << qint64(1) << true;
        QTest::newRow("flag 0") << 20 << qint64(10000) << false;
        QTest::newRow("flag 2") << 21 << qint64(10000) << false;
        QTest::newRow("not in the catalogue") << 77 << qint64(10000) << false;
        QTest::newRow("no tax") << 13 << qint64(0) << false;
        QTest::newRow("negative tax") << 13 << qint64(-10000) << false;
    }
    void confirmation() {
        QFETCH(int, code);
        QFETCH(qint64, taxRaw);
        QFETCH(bool, marked);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        for (auto [opera, flag] : {std::pair{13, 1}, {17, 1}, {20, 0}, {21, 2}}) {
            support::Operation o;
            o.operaNro = opera;
            o.operaInmue = flag;
            QVERIFY(support::insertOperation(d, o));
        }
        const DeedKey k = key(11);
        addBlock(d, k, 1, 13);
        addBlock(d, k, 2, 90);
        const QList<DeedKey> others = {key(11, "A", 2023, 1), key(11, "A", 2023, 0, 1)};
        for (const DeedKey& o : others)
            addBlock(d, o, 1, 13);

        QVERIFY(PGRABAINMUE_MOD::confirmAfterStore(k, qint16(code), Money::fromRaw(taxRaw)).ok());
        const QString mark = marked ? QStringLiteral("S") : QString();
        QCOMPARE(BlockRow(d, k, 1)->text("PPadConfir"), mark);
        QCOMPARE(BlockRow(d, k, 2)->text("PPadConfir"), mark);
        for (const DeedKey& o : others)
            QCOMPARE(BlockRow(d, o, 1)->text("PPadConfir"), QString());
    }

    // The removal takes exactly the blocks named, with their lines above 0.
    void removeGivenBlocks() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(12);
        const DeedKey otherBis = key(12, "A", 2023, 1);
        addBlockWithLines(d, k, 1, 13, 2); // a stored operation's parcels, unconfirmed
        addBlockWithLines(d, k, 2, 13, 2);
        addLine(d, k, 2, 0);
        addBlockWithLines(d, k, 3, 13, 1);
        addBlockWithLines(d, otherBis, 2, 13, 1);

        QVERIFY(PELIMINAINMUE_MOD::Execute(k, {2, 3, 9}).ok());
        QCOMPARE(blocksOf(d, k), QList<int>{1});
        QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 2}));
        QCOMPARE(linesOf(d, k, 2), QList<int>{0});
        QCOMPARE(linesOf(d, k, 3), QList<int>{});
        QCOMPARE(blocksOf(d, otherBis), QList<int>{2});
        QCOMPARE(linesOf(d, otherBis, 2), QList<int>{1});

        QVERIFY(PELIMINAINMUE_MOD::Execute(k, {}).ok());
        QCOMPARE(blocksOf(d, k), QList<int>{1});
    }

    // The parcels of an operation that will not be stored go with their code; of a code
    // a stored line of the deed carries, only the blocks above the highest one before the
    // operation's entry opened go: those up to it stand behind the stored line.
    void removeUnstoredCode() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(15);
        support::DeedLine stored = deed_fixture::withKey<support::DeedLine>(k);
        stored.pdetOperaNro = 13;
        QVERIFY(support::insertDeedLine(d, stored));
        addBlockWithLines(d, k, 1, 13, 2);
        addBlockWithLines(d, k, 2, 90, 2);
        addBlockWithLines(d, k, 3, 90, 1);
        addBlockWithLines(d, k, 4, 13, 1); // entered after block 3
        addBlockWithLines(d, key(15, "A", 2023, 0, 1), 1, 90, 1);
        addBlockWithLines(d, key(15, "A", 2023, 0, 1), 5, 13, 1);
        db::Error error;
        QCOMPARE(parcels::highestBlock(k, error), std::optional<qint16>(4));
        QCOMPARE(parcels::highestBlock(key(16), error), std::optional<qint16>(0));
        QVERIFY(!error);

        QVERIFY(PELIMINAINMUE_MOD::ExecuteForEntry(k, 13, 3).ok());
        QVERIFY(PELIMINAINMUE_MOD::ExecuteForEntry(k, 90, 3).ok());
        QCOMPARE(blocksOf(d, k), QList<int>{1});
        QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 2}));
        QCOMPARE(linesOf(d, k, 2), QList<int>{});
        QCOMPARE(linesOf(d, k, 4), QList<int>{});
        QCOMPARE(blocksOf(d, key(15, "A", 2023, 0, 1)), (QList<int>{1, 5}));
    }

    void removalIsAllOrNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(13);
        addBlockWithLines(d, k, 1, 13, 2);
        addBlockWithLines(d, k, 2, 13, 2);
        breakWritesOf(d, "PERPADRON", "DELETE");
        QVERIFY(!PELIMINAINMUE_MOD::Execute(k, {1, 2}).ok());
        QCOMPARE(blocksOf(d, k), (QList<int>{1, 2}));
        QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 2}));
    }

    void removeOneLine() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(14);
        addBlock(d, k, 1, 13, Money::fromInt(3000));
        for (int n : {1, 2, 3})
            addLine(d, k, 1, n);
        addBlockWithLines(d, key(14, "A", 2023, 0, 1), 1, 13, 3);
        QVERIFY(PELIMINALINEAINMUE_MOD::Execute(k, 1, 2).ok());
        QCOMPARE(linesOf(d, k, 1), (QList<int>{1, 3}));
        QCOMPARE(BlockRow(d, k, 1)->money("PPadTotal"), Money::fromInt(3000));
        QCOMPARE(linesOf(d, key(14, "A", 2023, 0, 1), 1), (QList<int>{1, 2, 3}));

        // A line that is not there, and the last line of a block: the block stays.
        QVERIFY(PELIMINALINEAINMUE_MOD::Execute(k, 1, 2).ok());
        QVERIFY(PELIMINALINEAINMUE_MOD::Execute(k, 1, 1).ok());
        QVERIFY(PELIMINALINEAINMUE_MOD::Execute(k, 1, 3).ok());
        QCOMPARE(linesOf(d, k, 1), QList<int>{});
        QCOMPARE(blocksOf(d, k), QList<int>{1});
    }
};

QTEST_GUILESS_MAIN(TstParcelStore)
#include "tst_parcel_store.moc"
