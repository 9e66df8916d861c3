// The rules of the due-date form (TVENAGENTE): the due-day check choosing between adding
// and changing a row, the due-date check, the confirm with the changed-record check, the
// delete and the moves through the table.

#include "core/messages.h"
#include "data/cursor.h"
#include "reference/due_date_entry.h"
#include "support/reference_rows.h"
#include "support/test_database.h"

#include <QtTest>

using reference::DueDateEntry;
using Next = DueDateEntry::Next;

namespace {

// VENAGENTE's row of the key as "yyyy-mm-dd|text", or "-" when missing.
QString stored(db::Database& d, int year, int month, int day) {
    // Looks the key up through the IVENAGENTE index as year, month and day; a missing key gives
    // "-", so a deleted row never compares equal to a row with an empty text.
    db::Cursor c(d, "VENAGENTE", "IVENAGENTE");
    if (!c.find({year, month, day})) return QStringLiteral("-");
    // Storage form of the date, a bar, then the text; for init's key 2023/5/9 this gives
    // "2023-06-13|MAYO 2023".
    return c.date("VenFecha").toStorage() + "|" + c.text("VenDesc");
}

QString keyOf(const DueDateEntry& e) {
    // Key of the row the form now stands on, without zero padding, e.g. "2023/6/8", so that moves
    // can be compared as plain text.
    return QStringLiteral("%1/%2/%3").arg(e.screen().year).arg(e.screen().month).arg(e.screen().day);
}

} // namespace

