// The taxpayer register: the record procedure, the numbering (with a second user)
// and the lookup.

#include "agents/cuit.h"
#include "agents/refusals.h"
#include "agents/taxpayer_record.h"
#include "core/messages.h"
#include "support/agents_fixtures.h"
#include "support/test_database.h"

#include <QTimer>
#include <QtTest>

using PGRABAPADRON_MOD::TaxpayerRecord;
using namespace agents_fixtures;

namespace {

// QVERIFY inside this void helper returns only from the helper on failure; the test is marked
// failed but its caller goes on.
void store(db::Database& d, const TaxpayerRecord& r) {
    support::Taxpayer t;
    t.padronNro = r.number;
    t.maeAgente = r.agent;
    t.padronNomCont = r.name;
    t.padronTipo = r.type;
    t.padronCuitCont = r.cuit;
    QVERIFY(support::insertTaxpayer(d, t));
}

// The stored taxpayer `number` as the procedure reads it (number 0 when absent).
TaxpayerRecord stored(qint16 number) {
    TaxpayerRecord r;
    r.number = number;
    // Read fills r from the stored row; on failure number is reset to 0, which callers use to see
    // that the row is absent.
    if (!PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Read, r).ok()) r.number = 0;
    return r;
}

// Only these five fields are compared; address columns are checked separately where they matter.
void compareRecords(const TaxpayerRecord& a, const TaxpayerRecord& b) {
    QCOMPARE(a.number, b.number);
    QCOMPARE(a.agent, b.agent);
    QCOMPARE(a.cuit, b.cuit);
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.type, b.type);
}

} // namespace

class TstTaxpayerRecord : public QObject {
    Q_OBJECT
private slots:
    // The proposal is one above the highest stored number, ignoring 0 and negatives: {7, 3} gives
    // 8; once 32767, the qint16 maximum, is used, 0 means none left.
    void nextNumber_data() {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("next"); // 0: none left
        QTest::newRow("empty register") << QList<int>{} << 1;
        QTest::newRow("only 5") << QList<int>{5} << 6;
        QTest::newRow("3 and 7") << QList<int>{7, 3} << 8;
        QTest::newRow("0 and below never count") << QList<int>{0, -4} << 1;
        QTest::newRow("the last number is free") << QList<int>{32766} << 32767;
        QTest::newRow("used up") << QList<int>{32767} << 0;
    }
    void nextNumber() {
        QFETCH(QList<int>, numbers);
        QFETCH(int, next);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        for (int n : numbers)
            store(data.db(), taxpayer(qint16(n)));

        // Starting at -1 shows the procedure wrote the proposal even when it returns 0.
        qint16 proposed = -1;
        const db::WriteState proposal = PTRAEULTPADRON_MOD::Execute(proposed);
        QCOMPARE(int(proposed), next);
        QCOMPARE(proposal.ok(), next != 0);

        // ExecuteNumbered picks the number itself; when none is left it returns
        // ErrNoTaxpayerNumberLeft naming 32767, leaves number 0 and adds no row.
        TaxpayerRecord r = taxpayer(0, "NUEVO");
        const db::WriteState s = PGRABAPADRON_MOD::ExecuteNumbered(r);
        QCOMPARE(s.ok(), next != 0);
        if (next == 0) {
            QCOMPARE(s.number, int(agents::ErrNoTaxpayerNumberLeft));
            QVERIFY(s.text.contains("32767"));
            QCOMPARE(r.number, qint16(0));
            QCOMPARE(support::rowCount(data.db(), "PADRON"), numbers.size());
            return;
        }
        QCOMPARE(int(r.number), next);
        compareRecords(stored(r.number), r);
    }

    // While another user holds the data (storing a taxpayer under the number both
    // were proposed), the numbered insert waits and then takes the number after it.
    void numberedInsertWaitsForTheOtherUser() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        store(data.db(), taxpayer(4));
        qint16 proposed = 0;
        QVERIFY(PTRAEULTPADRON_MOD::Execute(proposed).ok());
        QCOMPARE(proposed, qint16(5));

        auto other = data.openSecondConnection();
        QVERIFY(other);
        // The open transaction on the second connection holds the data while number 5 is stored in
        // it, uncommitted.
        auto holding = std::make_unique<db::Transaction>(*other);
        QVERIFY(holding->ok());
        store(*other, taxpayer(5, "DEL OTRO USUARIO"));
        QObject scope; // the call below goes with this frame, run or not
        // The commit runs from this thread's event loop 300 ms later, so the insert below can only
        // succeed after waiting out the other user; it then finds 5 taken.
        QTimer::singleShot(300, &scope, [&] { QVERIFY(holding->commit()); });

