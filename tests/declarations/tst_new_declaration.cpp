// The rules of the new-declaration panel: the month exit, the save, and a save that
// decides from the year and month as they stand.

#include "core/messages.h"
#include "declaration_fixture.h"
#include "declarations/declaration_creation.h"
#include "declarations/declaration_key.h"
#include "declarations/new_declaration.h"
#include "support/reference_rows.h"

#include <QtTest>

using namespace declaration_fixture;
using new_declaration::NewDeclaration;
using new_declaration::SaveResult;

namespace {

const QzDate kDue2023 = QzDate::fromYmd(2023, 6, 12);
const QzDate kDue2024 = QzDate::fromYmd(2024, 6, 11);
const QString kNoDueDate = QStringLiteral("No encuentra Fecha Vencimiento!");

// Agent S-0001 (due day 8) with the due dates of May 2023 and May 2024.
struct Setup {
    support::TempDataFolder data;
    Setup() {
        QVERIFY(data.ok());
        QVERIFY(support::insertAgent(data.db(), {}));
        QVERIFY(support::insertDueDate(data.db(), {2023, 5, 8, kDue2023, "MAYO 2023"}));
        QVERIFY(support::insertDueDate(data.db(), {2024, 5, 8, kDue2024, "MAYO 2024"}));
    }
    db::Database& db() { return data.db(); }
};

void typePeriod(NewDeclaration& panel, const QString& year, const QString& month) {
    panel.setYearText(year);
    panel.setMonthText(month);
    panel.monthLeft();
}

bool declared(db::Database& d, int year, int sequence, QzDate* due = nullptr) {
    db::Cursor c(d, "DECLARA", "IDECLARA");
    if (!c.find({kAgent, year, 5, sequence})) return false;
    if (due) *due = c.date("DecFecVenc");
    return true;
}

} // namespace

class TstNewDeclaration : public QObject {
    Q_OBJECT
private slots:
    void showsTheAgent() {
        Setup s;
        NewDeclaration panel(kAgent);
        panel.start();
        QCOMPARE(panel.agentNumber(), QString("S-0001"));
        QCOMPARE(panel.agentName(), QString("ESCRIBANO DE PRUEBA"));
        NewDeclaration unknown("S-9999");
        unknown.start();
        QVERIFY(unknown.agentName().isEmpty());
    }

    void firstDeclarationOfAPeriod() {
        Setup s;
        Msg::Scripted messages;
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        QCOMPARE(panel.sequence(), qint16(0));
        QCOMPARE(panel.dueDate(), kDue2023);
        QCOMPARE(panel.save(), SaveResult::Saved);
        QVERIFY(panel.closeRequested());
        QzDate due;
        QVERIFY(declared(s.db(), 2023, 0, &due));
        QCOMPARE(due, kDue2023);
        QVERIFY(messages.shown.isEmpty());
    }

    void rectifyingDeclaration() {
        Setup s;
        addDeclaration(s.db(), 0);
        addDeclaration(s.db(), 1);
        addDeed(s.db(), {.number = 3, .sequence = 0});
        addDeed(s.db(), {.number = 4, .sequence = 1});
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        QCOMPARE(messages.texts(), QStringList{new_declaration::kPeriodExistsQuestion});
        QCOMPARE(messages.shown.first().style & Msg::DefaultButton2, int(Msg::DefaultButton2));
        QCOMPARE(panel.sequence(), qint16(2));
        QCOMPARE(panel.dueDate(), kDue2023);
        QCOMPARE(panel.save(), SaveResult::Saved);
        QVERIFY(declared(s.db(), 2023, 2));
        QCOMPARE(s.db().scalar("SELECT PCabEsNro FROM PERCABE WHERE DecSec = 2").toInt(), 4);
        QCOMPARE(messages.shown.size(), 1); // the save asks nothing more
    }

    void answeredNoRefusesTheSave() {
        Setup s;
        addDeclaration(s.db(), 0);
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        messages.answer(Msg::No);
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        QCOMPARE(panel.sequence(), qint16(1));
        panel.monthLeft(); // leaving the month again asks again
        QCOMPARE(panel.save(), SaveResult::Closed);
        QVERIFY(panel.closeRequested());
        QCOMPARE(messages.texts(),
                 (QStringList{new_declaration::kPeriodExistsQuestion, new_declaration::kPeriodExistsQuestion,
                              new_declaration::kPeriodExists}));
        QCOMPARE(declarationCount(s.db()), 1);
    }

