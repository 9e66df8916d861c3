// The declarations' store: a stored row read back member by member, the periods of one
// agent, and the file lines of one declaration replaced without touching another's.

#include "declaration_fixture.h"
#include "declarations/declaration_store.h"

#include <QtTest>

using namespace declaration_fixture;
namespace store = declarations::store;

namespace {

// A declaration of `agent` for the period, with its period text and number.
void addPeriod(db::Database& d, const QString& agent, int year, int month, int sequence) {
    // Built field by field; the extra callbacks set columns the struct has no member for, here the
    // period text and number made by the declarations helpers.
    support::Declaration dec;
    dec.maeAgente = agent;
    dec.decAno = year;
    dec.decMes = month;
    dec.decSec = sequence;
    dec.extra.push_back([=](db::Cursor& c) {
        c.set("DecPeriodo", declarations::periodText(qint16(year), qint16(month), qint16(sequence)));
        c.set("DecPeriNro", int(declarations::periodNumber(qint16(year), qint16(month), qint16(sequence))));
    });
    // QVERIFY inside a void helper returns from the helper only; the calling test goes on.
    QVERIFY(support::insertDeclaration(d, dec));
}

// Collects "number period" texts in the order forEachPeriodOf calls back; a failure replaces the
// list with one "error: " entry, so a comparison prints it.
QStringList periodsOf(db::Database& d, const QString& agent) {
    QStringList periods;
    db::Error error;
    if (!store::forEachPeriodOf(
            d, agent,
            [&periods](qint32 number, const QString& period) {
                periods << QStringLiteral("%1 %2").arg(number).arg(period);
            },
            error))
        return {QStringLiteral("error: ") + error.text};
    return periods;
}

QStringList fileLinesOf(db::Database& d, const declarations::DeclarationKey& key) {
    db::Error error;
    // Each line becomes "type|text"; a failed read becomes a single "error: " entry.
    const auto lines = store::readFileLines(d, key, 0, error);
    if (!lines) return {QStringLiteral("error: ") + error.text};
    QStringList texts;
    for (const store::FileLine& line : *lines)
        texts << QStringLiteral("%1|%2").arg(line.type).arg(line.text);
    return texts;
}

} // namespace

class TstDeclarationStore : public QObject {
    Q_OBJECT
private slots:
    // Every column lands in its own member: each holds a value no other column holds.
    void rowReadsEveryColumn() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::Declaration dec;
        // Due date and mark are struct members; every other column goes through extra.
        dec.decFecVenc = QzDate::fromYmd(2023, 6, 12);
        dec.decPresentada = 1;
        dec.extra.push_back([](db::Cursor& c) {
            c.set("DecPeriodo", QStringLiteral("2023/05-0"));
            // 2023050 has the form periodNumber gives for 2023/05-0, as the periods below show.
            c.set("DecPeriNro", 2023050);
            c.set("DecCantEsc", 11);
            c.set("DecCantEscAnu", 12);
            c.set("DecCantPagosAdelan", 13);
            c.set("DecConsEmitidas", 14);
            c.set("DecConsAnuladas", 15);
            c.set("DecNroConsP", 16);
            c.set("DecNroConsU", 17);
            c.set("DecEscNroP", 18);
            c.set("DecEscNroU", 19);
            c.set("DecTotalPercibido", cents(101));
            c.set("DecPagosAdelan", cents(102));
            c.set("DecMontoDepositar", cents(103));
            c.set("DecMontoPagado", cents(104));
        });
        QVERIFY(support::insertDeclaration(data.db(), dec));

        db::Error error;
        const auto row = store::readDeclaration(data.db(), {kAgent, 2023, 5, 0}, error);
        QVERIFY2(row, qPrintable(error.text));
        QCOMPARE(row->key.agent, kAgent);
        QCOMPARE(row->period, QStringLiteral("2023/05-0"));
        QCOMPARE(row->periodNumber, 2023050);
        QCOMPARE(row->dueDate, QzDate::fromYmd(2023, 6, 12));
        QCOMPARE(row->presented, qint16(1));
        // The totals are compared as a whole with ==; each member has a distinct value, so a
        // column read into the wrong member fails.
        store::DeclarationTotals expected;
        expected.deeds = 11;
        expected.annulledDeeds = 12;
        expected.paidVouchers = 13;
        expected.certificates = 14;
        expected.annulledCertificates = 15;
        expected.firstCertificate = 16;
        expected.lastCertificate = 17;
        expected.firstDeed = 18;
        expected.lastDeed = 19;
        expected.collected = cents(101);
        expected.paidInAdvance = cents(102);
        expected.toDeposit = cents(103);
        expected.paid = cents(104);
        QVERIFY(row->totals == expected);

        // A key with no row gives an empty result and leaves the error unset: absence is not a
        // failure.
        QVERIFY(!store::readDeclaration(data.db(), {kAgent, 2023, 5, 1}, error));
        QVERIFY(!error);
    }

    void periodsOfOneAgent_data() {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QStringList>("periods");
        // Each entry is the period number then its text, in key order: 2022/12 before 2023/05,
        // sequence 0 before 1.
        const QStringList own{"2022120 2022/12-0", "2023050 2023/05-0", "2023051 2023/05-1"};
        QTest::newRow("in key order") << "S-0001" << own;
        // The agent is matched with its trailing blanks dropped.
        QTest::newRow("trailing blanks do not count") << "S-0001   " << own;
        QTest::newRow("an agent without declarations") << "S-0003" << QStringList();
    }
    void periodsOfOneAgent() {
        QFETCH(QString, agent);
        QFETCH(QStringList, periods);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Inserted out of key order; S-00011 and S-0002 must never appear among S-0001's periods.
        addPeriod(data.db(), "S-0001", 2023, 5, 1);
        addPeriod(data.db(), "S-0001", 2022, 12, 0);
        addPeriod(data.db(), "S-0001", 2023, 5, 0);
        addPeriod(data.db(), "S-00011", 2023, 1, 0); // an agent whose number starts like ours
        addPeriod(data.db(), "S-0002", 2021, 1, 0);
        QCOMPARE(periodsOf(data.db(), agent), periods);
    }

    // Replacing one declaration's lines leaves the lines of the agent's other declarations.
    void fileLinesOfOneDeclaration() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Two declarations of the same agent and period that differ only in sequence.
        const declarations::DeclarationKey first{kAgent, 2023, 5, 0};
        const declarations::DeclarationKey rectifying{kAgent, 2023, 5, 1};
        db::Error error;
        // Lines are given as type and text pairs.
        QVERIFY(store::replaceFileLines(data.db(), first, {{1, "a"}, {2, "b"}, {5, "c"}}, error));
        QVERIFY(store::replaceFileLines(data.db(), rectifying, {{1, "r"}}, error));
        // Replacing the first declaration's lines drops its old three entirely: only 6 and 7
        // remain, and the rectifying declaration keeps its own line.
        QVERIFY(store::replaceFileLines(data.db(), first, {{6, "x"}, {7, "y"}}, error));
        QCOMPARE(fileLinesOf(data.db(), first), (QStringList{"6|x", "7|y"}));
        QCOMPARE(fileLinesOf(data.db(), rectifying), QStringList{"1|r"});
    }
};

QTEST_GUILESS_MAIN(TstDeclarationStore)
#include "tst_declaration_store.moc"
