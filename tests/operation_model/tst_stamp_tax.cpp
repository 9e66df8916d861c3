// The stamp tax as a pure function of the line's values and rates, family by family,
// and the rate set of a deed date.

#include "operation_fixture.h"
#include "operations/model/stamp_tax.h"

#include <QtTest>

using namespace operation_fixture;

namespace {

// "code=1 aliq=0.015 min=50 valfis=1000 ..." as a TaxInput. fromfv defaults to the
// code's own rule (fiscal-value codes).
TaxInput input(const QString& spec) {
    TaxInput in;
    // Every row starts from this deed date and from calculation type 1, the taxed path. A spec
    // overrides them only with date=, or with type=2 or type=3 for the untaxed rows. Keys are
    // applied in order, so a repeated key keeps its last value.
    in.deedDate = date("10/05/2023");
    in.calculationType = 1;
    bool fromFvGiven = false;
    // Splitting on spaces with SkipEmptyParts lets a row's spec contain doubled or trailing spaces
    // without producing empty items.
    for (const QString& item : spec.split(u' ', Qt::SkipEmptyParts)) {
        // The key is the text before the first '='. The value is everything after it, so a value
        // may itself contain '='.
        const QString k = item.section(u'=', 0, 0);
        const QString v = item.section(u'=', 1);
        // Each known key writes one TaxInput field, parsed with the fixture's money() or date(),
        // or as a 16-bit integer. An unknown key ends in qFatal, so a misspelt key aborts the run
        // instead of silently leaving a field at its default.
        if (k == "code")
            in.code = qint16(v.toInt());
        else if (k == "date")
            in.deedDate = date(v);
        else if (k == "type")
            in.calculationType = qint16(v.toInt());
        else if (k == "inmue")
            in.realEstate = qint16(v.toInt());
        else if (k == "pct")
            in.basePercent = money(v);
        else if (k == "aliq")
            in.rates.aliquot = money(v);
        else if (k == "min")
            in.rates.minimum = money(v);
        else if (k == "fixed")
            in.rates.fixedAmount = money(v);
        else if (k == "valfis")
            in.fiscalValue = money(v);
        else if (k == "base")
            in.typedBase = money(v);
        else if (k == "fromfv") {
            // Only the exact text "1" turns the flag on; any other value turns it off. Either way
            // the key counts as given, so the default rule below no longer applies.
            in.baseFromFiscalValue = v == "1";
            fromFvGiven = true;
        } else if (k == "subject")
            in.subject = qint16(v.toInt());
        else if (k == "exemption")
            in.exemptionPercent = money(v);
        else if (k == "qty")
            in.yearsOrQuantity = qint16(v.toInt());
        else if (k == "grantors")
            in.grantors = qint16(v.toInt());
        else if (k == "freealiq")
            in.freeAliquot = money(v);
        else if (k == "freefixed")
            in.freeFixedAmount = money(v);
        else
            qFatal("unknown input %s", qPrintable(k));
    }
    // This runs after the loop, so it sees the final code whatever the key order. For example,
    // "code=1" alone gets the fiscal-value base, while "code=100 ... fromfv=1" forces a
    // fiscal-value base onto a typed-base code.
    if (!fromFvGiven) in.baseFromFiscalValue = isFiscalValueCode(in.code);
    return in;
}

// Turns the family into a name so that a failed QCOMPARE prints a readable family. A value outside
// the switch returns an empty QString, which equals no row's expected family.
QString familyName(TaxFamily f) {
    switch (f) {
    case TaxFamily::Untaxed:
        return "Untaxed";
    case TaxFamily::Free:
        return "Free";
    case TaxFamily::Grantors:
        return "Grantors";
    case TaxFamily::Quantity:
        return "Quantity";
    case TaxFamily::FixedAmount:
        return "FixedAmount";
    case TaxFamily::OnBase:
        return "OnBase";
    }
    return QString();
}

} // namespace