    void monthOutOfRange_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::newRow("13") << "2023"
                            << "13";
        QTest::newRow("0") << "2023"
                           << "0";
        QTest::newRow("empty") << "2023"
                               << "";
        QTest::newRow("year 99") << "99"
                                 << "5";
    }
    // Neither the year nor the month is checked against a range: the due-date look-up
    // fails, tells it, and the panel closes without saving.
    void monthOutOfRange() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        Setup s;
        Msg::Scripted messages;
        NewDeclaration panel(kAgent);
        typePeriod(panel, year, month);
        QCOMPARE(messages.texts(), (QStringList{kNoDueDate, new_declaration::kUpdateDueDates}));
        QVERIFY(panel.closeRequested());
        QCOMPARE(declarationCount(s.db()), 0);
    }

    // A month the due-date table holds is taken as it is, 13 too.
    void monthThatHasADueDate() {
        Setup s;
        QVERIFY(support::insertDueDate(s.db(), {2023, 13, 8, kDue2023, "MES 13"}));
        Msg::Scripted messages;
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "13");
        QCOMPARE(panel.dueDate(), kDue2023);
        QCOMPARE(panel.save(), SaveResult::Saved);
        QVERIFY(messages.shown.isEmpty());
        db::Cursor c(s.db(), "DECLARA", "IDECLARA");
        QVERIFY(c.find({kAgent, 2023, 13, 0}));
        QCOMPARE(c.text("DecPeriodo"), QStringLiteral("2023/13-0"));
    }

    // Saving before the month field was ever left decides from what is typed.
    void saveWithoutMonthExit() {
        Setup s;
        Msg::Scripted messages;
        NewDeclaration nothingTyped(kAgent);
        QCOMPARE(nothingTyped.save(), SaveResult::Closed); // no due date for month 0
        QCOMPARE(messages.texts(), (QStringList{kNoDueDate, new_declaration::kUpdateDueDates}));
        NewDeclaration panel(kAgent);
        panel.setYearText("2023");
        panel.setMonthText("5");
        QCOMPARE(panel.save(), SaveResult::Saved);
        QzDate due;
        QVERIFY(declared(s.db(), 2023, 0, &due));
        QCOMPARE(due, kDue2023);
    }

    void newPeriodWithoutDueDateCloses() {
        Setup s;
        Msg::Scripted messages;
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2022", "5");
        QCOMPARE(messages.texts(), (QStringList{kNoDueDate, new_declaration::kUpdateDueDates}));
        QVERIFY(panel.closeRequested());
        QCOMPARE(declarationCount(s.db()), 0);
    }

    void rectifyingWithoutDueDateGoesOn() {
        Setup s;
        addDeclaration(s.db(), 0, 0, 5, kAgent, 2022);
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2022", "5");
        QCOMPARE(messages.texts(), (QStringList{new_declaration::kPeriodExistsQuestion, kNoDueDate}));
        QVERIFY(!panel.closeRequested());
        QCOMPARE(panel.save(), SaveResult::Saved);
        QzDate due = kDue2023;
        QVERIFY(declared(s.db(), 2022, 1, &due));
        QVERIFY(due.isEmpty());
    }

    // The due-date table cannot be read (gone here, as a damaged file leaves it): the failure
    // is told once and nothing is decided from it, neither the close of a new period nor a
    // rectifying declaration without its due date; the panel stays open, nothing stored.
    void dueDatesThatCannotBeReadDecideNothing_data() {
        QTest::addColumn<bool>("rectifying");
        QTest::newRow("a new period") << false;
        QTest::newRow("a rectifying declaration") << true;
    }
    void dueDatesThatCannotBeReadDecideNothing() {
        QFETCH(bool, rectifying);
        Setup s;
        if (rectifying) addDeclaration(s.db(), 0);
        QVERIFY(s.db().exec("DROP TABLE VENAGENTE"));
        Msg::Scripted messages;
        // Yes to the question, at the month exit and again at the save (the message of the
        // failure between them takes an answer too).
        for (int i = 0; i < 3 && rectifying; ++i)
            messages.answer(Msg::Yes);
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        QCOMPARE(messages.shown.size(), rectifying ? 2 : 1);
        QVERIFY2(messages.texts().last().startsWith("Error No. "), qPrintable(messages.texts().last()));
        QVERIFY(!panel.closeRequested());
        QCOMPARE(panel.save(), SaveResult::Refused);
        QVERIFY(!panel.closeRequested());
        QCOMPARE(declarationCount(s.db()), rectifying ? 1 : 0);
    }

    // The year changed after the month was left: the save uses the new year's sequence
    // and due date, never those found for the old year.
    void yearChangedAfterTheMonthExit() {
        Setup s;
        addDeclaration(s.db(), 0);
        addDeclaration(s.db(), 1);
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        QCOMPARE(panel.sequence(), qint16(2));
        panel.setYearText("2024");
        QCOMPARE(panel.save(), SaveResult::Saved);
        QzDate due;
        QVERIFY(declared(s.db(), 2024, 0, &due));
        QCOMPARE(due, kDue2024);
        QVERIFY(!declared(s.db(), 2023, 2));
        QVERIFY(!declared(s.db(), 2024, 2));
    }

    // A year changed to a period that has its declaration: the save asks first.
    void yearChangedToAnExistingPeriodAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("No: nothing stored, closed") << int(Msg::No);
        QTest::newRow("Yes: the rectifying declaration") << int(Msg::Yes);
    }
    void yearChangedToAnExistingPeriodAsks() {
        QFETCH(int, answer);
        Setup s;
        addDeclaration(s.db(), 0);
        addDeclaration(s.db(), 1);
        Msg::Scripted messages;
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2024", "5");
        QCOMPARE(panel.dueDate(), kDue2024);
        QVERIFY(messages.shown.isEmpty());
        panel.setYearText("2023");
        messages.answer(answer);
        if (answer == Msg::No) {
            QCOMPARE(panel.save(), SaveResult::Closed);
            QCOMPARE(messages.texts(),
                     (QStringList{new_declaration::kPeriodExistsQuestion, new_declaration::kPeriodExists}));
            QCOMPARE(declarationCount(s.db()), 2);
        } else {
            QCOMPARE(panel.save(), SaveResult::Saved);
            QzDate due;
            QVERIFY(declared(s.db(), 2023, 2, &due));
            QCOMPARE(due, kDue2023);
            QVERIFY(!declared(s.db(), 2024, 0));
        }
    }

    // Another user took the sequence between the month exit and the save: told, nothing
    // stored, the panel stays open; the next save decides again.
    void sequenceTakenMeanwhile() {
        Setup s;
        addDeclaration(s.db(), 0);
        addDeclaration(s.db(), 1);
        addDeed(s.db(), {.number = 4, .sequence = 1});
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        QCOMPARE(panel.sequence(), qint16(2));
        addDeclaration(*s.data.openSecondConnection(), 2); // the other user's, without copies
        messages.clear();
        QCOMPARE(panel.save(), SaveResult::Refused);
        QVERIFY(!panel.closeRequested());
        QCOMPARE(messages.texts(), QStringList{declarations::sequenceTaken(2023, 5).text});
        QCOMPARE(s.db().scalar("SELECT COUNT(*) FROM PERCABE WHERE DecSec = 2").toInt(), 0);

        messages.clear();
        messages.answer(Msg::Yes);
        QCOMPARE(panel.save(), SaveResult::Saved);
        QCOMPARE(messages.texts(), QStringList{new_declaration::kPeriodExistsQuestion});
        QVERIFY(declared(s.db(), 2023, 3));
    }

    void firstTakenMeanwhile() {
        Setup s;
        Msg::Scripted messages;
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        addDeclaration(*s.data.openSecondConnection(), 0);
        QCOMPARE(panel.save(), SaveResult::Refused);
        QVERIFY(!panel.closeRequested());
        QCOMPARE(messages.texts(), QStringList{declarations::sequenceTaken(2023, 5).text});
        QCOMPARE(declarationCount(s.db()), 1);
    }

    // A period with nine rectifying declarations takes no tenth.
    void fullPeriod() {
        Setup s;
        for (int sequence = 0; sequence <= declarations::kHighestSequence; ++sequence)
            addDeclaration(s.db(), sequence);
        Msg::Scripted messages;
        messages.answer(Msg::Yes);
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        const QString full = declarations::refusalOfSequence(10)->text;
        const QStringList askedAndRefused{new_declaration::kPeriodExistsQuestion, full};
        QCOMPARE(messages.texts(), askedAndRefused);
        messages.clear();
        messages.answer(Msg::Yes);
        QCOMPARE(panel.save(), SaveResult::Refused);
        QCOMPARE(messages.texts(), askedAndRefused);
        QVERIFY(!panel.closeRequested());
        QCOMPARE(declarationCount(s.db()), 10);
    }

    void failedSaveIsTold() {
        Setup s;
        failWrites(s.db(), "DECLARA", "INSERT");
        Msg::Scripted messages;
        NewDeclaration panel(kAgent);
        typePeriod(panel, "2023", "5");
        QCOMPARE(panel.save(), SaveResult::Refused);
        QVERIFY(!panel.closeRequested());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().text.startsWith("Error No."),
                 qPrintable(messages.shown.first().text));
        QCOMPARE(declarationCount(s.db()), 0);
    }
};

QTEST_GUILESS_MAIN(TstNewDeclaration)
#include "tst_new_declaration.moc"
