// The operation entry panels driven by their controls, offscreen: typing, Tab and Enter,
// the focus jumps of the field flow, the lists' choices, the search and save buttons and
// the collection question answered as the user does; then the stored line is read back.
// The catalogue list and the parcel list are stand-ins under their names (the parcel one
// writes a parcel block of the operation's code as the parcel list does), but where the
// parcel list itself is the point.

#include "core/clock.h"
#include "core/messages.h"
#include "operations/operation_lines.h"
#include "operations/panels/operation_calls.h"
#include "operations/panels/wnuevaopera.h"
#include "operations/panels/wvisualizaopera.h"
#include "parcels/panels/parcels_objects.h"
#include "parcels/parcel_fixture.h"
#include "parcels/parcel_store.h"
#include "support/drawn_text.h"
#include "support/panel_bench.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/main_form.h"

#include "operation_panel_fixture.h"

using namespace op_fixture;
using operations::panels::WNUEVAOPERA;
using operations::panels::WNUEVAOPERAEXTRA;
using operations::panels::WVISUALIZAOPERA;

namespace {

// "name: what was drawn" when the field does not show its whole text inside its place, in
// no more lines than its height holds; empty when it does.
QString notShownWhole(QzPanel* p, const char* name) {
    auto* field = qobject_cast<QLineEdit*>(control(p, name));
    return field ? support::drawn::cutText(field) : QStringLiteral("%1: no field").arg(QLatin1String(name));
}

} // namespace

class TstOperationEntryPanel : public QObject {
    Q_OBJECT
    support::PanelBench bench;
    QList<qint16> parcelCodes;
    Money parcelTotal = Money::fromInt(200000);
    qint16 pickedCode = 0;
    bool asked = false;

    void insert(const catalogue::CatalogueEntry& e) { QVERIFY(support::insertEntry(bench.db(), e)); }

    int lineCount() {
        db::Statement st(bench.db(), QStringLiteral("SELECT COUNT(*) FROM PERDETA"));
        return st.next() ? int(st.int64(0)) : -1;
    }

    operation_model::OperationLine stored(const DeedKey& key = kDeed, qint32 number = 1) {
        operation_model::OperationLine line;
        const bool found = PTRAEPERCEDETA_MOD::Execute(key, number, line);
        if (!found) qWarning("no line %d stored", number);
        return line;
    }

    QString confirmations() {
        QStringList marks;
        db::Statement st(bench.db(),
                         QStringLiteral("SELECT PPadOperaNro, IFNULL(PPadConfir, '') FROM PERPADRON"));
        while (st.next())
            marks << QStringLiteral("%1:%2").arg(st.int64(0)).arg(st.text(1));
        return marks.join(u' ');
    }

    // Opens the panel on the deed and runs `body` on it while it is open.
    void withPanel(const std::function<void(QzPanel*)>& body, bool foreign = false,
                   const DeedKey& key = kDeed, QzDate dated = deedDate()) {
        QString agent = key.agent, protocol = key.protocol, realEstate;
        qint16 year = key.year, bis = key.bis, sequence = key.sequence;
        qint32 number = key.number;
        QzDate date = dated;
        const char* name = foreign ? "WNUEVAOPERAEXTRA" : "WNUEVAOPERA";
        support::drive::through(
            name,
            [&] {
                if (foreign)
                    WNUEVAOPERAEXTRA::QZObjDsp(agent, year, bis, number, protocol, sequence, date,
                                               realEstate);
                else
                    WNUEVAOPERA::QZObjDsp(agent, year, bis, number, protocol, sequence, date, realEstate);
            },
            [&](QzPanel& p) {
                settle();
                body(&p);
            },
            support::drive::After::Close);
        // The arguments come back unchanged.
        QCOMPARE(number, key.number);
        QCOMPARE(date, dated);
    }

    // Opens the view of the deed's line `line` and runs `body` on it while it is open.
    void withView(qint32 line, const std::function<void(QzPanel*)>& body) {
        QString agent = kDeed.agent, protocol = kDeed.protocol;
        qint16 year = kDeed.year, bis = kDeed.bis, sequence = kDeed.sequence;
        qint32 number = kDeed.number;
        QzDate date = deedDate();
        support::drive::through(
            "WVISUALIZAOPERA",
            [&] { WVISUALIZAOPERA::QZObjDsp(agent, year, bis, number, protocol, sequence, line, date); },
            [&](QzPanel& p) { body(&p); }, support::drive::After::Close);
    }

    // Saves with the collection question answered "Sí".
    void saveCollected(QzPanel* p) {
        const auto watch = whenAsked([this](QzPanel& d) {
            asked = true;
            click(&d, "Grabo");
        });
        click(p, "Grabo");
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }

    void init() {
        QVERIFY(bench.begin());
        Clock::setFixed(QDateTime(QDate(2023, 6, 1), QTime(10, 0)));
        parcelCodes.clear();
        asked = false;
        operations::calls::cataloguePicker.install([this](qint16& option, qint16& code) {
            QCOMPARE(option, qint16(0));
            code = pickedCode;
        });
        operations::calls::parcelEntry.install(
            [this](DeedKey& key, QString&, qint16& code, Money& total, Money&) {
                parcelCodes << code;
                qint16 block = 0, line = 0;
                parcels::ParcelLine parcel;
                parcel.amount = parcelTotal;
                if (PGRABADATOSPADRON_MOD::Execute(key, block, line, parcel, code).ok()) total = parcelTotal;
            });
    }

    void cleanup() {
        bench.end();
        Clock::reset();
    }

