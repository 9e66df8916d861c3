// The creation of declarations: the period text and number, the look-ups of a key and
// of the next sequence, the first declaration, and the rectifying declaration with the
// copy of the previous sequence's deeds.

#include "core/messages.h"
#include "data/error_mapper.h"
#include "data/layout.h"
#include "declaration_fixture.h"
#include "declarations/declaration_creation.h"
#include "declarations/declaration_key.h"
#include "deeds/deed_fixture.h"
#include "deeds/deed_key.h"

#include <QtTest>
#include <tuple>

using namespace declaration_fixture;
using declarations::kPeriodRefused;
using declarations::kSequenceTaken;

namespace {

const QzDate kDue = QzDate::fromYmd(2023, 6, 12);

DeedKey deedKey(const QString& protocol, int number, int sequence, const QString& agent = kAgent) {
    return DeedKey::inTableOrder(agent, protocol, number, 2023, 0, qint16(sequence));
}

void addLine(db::Database& d, const DeedKey& k, int lineNumber, int annulled = 0) {
    support::DeedLine l;
    l.maeAgente = k.agent;
    l.pcabEsPro = k.protocol;
    l.pcabEsNro = k.number;
    l.pcabEsSec = k.sequence;
    l.pdetNro = lineNumber;
    l.pdetAnula = annulled;
    l.pdetImpSel = cents(1000 * lineNumber);
    l.extra.push_back([](db::Cursor& c) {
        c.set("PDetObs", "OBSERVACION");
        c.set("PDetLiqNro", 77);
        c.set("PDetExCuil", Cuit(20123456786LL));
    });
    QVERIFY(support::insertDeedLine(d, l));
}

// Every field of the row of `table` found on `index` by `key`, by name; an unset field
// is told apart ("NULL") from its empty value.
QMap<QString, QString> fieldsOf(db::Database& d, const QString& table, const QString& index,
                                const QVariantList& key) {
    db::Cursor c(d, table, index);
    QMap<QString, QString> fields;
    if (!c.find(key)) return fields;
    for (const db::FieldDef& f : db::findTable(table)->fields)
        fields[f.name.toUpper()] = c.isNull(f.name) ? QStringLiteral("NULL") : c.value(f.name).toString();
    return fields;
}

// The copy of a row of `table`: the source's fields with `changes`, an unset field
// written as the empty value of its kind.
QMap<QString, QString> expectedCopy(const QString& table, QMap<QString, QString> source,
                                    const QMap<QString, QString>& changes) {
    for (const db::FieldDef& f : db::findTable(table)->fields)
        if (source[f.name.toUpper()] == QLatin1String("NULL"))
            source[f.name.toUpper()] = db::emptyLiteral(f.kind).remove(QLatin1Char('\''));
    for (auto it = changes.begin(); it != changes.end(); ++it)
        source[it.key()] = it.value();
    return source;
}

// Declarations 0 and 1 of 2023/05 with deeds:
//   sequence 0: A 1 (two lines)
//   sequence 1: A 1 (two lines), A 2 annulled (an annulled line), B 3 with certificate,
//               printed mark, voucher and payment (one line, one parcel block),
//               A 4 whose key still carries sequence 0 (one line under that key)
//   and, with DecSec 1 but not of the period: a deed of another agent, one of 2023/06.
void buildPeriod(db::Database& d) {
    addDeclaration(d, 0);
    addDeclaration(d, 1);
    addDeed(d, {.number = 1, .sequence = 0, .total = cents(1000)});
    addLine(d, deedKey("A", 1, 0), 1);
    addLine(d, deedKey("A", 1, 0), 2);
    addDeed(d, {.number = 1, .sequence = 1, .total = cents(3000)});
    addLine(d, deedKey("A", 1, 1), 1);
    addLine(d, deedKey("A", 1, 1), 2);
    addDeed(d, {.number = 2, .sequence = 1, .total = cents(500), .annulled = true});
    addLine(d, deedKey("A", 2, 1), 1, 1);
    addDeed(d, {.protocol = "B",
                .number = 3,
                .sequence = 1,
                .total = cents(2000),
                .voucher = 12,
                .paidOn = QzDate::fromYmd(2023, 5, 30),
                .certificate = 41,
                .printed = 1});
    addLine(d, deedKey("B", 3, 1), 5);
    addCertificate(d, 41, 0);
    QVERIFY(d.exec("INSERT INTO PERPADRON (PPadNro, MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                   "PCabEsSec, PPadOperaNro) VALUES (1, 'S-0001', 'B', 3, 2023, 0, 1, 200)"));
    addDeed(d, {.number = 4, .sequence = 1, .keySequence = 0});
    addLine(d, deedKey("A", 4, 0), 1);
    addDeed(d, {.number = 9, .sequence = 1, .agent = "S-00011"});
    addDeed(d, {.number = 8, .sequence = 1, .month = 6});
}

} // namespace

class TstDeclarationCreation : public QObject {
    Q_OBJECT
private slots:
    void periodText_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("first of May") << 2023 << 5 << 0 << "2023/05-0" << 2023050;
        QTest::newRow("December") << 2023 << 12 << 0 << "2023/12-0" << 2023120;
        QTest::newRow("rectifying 3") << 2023 << 5 << 3 << "2023/05-3" << 2023053;
        QTest::newRow("December, rectifying 2") << 2023 << 12 << 2 << "2023/12-2" << 2023122;
        QTest::newRow("month 0") << 2023 << 0 << 0 << "2023/00-0" << 2023000;
        QTest::newRow("year 999: a leading blank, six digits") << 999 << 5 << 0 << " 999/05-0" << 999050;
        QTest::newRow("sequence 12 reads as 1") << 2023 << 5 << 12 << "2023/05-1" << 2023051;
        QTest::newRow("sequence 15 reads as 2") << 2023 << 5 << 15 << "2023/05-2" << 2023052;
        QTest::newRow("sequence 95 reads as 1") << 2023 << 5 << 95 << "2023/05-1" << 2023051;
    }
    void periodText() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, sequence);
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(declarations::periodText(qint16(year), qint16(month), qint16(sequence)), text);
        QCOMPARE(declarations::periodNumber(qint16(year), qint16(month), qint16(sequence)), number);
    }

    void keyExists() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        qint16 exists = 9;
        QVERIFY(PVALIDAPERIODO_MOD::Execute({kAgent, 2023, 5, 0}, exists));
        QCOMPARE(exists, qint16(0)); // an empty table
        addDeclaration(data.db(), 1);
        addDeclaration(data.db(), 0, 0, 5, "S-00011");
        QVERIFY(PVALIDAPERIODO_MOD::Execute({kAgent, 2023, 5, 0}, exists));
        QCOMPARE(exists, qint16(0)); // only another sequence, and another agent that begins with it
        QVERIFY(PVALIDAPERIODO_MOD::Execute({kAgent, 2023, 5, 1}, exists));
        QCOMPARE(exists, qint16(1));
        QVERIFY(PVALIDAPERIODO_MOD::Execute({kAgent + "   ", 2023, 5, 1}, exists));
        QCOMPARE(exists, qint16(1)); // trailing blanks do not count
    }

    void nextSequence_data() {
        QTest::addColumn<QList<int>>("sequences");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("found");
        QTest::newRow("sequences 0, 1, 2") << QList<int>{0, 1, 2} << 0 << 3 << 1;
        QTest::newRow("sequences 0 and 2 (1 deleted)") << QList<int>{0, 2} << 0 << 3 << 1;
        QTest::newRow("no declaration: the value passed + 1") << QList<int>{} << 0 << 1 << 0;
        QTest::newRow("no declaration, 4 passed") << QList<int>{} << 4 << 5 << 0;
    }
    void nextSequence() {
        QFETCH(QList<int>, sequences);
        QFETCH(int, in);
        QFETCH(int, next);
        QFETCH(int, found);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        for (int s : sequences)
            addDeclaration(data.db(), s);
        // Other periods and agents do not count.
        addDeclaration(data.db(), 7, 0, 6);
        addDeclaration(data.db(), 8, 0, 5, "S-00011");
        qint16 sequence = qint16(in), isFound = 9;
        QVERIFY(PBUSCAPERIODO_MOD::Execute(kAgent, {2023, 5}, sequence, isFound));
        QCOMPARE(int(sequence), next);
        QCOMPARE(int(isFound), found);
    }

    void firstDeclaration() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(PGRABANUEVADDJJ_MOD::Execute({kAgent, 2023, 5, 0}, kDue).ok());
        QVERIFY(PGRABANUEVADDJJ_MOD::Execute({kAgent, 2023, 12, 0}, QzDate()).ok());
        StoredDeclaration may(data.db(), 0);
        QVERIFY(may.found());
        QCOMPARE(may->text("DecPeriodo"), QString("2023/05-0"));
        QCOMPARE(may->int32("DecPeriNro"), 2023050);
        QCOMPARE(may->date("DecFecVenc"), kDue);
        // Nothing else is written: read as not presented with every total 0.
        for (const char* field : {"DecPresentada", "DecCantEsc", "DecTotalPercibido", "DecMontoDepositar"}) {
            QVERIFY2(may->isNull(field), field);
            QCOMPARE(may->int32(field), 0);
        }
        StoredDeclaration december(data.db(), 0, 12);
        QVERIFY(december.found());
        QVERIFY(december->date("DecFecVenc").isEmpty());
        // Year and month are taken as given: months 13 and 0 are stored as they are.
        QVERIFY(PGRABANUEVADDJJ_MOD::Execute({kAgent, 2023, 13, 0}, kDue).ok());
        QVERIFY(PGRABANUEVADDJJ_MOD::Execute({kAgent, 2023, 0, 0}, kDue).ok());
        QCOMPARE(StoredDeclaration(data.db(), 0, 13)->text("DecPeriodo"), QString("2023/13-0"));
        QCOMPARE(StoredDeclaration(data.db(), 0, 0)->int32("DecPeriNro"), 2023000);
        QVERIFY(PGENERARECTIF_MOD::Execute({kAgent, 2023, 13, 1}, kDue).ok());
        QVERIFY(StoredDeclaration(data.db(), 1, 13).found());
    }

    void firstDeclarationRefused_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("number");
        QTest::newRow("the key exists: another user took it") << 5 << 0 << int(kSequenceTaken);
        QTest::newRow("sequence 10: one digit only") << 6 << 10 << int(kPeriodRefused);
    }
    void firstDeclarationRefused() {
        QFETCH(int, month);
        QFETCH(int, sequence);
        QFETCH(int, number);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        QVERIFY(data.db().exec("UPDATE DECLARA SET DecCantEsc = 3"));
        const db::WriteState state =
            PGRABANUEVADDJJ_MOD::Execute({kAgent, 2023, qint16(month), qint16(sequence)}, kDue);
        QCOMPARE(state.number, number);
        QVERIFY(!state.text.isEmpty());
        QCOMPARE(declarationCount(data.db()), 1);
        QCOMPARE(StoredDeclaration(data.db(), 0)->int32("DecCantEsc"), 3);
    }

    // The copy keeps each deed as it is in every field but its sequence.
    void rectifyingCopiesThePreviousSequence() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        buildPeriod(data.db());
        QVERIFY(data.db().exec("UPDATE PERCABE SET PCabBolNLiq = NULL WHERE PCabEsNro = 2"));
        const int headersBefore = support::rowCount(data.db(), "PERCABE");
        const int linesBefore = support::rowCount(data.db(), "PERDETA");
        QMap<QString, QMap<QString, QString>> sources;
        for (const QString& pro : {QString("A"), QString("B")})
            for (int n : {1, 2, 3, 4})
                sources[pro + QString::number(n)] =
                    fieldsOf(data.db(), "PERCABE", "IPERCABE", deedKey(pro, n, n == 4 ? 0 : 1).values());

        QVERIFY(PGENERARECTIF_MOD::Execute({kAgent, 2023, 5, 2}, kDue).ok());

        // The declaration: every field written, totals 0, not presented.
        const auto declaration = fieldsOf(data.db(), "DECLARA", "IDECLARA", {kAgent, 2023, 5, 2});
        QCOMPARE(declaration.value("DECPERIODO"), QString("2023/05-2"));
        QCOMPARE(declaration.value("DECPERINRO"), QString("2023052"));
        QCOMPARE(declaration.value("DECFECVENC"), QString("2023-06-12"));
        for (auto it = declaration.begin(); it != declaration.end(); ++it)
            if (!QStringList{"MAEAGENTE", "DECANO", "DECMES", "DECSEC", "DECPERIODO", "DECPERINRO",
                             "DECFECVENC"}
                     .contains(it.key()))
                QVERIFY2(it.value() == "0", qPrintable(it.key() + " " + it.value()));

        // Four headers of sequence 1 copied: A 1, A 2 (annulled), B 3, A 4 (key sequence 0).
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), headersBefore + 4);
        const QMap<QString, QString> renumbered{{"PCABESSEC", "2"}, {"DECSEC", "2"}};
        for (const char* deed : {"A1", "A2", "B3"}) {
            const QString name = QString::fromLatin1(deed);
            QCOMPARE(fieldsOf(data.db(), "PERCABE", "IPERCABE",
                              deedKey(name.left(1), name.mid(1).toInt(), 2).values()),
                     expectedCopy("PERCABE", sources[name], renumbered));
        }
        // An unset field of the source is written as its empty value.
        QCOMPARE(fieldsOf(data.db(), "PERCABE", "IPERCABE", deedKey("A", 2, 2).values()).value("PCABBOLNLIQ"),
                 QString("0"));
        QCOMPARE(fieldsOf(data.db(), "PERCABE", "IPERCABE", deedKey("A", 4, 2).values()).value("DECSEC"),
                 QString("2"));

        // Lines: each keeps its number and differs from its source only in the sequence;
        // the deed whose key carries sequence 0 gets the lines under that key, which its
        // count and total sum.
        QCOMPARE(support::rowCount(data.db(), "PERDETA"), linesBefore + 5);
        for (const auto& [pro, number, line, sequence] :
             std::initializer_list<std::tuple<const char*, int, int, int>>{
                 {"A", 1, 1, 1}, {"A", 1, 2, 1}, {"A", 2, 1, 1}, {"B", 3, 5, 1}, {"A", 4, 1, 0}}) {
            const QVariantList source = QVariantList{line} + deedKey(pro, number, sequence).values();
            const QVariantList copy = QVariantList{line} + deedKey(pro, number, 2).values();
            QCOMPARE(fieldsOf(data.db(), "PERDETA", "IPERDETA", copy),
                     expectedCopy("PERDETA", fieldsOf(data.db(), "PERDETA", "IPERDETA", source),
                                  {{"PCABESSEC", "2"}}));
        }
        QCOMPARE(deed_fixture::rowsOf(data.db(), "PERDETA", deedKey("A", 4, 2)), 1);
        QCOMPARE(deed_fixture::rowsOf(data.db(), "PERDETA", deedKey("A", 2, 2)), 1);

        // Not copied: sequence 0, other agents and periods, parcels, certificates.
        QCOMPARE(deed_fixture::rowsOf(data.db(), "PERCABE", deedKey("A", 9, 2, "S-00011")), 0);
        QCOMPARE(data.db().scalar("SELECT COUNT(*) FROM PERCABE WHERE DecMes = 6 AND DecSec = 2").toInt(), 0);
        QCOMPARE(support::rowCount(data.db(), "PERPADRON"), 1);
        QCOMPARE(support::rowCount(data.db(), "CONSTANCIA"), 1);
        // The previous declarations stay as they were.
        QCOMPARE(sources["A1"], fieldsOf(data.db(), "PERCABE", "IPERCABE", deedKey("A", 1, 1).values()));
        QCOMPARE(deed_fixture::rowsOf(data.db(), "PERDETA", deedKey("A", 1, 0)), 2);
    }

    // Two deeds of the previous sequence that differ only in their key's sequence share the
    // key of their copies: the copy holds the header of the lower sequence and its lines,
    // none of the other's.
    void rectifyingCopiesEachHeadersOwnLines() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        addDeclaration(data.db(), 1);
        addDeed(data.db(), {.number = 5, .sequence = 1, .total = cents(1000), .keySequence = 0});
        addLine(data.db(), deedKey("A", 5, 0), 1, 1);
        addDeed(data.db(), {.number = 5, .sequence = 1, .total = cents(3000)});
        addLine(data.db(), deedKey("A", 5, 1), 1);
        addLine(data.db(), deedKey("A", 5, 1), 2);

        QVERIFY(PGENERARECTIF_MOD::Execute({kAgent, 2023, 5, 2}, kDue).ok());
        const DeedKey copy = deedKey("A", 5, 2);
        QCOMPARE(fieldsOf(data.db(), "PERCABE", "IPERCABE", copy.values()).value("PCABTOTALSEL"),
                 QString::number(cents(1000).raw()));
        QCOMPARE(deed_fixture::rowsOf(data.db(), "PERDETA", copy), 1);
        QCOMPARE(
            fieldsOf(data.db(), "PERDETA", "IPERDETA", QVariantList{1} + copy.values()).value("PDETANULA"),
            QStringLiteral("1"));
    }

    void rectifyingWithoutDeedsOrDueDate() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        addDeed(data.db(), {.number = 1, .month = 6}); // another period's deed of sequence 0
        QVERIFY(PGENERARECTIF_MOD::Execute({kAgent, 2023, 5, 1}, QzDate()).ok());
        StoredDeclaration row(data.db(), 1);
        QVERIFY(row.found());
        QVERIFY(row->date("DecFecVenc").isEmpty());
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), 1);
    }

    // The sequence must still be the period's next one when the copy runs: otherwise
    // nothing is stored or copied.
    void rectifyingRefused_data() {
        QTest::addColumn<QList<int>>("sequences");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("number");
        QTest::newRow("another user created it meanwhile")
            << QList<int>{0, 1, 2} << 5 << 2 << int(kSequenceTaken);
        QTest::newRow("another user created the next one too")
            << QList<int>{0, 1, 2, 3} << 5 << 2 << int(kSequenceTaken);
        QTest::newRow("the previous sequence was deleted") << QList<int>{0} << 5 << 2 << int(kSequenceTaken);
        QTest::newRow("no declaration of the period") << QList<int>{} << 5 << 1 << int(kSequenceTaken);
        QTest::newRow("sequence 10: one digit only")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 5 << 10 << int(kPeriodRefused);
        QTest::newRow("sequence 0 is no rectifying one") << QList<int>{} << 5 << 0 << int(kPeriodRefused);
    }
    void rectifyingRefused() {
        QFETCH(QList<int>, sequences);
        QFETCH(int, month);
        QFETCH(int, sequence);
        QFETCH(int, number);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        for (int s : sequences) {
            addDeclaration(data.db(), s, 0, month);
            addDeed(data.db(), {.number = 1, .sequence = s, .month = month});
        }
        const int declarationsBefore = declarationCount(data.db());
        const db::WriteState state =
            PGENERARECTIF_MOD::Execute({kAgent, 2023, qint16(month), qint16(sequence)}, kDue);
        QCOMPARE(state.number, number);
        QVERIFY(!state.text.isEmpty());
        QCOMPARE(declarationCount(data.db()), declarationsBefore);
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), int(sequences.size()));
    }

    // A failure half way through the copy leaves nothing behind.
    void failureHalfWayLeavesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        buildPeriod(data.db());
        const int headers = support::rowCount(data.db(), "PERCABE");
        const int lines = support::rowCount(data.db(), "PERDETA");
        failWrites(data.db(), "PERDETA", "INSERT", "NEW.PCabEsSec = 2 AND NEW.PCabEsPro = 'B'");
        const db::WriteState state = PGENERARECTIF_MOD::Execute({kAgent, 2023, 5, 2}, kDue);
        QVERIFY(!state.ok());
        QVERIFY2(state.text.contains("forced failure"), qPrintable(state.text));
        QCOMPARE(declarationCount(data.db()), 2);
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), headers);
        QCOMPARE(support::rowCount(data.db(), "PERDETA"), lines);
    }

    void anotherUserHoldingTheDataLeavesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        buildPeriod(data.db());
        auto other = data.openSecondConnection();
        QVERIFY(other);
        db::Transaction held(*other);
        QVERIFY(held.ok());
        ShortWait wait(300);
        Msg::Scripted messages;
        const db::WriteState state = PGENERARECTIF_MOD::Execute({kAgent, 2023, 5, 2}, kDue);
        QCOMPARE(state.number, int(db::ErrRecordLocked));
        held.rollback();
        QCOMPARE(declarationCount(data.db()), 2);
    }
};

QTEST_GUILESS_MAIN(TstDeclarationCreation)
#include "tst_declaration_creation.moc"