class TstStampTax : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an input spec and the expected family, base, computed tax and final stamp as
    // plain-string Money values, plus the flags that must be set. A flag left out of the string
    // must be false.
    void families_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("computed");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("flags"); // m: minimum applied, h: halved, o: out of range

        // On a base: fiscal value or typed base, minimum, then exemption, then the half of 26.
        QTest::newRow("fiscal value x aliquot") << "code=1 aliq=0.015 valfis=1000"
                                                << "OnBase"
                                                << "1000"
                                                << "15"
                                                << "15"
                                                << "";
        // 1000 x 0.015 = 15, exactly the minimum, so the tax is not raised and the m flag stays
        // off.
        QTest::newRow("tax equal to the minimum is not raised") << "code=1 aliq=0.015 min=15 valfis=1000"
                                                                << "OnBase"
                                                                << "1000"
                                                                << "15"
                                                                << "15"
                                                                << "";
        // 15 is below a minimum of 15.01, so the tax is raised to 15.01 and the m flag is set. The
        // minimum compares strictly by a single cent.
        QTest::newRow("a cent below the minimum is raised") << "code=1 aliq=0.015 min=15.01 valfis=1000"
                                                            << "OnBase"
                                                            << "1000"
                                                            << "15.01"
                                                            << "15.01"
                                                            << "m";
        // 1000 x 0.015 = 15 is raised to the minimum of 50, and only then is the 50% exemption
        // taken, giving 25. Applying the exemption first would give 7.5, then 50.
        QTest::newRow("minimum before the exemption")
            << "code=1 aliq=0.015 min=50 valfis=1000 subject=2 exemption=50"
            << "OnBase"
            << "1000"
            << "25"
            << "25"
            << "m";
        // Subject 1 is outside 2 to 4, so the 50% exemption is ignored and the tax stays 15.
        QTest::newRow("exemption only for subjects 2 to 4")
            << "code=1 aliq=0.015 valfis=1000 subject=1 exemption=50"
            << "OnBase"
            << "1000"
            << "15"
            << "15"
            << "";
        // Subject 4 with a 100% exemption gives a zero tax, but the reported base is still the
        // fiscal value.
        QTest::newRow("exempt both") << "code=1 aliq=0.015 valfis=1000 subject=4 exemption=100"
                                     << "OnBase"
                                     << "1000"
                                     << "0"
                                     << "0"
                                     << "";
        // 50% of 1000.01 is 500.005, kept exactly at four decimals. Then 500.005 x 0.01 = 5.00005
        // rounds half away from zero to 5.0001.
        QTest::newRow("real-estate base percentage") << "code=103 inmue=1 pct=50 aliq=0.01 valfis=1000.01"
                                                     << "OnBase"
                                                     << "500.005"
                                                     << "5.0001"
                                                     << "5.0001"
                                                     << "";
        // With inmue=0 the 50% is not applied: the base stays 1000 and the tax is 10.
        QTest::newRow("base percentage only for real estate")
            << "code=103 inmue=0 pct=50 aliq=0.01 valfis=1000"
            << "OnBase"
            << "1000"
            << "10"
            << "10"
            << "";
        // Code 100 normally takes a typed base, but fromfv=1 makes it use the parcel total: 2000 x
        // 50% = 1000, then x 0.01 = 10.
        QTest::newRow("parcel total as base of a typed-base code")
            << "code=100 inmue=1 pct=50 aliq=0.01 valfis=2000 fromfv=1"
            << "OnBase"
            << "1000"
            << "10"
            << "10"
            << "";
        // 1234.56 x 0.02 = 24.6912, which needs no rounding at four decimals.
        QTest::newRow("typed base") << "code=30 aliq=0.02 base=1234.56"
                                    << "OnBase"
                                    << "1234.56"
                                    << "24.6912"
                                    << "24.6912"
                                    << "";
        // Every product and percentage is rounded half away from zero to four decimals.
        QTest::newRow("product rounded half away from zero") << "code=30 aliq=0.0001 base=0.5"
                                                             << "OnBase"
                                                             << "0.5"
                                                             << "0.0001"
                                                             << "0.0001"
                                                             << "";
        // Base 0.0003 x 1 gives 0.0003. The 50% exemption share, 0.00015, rounds up to 0.0002 and
        // is subtracted, leaving 0.0001. The share is rounded, not the remainder.
        QTest::newRow("exemption rounded half away from zero")
            << "code=30 aliq=1 base=0.0003 subject=2 exemption=50"
            << "OnBase"
            << "0.0003"
            << "0.0001"
            << "0.0001"
            << "";
        // Half of 0.0003 is 0.00015, which rounds half away from zero to 0.0002; the h flag marks
        // the halving.
        QTest::newRow("half of 26 rounded half away from zero") << "code=26 aliq=1 base=0.0003"
                                                                << "OnBase"
                                                                << "0.0003"
                                                                << "0.0002"
                                                                << "0.0002"
                                                                << "h";
        // A zero typed base yields no tax, and the minimum of 50 is not applied either.
        QTest::newRow("no base: no tax and no minimum") << "code=30 aliq=0.02 min=50 base=0"
                                                        << "OnBase"
                                                        << "0"
                                                        << "0"
                                                        << "0"
                                                        << "";
        // yearsFactor(100) is 10, so the base becomes 1000 x 10 = 10000 and the tax 10000 x 0.01 =
        // 100.
        QTest::newRow("code 7, 100 years: factor 10") << "code=7 aliq=0.01 valfis=1000 qty=100"
                                                      << "OnBase"
                                                      << "10000"
                                                      << "100"
                                                      << "100"
                                                      << "";
        // yearsFactor(101) is 0, so the base is 0. Unlike a zero typed base, this line is still
        // raised to its minimum of 20.
        QTest::newRow("code 7, 101 years: factor 0, minimum") << "code=7 aliq=0.01 min=20 valfis=1000 qty=101"
                                                              << "OnBase"
                                                              << "0"
                                                              << "20"
                                                              << "20"
                                                              << "m";
        // With no years given, code 7 keeps the plain fiscal value: 1000 x 0.01 = 10.
        QTest::newRow("code 7 without years") << "code=7 aliq=0.01 valfis=1000"
                                              << "OnBase"
                                              << "1000"
                                              << "10"
                                              << "10"
                                              << "";
        // Code 9 multiplies by the years directly, not by yearsFactor: 3 x 1000 = 3000, then x
        // 0.01 = 30.
        QTest::newRow("code 9, times the years") << "code=9 aliq=0.01 valfis=1000 qty=3"
                                                 << "OnBase"
                                                 << "3000"
                                                 << "30"
                                                 << "30"
                                                 << "";
        // 10000 x 0.01 = 100, halved for code 26 to 50.
        QTest::newRow("code 26, half") << "code=26 aliq=0.01 base=10000"
                                       << "OnBase"
                                       << "10000"
                                       << "50"
                                       << "50"
                                       << "h";
        // The order of steps: 100 x 0.01 = 1, raised to the minimum of 10, 50% exemption to 5,
        // then halved to 2.5. Both the m and h flags are set.
        QTest::newRow("code 26, half after minimum and exemption")
            << "code=26 aliq=0.01 min=10 base=100 subject=3 exemption=50"
            << "OnBase"
            << "100"
            << "2.5"
            << "2.5"
            << "mh";

        // Fixed amounts: no base, no minimum.
        QTest::newRow("fixed amount") << "code=23 fixed=80 min=100"
                                      << "FixedAmount"
                                      << "0"
                                      << "80"
                                      << "80"
                                      << "";
        // 80 less a 25% exemption is 60; the exemption still applies to fixed amounts.
        QTest::newRow("fixed amount with exemption") << "code=23 fixed=80 subject=3 exemption=25"
                                                     << "FixedAmount"
                                                     << "0"
                                                     << "60"
                                                     << "60"
                                                     << "";
        // On code 31 a fixed amount replaces aliquot x base entirely: the base reported is 0 and
        // the stamp is 40, not 1000 x 0.01 = 10.
        QTest::newRow("fixed amount takes the place of a base") << "code=31 fixed=40 aliq=0.01 base=1000"
                                                                << "FixedAmount"
                                                                << "0"
                                                                << "40"
                                                                << "40"
                                                                << "";
        // A fiscal-value code with a fixed amount still reports its base of 1000. The stamp is the
        // fixed 40, and the minimum of 50 is ignored.
        QTest::newRow("fixed amount on a fiscal-value code keeps its base")
            << "code=1 fixed=40 aliq=0.015 min=50 valfis=1000"
            << "FixedAmount"
            << "1000"
            << "40"
            << "40"
            << "";
        // The parcel base, 2000 x 50% = 1000, is reported even though the stamp is the fixed 80.
        QTest::newRow("fixed amount on a parcel base keeps the base")
            << "code=23 inmue=1 pct=50 fixed=80 valfis=2000 fromfv=1"
            << "FixedAmount"
            << "1000"
            << "80"
            << "80"
            << "";
        // 3 grantors x 100 = 300.
        QTest::newRow("grantors x fixed") << "code=20 fixed=100 grantors=3"
                                          << "Grantors"
                                          << "0"
                                          << "300"
                                          << "300"
                                          << "";
        // 300 for the grantors, then the 50% exemption, gives 150.
        QTest::newRow("grantors x fixed, exempted") << "code=20 fixed=100 grantors=3 subject=2 exemption=50"
                                                    << "Grantors"
                                                    << "0"
                                                    << "150"
                                                    << "150"
                                                    << "";
        // Without a grantor count, one fixed amount is charged: 100, less 50%, gives 50.
        QTest::newRow("no grantors: one fixed amount") << "code=22 fixed=100 subject=2 exemption=50"
                                                       << "Grantors"
                                                       << "0"
                                                       << "50"
                                                       << "50"
                                                       << "";
        // For 2015 deeds, computed holds the single fixed amount 10. The stamp multiplies it by
        // quantityFactor(4) = 2 groups, giving 20.
        QTest::newRow("quantity 2015: stamp by groups of three") << "code=140 date=20/06/2015 fixed=10 qty=4"
                                                                 << "Quantity"
                                                                 << "0"
                                                                 << "10"
                                                                 << "20"
                                                                 << "";
        // Above 60, quantityFactor returns the count itself, so 10 x 61 = 610.
        QTest::newRow("quantity 2015 above 60") << "code=140 date=20/06/2015 fixed=10 qty=61"
                                                << "Quantity"
                                                << "0"
                                                << "10"
                                                << "610"
                                                << "";
        // The exemption acts on computed, 10 to 5, before the group factor of 2, giving 10.
        QTest::newRow("quantity 2015, exempted")
            << "code=42 date=20/06/2015 fixed=10 qty=4 subject=2 exemption=50"
            << "Quantity"
            << "0"
            << "5"
            << "10"
            << "";
        // From 2016 the product is direct: 4 x 10 = 40, with computed and stamp equal.
        QTest::newRow("quantity 2016: quantity x fixed") << "code=140 date=01/01/2016 fixed=10 qty=4"
                                                         << "Quantity"
                                                         << "0"
                                                         << "40"
                                                         << "40"
                                                         << "";
        // 40, less a 50% exemption, gives 20.
        QTest::newRow("quantity 2016, exempted")
            << "code=140 date=01/01/2016 fixed=10 qty=4 subject=3 exemption=50"
            << "Quantity"
            << "0"
            << "20"
            << "20"
            << "";
        // On parcels, quantity x fixed replaces the fiscal value as the base: 3 x 10 = 30. That
        // base is then raised to the minimum of 50.
        QTest::newRow("140 on parcels: quantity x fixed raised to the minimum")
            << "code=140 date=10/05/2017 fixed=10 min=50 qty=3 valfis=2000 fromfv=1"
            << "Quantity"
            << "30"
            << "50"
            << "50"
            << "m";
        // Raised to the minimum of 50 first, then 50% exempt, giving 25; the m flag stays set.
        QTest::newRow("140 on parcels: minimum, then exemption")
            << "code=140 date=10/05/2017 fixed=10 min=50 qty=3 valfis=2000 fromfv=1 subject=3 exemption=50"
            << "Quantity"
            << "30"
            << "25"
            << "25"
            << "m";
        // 30 is above the minimum of 5, so nothing is raised.
        QTest::newRow("140 on parcels above the minimum")
            << "code=140 date=10/05/2017 fixed=10 min=5 qty=3 valfis=2000 fromfv=1"
            << "Quantity"
            << "30"
            << "30"
            << "30"
            << "";
        // With no quantity, the base stays the fiscal value 2000 and the stamp is one fixed amount
        // of 10. The minimum of 50 is not applied here.
        QTest::newRow("140 on parcels without a quantity: one fixed amount")
            << "code=140 date=10/05/2017 fixed=10 min=50 valfis=2000 fromfv=1"
            << "Quantity"
            << "2000"
            << "10"
            << "10"
            << "";
        // No quantity: one fixed amount of 10.
        QTest::newRow("no quantity: one fixed amount") << "code=140 date=01/01/2016 fixed=10"
                                                       << "Quantity"
                                                       << "0"
                                                       << "10"
                                                       << "10"
                                                       << "";
        // Before 2015 a quantity code is an ordinary fixed amount: the family changes to
        // FixedAmount and qty=4 is ignored.
        QTest::newRow("quantity code before 2015: fixed amount") << "code=42 date=31/12/2014 fixed=10 qty=4"
                                                                 << "FixedAmount"
                                                                 << "0"
                                                                 << "10"
                                                                 << "10"
                                                                 << "";

        // The free operation: its own typed values only.
        QTest::newRow("free: base x free aliquot")
            << "code=9999 base=1000 freealiq=1.5 aliq=0.5 min=50 subject=2 exemption=50"
            << "Free"
            << "1000"
            << "15"
            << "15"
            << "";
        // A free fixed amount replaces the free aliquot: the base is reported as 0 and the stamp
        // is 15.
        QTest::newRow("free: fixed amount") << "code=9999 base=1000 freealiq=1.5 freefixed=15"
                                            << "Free"
                                            << "0"
                                            << "15"
                                            << "15"
                                            << "";
        // Without a free aliquot or free fixed amount the tax is 0, but the typed base is still
        // reported.
        QTest::newRow("free: no aliquot") << "code=9999 base=1000"
                                          << "Free"
                                          << "1000"
                                          << "0"
                                          << "0"
                                          << "";
        // Type 2 on the free operation drops the base and the tax alike.
        QTest::newRow("free: not taxed") << "code=9999 type=2 base=1000 freealiq=1.5"
                                         << "Free"
                                         << "0"
                                         << "0"
                                         << "0"
                                         << "";
        // Type 3 drops the free fixed amount too.
        QTest::newRow("free: exempt") << "code=9999 type=3 freefixed=15"
                                      << "Free"
                                      << "0"
                                      << "0"
                                      << "0"
                                      << "";

        // A product beyond the amounts Money holds: nothing is computed (never a wrapped,
        // negative tax) and the line cannot be saved.
        QTest::newRow("99 grantors x 10^13: out of range") << "code=20 fixed=10000000000000 grantors=99"
                                                           << "Grantors"
                                                           << "0"
                                                           << "0"
                                                           << "0"
                                                           << "o";
        // The limit shown by a later row is about 922337203685477.58. Here 92 x 10^13 =
        // 920000000000000 is below it, while 99 x 10^13 in the row above exceeds it.
        QTest::newRow("92 grantors x 10^13 still fits") << "code=20 fixed=10000000000000 grantors=92"
                                                        << "Grantors"
                                                        << "0"
                                                        << "920000000000000"
                                                        << "920000000000000"
                                                        << "";
        // 99 x 10^13 as the 2016 quantity product exceeds the range.
        QTest::newRow("quantity 2016 x fixed: out of range")
            << "code=140 date=01/01/2016 fixed=10000000000000 qty=99"
            << "Quantity"
            << "0"
            << "0"
            << "0"
            << "o";
        // computed holds the fixed 10^14, which fits, but x quantityFactor(61) = 61 it does not.
        QTest::newRow("quantity 2015, groups x computed: out of range")
            << "code=140 date=20/06/2015 fixed=100000000000000 qty=61"
            << "Quantity"
            << "0"
            << "0"
            << "0"
            << "o";
        // qty x fixed, 99 x 10^13, is too large to serve as the parcel base.
        QTest::newRow("140 on parcels, quantity x fixed as base: out of range")
            << "code=140 date=10/05/2017 fixed=10000000000000 qty=99 valfis=2000 fromfv=1"
            << "Quantity"
            << "0"
            << "0"
            << "0"
            << "o";
        // 10^14 x 10000 exceeds the range.
        QTest::newRow("base x aliquot: out of range") << "code=30 aliq=10000 base=100000000000000"
                                                      << "OnBase"
                                                      << "0"
                                                      << "0"
                                                      << "0"
                                                      << "o";
        // 99 x 10^14 exceeds the range before the aliquot is even applied.
        QTest::newRow("code 9, years x fiscal value: out of range")
            << "code=9 aliq=0.01 valfis=100000000000000 qty=99"
            << "OnBase"
            << "0"
            << "0"
            << "0"
            << "o";
        // yearsFactor(100) = 10, and 10 x 10^14 exceeds the range.
        QTest::newRow("code 7, factor x fiscal value: out of range")
            << "code=7 aliq=0.01 valfis=100000000000000 qty=100"
            << "OnBase"
            << "0"
            << "0"
            << "0"
            << "o";
        // Even with a zero base, an aliquot of 10^14 is out of range: as in the families' rounding
        // comment, it is turned into a percentage.
        QTest::newRow("an aliquot whose percentage does not fit") << "code=30 aliq=100000000000000 base=0"
                                                                  << "OnBase"
                                                                  << "0"
                                                                  << "0"
                                                                  << "0"
                                                                  << "o";
        // Half of the largest amount is 461168601842738.79035. The exemption share rounds half
        // away from zero to ...7904, and subtracting it from ...477.5807 leaves ...738.7903
        // without overflow.
        QTest::newRow("exemption of a fixed amount at the end of the range")
            << "code=23 fixed=922337203685477.5807 subject=2 exemption=50"
            << "FixedAmount"
            << "0"
            << "461168601842738.7903"
            << "461168601842738.7903"
            << "";
        // 922337203685477 x 200% exceeds the range, so the free family is checked too.
        QTest::newRow("free: base x free aliquot out of range")
            << "code=9999 base=922337203685477 freealiq=200"
            << "Free"
            << "0"
            << "0"
            << "0"
            << "o";

        // Untaxed entries.
        QTest::newRow("not taxed, fiscal value kept as base") << "code=1 type=2 aliq=0.015 min=50 valfis=1000"
                                                              << "Untaxed"
                                                              << "1000"
                                                              << "0"
                                                              << "0"
                                                              << "";
        // An untaxed line still reports the years factor in its base: yearsFactor(30) = 3, so 3 x
        // 1000 = 3000.
        QTest::newRow("not taxed, years factor in the base") << "code=7 type=2 aliq=0.01 valfis=1000 qty=30"
                                                             << "Untaxed"
                                                             << "3000"
                                                             << "0"
                                                             << "0"
                                                             << "";
        // Type 3 drops a typed base to 0, while type 2 on a fiscal-value code kept its base.
        QTest::newRow("exempt, typed base dropped") << "code=30 type=3 aliq=0.02 base=500"
                                                    << "Untaxed"
                                                    << "0"
                                                    << "0"
                                                    << "0"
                                                    << "";
    }
    // Builds the TaxInput from the row's spec, runs stampTax once, and compares each Money by its
    // plain-string form. Each flag is compared as a boolean, so a flag that is set but not
    // expected also fails.
    void families() {
        QFETCH(QString, in);
        QFETCH(QString, family);
        QFETCH(QString, base);
        QFETCH(QString, computed);
        QFETCH(QString, stamp);
        QFETCH(QString, flags);
        const TaxResult r = stampTax(input(in));
        QCOMPARE(familyName(r.family), family);
        QCOMPARE(r.base.toPlainString(), base);
        QCOMPARE(r.computed.toPlainString(), computed);
        QCOMPARE(r.stamp.toPlainString(), stamp);
        QCOMPARE(r.minimumApplied, flags.contains(u'm'));
        QCOMPARE(r.halved, flags.contains(u'h'));
        QCOMPARE(r.outOfRange, flags.contains(u'o'));
    }

    // Boundary counts for both factors. yearsFactor gives one step per started ten (11 gives 2,
    // 100 gives 10) and 0 above 100. quantityFactor gives one step per started three up to 60 (4
    // gives 2, 60 gives 20), then the count itself from 61.
    void factors_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("quantity");
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("3") << 3 << 1 << 1;
        QTest::newRow("4") << 4 << 1 << 2;
        QTest::newRow("10") << 10 << 1 << 4;
        QTest::newRow("11") << 11 << 2 << 4;
        QTest::newRow("20") << 20 << 2 << 7;
        QTest::newRow("21") << 21 << 3 << 7;
        QTest::newRow("58") << 58 << 6 << 20;
        QTest::newRow("60") << 60 << 6 << 20;
        QTest::newRow("61") << 61 << 7 << 61;
        QTest::newRow("91") << 91 << 10 << 91;
        QTest::newRow("100") << 100 << 10 << 100;
        QTest::newRow("101") << 101 << 0 << 101;
    }
    void factors() {
        QFETCH(int, count);
        QFETCH(int, years);
        QFETCH(int, quantity);
        QCOMPARE(yearsFactor(count), years);
        QCOMPARE(quantityFactor(count), quantity);
    }

    // The year column names which rate set the deed date must select; 0 means the entry's base
    // values. Dates before 2015 take the base, each later year takes its own set, and dates past
    // 2023 keep the 2023 set.
    void ratesOfTheDeedDate_data() {
        QTest::addColumn<QString>("deedDate");
        QTest::addColumn<int>("year"); // 0: the base values
        QTest::newRow("31/12/2014 base values") << "31/12/2014" << 0;
        QTest::newRow("01/01/2015") << "01/01/2015" << 2015;
        QTest::newRow("15/01/2016") << "15/01/2016" << 2016;
        QTest::newRow("31/12/2022") << "31/12/2022" << 2022;
        QTest::newRow("01/01/2023") << "01/01/2023" << 2023;
        QTest::newRow("later dates take 2023") << "05/03/2031" << 2023;
    }
    // Compares the rate set chosen for each deed date with the expected year's set, or with the
    // base when the year is 0.
    void ratesOfTheDeedDate() {
        QFETCH(QString, deedDate);
        QFETCH(int, year);
        CatalogueEntry e = entry(2, 1, "0.01", "1", "2");
        // Every catalogue year gets rates built from the year number itself, so picking a
        // neighbouring year gives different values and fails the comparison.
        for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y)
            e.yearRates(y) = Rates{.aliquot = Money::fromRaw(y),
                                   .fixedAmount = Money::fromInt(y * 10),
                                   .minimum = Money::fromInt(y)};
        QCOMPARE(ratesOfDeedDate(e, date(deedDate)), year == 0 ? e.base : e.yearRates(year));
    }

    // Checks that a rate year holding all zeros is still returned for its deed dates instead of
    // falling back to the base values.
    void aYearOfZerosStillReplaces() {
        CatalogueEntry e = entry(2, 1, "0.01", "1", "2");
        e.yearRates(2016) = Rates{};
        QCOMPARE(ratesOfDeedDate(e, date("10/10/2016")), Rates{});
    }
};

// QTEST_GUILESS_MAIN runs the slots without creating a GUI application. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstStampTax)
#include "tst_stamp_tax.moc"
