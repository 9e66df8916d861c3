// The parcel line form's rules: VIR and amount, the messages of the field exits,
// the checks of the save (from the values as they stand, never a VIR left from an
// earlier exit) and the store they lead to.

#include "parcel_fixture.h"
#include "parcels/parcel_line_rules.h"
#include "parcels/parcel_store.h"
#include "support/parcel_reads.h"

#include <QtTest>

using namespace parcel_fixture;

namespace {

Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// A line that passes every check.
const QString kValuationTooLarge =
    QStringLiteral("La Valuación Fiscal es demasiado grande. ") + Money::outOfRangeMessage();

parcels::ParcelLine completeLine() {
    parcels::ParcelLine l;
    l.registerDigit = 1;
    l.parcelNumber = 5501;
    l.unit = 0;
    l.certificate = 1;
    l.certificateDate = QzDate::fromYmd(2023, 2, 14);
    l.share = Money::fromInt(50);
    l.propertyType = QStringLiteral("R");
    l.valuation = Money::fromInt(1000);
    return l;
}

} // namespace

class TstParcelLineRules : public QObject {
    Q_OBJECT
private slots:
    void vir_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("valuation");
        QTest::addColumn<QString>("vir"); // empty: not computed
        QTest::newRow("rural") << "R"
                               << "50"
                               << "1000"
                               << "1500";
        QTest::newRow("urban") << "U"
                               << "50"
                               << "1000"
                               << "1000";
        QTest::newRow("held to four decimals") << "U"
                                               << "33.33"
                                               << "1000.01"
                                               << "666.6067";
        QTest::newRow("type with a trailing blank") << "R "
                                                    << "100"
                                                    << "10"
                                                    << "30";
        QTest::newRow("another type") << "X"
                                      << "50"
                                      << "1000"
                                      << "";
        QTest::newRow("lower case") << "r"
                                    << "50"
                                    << "1000"
                                    << "";
        // Beyond the amounts the system holds: no VIR (the exit and the save refuse it), never
        // a wrapped one.
        QTest::newRow("beyond the range") << "R"
                                          << "100"
                                          << "922337203685477"
                                          << "";
        QTest::newRow("largest that fits") << "R"
                                           << "100"
                                           << "307445734561825.8602"
                                           << "922337203685477.5806";
    }
    void vir() {
        QFETCH(QString, type);
        QFETCH(QString, share);
        QFETCH(QString, valuation);
        QFETCH(QString, vir);
        const auto got = parcels::virOf(*Money::parse(valuation), type, *Money::parse(share));
        QCOMPARE(got.has_value(), !vir.isEmpty());
        if (got) QCOMPARE(*got, *Money::parse(vir));
    }

    void amount_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount"); // empty: none (a price is needed)
        QTest::newRow("price above the VIR") << 20 << "2000"
                                             << "2000";
        QTest::newRow("price below the VIR") << 20 << "1000"
                                             << "1500";
        QTest::newRow("price equal to the VIR") << 20 << "1500"
                                                << "1500";
        QTest::newRow("no price, code 20") << 20 << "0"
                                           << "1500";
        QTest::newRow("negative price, code 20") << 20 << "-5"
                                                 << "1500";
        for (int code : {13, 17, 19, 43, 46, 48, 90, 91, 93, 103, 104, 114, 116, 155})
            QTest::addRow("no price, code %d", code) << code << "0"
                                                     << "";
        QTest::newRow("price, code 13") << 13 << "1800"
                                        << "1800";
    }
    void amount() {
        QFETCH(int, code);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        const auto got = parcels::amountOf(*Money::parse(price), m("1500"), qint16(code));
        QCOMPARE(got.has_value(), !amount.isEmpty());
        if (got) QCOMPARE(*got, *Money::parse(amount));
    }

    void fieldExits() {
        parcels::ParcelLineForm form(13);
        QCOMPARE(form.values.letter, QStringLiteral("A"));
        QCOMPARE(form.values.propertyType, QStringLiteral("R"));
        QCOMPARE(form.leaveCertificate(), QStringLiteral("Si no tiene Nro.Certificado ingrese 1"));
        form.values.certificate = 1;
        QCOMPARE(form.leaveCertificate(), QString());
        QCOMPARE(form.leaveShare(), QStringLiteral("No tiene Parte Indivisa"));
        form.values.share = m("100.01");
        QCOMPARE(form.leaveShare(), QStringLiteral("La Parte Indivisa no puede superar el 100%"));
        form.values.share = Money::fromInt(50);
        QCOMPARE(form.leaveShare(), QString());
        QCOMPARE(form.leaveValuation(), QStringLiteral("Debe Ingresar Valuación Fiscal!"));
        QVERIFY(form.values.vir.isZero());
        form.values.propertyType = QString();
        QCOMPARE(form.leaveType(), QStringLiteral("Debe ingresar R ó U"));
        form.values.valuation = Money::fromInt(1000);
        QCOMPARE(form.leaveValuation(), QStringLiteral("Debe ingresar Tipo Inmueble R ó U"));
        QVERIFY(form.values.vir.isZero());
        form.values.propertyType = QStringLiteral("R");
        QCOMPARE(form.leaveValuation(), QString());
        QCOMPARE(form.values.vir, Money::fromInt(1500));
        QVERIFY(form.values.amount.isZero()); // the amount waits for the price

        // Code 13 without a price: told, and the amount keeps what it had.
        form.values.price = Money::fromInt(2000);
        QCOMPARE(form.leavePrice(), QString());
        QCOMPARE(form.values.amount, Money::fromInt(2000));
        form.values.price = Money();
        QCOMPARE(form.leavePrice(), QStringLiteral("No tiene Precio de Operación"));
        QCOMPARE(form.values.amount, Money::fromInt(2000));

        // The VIR on screen follows the share and the type as they are left.
        form.values.share = Money::fromInt(100);
        QCOMPARE(form.leaveShare(), QString());
        QCOMPARE(form.values.vir, Money::fromInt(3000));
        form.values.propertyType = QStringLiteral("U");
        QCOMPARE(form.leaveType(), QString());
        QCOMPARE(form.values.vir, Money::fromInt(2000));
    }

    // A new line saved with nothing typed shows every refusal in order.
    void emptySaveShowsEveryRefusal() {
        parcels::ParcelLineForm form(20);
        QCOMPARE(form.checkForSave(),
                 (QStringList{"Debe Ingresar Nro. de Reg.!", "Debe Ingresar Nro. de Padrón!",
                              "Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!",
                              "Debe Ingresar Fecha de Certificado!", "Debe Ingresar Valuación Fiscal!",
                              "Impuesto Calculado no debe ser cero!", "No tiene Parte Indivisa"}));
    }

    // One value wrong in a complete line: its refusal alone.
    void saveChecks_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("refusals");
        QTest::newRow("complete") << 20 << ""
                                  << "" << QStringList{};
        QTest::newRow("register 0") << 20 << "register"
                                    << "0" << QStringList{"Debe Ingresar Nro. de Reg.!"};
        QTest::newRow("PH 0 passes") << 20 << "unit"
                                     << "0" << QStringList{};
        QTest::newRow("certificate 0")
            << 20 << "certificate"
            << "0"
            << QStringList{"Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!"};
        QTest::newRow("share 0") << 20 << "share"
                                 << "0"
                                 << QStringList{"Impuesto Calculado no debe ser cero!",
                                                "No tiene Parte Indivisa"};
        QTest::newRow("share 100 passes") << 20 << "share"
                                          << "100" << QStringList{};
        QTest::newRow("share above 100")
            << 20 << "share"
            << "100.5" << QStringList{"La Parte Indivisa no puede superar el 100%"};
        QTest::newRow("type") << 20 << "type"
                              << "X"
                              << QStringList{"Impuesto Calculado no debe ser cero!",
                                             "Debe ingresar Tipo Inmueble R ó U"};
        QTest::newRow("code 13 without a price")
            << 13 << "price"
            << "0" << QStringList{"Impuesto Calculado no debe ser cero!"};
        QTest::newRow("code 13 with a price") << 13 << "price"
                                              << "10" << QStringList{};
        QTest::newRow("valuation whose VIR is beyond the range")
            << 20 << "valuation"
            << "922337203685477" << QStringList{kValuationTooLarge, "Impuesto Calculado no debe ser cero!"};
    }
    void saveChecks() {
        QFETCH(int, code);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, refusals);
        parcels::ParcelLineForm form{qint16(code)};
        form.values = completeLine();
        const Money v = Money::parse(value).value_or(Money());
        if (field == "register") form.values.registerDigit = qint16(v.truncated());
        if (field == "unit") form.values.unit = qint16(v.truncated());
        if (field == "certificate") form.values.certificate = qint32(v.truncated());
        if (field == "share") form.values.share = v;
        if (field == "type") form.values.propertyType = value;
        if (field == "price") form.values.price = v;
        if (field == "valuation") form.values.valuation = v;
        // The valuation and the price left, as the user does: the amount is the price's.
        form.leaveValuation();
        form.leavePrice();
        QCOMPARE(form.checkForSave(), refusals);
    }

    // The amount checked is the one held: a price never left has computed none, and a line
    // loaded with its amount passes. A held amount the save would set to 0 (a VIR that
    // rounds to 0) is refused all the same.
    void saveChecksTheAmountHeld() {
        parcels::ParcelLineForm typed(20);
        typed.values = completeLine();
        typed.values.price = Money::fromInt(5000);
        QCOMPARE(typed.checkForSave(), QStringList{"Impuesto Calculado no debe ser cero!"});
        QVERIFY(typed.values.amount.isZero());

        parcels::ParcelLineForm loaded(20);
        loaded.values = completeLine();
        loaded.values.amount = Money::fromInt(700);
        QCOMPARE(loaded.checkForSave(), QStringList());
        QCOMPARE(loaded.values.amount, Money::fromInt(1500));

        parcels::ParcelLineForm tiny(20);
        tiny.values = completeLine();
        tiny.values.valuation = m("0.01");
        tiny.values.share = m("0.01");
        tiny.values.amount = Money::fromInt(700);
        QCOMPARE(tiny.checkForSave(), QStringList{"Impuesto Calculado no debe ser cero!"});
    }

    // The valuation's exit tells a VIR beyond the range, and keeps no VIR from it.
    void valuationBeyondTheRangeIsTold() {
        parcels::ParcelLineForm form(20);
        form.values = completeLine();
        QCOMPARE(form.leaveValuation(), QString());
        form.values.valuation = *Money::parse("922337203685477");
        QCOMPARE(form.leaveValuation(), kValuationTooLarge);
        QCOMPARE(form.values.vir, Money::fromInt(1500));
        QCOMPARE(form.checkForSave().value(0), kValuationTooLarge);
    }

    // The save computes VIR and amount from the values as they stand: a share
    // changed after the valuation was left, or a price taken away, counts.
    void saveNeverKeepsAStaleValue() {
        parcels::ParcelLineForm form(20);
        form.values = completeLine();
        QCOMPARE(form.leaveValuation(), QString());
        QCOMPARE(form.values.vir, Money::fromInt(1500));
        form.values.price = Money::fromInt(1600);
        QCOMPARE(form.leavePrice(), QString());
        form.values.share = Money::fromInt(100); // changed, the valuation not left again
        form.values.price = Money();             // price taken away, the price not left again
        QCOMPARE(form.checkForSave(), QStringList());
        QCOMPARE(form.values.vir, Money::fromInt(3000));
        QCOMPARE(form.values.amount, Money::fromInt(3000));

        // Code 13: an amount computed from an earlier price does not survive it; the
        // line is stored with the VIR as its amount.
        parcels::ParcelLineForm priced(13);
        priced.values = completeLine();
        priced.values.price = Money::fromInt(2000);
        QCOMPARE(priced.leavePrice(), QString());
        priced.values.price = Money();
        QCOMPARE(priced.leavePrice(), QStringLiteral("No tiene Precio de Operación"));
        QCOMPARE(priced.values.amount, Money::fromInt(2000)); // kept until the save
        QCOMPARE(priced.checkForSave(), QStringList());
        QCOMPARE(priced.values.amount, Money::fromInt(1500));
        QCOMPARE(priced.values.vir, Money::fromInt(1500));
    }

    // The save stores the checked line with what it computed; a refused one
    // stores nothing and ends with "No Graba"; "UPD" of a line that is gone
    // starts as a new line and its save is refused.
    void saveAndLoad() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(50);
        parcels::ParcelLineForm form(13);
        form.values = completeLine();
        form.values.price = Money::fromInt(1800);
        QCOMPARE(form.leavePrice(), QString());
        qint16 block = 0;
        qint16 line = 0;
        QStringList refusals;
        QVERIFY(form.save(k, block, line, refusals).ok());
        QVERIFY(refusals.isEmpty());
        QCOMPARE(block, qint16(1));
        QCOMPARE(line, qint16(1));

        parcels::ParcelLineForm reopened(13);
        QVERIFY(support::loadParcelLine(reopened, k, 1, 1));
        QCOMPARE(reopened.values.vir, Money::fromInt(1500));
        QCOMPARE(reopened.values.amount, Money::fromInt(1800));
        QCOMPARE(reopened.values.parcelNumber, 5501);

        parcels::ParcelLineForm empty(13);
        const DeedWriteState refused = empty.save(k, block, line, refusals);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.text, parcels::notStoredMessage());
        QCOMPARE(refusals.size(), 7);
        QCOMPARE(support::rowCount(data.db(), "PERPADRON1"), 1);

        parcels::ParcelLineForm gone(13);
        QVERIFY(!support::loadParcelLine(gone, k, 1, 4));
        QCOMPARE(gone.values.letter, QStringLiteral("A"));
        QCOMPARE(gone.values.propertyType, QStringLiteral("R"));
        gone.values = completeLine();
        gone.values.price = Money::fromInt(10);
        QCOMPARE(gone.leavePrice(), QString());
        block = 1;
        line = 4;
        QCOMPARE(gone.save(k, block, line, refusals).number, int(db::ErrNoCurrentRecord));
        QCOMPARE(linesOf(data.db(), k, 1), QList<int>{1});
    }
};

QTEST_GUILESS_MAIN(TstParcelLineRules)
#include "tst_parcel_line_rules.moc"
