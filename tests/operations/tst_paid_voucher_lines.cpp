// A deed whose advance-payment voucher has its payment recorded keeps the total it was paid
// with, whoever asks: the store of a line and the deletion of one refuse, in their own write
// step, a line that carries collected tax (so a payment another user records while a deed
// panel stands open is seen); nothing is stored or deleted. Every other line, and every line
// of a deed whose voucher is only issued, goes through as ever.

#include "core/messages.h"
#include "deeds/deed_fixture.h"
#include "deeds/paid_voucher.h"
#include "operations/operation_lines.h"
#include "parcels/parcel_fixture.h"
#include "perceptions/line_deletion.h"

#include <QtTest>

namespace {

const QString kRefusal = QStringLiteral(
    "La Escritura tiene la Boleta de Pago Anticipado Nro. 12 pagada. No puede modificar sus Operaciones!");

} // namespace

class TstPaidVoucherLines : public QObject {
    Q_OBJECT
private slots:
    void collectedLinesOfAPaidDeedStay_data() {
        QTest::addColumn<QString>("voucher"); // "none", "issued", "paid"
        QTest::addColumn<QString>("collected");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<bool>("refused");
        QTest::newRow("paid, collected") << "paid"
                                         << "S" << 500LL << true;
        QTest::newRow("paid, collected, blanks after the mark") << "paid"
                                                                << "S " << 500LL << true;
        QTest::newRow("paid, not collected") << "paid"
                                             << "N" << 500LL << false;
        QTest::newRow("paid, collected without tax") << "paid"
                                                     << "S" << 0LL << false;
        QTest::newRow("issued, collected") << "issued"
                                           << "S" << 500LL << false;
        QTest::newRow("no voucher, collected") << "none"
                                               << "S" << 500LL << false;
    }
    void collectedLinesOfAPaidDeedStay() {
        QFETCH(QString, voucher);
        QFETCH(QString, collected);
        QFETCH(qint64, tax);
        QFETCH(bool, refused);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const DeedKey k = deed_fixture::key(40);
        support::DeedHeader h = deed_fixture::header(k);
        h.pcabCantOper = 1;
        h.pcabTotalSel = Money::fromInt(tax);
        if (voucher != QLatin1String("none"))
            h.extra.push_back([&](db::Cursor& c) {
                c.set("PCabBoleta", 12);
                if (voucher == QLatin1String("paid")) c.set("PCabBolFPago", QStringLiteral("2023-05-20"));
            });
        QVERIFY(support::insertDeedHeader(d, h));
        support::DeedLine stored = deed_fixture::withKey<support::DeedLine>(k);
        stored.pdetOperaNro = 5;
        stored.pdetPercibe = collected;
        stored.pdetImpSel = Money::fromInt(tax);
        QVERIFY(support::insertDeedLine(d, stored));
        parcel_fixture::addBlockWithLines(d, k, 1, 5, 2);

        // A second line like the first one, stored.
        operation_model::OperationLine line;
        line.deed = k;
        line.PDetOperaNro = 6;
        line.PDetPercibe = collected;
        line.PDetImpSel = Money::fromInt(tax);
        qint32 number = -1;
        const DeedWriteState store = PGRABADETALLE_MOD::Execute(line, number);
        QCOMPARE(store.ok(), !refused);
        QCOMPARE(number, refused ? -1 : 2);
        QCOMPARE(deed_fixture::rowsOf(d, "PERDETA", k), refused ? 1 : 2);

        // The first line deleted, with the parcels of its code.
        const DeedWriteState deletion = PELIMINADETALLE_MOD::Execute(k, 1);
        QCOMPARE(deletion.ok(), !refused);
        QCOMPARE(deed_fixture::marksOf(d, "PERDETA", "PDetNro", k), refused ? QList<int>{1} : QList<int>{2});
        QCOMPARE(parcel_fixture::blocksOf(d, k), refused ? QList<int>{1} : QList<int>{});
        deed_fixture::HeaderRow header(d, k); // as it was: the procedures leave it to the save
        QVERIFY(header.found());
        QCOMPARE(header->money("PCabTotalSel"), Money::fromInt(tax));

        // Each refusal says why, as the program's own, in an exclamation box.
        for (const DeedWriteState& state : {store, deletion}) {
            if (!refused) continue;
            QCOMPARE(state.number, paid_voucher::ErrVoucherPaid);
            QCOMPARE(state.text, kRefusal);
            QVERIFY(!state.failed);
            Msg::Scripted msgs;
            paid_voucher::reportLineWrite(state);
            QCOMPARE(msgs.texts(), QStringList{kRefusal});
            QCOMPARE(msgs.shown.at(0).style, Msg::OkOnly | Msg::Exclamation);
        }
    }
};

QTEST_MAIN(TstPaidVoucherLines)
#include "tst_paid_voucher_lines.moc"