class TstDueDateEntry : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A new data folder is made before each test and dropped in cleanup, so rows written or
        // deleted by one test do not reach the next.
        data_ = std::make_unique<support::TempDataFolder>();
        QVERIFY(data_->ok());
        // Three rows, 2023/5/8, 2023/5/9 and 2023/6/8; the moves, the row counts of 3 and the key
        // that falls between two rows all rely on this set.
        const support::DueDate rows[] = {{2023, 5, 8, QzDate::fromYmd(2023, 6, 12), "MAYO 2023"},
                                         {2023, 5, 9, QzDate::fromYmd(2023, 6, 13), "MAYO 2023"},
                                         {2023, 6, 8, QzDate::fromYmd(2023, 7, 11), "JUNIO 2023"}};
        for (const auto& r : rows)
            QVERIFY(support::insertDueDate(data_->db(), r));
    }
    void cleanup() { data_.reset(); }

    void changeADueDate() {
        Msg::Scripted messages;
        DueDateEntry e(2023, 5, 9);
        QCOMPARE(e.dueDateText(), QStringLiteral("13/06/2023")); // its own row from the start
        e.checkKey();
        QCOMPARE(e.mode(), QStringLiteral("UPD"));
        QCOMPARE(e.dueDateText(), QStringLiteral("13/06/2023"));
        QCOMPARE(e.screen().text, QStringLiteral("MAYO 2023"));
        QVERIFY(e.checkDueDate("14/06/2023"));
        // Close means the write succeeded and the form may shut; the date changes while the text
        // stays as it was, and no message is shown.
        QCOMPARE(e.confirm(), Next::Close);
        QCOMPARE(stored(data_->db(), 2023, 5, 9), QStringLiteral("2023-06-14|MAYO 2023"));
        QVERIFY(messages.shown.isEmpty());
    }

    void addADueDate() {
        Msg::Scripted messages;
        // 2023/7/10 is not among init's rows, so the key check finds nothing and clears the fields
        // for adding.
        DueDateEntry e(2023, 7, 10);
        e.checkKey();
        QCOMPARE(e.mode(), QStringLiteral("INS"));
        QCOMPARE(e.dueDateText(), QString());
        QCOMPARE(e.screen().text, QString());
        QVERIFY(e.checkDueDate("10/08/2023"));
        QCOMPARE(e.confirm(), Next::Close);
        // Nothing was typed as text, so the new row keeps an empty text, hence the trailing bar.
        QCOMPARE(stored(data_->db(), 2023, 7, 10), QStringLiteral("2023-08-10|"));
    }

    // The form shows the row of its key from the start, or empty fields to add it: never
    // the values of the row that a key not found leaves the table on.
    void opensOnItsKey_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<QString>("text");
        // 6/8 is the last stored row, so the form must show its own values and not those of the
        // first row.
        QTest::newRow("a stored key after the first") << 6 << 8 << "UPD"
                                                      << "11/07/2023"
                                                      << "JUNIO 2023";
        // 5/10 lies between 5/9 and 6/8: a lookup that lands on the following row must still open
        // empty in INS.
        QTest::newRow("a key between two rows") << 5 << 10 << "INS"
                                                << ""
                                                << "";
        // A month of 0 makes the body pass year 0 too, giving the key 0/0/0.
        QTest::newRow("key 0/0/0: the due-date list had no row") << 0 << 0 << "INS"
                                                                 << ""
                                                                 << "";
    }
    void opensOnItsKey() {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, mode);
        QFETCH(QString, dueDate);
        QFETCH(QString, text);
        // The form is const and no checkKey is called, so mode and fields must already be set by
        // the constructor.
        const DueDateEntry e(month == 0 ? 0 : 2023, qint16(month), qint16(day));
        QCOMPARE(e.mode(), mode);
        QCOMPARE(e.dueDateText(), dueDate);
        QCOMPARE(e.screen().text, text);
    }

    void emptyTableStartsAdding() {
        // With every row gone, even a key that init stored opens for adding.
        QVERIFY(data_->db().exec("DELETE FROM VENAGENTE"));
        DueDateEntry e(2023, 5, 8);
        QCOMPARE(e.mode(), QStringLiteral("INS"));
        QCOMPARE(e.dueDateText(), QString());
    }

    // The due-date panel without a row opens the form on 0/0/0: never stored.
    void keyZeroIsRefused() {
        Msg::Scripted messages;
        DueDateEntry e(0, 0, 0);
        // The date itself passes; the refusal comes at the confirm, which stays in INS, shows one
        // "No Graba!" message titled VenAgente and leaves all three rows untouched.
        QVERIFY(e.checkDueDate("10/08/2023"));
        QCOMPARE(e.confirm(), Next::Stay);
        QCOMPARE(e.mode(), QStringLiteral("INS"));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].text.contains("No Graba!"));
        QCOMPARE(messages.shown[0].title, QStringLiteral("VenAgente"));
        QCOMPARE(support::rowCount(data_->db(), "VENAGENTE"), 3);
    }

    void dueDateCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("stored");
        // A refused date is never confirmed, so key 5/8 keeps init's 2023-06-12.
        QTest::newRow("day 32") << "32/01/2023" << false << "2023-06-12";
        QTest::newRow("month 13") << "01/13/2023" << false << "2023-06-12";
        // An empty field is accepted and stored as the empty date, which is expected in storage
        // form as "0100-01-01".
        QTest::newRow("empty: the empty date") << "" << true << "0100-01-01";
        QTest::newRow("a date") << "01/02/2024" << true << "2024-02-01";
    }
    void dueDateCheck() {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, stored);
        Msg::Scripted messages;
        DueDateEntry e(2023, 5, 8);
        e.checkKey();
        QCOMPARE(e.checkDueDate(typed), valid);
        if (!valid) {
            QCOMPARE(messages.texts(), QStringList{"Fecha inválida"});
            QCOMPARE(messages.shown[0].title, QStringLiteral("VenAgente"));
        } else {
            QCOMPARE(e.confirm(), Next::Close);
        }
        // The scope operator reaches the helper, because the fetched local named stored hides it
        // here.
        QCOMPARE(::stored(data_->db(), 2023, 5, 8), stored + "|MAYO 2023");
    }

    // The field's reading tells nothing: a text the date reader refuses leaves the due date
    // as it was and stays shown as typed; the check tells it at every confirm, until a row
    // shown replaces it.
    void aRefusedDueDateIsToldByTheCheck() {
        Msg::Scripted messages;
        DueDateEntry e(2023, 5, 8);
        e.checkKey();
        // Reading a refused text shows nothing: the typed text stays on screen while the date
        // value behind it keeps 2023-06-12.
        e.readDueDate("32/01/2023");
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(e.dueDateText(), QStringLiteral("32/01/2023"));
        QCOMPARE(e.screen().dueDate, QzDate::fromYmd(2023, 6, 12));
        // Each check reports again, so two checks give two messages; a refusal is not remembered
        // as already told.
        QVERIFY(!e.checkDueDate());
        QVERIFY(!e.checkDueDate());
        QCOMPARE(messages.texts(), QStringList(2, "Fecha inválida"));
        // Moving to the next row replaces the typed text with that row's date, after which the
        // check passes with no new message.
        QVERIFY(e.move(DueDateEntry::Move::Next));
        QCOMPARE(e.dueDateText(), QStringLiteral("13/06/2023"));
        QVERIFY(e.checkDueDate());
        QCOMPARE(messages.shown.size(), 2);
    }

    void changedByAnotherUser() {
        Msg::Scripted messages;
        DueDateEntry e(2023, 5, 8);
        e.checkKey();
        QVERIFY(e.checkDueDate("20/06/2023"));
        // A second connection changes the row after the form read it, so the stored date no longer
        // matches what the form holds.
        QVERIFY(data_->openSecondConnection()->exec("UPDATE VENAGENTE SET VenFecha = '2023-06-15' WHERE "
                                                    "VenAno = 2023 AND VenMes = 5 AND VenDia = 8"));
        // The confirm refuses with the table's name and leaves the key check pending, so the row
        // must be read again before a write.
        QCOMPARE(e.confirm(), Next::Stay);
        QCOMPARE(messages.texts(), QStringList{"VENAGENTE fue modificada."});
        QVERIFY(e.keyCheckPending());
        QCOMPARE(stored(data_->db(), 2023, 5, 8), QStringLiteral("2023-06-15|MAYO 2023"));
        // Reading again picks up the other user's 15/06/2023; the same change is then written and
        // the form closes.
        e.checkKey();
        QCOMPARE(e.dueDateText(), QStringLiteral("15/06/2023"));
        QVERIFY(e.checkDueDate("20/06/2023"));
        QCOMPARE(e.confirm(), Next::Close);
        QCOMPARE(stored(data_->db(), 2023, 5, 8), QStringLiteral("2023-06-20|MAYO 2023"));
    }

    void heldByAnotherUser() {
        Msg::Scripted messages;
        DueDateEntry e(2023, 5, 8);
        e.checkKey();
        auto other = data_->openSecondConnection();
        {
            // An open transaction on the second connection holds the file, so both writes inside
            // this block are refused.
            db::Transaction held(*other);
            QVERIFY(held.ok());
            QCOMPARE(e.confirm(), Next::Stay);
            QCOMPARE(e.deleteRow(), Next::Stay); // the question is answered Yes by default
        }
        // Order of the messages: the confirm's hold, the delete's question, then the delete's
        // hold; the form stays in UPD.
        QCOMPARE(messages.texts(),
                 (QStringList{"Registro reservado por otro", "¿Realmente desea eliminar estos datos? ",
                              "Registro reservado por otro"}));
        QCOMPARE(e.mode(), QStringLiteral("UPD"));
    }

    // A failed write is told and nothing is kept; the form stays open.
    void failedWrites() {
        Msg::Scripted messages;
        // 2023/7/8 is not stored when checked, so the form is adding; another connection then
        // inserts that same key before the confirm.
        DueDateEntry adding(2023, 7, 8);
        adding.checkKey();
        QVERIFY(support::insertDueDate(*data_->openSecondConnection(),
                                       {2023, 7, 8, QzDate::fromYmd(2023, 8, 10), "DE OTRO"}));
        QCOMPARE(adding.confirm(), Next::Stay);
        // The clash is told as an existing record and the other user's row stays as it was
        // written.
        QCOMPARE(messages.texts(), QStringList{"Ya existe el registro"});
        QCOMPARE(stored(data_->db(), 2023, 7, 8), QStringLiteral("2023-08-10|DE OTRO"));

        messages.clear();
        // A trigger that aborts every update makes the change fail inside the database rather than
        // in the form.
        QVERIFY(data_->db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON VENAGENTE "
                                 "BEGIN SELECT RAISE(ABORT, 'no se puede cambiar'); END"));
        DueDateEntry changing(2023, 5, 8);
        changing.checkKey();
        QVERIFY(changing.checkDueDate("20/06/2023"));
        QCOMPARE(changing.confirm(), Next::Stay);
        QCOMPARE(messages.shown.size(), 1);
        // Such failures are told as "Error No. " messages; the old row stays and the form's
        // connection is left with no open transaction.
        QVERIFY(messages.shown[0].text.startsWith("Error No. "));
        QCOMPARE(stored(data_->db(), 2023, 5, 8), QStringLiteral("2023-06-12|MAYO 2023"));
        QVERIFY(!data_->db().inTransaction());
    }

    // The row that cannot be read (another user holds the file) is told; nothing is decided
    // from it: the form keeps its mode and row, a confirm adds no row in its place, a move
    // stays where it was.
    void aRowThatCannotBeReadDecidesNothing() {
        Msg::Scripted messages;
        DueDateEntry e(2023, 5, 8);
        // Without a checkKey call the key check is still pending after construction.
        QVERIFY(e.keyCheckPending());
        {
            support::HeldByAnotherUser held(*data_, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            // While the file is held, the confirm and the move each fail to read and each tell one
            // error.
            QCOMPARE(e.confirm(), Next::Stay);
            QVERIFY(!e.move(DueDateEntry::Move::Next));
        }
        QCOMPARE(messages.shown.size(), 2);
        for (const QString& told : messages.texts())
            QVERIFY2(told.startsWith("Error No. "), qPrintable(told));
        QCOMPARE(e.mode(), QStringLiteral("UPD"));
        QCOMPARE(keyOf(e), QStringLiteral("2023/5/8"));
        QCOMPARE(e.dueDateText(), QStringLiteral("12/06/2023"));
        // The failed reads leave the key check pending as it was at construction.
        QVERIFY(e.keyCheckPending());
        QCOMPARE(stored(data_->db(), 2023, 5, 8), QStringLiteral("2023-06-12|MAYO 2023"));
    }

    void deleteADueDate() {
        Msg::Scripted messages;
        DueDateEntry e(2023, 5, 9);
        e.checkKey();
        // Answering No keeps the row and the UPD mode; answering Yes then deletes it and closes.
        messages.answer(Msg::No);
        QCOMPARE(e.deleteRow(), Next::Stay);
        QCOMPARE(e.mode(), QStringLiteral("UPD"));
        QCOMPARE(stored(data_->db(), 2023, 5, 9), QStringLiteral("2023-06-13|MAYO 2023"));
        messages.answer(Msg::Yes);
        QCOMPARE(e.deleteRow(), Next::Close);
        QCOMPARE(stored(data_->db(), 2023, 5, 9), QStringLiteral("-"));
        // The first message shown is the question, asked with Yes/No buttons and the question
        // style.
        QCOMPARE(messages.shown[0].style, int(Msg::YesNo | Msg::Question)); // Yes is the default

        // A key that is not stored: nothing to delete.
        messages.clear();
        // 2023/9/8 is not stored: the question is still asked, then the delete reports the table
        // as modified instead of removing anything.
        DueDateEntry adding(2023, 9, 8);
        adding.checkKey();
        QCOMPARE(adding.deleteRow(), Next::Stay);
        QCOMPARE(messages.texts(),
                 (QStringList{"¿Realmente desea eliminar estos datos? ", "VENAGENTE fue modificada."}));
        // Only the earlier delete of 5/9 has lowered the count from three to two.
        QCOMPARE(support::rowCount(data_->db(), "VENAGENTE"), 2);
    }

    void moves() {
        DueDateEntry e(2023, 5, 9);
        e.checkKey();
        // From 5/9, Next reaches 6/8, the last of init's rows.
        QVERIFY(e.move(DueDateEntry::Move::Next));
        QCOMPARE(keyOf(e), QStringLiteral("2023/6/8"));
        QCOMPARE(e.dueDateText(), QStringLiteral("11/07/2023"));
        QVERIFY(!e.move(DueDateEntry::Move::Next)); // past the last: unchanged
        QCOMPARE(keyOf(e), QStringLiteral("2023/6/8"));
        QVERIFY(e.move(DueDateEntry::Move::First));
        QCOMPARE(keyOf(e), QStringLiteral("2023/5/8"));
        // Previous from the first row fails too and leaves the form on 5/8.
        QVERIFY(!e.move(DueDateEntry::Move::Previous));
        QVERIFY(e.move(DueDateEntry::Move::Last));
        QCOMPARE(keyOf(e), QStringLiteral("2023/6/8"));
        QVERIFY(e.move(DueDateEntry::Move::Previous));
        QCOMPARE(keyOf(e), QStringLiteral("2023/5/9"));
        QCOMPARE(e.mode(), QStringLiteral("UPD"));

        // The picker's key: the first row at or after it; 0/0/0 is the first row.
        QVERIFY(e.standOnOrAfter(2023, 5, 10));
        QCOMPARE(keyOf(e), QStringLiteral("2023/6/8"));
        QVERIFY(e.standOnOrAfter(0, 0, 0));
        QCOMPARE(keyOf(e), QStringLiteral("2023/5/8"));
        // No row lies at or after 2024/1/1, so the call returns false and the form stays on 5/8.
        QVERIFY(!e.standOnOrAfter(2024, 1, 1));
        QCOMPARE(keyOf(e), QStringLiteral("2023/5/8"));
        // A row reached by a move is changed like one checked.
        QVERIFY(e.checkDueDate("01/07/2023"));
        QCOMPARE(e.confirm(), Next::Close);
        QCOMPARE(stored(data_->db(), 2023, 5, 8), QStringLiteral("2023-07-01|MAYO 2023"));
    }

private:
    // Data folder of the running test: made in init, reset in cleanup.
    std::unique_ptr<support::TempDataFolder> data_;
};

// Runs the test class with a core application only, no GUI.
QTEST_GUILESS_MAIN(TstDueDateEntry)
#include "tst_due_date_entry.moc"
