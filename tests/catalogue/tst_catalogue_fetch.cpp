// The fetch of one catalogue entry by its code: what it hands back, in which order, and
// what it leaves untouched.

#include "catalogue/ptraenomencla.h"
#include "support/catalogue_builders.h"
#include "support/test_database.h"

#include <QtTest>

using catalogue::CatalogueEntry;

namespace {

// What the caller's variables hold before the call; any output written shows against it.
CatalogueEntry untouched() {
    CatalogueEntry e;
    e.conceptText = e.description = e.norm1 = e.norm2 = e.calculation = QStringLiteral("sin cambio");
    e.baseShare = Money::fromRaw(-7);
    e.type = -7;
    e.base = {Money::fromRaw(-7), Money::fromRaw(-7), Money::fromRaw(-7)};
    e.years.fill(e.base);
    e.realEstate = -7;
    return e;
}

// Runs the 40-argument entry with `out`'s members as the outputs, each year's three
// passed as aliquot, fixed amount, minimum (the callers' order). Gives the found flag.
qint16 execute(qint16 code, CatalogueEntry& out, db::Error* error = nullptr) {
    qint16 found = -1;
    auto& y = out.years;
    const db::Error e = PTRAENOMENCLA_MOD::Execute(
        code, out.base.aliquot, out.baseShare, out.calculation, out.conceptText, out.description,
        out.base.fixedAmount, out.base.minimum, out.norm1, out.norm2, out.type, found, y[0].aliquot,
        y[0].fixedAmount, y[0].minimum, y[1].aliquot, y[1].fixedAmount, y[1].minimum, y[2].aliquot,
        y[2].fixedAmount, y[2].minimum, y[3].aliquot, y[3].fixedAmount, y[3].minimum, y[4].aliquot,
        y[4].fixedAmount, y[4].minimum, y[5].aliquot, y[5].fixedAmount, y[5].minimum, y[6].aliquot,
        y[6].fixedAmount, y[6].minimum, y[7].aliquot, y[7].fixedAmount, y[7].minimum, y[8].aliquot,
        y[8].fixedAmount, y[8].minimum, out.realEstate);
    if (error) *error = e;
    return found;
}

} // namespace

class TstCatalogueFetch : public QObject {
    Q_OBJECT
private slots:
    void fetch_data() {
        QTest::addColumn<QList<int>>("stored"); // codes stored with sampleEntry
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("written"); // the outputs take the stored entry

        const QList<int> some{5, 7, 12};
        QTest::newRow("a stored code") << some << 7 << 1 << true;
        QTest::newRow("the first code") << some << 5 << 1 << true;
        QTest::newRow("between two codes: the next is not taken") << some << 6 << 0 << false;
        QTest::newRow("beyond the last code") << some << 13 << 0 << false;
        QTest::newRow("below the first code") << some << 1 << 0 << false;
        QTest::newRow("empty table") << QList<int>{} << 7 << 0 << false;
        QTest::newRow("9999 stored: found, nothing handed back") << QList<int>{7, 9999} << 9999 << 1 << false;
        QTest::newRow("9999 not stored") << some << 9999 << 0 << false;
        QTest::newRow("code 0 stored") << QList<int>{0, 7} << 0 << 1 << true;
        QTest::newRow("a negative code stored") << QList<int>{-3, 7} << -3 << 1 << true;
    }
    void fetch() {
        QFETCH(QList<int>, stored);
        QFETCH(int, code);
        QFETCH(int, found);
        QFETCH(bool, written);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        for (int c : stored)
            QVERIFY(support::insertEntry(data.db(), support::sampleEntry(qint16(c))));

        CatalogueEntry out = untouched();
        db::Error error;
        QCOMPARE(execute(qint16(code), out, &error), qint16(found));
        QVERIFY(!error);
        CatalogueEntry expected = written ? support::sampleEntry(qint16(code)) : untouched();
        expected.code = 0; // the code is no output
        QCOMPARE(out, expected);

        // The typed form tells the same.
        const auto r = PTRAENOMENCLA_MOD::fetch(qint16(code));
        QCOMPARE(r.found, found == 1);
        QCOMPARE(r.entry.has_value(), written);
        if (written) QCOMPARE(*r.entry, support::sampleEntry(qint16(code)));
    }

    // Each year's outputs stand as aliquot, fixed amount, minimum: positions 13, 14 and 15
    // receive OperaAlic2015, OperaFijo2015 and OperaMin2015, and so on to 2023.
    void yearsInTheCallersOrder() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const CatalogueEntry stored = support::sampleEntry(7);
        QVERIFY(support::insertEntry(data.db(), stored));
        Money alic2015, fijo2015, min2015, alic2023, fijo2023, min2023, m;
        Money baseAlic, baseShare, baseFijo, baseMin;
        QString t;
        qint16 type = 0, found = 0, inmue = 0;
        PTRAENOMENCLA_MOD::Execute(7, baseAlic, baseShare, t, t, t, baseFijo, baseMin, t, t, type, found,
                                   alic2015, fijo2015, min2015, m, m, m, m, m, m, m, m, m, m, m, m, m, m, m,
                                   m, m, m, m, m, m, alic2023, fijo2023, min2023, inmue);
        QCOMPARE(found, qint16(1));
        QCOMPARE(alic2015, Money::fromRaw(17)); // 0.0017
        QCOMPARE(fijo2015, Money::fromInt(1007));
        QCOMPARE(min2015, Money::fromInt(107));
        QCOMPARE(alic2023, Money::fromRaw(97));
        QCOMPARE(fijo2023, Money::fromInt(9007));
        QCOMPARE(min2023, Money::fromInt(907));
        QCOMPARE(baseAlic, Money::fromRaw(120));
        QCOMPARE(baseFijo, Money::fromInt(50));
        QCOMPARE(baseMin, Money::fromInt(10));
        QCOMPARE(inmue, qint16(1));
    }

    // A row stored before the yearly columns existed: those outputs are 0, the rest as stored.
    void nullYearlyColumnsReadAsZero() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::Operation o;
        o.operaNro = 30;
        o.operaInmue = 1;
        QVERIFY(support::insertOperation(data.db(), o));
        QCOMPARE(data.db().scalar("SELECT OPERAALIC2019 IS NULL FROM OPERA").toInt(), 1);

        CatalogueEntry out = untouched();
        QCOMPARE(execute(30, out), qint16(1));
        QCOMPARE(out.conceptText, o.operaConcepto);
        QCOMPARE(out.base.aliquot, o.operaAlic);
        QCOMPARE(out.realEstate, qint16(1));
        QCOMPARE(out.norm1, QString());
        for (const auto& y : out.years)
            QCOMPARE(y, catalogue::Rates());
    }

    // A table that cannot be read is reported to the caller, with nothing written.
    void unreadableTableIsReported() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(data.db().exec("DROP TABLE OPERA"));
        data.db().schemaChanged();
        CatalogueEntry out = untouched();
        db::Error error;
        QCOMPARE(execute(7, out, &error), qint16(0));
        QVERIFY(error);
        QCOMPARE(out, untouched());
        QVERIFY(PTRAENOMENCLA_MOD::fetch(7).error);
    }
};

QTEST_GUILESS_MAIN(TstCatalogueFetch)
#include "tst_catalogue_fetch.moc"
