// The store and the read of a deed's operation lines: numbering, every value in
// its field, failures reported, two users on one deed.

#include "core/messages.h"
#include "data/error_mapper.h"
#include "deeds/deed_fixture.h"
#include "operations/model/code_rules.h"
#include "operations/operation_lines.h"

#include <QTimer>
#include <QtTest>

using namespace deed_fixture;

using operation_model::OperationLine;

namespace {

// A line of the deed with a value in every field the store writes.
OperationLine fullLine(const DeedKey& deed) {
    // Every field gets its own non-zero value, so a value dropped or written to the wrong column
    // shows up in the field-by-field comparisons of storesEveryValue.
    OperationLine l;
    l.deed = deed;
    l.PDetOperaNro = 140;
    l.PDetOperaDesc = QStringLiteral("LOCACION DE INMUEBLES");
    // For any code but the free operation the store replaces this text: storesEveryValue expects a
    // single blank in the row and, after the call, in the caller's line too.
    l.PDetOperaCalc = QStringLiteral("texto que no se guarda");
    l.PDetTipo = 3;
    l.PDetAlic = Money::fromRaw(12500); // 1.25 %
    l.PDetSujeto = 4;
    l.PDetProvin = QStringLiteral("S");
    l.PDetFecInst = QzDate::fromYmd(2023, 5, 2);
    l.PDetFecVen = QzDate::fromYmd(2023, 5, 24);
    l.PDetValFis = Money::fromRaw(1234567);
    l.PDetCantAno = 3;
    l.PDetMasDe = 1;
    l.PDetBImp = Money::fromRaw(7654321);
    l.PDetImpCalc = Money::fromRaw(95679);
    l.PDetTipExe = 1;
    l.PDetPorExe = Money::fromInt(50);
    l.PDetImpSel = Money::fromRaw(47840);
    l.PDetPercibe = QStringLiteral("N");
    l.PDetNoPerc = 4;
    // This comes after PDetNoPerc because the reason picks the pair: with reason 4, as here,
    // 15/2023 goes to PDetLiqNro/PDetLiqAno, and with reason 2 to the plan pair. So it must be
    // called again whenever the reason changes, as storesEveryValue does.
    l.setLiquidationOrPlan(15, 2023);
    l.PDetImpDeu = Money::fromRaw(47840);
    l.PDetObs = QStringLiteral("ESCRIBANA DE OTRA JURISDICCION");
    l.PDetExCuil = Cuit(27111222333LL);
    l.PDetResNro = 812;
    l.PDetResAno = 2022;
    return l;
}

// Every value of a line as one text, to compare two lines.
QString valuesOf(const OperationLine& l) {
    // Money is written with four decimals and dates in their storage form, so one QCOMPARE covers
    // the whole line and a mismatch prints both texts. The fields fullLine leaves unset (PDetNro,
    // PDetAnula, PDetFecRes, PDetPerDes, PDetPerHas) are included, so their defaults are compared
    // too.
    return QStringList{l.deed.toString(),
                       QString::number(l.PDetNro),
                       QString::number(l.PDetOperaNro),
                       l.PDetOperaDesc,
                       l.PDetOperaCalc,
                       QString::number(l.PDetTipo),
                       l.PDetAlic.toString(4),
                       QString::number(l.PDetSujeto),
                       l.PDetProvin,
                       l.PDetFecInst.toStorage(),
                       l.PDetFecVen.toStorage(),
                       l.PDetValFis.toString(4),
                       QString::number(l.PDetCantAno),
                       QString::number(l.PDetMasDe),
                       l.PDetBImp.toString(4),
                       l.PDetImpCalc.toString(4),
                       QString::number(l.PDetTipExe),
                       l.PDetPorExe.toString(4),
                       l.PDetImpSel.toString(4),
                       l.PDetPercibe,
                       QString::number(l.PDetNoPerc),
                       QString::number(l.PDetLiqNro),
                       QString::number(l.PDetLiqAno),
                       QString::number(l.PDetPlanNro),
                       QString::number(l.PDetPlanAno),
                       l.PDetImpDeu.toString(4),
                       l.PDetObs,
                       QString::number(l.PDetExCuil.number()),
                       QString::number(l.PDetResNro),
                       QString::number(l.PDetResAno),
                       QString::number(l.PDetAnula),
                       l.PDetFecRes.toStorage(),
                       QString::number(l.PDetPerDes),
                       QString::number(l.PDetPerHas)}
        .join(QLatin1Char('|'));
}

// The line numbers stored for the deed, ascending.
QList<int> lineNumbers(db::Database& d, const DeedKey& k) {
    // The filter covers all six key columns, so lines stored under the neighbouring keys of the
    // numbering test are not counted.
    db::Statement st(d, "SELECT PDetNro FROM PERDETA WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND "
                        "PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6 "
                        "ORDER BY PDetNro");
    // k.values() must give the six key parts in the order of ?1 to ?6.
    st.bindAll(k.values());
    QList<int> numbers;
    while (st.next())
        numbers << int(st.int64(0));
    return numbers;
}

} // namespace

