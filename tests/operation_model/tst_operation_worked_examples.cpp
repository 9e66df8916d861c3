// The operation entry filled in the way a user does it: the examples that hold as
// they always did, the ones whose result changed (the tax is now one function of the
// values, and refused codes and failed stores are mended),
// and the same values typed in two orders giving the same tax.

#include "operation_fixture.h"

#include <QtTest>

using namespace operation_fixture;

namespace {

// The message expected whenever code 9999 is entered on the own-register panel, reused in several
// rows' message lists.
const QString kFree = QStringLiteral("Ingrese Descripción de la Operación y Base de Cálculo");
// Notary name and CUIT prepended by foreignRow; the trailing space separates them from the row's
// own steps.
const QString kNotary = QStringLiteral("notary=JUAN cuit=20123456786 ");

// Columns shared by holding and changed: panel kind, deed date, the steps typed, the expected
// state and the messages in the order shown.
void addColumns() {
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<QString>("deedDate");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expect");
    QTest::addColumn<QStringList>("messages");
}

// Adds an own-register row. Messages default to none, so a row that omits them also asserts that
// no message appears.
void row(const char* name, const QString& deedDate, const QString& steps, const QString& expect,
         const QStringList& messages = {}) {
    QTest::newRow(name) << false << deedDate << steps << expect << messages;
}

// Adds a foreign-jurisdiction row whose steps start with kNotary, so its code steps meet a notary
// name and CUIT already given. Rows that test the notary data themselves call QTest::newRow
// directly to avoid that prefix.
void foreignRow(const char* name, const QString& deedDate, const QString& steps, const QString& expect,
                const QStringList& messages = {}) {
    QTest::newRow(name) << true << deedDate << kNotary + steps << expect << messages;
}

// Runs one row with a fresh entry, so no state carries between rows. It checks the expected state
// first, then the exact message list.
void check() {
    QFETCH(bool, foreign);
    QFETCH(QString, deedDate);
    QFETCH(QString, steps);
    QFETCH(QString, expect);
    QFETCH(QStringList, messages);
    // The deed date is passed as a string, in dd/MM/yyyy form as in every row.
    Entry e(deedDate, foreign ? PanelKind::ForeignJurisdiction : PanelKind::OwnRegister);
    // run must return true for the step string; a false result stops the row before any value is
    // checked.
    QVERIFY(e.run(steps));
    // mismatch yields an empty string when the entry matches every expected key; otherwise its
    // text becomes the failure message.
    const QString difference = mismatch(e, expect);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // QStringList compares element by element in order. A message a row lists twice, such as "Debe
    // Ingresar Nombre del Escribano/a", must appear twice.
    QCOMPARE(e.messages.texts(), messages);
}

// Deed date shared by the rows that use the 2023 values.
const QString d2023 = QStringLiteral("10/05/2023");

} // namespace

