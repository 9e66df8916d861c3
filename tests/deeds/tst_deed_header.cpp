// Insert, read and update at save of a deed header.

#include "core/clock.h"
#include "core/messages.h"
#include "data/error_mapper.h"
#include "deed_fixture.h"
#include "deeds/deed_header.h"
#include "deeds/deed_numbering.h"
#include "support/deed_reads.h"

#include <QtTest>

using namespace deed_fixture;

namespace {

const QString kNoLines = QStringLiteral("No tiene Operaciones Grabadas!");

PACTUALCABECERA_MOD::SaveData saveData() {
    return {QzDate::fromYmd(2023, 5, 17), Cuit(20300400506LL), QStringLiteral("PEREZ JUAN"), 12};
}

// The taxpayer of saveData() in the register.
void addTaxpayer(db::Database& d) {
    support::Taxpayer t;
    t.padronNro = 12;
    t.padronNomCont = QStringLiteral("PEREZ JUAN");
    QVERIFY(support::insertTaxpayer(d, t));
}

// Marks that other subsystems write on a header, and that the save keeps.
void setOtherMarks(db::Database& d, const DeedKey& k) {
    QVERIFY(
        d.exec("UPDATE PERCABE SET DecAno = 2023, DecMes = 6, DecSec = 1, PCabAnula = 'S', PCabNroCons = 44, "
               "PCabAnoCons = 2023, PCabImpreso = 1, PCabBoleta = 9, PCabBolFPago = '2023-06-02', "
               "PCabBolNLiq = 55, PCabBolALiq = 2023 WHERE PCabEsNro = ?1",
               {k.number}));
}

// The header of a deed saved before with two lines (100.00), since deleted.
void addSavedWithTwoLines(db::Database& d, const DeedKey& k) {
    support::DeedHeader saved = header(k);
    saved.pcabCantOper = 2;
    saved.pcabTotalSel = Money::fromInt(100);
    QVERIFY(support::insertDeedHeader(d, saved));
}

void checkOtherMarks(HeaderRow& h) {
    QCOMPARE(h->int16("DecAno"), 2023);
    QCOMPARE(h->int16("DecMes"), 6);
    QCOMPARE(h->int16("DecSec"), 1);
    QCOMPARE(h->text("PCabAnula"), QStringLiteral("S"));
    QCOMPARE(h->int32("PCabNroCons"), 44);
    QCOMPARE(h->int16("PCabAnoCons"), 2023);
    QCOMPARE(h->int16("PCabImpreso"), 1);
    QCOMPARE(h->int32("PCabBoleta"), 9);
    QCOMPARE(h->date("PCabBolFPago"), QzDate::fromYmd(2023, 6, 2));
    QCOMPARE(h->int32("PCabBolNLiq"), 55);
    QCOMPARE(h->int16("PCabBolALiq"), 2023);
}

} // namespace