// The store and read calls take no database argument, yet each test finds their rows through its
// own TempDataFolder's db(). So they work on the database that folder opens, fresh for each test.
class TstOperationLines : public QObject {
    Q_OBJECT
private slots:
    // The new line is one above the deed's highest: gaps below it stay, the
    // highest freed is given again, other deeds and keys do not count.
    void numbering_data() {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("elsewhere"); // lines of the same number under neighbouring keys
        QTest::addColumn<int>("expected");
        QTest::newRow("empty table") << QList<int>{} << QList<int>{} << 1;
        QTest::newRow("first line of the deed") << QList<int>{} << QList<int>{9} << 1;
        QTest::newRow("after 1, 2, 3") << QList<int>{1, 2, 3} << QList<int>{7} << 4;
        // With 1 and 3 stored, the highest is 3, so the new line is 4 and the gap at 2 is not
        // filled.
        QTest::newRow("2 deleted") << QList<int>{1, 3} << QList<int>{} << 4;
        // With 1 and 2 stored, the freed 3 is given again, and a 5 under neighbouring keys does
        // not raise it.
        QTest::newRow("3 deleted") << QList<int>{1, 2} << QList<int>{5} << 3;
        QTest::newRow("only line 0") << QList<int>{0} << QList<int>{} << 1;
    }
    void numbering() {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, elsewhere);
        QFETCH(int, expected);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = key(30);
        for (int n : stored)
            deed_fixture::addLine(d, k, n);
        // Each neighbouring key differs from key(30) in one argument only. If the numbering
        // ignored any one key column, the row with 9 elsewhere would give 10 instead of 1.
        for (const DeedKey& other :
             {key(31), key(30, "B"), key(30, "A", 2022), key(30, "A", 2023, 1), key(30, "A", 2023, 0, 1)})
            for (int n : elsewhere)
                deed_fixture::addLine(d, other, n);

