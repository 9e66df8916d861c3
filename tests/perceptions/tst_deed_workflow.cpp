// The workflow of the deed panels without a window: what each way through a deed leaves
// stored (a new deed left, saved, annulled, refused; a reopened deed changed and left),
// what it tells on the way, and the date's exit rules.

#include "core/messages.h"
#include "deeds/deed_fixture.h"
#include "perceptions/deed_workflow.h"
#include "support/test_database.h"

#include <QtTest>

using namespace deed_entry;

namespace {

const DeedKey kStored = deed_fixture::key(40);

// A deed driven by a script of events over a fresh data folder. The reopened deed is
// header 40 with lines 1 and 2; "annulled" stores it annulled.
struct Drive {
    support::TempDataFolder data;
    Msg::Scripted msgs;
    DeedRecord record;
    QList<DeedKey> certificates;
    QStringList entries; // the operation entries called
    DeedWorkflow flow;

    Drive(Variant variant, bool annulled)
        : flow(variant, record, [this](const DeedKey& k) {
              certificates << k;
              return DeedWriteState::done();
          }) {
        QVERIFY(data.ok());
        flow.setDeclaration(deed_fixture::kAgent, 2023, 5, 0);
        if (variant == Variant::Modify) {
            support::DeedHeader h = deed_fixture::header(kStored);
            h.pcabCantOper = 2;
            if (annulled) h.pcabAnula = QStringLiteral("S");
            QVERIFY(support::insertDeedHeader(data.db(), h));
            deed_fixture::addLine(data.db(), kStored, 1);
            deed_fixture::addLine(data.db(), kStored, 2);
            flow.setKey(kStored);
        }
        flow.start();
    }

    void run(const QString& event) {
        if (event == "date") {
            record.date = QzDate::fromYmd(2023, 5, 10);
            QCOMPARE(flow.dateLeft(), QString());
        } else if (event == "key") { // a foreign deed's number and year
            record.number = 12;
            record.year = 2023;
            QCOMPARE(flow.foreignKeyLeft(), QString());
        } else if (event == "taken") { // another user stores a deed under the key meanwhile
            deed_fixture::addHeader(data.db(), flow.deedKey());
        } else if (event == "protocol") { // the protocol left as it was
            flow.protocolLeft();
        } else if (event == "add") {
            const AddStep step = flow.addRequested();
            if (step != AddStep::Operation && step != AddStep::ForeignOperation) return;
            entries << (step == AddStep::Operation ? "opera" : "extra");
            // What the operation entry stores: one collected line.
            deed_fixture::addLine(data.db(), flow.deedKey(), 9);
            flow.figures().add(true, Money::fromInt(100), Money());
            flow.linesAdded();
        } else if (event == "delete") {
            flow.deleteLine(1);
        } else if (event == "save") {
            flow.save();
        } else if (event == "annul") {
            msgs.answer(Msg::Yes);
            flow.annul();
        } else if (event == "leave") {
            flow.leaving();
        } else {
            QFAIL(qPrintable(event));
        }
    }
    int headers() { return support::rowCount(data.db(), "PERCABE"); }
};

// One message, the error mapper's for a database failure.
void toldOnceByTheMapper(const Msg::Scripted& msgs) {
    QCOMPARE(msgs.texts().size(), 1);
    QVERIFY2(msgs.texts()[0].startsWith("Error No. "), qPrintable(msgs.texts()[0]));
}

} // namespace

class TstDeedWorkflow : public QObject {
    Q_OBJECT
private slots:
    void aWayThroughADeed_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("annulled");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("headers");   // stored after the events
        QTest::addColumn<int>("lineCount"); // PCabCantOper of the deed, -1 when it is gone
        QTest::addColumn<int>("certificates");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("entry"); // the operation entry called, "" when none
        const int own = int(Variant::Own), foreign = int(Variant::Foreign), mod = int(Variant::Modify);
        const auto s = [](DeedState st) { return int(st); };
        const QString noDate = "Debe ingresar la Fecha de la Escritura!";
        const QString emptyQuestion = "Desea Borrar esta Operación?";

