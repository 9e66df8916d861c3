// The sworn declaration form "F-3510": its figures (protocol counts walked from the deeds,
// first and rectifying declarations, no movement, advance payments, a missing declaration)
// and its pages.

#include "report_fixture.h"
#include "reports/sworn_declaration.h"

using namespace report_fixture;

namespace {

// Today for the figures (a function: a date is not built before the program starts).
QzDate today() {
    // ReadFigures takes this date as an argument. The expected "CENTRO, 05/06/23" place and date
    // is built from it.
    return QzDate::fromYmd(2023, 6, 5);
}

// "A:5" protocol and number; then optional ":S" annulled, ":m" declaration month, ":s"
// sequence, ":agent" ("A:9:::1" is deed A-9 of sequence 1).
support::DeedHeader parseDeed(const QString& text) {
    // The text must hold at least the protocol and number fields. The later fields are read with
    // value(), so missing ones come back empty and keep the deed's defaults.
    const QStringList f = text.split(':');
    support::DeedHeader h = deed(f[0], f[1].toInt());
    h.pcabAnula = f.value(2);
    if (!f.value(3).isEmpty()) h.decMes = f[3].toInt();
    // The sequence is written both to the declaration sequence and to the deed's own sequence, so
    // that the deed lies under that declaration.
    if (!f.value(4).isEmpty()) h.decSec = h.pcabEsSec = f[4].toInt();
    if (!f.value(5).isEmpty()) h.maeAgente = f[5];
    return h;
}

QString figures(const RDDJJ_MOD::ProtocolFigures& p) {
    // The format is first/last/count/annulled; a protocol with no deeds prints "0/0/0/0".
    return QStringLiteral("%1/%2/%3/%4").arg(p.first).arg(p.last).arg(p.count).arg(p.annulled);
}

// A deed with an advance-payment voucher: number, voucher, amount, payment date (empty: unpaid).
support::DeedHeader withVoucher(int number, int voucher, const char* amount, QzDate paid,
                                const QString& annul = {}) {
    support::DeedHeader h = deed("A", number);
    h.pcabTotalSel = money(amount);
    h.pcabAnula = annul;
    // An unpaid voucher (empty date) gets settlement 0/0. A paid one gets number 7000 + voucher
    // and year 2023, so voucher 45 shows as 7045/2023.
    h.extra.push_back([=](db::Cursor& c) {
        c.set("PCabBoleta", voucher);
        c.set("PCabBolFPago", paid);
        c.set("PCabBolNLiq", paid.isEmpty() ? 0 : 7000 + voucher);
        c.set("PCabBolALiq", paid.isEmpty() ? 0 : 2023);
    });
    return h;
}

} // namespace

class TstSwornDeclaration : public QObject {
    Q_OBJECT
private slots:
    // An annulled deed still sets first and last and is counted, so A5, A7 annulled and A6 give
    // 5/7/3/1. In the second row only A:3 matches month 5, sequence 0 and agent S-0001. A mark of
    // "S" followed by blanks counts as annulled, while "N" does not.
    void protocolCounts_data() {
        QTest::addColumn<QStringList>("deeds");
        QTest::addColumn<QStringList>("expected"); // A, B, E as first/last/count/annulled
        const QString zero = "0/0/0/0";
        QTest::newRow("no deeds") << QStringList{} << QStringList{zero, zero, zero};
        QTest::newRow("5, 7 and 6, 7 annulled")
            << QStringList{"A:5", "A:7:S", "A:6"} << QStringList{"5/7/3/1", zero, zero};
        QTest::newRow("other month, sequence and agent passed over wherever they lie")
            << QStringList{"A:1::4", "A:3", "A:9:::1", "A:2:::0:S-0000", "A:4::6"}
            << QStringList{"3/3/1/0", zero, zero};
        QTest::newRow("each protocol its own row")
            << QStringList{"E:4:S", "B:10", "A:8", "B:2"} << QStringList{"8/8/1/0", "2/10/2/0", "4/4/1/1"};
        QTest::newRow("annulled mark with trailing blanks; other marks not annulled")
            << QStringList{"B:1:S  ", "B:2:N"} << QStringList{zero, "1/2/2/1", zero};
    }
    void protocolCounts() {
        QFETCH(QStringList, deeds);
        QFETCH(QStringList, expected);
        Fixture fx;
        for (const QString& d : deeds)
            QVERIFY(support::insertDeedHeader(fx.db(), parseDeed(d)));
        db::Error error;
        // The result rows are read in the order A, B, E. The error object must stay unset for the
        // counts to be trusted.
        const auto counted = RDDJJ_MOD::CountProtocols(fx.db(), {"S-0001", 2023, 5, 0}, error);
        QVERIFY(!error);
        QCOMPARE((QStringList{figures(counted[0]), figures(counted[1]), figures(counted[2])}), expected);
    }

