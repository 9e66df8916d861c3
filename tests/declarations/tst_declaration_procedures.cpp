// The presentation mark, the deletion of a declaration without deeds, and the check for
// vouchers issued without payment.

#include "core/messages.h"
#include "data/error_mapper.h"
#include "declaration_fixture.h"
#include "declarations/declaration_procedures.h"

#include <QTimer>
#include <QtTest>

using namespace declaration_fixture;
using PELIMINADDJJ_MOD::Deletion;

// Lets a list of fixture deeds serve as a QTest data column.
Q_DECLARE_METATYPE(QList<declaration_fixture::Deed>)

namespace {

// The stored mark of the declaration of `sequence`, 0 by default; -1 when no row is found.
int markOf(db::Database& d, int sequence = 0) {
    StoredDeclaration row(d, sequence);
    return row.found() ? row->int16("DecPresentada") : -1;
}

} // namespace

class TstDeclarationProcedures : public QObject {
    Q_OBJECT
private slots:
    // before is the mark stored on both sequences, after the one expected on sequence 0 after one
    // toggle.
    void toggle_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("presented becomes not presented") << 1 << 0;
        QTest::newRow("not presented becomes presented") << 0 << 1;
        // Any mark other than 1 becomes 1, so toggling 7 twice gives 1 and then 0, never 7 again.
        QTest::newRow("any other value counts as not presented") << 7 << 1;
    }
    void toggle() {
        QFETCH(int, before);
        QFETCH(int, after);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0, before);
        // Sequence 1 shares agent, year and month; the toggle of sequence 0 must leave its mark.
        addDeclaration(data.db(), 1, before);
        Msg::Scripted messages;
        // The key is agent, year, month and sequence.
        QVERIFY(PMARCAPRESEN_MOD::Execute({kAgent, 2023, 5, 0}).ok());
        QCOMPARE(markOf(data.db()), after);
        QCOMPARE(markOf(data.db(), 1), before);
        QVERIFY(PMARCAPRESEN_MOD::Execute({kAgent, 2023, 5, 0}).ok());
        // The second toggle goes by the mark the first one stored.
        QCOMPARE(markOf(data.db()), after == 1 ? 0 : 1);
        QVERIFY(messages.shown.isEmpty());
    }

    void toggleOfUnsetMarkAndMissingKey() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        // A NULL mark toggles to 1, like any value other than 1.
        QVERIFY(data.db().exec("UPDATE DECLARA SET DecPresentada = NULL"));
        QVERIFY(PMARCAPRESEN_MOD::Execute({kAgent, 2023, 5, 0}).ok());
        QCOMPARE(markOf(data.db()), 1);
        // No row: nothing changes, nothing is shown, no failure.
        Msg::Scripted messages;
        QVERIFY(PMARCAPRESEN_MOD::Execute({kAgent, 2023, 5, 3}).ok());
        QVERIFY(PMARCAPRESEN_MOD::Execute({QString(), 0, 0, 0}).ok());
        QCOMPARE(declarationCount(data.db()), 1);
        QVERIFY(messages.shown.isEmpty());
    }

    void failedToggleIsReported() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        failWrites(data.db(), "DECLARA", "UPDATE");
        // The failed write comes back as a state that is not ok, and the mark stays 0.
        const db::WriteState state = PMARCAPRESEN_MOD::Execute({kAgent, 2023, 5, 0});
        QVERIFY(!state.ok());
        QCOMPARE(markOf(data.db()), 0);
    }

    // Each row gives the deeds stored, the sequence to delete, the expected Deletion outcome and
    // the one message shown.
    void deletion_data() {
        QTest::addColumn<QList<Deed>>("deeds");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        const QString deleted = "Eliminada!";
        const QString hasDeeds = "Tiene Operaciones Cargadas. No puede Eliminar!";
        QTest::newRow("without deeds") << QList<Deed>{} << 0 << int(Deletion::Deleted) << deleted;
        // A deed of sequence 1 does not block the deletion of sequence 0.
        QTest::newRow("the period's other sequence has deeds")
            << QList<Deed>{{.number = 1, .sequence = 1}} << 0 << int(Deletion::Deleted) << deleted;
        // The agent is matched in full: a deed of S-00011 does not belong to kAgent's declaration.
        QTest::newRow("a deed of another agent that begins with the number")
            << QList<Deed>{{.number = 1, .agent = "S-00011"}} << 0 << int(Deletion::Deleted) << deleted;
        QTest::newRow("with a live deed")
            << QList<Deed>{{.number = 1}} << 0 << int(Deletion::HasDeeds) << hasDeeds;
        // An annulled deed still blocks the deletion.
        QTest::newRow("with annulled deeds only")
            << QList<Deed>{{.number = 1, .annulled = true}} << 0 << int(Deletion::HasDeeds) << hasDeeds;
        // A missing declaration gives NotFound with notFoundMessage(), not the deleted text.
        QTest::newRow("no such declaration: not told as deleted")
            << QList<Deed>{} << 4 << int(Deletion::NotFound) << PELIMINADDJJ_MOD::notFoundMessage();
    }
    void deletion() {
        QFETCH(QList<Deed>, deeds);
        QFETCH(int, sequence);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Two declarations of the period; only sequence 0 may go, sequence 1 must remain in every
        // case.
        addDeclaration(data.db(), 0);
        addDeclaration(data.db(), 1);
        for (const Deed& deed : deeds)
            addDeed(data.db(), deed);
        Msg::Scripted messages;
        const auto result = PELIMINADDJJ_MOD::Execute({kAgent, 2023, 5, qint16(sequence)});
        QCOMPARE(int(result.deletion), outcome);
        // Exactly one message in every case, success included.
        QCOMPARE(messages.texts(), QStringList{message});
        // Only a Deleted outcome leaves a single row.
        QCOMPARE(declarationCount(data.db()), outcome == int(Deletion::Deleted) ? 1 : 2);
        QCOMPARE(StoredDeclaration(data.db(), 1).found(), true);
    }

    // A deletion that fails half way is told through the error mapper, never as
    // "Eliminada!", and leaves the row.
    void failedDeletionLeavesTheRow() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        // From here every delete on DECLARA fails.
        failWrites(data.db(), "DECLARA", "DELETE");
        Msg::Scripted messages;
        const auto result = PELIMINADDJJ_MOD::Execute({kAgent, 2023, 5, 0});
        // Failed, with one message from the error mapper beginning "Error No.", and the row still
        // there.
        QCOMPARE(result.deletion, Deletion::Failed);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().text.startsWith("Error No."),
                 qPrintable(messages.shown.first().text));
        QCOMPARE(declarationCount(data.db()), 1);
    }

    // The check and the deletion are one step: a deed another user is storing waits the
    // deletion out or is counted by it, never left without its declaration.
    void deedStoredMeanwhileIsCounted() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        // A second connection to the same data, acting as the other user.
        auto other = data.openSecondConnection();
        QVERIFY(other);
        // The other user's transaction is left open with a new deed inside it, not yet committed.
        auto held = std::make_unique<db::Transaction>(*other);
        QVERIFY(held->ok());
        addDeed(*other, {.number = 5});
        // The other user commits its deed while the deletion waits for the data.
        QObject scope; // the call below goes with this frame, run or not
        // The timer can only fire while the call below processes events, so the commit lands while
        // the deletion is waiting for the data.
        QTimer::singleShot(200, &scope, [&] { QVERIFY(held->commit()); });
        Msg::Scripted messages;
        const auto result = PELIMINADDJJ_MOD::Execute({kAgent, 2023, 5, 0});
        // The deletion sees the committed deed and refuses with HasDeeds; the declaration remains.
        QCOMPARE(result.deletion, Deletion::HasDeeds);
        QCOMPARE(declarationCount(data.db()), 1);
    }

    void deletionWhileAnotherUserHoldsTheData() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        addDeclaration(data.db(), 0);
        auto other = data.openSecondConnection();
        QVERIFY(other);
        // This time the transaction stays open through the whole call and is never committed.
        db::Transaction held(*other);
        QVERIFY(held.ok());
        ShortWait wait(300);
        Msg::Scripted messages;
        const auto result = PELIMINADDJJ_MOD::Execute({kAgent, 2023, 5, 0});
        // The deletion gives up as Failed and shows only the record-held message.
        QCOMPARE(result.deletion, Deletion::Failed);
        QCOMPARE(messages.texts(), QStringList{qz_stdfu_mod::recordHeldMessage()});
        // Rolled back, so the other user's transaction leaves nothing behind; the declaration
        // remains.
        held.rollback();
        QCOMPARE(declarationCount(data.db()), 1);
    }

    // flag is what the check writes into its out parameter: 1 when the declaration has a voucher
    // without payment, else 0.
    void unpaidVouchers_data() {
        QTest::addColumn<QList<Deed>>("deeds");
        QTest::addColumn<int>("flag");
        const QzDate paid = QzDate::fromYmd(2023, 5, 20);
        QTest::newRow("no deeds") << QList<Deed>{} << 0;
        QTest::newRow("a voucher without payment") << QList<Deed>{{.number = 1, .voucher = 4}} << 1;
        // Annulled deeds count too.
        QTest::newRow("on an annulled deed too")
            << QList<Deed>{{.number = 1, .annulled = true, .voucher = 4}} << 1;
        QTest::newRow("a paid voucher") << QList<Deed>{{.number = 1, .voucher = 4, .paidOn = paid}} << 0;
        QTest::newRow("a deed without voucher") << QList<Deed>{{.number = 1}} << 0;
        // These vouchers belong to sequence 1, to month 6 and to agent S-00011, so none is the
        // declaration's.
        QTest::newRow("another declaration's unpaid voucher")
            << QList<Deed>{{.number = 1, .sequence = 1, .voucher = 4},
                           {.number = 2, .voucher = 5, .month = 6},
                           {.number = 3, .voucher = 6, .agent = "S-00011"}}
            << 0;
    }
    void unpaidVouchers() {
        QFETCH(QList<Deed>, deeds);
        QFETCH(int, flag);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        for (const Deed& deed : deeds)
            addDeed(data.db(), deed);
        // Seeded with 7 so the check is seen to write 0 as well as 1.
        qint16 result = 7;
        // Execute returns true on success; the flag comes back through the reference.
        QVERIFY(PCHEQUEAPAGOS_MOD::Execute({kAgent, 2023, 5, 0}, result));
        QCOMPARE(int(result), flag);
    }
};

QTEST_GUILESS_MAIN(TstDeclarationProcedures)
#include "tst_declaration_procedures.moc"
