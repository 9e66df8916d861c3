// The operations detail of a declaration: the lines of live and annulled deeds, the grantor
// count of codes 20 to 22, and its pages.

#include "report_fixture.h"
#include "reports/operations_detail.h"

using namespace report_fixture;

namespace {

// A line of deed (protocol, number, sequence 0).
support::DeedLine line(const QString& protocol, int number, int line, int code = 100,
                       const char* tax = "1000", const QString& description = "OPERACION DE PRUEBA") {
    support::DeedLine l;
    l.pcabEsPro = protocol;
    l.pcabEsNro = number;
    l.pdetNro = line;
    l.pdetOperaNro = code;
    l.pdetOperaDesc = description;
    // The tax is the amount that GrantorCount divides by the fixed amount for the deed's year. For
    // example, line("A", 7, 1, 20, "4600") in sectionsAndOrder gives 4600 / 2300 = 2.
    l.pdetImpSel = money(tax);
    return l;
}

// A deed-only entry becomes the deed number followed by " solo", as annulled B-1 without lines
// shows. Every other entry is the deed number, a space and the description. Any grantor count is
// glued to the description, as in "OPERACION DE PRUEBA(2 otorgantes)".
QStringList shown(const QList<RDETALLE_MOD::Line>& lines) {
    QStringList s;
    for (const auto& l : lines)
        s << (l.deedOnly ? l.deed + " solo" : l.deed + " " + l.description);
    return s;
}

// Catalogue entry `code` with base fixed amount 10 and 100 * (year - 2000) for 2015 to 2023.
support::Operation fixedAmounts(int code) {
    support::Operation o;
    o.operaNro = code;
    o.operaImpFijo = money("10");
    // The cursor hook writes one column per year, OPERAFIJO2015 to OPERAFIJO2023. It stores 100 *
    // (year - 2000), so 2015 gets 1500 and 2023 gets 2300. The same numbers are built by hand in
    // fixedAmountOfTheDeedYear.
    o.extra.push_back([](db::Cursor& c) {
        for (int y = 2015; y <= 2023; ++y)
            c.set(QStringLiteral("OPERAFIJO%1").arg(y), Money::fromInt(100 * (y - 2000)));
    });
    return o;
}

} // namespace

class TstOperationsDetail : public QObject {
    Q_OBJECT
private slots:
    // The count is tax / fixed, rounded half to even: 3750 / 1500 = 2.5 gives 2, 5250 / 1500 = 3.5
    // gives 4, and 3750.01 just passes 2.5 and gives 3. A zero fixed amount, or a result of 32768
    // (beyond 32767), yields no count at all. Only a count of 1 takes the singular "otorgante"; 0
    // is plural.
    void grantorCount_data() {
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("text"); // empty: no count
        QTest::newRow("twice") << "3000"
                               << "1500"
                               << "(2 otorgantes)";
        QTest::newRow("once") << "1500"
                              << "1500"
                              << "(1 otorgante)";
        QTest::newRow("none") << "0"
                              << "1500"
                              << "(0 otorgantes)";
        QTest::newRow("2.5 goes to the even 2") << "3750"
                                                << "1500"
                                                << "(2 otorgantes)";
        QTest::newRow("3.5 goes to the even 4") << "5250"
                                                << "1500"
                                                << "(4 otorgantes)";
        QTest::newRow("just above a half") << "3750.01"
                                           << "1500"
                                           << "(3 otorgantes)";
        QTest::newRow("hundreds printed whole") << "123"
                                                << "1"
                                                << "(123 otorgantes)";
        QTest::newRow("no fixed amount") << "1500"
                                         << "0"
                                         << "";
        QTest::newRow("beyond a 16-bit count") << "32768"
                                               << "1"
                                               << "";
    }
    void grantorCount() {
        QFETCH(QString, tax);
        QFETCH(QString, fixed);
        QFETCH(QString, text);
        // GrantorCount returns a value tested for presence and then dereferenced. An absent count
        // is compared as an empty QString against the empty text column.
        const auto count = RDETALLE_MOD::GrantorCount(*Money::parse(tax), *Money::parse(fixed));
        QCOMPARE(count ? RDETALLE_MOD::GrantorCountText(*count) : QString(), text);
    }