// Table-driven worked examples; each data slot feeds the test slot of the same name without _data.
class TstOperationWorkedExamples : public QObject {
    Q_OBJECT
private slots:
    void holding_data() {
        addColumns();
        // Code check and layout by code.
        row("base values before 2015", "31/12/2014", "code=2", "alic=1 code=Accepted");
        row("2015 values from 01/01/2015", "01/01/2015", "code=2", "alic=1.01");
        row("2023 values from 01/01/2023", "01/01/2023", "code=2", "alic=1.09");
        row("2023 values for later dates", "05/03/2031", "code=2", "alic=1.09");
        // On this panel code 184 switches at 01/08/2015. On 31/07/2015 it closes with the validity
        // message, on 01/08/2015 it is accepted with calc 25, and on 31/12/2015 it stays accepted.
        // The foreign panel below waits for 2016.
        row("184 before 01/08/2015 closes", "31/07/2015", "code=184", "code=Closed closed=1",
            {"Código vigente a partir de 01/08/2015!"});
        row("184 from 01/08/2015", "01/08/2015", "code=184", "code=Accepted closed=0 calc=25");
        row("184 late 2015 not caught by the 2016 rule", "31/12/2015", "code=184", "code=Accepted");
        row("145 before 2016 closes", "31/12/2015", "code=145", "code=Closed closed=1",
            {"Código vigente a partir de 01/01/2016!"});
        row("145 from 2016 with the 2016 values", "01/01/2016", "code=145",
            "code=Accepted caption=Importe_Fijo calc=50 sel=50 basefield=0 fiscal=0");
        // Code 153 has a window: refused before 2016, accepted in 2016 and 2017, withdrawn from
        // 01/01/2018.
        row("153 before 2016", "10/05/2015", "code=153", "closed=1",
            {"Código vigente a partir de 01/01/2016!"});
        row("153 in 2016", "10/05/2016", "code=153", "code=Accepted");
        row("153 in 2017", "10/05/2017", "code=153", "code=Accepted");
        row("153 from 2018 withdrawn", "01/01/2018", "code=153", "closed=1",
            {"Código de Baja desde año 2018!"});
        // Code 42 shows the quantity field in 2015 but not in 2014, and is withdrawn from 2016.
        row("42 in 2015 shows Cantidad", "10/05/2015", "code=42", "code=Accepted quantity=1");
        row("42 before 2015 without Cantidad", "10/05/2014", "code=42", "code=Accepted quantity=0");
        row("42 from 2016 withdrawn", "10/05/2016", "code=42", "closed=1",
            {"Código de Baja desde año 2016!"});
        // Re-entering code 23 keeps the 50 % exemption. 40 is half of 80, the amount the 25 % row
        // in sameValuesInAnyOrder also implies (60 is 80 less 25 %).
        row("code left again after a 50 % exemption", d2023, "code=23 subject=2 exemption=50 code=23",
            "calc=40 sel=40 base=0");
        // A new code clears the fiscal value, base and both tax amounts left by the previous one.
        row("second code resets fiscal value and tax", d2023, "code=1 valfis=10000 code=12",
            "valfis=0 base=0 calc=0 sel=0");
        row("second code resets a typed base", d2023, "code=30 base=500 code=8", "base=0 calc=0 sel=0");
        row("real estate in 2016: no parcel entry", "10/05/2016", "code=113", "parcels=0");
        // In 2017 real-estate code 113 opens the parcel entry. With that entry cancelled, fiscal
        // value and base stay 0 and locked.
        row("real estate in 2017: parcel entry cancelled", "10/05/2017", "code=113",
            "parcels=1 valfis=0 base=0 valfislocked=1 baselocked=1 status=BI:______0.00");
        row("cancelled parcel entry reopens", "10/05/2017", "code=113 code=113", "parcels=2");
        // Codes 11 and 5 are refused with different messages, and neither closes the panel.
        row("refused code", d2023, "code=11", "code=Refused closed=0", {"No existe Código de Operación"});
        row("code missing from the catalogue", d2023, "code=5", "code=Refused closed=0",
            {"No existe Código!"});
        row("9999 without description", d2023, "code=9999", "code=Free freeinputs=1", {kFree});

        // Stamp tax.
        row("tax equal to the minimum", d2023, "code=7 valfis=2000", "calc=20 caption=Imp._Calculado");
        row("a cent below the minimum", d2023, "code=7 valfis=1999", "calc=20 caption=Importe_Mínimo");
        // The minimum applies before the exemption: 1000 gives 10, which is raised to 20 and then
        // halved to 10.
        row("minimum before the exemption", d2023, "code=7 subject=2 exemption=50 valfis=1000",
            "calc=10 sel=10");
        // Years multiply the fiscal value into the base: 1000 × 100 = 10000, taxed to 100. With
        // 101 years the base is 0 and only the minimum 20 is left.
        row("code 7, 100 years", d2023, "code=7 valfis=1000 years=100", "base=10000 calc=100");
        row("code 7, 101 years", d2023, "code=7 valfis=1000 years=101",
            "base=0 calc=20 caption=Importe_Mínimo");
        // Leaving years twice with the same value does not multiply again: the base is 3000, not
        // 9000.
        row("code 9, years left twice", d2023, "code=9 valfis=1000 years=3 years=3", "base=3000 calc=30");
        // Code 103 takes half of the fiscal value as base, keeping three decimals: 1000.01 gives
        // 500.005.
        row("real-estate base percentage", "10/05/2016", "code=103 valfis=1000.01", "base=500.005");
        // For code 140 in 2015 the computed tax stays 10 while the stamp amount follows the
        // quantity. From 2016 both are 10 per unit, so 4 units give 40 and 3 give 30.
        row("quantity 4 in 2015", "10/05/2015", "code=140 qty=4", "calc=10 sel=20");
        row("quantity 4 from 2016", "01/01/2016", "code=140 qty=4", "calc=40 sel=40");
        row("quantity 61 before 2016", "10/05/2015", "code=140 qty=61", "calc=10 sel=610");
        // Code 20 charges 100 per grantor, so 3 grantors give 300.
        row("grantors x fixed amount", d2023, "code=20 grantors=3", "calc=300 sel=300");
        row("140: the code check gives the fixed amount", "10/05/2015", "code=140", "calc=10 sel=10");
        row("140: quantity 3 in 2015", "10/05/2015", "code=140 qty=3", "calc=10 sel=10");
        row("140: quantity 3 from 2016", "10/05/2016", "code=140 qty=3", "calc=30 sel=30");
        // Code 26 applies half of the tax: base 10000 gives 50, and the status names the 50 %.
        row("26: half of the tax", d2023, "code=26 base=10000", "calc=50 sel=50 status=Base_de_Calculo_50%");
        // A free operation with type 1 takes the typed fixed amount, 15, clears base and aliquot
        // and locks the base. Type 2 clears them too and gives no tax, shown as NO_GRAVADO.
        row("9999: free fixed amount", d2023, "code=9999 freedesc=VENTA calc=BASE freetype=1 freefixed=15",
            "base=0 freealiq=0 calc=15 sel=15 baselocked=1", {kFree});
        row("9999: not taxed", d2023, "code=9999 freedesc=VENTA base=100 freealiq=1 freetype=2",
            "base=0 freealiq=0 calc=0 sel=0 calctext=NO_GRAVADO", {kFree});
        // Code 8 at 1000 is 10, and the 10 % exemption gives 9. Changing the subject from 2 to 3
        // keeps both exemption and tax.
        row("subject 2 or 3 changes nothing", d2023, "code=8 subject=2 exemption=10 base=1000 subject=3",
            "exemption=10 calc=9 sel=9");

        // Save and collection.
        row("no tax: not collected, no question", d2023, "code=150 save",
            "stored=1 asked=0 line.percibe=N line.sel=0 confirmed=");
        row("fully exempted: not collected", d2023, "code=8 subject=4 exemption=100 base=1000 save",
            "stored=1 asked=0 line.percibe=N");
        // Parcels are confirmed only when the line carries tax. This fully exempted 113 confirms
        // none; the last row of the section confirms 113.
        row("no tax: parcels not confirmed", "10/05/2017",
            "parcels=1000 code=113 subject=4 exemption=100 save", "stored=1 asked=0 confirmed=");
        // Both date messages are shown, but the line is still stored.
        row("warned instrument date does not block", d2023, "code=8 base=1000 provin=S date=20/05/2023 save",
            "stored=1",
            {"Debe ingresar Fecha menor a Fecha de Operación!",
             "La fecha del Inst. no puede ser mayor al día de la fecha!"});
        // Code 9999 with no texts blocks the save. The expected list holds both calculation-text
        // messages as written, in order, before "No Graba!".
        row("9999 without description and calculation text", d2023, "code=9999 save", "stored=0",
            {kFree, "Debe Ingresar Descripción de la Operación",
             "Debe Ingresar Base de Cálculo de la Operación", "Debe Ingresar Base de Calculo de la Operación",
             "No Graba!"});
        // Cancelling the collection question refuses the first save with "No Graba". The second
        // save asks again and stores, hence asked=2.
        row("collection cancelled, saved again", d2023, "code=8 base=1000 collect=cancel save save",
            "stored=1 asked=2 line.percibe=S", {"No Graba"});
        // The slash-separated answer lands field by field: N to percibe, 2 to noperc, 15/2023 to
        // liq and 10 to deu. The stamp is 10 for 1000 on code 8.
        row("not collected, payment plan", d2023, "code=8 base=1000 collect=N/2/15/2023/10 save",
            "line.percibe=N line.noperc=2 line.liq=15/2023 line.deu=10 line.sel=10");
        row("real-estate line with tax: parcels confirmed", "10/05/2017", "parcels=1000 code=113 save",
            "stored=1 line.sel=10 confirmed=113");

        // Another jurisdiction.
        QTest::newRow("foreign: notary data before the code")
            << true << d2023 << "notary=JUAN code=113 cuit=20123456786 code=113"
            << "code=Accepted parcels=1" << QStringList{"Ingrese DAtos del Escribano"};
        // Code 8 is not accepted on the foreign panel. It closes the panel as invalid, and the
        // save stores nothing.
        foreignRow("foreign: code not flagged real estate", d2023, "code=8 save",
                   "code=Closed closed=1 stored=0", {"Operación No Válida!"});
        foreignRow("foreign: empty code", d2023, "code=0", "closed=1", {"Operación No Válida!"});
        foreignRow("foreign: 184 from 2016 with the 2016 values", "01/01/2016", "code=184",
                   "code=Accepted calc=30");
        // The foreign panel's rules: 184 waits for 2016, 135 stays.
        foreignRow("foreign: 184 in the second half of 2015", "15/09/2015", "code=184",
                   "code=Closed closed=1", {"Código vigente a partir de 01/01/2016!"});
        // Code 135 is accepted with the 2022 values, and the save stores with stamp 10 and closes
        // the panel.
        foreignRow("foreign: 135 from 2022 with the 2022 values", "10/03/2022", "parcels=1000 code=135 save",
                   "code=Accepted closed=1 parcels=1 stored=1 line.sel=10");
        // No check-digit test of the notary's CUIT.
        foreignRow("foreign: a CUIT with a wrong check digit is stored", d2023,
                   "cuit=20123456787 parcels=1000 code=113 save", "cuit=20123456787 line.cuit=20123456787",
                   {});
        // Codes 10 and 11 both meet the refused list. Only 10 gives the refusal message and keeps
        // the panel open; 11 closes as invalid.
        foreignRow("foreign: refused list, flagged", d2023, "code=10", "code=Refused closed=0",
                   {"No existe Código de Operación"});
        foreignRow("foreign: refused list, not flagged", d2023, "code=11", "closed=1",
                   {"Operación No Válida!"});
        // Search is allowed with only the name. With the CUIT not yet given, the following code
        // 113 asks for the notary data and is not taken.
        QTest::newRow("foreign: search needs the name, not the CUIT")
            << true << d2023 << "notary=JUAN search code=113"
            << "search=1 code=None" << QStringList{"Ingrese DAtos del Escribano"};
        QTest::newRow("foreign: search without a name")
            << true << d2023 << "search"
            << "search=0" << QStringList{"Ingrese Nombre de Escribano"};
        // Each missing notary field is reported, some twice, before "No Graba!", and the order is
        // part of the expectation.
        QTest::newRow("foreign: save without the name")
            << true << d2023 << "cuit=20123456786 save"
            << "stored=0"
            << QStringList{"Debe Ingresar Nombre del Escribano/a", "Debe Ingresar Nombre del Escribano/a",
                           "No Graba!"};
        QTest::newRow("foreign: save without name and CUIT")
            << true << d2023 << "save"
            << "stored=0"
            << QStringList{"Debe Ingresar Nombre del Escribano/a", "Debe Ingresar CUIT del Escribano/a",
                           "Debe Ingresar CUIT del Escribano/a", "No Graba!"};
        // Name and CUIT go to the line's obs and cuit fields, parcels are confirmed, and the
        // stored line closes the panel.
        QTest::newRow("foreign: name and CUIT stored, parcels confirmed")
            << true << d2023 << "notary=Juan_Pérez cuit=20123456786 parcels=1000 code=113 save"
            << "line.obs=Juan_Pérez line.cuit=20123456786 line.sel=10 confirmed=113 closed=1"
            << QStringList{};
        // On the foreign panel too, a fully exempted line is stored without the collection
        // question, with the kNotary name in obs.
        foreignRow("foreign: no tax, stored without the question", d2023,
                   "parcels=1000 code=113 subject=4 exemption=100 save", "asked=0 stored=1 line.obs=JUAN");
        // Code 9999 on the foreign panel is refused before 2016. From 2016 it is taken as free but
        // shows no free inputs and no kFree message, so the save fails on the missing texts.
        foreignRow("foreign: 9999 before 2016", "10/05/2015", "code=9999", "closed=1",
                   {"Código vigente a partir de 01/01/2016!"});
        foreignRow("foreign: 9999 from 2016 refused by the save", "10/05/2016", "code=9999 save",
                   "code=Free freeinputs=0 stored=0",
                   {"Debe Ingresar Descripción de la Operación",
                    "Debe Ingresar Base de Cálculo de la Operación",
                    "Debe Ingresar Base de Calculo de la Operación", "No Graba!"});
        QTest::newRow("foreign: the name as typed") << true << d2023 << "notary=Juan_de_la_Cruz"
                                                    << "obs=Juan_de_la_Cruz" << QStringList{};
    }
    // Shares check with changed; only the rows differ.
    void holding() { check(); }