    // Sequence 0 is "Original" with empty sequence text; any other sequence is "Rectificativa"
    // with the number printed whole. No movement holds only for a first declaration whose deposit
    // is zero or negative: 0.01 clears it, and a rectifying one with 0 keeps it false. The first A
    // deed is the lowest counted (5) for a first declaration and the stored DecEscNroP (3) for a
    // rectifying one.
    void firstAndRectifying_data() {
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("presentation");
        QTest::addColumn<QString>("sequenceText");
        QTest::addColumn<bool>("noMovement");
        QTest::addColumn<int>("firstA");
        QTest::newRow("first, amount due") << 0 << "100.00"
                                           << "Original"
                                           << "" << false << 5;
        QTest::newRow("first, 0.01") << 0 << "0.01"
                                     << "Original"
                                     << "" << false << 5;
        QTest::newRow("first, nothing due") << 0 << "0"
                                            << "Original"
                                            << "" << true << 5;
        QTest::newRow("first, negative") << 0 << "-3.50"
                                         << "Original"
                                         << "" << true << 5;
        QTest::newRow("rectifying, nothing due") << 1 << "0"
                                                 << "Rectificativa"
                                                 << "1" << false << 3;
        QTest::newRow("rectifying 12 printed whole") << 12 << "10"
                                                     << "Rectificativa"
                                                     << "12" << false << 3;
    }
    void firstAndRectifying() {
        QFETCH(int, sequence);
        QFETCH(QString, deposit);
        QFETCH(QString, presentation);
        QFETCH(QString, sequenceText);
        QFETCH(bool, noMovement);
        QFETCH(int, firstA);
        Fixture fx;
        addDeclaration(fx.db(), sequence, *Money::parse(deposit), Money(), [](db::Cursor& c) {
            c.set("DecEscNroP", 3); // stored first deed number, not the lowest counted one
            c.set("DecNroConsP", 11);
            c.set("DecNroConsU", -1);
            c.set("DecConsEmitidas", 4);
            c.set("DecConsAnuladas", 2);
        });
        // Deed 6 is inserted before 5, so the first number comes from counting, not insertion
        // order.
        for (int n : {6, 5})
            QVERIFY(support::insertDeedHeader(fx.db(), deed("A", n, sequence)));
        const auto f = RDDJJ_MOD::ReadFigures(fx.db(), {"S-0001", 2023, 5, qint16(sequence)}, today());
        QVERIFY(f.found && f.identification);
        QCOMPARE(f.presentation, presentation);
        QCOMPARE(f.sequenceText, sequenceText);
        QCOMPARE(f.noMovement, noMovement);
        QCOMPARE(f.protocols[0].first, firstA);
        QCOMPARE(f.protocols[0].last, 6);
        QCOMPARE(f.firstCertificate, 11);
        QCOMPARE(f.lastCertificate,
                 sequence == 0 ? -1 : 0); // a rectifying one prints no negative last number
        QCOMPARE(f.certificatesIssued, 4);
        QCOMPARE(f.certificatesAnnulled, 2); // the stored figure, whatever the deeds say
        QCOMPARE(f.name, QStringLiteral("ESCRIBANO DE PRUEBA"));
        QCOMPARE(f.registry, 45);
        QCOMPARE(f.placeAndDate, QStringLiteral("CENTRO, 05/06/23"));
        QCOMPARE(f.dueDate, QzDate::fromYmd(2023, 6, 9));
    }