        QTest::newRow("new, left untouched") << own << false << QStringList{"leave"} << s(DeedState::New) << 0
                                             << -1 << 0 << QStringList{} << QString("");
        QTest::newRow("new, the first add needs a date")
            << own << false << QStringList{"add"} << s(DeedState::New) << 0 << -1 << 0 << QStringList{noDate}
            << QString("");
        QTest::newRow("new, a line added, then left: all of it goes")
            << own << false << QStringList{"date", "add", "leave"} << s(DeedState::Discarded) << 0 << -1 << 0
            << QStringList{} << QString("opera");
        QTest::newRow("new, saved with a collected line: certificate")
            << own << false << QStringList{"date", "add", "save", "leave"} << s(DeedState::Saved) << 1 << 1
            << 1 << QStringList{} << QString("opera");
        QTest::newRow("new, saved with nothing stored")
            << own << false << QStringList{"save", "leave"} << s(DeedState::New) << 0 << -1 << 0
            << QStringList{emptyQuestion, "No tiene Operaciones Grabadas!"} << QString("");
        QTest::newRow("new, annulled before any line")
            << own << false << QStringList{"date", "annul", "leave"} << s(DeedState::Saved) << 1 << 0 << 0
            << QStringList{"Esta por ANULAR la Escritura!. Confirma?"} << QString("");
        QTest::newRow("new, its number taken meanwhile: the next is proposed")
            << own << false << QStringList{"date", "taken", "add"} << s(DeedState::New) << 1 << -1 << 0
            << QStringList{"Ya existe Nro de Escritura! Se propone el Nro 2"} << QString("");
        QTest::newRow("new, its number taken meanwhile, the protocol left: the next is proposed")
            << own << false << QStringList{"date", "taken", "protocol", "add"} << s(DeedState::Inserted) << 2
            << 0 << 0 << QStringList{} << QString("opera");
        QTest::newRow("foreign, added through the foreign entry")
            << foreign << false << QStringList{"date", "key", "add", "save"} << s(DeedState::Saved) << 1 << 1
            << 1 << QStringList{} << QString("extra");
        QTest::newRow("foreign, its key taken meanwhile")
            << foreign << false << QStringList{"date", "key", "taken", "add"} << s(DeedState::New) << 1 << 0
            << 0 << QStringList{"Ya existe Nro de Escritura!"} << QString("");
        QTest::newRow("reopened, left untouched")
            << mod << false << QStringList{"leave"} << s(DeedState::Reopened) << 1 << 2 << 0 << QStringList{}
            << QString("");
        QTest::newRow("reopened, a line deleted: count stored on leaving")
            << mod << false << QStringList{"delete", "leave"} << s(DeedState::Changed) << 1 << 1 << 0
            << QStringList{} << QString("");
        QTest::newRow("reopened, a line added and one deleted")
            << mod << false << QStringList{"add", "delete", "leave"} << s(DeedState::Changed) << 1 << 2 << 0
            << QStringList{} << QString("opera");
        QTest::newRow("reopened and annulled: no new line")
            << mod << true << QStringList{"add", "leave"} << s(DeedState::Reopened) << 1 << 2 << 0
            << QStringList{"La Escritura está Sin Efecto: para agregar Operaciones actívela primero con "
                           "\"Activa\" en la lista de Escrituras."}
            << QString("");
        QTest::newRow("reopened, annulled now: the deed stays")
            << mod << false << QStringList{"annul", "leave"} << s(DeedState::Reopened) << 1 << 2 << 0
            << QStringList{"Esta por dejar Sin Efecto la Escritura!. Confirma?"} << QString("");
    }

    void aWayThroughADeed() {
        QFETCH(int, variant);
        QFETCH(bool, annulled);
        QFETCH(QStringList, events);
        Drive d(Variant(variant), annulled);
        for (const QString& e : events)
            d.run(e);
        QTEST(int(d.flow.state()), "state");
        QTEST(d.headers(), "headers");
        deed_fixture::HeaderRow h(d.data.db(), d.flow.deedKey());
        QTEST(h.found() ? int(h->int16("PCabCantOper")) : -1, "lineCount");
        QTEST(int(d.certificates.size()), "certificates");
        QTEST(d.msgs.texts(), "told");
        QTEST(d.entries.join(' '), "entry");
    }

    // The reopened deed's header cannot be read while another user holds the file committing:
    // told once through the error mapper, and the start fails (the panel closes) with no
    // stored header shown empty; leaving then stores nothing.
    void aHeaderThatCannotBeReadOpensNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        support::DeedHeader h = deed_fixture::header(kStored);
        h.pcabCantOper = 2;
        h.pcabTotalSel = Money::fromInt(100);
        QVERIFY(support::insertDeedHeader(data.db(), h));
        deed_fixture::addLine(data.db(), kStored, 1);
        DeedRecord record;
        DeedWorkflow flow(Variant::Modify, record, [](const DeedKey&) { return DeedWriteState::done(); });
        flow.setDeclaration(deed_fixture::kAgent, 2023, 5, 0);
        flow.setKey(kStored);
        {
            support::HeldByAnotherUser held(data, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            QVERIFY(!flow.start());
        }
        toldOnceByTheMapper(msgs);
        QVERIFY(record.date.isEmpty());
        flow.leaving();
        QCOMPARE(msgs.texts().size(), 1);
        deed_fixture::HeaderRow stored(data.db(), kStored);
        QCOMPARE(stored->int16("PCabCantOper"), 2);
        QCOMPARE(stored->money("PCabTotalSel"), Money::fromInt(100));
    }

    // A reopened deed whose collected total rises from 0 is saved; when its certificates
    // cannot be read, that is told and none is numbered from it.
    void certificatesThatCannotBeReadNumberNone() {
        Drive d(Variant::Modify, false);
        d.run("add");
        QVERIFY(d.data.db().exec("DROP TABLE CONSTANCIA"));
        QVERIFY(d.flow.save());
        toldOnceByTheMapper(d.msgs);
        QVERIFY(d.certificates.isEmpty());
        QCOMPARE(d.flow.state(), DeedState::Saved);
        deed_fixture::HeaderRow h(d.data.db(), kStored);
        QCOMPARE(h->int16("PCabCantOper"), 3);
        QCOMPARE(h->money("PCabTotalSel"), Money::fromInt(3000)); // lines 1, 2 and 9 of 1000
    }

    // "Anular" of a new deed stores its header annulled and marks its lines in one
    // transaction: when the marks cannot be written the header stays as it was (not
    // annulled over live lines), the failure is told and the deed stays open.
    void annulOfANewDeedIsOneStep() {
        Drive d(Variant::Own, false);
        d.run("date");
        d.run("add");
        QVERIFY(d.data.db().exec(
            "CREATE TRIGGER broken BEFORE UPDATE ON PERDETA BEGIN SELECT RAISE(ABORT, 'broken'); END"));
        d.msgs.answer(Msg::Yes);
        QCOMPARE(d.flow.annul(), AnnulStep::Stay);
        QCOMPARE(d.flow.state(), DeedState::Inserted);
        deed_fixture::HeaderRow h(d.data.db(), d.flow.deedKey());
        QVERIFY(h.found());
        QCOMPARE(h->text("PCabAnula"), QString());
        QCOMPARE(deed_fixture::marksOf(d.data.db(), "PERDETA", "PDetAnula", d.flow.deedKey()), QList<int>{0});
        const QStringList told = d.msgs.texts();
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0], QStringLiteral("Esta por ANULAR la Escritura!. Confirma?"));
        QVERIFY2(told[1].startsWith("Error No. "), qPrintable(told[1]));
    }

    // The save stores the count and the total of the deed's lines as they stand when it
    // writes, also when another user added or deleted a line after the panel's grid
    // loaded them.
    void saveStoresTheLinesAsTheyStand_data() {
        QTest::addColumn<bool>("added"); // else line 2 deleted
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("total");
        QTest::newRow("a line added by another user") << true << 3 << 3000;
        QTest::newRow("a line deleted by another user") << false << 1 << 1000;
    }
    void saveStoresTheLinesAsTheyStand() {
        QFETCH(bool, added);
        QFETCH(int, count);
        QFETCH(int, total);
        Drive d(Variant::Modify, false);
        for (int line = 0; line < 2; ++line) // the grid loads lines 1 and 2
            d.flow.figures().add(true, Money::fromInt(1000), Money());
        if (added)
            deed_fixture::addLine(d.data.db(), kStored, 3);
        else
            QVERIFY(d.data.db().exec("DELETE FROM PERDETA WHERE PDetNro = 2"));
        QVERIFY(d.flow.save());
        deed_fixture::HeaderRow h(d.data.db(), kStored);
        QCOMPARE(int(h->int16("PCabCantOper")), count);
        QCOMPARE(h->money("PCabTotalSel"), Money::fromInt(total));
    }

    // A taxpayer chosen in the combo, or in the register, while another user holds the file
    // committing: told once through the error mapper, and the choice is undone. The deed keeps
    // the taxpayer it had with its CUIT and name, never the new number with the old CUIT and
    // name, which its save would store.
    void aTaxpayerWhoseRegisterCannotBeReadIsNotChosen_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("fromTheRegister");
        QTest::newRow("new deed, combo") << int(Variant::Own) << false;
        QTest::newRow("new deed, register") << int(Variant::Own) << true;
        QTest::newRow("reopened deed, register") << int(Variant::Modify) << true;
    }
    void aTaxpayerWhoseRegisterCannotBeReadIsNotChosen() {
        QFETCH(int, variant);
        QFETCH(bool, fromTheRegister);
        Drive d(Variant(variant), false);
        for (int number : {3, 4}) {
            support::Taxpayer t;
            t.padronNro = number;
            t.padronNomCont = QStringLiteral("CONTRIBUYENTE %1").arg(number);
            t.padronCuitCont = Cuit(number == 3 ? 20987654326LL : 27123456780LL);
            QVERIFY(support::insertTaxpayer(d.data.db(), t));
        }
        d.flow.taxpayerPicked(3);
        const DeedRecord chosen = d.record;
        QCOMPARE(chosen.taxpayer, qint16(3));
        QCOMPARE(chosen.cuit, Cuit(20987654326LL));
        {
            support::HeldByAnotherUser held(d.data, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            if (fromTheRegister) {
                d.flow.taxpayerPicked(4);
            } else {
                d.record.taxpayer = 4;
                d.flow.taxpayerLeft();
            }
        }
        toldOnceByTheMapper(d.msgs);
        QCOMPARE(d.record, chosen);
        QCOMPARE(d.flow.pickedName(), QStringLiteral("CONTRIBUYENTE 3"));
    }

    // The next number of the protocol cannot be read (another user holds the file committing;
    // the agents' table gone): told once through the error mapper, and nothing is proposed.
    // The key stays as it was: the protocol left goes back to the one of the key's number
    // (never protocol "B" with the number of "A"), and a number another user took meanwhile
    // is refused without a proposal after the error.
    void aNumberThatCannotBeReadProposesNothing_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("the protocol left") << "protocol";
        QTest::newRow("the number taken meanwhile") << "add";
    }
    void aNumberThatCannotBeReadProposesNothing() {
        QFETCH(QString, step);
        Drive d(Variant::Own, false);
        deed_fixture::addHeader(d.data.db(), deed_fixture::key(7));
        d.run("protocol"); // "A" 8
        d.run("date");
        const DeedRecord before = d.record;
        QCOMPARE(before.protocol, QStringLiteral("A"));
        QCOMPARE(before.number, 8);
        if (step == "protocol") {
            d.record.protocol = QStringLiteral("B");
            support::HeldByAnotherUser held(d.data, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            d.flow.protocolLeft();
        } else {
            d.run("taken");
            QVERIFY(d.data.db().exec("DROP TABLE MAESTRO"));
            QCOMPARE(int(d.flow.addRequested()), int(AddStep::Refused));
        }
        toldOnceByTheMapper(d.msgs);
        QCOMPARE(d.record, before);
        QCOMPARE(int(d.flow.state()), int(DeedState::New));
    }

    // The deed date: the new-deed panels take an empty date without the period check; a
    // reopened deed holding lines keeps its year.
    void theDateExit_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QDate>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QDate>("kept");
        const int own = int(Variant::Own), mod = int(Variant::Modify);
        const QDate stored(2023, 5, 10), may(2023, 5, 20), june(2023, 6, 1), nextYear(2024, 5, 10);
        const QString period = "Fecha de Operación no corresponde al Periodo Declarado!";
        const QString keepsYear =
            "La Escritura tiene Operaciones calculadas para el año 2023: la Fecha no puede cambiar de año!";
        QTest::newRow("new, empty") << own << 0 << QDate() << QString() << QStringList{} << QDate();
        QTest::newRow("new, in the period") << own << 0 << may << QString() << QStringList{} << may;
        QTest::newRow("new, out of the period")
            << own << 0 << june << QString() << QStringList{period} << june;
        QTest::newRow("reopened, no lines, another year")
            << mod << 0 << nextYear << QString() << QStringList{period} << nextYear;
        QTest::newRow("reopened, lines, another year")
            << mod << 1 << nextYear << keepsYear << QStringList{} << stored;
        QTest::newRow("reopened, lines, emptied")
            << mod << 1 << QDate() << keepsYear << QStringList{} << stored;
        QTest::newRow("reopened, lines, same year out of the period")
            << mod << 1 << june << QString() << QStringList{period} << june;
    }

    void theDateExit() {
        QFETCH(int, variant);
        QFETCH(int, lines);
        QFETCH(QDate, typed);
        Drive d(Variant(variant), false);
        for (int i = 0; i < lines; ++i)
            d.flow.figures().add(true, Money::fromInt(1), Money());
        d.record.date = typed.isValid() ? QzDate::fromQDate(typed) : QzDate();
        QTEST(d.flow.dateLeft(), "refusal");
        QTEST(d.msgs.texts(), "told");
        QTEST(d.record.date.isEmpty() ? QDate() : d.record.date.date(), "kept");
    }
};

QTEST_GUILESS_MAIN(TstDeedWorkflow)
#include "tst_deed_workflow.moc"
