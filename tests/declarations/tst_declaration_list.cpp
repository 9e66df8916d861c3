// The rules of the declarations panel: the list with its filter and counters, and the
// actions before and after the panels they open.

#include "core/messages.h"
#include "declaration_fixture.h"
#include "declarations/declaration_list.h"

#include <QtTest>

using namespace declaration_fixture;
using namespace declaration_list;

namespace {

// The exact texts shown when the row acted on is already presented: workWith shows the first,
// deleteDeclaration the second, as presentedDeclarationRefusesChangeAndDeletion checks in that
// order.
const QString kPresentedNoChange = QStringLiteral("Declaración Jurada Presentada. No puede Modificar!");
const QString kPresentedNoDelete = QStringLiteral("Declaración Jurada Presentada. No puede Borrar!");
// The question deleteDeclaration asks before deleting; deletion() checks that it is shown with
// DefaultButton2 among its style flags.
const QString kDeleteQuestion =
    QStringLiteral("Esta por Eliminar una DDJJ si no tiene Operaciones. Confirma?");

// The row of the listed declaration `sequence` of 2023/05 (loaded as the panel would).
DeclarationRow rowOf(int sequence, int month = 5) {
    // Reloads the whole listing of kAgent with the year filter off, as the panel fills its grid,
    // so the row returned carries the stored totals as they are now; calling it again after an
    // action shows what the action wrote.
    const auto listing = load({kAgent, false, 0});
    if (listing)
        for (const DeclarationRow& r : listing->rows)
            if (r.sequence == sequence && r.month == month) return r;
    // When the load fails or no row has that sequence and month, a default-constructed row comes
    // back.
    return {};
}

// Reads the stored presentation mark straight from the table, bypassing the listing; -1 means
// StoredDeclaration found no row for `sequence`.
int markOf(db::Database& d, int sequence) {
    StoredDeclaration row(d, sequence);
    return row.found() ? row->int16("DecPresentada") : -1;
}

} // namespace

