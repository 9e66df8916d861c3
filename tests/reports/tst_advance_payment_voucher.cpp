// The advance-payment voucher "F-3512": its figures and its one page of two copies.

#include "report_fixture.h"
#include "reports/advance_payment_voucher.h"

using namespace report_fixture;

namespace {

// Deed A-123-2023-0 of the May 2023 declaration with voucher 45 and stamp tax 1500.
void addExampleDeed(db::Database& db) {
    support::DeedHeader h = deed("A", 123);
    h.pcabTotalSel = money("1500");
    h.extra.push_back([](db::Cursor& c) { c.set("PCabBoleta", 45); });
    QVERIFY(support::insertDeedHeader(db, h));
}

// Where the text `content` stands, as "left,top".
QStringList placesOf(const Report::PageDocument& doc, const QString& content) {
    QStringList places;
    for (const auto& op : doc.pages.value(0).ops)
        if (const auto* t = std::get_if<Report::TextOp>(&op); t && t->text == content)
            places << QStringLiteral("%1,%2").arg(t->box.left()).arg(t->box.top());
    return places;
}

} // namespace

class TstAdvancePaymentVoucher : public QObject {
    Q_OBJECT
private slots:
    void figures() {
        Fixture fx;
        addDeclaration(fx.db(), 0, money("1500"));
        addExampleDeed(fx.db());
        const auto f =
            RPAGOADELANTADO_MOD::ReadFigures(fx.db(), DeedKey::inTableOrder("S-0001", "A", 123, 2023, 0, 0));
        QVERIFY(f.found);
        QCOMPARE(f.voucher, 45);
        QCOMPARE(f.deedDate, QzDate::fromYmd(2023, 5, 10));
        QCOMPARE(f.cuit, Cuit(20123456832LL));
        QCOMPARE(f.name, QStringLiteral("ESCRIBANO DE PRUEBA"));
        QCOMPARE(f.protocol, QStringLiteral("A"));
        QCOMPARE(f.declarationMonth, 5);
        QCOMPARE(f.declarationYear, 2023);
        QCOMPARE(f.declarationSequence, 0);
        QCOMPARE(f.dueDate, QzDate::fromYmd(2023, 6, 9));
        QCOMPARE(f.amount, money("1500"));

        QVERIFY(RPAGOADELANTADO_MOD::Execute(DeedKey::inTableOrder("S-0001", "A", 123, 2023, 0, 0)) ==
                Report::Outcome::Output);
        const Report::PageDocument& doc = fx.document();
        QCOMPARE(doc.name, QStringLiteral("Pago Adelantado"));
        QCOMPARE(doc.pages.size(), 1);
        // The band is higher than the page lines and drawn whole from the top of page 1; the
        // lower copy is the upper one 453 lower, three of its titles one unit higher still.
        // Texts go font by font, each first in the upper copy, then in the lower one.
        QCOMPARE(placesOf(doc, "1500.00"), (QStringList{"252,379", "252,832", "239,406", "239,859"}));
        QCOMPARE(placesOf(doc, "F-3512"), (QStringList{"234,4", "234,456"}));
        QCOMPARE(placesOf(doc, "ESCRIBANOS PÚBLICOS"), (QStringList{"101,193", "101,645"}));
        QCOMPARE(placesOf(doc, "PAGO ANTICIPADO"), (QStringList{"110,137", "110,590"}));
        NOVAL_COMPARE_GOLDEN(support::pageListing(doc), "f3512_voucher.txt");
    }

    void missingRows() {
        Fixture fx;
        support::DeedHeader h = deed("B", 7);
        h.maeAgente = "S-0002"; // no agent record, no declaration
        QVERIFY(support::insertDeedHeader(fx.db(), h));
        const auto f =
            RPAGOADELANTADO_MOD::ReadFigures(fx.db(), DeedKey::inTableOrder("S-0002", "B", 7, 2023, 0, 0));
        QVERIFY(f.found);
        QCOMPARE(f.voucher, 0);
        QCOMPARE(f.cuit, Cuit());
        QVERIFY(f.name.isEmpty());
        QVERIFY(f.dueDate.isEmpty());
        QCOMPARE(f.declarationMonth, 5); // the period comes from the deed

        // A deed that does not exist: a document without pages, no message.
        QVERIFY(
            !RPAGOADELANTADO_MOD::ReadFigures(fx.db(), DeedKey::inTableOrder("S-0002", "B", 7, 2023, 0, 1))
                 .found);
        QVERIFY(RPAGOADELANTADO_MOD::Execute(DeedKey::inTableOrder("S-0002", "B", 7, 2023, 0, 1)) ==
                Report::Outcome::Output);
        QCOMPARE(fx.document().pages.size(), 0);
        QVERIFY(fx.msgs.shown.isEmpty());
    }

    void pdf() {
        Fixture fx;
        addDeclaration(fx.db(), 0, money("1500"));
        addExampleDeed(fx.db());
        const QString path = fx.printToPdf(
            [] {
                return RPAGOADELANTADO_MOD::Execute(DeedKey::inTableOrder("S-0001", "A", 123, 2023, 0, 0)) ==
                       Report::Outcome::Output;
            },
            "boleta.pdf");
        QVERIFY(!path.isEmpty());
        QCOMPARE(support::pdfPageCount(path), 1);
        const QString text = support::pdfText(path, 1);
        QCOMPARE(text.count("TOTAL A PAGAR POR ANTICIPADO"), 2);
        QCOMPARE(text.count("1500.00"), 4);
        for (const char* expected : {"F-3512", "PAGO ANTICIPADO", "BOLETA Nº", "45", "10/05/2023", "S-0001",
                                     "20-12345683-2", "ESCRIBANO DE PRUEBA", "123", "2023", "09/06/2023"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
};

QTEST_MAIN(TstAdvancePaymentVoucher)
#include "tst_advance_payment_voucher.moc"