    // Same columns and check as holding. For example, 103 after 113 in 2017 removes 113's parcels,
    // opens a second entry, and takes fiscal value 500 through base 250 to tax 2.5.
    void changed_data() {
        addColumns();
        // Was: the label "Cantidad" went with another code; it stays, its field goes.
        row("Cantidad stays after another code", "10/05/2015", "code=140 code=8",
            "quantity=0 quantitylabel=1");
        // Was: no parcel entry for the second real-estate code, whose base stayed 0.
        row("another real-estate code: first blocks removed", "10/05/2017",
            "parcels=1000 code=113 parcels=500 code=103",
            "parcels=2 removed=113 valfis=500 base=250 calc=2.5");
        // Was: the parcel entry opened again, with that code.
        row("refused code opens no parcel entry", "10/05/2017", "code=113 code=11", "parcels=1",
            {"No existe Código de Operación"});
        // After a missing code, 9999 or code 0, only the first 113's parcel entry exists. 9999
        // also removes 113's parcels, and code 0 leaves the code at None.
        row("missing code opens no parcel entry", "10/05/2017", "code=113 code=5", "parcels=1",
            {"No existe Código!"});
        row("9999 opens no parcel entry", "10/05/2017", "code=113 code=9999", "parcels=1 removed=113",
            {kFree});
        row("code 0 opens no parcel entry", "10/05/2017", "code=113 code=0", "parcels=1 code=None");
        // Was: the previous code's tax stayed on a code that cannot be saved.
        row("refused code shows no tax", d2023, "code=8 base=1000 code=11", "calc=0 sel=0",
            {"No existe Código de Operación"});
        // Was 50: the exemption exit dropped the grantors.
        row("grantors, then exemption", d2023, "code=20 subject=2 grantors=3 exemption=50",
            "calc=150 sel=150");
        // Was 300: the grantors exit dropped the exemption.
        row("exemption, then grantors", d2023, "code=20 subject=2 exemption=50 grantors=3",
            "calc=150 sel=150");
        // Was computed 30, stamp 10.
        row("140 in 2015, 0 % exemption after the quantity", "10/05/2015",
            "code=140 subject=2 qty=3 exemption=0", "calc=10 sel=10");
        // Was 100: the subject exit dropped the half.
        row("26: subject left after the base", d2023, "code=26 base=10000 subject=1", "calc=50 sel=50");
        // Was 15 with nothing left to give it.
        row("9999: free fixed amount back to 0", d2023,
            "code=9999 freedesc=VENTA calc=BASE freetype=1 freefixed=15 freefixed=0",
            "calc=0 sel=0 baselocked=0", {kFree});
        // Was computed and stamp 30 (caption "Importe Mínimo"): without an exemption the
        // quantity exit dropped the minimum of code 140 on parcels.
        row("140 on parcels: the minimum holds", "10/05/2017", "parcels=1000 code=140 subject=1 qty=3",
            "base=30 calc=50 sel=50 caption=Importe_Mínimo");
        // Was: a line with code 0 stored.
        row("save without a code", d2023, "save", "stored=0 closed=0",
            {"Debe Ingresar un Código de Operación válido!", "No Graba!"});
        // Was: a refused or missing code did not block the save.
        row("save after a refused code", d2023, "code=11 save", "stored=0",
            {"No existe Código de Operación", "Debe Ingresar un Código de Operación válido!", "No Graba!"});
        // A code that failed the catalogue check keeps the save blocked, adding the invalid-code
        // message before "No Graba!".
        row("save after a missing code", d2023, "code=5 save", "stored=0",
            {"No existe Código!", "Debe Ingresar un Código de Operación válido!", "No Graba!"});
        // Was: a click on the save button before the panel closed could store the line.
        row("save after a validity refusal", "10/05/2018", "code=153 save", "stored=0",
            {"Código de Baja desde año 2018!"});
        // Was: the panel closed as after a stored line.
        row("failed store told, saved again", d2023, "code=8 base=1000 storefails=1 save storefails=0 save",
            "stored=1 closed=1", {"Ya existe el registro", "No Graba!"});
        // Was: the resolution was not stored.
        row("resolution stored", d2023,
            "code=8 subject=2 tipexe=1 resnro=123 resano=2022 exemption=50 base=1000 save",
            "line.resnro=123 line.resano=2022 line.sel=5");
    }
    // Same check as holding, run over the rows of changed_data.
    void changed() { check(); }