    // A fiscal-value code typed, the provincial answer, the instrument date left with
    // Enter, the subject, the fiscal value: the tax, the focus jumps and the stored line.
    void normalEntryIsStoredWithItsDueDate() {
        insert(entry(1, percentOf(150)));
        withPanel([this](QzPanel* p) {
            QCOMPARE(focusedName(), QStringLiteral("edtQZVOperanro"));
            QVERIFY(!shown(p, "edtQZVPdetfecinst"));
            typeAndTab(p, "edtQZVOperanro", "1");
            QCOMPARE(focusedName(), QStringLiteral("cmbQZVPdetprovin"));
            QCOMPARE(text(p, "edtQZVOperadescrip"), QStringLiteral("OPERACION 1"));
            QCOMPARE(text(p, "edtQZVPdetalic"), QStringLiteral("1.500"));
            QVERIFY(shown(p, "edtQZVPdetvalfis"));
            QVERIFY(!shown(p, "edtQZVPdetbimp"));
            tab(); // "S" as it stands
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetfecinst"));
            typeAndEnter(p, "edtQZVPdetfecinst", "02/05/2023");
            QCOMPARE(text(p, "edtQZVPdetfecinst"), QStringLiteral("02/05/2023"));
            QCOMPARE(focusedName(), QStringLiteral("cmbQZVPdetsujeto"));
            choose(p, "cmbQZVPdetsujeto", 1);
            QVERIFY(!shown(p, "edtQZVPdetporexe"));
            tab();
            typeAndTab(p, "edtQZVPdetvalfis", "100000");
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetimpsel"));
            QCOMPARE(text(p, "edtQZVPdetimpcalc"), QStringLiteral("1500.00"));
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("1500.00"));
            saveCollected(p);
        });
        QVERIFY(asked);
        QCOMPARE(bench.msgs().texts(), QStringList());
        QVERIFY(!panel("WNUEVAOPERA"));
        const auto line = stored();
        QCOMPARE(line.PDetOperaNro, qint16(1));
        QCOMPARE(line.PDetOperaDesc, QStringLiteral("Operacion 1"));
        QCOMPARE(line.PDetValFis, Money::fromInt(100000));
        QCOMPARE(line.PDetBImp, Money::fromInt(100000));
        QCOMPARE(line.PDetAlic, Money::fromRaw(15000));
        QCOMPARE(line.PDetImpCalc, Money::fromInt(1500));
        QCOMPARE(line.PDetImpSel, Money::fromInt(1500));
        QCOMPARE(line.PDetSujeto, qint16(1));
        QCOMPARE(line.PDetProvin, QStringLiteral("S"));
        QCOMPARE(line.PDetPercibe, QStringLiteral("S"));
        QCOMPARE(line.PDetFecInst, QzDate::fromYmd(2023, 5, 2));
        QCOMPARE(line.PDetFecVen, QzDate::fromYmd(2023, 5, 23)); // 15 business days
    }

    // A text that is no date keeps the focus; an overdue instrument is told and does not
    // block (the due date is stored all the same).
    void instrumentDateWarnings() {
        insert(entry(1, percentOf(150)));
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "1");
            choose(p, "cmbQZVPdetprovin", "N");
            tab();
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetfecinst"));
            typeAndTab(p, "edtQZVPdetfecinst", "31/02/2023");
            QCOMPARE(bench.msgs().texts(), QStringList{"Fecha inválida"});
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetfecinst"));
            bench.msgs().clear();
            typeAndTab(p, "edtQZVPdetfecinst", "02/01/2023");
            QCOMPARE(bench.msgs().texts().size(), 1);
            QVERIFY(bench.msgs().texts().first().startsWith("Instrumento Vencido. Cant Días:"));
            QCOMPARE(focusedName(), QStringLiteral("cmbQZVPdetsujeto"));
            typeAndTab(p, "edtQZVPdetvalfis", "1000");
            saveCollected(p);
        });
        QVERIFY(!stored().PDetFecVen.isEmpty());
    }

    // A code withdrawn at the deed date closes the panel; a refused code is told, the
    // panel stays and refuses the save.
    void refusedCodes() {
        insert(entry(122, percentOf(100)));
        withPanel([](QzPanel* p) { typeAndTab(p, "edtQZVOperanro", "122"); });
        QCOMPARE(bench.msgs().texts(), QStringList{"Código de Baja desde año 2015!"});
        QVERIFY(!panel("WNUEVAOPERA"));
        QCOMPARE(lineCount(), 0);

        bench.msgs().clear();
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "10");
            QCOMPARE(bench.msgs().texts(), QStringList{"No existe Código de Operación"});
            click(p, "Grabo");
            QVERIFY(panel("WNUEVAOPERA"));
        });
        QCOMPARE(bench.msgs().texts(),
                 QStringList({"No existe Código de Operación", "Debe Ingresar un Código de Operación válido!",
                              "No Graba!"}));
        QCOMPARE(lineCount(), 0);
    }

    // The layout left by one code and then another: "Cantidad" stays once shown; every code
    // but the free operation, a refused, missing or 0 one included, hides the free inputs and
    // captions the fiscal value by its number; 0 changes nothing else.
    void layoutAfterAnotherCode() {
        insert(entry(140, Money(), Money::fromInt(10)));
        insert(entry(8, percentOf(100)));
        insert(entry(111, percentOf(100)));
        withPanel(
            [](QzPanel* p) {
                typeAndTab(p, "edtQZVOperanro", "140");
                QVERIFY(shown(p, "Tit_cantidad") && shown(p, "edtQZVPdetcantano"));
                typeAndTab(p, "edtQZVOperanro", "8");
                QVERIFY(shown(p, "Tit_cantidad"));
                QVERIFY(!shown(p, "edtQZVPdetcantano"));
                QVERIFY(shown(p, "edtQZVPdetbimp"));
            },
            false, kDeed, QzDate::fromYmd(2015, 5, 10));
        const auto freeInputs = {"edtQZVOperadescrip2", "cmbQZVOperatipo2", "edtQZVOperaimpfijo2",
                                 "edtQZVPdetalic2"};
        for (const char* other : {"10", "5", "0"}) {
            bench.msgs().clear();
            withPanel([&](QzPanel* p) {
                typeAndTab(p, "edtQZVOperanro", "9999");
                for (const char* name : freeInputs)
                    QVERIFY2(shown(p, name), name);
                typeAndTab(p, "edtQZVOperanro", other);
                for (const char* name : freeInputs)
                    QVERIFY2(!shown(p, name), name);
                // The rest of the free operation's layout stays.
                QVERIFY(shown(p, "edtQZVPdetbimp") && shown(p, "Tit_alic") && shown(p, "edtQZVPdetfecinst"));
            });
        }
        withPanel([](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "111");
            QCOMPARE(qobject_cast<QLabel*>(control(p, "Tit_valfiscal"))->text(),
                     QStringLiteral("Base Imponible"));
            typeAndTab(p, "edtQZVOperanro", "0");
            QCOMPARE(qobject_cast<QLabel*>(control(p, "Tit_valfiscal"))->text(),
                     QStringLiteral("Valuación Fiscal"));
            QVERIFY(shown(p, "edtQZVPdetvalfis") && shown(p, "cmbQZVPdetsujeto"));
        });
    }

    // Every control of the entry panel at its design place (left, top, width, height in
    // twips); the foreign panel's deed header sits 165 higher, its buttons 75 lower and the
    // rest 105 lower.
    void controlPlaces_data() {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        enum Row { Header, Body, Buttons };
        const QList<std::tuple<const char*, Row, QRect>> places = {
            {"cmbQZVPcabespro", Header, {2535, 300, 495, 315}},
            {"edtQZVPcabesnro", Header, {5145, 300, 780, 315}},
            {"edtQZVPcabesano", Header, {6240, 300, 570, 315}},
            {"edtQZVPcabesbis", Header, {9450, 300, 465, 315}},
            {"Btn_bactividad", Body, {2160, 1530, 510, 510}},
            {"edtQZVOperanro", Body, {2760, 1620, 570, 315}},
            {"edtQZVOperadescrip", Body, {3435, 1530, 7200, 510}},
            {"edtQZVOperadescrip2", Body, {3435, 1545, 7200, 510}},
            {"edtQZVOperacalculo", Body, {1605, 2130, 9030, 795}},
            {"cmbQZVPdetprovin", Body, {2430, 3045, 495, 315}},
            {"edtQZVPdetfecinst", Body, {2430, 3480, 1200, 315}},
            {"cmbQZVPdetsujeto", Body, {4845, 3480, 2070, 315}},
            {"cmbQZVPdettipexe", Body, {8025, 3480, 2595, 315}},
            {"edtQZVPdetresnro", Body, {8430, 3870, 780, 315}},
            {"edtQZVPdetresano", Body, {9420, 3870, 570, 315}},
            {"edtQZVPdetporexe", Body, {9210, 4245, 780, 315}},
            {"edtQZVPdetvalfis", Body, {2430, 4095, 1305, 315}},
            {"edtQZVPdetcantano", Body, {5145, 4095, 465, 315}},
            {"chkQZVPdetmasde", Body, {5925, 4140, 315, 240}},
            {"cmbQZVOperatipo2", Body, {2430, 4500, 1440, 315}},
            {"edtQZVOperaimpfijo2", Body, {5925, 4500, 885, 315}},
            {"edtQZVPdetbimp", Body, {2430, 4905, 1725, 315}},
            {"edtQZVPdetalic", Body, {5925, 4905, 675, 315}},
            {"edtQZVPdetalic2", Body, {5925, 4905, 675, 315}},
            {"edtQZVXotorga", Body, {5925, 4905, 360, 315}},
            {"edtQZVPdetimpcalc", Body, {8790, 4905, 1200, 315}},
            {"edtQZVPdetimpsel", Body, {6330, 5445, 1350, 330}},
            {"Grabo", Buttons, {4725, 6030, 615, 615}},
            {"Btn_refresh", Buttons, {5400, 6030, 615, 615}},
            {"Btn_cancel", Buttons, {6090, 6030, 615, 615}},
        };
        for (const bool foreign : {false, true})
            for (const auto& [name, row, place] : places) {
                const int down = !foreign ? 0 : row == Header ? -165 : row == Buttons ? 75 : 105;
                QTest::addRow("%s%s", foreign ? "foreign " : "", name)
                    << foreign << QString::fromLatin1(name) << place.translated(0, down);
            }
    }
    void controlPlaces() {
        QFETCH(bool, foreign);
        QFETCH(QString, name);
        QFETCH(QRect, place);
        const auto px = [](int twips) { return QZ_AXFUN::toPixels(twips); };
        const QRect expected(px(place.x()), px(place.y()), px(place.width()), px(place.height()));
        withPanel(
            [&](QzPanel* p) {
                QWidget* w = p->findChild<QWidget*>(name);
                QVERIFY(w);
                QCOMPARE(w->geometry(), expected);
            },
            foreign);
    }

    // The search button puts the chosen code in the field; the code check runs when it is left.
    void searchFillsTheCode() {
        insert(entry(1, percentOf(150)));
        pickedCode = 1;
        withPanel([](QzPanel* p) {
            click(p, "Btn_bactividad");
            QCOMPARE(text(p, "edtQZVOperanro"), QStringLiteral("1"));
            QCOMPARE(focusedName(), QStringLiteral("edtQZVOperanro"));
            QCOMPARE(text(p, "edtQZVOperadescrip"), QString());
            tab();
            QCOMPARE(text(p, "edtQZVOperadescrip"), QStringLiteral("OPERACION 1"));
        });
    }

    // An exempt subject: the exemption type's focus jumps, a percentage out of range
    // refused, the resolution stored with the line.
    void exemptionWithResolution() {
        insert(entry(1, percentOf(150)));
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "1");
            choose(p, "cmbQZVPdetsujeto", 2);
            QVERIFY(shown(p, "cmbQZVPdettipexe"));
            choose(p, "cmbQZVPdettipexe", 1);
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetresnro"));
            typeAndTab(p, "edtQZVPdetresnro", "123");
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetresano"));
            typeAndTab(p, "edtQZVPdetresano", "2023");
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetporexe"));
            typeAndTab(p, "edtQZVPdetporexe", "150");
            QCOMPARE(bench.msgs().texts(), QStringList{"El % de Exención debe estar entre 0 y 100!"});
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetporexe"));
            typeAndTab(p, "edtQZVPdetporexe", "50");
            typeAndTab(p, "edtQZVPdetvalfis", "100000");
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("750.00"));
            saveCollected(p);
        });
        const auto line = stored();
        QCOMPARE(line.PDetSujeto, qint16(2));
        QCOMPARE(line.PDetTipExe, qint16(1));
        QCOMPARE(line.PDetResNro, qint32(123));
        QCOMPARE(line.PDetResAno, qint16(2023));
        QCOMPARE(line.PDetPorExe, Money::fromInt(50));
        QCOMPARE(line.PDetImpSel, Money::fromInt(750));
    }

    // Code 26 takes half the tax on its base, whatever is left after the base.
    void code26TakesHalf() {
        insert(entry(26, percentOf(100)));
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "26");
            QVERIFY(shown(p, "edtQZVPdetbimp"));
            QVERIFY(!shown(p, "edtQZVPdetvalfis"));
            typeAndTab(p, "edtQZVPdetbimp", "10000");
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("50.00"));
            QCOMPARE(bench.main().statusText(3), QStringLiteral("Base de Calculo 50%"));
            choose(p, "cmbQZVPdetsujeto", 1);
            tab();
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("50.00"));
            saveCollected(p);
        });
        const auto line = stored();
        QCOMPARE(line.PDetBImp, Money::fromInt(10000));
        QCOMPARE(line.PDetImpSel, Money::fromInt(50));
    }

    // Enter moves on from control to control, from the buttons too, and presses none: from
    // "Base Imponible" it reaches "Cancelar", then the search, "Grabar" and "Refrescar" in
    // turn; each Enter runs the panel's Enter (the refresh) and throws nothing away.
    void enterMovesOnAcrossTheButtons() {
        insert(entry(26, percentOf(100)));
        pickedCode = 1; // what the search would put in the code field
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "26");
            typeAndEnter(p, "edtQZVPdetbimp", "10000");
            settle();
            QCOMPARE(focusedName(), QStringLiteral("Btn_cancel"));
            {
                const auto watch = whenAsked([this](QzPanel& d) {
                    asked = true;
                    click(&d, "Btn_cancel");
                });
                for (const char* next : {"Btn_bactividad", "Grabo", "Btn_refresh"}) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    settle();
                    QVERIFY(panel("WNUEVAOPERA"));
                    QCOMPARE(focusedName(), QString::fromLatin1(next));
                }
            }
            QVERIFY(!asked);
            QCOMPARE(lineCount(), 0);
            QCOMPARE(text(p, "edtQZVOperanro"), QStringLiteral("26"));
            QCOMPARE(text(p, "edtQZVPdetbimp"), QStringLiteral("10000.00"));
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("50.00"));
            choose(p, "cmbQZVPdetsujeto", 1);
            saveCollected(p);
        });
        QCOMPARE(lineCount(), 1);
        QCOMPARE(stored().PDetImpSel, Money::fromInt(50));
    }

    void yearsCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("years");
        QTest::addColumn<bool>("moreThan");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("tax");
        QTest::newRow("7: 15 years, factor 2") << 7 << 15 << false << 2000 << 20;
        QTest::newRow("9: 3 years, more than") << 9 << 3 << true << 3000 << 30;
    }
    // Codes 7 and 9: the fiscal value sends the focus to the years, which multiply the base.
    void yearsCodes() {
        QFETCH(int, code);
        QFETCH(int, years);
        QFETCH(bool, moreThan);
        QFETCH(int, base);
        QFETCH(int, tax);
        insert(entry(qint16(code), percentOf(100)));
        withPanel([&](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", QString::number(code));
            QVERIFY(shown(p, "Tit_cantanos"));
            QCOMPARE(shown(p, "chkQZVPdetmasde"), code == 9);
            typeAndTab(p, "edtQZVPdetvalfis", "1000");
            QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetcantano"));
            typeAndTab(p, "edtQZVPdetcantano", QString::number(years));
            if (moreThan) click(p, "chkQZVPdetmasde");
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QString::number(tax) + ".00");
            saveCollected(p);
        });
        const auto line = stored();
        QCOMPARE(line.PDetBImp, Money::fromInt(base));
        QCOMPARE(line.PDetImpSel, Money::fromInt(tax));
        QCOMPARE(line.PDetCantAno, qint16(years));
        QCOMPARE(line.PDetMasDe, qint16(moreThan ? 1 : 0));
    }

    // Code 140: the quantity times the fixed amount, captioned "Importe Fijo".
    void code140Quantity() {
        insert(entry(140, Money(), Money::fromInt(10)));
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "140");
            QVERIFY(shown(p, "Tit_cantidad"));
            QVERIFY(!shown(p, "edtQZVPdetbimp"));
            QCOMPARE(qobject_cast<QLabel*>(control(p, "Tit_impcalculado"))->text(),
                     QStringLiteral("Importe Fijo"));
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("10.00"));
            typeAndTab(p, "edtQZVPdetcantano", "3");
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("30.00"));
            saveCollected(p);
        });
        const auto line = stored();
        QCOMPARE(line.PDetCantAno, qint16(3));
        QCOMPARE(line.PDetImpCalc, Money::fromInt(30));
        QCOMPARE(line.PDetImpSel, Money::fromInt(30));
    }

    // The free operation: its own description, calculation text, type and aliquot.
    void freeOperation() {
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "9999");
            QCOMPARE(bench.msgs().texts(),
                     QStringList{"Ingrese Descripción de la Operación y Base de Cálculo"});
            QCOMPARE(focusedName(), QStringLiteral("edtQZVOperadescrip2"));
            // Tab passes the code field again: with its description the free operation
            // sends the focus on to the calculation text.
            typeAndTab(p, "edtQZVOperadescrip2", "venta de cosa mueble");
            QCOMPARE(text(p, "edtQZVOperadescrip2"), QStringLiteral("VENTA DE COSA MUEBLE"));
            QCOMPARE(focusedName(), QStringLiteral("edtQZVOperacalculo"));
            typeAndTab(p, "edtQZVOperacalculo", "base por alicuota");
            choose(p, "cmbQZVOperatipo2", 1);
            typeAndTab(p, "edtQZVPdetbimp", "1000");
            typeAndTab(p, "edtQZVPdetalic2", "1.5");
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("15.00"));
            saveCollected(p);
        });
        const auto line = stored();
        QCOMPARE(line.PDetOperaNro, qint16(9999));
        QCOMPARE(line.PDetOperaDesc, QStringLiteral("VENTA DE COSA MUEBLE"));
        QCOMPARE(line.PDetOperaCalc, QStringLiteral("BASE POR ALICUOTA"));
        QCOMPARE(line.PDetAlic, Money::fromRaw(15000));
        QCOMPARE(line.PDetTipo, qint16(1));
        QCOMPARE(line.PDetImpSel, Money::fromInt(15));
    }

    // The free description and the calculation text turn every letter to upper case as it
    // is typed, before the field is left.
    void upperCaseAsTyped() {
        withPanel([](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "9999");
            for (const char* name : {"edtQZVOperadescrip2", "edtQZVOperacalculo"}) {
                auto* field = qobject_cast<QLineEdit*>(control(p, name));
                field->setFocus(Qt::TabFocusReason);
                settle();
                support::drive::keys(field, QStringLiteral("venta ñandú"));
                QCOMPARE(field->text(), QStringLiteral("VENTA ÑANDÚ"));
            }
        });
    }

    // The catalogue's description and calculation text show whole, wrapped over the height
    // of their fields, in the entry panel and in the view of a stored line.
    void theCataloguesTextsShowWhole_data() {
        QTest::addColumn<bool>("view");
        QTest::newRow("WNUEVAOPERA") << false;
        QTest::newRow("WVISUALIZAOPERA") << true;
    }
    void theCataloguesTextsShowWhole() {
        QFETCH(bool, view);
        auto e = entry(1, percentOf(150));
        e.description = support::longDescription();
        e.calculation = support::longCalculation();
        insert(e);
        const auto check = [](QzPanel* p) {
            settle();
            QCOMPARE(text(p, "edtQZVOperadescrip").size(), 100);
            QCOMPARE(text(p, "edtQZVOperacalculo").size(), 200);
            QCOMPARE(notShownWhole(p, "edtQZVOperadescrip"), QString());
            QCOMPARE(notShownWhole(p, "edtQZVOperacalculo"), QString());
        };
        if (!view) {
            withPanel([&](QzPanel* p) {
                typeAndTab(p, "edtQZVOperanro", "1");
                check(p);
            });
            return;
        }
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 1;
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        withView(1, check);
    }

    // A real-estate code of a deed from 2017: the parcel list gives the fiscal value, the
    // base takes the entry's share of it, and the stored line confirms the parcels.
    void realEstateCodeWithParcels() {
        auto e = entry(2, percentOf(100), Money(), Money(), 1, 1);
        e.baseShare = Money::fromInt(50);
        insert(e);
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "2");
            QCOMPARE(parcelCodes, QList<qint16>{2});
            QCOMPARE(text(p, "edtQZVPdetvalfis"), QStringLiteral("200000.00"));
            QVERIFY(qobject_cast<QLineEdit*>(control(p, "edtQZVPdetvalfis"))->isReadOnly());
            QCOMPARE(bench.main().statusText(3), QStringLiteral("BI:") + QStringLiteral(" 200000.00"));
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("1000.00"));
            saveCollected(p);
        });
        const auto line = stored();
        QCOMPARE(line.PDetValFis, Money::fromInt(200000));
        QCOMPARE(line.PDetBImp, Money::fromInt(100000));
        QCOMPARE(line.PDetImpSel, Money::fromInt(1000));
        QCOMPARE(confirmations(), QStringLiteral("2:S"));
    }

    // Cancelling the panel after the parcels were entered removes their block.
    void cancelRemovesTheParcels() {
        insert(entry(2, percentOf(100), Money(), Money(), 1, 1));
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "2");
            QCOMPARE(confirmations(), QStringLiteral("2:"));
            click(p, "Btn_cancel");
        });
        QCOMPARE(confirmations(), QString());
        QCOMPARE(lineCount(), 0);
    }

    // The main window closing while the parcel list is still open: the operation entry closes
    // after it, without its line, and the block entered there goes with it.
    void mainWindowClosingDuringTheParcelEntry() {
        insert(entry(2, percentOf(100), Money(), Money(), 1, 1));
        operations::calls::parcelEntry.install([this](DeedKey& key, QString&, qint16& code, Money&, Money&) {
            qint16 block = 0, line = 0;
            parcels::ParcelLine parcel;
            parcel.amount = parcelTotal;
            QVERIFY(PGRABADATOSPADRON_MOD::Execute(key, block, line, parcel, code).ok());
            QCOMPARE(confirmations(), QStringLiteral("2:"));
            bench.main().close();
        });
        withPanel([this](QzPanel* p) { typeAndTab(p, "edtQZVOperanro", "2"); });
        bench.main().show();
        QVERIFY(!panel("WNUEVAOPERA"));
        QCOMPARE(confirmations(), QString());
        QCOMPARE(lineCount(), 0);
    }

    // An untaxed entry has no tax to collect: stored as not collected, without the question.
    void untaxedIsStoredWithoutTheQuestion() {
        insert(entry(30, percentOf(100), Money(), Money(), 2));
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "30");
            QVERIFY(!shown(p, "cmbQZVPdetsujeto"));
            const auto watch = whenAsked([this](QzPanel& d) {
                asked = true;
                click(&d, "Btn_cancel");
            });
            click(p, "Grabo");
        });
        QVERIFY(!asked);
        const auto line = stored();
        QCOMPARE(line.PDetPercibe, QStringLiteral("N"));
        QCOMPARE(line.PDetImpSel, Money());
    }

    // The question cancelled: "No Graba", the panel stays with its values and saves later.
    void collectionCancelledKeepsThePanel() {
        insert(entry(26, percentOf(100)));
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "26");
            typeAndTab(p, "edtQZVPdetbimp", "10000");
            const auto watch = whenAsked([](QzPanel& d) { click(&d, "Btn_cancel"); });
            click(p, "Grabo");
            QCOMPARE(bench.msgs().texts(), QStringList{"No Graba"});
            QVERIFY(panel("WNUEVAOPERA"));
            QCOMPARE(text(p, "edtQZVPdetbimp"), QStringLiteral("10000.00"));
            saveCollected(p);
        });
        QCOMPARE(lineCount(), 1);
    }

    // A second line of a real-estate code the deed holds already is taken: its parcel list
    // (the list itself) shows the code's parcels, the first line's among them, and hands
    // back their total, which the second line takes as its fiscal value.
    void aSecondLineOfARealEstateCode() {
        insert(entry(2, percentOf(100), Money(), Money(), 1, 1));
        withPanel([this](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "2");
            saveCollected(p);
        });
        QCOMPARE(lineCount(), 1);
        parcels::registerObjects(); // from here on the parcel list itself
        bool listed = false;
        const auto watch = support::drive::whenOpen("WPARTIDAINMOBILIARIA", [&](QzPanel& list) {
            listed = true;
            QCOMPARE(support::drive::rows(&list), 1);
            QCOMPARE(text(&list, "edtQZVXtotal"), QStringLiteral("200000.00"));
            click(&list, "qzBtn44");
        });
        withPanel([&](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "2");
            QCOMPARE(bench.msgs().texts(), QStringList());
            QVERIFY(listed);
            QCOMPARE(text(p, "edtQZVPdetvalfis"), QStringLiteral("200000.00"));
            saveCollected(p);
        });
        QCOMPARE(lineCount(), 2);
        const auto second = stored(kDeed, 2);
        QCOMPARE(second.PDetOperaNro, qint16(2));
        QCOMPARE(second.PDetValFis, Money::fromInt(200000));
        QCOMPARE(second.PDetImpSel, Money::fromInt(2000));
        QCOMPARE(confirmations(), QStringLiteral("2:S"));
    }

    // A deed whose advance-payment voucher is paid takes no collected line of a real-estate
    // code: after "Sí" the refusal and "No Graba!", the panel stays with its values; closed,
    // it removes the parcel block it entered and leaves those of a line the deed holds.
    void aPaidDeedRefusesACollectedRealEstateLine_data() {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<bool>("holdsTheCode"); // the deed holds a line of the code, with its block
        QTest::newRow("own register") << false << false;
        QTest::newRow("own register, a line of the code stored") << false << true;
        QTest::newRow("another jurisdiction") << true << false;
        QTest::newRow("another jurisdiction, a line of the code stored") << true << true;
    }
    void aPaidDeedRefusesACollectedRealEstateLine() {
        QFETCH(bool, foreign);
        QFETCH(bool, holdsTheCode);
        insert(entry(2, percentOf(100), Money(), Money(), 1, 1));
        const DeedKey key = foreign ? deed_fixture::key(12, QStringLiteral("E")) : kDeed;
        support::DeedHeader h = deed_fixture::header(key);
        h.pcabTotalSel = Money::fromInt(holdsTheCode ? 2000 : 0);
        h.extra.push_back([](db::Cursor& c) {
            c.set("PCabBoleta", 31);
            c.set("PCabBolFPago", QStringLiteral("2023-05-20"));
        });
        QVERIFY(support::insertDeedHeader(bench.db(), h));
        if (holdsTheCode) {
            support::DeedLine held = deed_fixture::withKey<support::DeedLine>(key);
            held.pdetOperaNro = 2;
            held.pdetPercibe = QStringLiteral("S");
            held.pdetImpSel = Money::fromInt(2000);
            QVERIFY(support::insertDeedLine(bench.db(), held));
            parcel_fixture::addBlockWithLines(bench.db(), key, 1, 2, 2);
        }
        const QList<int> blocksBefore = parcel_fixture::blocksOf(bench.db(), key);
        withPanel(
            [&](QzPanel* p) {
                if (foreign) {
                    typeAndTab(p, "edtQZVPdetobs", "Juana Perez");
                    typeAndTab(p, "edtQZVPdetexcuil", "20123456786");
                }
                typeAndTab(p, "edtQZVOperanro", "2");
                QCOMPARE(parcelCodes, QList<qint16>{2});
                QCOMPARE(parcel_fixture::blocksOf(bench.db(), key).size(), blocksBefore.size() + 1);
                bench.msgs().clear();
                saveCollected(p);
                QVERIFY(asked);
                QCOMPARE(
                    bench.msgs().texts(),
                    (QStringList{"La Escritura tiene la Boleta de Pago Anticipado Nro. 31 pagada. No puede "
                                 "modificar sus Operaciones!",
                                 "No Graba!"}));
                QCOMPARE(bench.msgs().shown.at(0).style, Msg::OkOnly | Msg::Exclamation);
                QVERIFY(panel(foreign ? "WNUEVAOPERAEXTRA" : "WNUEVAOPERA"));
                QCOMPARE(text(p, "edtQZVPdetvalfis"), QStringLiteral("200000.00"));
                click(p, "Btn_cancel");
            },
            foreign, key);
        QVERIFY(!panel(foreign ? "WNUEVAOPERAEXTRA" : "WNUEVAOPERA"));
        QCOMPARE(lineCount(), holdsTheCode ? 1 : 0);
        QCOMPARE(parcel_fixture::blocksOf(bench.db(), key), blocksBefore);
        for (const int block : blocksBefore)
            QCOMPARE(parcel_fixture::linesOf(bench.db(), key, block), (QList<int>{1, 2}));
        db::Statement st(bench.db(), QStringLiteral("SELECT COUNT(*) FROM PERPADRON1"));
        QVERIFY(st.next());
        QCOMPARE(int(st.int64(0)), holdsTheCode ? 2 : 0);
    }

    // Another jurisdiction's code rules by deed date: code 184 waits for 2016, code 135
    // holds after 2022.
    void foreignValidityRules_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QDate>("dated");
        QTest::addColumn<QString>("message");
        QTest::newRow("184 on 15/09/2015")
            << 184 << QDate(2015, 9, 15) << "Código vigente a partir de 01/01/2016!";
        QTest::newRow("135 on 10/03/2022") << 135 << QDate(2022, 3, 10) << "";
    }
    void foreignValidityRules() {
        QFETCH(int, code);
        QFETCH(QDate, dated);
        QFETCH(QString, message);
        insert(entry(qint16(code), percentOf(100), Money(), Money(), 1, 1));
        withPanel(
            [&](QzPanel* p) {
                typeAndTab(p, "edtQZVPdetobs", "Juana Perez");
                typeAndTab(p, "edtQZVPdetexcuil", "20123456786");
                typeAndTab(p, "edtQZVOperanro", QString::number(code));
                settle();
                if (!message.isEmpty()) return;
                QCOMPARE(text(p, "edtQZVOperadescrip"), QStringLiteral("OPERACION %1").arg(code));
                saveCollected(p);
            },
            true, deed_fixture::key(12, QStringLiteral("E")), QzDate::fromQDate(dated));
        QCOMPARE(bench.msgs().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!panel("WNUEVAOPERAEXTRA"));
        QCOMPARE(lineCount(), message.isEmpty() ? 1 : 0);
    }

    // Another jurisdiction: the notary's name and CUIT before the code; a real-estate code
    // is stored with them. The CUIT takes no check-digit test.
    void foreignOperation() {
        insert(entry(2, percentOf(100), Money(), Money(), 1, 1));
        const DeedKey key = deed_fixture::key(12, QStringLiteral("E"));
        withPanel(
            [this](QzPanel* p) {
                settle();
                QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetobs"));
                QCOMPARE(qobject_cast<QComboBox*>(control(p, "cmbQZVPcabespro"))->currentText(),
                         QStringLiteral("E"));
                typeAndTab(p, "edtQZVOperanro", "2");
                QCOMPARE(bench.msgs().texts(), QStringList{"Ingrese DAtos del Escribano"});
                QVERIFY(parcelCodes.isEmpty());
                bench.msgs().clear();
                typeAndTab(p, "edtQZVPdetobs", "Juana Perez");
                QCOMPARE(focusedName(), QStringLiteral("edtQZVPdetexcuil"));
                typeAndTab(p, "edtQZVPdetexcuil", "20123456785"); // not a right check digit
                QCOMPARE(bench.msgs().texts(), QStringList());
                QCOMPARE(text(p, "edtQZVPdetexcuil"), QStringLiteral("20123456785"));
                // Tab ran over the locked description to the code.
                QCOMPARE(focusedName(), QStringLiteral("edtQZVOperanro"));
                typeAndTab(p, "edtQZVOperanro", "2");
                QCOMPARE(parcelCodes, QList<qint16>{2});
                saveCollected(p);
            },
            true, key);
        QCOMPARE(bench.msgs().texts(), QStringList());
        const auto line = stored(key);
        QCOMPARE(line.PDetObs, QStringLiteral("Juana Perez"));
        QCOMPARE(line.PDetExCuil, Cuit(20123456785LL));
        QCOMPARE(line.PDetImpSel, Money::fromInt(2000));
    }

    // Another jurisdiction takes real-estate codes only: any other closes the panel.
    void foreignRefusesOtherCodes() {
        insert(entry(3, percentOf(100)));
        withPanel(
            [](QzPanel* p) {
                typeAndTab(p, "edtQZVPdetobs", "Juana Perez");
                typeAndTab(p, "edtQZVPdetexcuil", "20123456786");
                typeAndTab(p, "edtQZVOperanro", "3");
            },
            true, deed_fixture::key(12, QStringLiteral("E")));
        QCOMPARE(bench.msgs().texts(), QStringList{"Operación No Válida!"});
        QVERIFY(!panel("WNUEVAOPERAEXTRA"));
        QCOMPARE(lineCount(), 0);
    }

    // The widest amounts the fields hold, and the widest tax they give, are drawn whole:
    // each field keeps its place and its number is drawn smaller where it would not fit.
    void amountsAreDrawnWhole_data() {
        QTest::addColumn<QString>("fixedAmount");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("aliquot");
        QTest::addColumn<QString>("tax");
        QTest::newRow("the widest base at 1.2%") << "0"
                                                 << "999999999999.99"
                                                 << "1.2"
                                                 << "12000000000.00";
        QTest::newRow("the widest base at the widest aliquot") << "0"
                                                               << "999999999999.99"
                                                               << "9.999"
                                                               << "99990000000.00";
        QTest::newRow("a negative base") << "-999.99"
                                         << "-99999999999.99"
                                         << "1.2"
                                         << "-1200000000.00";
        QTest::newRow("the widest fixed amount") << "9999.99"
                                                 << ""
                                                 << ""
                                                 << "9999.99";
    }
    void amountsAreDrawnWhole() {
        QFETCH(QString, fixedAmount);
        QFETCH(QString, base);
        QFETCH(QString, aliquot);
        QFETCH(QString, tax);
        withPanel([&](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "9999");
            typeAndTab(p, "edtQZVOperadescrip2", "venta de cosa mueble");
            typeAndTab(p, "edtQZVOperacalculo", "base por alicuota");
            choose(p, "cmbQZVOperatipo2", 1);
            typeAndTab(p, "edtQZVOperaimpfijo2", fixedAmount);
            if (!base.isEmpty()) {
                typeAndTab(p, "edtQZVPdetbimp", base);
                typeAndTab(p, "edtQZVPdetalic2", aliquot);
                QCOMPARE(text(p, "edtQZVPdetbimp"), base);
            }
            QCOMPARE(text(p, "edtQZVPdetimpcalc"), tax);
            QCOMPARE(text(p, "edtQZVPdetimpsel"), tax);
            support::drawn::screenshot(p, QStringLiteral("WNUEVAOPERA ") + QTest::currentDataTag());
            const QStringList cut = support::drawn::cutNumbers(p);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
            // The fields keep the places the design gives them.
            QCOMPARE(control(p, "edtQZVPdetimpcalc")->width(), 1200 / 15);
            QCOMPARE(control(p, "edtQZVPdetimpsel")->width(), 1350 / 15);
        });
    }

    // Tab and Enter walk the controls in the panel's order, the locked ones in their places
    // among them: the entry panel, the other jurisdiction's (the notary's name and CUIT after
    // the deed header) and the view of a stored line.
    void tabOrderOfTheOperationPanels_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("order");
        const QStringList header{"cmbQZVPcabespro", "edtQZVPcabesnro", "edtQZVPcabesano", "edtQZVPcabesbis"};
        const QStringList subject{"cmbQZVPdetsujeto",    "cmbQZVPdettipexe", "edtQZVPdetresnro",
                                  "edtQZVPdetresano",    "edtQZVPdetvalfis", "edtQZVPdetcantano",
                                  "chkQZVPdetmasde",     "edtQZVPdetporexe", "cmbQZVOperatipo2",
                                  "edtQZVOperaimpfijo2", "edtQZVPdetbimp",   "edtQZVPdetalic",
                                  "edtQZVXotorga"};
        const QStringList entry =
            QStringList{"edtQZVOperadescrip", "edtQZVOperadescrip2", "edtQZVOperanro",
                        "edtQZVOperacalculo", "cmbQZVPdetprovin",    "edtQZVPdetfecinst"} +
            subject + QStringList{"edtQZVPdetalic2", "edtQZVPdetimpcalc", "edtQZVPdetimpsel",
                                  "Btn_cancel",      "Btn_bactividad",    "Grabo",
                                  "Btn_refresh"};
        QTest::newRow("entry") << "WNUEVAOPERA" << header + entry;
        QTest::newRow("other jurisdiction")
            << "WNUEVAOPERAEXTRA" << header + QStringList{"edtQZVPdetobs", "edtQZVPdetexcuil"} + entry;
        QTest::newRow("view") << "WVISUALIZAOPERA"
                              << header +
                                     QStringList{"edtQZVOperadescrip", "edtQZVOperanro", "edtQZVOperacalculo",
                                                 "edtQZVPdetprovin", "edtQZVPdetfecinst"} +
                                     subject +
                                     QStringList{"edtQZVPdetimpcalc", "edtQZVPdetimpsel", "Btn_cancel",
                                                 "qzBtn60"};
    }
    void tabOrderOfTheOperationPanels() {
        QFETCH(QString, panel);
        QFETCH(QStringList, order);
        const auto check = [&](QzPanel* p) { QCOMPARE(support::drive::tabOrder(p, order), order); };
        if (panel == QLatin1String("WVISUALIZAOPERA")) return withView(1, check);
        withPanel(check, panel == QLatin1String("WNUEVAOPERAEXTRA"));
    }

    // A picture of the panel half filled in, for a look at the layout.
    void screenshot() {
        const QString path = qEnvironmentVariable("NOVAL_SCREENSHOT");
        if (path.isEmpty()) QSKIP("NOVAL_SCREENSHOT names the PNG to write");
        insert(entry(1, percentOf(150)));
        withPanel([&](QzPanel* p) {
            typeAndTab(p, "edtQZVOperanro", "1");
            tab();
            typeAndEnter(p, "edtQZVPdetfecinst", "02/05/2023");
            choose(p, "cmbQZVPdetsujeto", 1);
            tab();
            typeAndTab(p, "edtQZVPdetvalfis", "100000");
            QVERIFY(p->grab().save(path));
        });
    }
};

QTEST_MAIN(TstOperationEntryPanel)
#include "tst_operation_entry_panel.moc"
