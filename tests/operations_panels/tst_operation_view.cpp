// The operation view on a stored line (its layout by code is the model's, tested with it): the line's values,
// the catalogue's texts, the catalogue's aliquot of the deed date as the catalogue stands now (the free
// operation's typed one), the parcel list by "Visualiza Inmue", and the empty view of a line the deed does
// not hold.

#include "operations/operation_lines.h"
#include "operations/panels/operation_calls.h"
#include "operations/panels/wvisualizaopera.h"
#include "support/panel_bench.h"
#include "ui/runtime/app_state.h"

#include "operation_panel_fixture.h"

#include <QLabel>

using namespace op_fixture;
using operations::panels::WVISUALIZAOPERA;

class TstOperationView : public QObject {
    Q_OBJECT
    support::PanelBench bench;
    QList<qint16> parcelViews;

    // Calls the view of the deed's line `lineNumber`; back when it has closed.
    static void call(qint32 lineNumber, QzDate date = deedDate()) {
        QString agent = kDeed.agent, protocol = kDeed.protocol;
        qint16 year = kDeed.year, bis = kDeed.bis, sequence = kDeed.sequence;
        qint32 number = kDeed.number;
        WVISUALIZAOPERA::QZObjDsp(agent, year, bis, number, protocol, sequence, lineNumber, date);
    }
    void open(qint32 lineNumber, const std::function<void(QzPanel*)>& body, QzDate date = deedDate()) {
        support::drive::through(
            "WVISUALIZAOPERA", [&] { call(lineNumber, date); },
            [&](QzPanel& p) {
                settle();
                body(&p);
            },
            support::drive::After::Close);
        QCOMPARE(lineNumber, lineNumber);
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }
    void init() {
        QVERIFY(bench.begin());
        parcelViews.clear();
        operations::calls::parcelView.install(
            [this](DeedKey&, QString&, qint16& code) { parcelViews << code; });
    }
    void cleanup() { bench.end(); }

