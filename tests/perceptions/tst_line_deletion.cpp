// Deleting one operation line of a deed: the line and the deed's parcels of its
// code go together, in one step; nothing of other lines or deeds is touched.

#include "deeds/deed_fixture.h"
#include "parcels/parcel_fixture.h"
#include "perceptions/line_deletion.h"

#include <QtTest>

using parcel_fixture::blocksOf;
using parcel_fixture::linesOf;

namespace {

// A line of the deed with an operation code.
void addLine(db::Database& d, const DeedKey& k, int number, int code) {
    support::DeedLine l = deed_fixture::withKey<support::DeedLine>(k);
    l.pdetNro = number;
    l.pdetOperaNro = code;
    QVERIFY(support::insertDeedLine(d, l));
}

// Line 1 (code 5) with blocks 1 and 2 (block 1 with a stray line 0), line 2
// (code 7) with block 3; and blocks of code 5 under every neighbouring key.
struct Scene {
    DeedKey deed = deed_fixture::key(40);
    QList<DeedKey> neighbours = {deed_fixture::key(41), deed_fixture::key(40, "B"),
                                 deed_fixture::key(40, "A", 2022), deed_fixture::key(40, "A", 2023, 1),
                                 deed_fixture::key(40, "A", 2023, 0, 1)};

    void build(db::Database& d) {
        support::DeedHeader h = deed_fixture::header(deed);
        h.pcabCantOper = 2;
        h.pcabTotalSel = Money::fromInt(3000);
        QVERIFY(support::insertDeedHeader(d, h));
        addLine(d, deed, 1, 5);
        addLine(d, deed, 2, 7);
        parcel_fixture::addBlockWithLines(d, deed, 1, 5, 2);
        parcel_fixture::addLine(d, deed, 1, 0);
        parcel_fixture::addBlockWithLines(d, deed, 2, 5, 3);
        parcel_fixture::addBlockWithLines(d, deed, 3, 7, 1);
        for (const DeedKey& n : neighbours) {
            addLine(d, n, 1, 5);
            parcel_fixture::addBlockWithLines(d, n, 1, 5, 2);
        }
    }
    void neighboursUntouched(db::Database& d) const {
        for (const DeedKey& n : neighbours) {
            QCOMPARE(deed_fixture::rowsOf(d, "PERDETA", n), 1);
            QCOMPARE(blocksOf(d, n), QList<int>{1});
            QCOMPARE(linesOf(d, n, 1), (QList<int>{1, 2}));
        }
    }
};

} // namespace

class TstLineDeletion : public QObject {
    Q_OBJECT
private slots:
    void deletesTheLineWithTheParcelsOfItsCode() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        Scene s;
        s.build(d);
        const DeedKey& k = s.deed;

        QVERIFY(
            PELIMINADETALLE_MOD::Execute(
                DeedKey::inProcedureOrder(k.agent + " ", k.year, k.bis, k.number, k.protocol, k.sequence), 1)
                .ok());
        QCOMPARE(deed_fixture::marksOf(d, "PERDETA", "PDetNro", k), QList<int>{2});
        QCOMPARE(blocksOf(d, k), QList<int>{3});
        QCOMPARE(linesOf(d, k, 1), QList<int>{0}); // a stray line 0 is no parcel line
        QCOMPARE(linesOf(d, k, 2), QList<int>{});
        QCOMPARE(linesOf(d, k, 3), QList<int>{1});
        s.neighboursUntouched(d);
        // The header keeps its count and total until the deed is saved.
        deed_fixture::HeaderRow h(d, k);
        QVERIFY(h.found());
        QCOMPARE(h->int16("PCabCantOper"), qint16(2));
        QCOMPARE(h->money("PCabTotalSel"), Money::fromInt(3000));
    }

    // Parcels belong to a deed and a code: deleting one of two lines of a code
    // takes the blocks entered for both.
    void twoLinesOfOneCodeShareTheirParcels() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = deed_fixture::key(9);
        addLine(d, k, 1, 5);
        addLine(d, k, 2, 5);
        parcel_fixture::addBlockWithLines(d, k, 1, 5, 1);
        parcel_fixture::addBlock(d, k, 2, 5); // a block without lines goes too
        QVERIFY(PELIMINADETALLE_MOD::Execute(k, 1).ok());
        QCOMPARE(deed_fixture::marksOf(d, "PERDETA", "PDetNro", k), QList<int>{2});
        QCOMPARE(blocksOf(d, k), QList<int>{});
        QCOMPARE(support::rowCount(d, "PERPADRON1"), 0);
    }

    // A number the deed does not have deletes nothing, not even blocks of code 0.
    void missingLineDeletesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        Scene s;
        s.build(d);
        parcel_fixture::addBlockWithLines(d, s.deed, 4, 0, 1);
        const int lines = support::rowCount(d, "PERDETA");
        for (qint32 missing : {3, 0}) {
            QVERIFY(PELIMINADETALLE_MOD::Execute(s.deed, missing).ok());
            QCOMPARE(support::rowCount(d, "PERDETA"), lines);
            QCOMPARE(blocksOf(d, s.deed), (QList<int>{1, 2, 3, 4}));
        }
    }

    // A failure while the parcels go leaves the line and every parcel in place.
    void deletionIsAllOrNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        Scene s;
        s.build(d);
        parcel_fixture::breakWritesOf(d, "PERPADRON", "DELETE");
        const DeedWriteState st = PELIMINADETALLE_MOD::Execute(s.deed, 1);
        QVERIFY(!st.ok());
        QVERIFY(!st.text.isEmpty());
        QCOMPARE(deed_fixture::marksOf(d, "PERDETA", "PDetNro", s.deed), (QList<int>{1, 2}));
        QCOMPARE(blocksOf(d, s.deed), (QList<int>{1, 2, 3}));
        QCOMPARE(linesOf(d, s.deed, 1), (QList<int>{0, 1, 2}));
        QCOMPARE(linesOf(d, s.deed, 2), (QList<int>{1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(TstLineDeletion)
#include "tst_line_deletion.moc"
