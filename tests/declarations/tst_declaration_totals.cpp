// The totals of a declaration recomputed from its deeds and certificates, their store,
// and the recomputation the deed list runs when it closes.

#include "core/messages.h"
#include "declaration_fixture.h"
#include "declarations/declaration_totals.h"
#include "declarations/panels/declarations_objects.h"
#include "deeds/panels/deed_list_calls.h"

#include <QtTest>

using namespace declaration_fixture;
using PACTUALDECLARA_MOD::Totals;

// Both types travel through QTest data columns.
Q_DECLARE_METATYPE(QList<declaration_fixture::Deed>)
Q_DECLARE_METATYPE(PACTUALDECLARA_MOD::Totals)

namespace {

// All thirteen totals on one line, so a failed comparison prints them side by side.
QString describe(const Totals& t) {
    return QStringLiteral("deeds %1 annulled %2 paid vouchers %3 certificates %4 annulled %5 | collected %6 "
                          "in advance %7 to deposit %8 paid %9 | certificates %10..%11 deeds %12..%13")
        .arg(t.deeds)
        .arg(t.annulledDeeds)
        .arg(t.paidVouchers)
        .arg(t.certificates)
        .arg(t.annulledCertificates)
        .arg(t.collected.toString(), t.paidInAdvance.toString(), t.toDeposit.toString(), t.paid.toString())
        .arg(t.firstCertificate)
        .arg(t.lastCertificate)
        .arg(t.firstDeed)
        .arg(t.lastDeed);
}

// The payment date given to every paid voucher.
const QzDate kPaid = QzDate::fromYmd(2023, 5, 20);

// The totals as stored in the declaration's row.
Totals stored(db::Database& d, int sequence = 0) {
    // Reads the thirteen total columns of the stored row in the order of Totals' members; a
    // missing row gives all-zero totals.
    StoredDeclaration row(d, sequence);
    if (!row.found()) return {};
    return Totals{
        row->int32("DecCantEsc"),      row->int16("DecCantEscAnu"),     row->int16("DecCantPagosAdelan"),
        row->int16("DecConsEmitidas"), row->int16("DecConsAnuladas"),   row->money("DecTotalPercibido"),
        row->money("DecPagosAdelan"),  row->money("DecMontoDepositar"), row->money("DecMontoPagado"),
        row->int32("DecNroConsP"),     row->int32("DecNroConsU"),       row->int32("DecEscNroP"),
        row->int32("DecEscNroU")};
}

} // namespace