    void advancePayments_data() {
        QTest::addColumn<QString>("advance");
        QTest::addColumn<bool>("vouchers");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<QStringList>("lines");
        // Entries follow deed number although the vouchers are inserted as 4, 2, 3. The unpaid A-3
        // prints "-" and 0/0. The declared 1710 equals 1500 + 200 + 10.
        const QStringList all{"A-2-2023-0 45 1500.00 2023-05-20 7045/2023", "A-3-2023-0 46 200.00 - 0/0",
                              "A-4-2023-0 47 10.00 2023-05-21 7047/2023"};
        // A zero declared advance gives no heading and no lines even with vouchers stored. A
        // nonzero advance shows the heading even when no voucher exists.
        QTest::newRow("none declared, vouchers stored") << "0" << true << false << QStringList{};
        QTest::newRow("declared, no voucher stored") << "100" << false << true << QStringList{};
        QTest::newRow("declared: every voucher, unpaid and annulled too") << "1710" << true << true << all;
    }
    void advancePayments() {
        QFETCH(QString, advance);
        QFETCH(bool, vouchers);
        QFETCH(bool, heading);
        QFETCH(QStringList, lines);
        Fixture fx;
        addDeclaration(fx.db(), 0, money("50"), *Money::parse(advance));
        // Deed A-1 has no voucher and must not appear among the advance payments.
        QVERIFY(support::insertDeedHeader(fx.db(), deed("A", 1)));
        if (vouchers) {
            QVERIFY(support::insertDeedHeader(fx.db(),
                                              withVoucher(4, 47, "10", QzDate::fromYmd(2023, 5, 21), "S")));
            QVERIFY(
                support::insertDeedHeader(fx.db(), withVoucher(2, 45, "1500", QzDate::fromYmd(2023, 5, 20))));
            QVERIFY(support::insertDeedHeader(fx.db(), withVoucher(3, 46, "200", QzDate())));
            support::DeedHeader other = withVoucher(5, 48, "1", QzDate::fromYmd(2023, 5, 1));
            // Month 6 puts A-5's voucher under another declaration, so it is left out.
            other.decMes = other.decMes + 1; // another declaration
            QVERIFY(support::insertDeedHeader(fx.db(), other));
        }
        const auto f = RDDJJ_MOD::ReadFigures(fx.db(), {"S-0001", 2023, 5, 0}, today());
        QCOMPARE(f.advanceHeading, heading);
        QStringList shown;
        for (const auto& p : f.advancePayments)
            shown << QStringLiteral("%1 %2 %3 %4 %5/%6")
                         .arg(p.deed)
                         .arg(p.voucher)
                         .arg(p.amount.toString(2),
                              p.paid.isEmpty() ? "-" : p.paid.date().toString(Qt::ISODate))
                         .arg(p.settlementNumber)
                         .arg(p.settlementYear);
        QCOMPARE(shown, lines);
    }

    void missingDeclaration_data() {
        QTest::addColumn<int>("sequence");
        QTest::newRow("first") << 0;
        QTest::newRow("rectifying") << 2;
    }
    void missingDeclaration() {
        QFETCH(int, sequence);
        Fixture fx;
        // The declaration is stored under the next sequence, so none matches the one requested.
        addDeclaration(fx.db(), sequence + 1, money("100")); // another sequence
        QVERIFY(support::insertDeedHeader(fx.db(), deed("A", 5, sequence)));
        const auto f = RDDJJ_MOD::ReadFigures(fx.db(), {"S-0001", 2023, 5, qint16(sequence)}, today());
        QVERIFY(!f.found);
        // Identification is reported only for a rectifying request, even though nothing was found.
        QCOMPARE(f.identification, sequence != 0);
        QVERIFY(!f.noMovement && !f.advanceHeading);
        QVERIFY(f.presentation.isEmpty() && f.sequenceText.isEmpty() && f.name.isEmpty());
        QVERIFY(f.placeAndDate.isEmpty());
        // Deed A-5 exists, yet the protocol counts stay zero when the declaration is missing.
        QCOMPARE(figures(f.protocols[0]), QStringLiteral("0/0/0/0"));
        QCOMPARE(f.amountToDeposit, Money());

        // A missing declaration still outputs a form, with a golden listing per sequence.
        QVERIFY(RDDJJ_MOD::Execute({"S-0001", 2023, 5, qint16(sequence)}) == Report::Outcome::Output);
        NOVAL_COMPARE_GOLDEN(support::pageListing(fx.document()),
                             QStringLiteral("f3510_missing_sequence_%1.txt").arg(sequence));
    }

