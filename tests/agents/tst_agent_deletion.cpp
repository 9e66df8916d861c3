// Deleting an agent with all its data: only its rows, all or nothing.

#include "agents/agent_deletion.h"
#include "support/agents_fixtures.h"
#include "support/test_database.h"

#include <QtTest>

namespace {

const QStringList kAgentTables = {"CONSTANCIA", "DECLARA",    "PERCABE", "PERDETA",
                                  "PERPADRON",  "PERPADRON1", "ARCHIVO", "MAESTRO"};

// A parcel block of the deed `number` with `lines` parcel lines.
void addParcels(db::Database& d, const QString& agent, int number, int lines) {
    const auto setKey = [&](db::Cursor& c) {
        c.set("MaeAgente", agent);
        c.set("PCabEsPro", "A");
        c.set("PCabEsNro", number);
        c.set("PCabEsAno", 2023);
        c.set("PPadNro", 1);
    };
    db::Cursor block(d, "PERPADRON", "IPERPADRON");
    block.addNew();
    setKey(block);
    QVERIFY2(block.update(), qPrintable(block.errorText()));
    db::Cursor line(d, "PERPADRON1", "IPERPADRON11");
    for (int l = 1; l <= lines; ++l) {
        line.addNew();
        setKey(line);
        line.set("PPadLin", l);
        QVERIFY2(line.update(), qPrintable(line.errorText()));
    }
}

// The lines of the declaration file of May kept for `agent` when it was last generated.
void addFileLines(db::Database& d, const QString& agent) {
    db::Cursor c(d, "ARCHIVO", "IARCHIVO");
    for (int n : {1, 2}) {
        c.addNew();
        c.set("MaeAgente", agent);
        c.set("DecAno", 2023);
        c.set("DecMes", 5);
        c.set("DecSec", 0);
        c.set("ArchivoNro", n);
        c.set("ArchivoLin", n);
        c.set("ArchivoChar", QStringLiteral("%1|%2").arg(n).arg(agent));
        QVERIFY2(c.update(), qPrintable(c.errorText()));
    }
}

// An agent with two declarations, three deeds with five operation lines (numbered
// from `firstLine`), two certificates, a parcel block with two lines, the lines of its
// last declaration file, and a taxpayer entered for it.
void addAgentWithData(db::Database& d, const QString& agent, int firstLine, int taxpayer) {
    support::Agent a;
    a.maeAgente = agent;
    QVERIFY(support::insertAgent(d, a));
    for (int month : {4, 5}) {
        support::Declaration dec;
        dec.maeAgente = agent;
        dec.decMes = month;
        QVERIFY(support::insertDeclaration(d, dec));
    }
    int lineNumber = firstLine;
    for (int deed = 1; deed <= 3; ++deed) {
        support::DeedHeader h;
        h.maeAgente = agent;
        h.pcabEsNro = deed;
        QVERIFY(support::insertDeedHeader(d, h));
        for (int l = 0; l < (deed == 1 ? 1 : 2); ++l) {
            support::DeedLine line;
            line.maeAgente = agent;
            line.pcabEsNro = deed;
            line.pdetNro = lineNumber++;
            QVERIFY(support::insertDeedLine(d, line));
        }
    }
    for (int number : {1, 2}) {
        support::Certificate c;
        c.maeAgente = agent;
        c.constaNro = number;
        c.pcabEsNro = number;
        QVERIFY(support::insertCertificate(d, c));
    }
    addParcels(d, agent, 3, 2);
    addFileLines(d, agent);
    support::Taxpayer t;
    t.padronNro = taxpayer;
    t.maeAgente = agent;
    QVERIFY(support::insertTaxpayer(d, t));
}

// Rows of each agent table that belong to `agent`, in the order of kAgentTables.
QList<int> rowsOf(db::Database& d, const QString& agent) {
    QList<int> counts;
    for (const QString& table : kAgentTables) {
        // Only the program's own table names reach SQL here.
        counts << d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MaeAgente = ?1").arg(table), {agent})
                      .toInt();
    }
    return counts;
}

const QList<int> kFullAgent = {2, 2, 3, 5, 1, 2, 2, 1};
const QList<int> kNoRows = {0, 0, 0, 0, 0, 0, 0, 0};

} // namespace

class TstAgentDeletion : public QObject {
    Q_OBJECT
private slots:
    // "S-1" given with or without trailing blanks; "S-10" and "s-1" are other agents.
    void deletesEveryRowOfTheAgentAndNoOther_data() {
        QTest::addColumn<QString>("given");
        QTest::newRow("as stored") << "S-1";
        QTest::newRow("trailing blanks") << "S-1   ";
    }
    void deletesEveryRowOfTheAgentAndNoOther() {
        QFETCH(QString, given);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        addAgentWithData(d, "S-1", 1, 1);
        addAgentWithData(d, "S-10", 100, 2);
        addAgentWithData(d, "s-1", 200, 3);
        QCOMPARE(rowsOf(d, "S-1"), kFullAgent);

        QVERIFY(PBORRAAGENTE_MOD::Execute(given).ok());
        QCOMPARE(rowsOf(d, "S-1"), kNoRows);
        QCOMPARE(rowsOf(d, "S-10"), kFullAgent);
        QCOMPARE(rowsOf(d, "s-1"), kFullAgent);
        // The taxpayer register is shared by all agents.
        QCOMPARE(support::rowCount(d, "PADRON"), 3);
    }

    void emptyAgentNumberDeletesOnlyRowsWithoutAgent() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        addAgentWithData(d, "", 1, 1);
        addAgentWithData(d, "S-2", 100, 2);
        QVERIFY(PBORRAAGENTE_MOD::Execute(QString()).ok());
        QCOMPARE(rowsOf(d, ""), kNoRows);
        QCOMPARE(rowsOf(d, "S-2"), kFullAgent);
    }

    void agentWithoutRowsDeletesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addAgentWithData(data.db(), "S-2", 1, 1);
        QVERIFY(PBORRAAGENTE_MOD::Execute("S-3").ok());
        QCOMPARE(rowsOf(data.db(), "S-2"), kFullAgent);
    }

    // A failure at the last table (the master record) leaves every row in place.
    void failureLeavesEverything() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        addAgentWithData(d, "S-1", 1, 1);
        agents_fixtures::breakWritesOf(d, "MAESTRO", "DELETE");
        const db::WriteState s = PBORRAAGENTE_MOD::Execute("S-1");
        QVERIFY(!s.ok());
        QVERIFY(!s.text.isEmpty());
        QCOMPARE(rowsOf(d, "S-1"), kFullAgent);
    }

    // While another user holds the data the deletion waits, to a bound; then the
    // user is told and nothing is deleted.
    void waitIsBounded() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addAgentWithData(data.db(), "S-1", 1, 1);
        agents_fixtures::refusedWhileHeld(data, [] { return PBORRAAGENTE_MOD::Execute("S-1"); });
        QCOMPARE(rowsOf(data.db(), "S-1"), kFullAgent);
    }
};

QTEST_GUILESS_MAIN(TstAgentDeletion)
#include "tst_agent_deletion.moc"