    // Index 0 of the list is the base amount, 10; indexes 1 to 9 hold 2015 to 2023. Year 0 (no
    // date) and years before 2015 fall back to the base. Years after 2023 take the last entry,
    // 2300.
    void fixedAmountOfTheDeedYear_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("amount");
        QTest::newRow("no date") << 0 << 10;
        QTest::newRow("2014") << 2014 << 10;
        QTest::newRow("2015 its own") << 2015 << 1500;
        QTest::newRow("2016") << 2016 << 1600;
        QTest::newRow("2022") << 2022 << 2200;
        QTest::newRow("2023") << 2023 << 2300;
        QTest::newRow("2025 the latest") << 2025 << 2300;
    }
    void fixedAmountOfTheDeedYear() {
        QFETCH(int, year);
        QFETCH(int, amount);
        QList<Money> fixed{money("10")};
        for (int y = 2015; y <= 2023; ++y)
            fixed << Money::fromInt(100 * (y - 2000));
        QCOMPARE(RDETALLE_MOD::FixedAmountFor(fixed, year), Money::fromInt(amount));
    }

    void sectionsAndOrder() {
        Fixture fx;
        // The declaration stores DecCantEsc 6, and f.deedCount is later expected to equal exactly
        // this stored 6.
        addDeclaration(fx.db(), 0, money("4321"), Money(), [](db::Cursor& c) { c.set("DecCantEsc", 6); });
        // Only codes 20 and 21 enter the catalogue, so code 22 on E-1 has no fixed amount and its
        // line prints no count.
        QVERIFY(support::insertOperation(fx.db(), fixedAmounts(20)));
        QVERIFY(support::insertOperation(fx.db(), fixedAmounts(21)));
        // Live: E-1, B-3 (two lines), A-7 of 2023 and A-5 of 2024; A-8 without lines prints nothing.
        for (auto [p, n] : {std::pair{"E", 1}, {"B", 3}, {"A", 7}, {"A", 8}})
            QVERIFY(support::insertDeedHeader(fx.db(), deed(p, n)));
        support::DeedHeader y2024 = deed("A", 5);
        // The deed year is 2024, but its date lies in 2015. The expected "(2 otorgantes)" (3000 /
        // 1500) shows that the date's year, not pcabEsAno, picks the fixed amount.
        y2024.pcabEsAno = 2024;
        y2024.pcabFecha = QzDate::fromYmd(2015, 3, 1); // the 2015 fixed amount
        QVERIFY(support::insertDeedHeader(fx.db(), y2024));
        support::DeedLine l = line("A", 5, 1, 21, "3000");
        // The line must carry the header's year too, or it would not belong to A-5 of 2024.
        l.pcabEsAno = 2024;
        QVERIFY(support::insertDeedLine(fx.db(), l));
        // The surrounding blanks are expected to be trimmed, giving "E-1-2023-0 HIPOTECA".
        QVERIFY(support::insertDeedLine(fx.db(), line("E", 1, 1, 22, "7000", "  HIPOTECA  ")));
        QVERIFY(support::insertDeedLine(fx.db(), line("B", 3, 2, 100, "5", QString(80, 'X'))));
        QVERIFY(support::insertDeedLine(fx.db(), line("B", 3, 1)));
        QVERIFY(support::insertDeedLine(fx.db(), line("A", 7, 1, 20, "4600")));
        // Annulled: A-9 with three lines, B-1 without lines; C-2 marked "N" shows nowhere.
        for (auto [p, n, mark] : {std::tuple{"A", 9, "S"}, {"B", 1, "S"}, {"A", 2, "N"}}) {
            support::DeedHeader h = deed(p, n);
            // Only the "S" mark puts a deed into the annulled list. Deed A-2 marked "N" appears in
            // neither expected list.
            h.pcabAnula = mark;
            QVERIFY(support::insertDeedHeader(fx.db(), h));
        }
        for (int i = 1; i <= 3; ++i)
            QVERIFY(support::insertDeedLine(fx.db(), line("A", 9, i)));
        QVERIFY(support::insertDeedLine(fx.db(), line("A", 2, 1)));
        // Other declaration and other agent.
        support::DeedHeader other = deed("A", 4);
        // Month 6 makes this another declaration than the month 5 one that ReadFigures reads.
        other.decMes = 6;
        QVERIFY(support::insertDeedHeader(fx.db(), other));
        QVERIFY(support::insertDeedLine(fx.db(), line("A", 4, 1)));

        const auto f = RDETALLE_MOD::ReadFigures(fx.db(), {"S-0001", 2023, 5, 0});
        QCOMPARE(f.deedCount, 6);
        QCOMPARE(f.amountToDeposit, money("4321"));
        QCOMPARE(f.agentName, QStringLiteral("ESCRIBANO DE PRUEBA"));
        // The order is by protocol letter and then deed number, so A-5 of 2024 comes before A-7 of
        // 2023.
        QCOMPARE(shown(f.live), (QStringList{
                                    "A-5-2024-0 OPERACION DE PRUEBA(2 otorgantes)",
                                    "A-7-2023-0 OPERACION DE PRUEBA(2 otorgantes)", // 4600 / 2300
                                    "B-3-2023-0 OPERACION DE PRUEBA", "B-3-2023-0 " + QString(60, 'X'),
                                    "E-1-2023-0 HIPOTECA", // code 22 is not in the catalogue
                                }));
        QCOMPARE(shown(f.annulled),
                 (QStringList{"A-9-2023-0 OPERACION DE PRUEBA", "A-9-2023-0 OPERACION DE PRUEBA",
                              "A-9-2023-0 OPERACION DE PRUEBA", "B-1-2023-0 solo"}));
        // The 8 counts the five live lines (A-5, A-7, two of B-3, E-1) plus the three lines of
        // A-9. The deed-only B-1 entry is not counted.
        QCOMPARE(f.operationCount, 8);
        // live[0] is A-5's line, which keeps its tax of 3000 and is marked perceived "S".
        QCOMPARE(f.live[0].tax, money("3000"));
        QCOMPARE(f.live[0].perceived, QStringLiteral("S"));

        // Execute builds the whole report, and the fixture keeps the resulting document for the
        // page and golden checks.
        QVERIFY(RDETALLE_MOD::Execute({"S-0001", 2023, 5, 0}) == Report::Outcome::Output);
        QCOMPARE(fx.document().pages.size(), 1);
        NOVAL_COMPARE_GOLDEN(support::pageListing(fx.document()), "detail_one_page.txt");
    }

    void noDeedsAndNoDeclaration() {
        Fixture fx;
        const auto f = RDETALLE_MOD::ReadFigures(fx.db(), {"S-0001", 2023, 5, 0});
        QCOMPARE(f.deedCount, 0);
        // With no declaration and no deeds, every figure stays empty, yet the report is still
        // output.
        QVERIFY(f.agentName.isEmpty() && f.live.isEmpty() && f.annulled.isEmpty());
        QVERIFY(RDETALLE_MOD::Execute({"S-0001", 2023, 5, 0}) == Report::Outcome::Output);
        const QStringList texts = fx.document().texts(0);
        QVERIFY(texts.contains("Cantidad Operaciones"));
        // With no annulled deeds, the annulled section and its title are left out, while the
        // operation count label still prints.
        QVERIFY(!texts.contains("Escrituras Desistidas"));
        NOVAL_COMPARE_GOLDEN(support::pageListing(fx.document()), "detail_empty.txt");
    }

    // Page lines 243 on a page of 300: every page has the page header with its number and the
    // footer text; the column titles stand on page 1 only.
    void pageBreaks() {
        Fixture fx;
        addDeclaration(fx.db(), 0, money("10"));
        for (int n = 1; n <= 6; ++n) {
            QVERIFY(support::insertDeedHeader(fx.db(), deed("A", n)));
            QVERIFY(support::insertDeedLine(fx.db(), line("A", n, 1)));
        }
        support::DeedHeader annulled = deed("B", 1);
        annulled.pcabAnula = "S";
        QVERIFY(support::insertDeedHeader(fx.db(), annulled));
        // A page height of 300 leaves 243 page lines, so six one-line deeds and the annulled
        // section cannot share one page.
        reports::ReportFrame::setPageHeightForTests(300);
        QVERIFY(RDETALLE_MOD::Execute({"S-0001", 2023, 5, 0}) == Report::Outcome::Output);
        const Report::PageDocument& doc = fx.document();
        // The footer text is the stored version's description, and each page must show it exactly
        // once.
        const QString footer = support::storedVersion(fx.db()).descrip;
        QVERIFY(doc.pages.size() >= 3);
        int titles = 0;
        for (int p = 0; p < doc.pages.size(); ++p) {
            // Page p (counted from 0) must show its number p + 1 in the header.
            QVERIFY(doc.texts(p).contains(QString::number(p + 1)));
            QCOMPARE(doc.texts(p).count(footer), 1);
            titles += doc.texts(p).count("Tipo de Operación");
        }
        QCOMPARE(titles, 2); // the column titles and the title of the annulled deeds
        QVERIFY(doc.texts(0).contains("Tipo de Operación"));
        NOVAL_COMPARE_GOLDEN(support::pageListing(doc), "detail_page_breaks.txt");
    }

    void pdf() {
        Fixture fx;
        // The stored deposit 1234.5 is expected in the PDF with two decimals, as "1234.50".
        addDeclaration(fx.db(), 0, money("1234.5"), Money(), [](db::Cursor& c) { c.set("DecCantEsc", 1); });
        QVERIFY(support::insertDeedHeader(fx.db(), deed("A", 123)));
        QVERIFY(support::insertDeedLine(fx.db(), line("A", 123, 1, 100, "1500")));
        const QString path = fx.printToPdf(
            [] {
                return RDETALLE_MOD::Execute({"S-0001", 2023, 5, 0}) == Report::Outcome::Output;
            },
            "detalle.pdf");
        QVERIFY(!path.isEmpty());
        const QString text = support::pdfText(path, 1);
        for (const char* expected : {"Detalle de Operaciones", "05/06/2023", "S-0001", "ESCRIBANO DE PRUEBA",
                                     "1234.50", "A-123-2023-0", "10/05/2023", "OPERACION DE PRUEBA",
                                     "100000.00", "1.000", "1500.00", "Cantidad Operaciones"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
};

QTEST_MAIN(TstOperationsDetail)
#include "tst_operations_detail.moc"