class TstDeclarationTotals : public QObject {
    Q_OBJECT
private slots:
    void totals_data() {
        QTest::addColumn<QList<Deed>>("deeds");
        QTest::addColumn<QList<int>>("annulledCertificates"); // CONSTANCIA rows marked annulled
        QTest::addColumn<QList<int>>("liveCertificates");     // CONSTANCIA rows not annulled
        QTest::addColumn<Totals>("expected");

        // No deeds leave every total zero, replacing the 50 deeds and first deed 9 left by the
        // update in totals().
        QTest::newRow("no deeds: every total 0") << QList<Deed>{} << QList<int>{} << QList<int>{} << Totals{};
        // Collected sums the live deeds, 100.00 + 50.00 = 150.00; the paid voucher puts its 100.00
        // in advance, so 150.00 - 100.00 = 50.00 to deposit.
        QTest::newRow("two live deeds, the first with a paid voucher")
            << QList<Deed>{{.number = 1, .total = cents(10000), .voucher = 5, .paidOn = kPaid},
                           {.number = 2, .total = cents(5000)}}
            << QList<int>{} << QList<int>{}
            << Totals{.deeds = 2,
                      .paidVouchers = 1,
                      .collected = cents(15000),
                      .paidInAdvance = cents(10000),
                      .toDeposit = cents(5000),
                      .firstDeed = 1,
                      .lastDeed = 2};
        // The annulled deed counts in deeds and annulledDeeds but adds nothing to collected; its
        // paid voucher still counts, 80.00 in advance, so 100.00 - 80.00 = 20.00 to deposit.
        const Totals annulledPaid{.deeds = 2,
                                  .annulledDeeds = 1,
                                  .paidVouchers = 1,
                                  .collected = cents(10000),
                                  .paidInAdvance = cents(8000),
                                  .toDeposit = cents(2000),
                                  .firstDeed = 1,
                                  .lastDeed = 2};
        // Both rows expect the same totals, whatever the order the annulled deed is read in.
        QTest::newRow("annulled deed with a paid voucher read first")
            << QList<Deed>{{.number = 1,
                            .total = cents(8000),
                            .annulled = true,
                            .voucher = 3,
                            .paidOn = kPaid},
                           {.number = 2, .total = cents(10000)}}
            << QList<int>{} << QList<int>{} << annulledPaid;
        QTest::newRow("annulled deed with a paid voucher read last")
            << QList<Deed>{{.number = 1, .total = cents(10000)},
                           {.number = 2,
                            .total = cents(8000),
                            .annulled = true,
                            .voucher = 3,
                            .paidOn = kPaid}}
            << QList<int>{} << QList<int>{} << annulledPaid;
        // Collected is 0 with both annulled, paid in advance 30.00 from the annulled paid voucher:
        // 0 - 30.00 = -30.00.
        QTest::newRow("all annulled, one paid: a negative amount to deposit")
            << QList<Deed>{{.number = 1,
                            .total = cents(3000),
                            .annulled = true,
                            .voucher = 1,
                            .paidOn = kPaid},
                           {.number = 2, .total = cents(700), .annulled = true}}
            << QList<int>{} << QList<int>{}
            << Totals{.deeds = 2,
                      .annulledDeeds = 2,
                      .paidVouchers = 1,
                      .paidInAdvance = cents(3000),
                      .toDeposit = cents(-3000),
                      .firstDeed = 1,
                      .lastDeed = 2};
        // A voucher number without a payment date is not paid: its 25.00 stays to deposit.
        QTest::newRow("a voucher without payment date is not paid")
            << QList<Deed>{{.number = 4, .total = cents(2500), .voucher = 9}} << QList<int>{} << QList<int>{}
            << Totals{.deeds = 1,
                      .collected = cents(2500),
                      .toDeposit = cents(2500),
                      .firstDeed = 4,
                      .lastDeed = 4};
        // All three deeds count as certificates; only 12 has an annulled CONSTANCIA row, 17 a live
        // one, 15 none; first and last are the lowest and highest numbers, 12 and 17.
        QTest::newRow("certificates 17, 12, 15: one annulled, one without its row")
            << QList<Deed>{{.number = 1, .certificate = 17},
                           {.number = 2, .certificate = 12},
                           {.number = 3, .certificate = 15}}
            << QList<int>{12} << QList<int>{17}
            << Totals{.deeds = 3,
                      .certificates = 3,
                      .annulledCertificates = 1,
                      .firstCertificate = 12,
                      .lastCertificate = 17,
                      .firstDeed = 1,
                      .lastDeed = 3};
        // An annulled deed's annulled certificate counts in both counters.
        QTest::newRow("an annulled deed's annulled certificate counts")
            << QList<Deed>{{.number = 1, .total = cents(100), .annulled = true, .certificate = 8}}
            << QList<int>{8} << QList<int>{}
            << Totals{.deeds = 1,
                      .annulledDeeds = 1,
                      .certificates = 1,
                      .annulledCertificates = 1,
                      .firstCertificate = 8,
                      .lastCertificate = 8,
                      .firstDeed = 1,
                      .lastDeed = 1};
        // The deed's certificate is of 2022, so the annulled row of number 8 does not match it.
        QTest::newRow("a certificate of another year is not the annulled one")
            << QList<Deed>{{.number = 1, .certificate = 8, .certificateYear = 2022}} << QList<int>{8}
            << QList<int>{}
            << Totals{.deeds = 1,
                      .certificates = 1,
                      .firstCertificate = 8,
                      .lastCertificate = 8,
                      .firstDeed = 1,
                      .lastDeed = 1};
        // Only the first two deeds belong to 2023/05 sequence 0; first and last deed follow
        // protocol then number, A 12 before B 7, not the lowest and highest numbers.
        QTest::newRow("deed numbers in key order: B 7 and A 12 give 12 and 7")
            << QList<Deed>{{.protocol = "B", .number = 7},
                           {.protocol = "A", .number = 12},
                           {.protocol = "A", .number = 10, .sequence = 1},
                           {.protocol = "A", .number = 3, .month = 4}}
            << QList<int>{} << QList<int>{} << Totals{.deeds = 2, .firstDeed = 12, .lastDeed = 7};
        // In key order A 100, A 105, B 3, so the first is 100 and the last 3.
        QTest::newRow("A 100, A 105, B 3 give 100 and 3")
            << QList<Deed>{{.protocol = "B", .number = 3},
                           {.protocol = "A", .number = 105},
                           {.protocol = "A", .number = 100}}
            << QList<int>{} << QList<int>{} << Totals{.deeds = 3, .firstDeed = 100, .lastDeed = 3};
        // The agent must match in full: neither a longer code nor a shorter prefix counts.
        QTest::newRow("another agent's deeds do not count, whatever their number begins with")
            << QList<Deed>{{.number = 1, .total = cents(100)},
                           {.number = 2, .total = cents(999), .agent = "S-00011"},
                           {.number = 3, .total = cents(999), .agent = "S-000"}}
            << QList<int>{} << QList<int>{}
            << Totals{.deeds = 1,
                      .collected = cents(100),
                      .toDeposit = cents(100),
                      .firstDeed = 1,
                      .lastDeed = 1};
    }

