// The rules of the advance payments panel (issue, reprint, the way to the payment entry,
// the due-date rule) and of the payment entry panel (field exits, checks, store).

#include "core/clock.h"
#include "core/messages.h"
#include "data/error_mapper.h"
#include "declarations/vouchers/advance_payments.h"
#include "declarations/vouchers/payment_entry.h"
#include "deeds/deed_fixture.h"
#include "support/reference_rows.h"

#include <QtTest>

using namespace deed_fixture;
using vouchers::AdvancePayments;
using vouchers::PaymentEntry;
using Step = AdvancePayments::PaymentStep;

namespace {

// All due-date arithmetic below counts from this day; FixedToday pins the clock to it at 17:45.
const QDate kToday(2023, 6, 8);
// The exact question texts the panels show, compared against what Msg::Scripted recorded.
const QString kIssueQuestion = QStringLiteral("Esta por Generar un Pago Anticipado. Confirma?");
const QString kReprintQuestion = QStringLiteral("Desea ReImprimir Boleta de Pago Anticipado?");
const QString kPaymentQuestion = QStringLiteral("Esta por Grabar Datos del Pago Anticipado. Confirma?");

// The deed A-1-2023-0 of the declaration 2023/05-0.
DeedKey theDeed() {
    // The panels read and write the same header row that addDeed writes through key(1), so the
    // vouchers they store are what storedVoucher reads back.
    return DeedKey::inProcedureOrder(kAgent, 2023, 0, 1, "A", 0);
}

// The deed's advance payments, total 100.
AdvancePayments panelFor(const QzDate& due, qint32 voucher = 0, const QzDate& paid = QzDate()) {
    // A voucher of 0 means none was issued yet, and an empty paid date means no payment was
    // recorded.
    return AdvancePayments(theDeed(), due, voucher, Money::fromInt(100), paid);
}

void addDeed(db::Database& d, const QString& annulled = QString()) {
    support::DeedHeader h = header(key(1));
    h.pcabTotalSel = Money::fromInt(100);
    h.pcabAnula = annulled;
    // QVERIFY returns only from this helper; the failure is still recorded against the calling
    // test.
    QVERIFY(support::insertDeedHeader(d, h));
}

qint32 storedVoucher(db::Database& d) {
    HeaderRow row(d, key(1));
    // Gives -1 when the header row is missing, so a lost row is not mistaken for 0, a row with no
    // voucher.
    return row.found() ? row->int32("PCabBoleta") : -1;
}

class FixedToday {
public:
    // The destructor resets the clock, so a test that ends early still leaves real time behind it.
    FixedToday() { Clock::setFixed(QDateTime(kToday, QTime(17, 45))); }
    ~FixedToday() { Clock::reset(); }
};

} // namespace

class TstVoucherPanels : public QObject {
    Q_OBJECT
private slots:
    // Issue and reprint up to the day before the period's due date.
    void dueDateRule_data() {
        // The rule passes only when the due date is strictly after today: 1 is allowed, while 0
        // and -1 are refused.
        QTest::addColumn<int>("daysAhead"); // due date minus today
        QTest::addColumn<bool>("allowed");
        QTest::newRow("due tomorrow") << 1 << true;
        QTest::newRow("due today") << 0 << false;
        QTest::newRow("due yesterday") << -1 << false;
    }
    void dueDateRule() {
        QFETCH(int, daysAhead);
        QFETCH(bool, allowed);
        FixedToday today;
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeed(data.db());
        // For example, daysAhead 1 gives a due date of 2023-06-09.
        const QzDate due = QzDate::fromQDate(kToday.addDays(daysAhead));
        Msg::Scripted messages;
        // Answering Yes means that any refusal comes from the due-date rule and not from the user.
        messages.answer(Msg::Yes);
        AdvancePayments panel = panelFor(due);

        const auto issued = panel.issue();
        QCOMPARE(issued.print, allowed);
        QCOMPARE(panel.dayCount(), daysAhead);
        // When the rule refuses, the header keeps its stored voucher of 0.
        QCOMPARE(storedVoucher(data.db()), allowed ? 1 : 0);
        QStringList expected{kIssueQuestion};
        // The refusal follows the question, so the rule is checked only after the user confirms.
        if (!allowed) expected << vouchers::kDueDateRefusal;
        QCOMPARE(messages.texts(), expected);
        if (allowed) {
            QCOMPARE(issued.number, 1);
            QCOMPARE(issued.amount, Money::fromInt(100));
        }

        // A reprint follows the same rule.
        messages.clear();
        messages.answer(Msg::Yes);
        AdvancePayments reprinting = panelFor(due, 1);
        QCOMPARE(reprinting.reprint().print, allowed);
        // A reprint gives the same refusal text, so only the question changes.
        expected[0] = kReprintQuestion;
        QCOMPARE(messages.texts(), expected);
    }

