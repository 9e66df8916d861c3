/*
 * Exercises the number routines of core/numbers.h with Qt Test: formatting by picture strings,
 * fixed-width Str output, rounding, flooring and truncating, and reading entry-field text into
 * 16-bit, 32-bit, double and Money values. Most cases pair a _data slot that builds named rows
 * with a slot that fetches each row and compares one call's result. Entry tests reset the Beep
 * counter first and read it afterwards, because an out-of-range entry is reported by a beep as
 * well as by the value returned. LocaleScope switches to a comma-decimal locale for one slot, so
 * the tests can check which routines follow the regional setting and which stay in point notation.
 */
#include "core/beep.h"
#include "core/numbers.h"

#include <QtTest>

using namespace qz_stdfu_mod;
using namespace QZ_AXFUN;

namespace {
// Two sections split by ';': the first serves zero and positive values, the second negatives; the
// rows below expect two decimals with halves rounded away from zero, so -0.125 gives -0.13.
const QString kMoney = QStringLiteral("###########0.00;-##########0.00");
// The '-' characters are literals kept in place, so 20123456786 is shown as 20-12345678-6;
// ValueFromPicture drops them again.
const QString kCuit = QStringLiteral("##-########-0");

// Switches the default locale for one test and back.
struct LocaleScope {
    explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
    // Resets to the C locale rather than to the previous default, so every slot that uses a scope
    // leaves point notation behind.
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};
// Spanish/Argentina uses ',' as its decimal separator, which
// localSettingDoesNotChangePointNotation asserts through DecimalSeparator().
const QLocale kComma(QLocale::Spanish, QLocale::Argentina);
} // namespace

