// The operation entry on the application database through operations::entryServices():
// a code typed, its catalogue entry fetched, the due date over the non-working days,
// the tax, the save, the line stored and the deed's parcel blocks confirmed; the
// parcels of an operation that is not stored removed; and the database failures told.
// The two panel calls (the parcel list and the collection question) are played by
// stand-ins: the parcel one writes a block as the parcel list does.

#include "core/clock.h"
#include "core/messages.h"
#include "deeds/deed_fixture.h"
#include "deeds/line_store.h"
#include "operations/entry_services.h"
#include "operations/model/operation_model.h"
#include "operations/operation_lines.h"
#include "parcels/parcel_store.h"
#include "support/catalogue_builders.h"
#include "support/reference_rows.h"

#include <QtTest>

using namespace operation_model;

namespace {

const DeedKey kKey = deed_fixture::key(12);
// Not a static: dates are made once the program runs.
QzDate deedDate() {
    return QzDate::fromYmd(2023, 5, 10);
}

// A catalogue entry whose 2023 rates differ from every other year's.
catalogue::CatalogueEntry entryOf(qint16 code, qint16 realEstate, Money aliquot2023, Money minimum2023) {
    catalogue::CatalogueEntry e;
    e.code = code;
    e.conceptText = QStringLiteral("CONCEPTO %1").arg(code);
    e.description = QStringLiteral("OPERACION %1").arg(code);
    e.baseShare = Money::fromInt(50);
    e.type = 1;
    e.realEstate = realEstate;
    e.base = {Money::fromRaw(900), Money(), Money()};
    for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y)
        e.yearRates(y) = {Money::fromRaw(800), Money(), Money()};
    e.yearRates(2023) = {aliquot2023, Money(), minimum2023};
    return e;
}

// The services on the database, with the parcel list writing one block of `total` for
// the operation's code and the collection answered "Sí".
struct PanelStandIns {
    QList<ParcelRequest> parcelRequests;
    Money parcelTotal = Money::fromInt(200000);

    OperationServices services() {
        OperationServices s = operations::entryServices();
        s.enterParcels = [this](const ParcelRequest& r) {
            parcelRequests << r;
            qint16 block = 0;
            qint16 line = 0;
            parcels::ParcelLine parcel;
            parcel.amount = parcelTotal;
            if (!PGRABADATOSPADRON_MOD::Execute(r.deed, block, line, parcel, r.code).ok()) return Money();
            return parcelTotal;
        };
        s.askCollection = [](Money) { return CollectionAnswer{1, QStringLiteral("S"), 0, 0, 0, Money()}; };
        return s;
    }
};

QString confirmationsOf(db::Database& d) {
    QStringList marks;
    db::Statement st(d, QStringLiteral("SELECT PPadOperaNro, IFNULL(PPadConfir, '') FROM PERPADRON "
                                       "ORDER BY PPadNro"));
    while (st.next())
        marks << QStringLiteral("%1:%2").arg(st.int64(0)).arg(st.text(1));
    return marks.join(u' ');
}

} // namespace

