// The operation model's rules beyond the worked examples: the refused codes and the
// validity rules by deed date, the layout by code, the instrument-date exit with its
// due date, the exemption's range, the parcels of the operation, the line handed to
// the store and the foreign notary's CUIT.

#include "operation_fixture.h"
#include "operations/model/code_rules.h"

#include <QtTest>

using namespace operation_fixture;

// Each slot drives the operation model through the fixture's Entry, either by step strings or by
// direct field access, and checks the fields, layout, messages and service calls it leaves behind.
class TstOperationModel : public QObject {
    Q_OBJECT
private slots:
    void refusedCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("refused");
        // Codes the model refuses outright. The second list holds neighbours on both sides, plus 0
        // and the free code 9999, which must not be refused.
        for (int c : {10, 11, 14, 21, 32, 34, 35, 37, 40, 44, 45, 47, 49,  51, 54,
                      61, 63, 64, 68, 70, 74, 75, 77, 79, 81, 89, 94, 108, 119})
            QTest::newRow(qPrintable(QString::number(c))) << c << true;
        for (int c : {0, 9, 12, 13, 33, 36, 41, 50, 52, 53, 62, 80, 90, 107, 109, 120, 9999})
            QTest::newRow(qPrintable(QString::number(c))) << c << false;
    }
    void refusedCodes() {
        QFETCH(int, code);
        QFETCH(bool, refused);
        // The code is narrowed to qint16; every code listed here fits that range.
        QCOMPARE(isRefusedCode(qint16(code)), refused);
    }

    // The own register's seven rules by deed date; another jurisdiction's five, with no rule
    // of their own for code 184 (which counts among the codes from 2016) and none for 135.
    void validityByDeedDate_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("deedDate");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("message"); // empty: valid
        // The row name carries the code, the date and a "foreign: " prefix, so each newRow name
        // stays unique across both rule sets.
        const auto row = [](int code, const char* deedDate, const QString& message, bool foreign = false) {
            const QString name = QStringLiteral("%1%2 on %3")
                                     .arg(foreign ? QStringLiteral("foreign: ") : QString())
                                     .arg(code)
                                     .arg(deedDate);
            QTest::newRow(qPrintable(name)) << code << QString::fromLatin1(deedDate) << foreign << message;
        };
        const QString from2016 = "Código vigente a partir de 01/01/2016!";
        const QString gone2018 = "Código de Baja desde año 2018!";
        // Each rule is tested on both sides of its boundary: 184 fails on 31/07/2015 and passes on
        // 01/08/2015.
        row(184, "31/07/2015", "Código vigente a partir de 01/08/2015!");
        row(184, "01/08/2015", "");
        row(141, "31/12/2015", from2016);
        row(141, "01/01/2016", "");
        row(140, "31/12/2015", "");
        // The free code 9999 is held to the from-2016 rule; 140 on the same date is not.
        row(9999, "31/12/2015", from2016);
        row(122, "31/12/2014", "");
        row(122, "01/01/2015", "Código de Baja desde año 2015!");
        row(42, "31/12/2015", "");
        row(42, "01/01/2016", "Código de Baja desde año 2016!");
        // Code 96 has its own withdrawal text naming its replacements, unlike the plain withdrawal
        // text of 42 on the same date.
        row(96, "01/01/2016", "Código de Baja desde año 2016! Debe utilizar código 152 y/o 153");
        for (int c : {65, 104, 110, 138, 153}) {
            row(c, "31/12/2017", "");
            row(c, "01/01/2018", gone2018);
        }
        // Code 135 is withdrawn from 2022 under the own register only; the foreign row for 2022
        // expects it to be valid.
        row(135, "31/12/2021", "");
        row(135, "01/01/2022", "Código de Baja desde año 2022!");

        // Under foreign rules, 184 falls under the 2016 rule even after 01/08/2015, so 15/09/2015
        // is still refused.
        row(184, "31/07/2015", from2016, true);
        row(184, "15/09/2015", from2016, true);
        row(184, "01/01/2016", "", true);
        row(141, "31/12/2015", from2016, true);
        row(122, "01/01/2015", "Código de Baja desde año 2015!", true);
        row(42, "01/01/2016", "Código de Baja desde año 2016!", true);
        row(96, "01/01/2016", "Código de Baja desde año 2016! Debe utilizar código 152 y/o 153", true);
        row(153, "01/01/2018", gone2018, true);
        row(135, "10/03/2022", "", true);
    }
    void validityByDeedDate() {
        QFETCH(int, code);
        QFETCH(QString, deedDate);
        QFETCH(bool, foreign);
        QFETCH(QString, message);
        const ValidityRules rules = foreign ? ValidityRules::ForeignJurisdiction : ValidityRules::OwnRegister;
        // An empty optional means valid, which value_or turns into the empty string the valid rows
        // expect.
        QCOMPARE(validityRefusal(qint16(code), date(deedDate), rules).value_or(QString()), message);
    }

    // After the code field, focus goes to the provincial answer for a known code. For 9999 it goes
    // to the free description, unless one was already typed, in which case it skips ahead to the
    // calculation field.
    void codeExitSendsTheFocusOn() {
        Entry accepted;
        accepted.run("code=8");
        QCOMPARE(accepted.lastReaction.focus, std::optional<Field>(Field::PDetProvin));
        Entry freeWithout;
        freeWithout.run("code=9999");
        QCOMPARE(freeWithout.lastReaction.focus, std::optional<Field>(Field::FreeDescription));
        Entry freeWith;
        freeWith.run("freedesc=VENTA code=9999");
        QCOMPARE(freeWith.lastReaction.focus, std::optional<Field>(Field::OperaCalculo));
        QVERIFY(freeWith.messages.texts().isEmpty());
    }

    void untaxedEntryClearsTheSubject() {
        Entry e;
        // Moving from a taxed code to the untaxed 150 resets the chosen subject to 0 and hides the
        // subject field.
        e.run("code=8 subject=2 code=150");
        QCOMPARE(e.v().PDetSujeto, qint16(0));
        QVERIFY(!e.m().layout().subject);
    }

    void layoutByCode_data() {
        // fiscal value, base, aliquot, years, more-than, quantity, grantors, subject
        QTest::addColumn<QString>("deedDate");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("fiscalCaption");
        QTest::addColumn<QString>("baseCaption");
        QTest::addColumn<QString>("taxCaption");
        // "shown" lists the layout flags that are on, in the fixed order of flags below; the
        // captions change with the code, as in 111 and 17 naming the larger value.
        QTest::newRow("1") << "10/05/2023" << 1 << "fiscal aliquot subject"
                           << "Valuación Fiscal"
                           << "Base Imponible"
                           << "Imp Calculado";
        QTest::newRow("111") << "10/05/2023" << 111 << "fiscal aliquot subject"
                             << "Base Imponible"
                             << "Valor Mayor"
                             << "Imp Calculado";
        QTest::newRow("7") << "10/05/2023" << 7 << "fiscal aliquot years subject"
                           << "Valuación Fiscal"
                           << "Base Imponible"
                           << "Imp Calculado";
        QTest::newRow("9") << "10/05/2023" << 9 << "fiscal aliquot years moreThan subject"
                           << "Valuación Fiscal"
                           << "Base Imponible"
                           << "Imp Calculado";
        QTest::newRow("8") << "10/05/2023" << 8 << "base aliquot subject"
                           << "Valuación Fiscal"
                           << "Base Imponible"
                           << "Imp Calculado";
        QTest::newRow("17") << "10/05/2023" << 17 << "base aliquot subject"
                            << "Valuación Fiscal"
                            << "Valor Mayor"
                            << "Imp Calculado";
        QTest::newRow("20") << "10/05/2023" << 20 << "grantors subject"
                            << "Valuación Fiscal"
                            << "Base Imponible"
                            << "Importe Fijo";
        QTest::newRow("23") << "10/05/2023" << 23 << "subject"
                            << "Valuación Fiscal"
                            << "Base Imponible"
                            << "Importe Fijo";
        // Codes 140 and 42 use deed dates inside their validity, so the code exit succeeds and
        // yields a layout.
        QTest::newRow("140 in 2015") << "10/05/2015" << 140 << "quantity subject"
                                     << "Valuación Fiscal"
                                     << "Base Imponible"
                                     << "Importe Fijo";
        QTest::newRow("42 in 2014") << "10/05/2014" << 42 << "subject"
                                    << "Valuación Fiscal"
                                    << "Base Imponible"
                                    << "Importe Fijo";
        // The fixed amount takes the place of the tax on the base, whose field stays
        // (locked) as the code lays it out.
        QTest::newRow("fixed amount outside the list") << "10/05/2023" << 31 << "base aliquot subject"
                                                       << "Valuación Fiscal"
                                                       << "Base Imponible"
                                                       << "Imp Calculado";
        // The untaxed code shows none of the eight flags yet keeps the default captions.
        QTest::newRow("not taxed") << "10/05/2023" << 150 << ""
                                   << "Valuación Fiscal"
                                   << "Base Imponible"
                                   << "Imp Calculado";
    }
    void layoutByCode() {
        QFETCH(QString, deedDate);
        QFETCH(int, code);
        QFETCH(QString, shown);
        QFETCH(QString, fiscalCaption);
        QFETCH(QString, baseCaption);
        QFETCH(QString, taxCaption);
        Entry e(deedDate);
        QVERIFY(e.run(QStringLiteral("code=%1").arg(code)));
        const OperationLayout l = e.m().layout();
        QStringList got;
        // Fixed order of the flag names, so "shown" must list them in this same order.
        const std::pair<bool, const char*> flags[] = {{l.fiscalValue, "fiscal"}, {l.base, "base"},
                                                      {l.aliquot, "aliquot"},    {l.years, "years"},
                                                      {l.moreThan, "moreThan"},  {l.quantity, "quantity"},
                                                      {l.grantors, "grantors"},  {l.subject, "subject"}};
        for (const auto& [on, name] : flags)
            if (on) got << name;
        QCOMPARE(got.join(u' '), shown);
        // These hold for every row: the instrument date and computed tax are shown, while free
        // inputs, exemption and the calculation lock are off.
        QVERIFY(l.instrumentDate && l.computedTax && !l.freeInputs && !l.exemption && !l.calculationLocked);
        QCOMPARE(l.fiscalValueCaption, fiscalCaption);
        QCOMPARE(l.baseCaption, baseCaption);
        QCOMPARE(l.computedTaxCaption, taxCaption);
        // Only code 31, whose fixed amount replaces the tax on the base, shows the base field
        // locked.
        QCOMPARE(l.base && l.baseLocked, code == 31);
    }

    void layoutOfTheStartAndOfTheFreeOperation() {
        Entry e;
        OperationLayout l = e.m().layout();
        // Before any code the calculation is locked and nothing is laid out. The provincial answer
        // defaults to "S" but counts as unanswered.
        QVERIFY(l.calculationLocked && !l.instrumentDate && !l.subject && !l.computedTax);
        QCOMPARE(e.v().PDetProvin, QStringLiteral("S"));
        QCOMPARE(e.v().ProvincialAnswered, qint16(0));
        // The exemption field appears only for subject 3 among those tried here, and hides again
        // for subject 1.
        e.run("code=8 subject=3");
        QVERIFY(e.m().layout().exemption);
        e.run("subject=1");
        QVERIFY(!e.m().layout().exemption);
        e.run("freedesc=VENTA code=9999");
        l = e.m().layout();
        QVERIFY(l.freeInputs && l.freeValueInputs && l.base && !l.subject && !l.aliquot && !l.fiscalValue);
        // Free type 3 hides the value inputs and the base, and sets the calculation text to
        // "EXENTA".
        e.run("freetype=3");
        l = e.m().layout();
        QVERIFY(l.freeInputs && !l.freeValueInputs && !l.base);
        QCOMPARE(e.v().PDetOperaCalc, QStringLiteral("EXENTA"));
    }

    void instrumentDate_data() {
        QTest::addColumn<QString>("deedDate");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expect");
        QTest::addColumn<QStringList>("messages");
        // The deed date of each row serves as "today" for the after-today check, which is why
        // 16/05/2023 passes with deed date 10/05/2023 but is late with 20/05/2023.
        const QString late = "La fecha del Inst. no puede ser mayor al día de la fecha!";
        // Without a provincial answer, the date gets no due date and only the request for the
        // answer is shown.
        QTest::newRow("provincial not answered")
            << "10/05/2023"
            << "code=8 date=05/05/2023"
            << "fecven=- days=0" << QStringList{"Ingrese si es Provincial! (S/N)"};
        QTest::newRow("equal to the deed date") << "10/05/2023"
                                                << "code=8 provin=S date=10/05/2023"
                                                << "fecven=31/05/2023 days=0" << QStringList{};
        QTest::newRow("a day after the deed date")
            << "10/05/2023"
            << "code=8 provin=S date=11/05/2023"
            << "fecven=01/06/2023" << QStringList{"Debe ingresar Fecha menor a Fecha de Operación!"};
        QTest::newRow("after today") << "20/05/2023"
                                     << "code=8 provin=S date=16/05/2023"
                                     << "fecven=06/06/2023" << QStringList{late};
        // With code 88 typed, the unknown-code message is the only one shown, in place of the
        // late-date message.
        QTest::newRow("after today with code 88 typed")
            << "20/05/2023"
            << "code=88 provin=S date=16/05/2023"
            << "fecven=06/06/2023" << QStringList{"No existe Código de Operación"};
        // From 01/05/2023, 15 business days give 22/05/2023 when provincial; 45 give 03/07/2023
        // when not.
        QTest::newRow("provincial: 15 business days") << "10/05/2023"
                                                      << "code=8 provin=S date=01/05/2023"
                                                      << "fecven=22/05/2023 days=0" << QStringList{};
        QTest::newRow("not provincial: 45 business days") << "10/05/2023"
                                                          << "code=8 provin=N date=01/05/2023"
                                                          << "fecven=03/07/2023 days=0" << QStringList{};
        // With the deed date as today, 03/06/2023 is 12 days past the due date of 22/05/2023. The
        // day count is padded to a fixed width inside the message.
        QTest::newRow("overdue 12 days")
            << "03/06/2023"
            << "code=8 provin=S date=01/05/2023"
            << "fecven=22/05/2023 days=12"
            << QStringList{"Instrumento Vencido. Cant Días:    12. Debe concurrir a la VNT!"};
        // An overdue instrument still stores, and the due date travels with the stored line.
        QTest::newRow("overdue does not block the save")
            << "03/06/2023"
            << "code=8 provin=S date=01/05/2023 base=100 save"
            << "stored=1 line.fecven=22/05/2023"
            << QStringList{"Instrumento Vencido. Cant Días:    12. Debe concurrir a la VNT!"};
        // The provincial answer may come after the date. The warning already given stays, and the
        // due date is then worked out.
        QTest::newRow("answer after the date")
            << "10/05/2023"
            << "code=8 date=01/05/2023 provin=S"
            << "fecven=22/05/2023" << QStringList{"Ingrese si es Provincial! (S/N)"};
        QTest::newRow("answer changed after the date") << "10/05/2023"
                                                       << "code=8 provin=S date=01/05/2023 provin=N"
                                                       << "fecven=03/07/2023" << QStringList{};
        // Repeating the same answer recomputes nothing visible and does not show the overdue
        // warning twice.
        QTest::newRow("answer given again, no second warning")
            << "03/06/2023"
            << "code=8 provin=S date=01/05/2023 provin=S"
            << "days=12" << QStringList{"Instrumento Vencido. Cant Días:    12. Debe concurrir a la VNT!"};
        // Was: an emptied date left the due date of the date before.
        QTest::newRow("date emptied") << "10/05/2023"
                                      << "code=8 provin=S date=01/05/2023 date="
                                      << "fecven=- days=0" << QStringList{};
        // Any provincial answer other than S or N is refused with its own message and no due date.
        QTest::newRow("other provincial answer") << "10/05/2023"
                                                 << "provin=X"
                                                 << "fecven=-" << QStringList{"Debe Ingresar S ó N"};
        QTest::newRow("due date stored") << "10/05/2023"
                                         << "code=8 provin=S date=01/05/2023 base=100 save"
                                         << "line.fecven=22/05/2023" << QStringList{};
    }
    void instrumentDate() {
        QFETCH(QString, deedDate);
        QFETCH(QString, steps);
        QFETCH(QString, expect);
        QFETCH(QStringList, messages);
        Entry e(deedDate);
        QVERIFY(e.run(steps));
        // mismatch returns an empty string when every key=value in expect matches the entry,
        // otherwise a description used as the failure text.
        const QString difference = mismatch(e, expect);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(e.messages.texts(), messages);
    }

    void instrumentDateThatIsNoDate() {
        for (PanelKind kind : {PanelKind::OwnRegister, PanelKind::ForeignJurisdiction}) {
            Entry e("10/05/2023", kind);
            e.run("provin=S date=01/05/2023");
            // 31/02/2023 is not a real date: the model keeps focus on the field and leaves the
            // date already accepted in place.
            const Reaction r = e.m().instrumentDateTyped(QStringLiteral("31/02/2023"));
            QVERIFY(r.stayOnField);
            QCOMPARE(e.messages.texts(), QStringList{"Fecha inválida"});
            // The message title follows the panel kind, so both panels raise the same text under
            // different titles.
            QCOMPARE(e.messages.shown.first().title, kind == PanelKind::OwnRegister
                                                         ? QStringLiteral("NuevaOpera")
                                                         : QStringLiteral("NuevaOperaExtra"));
            QCOMPARE(e.v().PDetFecInst, date("01/05/2023"));
        }
    }

    void exemptionBetween0And100() {
        Entry e;
        // A 50% exemption halves the tax: the row expects 5.
        QVERIFY(e.run("code=8 subject=2 base=1000 exemption=50"));
        QCOMPARE(e.v().PDetImpSel, money("5"));
        // Both sides of the range, above 100 and below 0, are refused on leaving the field, and
        // the earlier percentage and tax are put back.
        for (const char* wrong : {"100.01", "-5"}) {
            e.messages.clear();
            e.v().PDetPorExe = money(wrong);
            QVERIFY(e.m().fieldLeft(Field::PDetPorExe).stayOnField);
            QCOMPARE(e.messages.texts(), QStringList{"El % de Exención debe estar entre 0 y 100!"});
            QCOMPARE(e.v().PDetPorExe, money("50"));
            QCOMPARE(e.v().PDetImpSel, money("5"));
        }
        // A percentage set without its exit is refused by the save.
        e.messages.clear();
        // Setting the value without leaving the field skips that check, so save repeats it and
        // refuses with a second message.
        e.v().PDetPorExe = money("120");
        QCOMPARE(e.m().save(), SaveOutcome::Refused);
        QCOMPARE(e.messages.texts(),
                 (QStringList{"El % de Exención debe estar entre 0 y 100!", "No Graba!"}));
    }

    // A tax beyond the amounts the system holds is refused at the save with its message:
    // never stored, never offered for collection (it once wrapped to a negative tax and was
    // stored as not collected without a question).
    void taxBeyondTheRangeIsRefused_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("fixedAmount"); // the catalogue's, every year
        QTest::addColumn<QString>("steps");
        // The fixed amount times the count goes past the largest amount held, so the tax is out of
        // range.
        QTest::newRow("99 grantors x 10^13") << 20 << "10000000000000"
                                             << "code=20 grantors=99 save";
        QTest::newRow("quantity x 10^13") << 140 << "10000000000000"
                                          << "code=140 qty=99 save";
        QTest::newRow("typed base x free aliquot")
            << 9999 << "0"
            << "freedesc=venta code=9999 calc=dos_veces freetype=1 base=922337203685477 freealiq=200 save";
    }
    void taxBeyondTheRangeIsRefused() {
        QFETCH(int, code);
        QFETCH(QString, fixedAmount);
        QFETCH(QString, steps);
        Entry e;
        // The fixed amount is set on the base entry and copied into every year slot, so the deed
        // date cannot pick another amount.
        CatalogueEntry& entry = e.services.catalogue[qint16(code)];
        entry.base.fixedAmount = money(fixedAmount);
        entry.years.fill(entry.base);
        QVERIFY(e.run(steps));
        QCOMPARE(e.lastSave, SaveOutcome::Refused);
        QVERIFY(e.m().tax().outOfRange);
        QCOMPARE(e.v().PDetImpSel, Money());
        // For the free code the typed base is kept as typed; only the tax is cleared.
        if (code == 9999) QCOMPARE(e.v().PDetBImp, money("922337203685477")); // as typed
        // Only the last two messages are checked, since earlier steps may raise others.
        QCOMPARE(e.messages.texts().mid(e.messages.texts().size() - 2),
                 (QStringList{outOfRangeMessage(), "No Graba!"}));
        QVERIFY(outOfRangeMessage().contains(QStringLiteral("supera el máximo que el sistema admite")));
        // A refused tax never reaches the collection question or the store, and the entry stays
        // open.
        QVERIFY(e.services.collectionAskedFor.isEmpty());
        QVERIFY(e.services.stored.empty());
        QVERIFY(!e.m().closeRequested());
    }

    void exemptionTypeAndResolution() {
        Entry e;
        QVERIFY(e.run("code=8 subject=2 tipexe=1"));
        // Exemption type 1 sends focus to the resolution number and year before the percentage;
        // type 2 skips them and clears any resolution already typed.
        QCOMPARE(e.lastReaction.focus, std::optional<Field>(Field::PDetResNro));
        QVERIFY(e.run("resnro=123 resano=2022"));
        QCOMPARE(e.lastReaction.focus, std::optional<Field>(Field::PDetPorExe));
        QVERIFY(e.run("tipexe=2"));
        QCOMPARE(e.lastReaction.focus, std::optional<Field>(Field::PDetPorExe));
        QCOMPARE(e.v().PDetResNro, 0);
        QCOMPARE(e.v().PDetResAno, qint16(0));
        QVERIFY(e.run("resnro=5 resano=2020 exemption=10 subject=1"));
        // Subject 1 drops the exemption entirely, percentage included.
        QCOMPARE(e.v().PDetResNro, 0); // subject 1 or 4 clears the exemption with its resolution
        QCOMPARE(e.v().PDetPorExe, Money());
    }

    void parcelsOfTheOperation() {
        // The same code left again keeps the parcels taken and their base.
        Entry again("10/05/2017");
        // A parcel total of 1000 becomes the fiscal value for code 113, giving a tax of 10. The
        // second exit with the same code opens no second parcel request.
        QVERIFY(again.run("parcels=1000 code=113 code=113"));
        QCOMPARE(again.services.parcelRequests.size(), 1);
        QCOMPARE(again.v().PDetValFis, money("1000"));
        QCOMPARE(again.v().PDetImpSel, money("10"));
        const ParcelRequest r = again.services.parcelRequests.first();
        QCOMPARE(r.code, qint16(113));
        QCOMPARE(r.description, QStringLiteral("OPERACION 113"));
        QCOMPARE(r.deed, kDeed);

        // A typed-base real-estate code takes its base percentage of the parcel total.
        Entry typed("10/05/2017");
        // Code 100 takes 50% of a 2000 parcel total as its base (1000) and locks the base field.
        QVERIFY(typed.run("parcels=2000 code=100 subject=2"));
        QCOMPARE(typed.v().PDetBImp, money("1000"));
        QCOMPARE(typed.v().PDetImpSel, money("10"));
        QVERIFY(typed.m().layout().baseLocked);

        // Closed without a stored line: the blocks this operation made are removed.
        Entry cancelled("10/05/2017");
        QVERIFY(cancelled.run("parcels=1000 code=113"));
        // Closing without a stored line hands the operation's code to the parcel removal.
        cancelled.m().closedWithoutSave();
        QCOMPARE(cancelled.services.removedParcels, QList<qint16>{113});
        // Closed by a validity rule: the blocks go at once, and only once.
        Entry refused("10/05/2018");
        // Code 153 is withdrawn from 2018, so the exit removes code 113's blocks at once. The
        // later close must not repeat it.
        QVERIFY(refused.run("parcels=1000 code=113 code=153"));
        QCOMPARE(refused.services.removedParcels, QList<qint16>{113});
        refused.m().closedWithoutSave();
        QCOMPARE(refused.services.removedParcels, QList<qint16>{113});
        // ... but never those of a stored line.
        Entry stored("10/05/2017");
        // Once the line is stored, closing removes nothing.
        QVERIFY(stored.run("parcels=1000 code=113 save"));
        stored.m().closedWithoutSave();
        QVERIFY(stored.services.removedParcels.isEmpty());
    }

    // The blocks an operation removes are those of its code above the deed's highest block
    // when its parcel entry first opened: read once for a code entered again, afresh for
    // another code. A deed whose blocks cannot be read opens no parcel entry.
    void parcelsRemovedAboveTheHighestBlockBefore() {
        // highestBlocks is consumed one value per read: 4 for code 113 and 9 for code 100,
        // matching removedAbove.
        Entry e("10/05/2017");
        e.services.highestBlocks = {qint16(4), qint16(9)};
        // Code 113 re-entered still asks for parcels again, since the first entry handed back 0,
        // yet the highest block is read only once for the same code.
        QVERIFY(e.run("code=113 code=113")); // the first entry handed back 0: opened again
        QCOMPARE(e.services.parcelRequests.size(), 2);
        QCOMPARE(e.services.highestBlockReads, 1);
        QVERIFY(e.run("code=100"));
        QCOMPARE(e.services.highestBlockReads, 2);
        e.m().closedWithoutSave();
        QCOMPARE(e.services.removedParcels, (QList<qint16>{113, 100}));
        QCOMPARE(e.services.removedAbove, (QList<qint16>{4, 9}));

        Entry unreadable("10/05/2017");
        // An unreadable highest block opens no parcel request and leaves the base empty and
        // locked. There is then nothing to remove on close.
        unreadable.services.highestBlocks = {std::nullopt};
        QVERIFY(unreadable.run("parcels=1000 code=113"));
        QCOMPARE(unreadable.services.parcelRequests.size(), 0);
        QCOMPARE(unreadable.v().PDetBImp, Money());
        QVERIFY(unreadable.m().layout().baseLocked);
        unreadable.m().closedWithoutSave();
        QVERIFY(unreadable.services.removedParcels.isEmpty());
    }

    void lineHandedToTheStore() {
        Entry e;
        // A base of 2000 at a free aliquot of 1.5 gives a tax of 30. "N/1/44/2023/30" answers the
        // collection question as not collected, reason 1, liquidation 44/2023, with an amount of
        // 30.
        QVERIFY(
            e.run("freedesc=venta_de_cosas code=9999 calc=UNO_POR_CIENTO freetype=1 base=2000 freealiq=1.5 "
                  "provin=N date=02/05/2023 collect=N/1/44/2023/30 save"));
        QCOMPARE(e.lastSave, SaveOutcome::Stored);
        QVERIFY(e.m().closeRequested());
        // The collection question receives the computed tax of 30 as its amount.
        QCOMPARE(e.services.collectionAskedFor, QList<Money>{money("30")});
        const OperationLine& l = e.services.stored.front();
        QCOMPARE(l.deed, kDeed);
        QCOMPARE(l.PDetOperaNro, qint16(9999));
        // The description and calculation are stored in upper case, with underscores turned into
        // spaces.
        QCOMPARE(l.PDetOperaDesc, QStringLiteral("VENTA DE COSAS"));
        QCOMPARE(l.PDetOperaCalc, QStringLiteral("UNO POR CIENTO"));
        QCOMPARE(l.PDetTipo, qint16(1));
        QCOMPARE(l.PDetAlic, money("1.5"));
        QCOMPARE(l.PDetBImp, money("2000"));
        QCOMPARE(l.PDetImpCalc, money("30"));
        QCOMPARE(l.PDetImpSel, money("30"));
        QCOMPARE(l.PDetProvin, QStringLiteral("N"));
        QCOMPARE(l.PDetFecInst, date("02/05/2023"));
        // Not provincial, so 45 business days from 02/05/2023 give 04/07/2023.
        QCOMPARE(l.PDetFecVen, date("04/07/2023"));
        QCOMPARE(l.PDetPercibe, QStringLiteral("N"));
        QCOMPARE(l.PDetNoPerc, qint16(1));
        QCOMPARE(l.PDetLiqNro, 44); // reason 1: the liquidation pair
        QCOMPARE(l.PDetLiqAno, qint16(2023));
        // Reason 1 fills only the liquidation pair, leaving the plan pair at zero.
        QCOMPARE(l.PDetPlanNro, 0);
        QCOMPARE(l.PDetPlanAno, qint16(0));
        QCOMPARE(l.PDetImpDeu, money("30"));
        QCOMPARE(l.PDetObs, QString());
        QCOMPARE(l.PDetExCuil, Cuit());
        QVERIFY(e.services.confirmedParcels == QList<qint16>{9999});
    }

    void noLeftoverOfAnEarlierAnswer() {
        // A refused answer, then a tax of 0: stored as not collected, with no reason.
        Entry e;
        // storefails=1 makes the store fail, so the first save keeps the reason 2 answer on the
        // values.
        QVERIFY(e.run("code=8 base=1000 collect=N/2/15/2023/10 storefails=1 save"));
        QCOMPARE(e.v().PDetNoPerc, qint16(2));
        // Subject 4 with a 100% exemption brings the tax to 0. That save stores the line as not
        // collected and drops every part of the earlier answer.
        QVERIFY(e.run("storefails=0 subject=4 exemption=100 save"));
        const OperationLine& l = e.services.stored.front();
        QCOMPARE(l.PDetPercibe, QStringLiteral("N"));
        QCOMPARE(l.PDetNoPerc, qint16(0));
        QCOMPARE(l.PDetLiqNro, 0);
        QCOMPARE(l.PDetPlanNro, 0); // the earlier answer's plan pair is gone too
        QCOMPARE(l.PDetImpDeu, Money());
    }

    void foreignCodeExitBlocked() {
        Entry e("10/05/2023", PanelKind::ForeignJurisdiction);
        // Under a foreign jurisdiction, refused code 11 after valid codes shows one message, sets
        // CodeExitBlocked and closes the code state, with no parcel request made.
        QVERIFY(e.run("notary=JUAN cuit=20123456786 code=8 code=113 code=11"));
        QCOMPARE(e.messages.texts(), QStringList{"Operación No Válida!"});
        QCOMPARE(e.v().CodeExitBlocked, qint16(1));
        QCOMPARE(e.m().codeState(), CodeState::Closed);
        QCOMPARE(e.services.parcelRequests.size(), 0);

        Entry saved("10/05/2023", PanelKind::ForeignJurisdiction);
        QVERIFY(saved.run("notary=JUAN cuit=20123456786 code=113 save"));
        QCOMPARE(saved.v().CodeExitBlocked, qint16(1));
        // A later save, once the line is stored and the code exit is blocked, returns Closed and
        // adds no second line.
        QCOMPARE(saved.m().save(), SaveOutcome::Closed);
        QCOMPARE(saved.services.stored.size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TstOperationModel)
#include "tst_operation_model.moc"