    // Each row gives the same values in two orders, and both must reach one expected state.
    void sameValuesInAnyOrder_data() {
        QTest::addColumn<QString>("deedDate");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expect");
        QTest::newRow("grantors and exemption") << d2023 << "code=20 subject=2 grantors=3 exemption=50"
                                                << "code=20 subject=2 exemption=50 grantors=3"
                                                << "calc=150 sel=150";
        // With the 2016 values code 140 is 10 per unit: 4 units give 40, halved to 20.
        QTest::newRow("quantity and exemption, 2016") << "01/02/2016"
                                                      << "code=140 subject=2 qty=4 exemption=50"
                                                      << "code=140 subject=2 exemption=50 qty=4"
                                                      << "calc=20 sel=20";
        // Code 42 in 2015 keeps calc and stamp apart, 5 and 10 with half exempted.
        QTest::newRow("quantity and exemption, 2015") << "10/05/2015"
                                                      << "code=42 subject=3 qty=4 exemption=50"
                                                      << "code=42 subject=3 exemption=50 qty=4"
                                                      << "calc=5 sel=10";
        QTest::newRow("140 with a 0 % exemption") << "10/05/2015"
                                                  << "code=140 subject=2 qty=3 exemption=0"
                                                  << "code=140 subject=2 exemption=0 qty=3"
                                                  << "calc=10 sel=10";
        QTest::newRow("26: subject and base") << d2023 << "code=26 subject=1 base=10000"
                                              << "code=26 base=10000 subject=1"
                                              << "calc=50 sel=50";
        QTest::newRow("code 7: subject left last") << d2023 << "code=7 subject=1 valfis=1000 years=30"
                                                   << "code=7 valfis=1000 years=30 subject=1"
                                                   << "base=3000 calc=30 sel=30";
        // A base of 3000 is taxed 30, and 10 % off gives 27, whichever of years or exemption comes
        // last.
        QTest::newRow("code 9: exemption and years")
            << d2023 << "code=9 subject=2 exemption=10 valfis=1000 years=3"
            << "code=9 valfis=1000 years=3 subject=2 exemption=10"
            << "base=3000 calc=27 sel=27";
        QTest::newRow("exemption and fiscal value") << d2023 << "code=1 subject=3 exemption=20 valfis=10000"
                                                    << "code=1 subject=3 valfis=10000 exemption=20"
                                                    << "calc=120 sel=120";
        // 1.5 % of 1000 gives 15, and code 1's rates entered first do not carry into 9999.
        QTest::newRow("9999 after another code's rates")
            << d2023 << "code=1 code=9999 freedesc=VENTA calc=BASE freetype=1 base=1000 freealiq=1.5"
            << "code=9999 freedesc=VENTA calc=BASE freetype=1 freealiq=1.5 base=1000"
            << "base=1000 calc=15 sel=15";
        // An exemption typed before any code still applies once code 23 arrives: 80 less 25 % is
        // 60.
        QTest::newRow("exemption before or after the code") << d2023 << "code=23 subject=2 exemption=25"
                                                            << "subject=2 exemption=25 code=23"
                                                            << "calc=60 sel=60";
        // Code 140's minimum of 50 on parcels holds before halving: base 30, minimum 50, half 25.
        QTest::newRow("140 on parcels: exemption and quantity")
            << "10/05/2017"
            << "parcels=1000 code=140 subject=2 exemption=50 qty=3"
            << "parcels=1000 code=140 subject=2 qty=3 exemption=50"
            << "base=30 calc=25 sel=25";
        QTest::newRow("instrument date and provincial answer") << d2023 << "code=8 provin=N date=03/04/2023"
                                                               << "code=8 date=03/04/2023 provin=N"
                                                               << "fecven=05/06/2023 days=0";
    }
    void sameValuesInAnyOrder() {
        QFETCH(QString, deedDate);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expect);
        // A fresh Entry is built for each order from the deed date only, so the two orders share
        // no state.
        for (const QString& steps : {first, second}) {
            Entry e(deedDate);
            QVERIFY(e.run(steps));
            const QString difference = mismatch(e, expect);
            // The steps lead the failure text so the failing order is named.
            QVERIFY2(difference.isEmpty(), qPrintable(steps + QStringLiteral(": ") + difference));
        }
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TstOperationWorkedExamples)
#include "tst_operation_worked_examples.moc"