class TstDeclarationList : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the load parameters (agent, year filter on or off, year) and the period texts
    // expected, in their order.
    void listing_data() {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<bool>("byYear");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("periods");
        // An empty agent lists nothing, even though listing() stores a declaration whose agent is
        // empty.
        QTest::newRow("no agent chosen: empty") << "" << false << 0 << QStringList{};
        // Expected order is 2022/12, then 2023/05 sequences 0 and 1, then 2023/06, whatever the
        // insertion order; the S-00011 declaration is left out although its code begins with
        // kAgent.
        QTest::newRow("the agent's declarations in key order")
            << kAgent << false << 0 << QStringList{"2022/12-0", "2023/05-0", "2023/05-1", "2023/06-0"};
        QTest::newRow("trailing blanks of the agent do not count")
            << kAgent + "  " << false << 0 << QStringList{"2022/12-0", "2023/05-0", "2023/05-1", "2023/06-0"};
        QTest::newRow("filter on 2023")
            << kAgent << true << 2023 << QStringList{"2023/05-0", "2023/05-1", "2023/06-0"};
        // With the filter on, year 0 matches no declaration, so the list is empty rather than
        // unfiltered.
        QTest::newRow("filter on with year 0: empty") << kAgent << true << 0 << QStringList{};
        QTest::newRow("filter off: the year is ignored")
            << kAgent << false << 2022 << QStringList{"2022/12-0", "2023/05-0", "2023/05-1", "2023/06-0"};
    }
    void listing() {
        QFETCH(QString, agent);
        QFETCH(bool, byYear);
        QFETCH(int, year);
        QFETCH(QStringList, periods);
        // Each data row runs on its own temporary data folder, so the six declarations below are
        // the only ones present.
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // The arguments read as sequence, mark, month, agent and year, with 2023/05 of kAgent when
        // left out (see the expected periods); the rows go in out of key order, so the listing's
        // sort is what puts them in order.
        addDeclaration(data.db(), 0, 0, 6);
        addDeclaration(data.db(), 1);
        addDeclaration(data.db(), 0);
        addDeclaration(data.db(), 0, 0, 12, kAgent, 2022);
        // An agent whose code begins with kAgent and a declaration with no agent at all; neither
        // may show in kAgent's listing.
        addDeclaration(data.db(), 0, 0, 5, "S-00011");
        addDeclaration(data.db(), 0, 0, 5, QString());
        const auto listing = load({agent, byYear, qint16(year)});
        QVERIFY(listing);
        QStringList shown;
        for (const DeclarationRow& r : listing->rows) {
            // Each row's line field is its zero-based position in the list, counted after the
            // filter.
            QCOMPARE(r.line, qint32(shown.size()));
            shown << r.period;
        }
        QCOMPARE(shown, periods);
        // The generated counter equals the number of rows listed, so it follows the year filter
        // too.
        QCOMPARE(listing->counters.generated, int(periods.size()));
    }

    // One presented with 50.00 to deposit, two not presented with 10.00 and 20.00.
    void counters() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0, 1);
        addDeclaration(data.db(), 1, 0);
        addDeclaration(data.db(), 2, 7); // a mark other than 1 is not presented
        // Stored amounts are in ten-thousandths of a unit: 500000 reads back as cents(5000), the
        // 50.00 of the comment above; the deed count and last deed number go to every row.
        QVERIFY(data.db().exec("UPDATE DECLARA SET DecMontoDepositar = CASE DecSec WHEN 0 THEN 500000 "
                               "WHEN 1 THEN 100000 ELSE 200000 END, DecCantEsc = 3, DecEscNroU = 17"));
        const auto listing = load({kAgent, false, 0});
        QVERIFY(listing);
        // Three generated, one presented (only mark 1 counts); toPay is 10.00 + 20.00 = 30.00, the
        // deposits of the two not presented, with the presented 50.00 left out.
        QCOMPARE(listing->counters.generated, 3);
        QCOMPARE(listing->counters.presented, 1);
        QCOMPARE(listing->counters.toPay, cents(3000));
        // The first row is sequence 0, the presented one; its columns read back the raw update:
        // 50.00, 3 deeds, last deed 17, and paid, never set, is zero.
        const DeclarationRow& first = listing->rows.front();
        QCOMPARE(first.toDeposit, cents(5000));
        QCOMPARE(first.deeds, 3);
        QCOMPARE(first.lastDeed, 17);
        QCOMPARE(first.paid, Money());
    }

    // With an empty list the row actions do nothing at all.
    void rowActionsOnAnEmptyList() {
        // A real data folder is opened so that the final count proves no row was created by any
        // action.
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted messages;
        int calls = 0;
        // Every action takes a null row pointer as no row selected: it returns Nothing without
        // running its callback, so calls stays 0 across all five.
        QCOMPARE(
            workWith(nullptr, [&](qint16&, QString&, qint16&, qint16&, qint16&) { return ++calls, true; }),
            After::Nothing);
        QCOMPARE(deleteDeclaration(nullptr), After::Nothing);
        QCOMPARE(listDeeds(nullptr, [&](declarations::DeclarationKey&) { ++calls; }), After::Nothing);
        QCOMPARE(declaration_list::generate(nullptr,
                                            [&](QString&, qint16&, qint16&, qint16&, Money&) { ++calls; }),
                 After::Nothing);
        QCOMPARE(cellClicked(nullptr, kPresentedColumn), After::Nothing);
        QCOMPARE(calls, 0);
        // No message is shown either, not even the one for a missing selection.
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(declarationCount(data.db()), 0);
    }

    void newDeclaration() {
        Msg::Scripted messages;
        QString opened;
        const auto open = [&](QString& agent) { opened = agent; };
        // An agent of blanks only counts as no agent: the selection message is shown and the open
        // callback is not run.
        QCOMPARE(declaration_list::newDeclaration("   ", open), After::Nothing);
        QCOMPARE(messages.texts(), QStringList{"Debe Seleccionar Agente"});
        QVERIFY(opened.isEmpty());
        // With an agent chosen, the callback receives it by reference and the list reloads from
        // the top.
        QCOMPARE(declaration_list::newDeclaration(kAgent, open), After::FromTop);
        QCOMPARE(opened, kAgent);
    }

    // "Trabajar con DDJJ": the deed list, then the totals recomputed.
    void workWithDeclaration() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 1);
        const DeclarationRow row = rowOf(1);
        QString seen;
        // The open callback receives the key fields by reference, form first; it stores a deed for
        // sequence 1 as the deed list would and returns true.
        const auto open = [&](qint16& form, QString& agent, qint16& year, qint16& month, qint16& sequence) {
            seen = QStringLiteral("%1 %2 %3/%4-%5").arg(form).arg(agent).arg(year).arg(month).arg(sequence);
            addDeed(data.db(), {.number = 6, .sequence = 1, .total = cents(900)}); // entered in the list
            return true;
        };
        // After a true return workWith recomputes the totals, so the reloaded row collects the
        // 9.00 deed, and the list keeps its place.
        QCOMPARE(workWith(&row, open), After::KeepPlace);
        // The form is 0 and the month goes unpadded in this text: 2023/5-1.
        QCOMPARE(seen, QString("0 S-0001 2023/5-1"));
        QCOMPARE(rowOf(1).collected, cents(900));
        // A deed list that only told a failure: nothing recomputed, nothing reloaded.
        addDeed(data.db(), {.number = 7, .sequence = 1, .total = cents(100)});
        Msg::Scripted messages;
        QCOMPARE(workWith(&row, [](qint16&, QString&, qint16&, qint16&, qint16&) { return false; }),
                 After::Nothing);
        // Still 9.00: a false return skips the recomputation, returns Nothing and shows no
        // message.
        QCOMPARE(rowOf(1).collected, cents(900));
        QVERIFY(messages.shown.isEmpty());
    }

    void presentedDeclarationRefusesChangeAndDeletion() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Mark 1 makes the declaration presented.
        addDeclaration(data.db(), 0, 1);
        const DeclarationRow row = rowOf(0);
        Msg::Scripted messages;
        bool opened = false;
        // The callback would set opened; on a presented row it must not run.
        QCOMPARE(workWith(&row, [&](qint16&, QString&, qint16&, qint16&, qint16&) { return opened = true; }),
                 After::Nothing);
        QCOMPARE(deleteDeclaration(&row), After::Nothing);
        // Each refused action shows its own message, in call order, and the declaration stays
        // stored.
        QCOMPARE(messages.texts(), (QStringList{kPresentedNoChange, kPresentedNoDelete}));
        QVERIFY(!opened);
        QCOMPARE(declarationCount(data.db()), 1);
        // The deed listing works on it.
        QCOMPARE(listDeeds(&row, [&](declarations::DeclarationKey&) { opened = true; }), After::KeepPlace);
        QVERIFY(opened);
    }

    // answer is the reply the scripted message box gives, after the expected result, texts every
    // message shown, left the declarations remaining.
    void deletion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("left");
        QTest::newRow("No: nothing") << int(Msg::No) << int(After::Nothing) << QStringList{kDeleteQuestion}
                                     << 1;
        QTest::newRow("Yes: deleted, reload from the top")
            << int(Msg::Yes) << int(After::FromTop) << QStringList{kDeleteQuestion, "Eliminada!"} << 0;
    }
    void deletion() {
        QFETCH(int, answer);
        QFETCH(int, after);
        QFETCH(QStringList, texts);
        QFETCH(int, left);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        const DeclarationRow row = rowOf(0);
        Msg::Scripted messages;
        // The scripted box returns this answer to the next question it is asked.
        messages.answer(answer);
        QCOMPARE(int(deleteDeclaration(&row)), after);
        QCOMPARE(messages.texts(), texts);
        QCOMPARE(messages.shown.first().style & Msg::DefaultButton2, int(Msg::DefaultButton2));
        QCOMPARE(declarationCount(data.db()), left);
    }

    // Clicking "P" toggles the stored mark without a question; twice brings it back.
    void presentedMarkClick() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        const DeclarationRow row = rowOf(0);
        Msg::Scripted messages;
        // A click on any column other than the presented one does nothing and leaves the mark at
        // 0.
        QCOMPARE(cellClicked(&row, kPeriodColumn), After::Nothing);
        QCOMPARE(markOf(data.db(), 0), 0);
        // Each click on the presented column flips the stored mark, 0 to 1 and back to 0, and
        // keeps the list's place; the same row is reused, as the action goes by its key and not by
        // its shown mark.
        QCOMPARE(cellClicked(&row, kPresentedColumn), After::KeepPlace);
        QCOMPARE(markOf(data.db(), 0), 1);
        QCOMPARE(cellClicked(&row, kPresentedColumn), After::KeepPlace);
        QCOMPARE(markOf(data.db(), 0), 0);
        QVERIFY(messages.shown.isEmpty());

        // From here every update of DECLARA fails.
        failWrites(data.db(), "DECLARA", "UPDATE");
        // The action still returns KeepPlace, shows one message and leaves the mark at 0.
        QCOMPARE(cellClicked(&row, kPresentedColumn), After::KeepPlace);
        QCOMPARE(messages.shown.size(), 1); // a failed write is told
        QCOMPARE(markOf(data.db(), 0), 0);
    }

    // "Genera DDJJ": totals recomputed before the presentation panel, which gets the new
    // amount to deposit; the voucher question first when a voucher is unpaid.
    void generate_data() {
        QTest::addColumn<bool>("unpaidVoucher");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        // The answer only matters when there is an unpaid voucher; without one no question is
        // asked and the panel opens.
        QTest::newRow("no unpaid voucher: no question") << false << int(Msg::No) << true;
        QTest::newRow("unpaid voucher, Yes") << true << int(Msg::Yes) << true;
        // On No the panel is not opened, yet generate still returns KeepPlace and the recomputed
        // totals are stored.
        QTest::newRow("unpaid voucher, No: stored totals still recomputed") << true << int(Msg::No) << false;
    }
    void generate() {
        QFETCH(bool, unpaidVoucher);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 1, 1); // presented declarations are generated too
        // Deeds of 70.00 and 30.00 on sequence 1; the second carries voucher 4, paid on a date
        // only when unpaidVoucher is false.
        addDeed(data.db(), {.number = 1, .sequence = 1, .total = cents(7000)});
        addDeed(data.db(), {.number = 2,
                            .sequence = 1,
                            .total = cents(3000),
                            .voucher = 4,
                            .paidOn = unpaidVoucher ? QzDate() : QzDate::fromYmd(2023, 5, 9)});
        const DeclarationRow row = rowOf(1); // stored totals out of date: all 0
        QCOMPARE(row.toDeposit, Money());
        Msg::Scripted messages;
        messages.answer(answer);
        Money amount;
        bool called = false;
        const auto open = [&](QString& agent, qint16& year, qint16& month, qint16& sequence,
                              Money& toDeposit) {
            // called becomes true only when the key passed to the panel is the declaration's own.
            called = agent == kAgent && year == 2023 && month == 5 && sequence == 1;
            amount = toDeposit;
        };
        QCOMPARE(declaration_list::generate(&row, open), After::KeepPlace);
        QCOMPARE(called, opened);
        QCOMPARE(messages.texts(), unpaidVoucher ? QStringList{kUnpaidVouchersQuestion} : QStringList{});
        // With the voucher unpaid both deeds go to deposit, 70.00 + 30.00 = 100.00; with it paid
        // its 30.00 is paid in advance, 100.00 - 30.00 = 70.00.
        const Money expected = unpaidVoucher ? cents(10000) : cents(7000);
        if (opened) QCOMPARE(amount, expected);
        // The reloaded row shows the recomputed amount in every case, also when the panel was not
        // opened.
        QCOMPARE(rowOf(1).toDeposit, expected);
    }

    void generateTellsAFailedRecomputation() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        // The recomputation's write fails before generate reaches the panel.
        failWrites(data.db(), "DECLARA", "UPDATE");
        const DeclarationRow row = rowOf(0);
        Msg::Scripted messages;
        bool opened = false;
        // generate keeps the place, does not open the panel and tells the failure with exactly one
        // message.
        QCOMPARE(declaration_list::generate(
                     &row, [&](QString&, qint16&, qint16&, qint16&, Money&) { opened = true; }),
                 After::KeepPlace);
        QVERIFY(!opened);
        QCOMPARE(messages.shown.size(), 1);
    }

    void callsNotBuiltYet() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        const DeclarationRow row = rowOf(0);
        Msg::Scripted messages;
        // Empty callbacks: listDeeds returns Nothing, generate KeepPlace, and each shows the same
        // unavailable-option text once.
        QCOMPARE(listDeeds(&row, {}), After::Nothing);
        QCOMPARE(declaration_list::generate(&row, {}), After::KeepPlace);
        QCOMPARE(messages.texts(), (QStringList{"Opcion no disponible", "Opcion no disponible"}));
    }
};

QTEST_GUILESS_MAIN(TstDeclarationList)
#include "tst_declaration_list.moc"
