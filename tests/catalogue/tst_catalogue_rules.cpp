// The rules of the catalogue panel and the yearly rates view, without widgets: the text
// filters, the filter fields, the grid's columns and rows, the detail area and the rows of
// the rates view.

#include "catalogue/catalogue_rules.h"
#include "core/beep.h"
#include "support/catalogue_builders.h"
#include "support/test_database.h"

#include <QtTest>

using catalogue::CatalogueEntry;
using namespace catalogue_list;

// Runs the catalogue rules, the list query and the rates view as plain functions, with no panel
// open; each slot with a `_data` twin runs once per row, and QFETCH takes that row's values by the
// column names the twin declares.
class TstCatalogueRules : public QObject {
    Q_OBJECT
private slots:
    // The rows fix how textPasses matches: the filter may sit anywhere in the text, case and
    // accents count, and `%` and `*` stand for any run of characters, `_` and `?` for exactly one,
    // `#` for one digit, and `[..]`, `[!..]` and `[A-C]` for one character from a list or range.
    void textFilter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("passes");

        QTest::newRow("contained at the end") << "COMPRAVENTA"
                                              << "VENTA" << true;
        QTest::newRow("contained at the start") << "VENTA DE INMUEBLES"
                                                << "VENTA" << true;
        QTest::newRow("case counts") << "Compraventa"
                                     << "VENTA" << false;
        QTest::newRow("lower-case filter against upper case") << "COMPRAVENTA"
                                                              << "venta" << false;
        QTest::newRow("accents count") << "CESIÓN DE DERECHOS"
                                       << "CESION" << false;
        QTest::newRow("accented filter") << "CESIÓN DE DERECHOS"
                                         << "CESIÓN" << true;
        QTest::newRow("not contained") << "HIPOTECA"
                                       << "VENTA" << false;
        QTest::newRow("% in front is the same") << "COMPRAVENTA"
                                                << "%VENTA" << true;
        QTest::newRow("% behind is the same") << "VENTA DE INMUEBLES"
                                              << "VENTA%" << true;
        QTest::newRow("* inside") << "COMPRA DE ACCIONES Y VENTA"
                                  << "COMPRA*VENTA" << true;
        QTest::newRow("_ one character: hyphen") << "COMPRA-VENTA"
                                                 << "COMPRA_VENTA" << true;
        QTest::newRow("_ one character: blank") << "COMPRA VENTA"
                                                << "COMPRA_VENTA" << true;
        QTest::newRow("_ not none") << "COMPRAVENTA"
                                    << "COMPRA_VENTA" << false;
        QTest::newRow("? one character") << "LOCACION"
                                         << "LOCAC?ON" << true;
        QTest::newRow("# a digit") << "ART5 LEY"
                                   << "ART#" << true;
        QTest::newRow("# not a letter") << "ARTE"
                                        << "ART#" << false;
        QTest::newRow("[list]") << "CASA"
                                << "[CK]ASA" << true;
        QTest::newRow("[list] misses") << "MASA"
                                       << "[CK]ASA" << false;
        QTest::newRow("[!list]") << "MASA"
                                 << "[!CK]ASA" << true;
        QTest::newRow("[!list] misses") << "CASA"
                                        << "[!CK]ASA" << false;
        QTest::newRow("[range]") << "LOTE B"
                                 << "LOTE [A-C]" << true;
        QTest::newRow("[range] misses") << "LOTE D"
                                        << "LOTE [A-C]" << false;
        // The text here equals the filter, yet it fails: an unclosed `[` is not read as a literal
        // character but makes the filter match nothing at all.
        QTest::newRow("unclosed [ matches nothing") << "[CASA"
                                                    << "[CASA" << false;
        QTest::newRow("unclosed [ after wildcards") << "COMPRAVENTA"
                                                    << "VENTA[" << false;
        QTest::newRow("blanks only are no filter") << "Compraventa"
                                                   << "   " << true;
        // An empty filter passes even an empty text, so an unset filter never hides an entry.
        QTest::newRow("empty filter") << ""
                                      << "" << true;
        QTest::newRow("trailing blanks of the filter do not count") << "COMPRAVENTA"
                                                                    << "VENTA   " << true;
        QTest::newRow("trailing blanks of the text do not count") << "VENTA   "
                                                                  << "TA" << true;
        // The text's trailing blank is dropped before matching, so nothing is left for the `_` to
        // stand for.
        QTest::newRow("a text ending in blanks does not pass a filter ending in '_'") << "VENTA "
                                                                                      << "VENTA_" << false;
        // A leading blank is kept as part of the filter, so " VENTA" needs a blank before the
        // word: it fails at the start of the text and passes after "COMPRA".
        QTest::newRow("leading blank counts") << "VENTA DE INMUEBLES"
                                              << " VENTA" << false;
        QTest::newRow("leading blank found inside") << "COMPRA VENTA"
                                                    << " VENTA" << true;
    }
    void textFilter() {
        QFETCH(QString, text);
        QFETCH(QString, filter);
        QFETCH(bool, passes);
        // textPasses takes the text first and the filter second.
        QCOMPARE(textPasses(text, filter), passes);
    }

    // Every part of the filter that is set must pass; code 0 and empty texts restrict nothing, so
    // "description fails" fails on the description alone.
    void filterPasses_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("conceptText");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("passes");
        // The entry: code 5, concept "COMPRAVENTA", description "DE INMUEBLES URBANOS".
        QTest::newRow("no filter") << 0 << ""
                                   << "" << true;
        QTest::newRow("its code") << 5 << ""
                                  << "" << true;
        QTest::newRow("another code") << 6 << ""
                                      << "" << false;
        QTest::newRow("code and conceptText") << 5 << "VENTA"
                                              << "" << true;
        QTest::newRow("code and a conceptText that fails") << 5 << "HIPOTECA"
                                                           << "" << false;
        // "URBANO" passes inside "URBANOS": the text filters match parts of words.
        QTest::newRow("all three") << 5 << "COMPRA"
                                   << "URBANO" << true;
        QTest::newRow("description fails") << 0 << "COMPRA"
                                           << "RURAL" << false;
    }
    void filterPasses() {
        QFETCH(int, code);
        QFETCH(QString, conceptText);
        QFETCH(QString, description);
        QFETCH(bool, passes);
        CatalogueEntry e;
        e.code = 5;
        e.conceptText = QStringLiteral("COMPRAVENTA");
        e.description = QStringLiteral("DE INMUEBLES URBANOS");
        // The aggregate's order is code, concept text, description; the row's int is narrowed to
        // qint16 as the field requires.
        const CatalogueFilter f{qint16(code), conceptText, description};
        QCOMPARE(f.passes(e), passes);
    }

    // The list: concept order, the filter applied in memory, and a stop on request.
    void listLoad() {
        // Each run gets a fresh database in a temporary folder; ok() must hold before any insert.
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // The entries are inserted out of code and concept order, so the order listed must come
        // from the query, not from the order of insertion.
        const QList<QPair<int, const char*>> stored{{4, "VENTA DE INMUEBLES"},
                                                    {1, "COMPRAVENTA"},
                                                    {3, "Compraventa"},
                                                    {2, "HIPOTECA"},
                                                    {5, "CESIÓN"}};
        for (const auto& [code, text] : stored)
            QVERIFY(support::insertEntry(data.db(), support::sampleEntry(qint16(code), text)));
        // Collects the codes forEachMatch hands over; the callback returns false once `stopAfter`
        // codes are listed, which stops the walk. A failed call or a set error gives {-1}, which
        // no expected list contains, so a failure cannot pass as an empty result.
        auto codes = [](const CatalogueFilter& f, int stopAfter = 100) {
            QList<int> listed;
            db::Error error;
            const bool ok = forEachMatch(
                f,
                [&](const CatalogueEntry& e) {
                    listed << e.code;
                    return listed.size() < stopAfter;
                },
                error);
            return ok && !error ? listed : QList<int>{-1};
        };
        // "CESIÓN" sorts before "COMPRAVENTA" because 'E' comes before 'O'.
        QCOMPARE(codes({}), (QList<int>{5, 1, 3, 2, 4})); // by character codes: "CO" before "Co"
        // Code 3's "Compraventa" is left out because case counts; code 4 passes with "VENTA" at
        // its start.
        QCOMPARE(codes({0, QStringLiteral("VENTA"), {}}), (QList<int>{1, 4}));
        // Code and concept text must both pass: only code 4 is left.
        QCOMPARE(codes({4, QStringLiteral("VENTA"), {}}), (QList<int>{4}));
        // An unclosed `[` lists nothing, yet it is no failure: the lambda would otherwise give
        // {-1}.
        QCOMPARE(codes({0, QStringLiteral("[VENTA"), {}}), QList<int>{});
        // Stopping from the callback still counts as success and keeps the first two codes in
        // concept order.
        QCOMPARE(codes({}, 2), (QList<int>{5, 1}));
    }

    // readCode returns whether the code filter changed. A value beyond the field's range is
    // clamped to 9999 or -999 with a beep, and text that is no number, or empty, becomes 0 (any
    // code) without one.
    void readingFilterFields_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("beeped");
        // The code filter was 12.
        QTest::newRow("same code") << "12" << 12 << false << false;
        QTest::newRow("another code") << "7" << 7 << true << false;
        QTest::newRow("beyond four digits") << "12345" << 9999 << true << true;
        QTest::newRow("below -999") << "-5000" << -999 << true << true;
        QTest::newRow("no number is any code") << "abc" << 0 << true << false;
        QTest::newRow("empty is any code") << "" << 0 << true << false;
    }
    void readingFilterFields() {
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(bool, changed);
        QFETCH(bool, beeped);
        // The beep count is reset so that only a beep from this row's readCode is seen.
        Beep::resetCount();
        // The filter starts at code 12, so typing "12" is the one row that is no change.
        CatalogueFilter f{12, {}, {}};
        QCOMPARE(f.readCode(typed), changed);
        QCOMPARE(f.code, qint16(code));
        QCOMPARE(Beep::count() > 0, beeped);
    }

    // readConcept and readDescription store the text as typed and return whether it counts as a
    // change. "venta" to "VENTA" is a change because case counts. "VENTA" to "VENTA  " is none,
    // because trailing blanks are ignored, yet the new text is still stored. "   " against an
    // empty filter is none, while " X" is one.
    void readingTextFilters() {
        CatalogueFilter f;
        QVERIFY(f.readConcept(QStringLiteral("venta")));
        QCOMPARE(f.conceptText, QStringLiteral("venta")); // kept as typed (pasted text keeps its case)
        // shownText upper-cases only what the field displays; the stored filter keeps its case.
        QCOMPARE(shownText(f.conceptText), QStringLiteral("VENTA"));
        QVERIFY(f.readConcept(QStringLiteral("VENTA")));    // the shown text read again is a change
        QVERIFY(!f.readConcept(QStringLiteral("VENTA  "))); // trailing blanks are none
        QCOMPARE(f.conceptText, QStringLiteral("VENTA  "));
        QVERIFY(!f.readDescription(QStringLiteral("   ")));
        QVERIFY(f.readDescription(QStringLiteral(" X")));
        // shownCode writes a plain decimal with its sign, and 0 as "0" rather than blank.
        QCOMPARE(shownCode(-45), QStringLiteral("-45"));
        QCOMPARE(shownCode(0), QStringLiteral("0"));
    }

    // The grid's 39 columns read the table's fields (from 2018 each year's fixed amount
    // before its minimum), a description keeps 100 characters, and the cells are shown
    // through the columns' pictures. (The columns as the panel shows them:
    // tst_catalogue_panel.)
    void gridFieldsAndCells() {
        // The field names are compared in lower case, so the case in which the table spells them
        // does not matter.
        const QList<WorkColumn> c = columns();
        QCOMPARE(c.size(), 39);
        QCOMPARE(c[21].field.toLower(), QStringLiteral("operafijo2018"));
        QCOMPARE(c[22].field.toLower(), QStringLiteral("operamin2018"));
        // Column 2, the description, is 100 characters long.
        QCOMPARE(c[2].length, 100);

        // Cells through the pictures, with "." whatever the machine's setting.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        CatalogueEntry e = support::sampleEntry(7, QStringLiteral("venta  "));
        // A raw 150 shows as "0.0150" in column 35, the 2023 aliquot, which has four decimals.
        e.yearRates(2023).aliquot = Money::fromRaw(150);
        // rowOf lays the entry out in column order, and the cells are read back with a size_t
        // index.
        const WorkRow row = rowOf(e);
        QStringList shown;
        for (int i = 0; i < c.size(); ++i)
            shown << work::displayText(c[i], row[size_t(i)]);
        // The default locale is restored before any comparison, so a failing QCOMPARE, which
        // returns at once, cannot leave the Spanish locale set for later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(shown[0], QStringLiteral("7"));
        QCOMPARE(shown[1], QStringLiteral("venta  ")); // as stored
        // Columns keep their own decimal counts: two for amounts, four for the base aliquot in
        // column 8, and three for the 2015 and 2018 aliquots.
        QCOMPARE(shown[6], QStringLiteral("100.00"));
        QCOMPARE(shown[8], QStringLiteral("0.0120"));
        QCOMPARE(shown.mid(11, 3), (QStringList{"0.002", "107.00", "1007.00"})); // 2015
        QCOMPARE(shown.mid(20, 3), (QStringList{"0.005", "4007.00", "407.00"})); // 2018
        QCOMPARE(shown.mid(35, 4), (QStringList{"0.0150", "9007.00", "907.00", "1"}));

        // entryOf undoes rowOf exactly, trailing blanks of the concept included.
        QCOMPARE(entryOf(row), e);
    }

    // renderedRow upper-cases the texts, accented letters too, and drops their trailing blanks;
    // the years and the code come through it unchanged.
    void renderedRowIsUpperCase() {
        CatalogueEntry e = support::sampleEntry(3, QStringLiteral("permuta  "));
        e.calculation = QStringLiteral("según tabla ");
        const WorkRow r = renderedRow(rowOf(e));
        const CatalogueEntry back = entryOf(r);
        QCOMPARE(back.conceptText, QStringLiteral("PERMUTA"));
        QCOMPARE(back.calculation, QStringLiteral("SEGÚN TABLA"));
        QCOMPARE(back.years, e.years);
        QCOMPARE(back.code, e.code);
    }

    // The detail: 2016 to 2023 as aliquot, minimum, fixed amount; no 2015 and no base rates.
    void detailArea() {
        CatalogueEntry e = support::sampleEntry(7);
        e.description = QStringLiteral("permuta de inmuebles   ");
        const QList<DetailField> d = detailFields(e);
        // The six head fields come first, then three fields for each year from 2016 to 2023.
        QCOMPARE(d.size(), 6 + 8 * 3);
        QCOMPARE(d[0].control, QStringLiteral("edtQZVOperadescrip2"));
        // The detail shows the description in upper case without its trailing blanks.
        QCOMPARE(d[0].text, QStringLiteral("PERMUTA DE INMUEBLES"));
        QCOMPARE(d[4].text, QStringLiteral("100.00"));
        QCOMPARE(d[5].label, QStringLiteral("0 Nada - 1 Inmueble "));
        QCOMPARE(d[5].text, QStringLiteral("1"));
        QStringList controls, texts;
        for (const DetailField& f : d) {
            controls << f.control;
            texts << f.text;
            // 2015 never appears in the detail, although the grid and the rates view show it.
            QVERIFY(!f.control.contains("2015"));
        }
        QCOMPARE(controls.mid(6, 3),
                 (QStringList{"edtQZVOperaalic2016", "edtQZVOperamin2016", "edtQZVOperafijo2016"}));
        QCOMPARE(texts.mid(6, 3), (QStringList{"0.003", "207.00", "2007.00"}));
        // Index 27 is 6 + 7 × 3, the first field of 2023, its aliquot, which is 6 characters long.
        QCOMPARE(texts.mid(27, 3), (QStringList{"0.0097", "907.00", "9007.00"}));
        QCOMPARE(d[27].length, 6);
        QCOMPARE(d[28].label, QStringLiteral("Mínimo 2023"));
        QCOMPARE(d[29].label, QStringLiteral("Importe Fijo 2023"));

        // For an empty entry each field shows zero in its own format: two decimals for amounts,
        // three for the 2016 aliquot, four for the 2023 one.
        const QList<DetailField> empty = detailFields(CatalogueEntry{});
        QCOMPARE(empty[4].text, QStringLiteral("0.00"));
        QCOMPARE(empty[6].text, QStringLiteral("0.000"));
        QCOMPARE(empty[27].text, QStringLiteral("0.0000"));
    }

    // The rates view has one row for the base rates and one for each year from 2015 to 2023, ten
    // in all, so rows[1] is 2015 and rows[9] is 2023.
    void ratesView() {
        CatalogueEntry e = support::sampleEntry(7, QStringLiteral("permuta"));
        e.yearRates(2016).aliquot = Money::fromRaw(15000); // 1.5
        e.yearRates(2023).aliquot = Money::fromRaw(15000);
        e.base.aliquot = Money::fromRaw(15000);
        e.yearRates(2017).aliquot = Money::fromRaw(-5000); // -0.5
        const QList<rates_view::Row> rows = rates_view::rows(e);
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows[0].label, QStringLiteral("Año Anterior"));
        QCOMPARE(rows[9].label, QStringLiteral("Año 2023"));
        auto texts = [](const rates_view::Row& r) {
            return QStringList{r.aliquot.text, r.fixedAmount.text, r.minimum.text};
        };
        // The base aliquot's raw 15000 shows as "1.5000" with four decimals, while 2016's same raw
        // value shows as "1.500" with three.
        QCOMPARE(texts(rows[0]), (QStringList{"1.5000", "50.00", "10.00"}));
        QCOMPARE(texts(rows[1]), (QStringList{"0.002", "1007.00", "107.00"})); // 2015
        QCOMPARE(texts(rows[2])[0], QStringLiteral("1.500"));
        // A negative value between 0 and -1 is shown without its leading zero.
        QCOMPARE(texts(rows[3])[0], QStringLiteral("-.500"));
        QCOMPARE(texts(rows[9]), (QStringList{"1.5000", "9007.00", "907.00"}));
        // The controls do not follow the order of the texts: the minimum's control name comes
        // before the fixed amount's.
        QCOMPARE(rows[0].aliquot.control, QStringLiteral("edtQZA90"));
        QCOMPARE(rows[0].fixedAmount.control, QStringLiteral("edtQZA92"));
        QCOMPARE(rows[0].minimum.control, QStringLiteral("edtQZA91"));
        QCOMPARE(rows[5].aliquot.control, QStringLiteral("edtQZA223"));
        // Field lengths differ between years: the 2019 fixed amount takes 10 characters, the 2018
        // one 7.
        QCOMPARE(rows[5].fixedAmount.length, 10);
        QCOMPARE(rows[4].fixedAmount.length, 7);

        // The head shows the code as a plain number and the concept in upper case.
        const rates_view::Head h = rates_view::head(e);
        QCOMPARE(h.code.text, QStringLiteral("7"));
        QCOMPARE(h.conceptText.text, QStringLiteral("PERMUTA"));
        QCOMPARE(h.description.control, QStringLiteral("edtQZA84"));
    }

    // rates_view::load returns false for a code not in the catalogue and leaves the entry it was
    // given as it was; it returns true and fills the entry for a stored code.
    void ratesViewLoad() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertEntry(data.db(), support::sampleEntry(7)));
        // Operation 8 is stored with null yearly columns, which load reads as zeros ("0.00").
        support::Operation o; // yearly columns left null
        o.operaNro = 8;
        QVERIFY(support::insertOperation(data.db(), o));

        CatalogueEntry shown;
        db::Error error;
        QVERIFY(!rates_view::load(6, shown, error)); // not there: zeros, empty texts, code 0
        QCOMPARE(shown, CatalogueEntry{});
        QCOMPARE(rates_view::head(shown).code.text, QStringLiteral("0"));
        QVERIFY(rates_view::load(7, shown, error));
        QCOMPARE(shown, support::sampleEntry(7));
        QVERIFY(!rates_view::load(9999, shown, error)); // the copy stays as it was
        QCOMPARE(shown, support::sampleEntry(7));
        QVERIFY(rates_view::load(8, shown, error));
        QCOMPARE(rates_view::rows(shown)[5].minimum.text, QStringLiteral("0.00"));
        // No load set the error, so a missing code is not a database failure.
        QVERIFY(!error);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the included moc file is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstCatalogueRules)
#include "tst_catalogue_rules.moc"