    // A first declaration with nothing to deposit fills one page: 1001 units with the
    // no-movement band.
    void onePage() {
        Fixture fx;
        // An empty deposit on a first declaration brings the no-movement band. The annulled A-3
        // and protocol E deed 17 give the form counts in two protocols.
        addDeclaration(fx.db(), 0, Money(), Money(), [](db::Cursor& c) {
            c.set("DecNroConsP", 120);
            c.set("DecNroConsU", 124);
            c.set("DecConsEmitidas", 5);
            c.set("DecConsAnuladas", 1);
        });
        QVERIFY(support::insertDeedHeader(fx.db(), deed("A", 2)));
        support::DeedHeader annulled = deed("A", 3);
        annulled.pcabAnula = "S";
        QVERIFY(support::insertDeedHeader(fx.db(), annulled));
        QVERIFY(support::insertDeedHeader(fx.db(), deed("E", 17)));
        QVERIFY(RDDJJ_MOD::Execute({"S-0001", 2023, 5, 0}) == Report::Outcome::Output);
        const Report::PageDocument& doc = fx.document();
        QCOMPARE(doc.name, QStringLiteral("Presentación DDJJ"));
        QCOMPARE(doc.pages.size(), 1);
        QVERIFY(doc.texts(0).contains("* * *    S I N    M O V I M I E N T O    * * *"));
        NOVAL_COMPARE_GOLDEN(support::pageListing(doc), "f3510_one_page.txt");
    }

    // A rectifying declaration with many advance payments on a short page: the lines break
    // between pages, the totals band moves whole, every page has the header and the footer
    // rule; only the last page's footer carries the text.
    void severalPages() {
        Fixture fx;
        // Sequence 10 makes this a rectifying declaration. The advance of 2000 equals the twenty
        // vouchers of 100 each.
        addDeclaration(fx.db(), 10, money("12.5"), money("2000"),
                       [](db::Cursor& c) { c.set("DecEscNroP", 1); });
        for (int n = 1; n <= 20; ++n)
            QVERIFY(support::insertDeedHeader(fx.db(), [&] {
                // Deed n gets voucher 40 + n and is paid on May n. Both sequences are set to 10 so
                // the deeds belong to this declaration.
                support::DeedHeader h = withVoucher(n, 40 + n, "100", QzDate::fromYmd(2023, 5, n));
                h.decSec = h.pcabEsSec = 10;
                return h;
            }()));
        // Page lines 843: page 1 holds four lines, page 2 the sixteen others, page 3 the totals.
        reports::ReportFrame::setPageHeightForTests(900);
        // The requested sequence 10 must match the declaration and deeds above.
        QVERIFY(RDDJJ_MOD::Execute({"S-0001", 2023, 5, 10}) == Report::Outcome::Output);
        const Report::PageDocument& doc = fx.document();
        QCOMPARE(doc.pages.size(), 3);
        const QString footer = support::storedVersion(fx.db()).descrip;
        QVERIFY(!footer.isEmpty());
        for (int p = 0; p < doc.pages.size(); ++p) {
            QVERIFY(doc.texts(p).contains("DECLARACION JURADA"));
            // The footer text appears only on the last page; earlier pages carry the rule alone.
            QCOMPARE(doc.texts(p).count(footer), p == doc.pages.size() - 1 ? 1 : 0);
        }
        QVERIFY(doc.texts(2).contains("MONTO A DEPOSITAR"));
        NOVAL_COMPARE_GOLDEN(support::pageListing(doc), "f3510_several_pages.txt");
    }

    void pdf() {
        Fixture fx;
        // The expected "2734.50" is the deposit 1234.50 plus the advance 1500.00.
        addDeclaration(fx.db(), 0, money("1234.5"), money("1500"));
        QVERIFY(support::insertDeedHeader(fx.db(), withVoucher(2, 45, "1500", QzDate::fromYmd(2023, 5, 20))));
        const QString path = fx.printToPdf(
            [] {
                return RDDJJ_MOD::Execute({"S-0001", 2023, 5, 0}) == Report::Outcome::Output;
            },
            "f3510.pdf");
        QVERIFY(!path.isEmpty());
        QCOMPARE(support::pdfPageCount(path), 2); // the totals band moved whole to page 2
        const QString text = support::pdfText(path, 1) + support::pdfText(path, 2);
        for (const char* expected :
             {"F-3510", "DECLARACION JURADA", "ESCRIBANOS PÚBLICOS", "Original", "S-0001", "20-12345683-2",
              "ESCRIBANO DE PRUEBA", "09/06/2023", "A-2-2023-0", "1500.00", "20/05/2023", "7045", "2734.50",
              "1234.50", "CENTRO, 05/06/23"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
};

QTEST_MAIN(TstSwornDeclaration)
#include "tst_sworn_declaration.moc"