    // A stored line: its values, the catalogue's texts, the catalogue's aliquot of today.
    void showsTheStoredLine() {
        QVERIFY(support::insertEntry(bench.db(), entry(7, percentOf(200)))); // 2 % today
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 7;
        line.PDetOperaDesc = QStringLiteral("OPERACION 7");
        line.PDetAlic = Money::fromRaw(15000); // 1.5 % when it was stored
        line.PDetValFis = Money::fromInt(1000);
        line.PDetBImp = Money::fromInt(2000);
        line.PDetCantAno = 15;
        line.PDetImpCalc = Money::fromInt(30);
        line.PDetImpSel = Money::fromInt(30);
        line.PDetSujeto = 2;
        line.PDetTipExe = 2;
        line.PDetPorExe = Money::fromInt(10);
        line.PDetProvin = QStringLiteral("S");
        line.PDetFecInst = QzDate::fromYmd(2023, 5, 2);
        line.PDetPercibe = QStringLiteral("S");
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        open(1, [this](QzPanel* p) {
            QCOMPARE(text(p, "edtQZVOperanro"), QStringLiteral("7"));
            QCOMPARE(text(p, "edtQZVOperadescrip"), QStringLiteral("OPERACION 7"));
            QCOMPARE(text(p, "edtQZVOperacalculo"), QStringLiteral("CALCULO 7"));
            QCOMPARE(text(p, "edtQZVPdetalic"), QStringLiteral("2.000"));
            QCOMPARE(text(p, "edtQZVPdetvalfis"), QStringLiteral("1000.00"));
            QCOMPARE(text(p, "edtQZVPdetbimp"), QStringLiteral("2000.00"));
            QCOMPARE(text(p, "edtQZVPdetcantano"), QStringLiteral("15"));
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("30.00"));
            QCOMPARE(text(p, "edtQZVPdetfecinst"), QStringLiteral("02/05/2023"));
            QCOMPARE(text(p, "edtQZVPdetporexe"), QStringLiteral("10.00"));
            QVERIFY(shown(p, "edtQZVPdetporexe"));
            QCOMPARE(qobject_cast<QComboBox*>(control(p, "cmbQZVPdettipexe"))->currentText(),
                     QStringLiteral("Por Art 112 Dec.Reg."));
            QVERIFY(shown(p, "edtQZVPdetcantano"));
            QVERIFY(!shown(p, "cmbQZVOperatipo2"));
            // The provincial answer takes typing in upper case, and nothing is stored.
            typeAndTab(p, "edtQZVPdetprovin", "n");
            QCOMPARE(text(p, "edtQZVPdetprovin"), QStringLiteral("N"));
            click(p, "qzBtn60");
            QCOMPARE(parcelViews, QList<qint16>{7});
            QVERIFY(panel("WVISUALIZAOPERA"));
        });
        operation_model::OperationLine again;
        QVERIFY(PTRAEPERCEDETA_MOD::Execute(kDeed, 1, again));
        QCOMPARE(again.PDetProvin, QStringLiteral("S"));
    }

    // Enter moves on from the buttons as from the fields, and presses neither: "Cancelar"
    // leaves the view open, "Visualiza Inmue" opens no parcel list.
    void enterMovesOnFromTheButtons() {
        QVERIFY(support::insertEntry(bench.db(), entry(7, percentOf(200))));
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 7;
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        open(1, [this](QzPanel* p) {
            control(p, "Btn_cancel")->setFocus(Qt::TabFocusReason);
            settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            QVERIFY(panel("WVISUALIZAOPERA"));
            QCOMPARE(focusedName(), QStringLiteral("qzBtn60"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
            settle();
            QVERIFY(parcelViews.isEmpty());
            QVERIFY(focusedName() != QLatin1String("qzBtn60"));
            QVERIFY(panel("WVISUALIZAOPERA"));
        });
    }

    // At opening every field shows the value stored with the line (the provincial answer
    // too, in the field that has the focus first), before anything is typed.
    void everyFieldShowsItsStoredValueAtOpening() {
        QVERIFY(support::insertEntry(bench.db(), entry(9, percentOf(100))));
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 9;
        line.PDetOperaDesc = QStringLiteral("OPERACION 9");
        line.PDetAlic = Money::fromRaw(15000);
        line.PDetValFis = Money::fromInt(1000);
        line.PDetCantAno = 3;
        line.PDetMasDe = 1;
        line.PDetBImp = Money::fromInt(3000);
        line.PDetImpCalc = Money::fromInt(45);
        line.PDetImpSel = Money::fromRaw(405000);
        line.PDetSujeto = 2;
        line.PDetTipExe = 1;
        line.PDetResNro = 123;
        line.PDetResAno = 2022;
        line.PDetPorExe = Money::fromInt(10);
        line.PDetProvin = QStringLiteral("S");
        line.PDetFecInst = QzDate::fromYmd(2023, 5, 2);
        line.PDetPercibe = QStringLiteral("S");
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        open(1, [](QzPanel* p) {
            const QList<std::pair<const char*, QString>> fields = {
                {"edtQZVPcabesnro", "12"},
                {"edtQZVPcabesano", "2023"},
                {"edtQZVPcabesbis", "0"},
                {"edtQZVOperanro", "9"},
                {"edtQZVOperadescrip", "OPERACION 9"},
                {"edtQZVOperacalculo", "CALCULO 9"},
                {"edtQZVPdetprovin", "S"},
                {"edtQZVPdetfecinst", "02/05/2023"},
                {"edtQZVPdetresnro", "123"},
                {"edtQZVPdetresano", "2022"},
                {"edtQZVPdetporexe", "10.00"},
                {"edtQZVPdetvalfis", "1000.00"},
                {"edtQZVPdetcantano", "3"},
                {"edtQZVOperaimpfijo2", "0.00"},
                {"edtQZVPdetbimp", "3000.00"},
                {"edtQZVPdetalic", "1.000"}, // the catalogue's, not the 1.5 stored
                {"edtQZVXotorga", "0"},
                {"edtQZVPdetimpcalc", "45.00"},
                {"edtQZVPdetimpsel", "40.50"},
            };
            for (const auto& [name, shownText] : fields)
                QVERIFY2(text(p, name) == shownText,
                         qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), text(p, name))));
            const auto choice = [p](const char* name) {
                return qobject_cast<QComboBox*>(control(p, name))->currentText();
            };
            QCOMPARE(choice("cmbQZVPcabespro"), kDeed.protocol);
            QCOMPARE(choice("cmbQZVPdetsujeto"), QStringLiteral("Exento Comprador"));
            QCOMPARE(choice("cmbQZVPdettipexe"), QStringLiteral("Por Resol Nro"));
            QCOMPARE(choice("cmbQZVOperatipo2"), QString());
            QVERIFY(qobject_cast<QCheckBox*>(control(p, "chkQZVPdetmasde"))->isChecked());
        });
    }

    // The aliquot shown is the catalogue's of the deed date, the stored one replaced: the base
    // set before 2015, then the set of the latest catalogue year begun by the deed date.
    void aliquotOfTheDeedDate_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("aliquot");
        // Base 1.2 %; year y of 2015 to 2023: (7 + 10 * (y - 2014)) ten-thousandths.
        QTest::newRow("31/12/2014: base") << QDate(2014, 12, 31) << "1.200";
        QTest::newRow("01/01/2015") << QDate(2015, 1, 1) << "0.170";
        QTest::newRow("15/01/2016") << QDate(2016, 1, 15) << "0.270";
        QTest::newRow("31/12/2022") << QDate(2022, 12, 31) << "0.870";
        QTest::newRow("01/01/2023") << QDate(2023, 1, 1) << "0.970";
        QTest::newRow("later: 2023") << QDate(2026, 3, 1) << "0.970";
    }
    void aliquotOfTheDeedDate() {
        QFETCH(QDate, date);
        QFETCH(QString, aliquot);
        QVERIFY(support::insertEntry(bench.db(), support::sampleEntry(7)));
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 7;
        line.PDetAlic = Money::fromRaw(55000); // 5.5 % stored
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        open(
            1, [&](QzPanel* p) { QCOMPARE(text(p, "edtQZVPdetalic"), aliquot); }, QzDate::fromQDate(date));
    }

    // After the catalogue's aliquot of the deed's year changed, the view shows the new one
    // beside the stored base and taxes.
    void showsTheCatalogueChanged() {
        QVERIFY(support::insertEntry(bench.db(), entry(7, percentOf(150))));
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 7;
        line.PDetAlic = Money::fromRaw(15000);
        line.PDetBImp = Money::fromInt(2000);
        line.PDetImpSel = Money::fromInt(30);
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        open(1, [](QzPanel* p) { QCOMPARE(text(p, "edtQZVPdetalic"), QStringLiteral("1.500")); });
        QVERIFY(bench.db().exec(QStringLiteral("DELETE FROM OPERA")));
        QVERIFY(support::insertEntry(bench.db(), entry(7, percentOf(250))));
        open(1, [](QzPanel* p) {
            QCOMPARE(text(p, "edtQZVPdetalic"), QStringLiteral("2.500"));
            QCOMPARE(text(p, "edtQZVPdetbimp"), QStringLiteral("2000.00"));
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("30.00"));
        });
    }

    // The free operation: its typed aliquot (the catalogue has none), and no calculation type
    // chosen, whatever the line stored.
    void freeOperationShowsItsTypedAliquot() {
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 9999;
        line.PDetOperaDesc = QStringLiteral("OPERACION LIBRE");
        line.PDetOperaCalc = QStringLiteral("SOBRE EL PRECIO");
        line.PDetAlic = Money::fromRaw(12500);
        line.PDetTipo = 2;
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        open(1, [](QzPanel* p) {
            QCOMPARE(text(p, "edtQZVPdetalic"), QStringLiteral("1.250"));
            QCOMPARE(text(p, "edtQZVOperadescrip"), QStringLiteral("OPERACION LIBRE"));
            QVERIFY(shown(p, "cmbQZVOperatipo2"));
            QCOMPARE(qobject_cast<QComboBox*>(control(p, "cmbQZVOperatipo2"))->currentIndex(), -1);
        });
    }

    // Every change of the provincial answer selects it whole: the next key replaces it. While
    // another field has the focus the answer shows no selection (only the field typed in looks
    // selected); it is selected whole when it gets the focus.
    void provincialKeyReplacesTheAnswer() {
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 7;
        line.PDetProvin = QStringLiteral("S");
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        open(1, [](QzPanel* p) {
            auto* provincial = qobject_cast<QLineEdit*>(control(p, "edtQZVPdetprovin"));
            QVERIFY(!provincial->hasFocus());
            QVERIFY(!provincial->hasSelectedText());
            provincial->setFocus(Qt::OtherFocusReason);
            settle();
            QCOMPARE(provincial->selectedText(), QStringLiteral("S"));
            provincial->setFocus(Qt::TabFocusReason);
            settle();
            provincial->setCursorPosition(provincial->text().size());
            QTest::keyClicks(provincial, QStringLiteral("n"));
            QTest::keyClicks(provincial, QStringLiteral("s"));
            QCOMPARE(provincial->text().toUpper(), QStringLiteral("S"));
            QVERIFY(provincial->hasSelectedText());
            QTest::keyClick(provincial, Qt::Key_Tab);
            settle();
            QCOMPARE(text(p, "edtQZVPdetprovin"), QStringLiteral("S"));
        });
    }

    // The line's catalogue entry cannot be read (here the catalogue is gone): told once through
    // the error mapper, and the view does not open on the line without its catalogue values.
    void aCatalogueThatCannotBeReadShowsNothing() {
        operation_model::OperationLine line;
        line.deed = kDeed;
        line.PDetOperaNro = 7;
        QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
        QVERIFY(bench.db().exec("DROP TABLE OPERA"));
        const auto opened = support::drive::whenOpen(
            "WVISUALIZAOPERA", [](QzPanel& p) { p.unloadWithoutQuestion(CloseReason::User); });
        call(1);
        QVERIFY(!*opened);
        QVERIFY(!panel("WVISUALIZAOPERA"));
        QCOMPARE(bench.msgs().texts().size(), 1);
        QVERIFY2(bench.msgs().texts()[0].startsWith("Error No. "), qPrintable(bench.msgs().texts()[0]));
    }

    // A line the deed does not hold shows an empty line.
    void lineZeroShowsAnEmptyView() {
        open(0, [](QzPanel* p) {
            QCOMPARE(text(p, "edtQZVOperanro"), QStringLiteral("0"));
            QCOMPARE(text(p, "edtQZVPcabesnro"), QStringLiteral("12"));
            QCOMPARE(text(p, "edtQZVPdetimpsel"), QStringLiteral("0.00"));
            QVERIFY(!shown(p, "edtQZVPdetfecinst"));
            QVERIFY(!shown(p, "edtQZVPdetbimp"));
        });
    }
};

QTEST_MAIN(TstOperationView)
#include "tst_operation_view.moc"