// Qt Test runs each private slot as one test in declaration order; a slot named X_data supplies
// the rows for slot X.
class TstNumbers : public QObject {
    Q_OBJECT
private slots:
    void pictures_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::newRow("int") << 56.0 << "#####0;-####0"
                             << "56";
        QTest::newRow("int negative") << -56.0 << "#####0;-####0"
                                      << "-56";
        QTest::newRow("int zero") << 0.0 << "#####0;-####0"
                                  << "0";
        QTest::newRow("money") << 2.5 << kMoney << "2.50";
        // -0.125 is exact in binary, so -0.13 shows that halves go away from zero rather than to
        // even.
        QTest::newRow("money negative rounds away") << -0.125 << kMoney << "-0.13";
        QTest::newRow("half cent") << 0.005 << kMoney << "0.01";
        // The double nearest 1.005 lies just below it, yet 1.01 is expected, so formatting must
        // not round the raw binary value.
        QTest::newRow("binary 1.005 rounds up") << 1.005 << "0.00"
                                                << "1.01";
        QTest::newRow("one decimal") << 1.25 << "#0.0;-0.0"
                                     << "1.3";
        QTest::newRow("zero int placeholder") << 0.5 << "0.00;-.00"
                                              << "0.50";
        // The negative section "-.00" has no integer placeholder, so the zero before the point is
        // dropped: -0.5 gives "-.50".
        QTest::newRow("no int placeholder") << -0.5 << "0.00;-.00"
                                            << "-.50";
        QTest::newRow("cuit") << 20123456786.0 << kCuit << "20-12345678-6";
        // "#0" has room for two digits, but extra whole digits still appear on the left instead of
        // being cut.
        QTest::newRow("digits overflow leftmost") << 123456.0 << "#0"
                                                  << "123456";
        // '#' shows no insignificant digit, so zero under "##" yields an empty string.
        QTest::newRow("only hash zero") << 0.0 << "##"
                                        << "";
        QTest::newRow("zero placeholders pad") << 5.0 << "000"
                                               << "005";
        QTest::newRow("thousands") << 1234567.891 << "#,##0.00"
                                   << "1,234,567.89";
        // With a single section, negatives use that section with a '-' put in front.
        QTest::newRow("single section negative") << -3.0 << "#0"
                                                 << "-3";
        // -0.001 rounds to zero and is shown through the first section, without a minus sign.
        QTest::newRow("negative rounding to zero") << -0.001 << "0.00;-0.00"
                                                   << "0.00";
        // In C++ "\\#0" is backslash, '#', '0'; the backslash turns '#' into a literal, so 7 gives
        // "#7".
        QTest::newRow("escaped literal") << 7.0 << "\\#0"
                                         << "#7";
    }
    void pictures() {
        QFETCH(double, value);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QCOMPARE(FormatNumber(value, picture), text);
    }

    void moneyPicturesNeverUseDouble() {
        // 0.0005 more than the half would be lost by binary arithmetic at this size.
        QCOMPARE(FormatNumber(*Money::parse("92233720368547.125"), kMoney),
                 QStringLiteral("92233720368547.13"));
        QCOMPARE(FormatNumber(*Money::parse("-0.125"), kMoney), QStringLiteral("-0.13"));
        QCOMPARE(FormatNumber(QzValue(*Money::parse("1234.5")), "#,##0.00"), QStringLiteral("1,234.50"));
        // "###0.00" is 7 characters and "2.50" is 4, so FormatRight pads three blanks on the left.
        QCOMPARE(FormatRight(*Money::parse("2.5"), "###0.00"), QStringLiteral("   2.50"));
    }

    // Under the comma locale, FormatNumber, EditToDecimal and Str keep point notation, while
    // StrLocal, ConvertSeparators and TextToValue given "W", and EditToInteger, follow the locale.
    void localSettingDoesNotChangePointNotation() {
        LocaleScope scope(kComma);
        QCOMPARE(DecimalSeparator(), QStringLiteral(","));
        QCOMPARE(FormatNumber(2.5, kMoney), QStringLiteral("2.50"));
        QCOMPARE(EditToDecimal("12.56", 10, 2), *Money::parse("12.56"));
        QCOMPARE(Str(12.567, 6, 2), QStringLiteral(" 12.57"));
        QCOMPARE(StrLocal(12.567, 6, 2), QStringLiteral(" 12,57"));
        // With "W" as the source, the comma-decimal text "1.234,50" comes out in point notation,
        // grouping included; the next line converts the other way.
        QCOMPARE(ConvertSeparators("W", ".", "1.234,50"), QStringLiteral("1,234.50"));
        QCOMPARE(ConvertSeparators(".", "W", "1,234.50"), QStringLiteral("1.234,50"));
        QCOMPARE(ConvertSeparators(".", "W", "12.5"), QStringLiteral("12,5"));
        // Converting from "W" to "W" leaves the text as it is.
        QCOMPARE(ConvertSeparators("W", "W", "1,5"), QStringLiteral("1,5"));
        QCOMPARE(TextToValue("1.234,5", "W"), 1.0); // the leading number stops at ","
        // With "W" the comma is read as the decimal mark, so "12,5" gives 12.5.
        QCOMPARE(TextToValue("12,5", "W"), 12.5);
        // "12,6" is read as 12.6 and then rounded to the nearest whole number.
        QCOMPARE(EditToInteger("12,6", 4), qint16(13)); // local notation for whole numbers
    }

    // Runs with no LocaleScope and expects '.' from DecimalSeparator(); converting "W" to "." then
    // leaves point text unchanged, while "." to "," swaps both separators.
    void pointSetting() {
        QCOMPARE(DecimalSeparator(), QStringLiteral("."));
        QCOMPARE(ConvertSeparators("W", ".", "1,234.50"), QStringLiteral("1,234.50"));
        QCOMPARE(ConvertSeparators(".", ",", "1,234.50"), QStringLiteral("1.234,50"));
    }

    // Str right-aligns in length characters; when the text does not fit, decimals are given up
    // first, then whole digits are cut on the right after rounding on the first dropped digit.
    void str_data() {
        QTest::addColumn<QzValue>("value");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("fits") << QzValue(12.567) << 6 << 2 << " 12.57";
        // 12.57 needs 5 characters; in 4, one decimal is dropped and 12.567 rounds to 12.6.
        QTest::newRow("fewer decimals") << QzValue(12.567) << 4 << 2 << "12.6";
        QTest::newRow("whole") << QzValue(5) << 3 << 0 << "  5";
        // Halves go towards plus infinity here: -12.5 gives -12 while 0.5 gives 1.
        QTest::newRow("negative half up") << QzValue(-12.5) << 4 << 0 << " -12";
        QTest::newRow("half") << QzValue(0.5) << 3 << 0 << "  1";
        QTest::newRow("tens cut") << QzValue(123) << 2 << 0 << "12";
        QTest::newRow("ten in one") << QzValue(10) << 1 << 0 << "1";
        // 996 in 2 characters is 99.6, which rounds to 100 and is cut again to "10".
        QTest::newRow("carry to thousand") << QzValue(996) << 2 << 0 << "10";
        // 9.96 rounds to 10.00, which no longer fits in 3 characters and is cut to "10.", point
        // kept.
        QTest::newRow("carry grows and is cut") << QzValue(9.96) << 3 << 2 << "10.";
        QTest::newRow("whole counts no point") << QzValue(123) << 5 << 2 << "123.0";
        QTest::newRow("cut keeps point") << QzValue(123) << 4 << 1 << "123.";
        // Text values are returned unchanged, neither padded nor cut.
        QTest::newRow("text unchanged") << QzValue("ABC") << 5 << 0 << "ABC";
        // 20123456786 in 10 characters is 2012345678.6, which rounds to 2012345679.
        QTest::newRow("cuit in ten") << QzValue(20123456786.0) << 10 << 0 << "2012345679";
        QTest::newRow("money") << QzValue(*Money::parse("1234.565")) << 10 << 2 << "   1234.57";
        QTest::newRow("money negative half up") << QzValue(*Money::parse("-2.5")) << 3 << 0 << " -2";
        QTest::newRow("money cuit") << QzValue(Money::fromInt(20123456786)) << 11 << 0 << "20123456786";
    }
    void str() {
        QFETCH(QzValue, value);
        QFETCH(int, length);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Str(value, length, decimals), text);
    }

    // Round rounds halves towards plus infinity (-1.25 to -1.2, -2.5 to -2, -0.5 to 0) and a
    // negative number of decimals rounds to tens.
    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        // The double nearest 1.005 lies below it, yet 1.01 is expected, as with 2.675.
        QTest::newRow("1.005") << 1.005 << 2 << 1.01;
        QTest::newRow("2.675") << 2.675 << 2 << 2.68;
        QTest::newRow("-1.25") << -1.25 << 1 << -1.2;
        QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
        QTest::newRow("tens") << 1235.0 << -1 << 1240.0;
        QTest::newRow("0.5") << 0.5 << 0 << 1.0;
        QTest::newRow("-0.5") << -0.5 << 0 << 0.0;
        QTest::newRow("-1.26") << -1.26 << 1 << -1.3;
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(Round(value, decimals), rounded);
    }

    void roundingSiblings() {
        // The Money overload follows the same half-up rule and accepts negative decimals.
        QCOMPARE(Round(*Money::parse("-1.25"), 1), *Money::parse("-1.2"));
        QCOMPARE(Round(*Money::parse("1235"), -1), Money::fromInt(1240));
        // RoundAbsolute sends halves to the even neighbour: 2.5 to 2, 3.5 to 4, -0.125 to -0.12.
        QCOMPARE(RoundAbsolute(2.5, 0), 2.0);
        QCOMPARE(RoundAbsolute(3.5, 0), 4.0);
        QCOMPARE(RoundAbsolute(-0.125, 2), -0.12);
        // TruncateDecimals cuts towards zero on both signs.
        QCOMPARE(TruncateDecimals(1.239, 2), 1.23);
        QCOMPARE(TruncateDecimals(-1.239, 2), -1.23);
        QCOMPARE(TruncateDecimals(7.9, 0), 7.0);
        QCOMPARE(TruncateDecimals(0.29, 2), 0.29); // no binary loss: 0.29 * 100 is 28.999...
        // A fractional decimals argument of 2.7 acts as 2 here.
        QCOMPARE(Truncate(1.239, 2.7), 1.23);
        // The first argument counts positions before the point: 7 '#' plus one '0' make 8, then
        // two decimals.
        QCOMPARE(NumberPicture(8, 2), QStringLiteral("#######0.00"));
        QCOMPARE(NumberPicture(4, 0), QStringLiteral("###0"));
    }

    // EditToInteger clamps to what length digits can hold and beeps once; the minus sign takes one
    // of those positions, so "-100" in 2 gives -9.
    void entryIntegers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("beeps");
        QTest::newRow("fits") << "12" << 2 << 12 << 0;
        QTest::newRow("too big") << "123" << 2 << 99 << 1;
        QTest::newRow("too small") << "-100" << 2 << -9 << 1;
        // Text beyond 16 bits reads as 0 with no beep, like empty text and text with no number.
        QTest::newRow("outside 16 bits") << "40000" << 4 << 0 << 0;
        QTest::newRow("empty") << "" << 4 << 0 << 0;
        QTest::newRow("no number") << "abc" << 4 << 0 << 0;
        // Halves go to even here: "2.5" gives 2.
        QTest::newRow("half to even") << "2.5" << 4 << 2 << 0;
        QTest::newRow("negative fits") << "-9" << 2 << -9 << 0;
    }
    void entryIntegers() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(int, value);
        QFETCH(int, beeps);
        // The beep count is cumulative across calls, so it must be cleared before each row.
        Beep::resetCount();
        QCOMPARE(int(EditToInteger(text, length)), value);
        QCOMPARE(Beep::count(), beeps);
    }

    void entryLong() {
        Beep::resetCount();
        QCOMPARE(EditToLong("123456789", 8), 99999999);
        // The minus takes one of the 6 positions, so the smallest value is -99999.
        QCOMPARE(EditToLong("-1234567", 6), -99999);
        QCOMPARE(Beep::count(), 2);
        QCOMPARE(EditToLong("3000000000", 8), 0); // beyond 32 bits: no number, no beep
        QCOMPARE(Beep::count(), 2);
    }

    // EditToDecimal clamps to length characters including the point, cuts extra decimals without
    // rounding, and decides what a comma means from its context.
    void entryDecimals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("beeps");
        QTest::newRow("point") << "12.56" << 10 << 2 << "12.56" << 0;
        QTest::newRow("cut not rounded") << "12.349" << 7 << 2 << "12.34" << 0;
        QTest::newRow("clamped high") << "100" << 5 << 2 << "99.99" << 1;
        // 7 characters with 2 decimals leave 4 whole digits: 9999.99; with a minus sign only 3
        // remain, giving -999.99.
        QTest::newRow("largest 7,2") << "123456" << 7 << 2 << "9999.99" << 1;
        QTest::newRow("smallest 7,2") << "-5000" << 7 << 2 << "-999.99" << 1;
        QTest::newRow("thousands") << "1,234.50" << 10 << 2 << "1234.5" << 0;
        QTest::newRow("decimal comma") << "12,56" << 10 << 2 << "12.56" << 0;
        QTest::newRow("decimal comma one digit") << "-12,5" << 10 << 2 << "-12.5" << 0;
        // A comma followed by exactly three digits groups thousands, unless the field has three
        // decimals, as in the "1,567" row.
        QTest::newRow("comma grouping three digits") << "1,234" << 10 << 2 << "1234" << 0;
        QTest::newRow("four decimals") << "0,1234" << 6 << 4 << "0.1234" << 0;
        QTest::newRow("no decimals field") << "12,56" << 11 << 0 << "12" << 0;
        QTest::newRow("decimal comma beyond the decimals") << "12,5678" << 10 << 2 << "12.56" << 0;
        // The first comma groups thousands and the last one, followed by two digits, is the
        // decimal mark.
        QTest::newRow("thousands then decimal comma") << "1,234,56" << 10 << 2 << "1234.56" << 0;
        // When points group thousands, the comma is the decimal mark.
        QTest::newRow("grouped by points") << "-1.234,5" << 10 << 2 << "-1234.5" << 0;
        QTest::newRow("grouped by points, three decimals") << "1.234,567" << 10 << 2 << "1234.56" << 0;
        QTest::newRow("three digits in a 3-decimal field") << "1,567" << 5 << 3 << "1.567" << 0;
        // Exponent form is read and then clamped to the 15,2 field, with a beep.
        QTest::newRow("exponent clamped") << "1E+14" << 15 << 2 << "999999999999.99" << 1;
        // 0.00001 is cut to two decimals, which leaves 0.
        QTest::newRow("exponent small") << "1E-05" << 10 << 2 << "0" << 0;
        // Text that is not a number reads as 0 with no beep.
        QTest::newRow("no number") << "1.2.3" << 10 << 2 << "0" << 0;
        QTest::newRow("empty") << "" << 10 << 2 << "0" << 0;
        QTest::newRow("cuit") << "20123456786" << 11 << 0 << "20123456786" << 0;
    }
    void entryDecimals() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(int, decimals);
        QFETCH(QString, value);
        QFETCH(int, beeps);
        Beep::resetCount();
        // Money::parse returns an optional, dereferenced here because every row's value is
        // well-formed.
        QCOMPARE(EditToDecimal(text, length, decimals), *Money::parse(value));
        QCOMPARE(Beep::count(), beeps);
        // The double reader must give exactly the Money value converted to double.
        QCOMPARE(EditToDouble(text, length, decimals), Money::parse(value)->toDouble());
        // Entry texts are point notation: the regional setting changes nothing.
        LocaleScope scope(kComma);
        QCOMPARE(EditToDecimal(text, length, decimals), *Money::parse(value));
        QCOMPARE(Beep::count(), 3 * beeps); // EditToDouble beeped too
    }

    void beyondTheMoneyTypeIsZero() {
        // The calculator writes 1E+15 and above in exponent form; no amount holds them
        // (the type ends near 9.22E+14), so like any text that does not fit the type it
        // reads as 0 without a beep, as 40000 does in a 16-bit field.
        Beep::resetCount();
        QCOMPARE(EditToDecimal("1E+15", 15, 2), Money());
        // 950000000000000 is 9.5E+14 written out, also beyond the type, so it reads as 0 without a
        // beep.
        QCOMPARE(EditToDecimal("950000000000000", 15, 2), Money());
        QCOMPARE(Beep::count(), 0);
        // 9.2E+14 fits the type, so it is read and clamped to the field's largest value with one
        // beep.
        QCOMPARE(EditToDecimal("9.2E+14", 15, 2), *Money::parse("999999999999.99"));
        QCOMPARE(Beep::count(), 1);
    }

    void decimalCommaUnderCommaSetting() {
        LocaleScope scope(kComma);
        // The comma stays the decimal mark under the comma locale too.
        QCOMPARE(EditToDecimal("12,56", 10, 2), *Money::parse("12.56"));
    }

    // The Limit readers beep when the value exceeds the field but do not clamp it: 123.456 is only
    // cut to 123.45 though 5,2 holds 99.99, and -5000 comes back as read.
    void limitMembersBeepWithoutClamping() {
        Beep::resetCount();
        QCOMPARE(LimitCurrency("123.456", 5, 2), *Money::parse("123.45"));
        QCOMPARE(LimitDouble("-5000", 7, 2), -5000.0);
        QCOMPARE(Beep::count(), 2);
        // Text with no number gives 0.
        QCOMPARE(LimitSingle("x", 5, 2), 0.0f);
        QCOMPARE(EditToSingle("1.5", 5, 2), 1.5f);
    }

    // LeadingNumber reads the number at the start: blanks before and inside are skipped ("1 2"
    // gives 12), a comma or letter ends it, an exponent is accepted and no digits give 0.
    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("letters after") << "12abc" << 12.0;
        QTest::newRow("blank before") << " 7.5x" << 7.5;
        QTest::newRow("comma stops") << "1,5" << 1.0;
        QTest::newRow("blanks ignored") << "1 2" << 12.0;
        QTest::newRow("exponent") << "1.5E2" << 150.0;
        QTest::newRow("sign") << "-3" << -3.0;
        QTest::newRow("none") << "abc" << 0.0;
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    void textToWholeNumbers() {
        // TextToInteger sends halves to even (2.5 to 2, 3.5 to 4) and gives 0 beyond 16 bits.
        QCOMPARE(TextToInteger("2.5"), qint16(2));
        QCOMPARE(TextToInteger("3.5"), qint16(4));
        QCOMPARE(TextToInteger("40000"), qint16(0));
        QCOMPARE(TextToLong("123456x"), 123456);
        // With "." the comma ends the number, so "1,234.5" reads as 1.
        QCOMPARE(TextToValue("1,234.5", "."), 1.0);
        QCOMPARE(TextToValue("12.5", "."), 12.5);
    }

    // The key filters of entry fields: control keys (codes below 32) always pass; a number
    // field takes digits, '.', ',' and '-' besides.
    void keyFilters_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("number");
        QTest::newRow("backspace") << 8 << true << true;
        QTest::newRow("enter") << 13 << true << true;
        // Code 0 is below 32 and so passes as a control key.
        QTest::newRow("a code already dropped") << 0 << true << true;
        QTest::newRow("blank") << 32 << false << false;
        QTest::newRow("digit") << int('7') << false << true;
        QTest::newRow("point, comma, minus") << int(',') << false << true;
        QTest::newRow("minus") << int('-') << false << true;
        QTest::newRow("plus") << int('+') << false << false;
        QTest::newRow("letter") << int('a') << false << false;
        // 127 is not below 32, so it is no control key, and it is not among the number keys.
        QTest::newRow("delete") << 127 << false << false;
    }
    void keyFilters() {
        QFETCH(int, code);
        QFETCH(bool, control);
        QFETCH(bool, number);
        QCOMPARE(qz_stdfu_mod::IsControlKey(code), control);
        QCOMPARE(qz_stdfu_mod::IsNumberKey(code), number);
    }

    void valueFromPicture() {
        // The picture's '-' literals are ignored, and text without them reads to the same value.
        QCOMPARE(ValueFromPicture("20-12345678-6", kCuit), 20123456786.0);
        QCOMPARE(ValueFromPicture("20123456786", kCuit), 20123456786.0);
        // Grouping commas of the picture are dropped when reading the value back.
        QCOMPARE(ValueFromPicture("1,234.50", "#,##0.00"), 1234.5);
    }

    void valueBeforeAndModes() {
        // ValueBefore gives the element just before the first one not below the second argument: 7
        // gives 5, 5 gives 1, and 11, with no such element, gives 0.
        QCOMPARE(ValueBefore({1, 5, 10}, 7), qint16(5));
        QCOMPARE(ValueBefore({1, 5, 10}, 5), qint16(1));
        QCOMPARE(ValueBefore({1, 5, 10}, 11), qint16(0));
        // The code string chooses the text; "XYZ" matches no code yet still yields a text.
        QCOMPARE(ModeText(2, "DLT"), QStringLiteral("Elimina"));
        QCOMPARE(ModeText(2, "XYZ"), QStringLiteral("Visualizar"));
        QCOMPARE(ModeText(1, "INS"), QStringLiteral("Add"));
        QCOMPARE(ModeText(0, "upd"), QStringLiteral("DSP")); // case-sensitive
    }

    // Unclamped entry: the value comes back as read; the beep tells it lies beyond the digits.
    void entryUnclamped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("value");     // 16 bits
        QTest::addColumn<int>("longValue"); // 32 bits
        QTest::addColumn<int>("beeps");     // of each
        QTest::newRow("beyond, not clamped") << "150" << 2 << 150 << 150 << 1;
        QTest::newRow("largest") << "99" << 2 << 99 << 99 << 0;
        QTest::newRow("negative fits") << "-9" << 2 << -9 << -9 << 0;
        // The minus counts as a digit, so -10 needs three positions and beeps in 2 digits.
        QTest::newRow("negative beyond") << "-10" << 2 << -10 << -10 << 1;
        // Unclamped readers also send halves to even: 12.5 gives 12, 12.51 gives 13.
        QTest::newRow("nearest, halves to even") << "12.5" << 4 << 12 << 12 << 0;
        QTest::newRow("nearest up") << "12.51" << 4 << 13 << 13 << 0;
        QTest::newRow("no number") << "abc" << 2 << 0 << 0 << 0;
        QTest::newRow("empty") << "" << 2 << 0 << 0 << 0;
        // Beyond 16 bits the short reader gives 0 and the long reader 40000, neither beeping,
        // since 5 digits hold it.
        QTest::newRow("beyond 16 bits") << "40000" << 5 << 0 << 40000 << 0;
        QTest::newRow("no digits, zero") << "0" << 0 << 0 << 0 << 0;
        // With no digits allowed, 0 still fits silently while 1 beeps.
        QTest::newRow("no digits, one") << "1" << 0 << 1 << 1 << 1;
    }
    void entryUnclamped() {
        QFETCH(QString, text);
        QFETCH(int, digits);
        QFETCH(int, value);
        QFETCH(int, longValue);
        QFETCH(int, beeps);
        Beep::resetCount();
        QCOMPARE(int(EditToIntegerUnclamped(text, digits)), value);
        QCOMPARE(Beep::count(), beeps);
        QCOMPARE(EditToLongUnclamped(text, digits), longValue);
        // Both readers beep on the same rows, so the count doubles.
        QCOMPARE(Beep::count(), 2 * beeps);
    }
    void entryUnclampedLong() {
        Beep::resetCount();
        QCOMPARE(EditToLongUnclamped("123456789", 8), 123456789);
        QCOMPARE(Beep::count(), 1);
        // 3000000000 exceeds qint32, so it reads as 0 and the count stays at 1.
        QCOMPARE(EditToLongUnclamped("3000000000", 10), 0); // beyond 32 bits: no number, no beep
        QCOMPARE(Beep::count(), 1);
        LocaleScope scope(kComma); // local notation: "1.234" groups thousands under a comma setting
        QCOMPARE(EditToLongUnclamped("1.234", 4), 1234);
        // Under the comma locale "2,5" is 2.5, which goes to even as 2; neither call here beeps.
        QCOMPARE(EditToIntegerUnclamped("2,5", 2), qint16(2));
        QCOMPARE(Beep::count(), 1);
    }

    // Floors to a number of decimals, towards minus infinity.
    void floors_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("floor");
        QTest::newRow("negative to one place") << "-1.25" << 1 << "-1.3";
        QTest::newRow("positive to two places") << "2.789" << 2 << "2.78";
        QTest::newRow("written value kept") << "2.3" << 1 << "2.3";
        QTest::newRow("two places kept") << "0.29" << 2 << "0.29";
        QTest::newRow("negative exact") << "-2.5" << 1 << "-2.5";
        QTest::newRow("no decimals") << "-0.5" << 0 << "-1";
        // A negative number of decimals acts as 0 here, giving 17.
        QTest::newRow("negative decimals cut to units") << "17.9" << -1 << "17";
        QTest::newRow("more places than the value") << "1.5" << 3 << "1.5";
        QTest::newRow("zero") << "0" << 2 << "0";
    }
    void floors() {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, floor);
        // Each row is parsed separately for double, float and Money, so the written value decides:
        // 2.3 stays 2.3 although its binary form lies just below.
        QCOMPARE(FloorDouble(value.toDouble(), decimals), floor.toDouble());
        QCOMPARE(FloorSingle(value.toFloat(), decimals), floor.toFloat());
        // FloorCurrency returns an optional, compared with the optional from Money::parse.
        QCOMPARE(FloorCurrency(*Money::parse(value), decimals), Money::parse(floor));
    }
    void floorCurrencyIsExact() {
        // -0.0001 is below zero, so flooring to 3 places moves it down to -0.001.
        QCOMPARE(FloorCurrency(*Money::parse("-0.0001"), 3), Money::parse("-0.001"));
        QCOMPARE(FloorCurrency(*Money::parse("123.4567"), 4), Money::parse("123.4567"));
        // Asking for more places than the type keeps leaves the amount unchanged.
        QCOMPARE(FloorCurrency(*Money::parse("123.4567"), 9), Money::parse("123.4567"));
        // 922337203685477.58 lies within the type; the whole number below the smallest amount does not.
        QCOMPARE(FloorCurrency(*Money::parse("922337203685477.5807"), 2), Money::parse("922337203685477.58"));
        // Flooring the smallest amount to units would need -922337203685478, outside the type, so
        // no value is returned.
        QCOMPARE(FloorCurrency(*Money::parse("-922337203685477.5807"), 0), std::nullopt);
        // Infinity passes through FloorDouble unchanged.
        QCOMPARE(FloorDouble(qInf(), 2), qInf());
    }
};

// Builds a QCoreApplication-based main that runs every slot; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstNumbers)
#include "tst_numbers.moc"
