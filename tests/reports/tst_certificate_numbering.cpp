// Certificate numbering: the deed's existing live certificate in any sequence, the yearly
// series with the agent's floor, the stored certificate and the stamp taken as one step.

#include "data/error_mapper.h"
#include "report_fixture.h"
#include "reports/certificate_numbering.h"

using namespace report_fixture;
using PGENERACONSTANCIA_MOD::Outcome;

namespace {

// Deed A-10 of `year` in sequence `seq` carrying certificate (consYear, consNumber).
support::DeedHeader deedRow(int year, int seq, int consYear = 0, int consNumber = 0,
                            const QString& agent = "S-0001") {
    support::DeedHeader h = deed("A", 10, seq);
    h.maeAgente = agent;
    h.pcabEsAno = year;
    h.decSec = 0; // one declaration, whatever the copy's sequence
    h.extra.push_back([=](db::Cursor& c) {
        c.set("PCabAnoCons", consYear);
        c.set("PCabNroCons", consNumber);
        c.set("PCabImpreso", consYear ? 1 : 0); // an earlier certificate was printed
    });
    return h;
}

int stored(db::Database& db, const QString& sql, const QVariantList& params = {}) {
    return db.scalar(sql, params).toInt();
}

} // namespace

// Each case builds deed A-10 rows and certificate rows for one agent, calls the numbering
// procedure once and checks the number handed back, the rows written and the message shown; the
// expectations are read from the results, not from the procedure's code.
class TstCertificateNumbering : public QObject {
    Q_OBJECT
private slots:
    // A worked case shows the rule the rows expect: with a floor of 250 for 2023 and 260 already
    // issued in 2023, the new number is 261, one above the larger of the two. A live certificate
    // found on any row of the deed is handed back instead of a new one.
    void numbering_data() {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QList<int>>("floor");   // MaeConsAno, MaeConsNro; empty: no agent row
        QTest::addColumn<QStringList>("rows");   // the deed's rows: "sequence:certificate year:number"
        QTest::addColumn<QStringList>("issued"); // CONSTANCIA: "year:number:ConstaAnu" ("-": not written)
        QTest::addColumn<int>("deedYear");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("expected"); // "new n/y" or "live n/y"

        // {0, 0} still inserts an agent row, with a zero floor; an empty list inserts none, which
        // is the case of an agent without a record.
        const QList<int> noFloor{0, 0};
        const QString a = "S-0001";
        QTest::newRow("first of a year is 1")
            << a << noFloor << QStringList{"0:0:0"} << QStringList{} << 2023 << 0 << "new 1/2023";
        QTest::newRow("next of the year") << a << noFloor << QStringList{"0:0:0"}
                                          << QStringList{"2023:1:0", "2022:9:0"} << 2023 << 0 << "new 2/2023";
        QTest::newRow("first of the next year is 1 again")
            << a << noFloor << QStringList{"0:0:0"} << QStringList{"2023:1:0", "2023:2:0"} << 2024 << 0
            << "new 1/2024";
        // The highest number of the year is taken whatever its annulled mark, so an annulled 4 is
        // followed by 5.
        QTest::newRow("annulled ones count in the series")
            << a << noFloor << QStringList{"0:0:0"} << QStringList{"2023:4:1"} << 2023 << 0 << "new 5/2023";
        QTest::newRow("floor of the year") << a << QList<int>{2023, 250} << QStringList{"0:0:0"}
                                           << QStringList{} << 2023 << 0 << "new 251/2023";
        QTest::newRow("issued above the floor") << a << QList<int>{2023, 250} << QStringList{"0:0:0"}
                                                << QStringList{"2023:260:0"} << 2023 << 0 << "new 261/2023";
        // The floor applies only when its year matches the deed year: a 2022 floor of 250 leaves a
        // 2023 series starting at 1.
        QTest::newRow("floor of another year plays no part")
            << a << QList<int>{2022, 250} << QStringList{"0:0:0"} << QStringList{} << 2023 << 0
            << "new 1/2023";
        QTest::newRow("agent without a record")
            << "S-0002" << QList<int>{} << QStringList{"0:0:0"} << QStringList{} << 2023 << 0 << "new 1/2023";
        // The series follows PCabEsAno of the deed: with 5/2023 issued, a deed of 2022 still gets
        // 1/2022.
        QTest::newRow("the deed year, not the declaration's")
            << a << noFloor << QStringList{"0:0:0"} << QStringList{"2023:5:0"} << 2022 << 0 << "new 1/2022";
        QTest::newRow("live certificate kept") << a << noFloor << QStringList{"0:2023:123"}
                                               << QStringList{"2023:123:0"} << 2023 << 0 << "live 123/2023";
        // A certificate number on the deed with no CONSTANCIA row behind it, or with ConstaAnu
        // left null, is kept as live.
        QTest::newRow("certificate row missing counts as live")
            << a << noFloor << QStringList{"0:2023:7"} << QStringList{} << 2023 << 0 << "live 7/2023";
        QTest::newRow("annulled mark never written counts as live")
            << a << noFloor << QStringList{"0:2023:7"} << QStringList{"2023:7:-"} << 2023 << 0
            << "live 7/2023";
        QTest::newRow("annulled certificate: a new number")
            << a << noFloor << QStringList{"0:2023:7"} << QStringList{"2023:7:1"} << 2023 << 0
            << "new 8/2023";
        // Rows "0:2023:7" and "1:2023:7": the copy in sequence 1 carries the certificate stamped
        // in sequence 0, and asking for sequence 1 returns it unchanged.
        QTest::newRow("stamped in sequence 0, asked for sequence 1")
            << a << noFloor << QStringList{"0:2023:7", "1:2023:7"} << QStringList{"2023:7:0"} << 2023 << 1
            << "live 7/2023";
        // Sequence 2 carries no certificate itself; the deed's rows in other sequences are
        // searched, 7 is passed over as annulled and 8 is returned.
        QTest::newRow("live one found past an annulled one")
            << a << noFloor << QStringList{"0:2023:7", "1:2023:8", "2:0:0"}
            << QStringList{"2023:7:1", "2023:8:0"} << 2023 << 2 << "live 8/2023";
        // With 7 and 8 both annulled, the next number is 9: one above 8, the highest of the year.
        QTest::newRow("every certificate of the deed annulled")
            << a << noFloor << QStringList{"0:2023:7", "1:2023:8"} << QStringList{"2023:7:1", "2023:8:1"}
            << 2023 << 1 << "new 9/2023";
    }
    void numbering() {
        QFETCH(QString, agent);
        QFETCH(QList<int>, floor);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, issued);
        QFETCH(int, deedYear);
        QFETCH(int, sequence);
        QFETCH(QString, expected);
        Fixture fx;
        // Empties the agent table, so the only agent row is the one inserted below, and an empty
        // floor really leaves the agent without a record.
        fx.db().exec("DELETE FROM MAESTRO");
        if (!floor.isEmpty()) {
            support::Agent a;
            a.maeConsAno = floor[0];
            a.maeConsNro = floor[1];
            QVERIFY(support::insertAgent(fx.db(), a));
        }
        // deedRow sets PCabImpreso to 1 exactly when the certificate year is non-zero, so the mark
        // of the requested row is derived from the year field of its string.
        int markBefore = 0; // the printed mark of the row of `sequence`
        for (const QString& r : rows) {
            const QStringList f = r.split(':');
            if (f[0].toInt() == sequence) markBefore = f[1].toInt() ? 1 : 0;
            QVERIFY(support::insertDeedHeader(
                fx.db(), deedRow(deedYear, f[0].toInt(), f[1].toInt(), f[2].toInt(), agent)));
        }
        // Each issued string becomes a CONSTANCIA row of the same agent tied to deed number 10.
        for (const QString& c : issued) {
            const QStringList f = c.split(':');
            support::Certificate cert;
            cert.maeAgente = agent;
            cert.constaAno = f[0].toInt();
            cert.constaNro = f[1].toInt();
            cert.constaAnu = f[2].toInt();
            cert.pcabEsNro = 10;
            // "-".toInt() gives 0, and this cursor callback then replaces that 0 with null, so the
            // row stands for a mark never written.
            if (f[2] == "-") cert.extra.push_back([](db::Cursor& cur) { cur.setNull("ConstaAnu"); });
            QVERIFY(support::insertCertificate(fx.db(), cert));
        }
        // Taken before the call, so the new case can show exactly one row added and the live case
        // none.
        const int before = support::rowCount(fx.db(), "CONSTANCIA");

