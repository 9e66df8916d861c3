// The register's reads: the header row as described once, and the deeds of a declaration.

#include "deed_fixture.h"
#include "deeds/deed_store.h"

#include <QtTest>

using namespace deed_fixture;

class TstDeedStore : public QObject {
    Q_OBJECT
private slots:
    // Every column of the header row reads into its member: a misnamed or mistyped column
    // reads as 0 or empty and fails here.
    void headerRowReadsEveryColumn() {
        support::TempDataFolder data;
        // Bis 1 and sequence 2, so a swapped or defaulted key part shows in the key comparison.
        const DeedKey k = key(12, "B", 2022, 1, 2);
        support::DeedHeader h = header(k);
        // Every field gets its own non-zero value, so a column read into the wrong member or as 0
        // fails one comparison.
        h.decAno = 2024;
        h.decMes = 7;
        h.decSec = 3;
        h.pcabFecha = QzDate::fromYmd(2022, 4, 9);
        h.pcabTotalSel = *Money::parse("1234.56");
        h.pcabCantOper = 5;
        h.pcabAnula = "S";
        h.pcabPadNro = 31;
        h.pcabPadNom = "PEREZ JUAN";
        // Columns that DeedHeader has no member for are set directly through the cursor.
        h.extra.push_back([](db::Cursor& c) {
            c.set("PCabMes", 4);
            c.set("PCabAno", 2022);
            c.set("PCabFecGraba", QzDate::fromYmd(2024, 8, 1));
            c.set("PCabImpreso", 1);
            c.set("PCabBoleta", 77);
            c.set("PCabBolFPago", QzDate::fromYmd(2024, 8, 2));
            c.set("PCabBolNLiq", 88);
            c.set("PCabBolALiq", 2021);
            c.set("PCabNroCons", 99);
            c.set("PCabAnoCons", 2020);
            c.set("PCabPadCuit", Cuit(20300400506LL));
        });
        QVERIFY(support::insertDeedHeader(data.db(), h));

        db::Error error;
        const auto row = deed_store::readHeader(data.db(), k, error);
        QVERIFY(row);
        QCOMPARE(row->key, k);
        QCOMPARE(row->declarationYear, 2024);
        QCOMPARE(row->declarationMonth, 7);
        QCOMPARE(row->declarationSeq, 3);
        QCOMPARE(row->date, QzDate::fromYmd(2022, 4, 9));
        QCOMPARE(row->dateMonth, 4);
        QCOMPARE(row->dateYear, 2022);
        QCOMPARE(row->total, *Money::parse("1234.56"));
        QCOMPARE(row->lineCount, 5);
        // The stored "S" reads as annulled.
        QVERIFY(row->isAnnulled());
        QCOMPARE(row->storedOn, QzDate::fromYmd(2024, 8, 1));
        QCOMPARE(row->printed, 1);
        QCOMPARE(row->voucher, 77);
        QCOMPARE(row->voucherPaidOn, QzDate::fromYmd(2024, 8, 2));
        QCOMPARE(row->settlementNumber, 88);
        QCOMPARE(row->settlementYear, 2021);
        QCOMPARE(row->certificateNumber, 99);
        QCOMPARE(row->certificateYear, 2020);
        QCOMPARE(row->taxpayer, 31);
        QCOMPARE(row->cuit, Cuit(20300400506LL));
        QCOMPARE(row->name, QStringLiteral("PEREZ JUAN"));

        // An absent key gives an empty result with no error, so a missing deed is told apart from
        // a failed read.
        QVERIFY(!deed_store::readHeader(data.db(), key(13), error));
        QVERIFY(!error);
    }

    // A declaration's deeds come in key order, each with whether its certificate is annulled;
    // deeds of another sequence of the period stay out.
    void declarationDeedsInKeyOrder() {
        support::TempDataFolder data;
        // Stored out of key order: number 3, number 1, protocol B number 2, and number 1 with bis
        // 1.
        for (const DeedKey& k : {key(3), key(1), key(2, "B"), key(1, "A", 2023, 1)})
            addHeader(data.db(), k);
        support::DeedHeader other = header(key(4));
        // Deed 4 is in sequence 1 of the period, so it stays out of the sequence-0 declaration
        // read below.
        other.decSec = 1;
        QVERIFY(support::insertDeedHeader(data.db(), other));
        // Deed 3 points at certificate 5 of 2023, the only certificate stored, and that
        // certificate is annulled.
        QVERIFY(data.db().exec("UPDATE PERCABE SET PCabNroCons = 5, PCabAnoCons = 2023 WHERE PCabEsNro = 3"));
        support::Certificate annulled;
        annulled.constaNro = 5;
        annulled.constaAnu = 1;
        annulled.pcabEsNro = 3;
        QVERIFY(support::insertCertificate(data.db(), annulled));

        db::Error error;
        const deed_store::DeedsDeclaration declaration{kAgent, 2023, 5, 0};
        QList<DeedKey> keys;
        QList<bool> certificateAnnulled;
        QVERIFY(deed_store::forEachDeedOf(
            data.db(), declaration,
            [&](const deed_store::DeclarationDeed& d) {
                keys << d.key();
                certificateAnnulled << d.certificateAnnulled();
            },
            error));
        // Key order is protocol, then number, then bis: A1, A1 bis 1, A3, then B2.
        QCOMPARE(keys, (QList<DeedKey>{key(1), key(1, "A", 2023, 1), key(3), key(2, "B")}));
        // Only deed 3, whose certificate is annulled, reads true.
        QCOMPARE(certificateAnnulled, (QList<bool>{false, false, true, false}));
        // The count agrees with the four deeds visited.
        QCOMPARE(deed_store::countDeeds(data.db(), declaration, error), std::optional<int>(4));
    }
};

QTEST_GUILESS_MAIN(TstDeedStore)
#include "tst_deed_store.moc"