class TstDeedHeader : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2023, 5, 20), QTime(10, 30))); }
    void cleanup() { Clock::reset(); }

    void insertWritesAnOpenHeader() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(31, "B", 2023, 0, 1);
        const DeedWriteState s = PGRABACABECERA_MOD::Execute(k, 2023, 5, 1);
        QVERIFY(s.ok());
        HeaderRow h(data.db(), k);
        QVERIFY(h.found());
        QCOMPARE(h->int16("DecAno"), 2023);
        QCOMPARE(h->int16("DecMes"), 5);
        QCOMPARE(h->int16("DecSec"), 1);
        // Never saved: no count, no date, no taxpayer, no total, live.
        QCOMPARE(h->int16("PCabCantOper"), 0);
        QVERIFY(h->date("PCabFecha").isEmpty());
        QCOMPARE(h->int16("PCabMes"), 0);
        QCOMPARE(h->int16("PCabAno"), 0);
        QCOMPARE(h->int16("PCabPadNro"), 0);
        QCOMPARE(h->text("PCabPadNom"), QString());
        QVERIFY(h->cuit("PCabPadCuit").isZero());
        QVERIFY(h->money("PCabTotalSel").isZero());
        QCOMPARE(h->text("PCabAnula"), QString());
    }

    // A key that exists belongs to whoever stored it first: a second insert is
    // refused and leaves the stored row as it was.
    void insertOfATakenKeyIsRefused() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(8);
        support::DeedHeader stored = header(k);
        stored.pcabTotalSel = Money::fromInt(500);
        stored.pcabPadNom = "OTRO USUARIO";
        stored.decMes = 4;
        QVERIFY(support::insertDeedHeader(data.db(), stored));

        const DeedWriteState s = PGRABACABECERA_MOD::Execute(key(8, "A "), 2023, 5, 0);
        QVERIFY(!s.ok());
        QCOMPARE(s.flag, 1);
        QCOMPARE(s.number, 3022);
        QCOMPARE(s.text, QStringLiteral("Ya existe el registro"));
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), 1);
        HeaderRow h(data.db(), k);
        QCOMPARE(h->text("PCabPadNom"), QStringLiteral("OTRO USUARIO"));
        QCOMPARE(h->money("PCabTotalSel"), Money::fromInt(500));
        QCOMPARE(h->int16("DecMes"), 4);
    }

    // Two users number a deed of the same agent, protocol and year: the numbered
    // insert takes a number no one else has, whatever was proposed before.
    void numberedInsertNeverRepeatsANumber() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::Agent a;
        a.maeEscAno = 2023;
        a.maeEscNro = 150;
        QVERIFY(support::insertAgent(data.db(), a));
        qint32 proposed = 0;
        QVERIFY(PTRAEULTNROESCRITURA_MOD::nextNumber(kAgent, 2023, "A", proposed).ok());
        QCOMPARE(proposed, 151);

        // The other user stores 151 first, from another connection.
        auto other = data.openSecondConnection();
        QVERIFY(other);
        QVERIFY(support::insertDeedHeader(*other, header(key(151))));

        DeedKey mine = key(proposed);
        mine.sequence = 1;
        QVERIFY(PGRABACABECERA_MOD::ExecuteNumbered(mine, 2023, 5, 1).ok());
        QCOMPARE(mine.number, 152);
        QCOMPARE(mine.sequence, qint16(1));
        HeaderRow h(data.db(), mine);
        QVERIFY(h.found());
        QCOMPARE(h->int16("DecSec"), 1);
    }

    // While another user holds the database for writing, the numbered insert
    // waits with the interface running; when the other user stores a deed and
    // lets go, it numbers above that deed.
    void numberedInsertWaitsForTheOtherUser() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        auto other = data.openSecondConnection();
        QVERIFY(other);
        auto holding = std::make_unique<db::Transaction>(*other);
        QVERIFY(holding->ok());
        QVERIFY(support::insertDeedHeader(*other, header(key(1))));
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(300, &scope, [&] { QVERIFY(holding->commit()); });

        DeedKey k = key(1);
        QVERIFY(PGRABACABECERA_MOD::ExecuteNumbered(k, 2023, 5, 0).ok());
        QCOMPARE(k.number, 2);
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), 2);
        QVERIFY(msgs.shown.isEmpty());
    }

    // When the other user keeps the data past the bound, the user is told and
    // nothing is written.
    void numberedInsertGivesUpAtTheBound() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        qz_stdfu_mod::setEditRetryLimitMs(300);
        auto other = data.openSecondConnection();
        QVERIFY(other);
        db::Transaction holding(*other);
        QVERIFY(holding.ok());

        DeedKey k = key(0);
        const DeedWriteState s = PGRABACABECERA_MOD::ExecuteNumbered(k, 2023, 5, 0);
        qz_stdfu_mod::setEditRetryLimitMs(30000);
        QVERIFY(!s.ok());
        QCOMPARE(s.number, 3260);
        QCOMPARE(k.number, 0);
        QCOMPARE(msgs.texts(), QStringList{qz_stdfu_mod::recordHeldMessage()});
        holding.rollback();
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), 0);
    }

    void read() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        support::DeedHeader stored = header(key(5));
        stored.pcabFecha = QzDate::fromYmd(2023, 5, 3);
        stored.pcabPadNro = 14;
        stored.extra.push_back([](db::Cursor& c) { c.set("PCabPadCuit", Cuit(27111222333LL)); });
        QVERIFY(support::insertDeedHeader(data.db(), stored));
        addHeader(data.db(), key(6)); // no taxpayer

        QzDate date = QzDate::fromYmd(2000, 1, 1);
        Cuit cuit(1);
        qint16 taxpayer = 99;
        QVERIFY(support::readDeedTaxpayer(data.db(), DeedKey::inProcedureOrder(kAgent, 2023, 0, 5, "A", 0),
                                          date, cuit, taxpayer));
        QCOMPARE(date, QzDate::fromYmd(2023, 5, 3));
        QCOMPARE(cuit, Cuit(27111222333LL));
        QCOMPARE(taxpayer, qint16(14));

        QVERIFY(support::readDeedTaxpayer(data.db(), DeedKey::inProcedureOrder(kAgent, 2023, 0, 6, "A", 0),
                                          date, cuit, taxpayer));
        QVERIFY(cuit.isZero());
        QCOMPARE(taxpayer, qint16(0));

        // A missing header leaves the outputs as passed.
        date = QzDate::fromYmd(2000, 1, 1);
        cuit = Cuit(1);
        taxpayer = 99;
        QVERIFY(!support::readDeedTaxpayer(data.db(), DeedKey::inProcedureOrder(kAgent, 2023, 0, 5, "A", 1),
                                           date, cuit, taxpayer));
        QCOMPARE(date, QzDate::fromYmd(2000, 1, 1));
        QCOMPARE(cuit, Cuit(1));
        QCOMPARE(taxpayer, qint16(99));
    }

    void saveWithLines_data() {
        QTest::addColumn<QzDate>("date");
        QTest::addColumn<int>("deleteFlag");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::newRow("deed date") << QzDate::fromYmd(2023, 5, 17) << 0 << 5 << 2023;
        QTest::newRow("empty date") << QzDate() << 0 << 0 << 100;
        QTest::newRow("delete flag with lines") << QzDate::fromYmd(2022, 12, 30) << 1 << 12 << 2022;
    }
    void saveWithLines() {
        QFETCH(QzDate, date);
        QFETCH(int, deleteFlag);
        QFETCH(int, month);
        QFETCH(int, year);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        const DeedKey k = key(3);
        addHeader(data.db(), k);
        setOtherMarks(data.db(), k);
        addLine(data.db(), k, 1);
        addLine(data.db(), k, 2, 1);                    // annulled lines count
        addLine(data.db(), k, 0);                       // line 0 is no operation
        addLine(data.db(), key(3, "A", 2023, 0, 1), 3); // the same deed in another sequence
        support::DeedLine notCollected = withKey<support::DeedLine>(k);
        notCollected.pdetNro = 4;
        notCollected.pdetPercibe = QStringLiteral("N");
        QVERIFY(support::insertDeedLine(data.db(), notCollected));
        addTaxpayer(data.db());

        PACTUALCABECERA_MOD::SaveData in = saveData();
        in.date = date;
        const DeedWriteState s = PACTUALCABECERA_MOD::Execute(
            k, PACTUALCABECERA_MOD::SaveData{in.date, in.cuit, in.name, in.taxpayer}, qint16(deleteFlag));
        QVERIFY(s.ok());
        QVERIFY(msgs.shown.isEmpty());
        HeaderRow h(data.db(), k);
        QVERIFY(h.found());
        QCOMPARE(h->int16("PCabCantOper"), 3);
        QCOMPARE(h->date("PCabFecha"), date);
        QCOMPARE(h->int16("PCabMes"), month);
        QCOMPARE(h->int16("PCabAno"), year);
        QCOMPARE(h->date("PCabFecGraba"), QzDate::fromYmd(2023, 5, 20));
        QCOMPARE(h->cuit("PCabPadCuit"), in.cuit);
        QCOMPARE(h->text("PCabPadNom"), in.name);
        QCOMPARE(h->int16("PCabPadNro"), in.taxpayer);
        // The tax collected on the lines as they stand ("S"), whatever the caller holds.
        QCOMPARE(h->money("PCabTotalSel"), Money::fromInt(2000));
        checkOtherMarks(h);
    }

    // The collected total of the lines is summed by the engine, on leaving a reopened deed
    // and at the save: a sum beyond 64 bits is refused with its message, and the header
    // keeps its count and total.
    void totalBeyondTheRangeIsRefused_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("leaving a reopened deed") << false;
        QTest::newRow("save") << true;
    }
    void totalBeyondTheRangeIsRefused() {
        QFETCH(bool, save);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(3);
        addHeader(data.db(), k);
        QVERIFY(data.db().exec("UPDATE PERCABE SET PCabCantOper = 7, PCabTotalSel = 50000"));
        for (int line : {1, 2}) {
            support::DeedLine l = withKey<support::DeedLine>(k);
            l.pdetNro = line;
            l.pdetImpSel = *Money::parse("600000000000000");
            QVERIFY(support::insertDeedLine(data.db(), l));
        }
        addTaxpayer(data.db());
        const DeedWriteState s =
            save ? PACTUALCABECERA_MOD::Execute(k, saveData(), 0) : deed_header::storeLineCountAndTotal(k);
        QVERIFY(!s.ok());
        QCOMPARE(s.number, int(db::ErrAmountOutOfRange));
        QCOMPARE(s.text, Money::outOfRangeMessage());
        HeaderRow h(data.db(), k);
        QCOMPARE(h->int16("PCabCantOper"), 7);
        QCOMPARE(h->money("PCabTotalSel"), Money::fromInt(5));
    }

    void storeDateFollowsTheDay() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const DeedKey k = key(4);
        addHeader(data.db(), k);
        addLine(data.db(), k, 1);
        addTaxpayer(data.db());
        QVERIFY(PACTUALCABECERA_MOD::Execute(k, saveData(), 0).ok());
        Clock::setFixed(QDateTime(QDate(2023, 5, 20), QTime(23, 59, 59)));
        QVERIFY(PACTUALCABECERA_MOD::Execute(k, saveData(), 0).ok());
        QCOMPARE(HeaderRow(data.db(), k)->date("PCabFecGraba"), QzDate::fromYmd(2023, 5, 20));
        Clock::setFixed(QDateTime(QDate(2023, 5, 21), QTime(0, 0, 1)));
        QVERIFY(PACTUALCABECERA_MOD::Execute(k, saveData(), 0).ok());
        QCOMPARE(HeaderRow(data.db(), k)->date("PCabFecGraba"), QzDate::fromYmd(2023, 5, 21));
    }

    // The header was removed meanwhile (another user left the deed): the save is
    // reported, not passed over, and writes nothing.
    void saveOfAMissingHeaderIsReported() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        const DeedKey k = key(3);
        addLine(data.db(), k, 1);
        const DeedWriteState s = PACTUALCABECERA_MOD::Execute(k, saveData(), 0);
        QVERIFY(!s.ok());
        QCOMPARE(s.number, 3021);
        QVERIFY(!s.text.isEmpty());
        QCOMPARE(support::rowCount(data.db(), "PERCABE"), 0);
        QVERIFY(msgs.shown.isEmpty());
    }

    // The deed names a taxpayer: one the register no longer holds (another user removed it
    // after the panel picked it) is refused and the header keeps what it held; no taxpayer
    // (0) needs none.
    void saveChecksTheTaxpayer_data() {
        QTest::addColumn<int>("taxpayer");
        QTest::addColumn<bool>("inRegister");
        QTest::addColumn<bool>("saved");
        QTest::newRow("in the register") << 12 << true << true;
        QTest::newRow("removed from the register") << 12 << false << false;
        QTest::newRow("no taxpayer") << 0 << false << true;
    }
    void saveChecksTheTaxpayer() {
        QFETCH(int, taxpayer);
        QFETCH(bool, inRegister);
        QFETCH(bool, saved);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        const DeedKey k = key(3);
        addHeader(data.db(), k);
        addLine(data.db(), k, 1);
        if (inRegister) addTaxpayer(data.db());
        PACTUALCABECERA_MOD::SaveData in = saveData();
        in.taxpayer = qint16(taxpayer);

        const DeedWriteState s = PACTUALCABECERA_MOD::Execute(k, in, 0);
        QCOMPARE(s.ok(), saved);
        QVERIFY(msgs.shown.isEmpty()); // the caller tells the refusal
        HeaderRow h(data.db(), k);
        QCOMPARE(h->int16("PCabCantOper"), saved ? 1 : 0);
        QCOMPARE(h->int16("PCabPadNro"), saved ? taxpayer : 0);
        QCOMPARE(h->text("PCabPadNom"), saved ? in.name : QString());
        if (!saved) {
            QCOMPARE(s.number, 1005);
            QCOMPARE(s.text,
                     QStringLiteral("El Contribuyente Nro 12 ya no está en el Padrón de Contribuyentes: "
                                    "elija de nuevo el Percibido. No se grabó la Escritura."));
        }
    }

    void saveWithoutLines_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("deleteFlag");
        QTest::addColumn<bool>("remains");
        QTest::newRow("flag 1 deletes") << true << 1 << false;
        QTest::newRow("flag 0 keeps") << true << 0 << true;
        QTest::newRow("other flag keeps") << true << 2 << true;
        QTest::newRow("no header") << false << 1 << false;
    }
    void saveWithoutLines() {
        QFETCH(bool, stored);
        QFETCH(int, deleteFlag);
        QFETCH(bool, remains);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        const DeedKey k = key(3);
        if (stored) addSavedWithTwoLines(data.db(), k);
        addHeader(data.db(), key(3, "A", 2023, 1)); // its bis deed stays
        addLine(data.db(), k, 0);

        QVERIFY(PACTUALCABECERA_MOD::Execute(k, saveData(), qint16(deleteFlag)).ok());
        QCOMPARE(msgs.texts(), QStringList{kNoLines});
        QCOMPARE(msgs.shown.first().style, int(Msg::Information));
        HeaderRow h(data.db(), k);
        QCOMPARE(h.found(), remains);
        if (remains) {
            // Kept with the count and total of the lines it has; the rest as it was.
            QCOMPARE(h->int16("PCabCantOper"), 0);
            QCOMPARE(h->money("PCabTotalSel"), Money());
            QCOMPARE(h->date("PCabFecha"), QzDate::fromYmd(2023, 5, 10));
            QCOMPARE(h->int16("PCabPadNro"), 0);
        }
        QVERIFY(HeaderRow(data.db(), key(3, "A", 2023, 1)).found());
    }

    // A deed without lines whose header cannot be deleted or kept with 0 and 0: the failure
    // comes back to be told, and the header is as it was; "No tiene Operaciones Grabadas!",
    // which follows a write made, is not shown.
    void saveWithoutLinesThatCannotBeWritten_data() {
        QTest::addColumn<int>("deleteFlag");
        QTest::addColumn<QString>("write");
        QTest::newRow("deleted") << 1 << "DELETE";
        QTest::newRow("kept") << 0 << "UPDATE";
    }
    void saveWithoutLinesThatCannotBeWritten() {
        QFETCH(int, deleteFlag);
        QFETCH(QString, write);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        const DeedKey k = key(3);
        addSavedWithTwoLines(data.db(), k);
        QVERIFY(data.db().exec(QStringLiteral("CREATE TRIGGER broken BEFORE %1 ON PERCABE "
                                              "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                                   .arg(write)));

        const DeedWriteState state = PACTUALCABECERA_MOD::Execute(k, saveData(), qint16(deleteFlag));
        QVERIFY(!state.ok());
        QVERIFY2(state.text.contains("disco lleno"), qPrintable(state.text));
        QCOMPARE(msgs.texts(), QStringList());
        HeaderRow h(data.db(), k);
        QVERIFY(h.found());
        QCOMPARE(h->int16("PCabCantOper"), 2);
        QCOMPARE(h->money("PCabTotalSel"), Money::fromInt(100));
    }
};

QTEST_GUILESS_MAIN(TstDeedHeader)
#include "tst_deed_header.moc"