    void totals() {
        QFETCH(QList<Deed>, deeds);
        QFETCH(QList<int>, annulledCertificates);
        QFETCH(QList<int>, liveCertificates);
        QFETCH(Totals, expected);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        addDeclaration(data.db(), 1);
        // Totals left from an earlier recomputation are replaced, DecMontoPagado included.
        QVERIFY(data.db().exec("UPDATE DECLARA SET DecMontoPagado = 123, DecCantEsc = 50, DecEscNroP = 9"));
        for (const Deed& deed : deeds)
            addDeed(data.db(), deed);
        for (int n : annulledCertificates)
            addCertificate(data.db(), n, 1);
        for (int n : liveCertificates)
            addCertificate(data.db(), n, 0);

        Msg::Scripted messages;
        // The outcome holds the write state, whether a row was stored, the totals and the progress
        // text.
        const auto outcome = PACTUALDECLARA_MOD::Execute({kAgent, 2023, 5, 0});
        QVERIFY(outcome.state.ok());
        QVERIFY(outcome.stored);
        QCOMPARE(describe(outcome.totals), describe(expected));
        QCOMPARE(describe(stored(data.db())), describe(expected));
        // The progress text names the last deed read and is empty when there were no deeds.
        QCOMPARE(outcome.progress,
                 expected.deeds ? PACTUALDECLARA_MOD::progressText(expected.lastDeed) : QString());
        QVERIFY(messages.shown.isEmpty());
    }

