// The agent record: insert, update and read, and every way a write is refused.

#include "agents/agent_record.h"
#include "agents/cuit.h"
#include "agents/refusals.h"
#include "core/messages.h"
#include "support/agents_fixtures.h"
#include "support/test_database.h"

#include <QTimer>
#include <QtTest>

using PGRABAMAE_MOD::AgentRecord;
using namespace agents_fixtures;

namespace {

// What is stored for `agent`, read through the procedure.
AgentRecord stored(const QString& agent) {
    // Only the agent number is set, so the record that comes back holds what the Read mode filled
    // in. If the read fails, a warning is logged and the record is returned as it was passed.
    AgentRecord r;
    r.maeAgente = agent;
    const db::WriteState s = PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Read, r);
    if (!s.ok()) qWarning("no agent %s", qPrintable(agent));
    return r;
}

// The default agent is the number completeAgent() uses, which the tests read back as "S-0001". A
// missing row or a NULL value gives 0 through toInt().
int storedInt(db::Database& d, const QString& column, const QString& agent = QStringLiteral("S-0001")) {
    // Only the program's own column names reach SQL here.
    return d.scalar(QStringLiteral("SELECT %1 FROM MAESTRO WHERE MaeAgente = ?1").arg(column), {agent})
        .toInt();
}

// Every field is compared one by one, so a failure names the field that differs. A failing
// QCOMPARE returns from this helper only; the failure is still recorded against the calling test.
void compareRecords(const AgentRecord& a, const AgentRecord& b) {
    QCOMPARE(a.maeAgente, b.maeAgente);
    QCOMPARE(a.maeBolPago, b.maeBolPago);
    QCOMPARE(a.maeCalle, b.maeCalle);
    QCOMPARE(a.maeConsAno, b.maeConsAno);
    QCOMPARE(a.maeConsNro, b.maeConsNro);
    QCOMPARE(a.maeCuit, b.maeCuit);
    QCOMPARE(a.maeDpto, b.maeDpto);
    QCOMPARE(a.maeEscAno, b.maeEscAno);
    QCOMPARE(a.maeEscNro, b.maeEscNro);
    QCOMPARE(a.maeFecIni, b.maeFecIni);
    QCOMPARE(a.maeLet, b.maeLet);
    QCOMPARE(a.maeMail, b.maeMail);
    QCOMPARE(a.maeNombre, b.maeNombre);
    QCOMPARE(a.maeNroReg, b.maeNroReg);
    QCOMPARE(a.maeOfic, b.maeOfic);
    QCOMPARE(a.maePiso, b.maePiso);
    QCOMPARE(a.maePuerta, b.maePuerta);
    QCOMPARE(a.maeRec, b.maeRec);
    QCOMPARE(a.maeReg, b.maeReg);
    QCOMPARE(a.maeTel, b.maeTel);
    QCOMPARE(a.maeTitAds, b.maeTitAds);
    QCOMPARE(a.locCod, b.locCod);
    QCOMPARE(a.maeTAgente, b.maeTAgente);
    QCOMPARE(a.maeTCuit, b.maeTCuit);
    QCOMPARE(a.maeTipo, b.maeTipo);
    QCOMPARE(a.maeTNom, b.maeTNom);
    QCOMPARE(a.maeEscBAno, b.maeEscBAno);
    QCOMPARE(a.maeEscBNro, b.maeEscBNro);
}

} // namespace