        // Set to -1 so the comparisons prove Execute wrote both out arguments.
        qint32 number = -1;
        qint16 year = -1;
        // The key names the same deed the rows above were written for: the agent, the deed year,
        // deed A-10 and the requested sequence.
        const auto result = PGENERACONSTANCIA_MOD::Execute(
            DeedKey::inProcedureOrder(agent, qint16(deedYear), 0, 10, "A", qint16(sequence)), number, year);
        const bool isNew = expected.startsWith("new");
        // Rebuilds the expected string from the outcome and the out arguments, e.g. "new 2/2023".
        QCOMPARE(QStringLiteral("%1 %2/%3").arg(isNew ? "new" : "live").arg(number).arg(year), expected);
        QCOMPARE(result.outcome, isNew ? Outcome::Issued : Outcome::AlreadyIssued);
        // Bound in order to ?1, ?2 and ?3 of the PERCABE filter below.
        const QVariantList key{agent, deedYear, sequence};
        const QString row = "FROM PERCABE WHERE MaeAgente = ?1 AND PCabEsPro = 'A' AND PCabEsNro = 10 AND "
                            "PCabEsAno = ?2 AND PCabEsBis = 0 AND PCabEsSec = ?3";
        if (isNew) {
            QVERIFY(fx.msgs.shown.isEmpty());
            QCOMPARE(support::rowCount(fx.db(), "CONSTANCIA"), before + 1);
            const QVariantList cert{agent, year, number};
            const QString where =
                " FROM CONSTANCIA WHERE MaeAgente = ?1 AND ConstaAno = ?2 AND ConstaNro = ?3";
            QVERIFY(fx.db().scalar("SELECT ConstaAnu" + where, cert).isNull()); // not written: live
            // The certificate row must point back to its deed: for deed year 2023 and sequence 0
            // the concatenation reads "A10/2023/0/0".
            QCOMPARE(
                fx.db()
                    .scalar("SELECT PCabEsPro || PCabEsNro || '/' || PCabEsAno || '/' || PCabEsBis || '/' "
                            "|| PCABESSEC" +
                                where,
                            cert)
                    .toString(),
                QStringLiteral("A10/%1/0/%2").arg(deedYear).arg(sequence));
            // The deed row of the requested sequence carries the new year and number.
            QCOMPARE(stored(fx.db(), "SELECT PCabAnoCons " + row, key), int(year));
            QCOMPARE(stored(fx.db(), "SELECT PCabNroCons " + row, key), int(number));
            // The printed mark stays: an earlier certificate printed and annulled makes the new
            // one print as a reprint.
            QCOMPARE(stored(fx.db(), "SELECT PCabImpreso " + row, key), markBefore);
        } else {
            // A live certificate shows one information message with an OK button and adds no
            // CONSTANCIA row.
            QCOMPARE(fx.msgs.texts(), QStringList{PGENERACONSTANCIA_MOD::alreadyIssuedMessage(number, year)});
            QCOMPARE(fx.msgs.shown[0].style, Msg::OkOnly | Msg::Information);
            QCOMPARE(support::rowCount(fx.db(), "CONSTANCIA"), before);
        }
    }

    // The number is right-aligned in a six-character field: 123 gets three leading spaces, and
    // 123456 fills the field, leaving no space after "Nro".
    void message() {
        QCOMPARE(PGENERACONSTANCIA_MOD::alreadyIssuedMessage(123, 2023),
                 QStringLiteral("Ya tiene Nro Constancia Generada!. Nro   123/2023"));
        QCOMPARE(PGENERACONSTANCIA_MOD::alreadyIssuedMessage(123456, 2023),
                 QStringLiteral("Ya tiene Nro Constancia Generada!. Nro123456/2023"));
    }

    // Shows that the procedure's own new certificate counts as live: the second call returns the
    // same number and year instead of taking another.
    void issuedCertificateIsLive() {
        Fixture fx;
        QVERIFY(support::insertDeedHeader(fx.db(), deedRow(2023, 0)));
        qint32 n1 = 0, n2 = 0;
        qint16 y1 = 0, y2 = 0;
        QCOMPARE(
            PGENERACONSTANCIA_MOD::Execute(DeedKey::inProcedureOrder("S-0001", 2023, 0, 10, "A", 0), n1, y1)
                .outcome,
            Outcome::Issued);
        QCOMPARE(
            PGENERACONSTANCIA_MOD::Execute(DeedKey::inProcedureOrder("S-0001", 2023, 0, 10, "A", 0), n2, y2)
                .outcome,
            Outcome::AlreadyIssued);
        QCOMPARE(n2, n1);
        QCOMPARE(y2, y1);
    }

    // No deed header, a store that fails, another user holding the data, the certificates
    // issued that cannot be read: nothing is written, no certificate without its stamp, and
    // the caller is told why. The out arguments still carry the number taken, once one could
    // be read.
    void nothingHalfDone_data() {
        // Which trouble to set up, the error number Execute must report, and the number and year
        // the out arguments must hold afterwards.
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("takenYear");
        // Without a deed header the series is still read, so 1/2023 comes back even though nothing
        // is stored.
        QTest::newRow("no such deed header") << "header" << int(db::ErrNoCurrentRecord) << 1 << 2023;
        QTest::newRow("certificate store fails") << "insert" << int(db::ErrEngine) << 1 << 2023;
        // When the data is held, nothing is read, and both out arguments come back 0, not the -1
        // put in.
        QTest::newRow("held by another user: nothing read") << "lock" << int(db::ErrRecordLocked) << 0 << 0;
        QTest::newRow("the highest number cannot be read") << "series" << int(db::ErrNotAnIndex) << 0 << 0;
    }
    void nothingHalfDone() {
        QFETCH(QString, trouble);
        QFETCH(int, error);
        QFETCH(int, taken);
        QFETCH(int, takenYear);
        Fixture fx;
        // Every case but the missing header starts from the same deed row of 2023, sequence 0.
        if (trouble != "header") QVERIFY(support::insertDeedHeader(fx.db(), deedRow(2023, 0)));
        // The trigger aborts every insert into CONSTANCIA, so the store fails after the number has
        // been taken.
        if (trouble == "insert")
            QVERIFY(fx.db().exec("CREATE TRIGGER refuse BEFORE INSERT ON CONSTANCIA "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // The yearly series is read through its index.
        if (trouble == "series") QVERIFY(fx.db().exec("DROP INDEX ICONSTUS1"));
        std::unique_ptr<db::Database> other;
        std::unique_ptr<db::Transaction> held;
        // Kept so the limit changed for the lock case can be set back after Execute, before any
        // check can stop the function.
        const int bound = qz_stdfu_mod::editRetryLimitMs();
        if (trouble == "lock") {
            // A short limit makes the wait on the held data give up in about 300 ms.
            qz_stdfu_mod::setEditRetryLimitMs(300);
            // A transaction opened on a second connection holds the data, so the procedure's own
            // write cannot go ahead.
            other = fx.data.openSecondConnection();
            held = std::make_unique<db::Transaction>(*other);
            QVERIFY(held->ok());
        }
        qint32 number = -1;
        qint16 year = -1;
        const auto result = PGENERACONSTANCIA_MOD::Execute(
            DeedKey::inProcedureOrder("S-0001", 2023, 0, 10, "A", 0), number, year);
        // Releases the hold and restores the limit before the checks, so a failed check leaves
        // neither behind.
        held.reset();
        qz_stdfu_mod::setEditRetryLimitMs(bound);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.error.number, error);
        QCOMPARE(number, taken);
        QCOMPARE(year, qint16(takenYear));
        // Nothing half done: no certificate row exists and no deed row carries a certificate
        // number.
        QCOMPARE(support::rowCount(fx.db(), "CONSTANCIA"), 0);
        QCOMPARE(stored(fx.db(), "SELECT COUNT(*) FROM PERCABE WHERE PCabAnoCons <> 0"), 0);
        // Only the lock case shows a message, the record-held message from the retry wait.
        QCOMPARE(fx.msgs.texts(),
                 trouble == "lock" ? QStringList{qz_stdfu_mod::recordHeldMessage()} : QStringList{});
        // The failure as the caller tells it: the wait that gave up has told it already.
        const db::WriteState state = result.writeState();
        // The write state carries the error number and whether it was already shown; only the lock
        // case was.
        QCOMPARE(state.number, error);
        QCOMPARE(state.told, trouble == "lock");
        fx.msgs.clear();
        // Reporting the failure adds one message unless it was already shown, so the lock case is
        // not told twice.
        db::reportWriteFailure(state);
        QCOMPARE(fx.msgs.shown.size(), trouble == "lock" ? 0 : 1);
    }
};

QTEST_MAIN(TstCertificateNumbering)
#include "tst_certificate_numbering.moc"