    // Only the thirteen totals are written: the key, period, due date and mark stay.
    void onlyTheTotalsAreWritten() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Mark 1, which the recomputation must keep.
        addDeclaration(data.db(), 0, 1);
        addDeed(data.db(), {.number = 7, .total = cents(1234)});
        QVERIFY(PACTUALDECLARA_MOD::Execute({kAgent, 2023, 5, 0}).state.ok());
        StoredDeclaration row(data.db(), 0);
        QVERIFY(row.found());
        QCOMPARE(row->int16("DecPresentada"), 1);
        QCOMPARE(row->text("DecPeriodo"), QString("2023/05-0"));
        QCOMPARE(row->date("DecFecVenc"), QzDate::fromYmd(2023, 6, 9));
        QCOMPARE(row->money("DecTotalPercibido"), cents(1234));
        // progressText(7) gives this exact padded text.
        QCOMPARE(PACTUALDECLARA_MOD::progressText(7), QString("Nro:     7"));
    }

    void missingDeclarationChangesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        // The deed belongs to sequence 1, which has no declaration.
        addDeed(data.db(), {.number = 1, .sequence = 1, .total = cents(100)});
        Msg::Scripted messages;
        const auto outcome = PACTUALDECLARA_MOD::Execute({kAgent, 2023, 5, 1});
        QVERIFY(outcome.state.ok());
        // With no row Execute succeeds but stores nothing, creates no row and shows no message;
        // sequence 0 keeps zero totals.
        QVERIFY(!outcome.stored);
        QCOMPARE(declarationCount(data.db()), 1);
        QCOMPARE(describe(stored(data.db())), describe(Totals{}));
        QVERIFY(messages.shown.isEmpty());
    }

    // A write that fails is reported and leaves the old totals.
    void failedWriteIsReported() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        // Four deeds stored beforehand, so the old totals can be seen to survive.
        QVERIFY(data.db().exec("UPDATE DECLARA SET DecCantEsc = 4"));
        addDeed(data.db(), {.number = 1, .total = cents(100)});
        failWrites(data.db(), "DECLARA", "UPDATE");
        const auto outcome = PACTUALDECLARA_MOD::Execute({kAgent, 2023, 5, 0});
        QVERIFY(!outcome.state.ok());
        QVERIFY(!outcome.stored);
        // The failed update leaves the earlier 4 in place.
        QCOMPARE(stored(data.db()).deeds, 4);
    }

    // Totals beyond the amounts the system holds are refused with their message, never
    // stored wrapped; the declaration keeps its totals.
    void totalsBeyondTheRangeAreRefused_data() {
        QTest::addColumn<QList<Deed>>("deeds");
        // Each amount fits on its own; two of them together exceed what Money holds.
        const Money big = *Money::parse("600000000000000");
        QTest::newRow("collected") << QList<Deed>{{.number = 1, .total = big}, {.number = 2, .total = big}};
        QTest::newRow("paid in advance")
            << QList<Deed>{{.number = 1, .total = big, .voucher = 5, .paidOn = kPaid},
                           {.number = 2, .total = big, .voucher = 6, .paidOn = kPaid}};
        // Each sum fits; collected less paid in advance does not.
        QTest::newRow("to deposit") << QList<Deed>{
            {.number = 1, .total = *Money::parse("-600000000000000"), .voucher = 5, .paidOn = kPaid},
            {.number = 2, .total = big},
            {.number = 3, .total = big}};
    }
    void totalsBeyondTheRangeAreRefused() {
        QFETCH(QList<Deed>, deeds);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        // Raw 10000 is Money 1 in the stored unit, as the check below reads it.
        QVERIFY(data.db().exec("UPDATE DECLARA SET DecCantEsc = 4, DecTotalPercibido = 10000"));
        for (const Deed& deed : deeds)
            addDeed(data.db(), deed);
        const auto outcome = PACTUALDECLARA_MOD::Execute({kAgent, 2023, 5, 0});
        QVERIFY(!outcome.state.ok());
        QVERIFY(!outcome.stored);
        // The state carries ErrAmountOutOfRange, and the stored 4 deeds and 1 collected remain.
        QCOMPARE(outcome.state.number, int(db::ErrAmountOutOfRange));
        QCOMPARE(stored(data.db()).deeds, 4);
        QCOMPARE(stored(data.db()).collected, Money::fromInt(1));
        // The scripted box starts after Execute, so the message it records comes from
        // reportWriteFailure alone: the money out-of-range text.
        Msg::Scripted messages;
        db::reportWriteFailure(outcome.state);
        QCOMPARE(messages.texts(), QStringList{Money::outOfRangeMessage()});
    }

    // Installed as the deed list's recomputation: the list's close stores the totals.
    void deedListRecomputesOnClose() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        addDeed(data.db(), {.number = 3, .total = cents(4200)});
        // Registering the declarations objects installs PACTUALDECLARA_MOD as the deed list's
        // recomputation, so it leaves the missing calls.
        declarations::registerObjects();
        QVERIFY(!deed_list::missingCalls().contains("PACTUALDECLARA_MOD"));
        QString agent = kAgent;
        qint16 year = 2023, month = 5, sequence = 0;
        // The key goes by reference; the call returns true and the totals are stored.
        QVERIFY(deed_list::recomputeDeclaration.callQuietly(agent, year, month, sequence));
        QCOMPARE(stored(data.db()).collected, cents(4200));

        // A failure on close is told, not passed over.
        failWrites(data.db(), "DECLARA", "UPDATE");
        Msg::Scripted messages;
        // It still returns true on a failed write; the failure shows as one "Error No." message.
        QVERIFY(deed_list::recomputeDeclaration.callQuietly(agent, year, month, sequence));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().text.startsWith("Error No."),
                 qPrintable(messages.shown.first().text));
    }
};

QTEST_GUILESS_MAIN(TstDeclarationTotals)
#include "tst_declaration_totals.moc"
