// Annulment, re-activation, the store of an annulled header, and the deletion of
// a deed; each all or nothing.

#include "core/clock.h"
#include "deed_fixture.h"
#include "deeds/deed_annulment.h"
#include "deeds/deed_deletion.h"
#include "deeds/deed_header.h"

#include <QtTest>

using namespace deed_fixture;

namespace {

// Makes every change of `table` fail, as a full disk or a broken file would.
void breakWritesOf(db::Database& d, const QString& table, const QString& what) {
    // The trigger is named after the table alone, so a second call for the same table fails its
    // CREATE and the QVERIFY. `what` is spliced in unquoted, as UPDATE, INSERT or DELETE. A failed
    // QVERIFY here returns only from this helper, not from the calling test.
    QVERIFY(d.exec(QStringLiteral("CREATE TRIGGER broken_") + table + QStringLiteral(" BEFORE ") + what +
                   QStringLiteral(" ON ") + table +
                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'broken'); END")));
}

// A deed with two lines, a line 0, one certificate, and its neighbours: the same
// deed number in another sequence with a certificate, and another deed's
// certificate.
struct AnnulScene {
    // The deed every test acts on, built with the fixture's defaults for everything but the
    // number.
    DeedKey deed = key(40);
    // Same number 40, protocol "A", year 2023 and bis 0, but sequence 1, so it differs from `deed`
    // only in its sequence. Anything done to `deed` must leave it as it was.
    DeedKey otherSequence = key(40, "A", 2023, 0, 1);
    // This key gets only a certificate, with no header and no lines.
    DeedKey otherDeed = key(41);

    void build(db::Database& d) {
        addHeader(d, deed);
        addLine(d, deed, 1);
        addLine(d, deed, 2);
        addLine(d, deed, 0);
        addCertificate(d, deed, 1);
        addHeader(d, otherSequence);
        addLine(d, otherSequence, 1);
        addCertificate(d, otherSequence, 2);
        // Certificate number 3 belongs to a deed with no header, so the tests show that
        // certificates are matched by key and not through a header.
        addCertificate(d, otherDeed, 3);
    }
};

} // namespace

class TstDeedLifecycle : public QObject {
    Q_OBJECT
private slots:
    // Fixes the clock that the save of an annulled header reads. This is why PCabFecGraba is
    // expected to be 2023-05-20 below.
    void init() { Clock::setFixed(QDateTime(QDate(2023, 5, 20), QTime(9, 0))); }
    // Undoes the fixed time after each test function.
    void cleanup() { Clock::reset(); }

    void annulAndReactivate() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        AnnulScene s;
        s.build(d);
        const DeedKey& k = s.deed;

        // Agent and protocol given with trailing blanks name the same deed.
        QVERIFY(
            PANULAESCRITURA_MOD::Execute(DeedKey::inProcedureOrder(k.agent + "  ", k.year, k.bis, k.number,
                                                                   k.protocol + " ", k.sequence))
                .ok());
        // The header gets "S" and the certificate 1. The neighbours checked next keep 0 or empty,
        // so the marks reach only rows whose key matches in full, sequence included.
        QCOMPARE(marksOf(d, "PERDETA", "PDetAnula", k), (QList<int>{1, 1, 0}));
        QCOMPARE(HeaderRow(d, k)->text("PCabAnula"), QStringLiteral("S"));
        QCOMPARE(marksOf(d, "CONSTANCIA", "ConstaAnu", k), QList<int>{1});
        QCOMPARE(marksOf(d, "PERDETA", "PDetAnula", s.otherSequence), QList<int>{0});
        QCOMPARE(HeaderRow(d, s.otherSequence)->text("PCabAnula"), QString());
        QCOMPARE(marksOf(d, "CONSTANCIA", "ConstaAnu", s.otherSequence), QList<int>{0});
        QCOMPARE(marksOf(d, "CONSTANCIA", "ConstaAnu", s.otherDeed), QList<int>{0});