        OperationLine line = fullLine(k);
        // Starting at -1 means a call that never sets the number fails the comparison, whatever
        // the expected value.
        qint32 number = -1;
        QVERIFY(PGRABADETALLE_MOD::Execute(line, number).ok());
        QCOMPARE(number, expected);
        // This checks that the number reported is the one a stored row actually carries.
        QVERIFY(lineNumbers(d, k).contains(expected));
    }

    // A deed whose stored agent carries trailing blanks is the same deed.
    void agentWithTrailingBlanksCounts() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        deed_fixture::addLine(data.db(), key(30), 4);
        OperationLine line = fullLine(DeedKey::inTableOrder(kAgent + "   ", "A ", 30, 2023, 0, 0));
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        QCOMPARE(lineNumbers(data.db(), key(30)), (QList<int>{4, 5}));
    }

    void storesEveryValue_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("calcStored");
        QTest::addColumn<bool>("plan");
        // Reason 4 puts 15/2023 in the liquidation fields and reason 2 in the plan fields. With
        // code 140 the calculation text is stored as one blank; only the free-operation row keeps
        // its own text.
        QTest::newRow("liquidation") << 140 << 4 << " " << false;
        QTest::newRow("payment plan") << 140 << 2 << " " << true;
        QTest::newRow("free operation keeps its text") << 9999 << 1 << "1 % sobre el monto" << false;
    }
    void storesEveryValue() {
        QFETCH(int, code);
        QFETCH(int, reason);
        QFETCH(QString, calcStored);
        QFETCH(bool, plan);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Every part of this key differs from the defaults, so the find below succeeds only if
        // each key column was written as given.
        const DeedKey k = key(12, "E", 2023, 2, 1);
        OperationLine line = fullLine(k);
        line.PDetOperaNro = qint16(code);
        line.PDetNoPerc = qint16(reason);
        line.setLiquidationOrPlan(15, 2023); // the pair the reason names
        // Only the free operation gets the text expected back. For other codes fullLine's text
        // stays on the line, and the store must replace it.
        if (code == operation_model::kFreeOperation) line.PDetOperaCalc = calcStored;
        // The copy is taken before the store, since the store writes into line: its PDetOperaCalc
        // is checked just after.
        const OperationLine given = line;
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        QCOMPARE(line.PDetOperaCalc, calcStored); // the caller's value too

        // The find gives the line number first, then the six key values. The number is 1 because
        // the deed had no lines.
        db::Cursor c(data.db(), "PERDETA", "IPERDETA");
        QVERIFY(c.find(QVariantList{1} + k.values()));
        QCOMPARE(c.int16("PDetOperaNro"), qint16(code));
        QCOMPARE(c.text("PDetOperaDesc"), given.PDetOperaDesc);
        QCOMPARE(c.text("PDetOperaCalc"), calcStored);
        QCOMPARE(c.int16("PDetTipo"), given.PDetTipo);
        QCOMPARE(c.money("PDetAlic"), given.PDetAlic);
        QCOMPARE(c.int16("PDetSujeto"), given.PDetSujeto);
        QCOMPARE(c.text("PDetProvin"), given.PDetProvin);
        QCOMPARE(c.date("PDetFecInst"), given.PDetFecInst);
        QCOMPARE(c.date("PDetFecVen"), given.PDetFecVen);
        QCOMPARE(c.money("PDetValFis"), given.PDetValFis);
        QCOMPARE(c.int16("PDetCantAno"), given.PDetCantAno);
        QCOMPARE(c.int16("PDetMasDe"), given.PDetMasDe);
        QCOMPARE(c.money("PDetBImp"), given.PDetBImp);
        QCOMPARE(c.money("PDetImpCalc"), given.PDetImpCalc);
        QCOMPARE(c.int16("PDetTipExe"), given.PDetTipExe);
        QCOMPARE(c.money("PDetPorExe"), given.PDetPorExe);
        QCOMPARE(c.money("PDetImpSel"), given.PDetImpSel);
        QCOMPARE(c.text("PDetPercibe"), given.PDetPercibe);
        QCOMPARE(c.int16("PDetNoPerc"), qint16(reason));
        QCOMPARE(c.int32("PDetLiqNro"), plan ? 0 : 15);
        QCOMPARE(c.int16("PDetLiqAno"), qint16(plan ? 0 : 2023));
        QCOMPARE(c.int32("PDetPlanNro"), plan ? 15 : 0);
        QCOMPARE(c.int16("PDetPlanAno"), qint16(plan ? 2023 : 0));
        QCOMPARE(c.money("PDetImpDeu"), given.PDetImpDeu);
        QCOMPARE(c.text("PDetObs"), given.PDetObs);
        QCOMPARE(c.cuit("PDetExCuil"), given.PDetExCuil);
        QCOMPARE(c.int32("PDetResNro"), 812);
        QCOMPARE(c.int16("PDetResAno"), qint16(2022));
        // The fields the store does not write must stay NULL, not zero or empty.
        for (const char* empty : {"PDetAnula", "PDetFecRes", "PDetPerDes", "PDetPerHas"})
            QVERIFY2(c.isNull(empty), empty);

        // The read gives the same values back, with the line's number.
        OperationLine read;
        QVERIFY(PTRAEPERCEDETA_MOD::Execute(k, 1, read));
        OperationLine expected = given;
        // The read must match what was given, apart from the stored calculation text and the
        // number 1. That includes the fields left NULL, which must come back as OperationLine's
        // defaults.
        expected.PDetOperaCalc = calcStored;
        expected.PDetNro = 1;
        QCOMPARE(valuesOf(read), valuesOf(expected));
    }

    // A line that is not there, or a deed of another key, leaves the caller's values.
    void readOfAMissingLineChangesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        for (int n : {1, 2, 3})
            deed_fixture::addLine(data.db(), key(8), n);
        OperationLine line;
        line.PDetOperaDesc = QStringLiteral("SIN CAMBIO");
        line.PDetImpSel = Money::fromInt(7);
        for (const DeedKey& k : {key(8), key(8, "A", 2023, 0, 1)}) {
            QVERIFY(!PTRAEPERCEDETA_MOD::Execute(k, k.sequence ? 1 : 7, line));
            QCOMPARE(line.PDetOperaDesc, QStringLiteral("SIN CAMBIO"));
            QCOMPARE(line.PDetImpSel, Money::fromInt(7));
        }
        db::Error error;
        // When the line is found, the error out-parameter stays unset and the line is filled. 100
        // is the code addLine stores.
        QVERIFY(PTRAEPERCEDETA_MOD::Execute(key(8), 2, line, &error));
        QVERIFY(!error);
        QCOMPARE(line.PDetOperaNro, qint16(100));
    }

    // A store the engine refuses is told, and nothing is written.
    void failedStoreIsReported() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // The trigger aborts every insert into PERDETA, so the store meets an engine error on its
        // write.
        QVERIFY(data.db().exec("CREATE TRIGGER broken BEFORE INSERT ON PERDETA "
                               "BEGIN SELECT RAISE(ABORT, 'broken'); END"));
        OperationLine line = fullLine(key(1));
        // The 42 must survive: a failed store leaves the caller's number unchanged.
        qint32 number = 42;
        const DeedWriteState s = PGRABADETALLE_MOD::Execute(line, number);
        QVERIFY(!s.ok());
        QVERIFY(!s.text.isEmpty());
        QCOMPARE(number, 42);
        QCOMPARE(support::rowCount(data.db(), "PERDETA"), 0);
    }

    // Another user stores line 1 of the same deed while holding the database for
    // writing: the store waits for it and numbers above it.
    void twoUsersNeverShareALineNumber() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        auto other = data.openSecondConnection();
        QVERIFY(other);
        auto holding = std::make_unique<db::Transaction>(*other);
        QVERIFY(holding->ok());
        support::DeedLine theirs = withKey<support::DeedLine>(key(5));
        QVERIFY(support::insertDeedLine(*other, theirs));
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(300, &scope, [&] { QVERIFY(holding->commit()); });

        OperationLine line = fullLine(key(5));
        qint32 number = 0;
        QVERIFY(PGRABADETALLE_MOD::Execute(line, number).ok());
        QCOMPARE(number, 2);
        QCOMPARE(lineNumbers(data.db(), key(5)), (QList<int>{1, 2}));
        // No message is shown while the store waits for the other connection.
        QVERIFY(msgs.shown.isEmpty());
    }
};

// This runs the tests on a QCoreApplication, whose event loop lets the timer in
// twoUsersNeverShareALineNumber fire.
QTEST_GUILESS_MAIN(TstOperationLines)
#include "tst_operation_lines.moc"