class TstOperationEntryServices : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2023, 5, 15), QTime(9, 0))); }
    void cleanup() { Clock::reset(); }

    // The model takes the catalogue's entry as the fetch reads it, every value of it.
    void catalogueEntryAsTheModelHoldsIt() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const catalogue::CatalogueEntry e = support::sampleEntry(7);
        QVERIFY(support::insertEntry(data.db(), e));
        const CatalogueFetch fetched = operations::entryServices().catalogueEntry(7);
        QVERIFY(!fetched.failed);
        QVERIFY(fetched.entry);
        const CatalogueEntry& m = *fetched.entry;
        QCOMPARE(m.code, qint16(7));
        QCOMPARE(m.description, e.description);
        QCOMPARE(m.calculation, e.calculation);
        QCOMPARE(m.conceptText, e.conceptText);
        QCOMPARE(m.norm1, e.norm1);
        QCOMPARE(m.norm2, e.norm2);
        QCOMPARE(m.type, e.type);
        QCOMPARE(m.baseShare, e.baseShare);
        QCOMPARE(m.realEstate, e.realEstate);
        QCOMPARE(m.base, e.base);
        for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y)
            QCOMPARE(m.yearRates(y), e.yearRates(y));
    }

    // Code typed -> catalogue fetched -> due date -> tax -> save -> line stored -> parcels confirmed.
    void realEstateLineStoredEndToEnd() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertEntry(data.db(), entryOf(113, 1, Money::fromRaw(150), Money::fromInt(100))));
        QVERIFY(support::insertHoliday(data.db(), QDate(2023, 5, 3)));
        Msg::Scripted shown;
        PanelStandIns panel;
        OperationModel m(PanelKind::OwnRegister, kKey, deedDate(), panel.services());
        OperationValues& v = m.values();

        v.PDetOperaNro = 113;
        QCOMPARE(m.fieldLeft(Field::OperaNro).focus, std::optional<Field>(Field::PDetProvin));
        QCOMPARE(m.codeState(), CodeState::Accepted);
        QCOMPARE(v.PDetOperaDesc, QStringLiteral("OPERACION 113"));
        QCOMPARE(v.PDetAlic, Money::fromRaw(15000)); // the 2023 aliquot, 1.5 %
        QCOMPARE(panel.parcelRequests.size(), 1);
        v.PDetProvin = QStringLiteral("S");
        m.fieldLeft(Field::PDetProvin);
        m.instrumentDateTyped(QStringLiteral("02/05/2023"));
        // 15 business days after Tuesday 2 May, the 3rd a non-working day.
        QCOMPARE(v.PDetFecVen, QzDate::fromYmd(2023, 5, 24));
        v.PDetSujeto = 1;
        m.fieldLeft(Field::PDetSujeto);
        // Half of the parcels' 200000 at 1.5 %.
        QCOMPARE(v.PDetValFis, Money::fromInt(200000));
        QCOMPARE(v.PDetBImp, Money::fromInt(100000));
        QCOMPARE(v.PDetImpSel, Money::fromInt(1500));

        QCOMPARE(m.save(), SaveOutcome::Stored);
        QCOMPARE(shown.texts(), QStringList());
        OperationLine line;
        QVERIFY(PTRAEPERCEDETA_MOD::Execute(kKey, 1, line));
        QCOMPARE(line.PDetOperaNro, qint16(113));
        QCOMPARE(line.PDetOperaDesc, QStringLiteral("OPERACION 113"));
        QCOMPARE(line.PDetAlic, Money::fromRaw(15000));
        QCOMPARE(line.PDetValFis, Money::fromInt(200000));
        QCOMPARE(line.PDetBImp, Money::fromInt(100000));
        QCOMPARE(line.PDetImpCalc, Money::fromInt(1500));
        QCOMPARE(line.PDetImpSel, Money::fromInt(1500));
        QCOMPARE(line.PDetFecInst, QzDate::fromYmd(2023, 5, 2));
        QCOMPARE(line.PDetFecVen, QzDate::fromYmd(2023, 5, 24));
        QCOMPARE(line.PDetPercibe, QStringLiteral("S"));
        QCOMPARE(line.PDetSujeto, qint16(1));
        QCOMPARE(confirmationsOf(data.db()), QStringLiteral("113:S"));
        // Closing after the save keeps the stored line's parcels.
        m.closedWithoutSave();
        QCOMPARE(confirmationsOf(data.db()), QStringLiteral("113:S"));
    }

    void parcelsOfAnOperationNotStoredAreRemoved() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertEntry(data.db(), entryOf(113, 1, Money::fromRaw(150), Money())));
        QVERIFY(support::insertEntry(data.db(), entryOf(8, 0, Money::fromRaw(100), Money())));
        Msg::Scripted shown;
        PanelStandIns panel;
        {
            OperationModel m(PanelKind::OwnRegister, kKey, deedDate(), panel.services());
            m.values().PDetOperaNro = 113;
            m.fieldLeft(Field::OperaNro);
            QCOMPARE(confirmationsOf(data.db()), QStringLiteral("113:"));
            m.values().PDetOperaNro = 8; // another code: the blocks of 113 go
            m.fieldLeft(Field::OperaNro);
            QCOMPARE(confirmationsOf(data.db()), QString());
        }
        OperationModel cancelled(PanelKind::OwnRegister, kKey, deedDate(), panel.services());
        cancelled.values().PDetOperaNro = 113;
        cancelled.fieldLeft(Field::OperaNro);
        QCOMPARE(confirmationsOf(data.db()), QStringLiteral("113:"));
        cancelled.closedWithoutSave();
        QCOMPARE(confirmationsOf(data.db()), QString());
        QVERIFY(shown.texts().isEmpty());
    }

    // A second operation of a code the deed holds a stored line of, whose parcels were
    // entered and which is then left without saving or given another code: the blocks
    // it made go (the file would otherwise write them after the first line), those of
    // the stored line stay.
    void parcelsOfASecondOperationNotStoredAreRemoved_data() {
        QTest::addColumn<bool>("otherCode"); // else closed without saving
        QTest::newRow("closed without saving") << false;
        QTest::newRow("another code") << true;
    }
    void parcelsOfASecondOperationNotStoredAreRemoved() {
        QFETCH(bool, otherCode);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertEntry(data.db(), entryOf(113, 1, Money::fromRaw(150), Money())));
        QVERIFY(support::insertEntry(data.db(), entryOf(8, 0, Money::fromRaw(100), Money())));
        support::DeedLine stored = deed_fixture::withKey<support::DeedLine>(kKey);
        stored.pdetOperaNro = 113;
        QVERIFY(support::insertDeedLine(data.db(), stored));
        qint16 block = 0, line = 0;
        parcels::ParcelLine parcel;
        parcel.amount = Money::fromInt(1000);
        QVERIFY(PGRABADATOSPADRON_MOD::Execute(kKey, block, line, parcel, 113).ok());
        QVERIFY(PGRABAINMUE_MOD::Execute(kKey, 0, 113, Money(), 1).ok());
        QCOMPARE(confirmationsOf(data.db()), QStringLiteral("113:S"));

        Msg::Scripted shown;
        PanelStandIns panel;
        OperationModel m(PanelKind::OwnRegister, kKey, deedDate(), panel.services());
        m.values().PDetOperaNro = 113;
        m.fieldLeft(Field::OperaNro);
        QCOMPARE(panel.parcelRequests.size(), 1);
        QCOMPARE(confirmationsOf(data.db()), QStringLiteral("113:S 113:"));
        if (otherCode) {
            m.values().PDetOperaNro = 8;
            m.fieldLeft(Field::OperaNro);
        } else {
            m.closedWithoutSave();
        }
        QCOMPARE(confirmationsOf(data.db()), QStringLiteral("113:S"));
        QCOMPARE(parcels::linesOfOperation(kKey, 113)->size(), std::size_t(1));
        QVERIFY(shown.texts().isEmpty());
    }

    // The real-estate flag and the lines a deed holds, and the foreign panel's code
    // check through them.
    void realEstateFlagAndLinesOfTheDeed() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertEntry(data.db(), entryOf(113, 1, Money::fromRaw(150), Money())));
        QVERIFY(support::insertEntry(data.db(), entryOf(8, 0, Money::fromRaw(100), Money())));
        QVERIFY(support::insertEntry(data.db(), entryOf(9999, 1, Money(), Money())));
        QCOMPARE(operations::realEstateFlagOf(113).value_or(-1), qint16(1));
        QCOMPARE(operations::realEstateFlagOf(8).value_or(-1), qint16(0));
        QCOMPARE(operations::realEstateFlagOf(112).value_or(-1), qint16(0)); // between two codes
        QCOMPARE(operations::realEstateFlagOf(9999).value_or(-1), qint16(1));

        support::DeedLine line = deed_fixture::withKey<support::DeedLine>(kKey);
        line.maeAgente = kKey.agent + QStringLiteral("  ");
        line.pdetOperaNro = 113;
        QVERIFY(support::insertDeedLine(data.db(), line));
        support::DeedLine otherBis = line;
        otherBis.pcabEsBis = 1;
        otherBis.pdetOperaNro = 103;
        QVERIFY(support::insertDeedLine(data.db(), otherBis));
        support::DeedLine lineZero = line;
        lineZero.pdetNro = 0;
        lineZero.pdetOperaNro = 100;
        QVERIFY(support::insertDeedLine(data.db(), lineZero));
        const auto holds = [&](qint16 code) {
            db::Error error;
            return line_store::holdsLineOfCode(data.db(), kKey, code, error).value_or(false);
        };
        QVERIFY(holds(113));
        QVERIFY(!holds(103));
        QVERIFY(!holds(100));

        Msg::Scripted shown;
        PanelStandIns panel;
        const DeedKey foreignDeed = kKey;
        OperationModel m(PanelKind::ForeignJurisdiction, foreignDeed, deedDate(), panel.services());
        m.values().PDetObs = QStringLiteral("JUAN");
        m.values().PDetExCuil = Cuit(20123456786LL);
        // A second line of the code the deed holds is taken: its parcel entry opens.
        m.values().PDetOperaNro = 113;
        m.fieldLeft(Field::OperaNro);
        QCOMPARE(m.codeState(), CodeState::Accepted);
        QCOMPARE(panel.parcelRequests.size(), 1);
        QVERIFY(shown.texts().isEmpty());
        m.values().PDetOperaNro = 8;
        m.fieldLeft(Field::OperaNro);
        QCOMPARE(shown.texts().last(), QStringLiteral("Operación No Válida!"));
        QVERIFY(m.closeRequested());
    }

    void databaseFailuresAreTold() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertEntry(data.db(), entryOf(8, 0, Money::fromRaw(100), Money())));
        Msg::Scripted shown;
        PanelStandIns panel;
        OperationModel m(PanelKind::OwnRegister, kKey, deedDate(), panel.services());
        m.values().PDetOperaNro = 8;
        m.fieldLeft(Field::OperaNro);
        m.values().PDetBImp = Money::fromInt(1000);
        m.fieldLeft(Field::PDetBImp);
        QCOMPARE(m.values().PDetImpSel, Money::fromInt(10));

        // A refused store: told, nothing stored, the panel stays open with its values.
        QVERIFY(data.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PERDETA "
                                              "BEGIN SELECT RAISE(ABORT, 'sin lugar'); END")));
        QCOMPARE(m.save(), SaveOutcome::Refused);
        QCOMPARE(shown.texts().size(), 2);
        QVERIFY(shown.texts().first().contains(QStringLiteral("sin lugar")));
        QCOMPARE(shown.texts().last(), QStringLiteral("No Graba!"));
        QVERIFY(!m.closeRequested());
        QCOMPARE(m.values().PDetImpSel, Money::fromInt(10));
        QCOMPARE(support::rowCount(data.db(), QStringLiteral("PERDETA")), 0);

        // A catalogue that cannot be read is told as such, not as a missing code.
        shown.clear();
        QVERIFY(data.db().exec(QStringLiteral("DROP TABLE OPERA")));
        m.values().PDetOperaNro = 8;
        m.fieldLeft(Field::OperaNro);
        QCOMPARE(shown.texts().size(), 1);
        QVERIFY(shown.texts().first().startsWith(QStringLiteral("Error No.")));
        QCOMPARE(m.codeState(), CodeState::Refused);
    }
};

QTEST_GUILESS_MAIN(TstOperationEntryServices)
#include "tst_operation_entry_services.moc"