        // Annulling again writes the same marks.
        QVERIFY(PANULAESCRITURA_MOD::Execute(k).ok());
        // A second annulment of an already annulled deed still returns ok and writes the same
        // marks.
        QCOMPARE(marksOf(d, "PERDETA", "PDetAnula", k), (QList<int>{1, 1, 0}));

        // Re-activation undoes all three kinds of mark: line marks back to 0, the header text back
        // to empty, the certificate back to 0.
        QVERIFY(PACTIVAESCRITURA_MOD::Execute(k).ok());
        QCOMPARE(marksOf(d, "PERDETA", "PDetAnula", k), (QList<int>{0, 0, 0}));
        QCOMPARE(HeaderRow(d, k)->text("PCabAnula"), QString());
        QCOMPARE(marksOf(d, "CONSTANCIA", "ConstaAnu", k), QList<int>{0});
    }

    // With no header stored, the lines and certificates of the key are still marked.
    void annulWithoutHeaderMarksLinesAndCertificates() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(7);
        addLine(data.db(), k, 1);
        addCertificate(data.db(), k, 9);
        QVERIFY(PANULAESCRITURA_MOD::Execute(k).ok());
        QCOMPARE(marksOf(data.db(), "PERDETA", "PDetAnula", k), QList<int>{1});
        QCOMPARE(marksOf(data.db(), "CONSTANCIA", "ConstaAnu", k), QList<int>{1});
        // Annulment only updates rows: it creates no header where none existed.
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), 0);
    }

    // A failure part way leaves every mark as it was: no deed half annulled.
    void annulmentIsAllOrNothing_data() {
        // true runs an annulment. false runs a re-activation of a deed annulled beforehand.
        QTest::addColumn<bool>("annul");
        QTest::newRow("annul") << true;
        QTest::newRow("re-activate") << false;
    }
    void annulmentIsAllOrNothing() {
        QFETCH(bool, annul);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        AnnulScene s;
        s.build(d);
        // For the re-activation case the deed is annulled while writes still work, so the failure
        // below hits the undoing and not the setup.
        if (!annul) QVERIFY(PANULAESCRITURA_MOD::Execute(s.deed).ok());
        // Only certificate updates fail. The checks below require the lines and the header to keep
        // their marks as well, so no change from any step may survive the failure.
        breakWritesOf(d, "CONSTANCIA", "UPDATE");

        const DeedWriteState st =
            annul ? PANULAESCRITURA_MOD::Execute(s.deed) : PACTIVAESCRITURA_MOD::Execute(s.deed);
        // The failure is reported with a non-empty text, not swallowed.
        QVERIFY(!st.ok());
        QVERIFY(!st.text.isEmpty());
        // The line mark expected to survive unchanged: 0 when annulling a never-annulled deed, 1
        // when re-activating. Annulling therefore expects {0, 0, 0}, an empty header mark and
        // certificate {0}.
        const int line = annul ? 0 : 1;
        QCOMPARE(marksOf(d, "PERDETA", "PDetAnula", s.deed), (QList<int>{line, line, 0}));
        QCOMPARE(HeaderRow(d, s.deed)->text("PCabAnula"), annul ? QString() : QStringLiteral("S"));
        QCOMPARE(marksOf(d, "CONSTANCIA", "ConstaAnu", s.deed), QList<int>{line});
    }

    // With no header stored for the key, saving an annulled deed inserts one.
    void saveAnnulledInsertsAMissingHeader() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(12, "B", 2023, 0, 1);
        // Deed date 2023-05-02, then 2023, 5 and 1. The checks below read these last three back as
        // DecAno, DecMes and DecSec.
        QVERIFY(PGRABAESCANULADA_MOD::Execute(k, QzDate::fromYmd(2023, 5, 2), 2023, 5, 1).ok());
        HeaderRow h(data.db(), k);
        QVERIFY(h.found());
        QCOMPARE(h->text("PCabAnula"), QStringLiteral("S"));
        // No lines are stored for the key, so the count of operations is 0. The next test gets 2
        // with two lines.
        QCOMPARE(h->int16("PCabCantOper"), 0);
        QCOMPARE(h->date("PCabFecha"), QzDate::fromYmd(2023, 5, 2));
        // PCabMes and PCabAno follow the deed date 2023-05-02.
        QCOMPARE(h->int16("PCabMes"), 5);
        QCOMPARE(h->int16("PCabAno"), 2023);
        // The store date comes from the clock fixed in init, not from the deed date.
        QCOMPARE(h->date("PCabFecGraba"), QzDate::fromYmd(2023, 5, 20));
        QCOMPARE(h->int16("DecAno"), 2023);
        QCOMPARE(h->int16("DecMes"), 5);
        QCOMPARE(h->int16("DecSec"), 1);
        QCOMPARE(h->int16("PCabPadNro"), 0);
        QVERIFY(h->money("PCabTotalSel").isZero());
    }

    // Saving over an existing header clears the taxpayer and the total, but keeps the voucher and
    // certificate fields.
    void saveAnnulledClearsTaxpayerAndKeepsMarks() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(13);
        // The stored header carries a total of 800, a taxpayer number 5 with a name and a CUIT,
        // and a voucher with its payment date. It also carries a certificate number and year, and
        // declaration month 4.
        support::DeedHeader stored = header(k);
        stored.pcabTotalSel = Money::fromInt(800);
        stored.pcabPadNro = 5;
        stored.pcabPadNom = "GOMEZ ANA";
        stored.decMes = 4;
        stored.extra.push_back([](db::Cursor& c) {
            c.set("PCabPadCuit", Cuit(20111111112LL));
            c.set("PCabBoleta", 17);
            c.set("PCabBolFPago", QzDate::fromYmd(2023, 4, 28));
            c.set("PCabNroCons", 31);
            c.set("PCabAnoCons", 2023);
        });
        QVERIFY(support::insertDeedHeader(d, stored));
        addLine(d, k, 1);
        addLine(d, k, 2);

        // An empty deed date and declaration 2024/1/3 given for a header that already exists.
        QVERIFY(PGRABAESCANULADA_MOD::Execute(k, QzDate(), 2024, 1, 3).ok());
        {
            HeaderRow h(d, k);
            QCOMPARE(h->text("PCabAnula"), QStringLiteral("S"));
            // Two lines were added before the save, so the count is taken from the stored lines.
            QCOMPARE(h->int16("PCabCantOper"), 2);
            QVERIFY(h->date("PCabFecha").isEmpty());
            // With the empty date the test expects month 0 and year 100.
            QCOMPARE(h->int16("PCabMes"), 0);
            QCOMPARE(h->int16("PCabAno"), 100);
            // The taxpayer number, name, CUIT and total are all cleared.
            QCOMPARE(h->int16("PCabPadNro"), 0);
            QCOMPARE(h->text("PCabPadNom"), QString());
            QVERIFY(h->cuit("PCabPadCuit").isZero());
            QVERIFY(h->money("PCabTotalSel").isZero());
            QCOMPARE(h->int16("DecMes"), 4); // the declaration is used only for an insert
            // The voucher, its payment date and the certificate number and year are left as
            // stored.
            QCOMPARE(h->int32("PCabBoleta"), 17);
            QCOMPARE(h->date("PCabBolFPago"), QzDate::fromYmd(2023, 4, 28));
            QCOMPARE(h->int32("PCabNroCons"), 31);
            QCOMPARE(h->int16("PCabAnoCons"), 2023);
        }
        // Re-activated, the deed comes back without taxpayer or total until saved again.
        QVERIFY(PANULAESCRITURA_MOD::Execute(k).ok());
        QVERIFY(PACTIVAESCRITURA_MOD::Execute(k).ok());
        HeaderRow h(d, k);
        QCOMPARE(h->text("PCabAnula"), QString());
        QVERIFY(h->money("PCabTotalSel").isZero());
        QCOMPARE(h->int16("PCabPadNro"), 0);
    }

    // No header exists for key 14, so the save has to insert one, and inserts into PERCABE are
    // made to fail.
    void saveAnnulledIsAllOrNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(14);
        breakWritesOf(data.db(), "PERCABE", "INSERT");
        const DeedWriteState st = PGRABAESCANULADA_MOD::Execute(k, QzDate(), 2023, 5, 0);
        QVERIFY(!st.ok());
        // The failed save leaves no header row behind.
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), 0);
    }

    // Deletion removes only the deed whose full key matches. Neighbours differing only in bis or
    // sequence keep all their rows.
    void deleteDeed() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(50);
        // Bis 1, otherwise the same key as k.
        const DeedKey otherBis = key(50, "A", 2023, 1);
        const DeedKey otherSequence = key(50, "A", 2023, 0, 1);
        for (const DeedKey& each : {k, otherBis, otherSequence}) {
            addHeader(d, each);
            addLine(d, each, 1);
            addLine(d, each, 2);
            // Each key gets two parcel blocks of 3. The checks below count 2 PERPADRON and 6
            // PERPADRON1 rows per key, so one block means one PERPADRON row with its 3 PERPADRON1
            // rows.
            addParcelBlock(d, each, 1, 3);
            addParcelBlock(d, each, 2, 3);
        }
        addLine(d, k, 0);
        addCertificate(d, k, 1);

        // A trailing blank after the agent still names the deed to delete.
        QVERIFY(PELIMINAESCRITURA_MOD::Execute(
                    DeedKey::inProcedureOrder(k.agent + " ", k.year, k.bis, k.number, k.protocol, k.sequence))
                    .ok());
        QCOMPARE(rowsOf(d, "PERCABE", k), 0);
        QCOMPARE(marksOf(d, "PERDETA", "PDetNro", k), QList<int>{0}); // line 0 is no operation line
        QCOMPARE(rowsOf(d, "PERPADRON", k), 0);
        QCOMPARE(rowsOf(d, "PERPADRON1", k), 0);
        QCOMPARE(rowsOf(d, "CONSTANCIA", k), 1); // certificates are not touched
        for (const DeedKey& each : {otherBis, otherSequence}) {
            QCOMPARE(rowsOf(d, "PERCABE", each), 1);
            QCOMPARE(rowsOf(d, "PERDETA", each), 2);
            QCOMPARE(rowsOf(d, "PERPADRON", each), 2);
            QCOMPARE(rowsOf(d, "PERPADRON1", each), 6);
        }

        // Nothing left: a second deletion, or one of a key never stored, changes nothing.
        const int before = support::rowCount(d, "PERDETA") + support::rowCount(d, "PERCABE") +
                           support::rowCount(d, "PERPADRON") + support::rowCount(d, "PERPADRON1");
        // Deleting again and deleting key 999, never stored, both report success and leave the
        // four row counts equal to `before`.
        QVERIFY(PELIMINAESCRITURA_MOD::Execute(k).ok());
        QVERIFY(PELIMINAESCRITURA_MOD::Execute(key(999)).ok());
        QCOMPARE(support::rowCount(d, "PERDETA") + support::rowCount(d, "PERCABE") +
                     support::rowCount(d, "PERPADRON") + support::rowCount(d, "PERPADRON1"),
                 before);
    }

    // A failure at the last step (the parcel blocks) leaves the lines and the
    // header in place: never a header without lines or blocks without a deed.
    void deletionIsAllOrNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(60);
        addHeader(d, k);
        addLine(d, k, 1);
        // One block of 2 gives 1 PERPADRON row and 2 PERPADRON1 rows.
        addParcelBlock(d, k, 1, 2);
        // Only PERPADRON deletions fail.
        breakWritesOf(d, "PERPADRON", "DELETE");
        QVERIFY(!PELIMINAESCRITURA_MOD::Execute(k).ok());
        // Every table keeps its rows after the failure, the PERPADRON1 rows included.
        QCOMPARE(rowsOf(d, "PERCABE", k), 1);
        QCOMPARE(rowsOf(d, "PERDETA", k), 1);
        QCOMPARE(rowsOf(d, "PERPADRON", k), 1);
        QCOMPARE(rowsOf(d, "PERPADRON1", k), 2);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TstDeedLifecycle)
#include "tst_deed_lifecycle.moc"
