// The operation view without widgets: its own layout by code (a table of codes and what
// shows), the values it opens on (the catalogue's texts, or the typed ones of the free
// operation) and the inputs that take typing.

#include "operations/model/operation_view_model.h"

#include <QtTest>

#include <algorithm>

using operation_model::CatalogueEntry;
using operation_model::OperationLine;
using operation_model::OperationViewModel;
using operation_model::viewLayout;

// Checks the view model with no widget: viewLayout for a code and calculation type, and
// OperationViewModel built from a line, an optional catalogue entry and a date.
class TstOperationViewModel : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a code, a calculation type, the parts expected shown as letters per the key
    // below, and the three captions. The letters are compared as a set, so their order in a row
    // does not matter and a space is ignored.
    void layoutByCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        // Shown: f fiscal value, b base, B base label, a aliquot, y years, m "Más de",
        // g grantors, s subject, c computed tax, C its label.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("baseCaption");
        QTest::addColumn<QString>("taxCaption");
        QTest::addColumn<QString>("calculationCaption");
        // Code 1 with type 1 shows fiscal value, base with label, aliquot, subject and computed
        // tax with label, but no years, grantors or "Más de".
        QTest::newRow("1") << 1 << 1 << "fbBascC"
                           << "Base Imponible"
                           << "Imp Calculado"
                           << "Cálculo";
        // Code 7 adds the years input to code 1's parts; the space before C is removed before the
        // comparison.
        QTest::newRow("7 years") << 7 << 1 << "fbBaysc C"
                                 << "Base Imponible"
                                 << "Imp Calculado"
                                 << "Cálculo";
        // Code 9 adds "Más de" as well as the years input.
        QTest::newRow("9 years, more than") << 9 << 1 << "fbBaymscC"
                                            << "Base Imponible"
                                            << "Imp Calculado"
                                            << "Cálculo";
        // Code 8 drops the fiscal value. Code 12 has the same parts and differs only in the base
        // caption, "Valor Mayor".
        QTest::newRow("8 no fiscal value") << 8 << 1 << "bBascC"
                                           << "Base Imponible"
                                           << "Imp Calculado"
                                           << "Cálculo";
        QTest::newRow("12 greater value") << 12 << 1 << "bBascC"
                                          << "Valor Mayor"
                                          << "Imp Calculado"
                                          << "Cálculo";
        QTest::newRow("111 typed base") << 111 << 1 << "bBascC"
                                        << "Base Imponible"
                                        << "Imp Calculado"
                                        << "Cálculo";
        // Code 20 shows grantors, subject and tax, and code 140 only subject and tax. Both drop
        // base and aliquot and caption the tax "Importe Fijo".
        QTest::newRow("20 grantors") << 20 << 1 << "gscC"
                                     << "Base Imponible"
                                     << "Importe Fijo"
                                     << "Cálculo";
        QTest::newRow("140 fixed") << 140 << 1 << "scC"
                                   << "Base Imponible"
                                   << "Importe Fijo"
                                   << "Cálculo";
        // Code 85 shows no computed-tax label or aliquot, and its calculation caption becomes
        // "Detalle".
        QTest::newRow("85 detail") << 85 << 1 << "bsc"
                                   << "Base Imponible"
                                   << "Imp Calculado"
                                   << "Detalle";
        // Type 2 on code 1 keeps the fiscal value and computed tax but hides base, aliquot and
        // subject, unlike type 1 in the first row.
        QTest::newRow("1 untaxed") << 1 << 2 << "fcC"
                                   << "Base Imponible"
                                   << "Imp Calculado"
                                   << "Cálculo";
        // Code 0 with type 0 shows nothing yet keeps the default captions. The check below expects
        // the instrument date only for a code above 0.
        QTest::newRow("no line") << 0 << 0 << ""
                                 << "Base Imponible"
                                 << "Imp Calculado"
                                 << "Cálculo";
    }
    void layoutByCode() {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(QString, shown);
        QFETCH(QString, baseCaption);
        QFETCH(QString, taxCaption);
        QFETCH(QString, calculationCaption);
        // The last argument is held at 1 in every row; only code and type vary.
        const auto l = viewLayout(qint16(code), qint16(type), 1);
        QString got;
        // Each true flag adds its letter, so the string records which parts show. A part shown but
        // not listed in the row, or listed but hidden, fails the compare.
        for (const auto& [flag, letter] : {std::pair{l.fiscalValue, 'f'},
                                           {l.base, 'b'},
                                           {l.baseLabel, 'B'},
                                           {l.aliquot, 'a'},
                                           {l.years, 'y'},
                                           {l.moreThan, 'm'},
                                           {l.grantors, 'g'},
                                           {l.subject, 's'},
                                           {l.computedTax, 'c'},
                                           {l.computedTaxLabel, 'C'}})
            if (flag) got += QLatin1Char(letter);
        // Removing the space and sorting both strings makes this a set compare. For example,
        // "fbBaysc C" and the flags' letters both sort to "BCabcfsy".
        QString expected = shown;
        expected.remove(u' ');
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
        QCOMPARE(l.baseCaption, baseCaption);
        QCOMPARE(l.computedTaxCaption, taxCaption);
        QCOMPARE(l.calculationCaption, calculationCaption);
        // The instrument date is expected for every positive code whatever the type, and hidden
        // for code 0.
        QCOMPARE(l.instrumentDate, code > 0);
    }

    // The texts the view opens on: the catalogue entry's for a catalogue code, the line's
    // typed ones for the free operation, none for a code the catalogue does not hold or for
    // no line; the layout follows the entry's calculation type and the line's subject.
    void opensOnTheLineAndItsEntry_data() {
        // inCatalogue decides whether an entry is passed; that entry carries the row's code, texts
        // built from the code, and the row's type. The subject goes to the line.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("inCatalogue");
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("calculation");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("freeType");
        // Shown: s subject, e exemption box, v free inputs, a aliquot.
        QTest::addColumn<QString>("shown");
        // Subject 1 with a type-1 entry shows subject and aliquot only. The texts come from the
        // entry, not from the line's "VENTA DE COSA".
        QTest::newRow("catalogue code") << 7 << true << 1 << "Operacion 7"
                                        << "Calculo 7" << 1 << 0 << "sa";
        // Subject 3 adds the exemption box, which subject 1 in the row above does not show.
        QTest::newRow("catalogue code, exempt subject") << 7 << true << 3 << "Operacion 7"
                                                        << "Calculo 7" << 1 << 0 << "sea";
        // A type-2 entry hides all four parts even with subject 3, while the texts still come from
        // the entry.
        QTest::newRow("untaxed entry") << 7 << true << 3 << "Operacion 7"
                                       << "Calculo 7" << 2 << 0 << "";
        // Code 7 without an entry opens with empty texts and type 0 but still shows subject and
        // aliquot. The line's typed texts are not used for it.
        QTest::newRow("code not in the catalogue") << 7 << false << 1 << ""
                                                   << "" << 0 << 0 << "sa";
        // The calculation type is not filled from the line's.
        QTest::newRow("free operation: the typed texts") << 9999 << false << 1 << "VENTA DE COSA"
                                                         << "BASE" << 0 << 0 << "sva";
        // An entry is passed here with code 0 and texts "Operacion 0" and "Calculo 0", yet the
        // expected texts are empty: with code 0 the entry's texts are not used and no part shows.
        QTest::newRow("no line") << 0 << true << 0 << ""
                                 << "" << 0 << 0 << "";
    }
    void opensOnTheLineAndItsEntry() {
        QFETCH(int, code);
        QFETCH(bool, inCatalogue);
        QFETCH(int, subject);
        QFETCH(QString, description);
        QFETCH(QString, calculation);
        QFETCH(int, type);
        QFETCH(int, freeType);
        QFETCH(QString, shown);
        // Every row's line carries the same typed texts and PDetTipo 2, so the expectations show
        // which of them reach the values.
        OperationLine line;
        line.PDetOperaNro = qint16(code);
        line.PDetSujeto = qint16(subject);
        line.PDetOperaDesc = QStringLiteral("VENTA DE COSA");
        line.PDetOperaCalc = QStringLiteral("BASE");
        line.PDetTipo = 2;
        std::optional<CatalogueEntry> entry;
        if (inCatalogue) {
            entry.emplace();
            entry->code = qint16(code);
            entry->description = QStringLiteral("Operacion %1").arg(code);
            entry->calculation = QStringLiteral("Calculo %1").arg(code);
            entry->type = qint16(type);
        }
        // m is const, so values() and layout() are read through const access. The date is the same
        // in every row.
        const OperationViewModel m(line, entry, QzDate::fromYmd(2023, 5, 10));
        QCOMPARE(m.values().OperaDescrip, description);
        QCOMPARE(m.values().OperaCalculo, calculation);
        // OperaTipo follows the entry's type, or 0 with no entry. FreeCalcType stays 0 in every
        // row although the line's PDetTipo is 2.
        QCOMPARE(m.values().OperaTipo, qint16(type));
        QCOMPARE(m.values().FreeCalcType, qint16(freeType));
        const auto l = m.layout();
        QString got;
        // Unlike layoutByCode, the letters are not sorted here, so they must appear in the loop's
        // order s, e, v, a.
        for (const auto& [flag, letter] :
             {std::pair{l.subject, 's'}, {l.exemption, 'e'}, {l.freeInputs, 'v'}, {l.aliquot, 'a'}})
            if (flag) got += QLatin1Char(letter);
        QCOMPARE(got, shown);
    }

    // The inputs that take typing change what is shown, not the stored line's other values.
    void theInputsTakeTyping() {
        // A free-operation line with no catalogue entry. Its provincial answer and PDetImpSel are
        // set beforehand so any overwrite shows.
        OperationLine line;
        line.PDetOperaNro = 9999;
        line.PDetProvin = QStringLiteral("S");
        line.PDetImpSel = Money::fromInt(30);
        OperationViewModel m(line, std::nullopt, QzDate::fromYmd(2023, 5, 10));
        // The lowercase answer is expected stored uppercase, "N", in the line the values hold.
        m.provincialTyped(QStringLiteral("n"));
        // The fixed amount and the calculation type are read back from the values' own fields, not
        // from the line.
        m.freeFixedAmountTyped(Money::fromRaw(125000));
        m.freeCalcTypeChosen(3);
        QCOMPARE(m.values().line.PDetProvin, QStringLiteral("N"));
        QCOMPARE(m.values().FreeFixedAmount, Money::fromRaw(125000));
        QCOMPARE(m.values().FreeCalcType, qint16(3));
        // PDetImpSel keeps 30 after all three inputs, so none of them rewrites that stored amount.
        QCOMPARE(m.values().line.PDetImpSel, Money::fromInt(30));
    }
};

// QTEST_MAIN builds main, which runs each private slot as a test and feeds it the rows of its
// _data slot. The moc include is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TstOperationViewModel)
#include "tst_operation_view_model.moc"