        TaxpayerRecord mine = taxpayer(proposed, "MIO");
        QVERIFY(PGRABAPADRON_MOD::ExecuteNumbered(mine).ok());
        // The proposal was 5, but the other user's committed row took it, so the insert moved on
        // to 6.
        QCOMPARE(mine.number, qint16(6));
        QCOMPARE(stored(5).name, QStringLiteral("DEL OTRO USUARIO"));
        QCOMPARE(stored(6).name, QStringLiteral("MIO"));
        QVERIFY(msgs.shown.isEmpty());
    }

    void numberedInsertGivesUpAtTheBound() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        TaxpayerRecord r = taxpayer(0);
        // Run while the data stays held, the numbered insert must give up with nothing written:
        // number still 0 and the table empty.
        refusedWhileHeld(data, [&] { return PGRABAPADRON_MOD::ExecuteNumbered(r); });
        QCOMPARE(r.number, qint16(0));
        QCOMPARE(support::rowCount(data.db(), "PADRON"), 0);
    }

    void insertOfAStoredNumberIsReported() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const TaxpayerRecord first = taxpayer(3, "PRIMERO");
        store(data.db(), first);
        TaxpayerRecord second = taxpayer(3, "SEGUNDO");
        // Inserting an existing number fails with ErrDuplicateKey and its text, and the first row
        // keeps its values.
        const db::WriteState s = PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Insert, second);
        QCOMPARE(s.number, int(db::ErrDuplicateKey));
        QCOMPARE(s.text, QStringLiteral("Ya existe el registro"));
        compareRecords(stored(3), first);
    }

    // The update writes agent, identification number, name and type; the number and
    // the address stay.
    void updateWritesOnlyItsFourValues() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::Taxpayer t;
        t.padronNro = 8;
        t.padronLocCod = 12;
        // The extra callback sets street and door, which TaxpayerRecord lacks, so the test can see
        // that the update leaves them.
        t.extra.push_back([](db::Cursor& c) {
            c.set("PadronCalleCont", "BELGRANO");
            c.set("PadronPuertaCont", 455);
        });
        QVERIFY(support::insertTaxpayer(data.db(), t));

        TaxpayerRecord r;
        r.number = 8;
        r.agent = "S-0002";
        r.cuit = Cuit(99999);
        r.name = "EMPRESA SA";
        r.type = agents::ByCdi;
        QVERIFY(PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Update, r).ok());
        compareRecords(stored(8), r);
        // The cursor reads PADRON directly through the IPADRON index by number, bypassing the
        // procedure under test.
        db::Cursor c(data.db(), "PADRON", "IPADRON");
        QVERIFY(c.find({8}));
        QCOMPARE(c.text("PadronCalleCont"), QStringLiteral("BELGRANO"));
        QCOMPARE(c.int32("PadronPuertaCont"), 455);
        QCOMPARE(c.int16("PadronLocCod"), qint16(12));
        QCOMPARE(support::rowCount(data.db(), "PADRON"), 1);
    }

    // A number that is not stored is told; nothing changes and a read leaves the
    // record as it came.
    void missingNumber_data() {
        QTest::addColumn<qint16>("mode");
        QTest::newRow("update") << qint16(PGRABAPADRON_MOD::Update);
        QTest::newRow("delete") << qint16(PGRABAPADRON_MOD::Delete);
        QTest::newRow("read") << qint16(PGRABAPADRON_MOD::Read);
    }
    void missingNumber() {
        QFETCH(qint16, mode);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        const TaxpayerRecord other = taxpayer(2);
        store(data.db(), other);
        TaxpayerRecord r = taxpayer(1, "NADIE");
        const TaxpayerRecord passed = r;
        // Update, delete and read of an absent number all return ErrRecordNotFound and leave r as
        // it was passed.
        const db::WriteState s = PGRABAPADRON_MOD::Execute(mode, r);
        QCOMPARE(s.number, int(agents::ErrRecordNotFound));
        compareRecords(r, passed);
        compareRecords(stored(2), other);
        QCOMPARE(support::rowCount(data.db(), "PADRON"), 1);

        // The caller's report shows the program's own text alone.
        db::reportWriteFailure(s);
        QCOMPARE(msgs.texts(), QStringList{agents::kRecordNotFoundMessage});
    }

    void deleteRemovesTheTaxpayer() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        store(data.db(), taxpayer(1));
        store(data.db(), taxpayer(2));
        TaxpayerRecord r;
        r.number = 1;
        QVERIFY(PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Delete, r).ok());
        // stored() reports an absent row as number 0, so this shows row 1 gone while row 2 stays.
        QCOMPARE(stored(1).number, qint16(0));
        QCOMPARE(stored(2).number, qint16(2));
    }

    // A taxpayer that a deed names (annulled or not, any agent) stays.
    void deleteIsRefusedWhileDeedsNameTheTaxpayer_data() {
        QTest::addColumn<int>("deeds");
        QTest::addColumn<QString>("says");
        QTest::newRow("one deed") << 1 << "figura en 1 Escritura";
        QTest::newRow("two deeds") << 2 << "figura en 2 Escrituras";
    }
    void deleteIsRefusedWhileDeedsNameTheTaxpayer() {
        QFETCH(int, deeds);
        QFETCH(QString, says);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        store(data.db(), taxpayer(6));
        // Deed 1 is S-0001's and live; deed 2 is S-0002's and annulled with "S"; both still count,
        // singular for one and plural for two.
        for (int i = 1; i <= deeds; ++i) {
            support::DeedHeader h;
            h.maeAgente = i == 1 ? "S-0001" : "S-0002";
            h.pcabEsNro = i;
            h.pcabPadNro = 6;
            h.pcabAnula = i == 2 ? "S" : "";
            QVERIFY(support::insertDeedHeader(data.db(), h));
        }
        TaxpayerRecord r;
        r.number = 6;
        const db::WriteState s = PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Delete, r);
        QCOMPARE(s.number, int(agents::ErrTaxpayerInDeeds));
        QVERIFY2(s.text.contains(says), qPrintable(s.text));
        QCOMPARE(stored(6).number, qint16(6));
    }

    void failedDeleteIsReported() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        store(data.db(), taxpayer(1));
        // Deletes on PADRON are made to fail; the procedure must return a failure with some text
        // and the row must remain.
        breakWritesOf(data.db(), "PADRON", "DELETE");
        TaxpayerRecord r;
        r.number = 1;
        const db::WriteState s = PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Delete, r);
        QVERIFY(!s.ok());
        QVERIFY(!s.text.isEmpty());
        QCOMPARE(stored(1).number, qint16(1));
    }

    // Insert and update store the identification number as given, whatever its type:
    // the check digit is the form's, when the number is left.
    void theNumberIsStoredAsGiven_data() {
        QTest::addColumn<qint16>("mode");
        QTest::addColumn<qint16>("type");
        QTest::addColumn<qint64>("cuit");
        // 20123456787 fails the check digit, yet the record procedure stores it, as it does a CUIT
        // of only five digits.
        const qint64 bad = 20123456787LL;
        for (qint16 mode : {qint16(PGRABAPADRON_MOD::Insert), qint16(PGRABAPADRON_MOD::Update)}) {
            const char* m = mode == PGRABAPADRON_MOD::Insert ? "insert" : "update";
            QTest::addRow("%s, CUIT, bad check digit", m) << mode << qint16(agents::ByCuit) << bad;
            QTest::addRow("%s, CUIL, bad check digit", m) << mode << qint16(agents::ByCuil) << bad;
            QTest::addRow("%s, CUIT, too few digits", m) << mode << qint16(agents::ByCuit) << qint64(12345);
        }
    }
    void theNumberIsStoredAsGiven() {
        QFETCH(qint16, mode);
        QFETCH(qint16, type);
        QFETCH(qint64, cuit);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // An update needs row 1 to exist already; an insert starts from the empty table.
        if (mode == PGRABAPADRON_MOD::Update) store(data.db(), taxpayer(1));
        TaxpayerRecord r = taxpayer(1, "CAMBIADO");
        r.type = type;
        r.cuit = Cuit(cuit);
        QVERIFY(PGRABAPADRON_MOD::Execute(mode, r).ok());
        compareRecords(stored(1), r);
    }

    void deleteIsNotRefusedForAStoredCheckDigit() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        TaxpayerRecord r = taxpayer(1);
        // A stored number with a bad check digit does not stop the delete.
        r.cuit = Cuit(20123456787LL);
        store(data.db(), r);
        QVERIFY(PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Delete, r).ok());
        QCOMPARE(support::rowCount(data.db(), "PADRON"), 0);
    }

    void otherModesDoNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        store(data.db(), taxpayer(1));
        // Modes 0 and 5 both report success, but the stored name stays the fixture's, so neither
        // writes anything.
        for (qint16 mode : {qint16(0), qint16(5)}) {
            TaxpayerRecord r = taxpayer(1, "CAMBIADO");
            QVERIFY(PGRABAPADRON_MOD::Execute(mode, r).ok());
        }
        QCOMPARE(stored(1).name, QStringLiteral("LOPEZ MARIA"));
    }

    void lookupOfIdentificationAndName() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        store(data.db(), taxpayer(3, "GARCIA LUIS"));
        Cuit cuit(1);
        QString name = "DEL LLAMADOR";
        // An unknown number returns false and leaves cuit and name as passed; a stored one returns
        // true and fills both from the row.
        QVERIFY(!PTRAECUITPADRON_MOD::Execute(4, cuit, name));
        QCOMPARE(cuit, Cuit(1));
        QCOMPARE(name, QStringLiteral("DEL LLAMADOR"));
        QVERIFY(PTRAECUITPADRON_MOD::Execute(3, cuit, name));
        QCOMPARE(cuit, cuitEndingIn(6));
        QCOMPARE(name, QStringLiteral("GARCIA LUIS"));
    }
};

QTEST_GUILESS_MAIN(TstTaxpayerRecord)
#include "tst_taxpayer_record.moc"
