/*
 * Checks the program's core value types one by one: Money amounts kept as a 64-bit count of
 * ten-thousandths, QzDate day serials, the Clock that can be pinned, scripted message boxes and
 * CUIT numbers. Most checks are Qt data-driven tests, where each *_data slot fills a table of rows
 * and its matching slot fetches one row at a time and compares. The Money rows check that every
 * parse, product, share, sum and rounding either gives an exact result or gives nothing. The
 * daylight-saving test changes the process TZ and restores it before it returns, so tests after it
 * see the usual zone.
 */
#include "core/clock.h"
#include "core/cuit.h"
#include "core/messages.h"
#include "core/money.h"
#include "core/qzdate.h"

#include <QtTest>
#include <ctime>
#include <limits>

class TstCoreValues : public QObject {
    Q_OBJECT
private slots:
    void moneyParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        // Amounts are held in ten-thousandths, so "12" is 12 × 10000 = 120000 and "12.56" is
        // 125600.
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("decimals") << "12.56" << true << qint64(125600);
        QTest::newRow("negative") << "-0.5" << true << qint64(-5000);
        // A fifth decimal is rounded half away from zero: 0.00005 is half a ten-thousandth and
        // becomes 1, and its negative becomes -1.
        QTest::newRow("five decimals round away") << "0.00005" << true << qint64(1);
        QTest::newRow("negative five decimals") << "-0.00005" << true << qint64(-1);
        QTest::newRow("comma is no decimal") << "12,56" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "1a" << false << qint64(0);
    }
    void moneyParse() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        // The raw count is compared only when the text parsed; a refused text has no value to look
        // at.
        if (ok) QCOMPARE(m->raw(), raw);
    }
    void moneyArithmetic() {
        const Money a = *Money::parse("1000.10");
        const Money rate = *Money::parse("0.012"); // 1.2 %
        // 1000.10 × 0.012 = 12.0012 exactly, which needs all four places to show.
        QCOMPARE(a.times(rate)->toString(4), QStringLiteral("12.0012"));
        QCOMPARE(a.minus(Money::fromInt(2000))->toString(2), QStringLiteral("-999.90"));
        // rounded(2) goes half away from zero on both signs, while truncatedTo(2) below cuts
        // 12.349 to 12.34.
        QCOMPARE(Money::parse("2.675")->rounded(2)->toString(2), QStringLiteral("2.68"));
        QCOMPARE(Money::parse("-2.675")->rounded(2)->toString(2), QStringLiteral("-2.68"));
        QCOMPARE(Money::parse("12.349")->truncatedTo(2)->toString(2), QStringLiteral("12.34"));
        // toString(2) rounds as well: -0.005 shows as -0.01, not -0.00.
        QCOMPARE(Money::parse("-0.005")->toString(2), QStringLiteral("-0.01"));
        // amount minus amount x percent / 100
        QCOMPARE(a.mulDiv(25, 100)->toString(4), QStringLiteral("250.0250"));
    }
    // Every product, share and sum is exact or gives nothing: never a wrapped amount (a fixed
    // amount of 10^13 times 99 grantors once gave -854674407370955.16).
    void moneyBeyondTheRange_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result"); // "" for nothing
        // The largest amount, INT64_MAX ten-thousandths.
        const QString max = "922337203685477.5807";
        // 10^13 × 99 = 9.9 × 10^14, above the largest of about 9.22 × 10^14, so there is no
        // result; 92 × 10^13 = 9.2 × 10^14 still fits.
        QTest::newRow("99 grantors x 10^13") << "times int"
                                             << "10000000000000"
                                             << "99"
                                             << "";
        QTest::newRow("92 x 10^13 fits") << "times int"
                                         << "10000000000000"
                                         << "92"
                                         << "920000000000000";
        QTest::newRow("largest x -1") << "times int" << max << "-1"
                                      << "-922337203685477.5807";
        // A product of two amounts: 10^8 × 10^7 = 10^15 is too large, 10^7 × 10^7 = 10^14 fits.
        QTest::newRow("base x aliquot beyond") << "times"
                                               << "100000000"
                                               << "10000000"
                                               << "";
        QTest::newRow("base x aliquot fits") << "times"
                                             << "10000000"
                                             << "10000000"
                                             << "100000000000000";
        QTest::newRow("largest plus a ten-thousandth") << "plus" << max << "0.0001"
                                                       << "";
        QTest::newRow("largest plus 0") << "plus" << max << "0" << max;
        QTest::newRow("least minus a ten-thousandth") << "minus"
                                                      << "-" + max << "0.0001"
                                                      << "";
        QTest::newRow("largest minus the least") << "minus" << max << "-" + max << "";
        QTest::newRow("200 per cent of the largest") << "percent" << max << "200"
                                                     << "";
        QTest::newRow("100 per cent of the largest") << "percent" << max << "100" << max;
        // mulDiv rows need no b; the column is left empty and b becomes a zero Money.
        QTest::newRow("three halves of the largest") << "mulDiv 3/2" << max << ""
                                                     << "";
        // 2 × max overflows 64 bits on its own, yet the share comes back: max/2 is
        // 461168601842738.79035, which rounds half away to .7904.
        QTest::newRow("half of the largest, through a product beyond it") << "mulDiv 2/4" << max << ""
                                                                          << "461168601842738.7904";
        QTest::newRow("a sum beyond the range leaves the total as it was")
            << "addInto" << max << "0.0001" << max;
        QTest::newRow("a sum in range") << "addInto"
                                        << "1.5"
                                        << "2.25"
                                        << "3.75";
    }
    void moneyBeyondTheRange() {
        QFETCH(QString, operation);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, result);
        const Money x = *Money::parse(a);
        // An empty b would not parse, so it is replaced with a default (zero) Money.
        const Money y = b.isEmpty() ? Money() : *Money::parse(b);
        std::optional<Money> r;
        // The integer overload takes b's text as a whole number, so "99" and "-1" are multipliers
        // here, not amounts.
        if (operation == "times int")
            r = x.times(b.toLongLong());
        else if (operation == "times")
            r = x.times(y);
        else if (operation == "plus")
            r = x.plus(y);
        else if (operation == "minus")
            r = x.minus(y);
        else if (operation == "percent")
            r = x.percent(y);
        else if (operation == "mulDiv 3/2")
            r = x.mulDiv(3, 2);
        else if (operation == "mulDiv 2/4")
            r = x.mulDiv(2, 4);
        else if (operation == "addInto") {
            Money total = x;
            const bool added = addInto(total, y);
            // addInto must refuse exactly when the total stays equal to a although something
            // nonzero was added; adding 0 to the largest is accepted and leaves it unchanged.
            QCOMPARE(added, result != a || y.isZero()); // refused: the total is as it was
            r = total;
        }
        // An empty result column means the operation must give nothing.
        QCOMPARE(r.has_value(), !result.isEmpty());
        // toPlainString drops trailing zeros, so the expected texts carry no padding.
        if (r) QCOMPARE(r->toPlainString(), result);
    }

    void moneyTextsBeyondTheRange() {
        QCOMPARE(Money::parse("922337203685477.5807")->raw(), INT64_MAX);
        // The least parsable amount is -INT64_MAX, so negating any parsed amount always fits.
        QCOMPARE(Money::parse("-922337203685477.5807")->raw(), -INT64_MAX);
        QCOMPARE(Money::parse("922337203685477.5808"), std::nullopt);
        QCOMPARE(Money::parse("999999999999999999"), std::nullopt); // once wrapped
        QCOMPARE(Money::fromRaw(INT64_MAX).toString(2), QStringLiteral("922337203685477.58"));
        QCOMPARE(Money::fromRaw(-INT64_MAX).toString(4), QStringLiteral("-922337203685477.5807"));
        // INT64_MIN cannot come from a parsed text, but fromRaw accepts it and it still prints,
        // rounded to two places.
        QCOMPARE(Money::fromRaw(INT64_MIN).toString(2), QStringLiteral("-922337203685477.58"));
    }

    // Rounding and cutting take places from 4 down to -14 (a step of 10^18 ten-thousandths);
    // a request for fewer is refused whatever the amount (its step once overflowed).
    void moneyPlaces_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("rounded"); // "" for refused
        QTest::addColumn<QString>("cut");
        const QString max = "922337203685477.5807";
        const int lowest = std::numeric_limits<int>::min();
        // Rows give an amount, a number of places and the expected rounded and cut results; an
        // empty column means the call is refused.
        QTest::newRow("four places keep the value") << "2.6755" << 4 << "2.6755"
                                                    << "2.6755";
        QTest::newRow("more places keep the value") << "-2.6755" << 99 << "-2.6755"
                                                    << "-2.6755";
        QTest::newRow("two places") << "-2.675" << 2 << "-2.68"
                                    << "-2.67";
        // Negative places act left of the point: -1 rounds 15 to the ten, half away, giving 20,
        // while cutting goes toward zero and gives 10.
        QTest::newRow("tens") << "15" << -1 << "20"
                              << "10";
        // At -14 the step is 10^14 whole units: the largest, about 9.22 × 10^14, becomes 9 × 10^14
        // both ways.
        QTest::newRow("-14, the largest") << max << -14 << "900000000000000"
                                          << "900000000000000";
        // Half a step, -5 × 10^13, rounds away to -10^14 but is cut toward zero to 0.
        QTest::newRow("-14, half away") << "-50000000000000" << -14 << "-100000000000000"
                                        << "0";
        QTest::newRow("-14, below half") << "49999999999999.9999" << -14 << "0"
                                         << "0";
        QTest::newRow("-15 refused") << max << -15 << ""
                                     << "";
        QTest::newRow("-15 refused on zero") << "0" << -15 << ""
                                             << "";
        QTest::newRow("-19 refused") << "-1" << -19 << ""
                                     << "";
        // The lowest int must be refused too, so a request far beyond -14 never reaches the step
        // computation.
        QTest::newRow("the lowest int refused") << "1" << lowest << ""
                                                << "";
    }
    void moneyPlaces() {
        QFETCH(QString, amount);
        QFETCH(int, places);
        QFETCH(QString, rounded);
        QFETCH(QString, cut);
        const Money value = *Money::parse(amount);
        // Both operations are run on the same amount so each row checks rounding and cutting side
        // by side.
        const std::optional<Money> r = value.rounded(places), c = value.truncatedTo(places);
        QCOMPARE(r.has_value(), !rounded.isEmpty());
        QCOMPARE(c.has_value(), !cut.isEmpty());
        if (r) QCOMPARE(r->toPlainString(), rounded);
        if (c) QCOMPARE(c->toPlainString(), cut);
    }

    void moneyConversions() {
        // Conversion from double rounds to the nearest ten-thousandth, so 0.1 gives exactly 1000
        // despite its binary error.
        QCOMPARE(Money::fromDouble(0.1)->raw(), qint64(1000));
        QCOMPARE(Money::fromDouble(-2.67505)->raw(), qint64(-26751)); // half away from zero
        // A double too large for the range, or not a number, gives nothing rather than a clamped
        // or wrapped amount.
        QCOMPARE(Money::fromDouble(1e300), std::nullopt);
        QCOMPARE(Money::fromDouble(std::nan("")), std::nullopt);
        QCOMPARE(Money::parse("-12.50")->toPlainString(), QStringLiteral("-12.5"));
        QCOMPARE(Money::fromInt(3).toPlainString(), QStringLiteral("3"));
        QCOMPARE(Money().toPlainString(), QStringLiteral("0"));
        // 1000.10 less 2.5 %: the percentage is exact, not through double
        const Money amount = *Money::parse("1000.10");
        // 1000.10 × 2.5 / 100 = 25.0025 exactly, and 1000.10 − 25.0025 = 975.0975.
        QCOMPARE(amount.percent(*Money::parse("2.5"))->toString(4), QStringLiteral("25.0025"));
        QCOMPARE(amount.minus(*amount.percent(*Money::parse("2.5")))->toString(4),
                 QStringLiteral("975.0975"));
        QCOMPARE(Money::parse("0.01")->percent(*Money::parse("50"))->toString(4), QStringLiteral("0.0050"));
        // 50 % of 0.0001 is 0.00005, which rounds half away to 0.0001 instead of vanishing.
        QCOMPARE(Money::parse("0.0001")->percent(*Money::parse("50"))->toString(4), QStringLiteral("0.0001"));
    }
    void serialDates() {
        // A default QzDate is empty.
        QVERIFY(QzDate().isEmpty());
        // Serial 0 is 30 December 1899, and whole days count from there.
        QCOMPARE(QzDate::fromYmd(1899, 12, 30).serial(), 0.0);
        // Midnight of 1 January 100 has the same serial as kEmptySerial, so that day is the empty
        // marker, and a date that does not exist, such as 29 February 2023, is empty too.
        QCOMPARE(QzDate::fromYmd(100, 1, 1).serial(), QzDate::kEmptySerial);
        QVERIFY(QzDate::fromYmd(2023, 2, 29).isEmpty());
        // Noon of the same day has a different serial, so it is not empty and gives back its date
        // and time.
        const QzDate noon = QzDate::fromQDateTime(QDateTime(QDate(100, 1, 1), QTime(12, 0)));
        QCOMPARE(noon.serial(), -657434.5);
        QVERIFY(!noon.isEmpty());
        QCOMPARE(noon.date(), QDate(100, 1, 1));
        QCOMPARE(noon.time(), QTime(12, 0));
        // Stored text with a time keeps "yyyy-MM-dd HH:mm:ss"; a date without a time is stored as
        // the date alone.
        const QzDate d = QzDate::fromStorage("2023-05-12 09:07:09");
        QCOMPARE(d.toStorage(), QStringLiteral("2023-05-12 09:07:09"));
        QCOMPARE(QzDate::fromStorage("2041-01-31").toStorage(), QStringLiteral("2041-01-31"));
        QVERIFY(QzDate::fromStorage(QString()).isEmpty());
        QVERIFY(QzDate::fromStorage("2023-13-01").isEmpty());
        // An empty date is stored as the marker day's text.
        QCOMPARE(QzDate().toStorage(), QStringLiteral("0100-01-01"));
    }
    void serialDatesIgnoreDaylightSaving() {
        // Local midnight of 19 October 2008 did not exist in Buenos Aires (clocks went to 01:00).
        const QByteArray oldTz = qgetenv("TZ");
        // tzset makes the C library read the changed TZ; without it the process would go on using
        // the old zone.
        qputenv("TZ", "America/Argentina/Buenos_Aires");
        tzset();
        // 00:30 did not exist locally that day, yet it round-trips unchanged, so stored text is
        // not passed through local time.
        const QzDate stored = QzDate::fromStorage("2008-10-19 00:30:00");
        QCOMPARE(stored.toStorage(), QStringLiteral("2008-10-19 00:30:00"));
        // Adding a day to a midnight date gives a date without a time, and its QDateTime shows
        // 00:00 instead of being pushed to 01:00.
        const QzDate next = QzDate::fromYmd(2008, 10, 18).addDays(1);
        QCOMPARE(next, QzDate::fromYmd(2008, 10, 19));
        QVERIFY(!next.hasTime());
        QCOMPARE(next.dateTime().toString(u"yyyy-MM-dd HH:mm"), QStringLiteral("2008-10-19 00:00"));
        // A UTC noon is half a day past that date's serial, whatever the local zone.
        QCOMPARE(QzDate::fromQDateTime(QDateTime(QDate(2008, 10, 19), QTime(12, 0), Qt::UTC)).serial(),
                 QzDate::fromYmd(2008, 10, 19).serial() + 0.5);
        // The old zone is put back and reapplied so later tests run in it.
        qputenv("TZ", oldTz);
        tzset();
    }
    void fixedClock() {
        // While fixed, Clock::today answers with the fixed day instead of the system date.
        Clock::setFixed(QDateTime(QDate(2045, 3, 1), QTime(8, 0)));
        QCOMPARE(Clock::today(), QDate(2045, 3, 1));
        // The fixed moment is cleared so later tests do not see it.
        Clock::reset();
        QVERIFY(Clock::today().year() >= 2026);
    }
    void scriptedMessages() {
        // While a Scripted object exists, questions take queued answers and every shown text is
        // recorded in order.
        Msg::Scripted script;
        script.answer(Msg::Yes);
        // The one queued Yes is used by the first question; the second finds none and gets the
        // default.
        QVERIFY(Msg::askYesNo("¿Seguro?"));
        QVERIFY(!Msg::askYesNo("¿Otra vez?")); // default button of a question is No
        Msg::box("Listo");
        QCOMPARE(script.texts(), QStringList({"¿Seguro?", "¿Otra vez?", "Listo"}));
        // Each recorded entry also keeps its title, which is the application title.
        QCOMPARE(script.shown.last().title, Msg::appTitle());
    }

    // A CUIT's digits as written in 11 with leading zeros, the sign left out.
    void cuitDigits_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("digits"); // the places 0 to 10
        // Rows pair a number with the eleven digits expected from digit(0) to digit(10).
        QTest::newRow("eleven digits") << 20123456786LL << "20123456786";
        QTest::newRow("short: leading zeros") << 5LL << "00000000005";
        QTest::newRow("zero") << 0LL << "00000000000";
        QTest::newRow("negative") << -20123456786LL << "20123456786";
        QTest::newRow("twelve digits: the last eleven") << 201234567869LL << "01234567869";
    }
    void cuitDigits() {
        QFETCH(qint64, number);
        QFETCH(QString, digits);
        const Cuit cuit(number);
        QString got;
        // Place 0 is the leftmost digit of the eleven, so the loop rebuilds the written form left
        // to right.
        for (int place = 0; place < Cuit::kDigits; ++place)
            got += QString::number(cuit.digit(place));
        QCOMPARE(got, digits);
        // lastDigit is the same as the digit in place 10.
        QCOMPARE(cuit.lastDigit(), digits.back().digitValue());
    }

    // The value its column stores, held as it is, its whole number and its two texts.
    void cuitStoredAndShown_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dashed");
        // Rows give the stored text, the expected whole number, whether the value has no fraction,
        // and the plain and dashed texts.
        QTest::newRow("whole") << "20123456786" << 20123456786LL << true << "20123456786"
                               << "20-12345678-6";
        QTest::newRow("zero") << "0" << 0LL << true << "0"
                              << "--0"; // the literal dashes stay
        // The program never stores a fraction; one in the file is kept, and shown rounded.
        QTest::newRow("a fraction, half") << "20123456786.5" << 20123456786LL << false << "20123456787"
                                          << "20-12345678-7";
        QTest::newRow("a fraction, below half")
            << "20123456786.4999" << 20123456786LL << false << "20123456786"
            << "20-12345678-6";
    }
    void cuitStoredAndShown() {
        QFETCH(QString, stored);
        QFETCH(qint64, number);
        QFETCH(bool, whole);
        QFETCH(QString, text);
        QFETCH(QString, dashed);
        const Money value = Money::parse(stored).value();
        const Cuit cuit = Cuit::fromStored(value);
        // fromStored keeps the stored amount as it was, fraction and all.
        QCOMPARE(cuit.stored(), value);
        QCOMPARE(cuit.number(), number);
        QCOMPARE(cuit.isWhole(), whole);
        // A CUIT made from the stored value equals one made from its whole number only when the
        // stored value has no fraction.
        QCOMPARE(cuit == Cuit(number), whole);
        QCOMPARE(cuit.text(), text);
        QCOMPARE(cuit.dashedText(), dashed);
    }
};

// Runs the tests with a Qt core application and no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstCoreValues)
#include "tst_core_values.moc"