// Each test builds its own TempDataFolder, so no rows are carried from one test to the next.
class TstAgentRecord : public QObject {
    Q_OBJECT
private slots:
    // The rows map the last digit of the agent's CUIT to the stored due day: 3 gives 8, 4 gives 9,
    // and both 7 and 9 give 10.
    void insertStoresEveryValueWithGroupAndDueDay_data() {
        QTest::addColumn<int>("lastDigit");
        QTest::addColumn<int>("dueDay");
        QTest::newRow("ends in 3") << 3 << 8;
        QTest::newRow("ends in 4") << 4 << 9;
        QTest::newRow("ends in 7") << 7 << 10;
        QTest::newRow("ends in 9") << 9 << 10;
    }
    // The due day and the group are not part of AgentRecord. They are read straight from MAESTRO,
    // and the query needs no WHERE because the table holds this one row.
    void insertStoresEveryValueWithGroupAndDueDay() {
        QFETCH(int, lastDigit);
        QFETCH(int, dueDay);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        AgentRecord r = completeAgent();
        r.maeCuit = cuitEndingIn(lastDigit);
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, r).ok());
        compareRecords(stored(r.maeAgente), r);
        QCOMPARE(storedInt(data.db(), "MaeDia"), dueDay);
        QCOMPARE(data.db().scalar("SELECT MaeGrupo FROM MAESTRO").toString(), QStringLiteral("RS"));
    }

    // A CUIT of 0 is not refused by the record (the form refuses it) and gives due day 8.
    void insertWithoutCuit() {
        // Both CUITs are set to the default Cuit(), so the procedure derives the due day from an
        // empty CUIT.
        support::TempDataFolder data;
        QVERIFY(data.ok());
        AgentRecord r = completeAgent();
        r.maeCuit = Cuit();
        r.maeTCuit = Cuit();
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, r).ok());
        QCOMPARE(storedInt(data.db(), "MaeDia"), 8);
    }

    // The second number is the first one with trailing blanks. Rejecting it shows that blanks do
    // not make a new key, and the first row keeps its own name.
    void duplicateInsertIsReportedAndChangesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        AgentRecord first = completeAgent();
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, first).ok());
        AgentRecord second = completeAgent("S-0001  ");
        second.maeNombre = "OTRO NOMBRE";
        const db::WriteState s = PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, second);
        QVERIFY(!s.ok());
        QCOMPARE(s.number, int(db::ErrDuplicateKey));
        QCOMPARE(s.text, QStringLiteral("Ya existe el registro"));
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 1);
        compareRecords(stored("S-0001"), first);
    }

    // The update writes every value but the agent number and keeps the due day.
    void updateKeepsKeyAndDueDay() {
        // The insert uses a CUIT ending in 2, which stores due day 8. The update gives a CUIT
        // ending in 8, and the checks further down show the day does not change.
        support::TempDataFolder data;
        QVERIFY(data.ok());
        AgentRecord r = completeAgent();
        r.maeCuit = cuitEndingIn(2);
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, r).ok());

        // A trailing blank is given on purpose: the row is still found, and the key stays stored
        // without the blank.
        AgentRecord changed = completeAgent("S-0001 ");
        changed.maeCuit = cuitEndingIn(8);
        changed.maeNombre = "PEREZ JUAN CARLOS";
        changed.maeTitAds = "A";
        changed.maeTipo = "T";
        changed.locCod = 9;
        // An empty QzDate is written and read back equal, so an empty start date survives the
        // round trip.
        changed.maeFecIni = QzDate();
        changed.maeEscBAno = 2025;
        changed.maeEscBNro = 2;
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Update, changed).ok());

        // Every changed value is expected back. The only difference is the agent number, which is
        // stored without its trailing blank.
        AgentRecord expected = changed;
        expected.maeAgente = "S-0001";
        compareRecords(stored("S-0001"), expected);
        QCOMPARE(storedInt(data.db(), "MaeDia"), 8);
        QCOMPARE(data.db().scalar("SELECT MaeAgente FROM MAESTRO").toString(), QStringLiteral("S-0001"));
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 1);
    }

    // An agent number that is not stored (another letter case is another number) is
    // told; a read leaves the record as it came.
    void missingAgent_data() {
        QTest::addColumn<qint16>("mode");
        QTest::addColumn<QString>("agent");
        QTest::newRow("update, unknown") << qint16(PGRABAMAE_MOD::Update) << "S-0002";
        QTest::newRow("update, lower case") << qint16(PGRABAMAE_MOD::Update) << "s-0001";
        QTest::newRow("read, unknown") << qint16(PGRABAMAE_MOD::Read) << "S-0002";
        QTest::newRow("read, lower case") << qint16(PGRABAMAE_MOD::Read) << "s-0001";
    }
    void missingAgent() {
        QFETCH(qint16, mode);
        QFETCH(QString, agent);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        AgentRecord original = completeAgent();
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, original).ok());

        // The name is changed so that a write that wrongly reached the stored row would show up in
        // the comparison with the original.
        AgentRecord r = completeAgent(agent);
        r.maeNombre = "SIN CAMBIO";
        const AgentRecord passed = r;
        // The mode comes from the data row, so the same checks cover both the failed update and
        // the failed read.
        const db::WriteState s = PGRABAMAE_MOD::Execute(mode, r);
        QVERIFY(!s.ok());
        QCOMPARE(s.number, int(agents::ErrRecordNotFound));
        QCOMPARE(s.text, agents::kRecordNotFoundMessage);
        // The failing call must not touch the caller's record. This is what lets a form keep its
        // input after a not-found answer.
        compareRecords(r, passed);
        compareRecords(stored("S-0001"), original);
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 1);
    }

    void readGivesEmptyValuesForNullColumns() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Only the key column is filled, so every other column of the row is NULL.
        QVERIFY(data.db().exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('S-0009')"));
        // The record starts full, so comparing it with a default record shows that each NULL
        // column overwrote its field with an empty value.
        AgentRecord r = completeAgent("S-0009");
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Read, r).ok());
        AgentRecord empty;
        empty.maeAgente = "S-0009";
        compareRecords(r, empty);
        QVERIFY(r.maeFecIni.isEmpty());
    }

    // The record procedure stores the CUITs as it is given them: one that fails its check
    // digit (an agent stored so earlier, saved again unchanged) is written, no refusal.
    void aCuitIsStoredAsGiven_data() {
        QTest::addColumn<qint16>("mode");
        QTest::addColumn<bool>("otherPerson");
        QTest::newRow("insert, agent") << qint16(PGRABAMAE_MOD::Insert) << false;
        QTest::newRow("insert, other person") << qint16(PGRABAMAE_MOD::Insert) << true;
        QTest::newRow("update, agent") << qint16(PGRABAMAE_MOD::Update) << false;
        QTest::newRow("update, other person") << qint16(PGRABAMAE_MOD::Update) << true;
    }
    void aCuitIsStoredAsGiven() {
        QFETCH(qint16, mode);
        QFETCH(bool, otherPerson);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // For the update rows a valid agent is stored first, so the unchecked CUIT replaces a
        // stored value instead of creating the row.
        if (mode == PGRABAMAE_MOD::Update) {
            AgentRecord r = completeAgent();
            QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, r).ok());
        }
        AgentRecord r = completeAgent();
        (otherPerson ? r.maeTCuit : r.maeCuit) = Cuit(20123456787LL);
        QVERIFY(PGRABAMAE_MOD::Execute(mode, r).ok());
        compareRecords(stored("S-0001"), r);
    }

    // A write the engine refuses is reported and leaves the row as it was.
    void engineFailureIsReported_data() {
        QTest::addColumn<qint16>("mode");
        QTest::newRow("insert") << qint16(PGRABAMAE_MOD::Insert);
        QTest::newRow("update") << qint16(PGRABAMAE_MOD::Update);
    }
    void engineFailureIsReported() {
        QFETCH(qint16, mode);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        AgentRecord original = completeAgent();
        // The row is inserted before the writes are broken, because afterwards the insert would
        // fail as well.
        if (mode == PGRABAMAE_MOD::Update)
            QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, original).ok());
        // Only the statement type under test is broken, so a Read in the checks below still works.
        breakWritesOf(data.db(), "MAESTRO", mode == PGRABAMAE_MOD::Insert ? "INSERT" : "UPDATE");
        AgentRecord r = completeAgent();
        r.maeNombre = "CAMBIADO";
        const db::WriteState s = PGRABAMAE_MOD::Execute(mode, r);
        QVERIFY(!s.ok());
        QVERIFY(!s.text.isEmpty());
        // A failed update must leave the first values in place. A failed insert must leave the
        // table empty.
        if (mode == PGRABAMAE_MOD::Update)
            compareRecords(stored("S-0001"), original);
        else
            QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 0);
    }

    // While another user holds the data the update waits with the interface running,
    // and writes once the other lets go.
    void updateWaitsForTheOtherUser() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        AgentRecord r = completeAgent();
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, r).ok());
        auto other = data.openSecondConnection();
        QVERIFY(other);
        // The transaction on the second connection holds the data until it is committed, so the
        // update below has to wait.
        auto holding = std::make_unique<db::Transaction>(*other);
        QVERIFY(holding->ok());
        QObject scope; // the call below goes with this frame, run or not
        // The commit can only run if Execute keeps the event loop turning while it waits. If it
        // blocked instead, the test would reach the bound and fail.
        QTimer::singleShot(300, &scope, [&] { QVERIFY(holding->commit()); });

        r.maeNombre = "DESPUES DE ESPERAR";
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Update, r).ok());
        QCOMPARE(stored("S-0001").maeNombre, QStringLiteral("DESPUES DE ESPERAR"));
        // A wait that ends well shows no message, so the scripted message list must stay empty.
        QVERIFY(msgs.shown.isEmpty());
    }

    // Past the bound of the wait the user is told (once, by the wait) and nothing
    // is written.
    void waitIsBounded() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        AgentRecord r = completeAgent();
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, r).ok());
        AgentRecord changed = completeAgent();
        changed.maeNombre = "NO SE GRABA";
        // refusedWhileHeld holds the data through the bound and checks the refusal. The read
        // afterwards shows that the old name is still stored.
        refusedWhileHeld(data, [&] { return PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Update, changed); });
        QCOMPARE(stored("S-0001").maeNombre, r.maeNombre);
    }

    void otherModesDoNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Modes 0 and 4 are neither insert, update nor read. Both report success and write
        // nothing, so the table stays empty.
        for (qint16 mode : {qint16(0), qint16(4)}) {
            AgentRecord r = completeAgent();
            QVERIFY(PGRABAMAE_MOD::Execute(mode, r).ok());
        }
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 0);
    }
};

// The GUI-less main still creates a core application, so the event loop that the timed commit
// depends on is available.
QTEST_GUILESS_MAIN(TstAgentRecord)
#include "tst_agent_record.moc"