    // Without the declaration's due date, issue and reprint stop after their question
    // without a word, whatever the due-date table holds for the period.
    void noDueDateStopsSilently() {
        FixedToday today;
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertAgent(data.db(), {}));
        // This due-date row lies four days after today and would pass the rule, yet the panel with
        // an empty due date still stops, so it does not fall back on the table.
        QVERIFY(support::insertDueDate(data.db(), {2023, 5, 8, QzDate::fromYmd(2023, 6, 12), "MAYO"}));
        addDeed(data.db());
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        AdvancePayments panel = panelFor(QzDate());
        QVERIFY(!panel.issue().print);
        QCOMPARE(messages.texts(), QStringList{kIssueQuestion});
        QCOMPARE(storedVoucher(data.db()), 0);

        messages.clear();
        messages.answer(Msg::Yes);
        AdvancePayments reprinting = panelFor(QzDate(), 1);
        QVERIFY(!reprinting.reprint().print);
        QCOMPARE(messages.texts(), QStringList{kReprintQuestion});
    }

    // Issuing twice in one opening; No to the question; an annulled deed; the buttons.
    void issue() {
        FixedToday today;
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeed(data.db());
        const QzDate due = QzDate::fromYmd(2023, 6, 20);
        Msg::Scripted messages;

        AdvancePayments panel = panelFor(due);
        // A panel opened with voucher 0 offers neither reprint nor payment, and both calls return
        // without a message.
        QVERIFY(!panel.reprintEnabled() && !panel.paymentEnabled());
        QCOMPARE(panel.reprint().print, false); // the menu with no voucher does nothing
        QCOMPARE(panel.paymentEntry(), Step::Stay);
        QVERIFY(messages.texts().isEmpty());

        // No to the question stores nothing and prints nothing.
        messages.answer(Msg::No);
        QVERIFY(!panel.issue().print);
        QCOMPARE(storedVoucher(data.db()), 0);

        messages.clear();
        messages.answer(Msg::Yes);
        // Only one Yes is queued: the second issue below is refused with the number already held,
        // and it asks no question.
        QVERIFY(panel.issue().print);
        QCOMPARE(panel.voucher(), 1);
        QVERIFY(!panel.reprintEnabled()); // the buttons keep their state for the opening
        QVERIFY(!panel.issue().print);
        QCOMPARE(messages.texts(), (QStringList{kIssueQuestion, "Ya tiene Generada Boleta Nro:1"}));
        QCOMPARE(storedVoucher(data.db()), 1);

        // A panel opened with a voucher already stored enables both buttons from the start.
        AdvancePayments withVoucher = panelFor(due, 1);
        QVERIFY(withVoucher.reprintEnabled() && withVoucher.paymentEnabled());
    }

    // Whether the deed is annulled plays no part: it is numbered and printed as any other.
    void annulledDeedGetsItsVoucher() {
        FixedToday today;
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // "S" goes into PCabAnula and marks the deed as annulled.
        addDeed(data.db(), "S");
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        AdvancePayments panel = panelFor(QzDate::fromYmd(2023, 6, 20));
        const auto issued = panel.issue();
        QVERIFY(issued.print);
        QCOMPARE(issued.number, 1);
        QCOMPARE(panel.voucher(), 1);
        QCOMPARE(messages.texts(), QStringList{kIssueQuestion});
        QCOMPARE(storedVoucher(data.db()), 1);
    }

    // Another user holds the data: a reader keeps the issue from being stored at its commit,
    // a writer keeps it from beginning until the wait gives up. Either way the user is told
    // once that it was not stored, and no voucher is issued.
    void heldDataIsToldOnce_data() {
        QTest::addColumn<bool>("reader"); // else a writer
        QTest::newRow("a reader at the commit") << true;
        QTest::newRow("a writer past the wait") << false;
    }
    void heldDataIsToldOnce() {
        QFETCH(bool, reader);
        FixedToday today;
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeed(data.db());
        using Held = support::HeldByAnotherUser;
        // While held, the folder's connection waits only briefly, so the issue fails quickly: a
        // reader makes the commit fail, and a writer makes the write fail to begin.
        Held held(data, reader ? Held::Kind::Reader : Held::Kind::Writer);
        QVERIFY(held.ok());
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        AdvancePayments panel = panelFor(QzDate::fromYmd(2023, 6, 20));
        QVERIFY(!panel.issue().print);
        // Letting go before the read-back below means storedVoucher meets no other user.
        held.release();
        // Exactly one held-record message follows the question, even though the engine's wait may
        // retry.
        QCOMPARE(messages.texts(), (QStringList{kIssueQuestion, qz_stdfu_mod::recordHeldMessage()}));
        QCOMPARE(panel.voucher(), 0);
        QCOMPARE(storedVoucher(data.db()), 0);
    }

    // An issue whose write fails for another reason than another user: told once through the
    // error mapper, as every failure of the database, and counted as one.
    void aFailedIssueIsToldByTheErrorMapper() {
        FixedToday today;
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeed(data.db());
        // The trigger aborts every update of PERCABE, so the issue fails for a reason other than a
        // lock, and the engine text travels into the message.
        QVERIFY(data.db().exec("CREATE TRIGGER broken BEFORE UPDATE ON PERCABE "
                               "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        // The counter is read before the issue so that exactly one more told failure can be
        // checked.
        const int told = QZ_LOCFU_MOD::failuresTold();
        AdvancePayments panel = panelFor(QzDate::fromYmd(2023, 6, 20));
        QVERIFY(!panel.issue().print);
        QCOMPARE(messages.texts().size(), 2);
        // The mapped message starts with "Error No. " and carries the text raised by the trigger.
        QVERIFY2(messages.texts()[1].startsWith("Error No. ") && messages.texts()[1].contains("disco lleno"),
                 qPrintable(messages.texts()[1]));
        QCOMPARE(QZ_LOCFU_MOD::failuresTold(), told + 1);
        QCOMPARE(storedVoucher(data.db()), 0);
    }

    void paymentEntryStep() {
        Msg::Scripted messages;
        // Voucher 3 already paid on 2023-06-05 stays put, and the message shows the date as
        // dd/MM/yy.
        AdvancePayments paid = panelFor(QzDate::fromYmd(2023, 6, 20), 3, QzDate::fromYmd(2023, 6, 5));
        QCOMPARE(paid.paymentEntry(), Step::Stay);
        QCOMPARE(messages.texts(), QStringList{"Ya tiene cargado Fecha de Pago!:05/06/23"});

        AdvancePayments unpaid = panelFor(QzDate::fromYmd(2023, 6, 20), 3);
        messages.clear();
        // Each call asks the question again: No closes the panel, while Yes opens the entry and
        // then closes.
        messages.answer(Msg::No);
        QCOMPARE(unpaid.paymentEntry(), Step::Close);
        messages.answer(Msg::Yes);
        QCOMPARE(unpaid.paymentEntry(), Step::OpenEntryThenClose);
        QCOMPARE(messages.texts(), (QStringList{kPaymentQuestion, kPaymentQuestion}));
    }

    void paymentDateExit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusBack");
        QTest::newRow("full date") << "05/06/2023"
                                   << "05/06/2023"
                                   << "" << false;
        // A two-digit year is shown expanded to four digits, 23 becoming 2023.
        QTest::newRow("two-digit year") << "5/6/23"
                                        << "05/06/2023"
                                        << "" << false;
        // An empty date is told but keeps no focus; an impossible date such as 31 February also
        // takes the focus back under the title CargaPago.
        QTest::newRow("empty") << ""
                               << ""
                               << "Ingrese Fecha de Pago" << false;
        QTest::newRow("impossible") << "31/02/2023"
                                    << "" << QString::fromUtf8("Fecha inválida") << true;
    }
    void paymentDateExit() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(bool, focusBack);
        PaymentEntry entry(theDeed(), 3);
        // A prior date is set so the last check can show that an empty or refused entry clears it
        // rather than keeping 2023-01-01.
        entry.paymentDate = QzDate::fromYmd(2023, 1, 1);
        const PaymentEntry::Exit exit = entry.leavePaymentDate(typed);
        QCOMPARE(exit.shown, shown);
        QCOMPARE(exit.message, message);
        QCOMPARE(exit.focusBack, focusBack);
        QCOMPARE(exit.title, focusBack ? QStringLiteral("CargaPago") : QString());
        QCOMPARE(entry.paymentDate.isEmpty(), shown.isEmpty());
    }

    void paymentChecks_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("refusals");
        QTest::newRow("nothing entered") << ""
                                         << ""
                                         << ""
                                         << QStringList{"Ingrese Fecha de Pago", "Ingrese Nro Liq!",
                                                        QString::fromUtf8("Ingrese Año Liq!")};
        // A payment dated after today is accepted, since no rule compares the date with the clock.
        QTest::newRow("payment after today") << "09/06/2023"
                                             << "345"
                                             << "2023" << QStringList{};
        // The settlement year is not expanded or range-checked: 23 and -5 are stored as typed.
        QTest::newRow("two-digit settlement year") << "08/06/2023"
                                                   << "345"
                                                   << "23" << QStringList{};
        QTest::newRow("negative settlement year") << "08/06/2023"
                                                  << "345"
                                                  << "-5" << QStringList{};
        // Settlement number 0 is refused as if it were empty.
        QTest::newRow("settlement number 0") << "08/06/2023"
                                             << "0"
                                             << "2023" << QStringList{"Ingrese Nro Liq!"};
        QTest::newRow("complete") << "08/06/2023"
                                  << "345"
                                  << "2023" << QStringList{};
    }
    void paymentChecks() {
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, year);
        QFETCH(QStringList, refusals);
        FixedToday today;
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeed(data.db());
        PaymentEntry entry(theDeed(), 3);
        entry.leavePaymentDate(date);
        // Leaving the number field returns "0" for empty text and the text as typed otherwise.
        QCOMPARE(entry.leaveSettlementNumber(number), number.isEmpty() ? QStringLiteral("0") : number);
        entry.leaveSettlementYear(year);
        QStringList shown;
        // Save gathers every refusal in one pass, in the order date, number and year, and writes
        // nothing when any is present.
        const DeedWriteState state = entry.save(shown);
        QCOMPARE(shown, refusals);
        QCOMPARE(state.ok(), refusals.isEmpty());
        HeaderRow row(data.db(), key(1));
        // 345 reaches the row only when nothing was refused; otherwise the field stays 0.
        QCOMPARE(row->int32("PCabBolNLiq"), refusals.isEmpty() ? 345 : 0);
        if (refusals.isEmpty()) {
            // Stored as entered.
            QCOMPARE(row->date("PCabBolFPago"), QzDate::fromQDate(QDate::fromString(date, "dd/MM/yyyy")));
            // The year is stored as typed, so "23" is stored as 23.
            QCOMPARE(row->int16("PCabBolALiq"), qint16(year.toInt()));
        }
    }

    // A store that fails (the deed deleted meanwhile) is told and keeps the panel open.
    void failedPaymentStore() {
        FixedToday today;
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // No deed is added, so the store finds no row: nothing is refused, yet the state fails and
        // carries text.
        PaymentEntry entry(theDeed(), 3);
        entry.leavePaymentDate("08/06/2023");
        entry.leaveSettlementNumber("12");
        entry.leaveSettlementYear("2023");
        QStringList refusals;
        const DeedWriteState state = entry.save(refusals);
        QVERIFY(refusals.isEmpty());
        QVERIFY(!state.ok());
        QVERIFY(!state.text.isEmpty());
    }
};

// Through tests/include's QtTest, this registers the class under its name with the shared test
// program instead of defining a main.
QTEST_GUILESS_MAIN(TstVoucherPanels)
#include "tst_voucher_panels.moc"
