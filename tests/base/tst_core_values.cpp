/*
 * Checks the value types the rest of the program builds on: Money, a fixed-point amount kept as a
 * raw count of ten-thousandths; QzDate, a day serial counted from 30 December 1899 whose fraction
 * is the time of day; Clock, whose today can be pinned to a fixed moment; and Msg::Scripted, which
 * answers questions from a script and records every message shown. Each slot builds its own
 * inputs. The daylight-saving slot changes the process time zone and sets it back at its end.
 */
#include "framework/base/clock.h"
#include "framework/base/messages.h"
#include "framework/base/money.h"
#include "framework/base/qzdate.h"

#include <QtTest>
#include <ctime>

class TstCoreValues : public QObject {
    Q_OBJECT
private slots:
    // Raw values are ten-thousandths, so "12" gives 120000 and "12.56" gives 125600. A fifth
    // decimal rounds half away from zero on both signs: "0.00005" gives 1 and "-0.00005" gives -1.
    // A comma is refused here.
    void moneyParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("decimals") << "12.56" << true << qint64(125600);
        QTest::newRow("negative") << "-0.5" << true << qint64(-5000);
        QTest::newRow("five decimals round away") << "0.00005" << true << qint64(1);
        QTest::newRow("negative five decimals") << "-0.00005" << true << qint64(-1);
        QTest::newRow("comma is no decimal") << "12,56" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "1a" << false << qint64(0);
    }
    // The raw value is compared only for rows that parse; for refused text the check is only that
    // nothing comes back.
    void moneyParse() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        if (ok) QCOMPARE(m->raw(), raw);
    }
    // 1000.10 × 0.012 is exactly 12.0012 within four decimals. 2.675 and -2.675 both move away
    // from zero to ±2.68, while truncatedTo drops 12.349 to 12.34. mulDiv(25, 100) gives 1000.10 ×
    // 25 / 100 = 250.025, shown as 250.0250.
    void moneyArithmetic() {
        const Money a = *Money::parse("1000.10");
        const Money rate = *Money::parse("0.012"); // 1.2 %
        QCOMPARE(a.times(rate).toString(4), QStringLiteral("12.0012"));
        QCOMPARE((a - Money::fromInt(2000)).toString(2), QStringLiteral("-999.90"));
        QCOMPARE(Money::parse("2.675")->rounded(2).toString(2), QStringLiteral("2.68"));
        QCOMPARE(Money::parse("-2.675")->rounded(2).toString(2), QStringLiteral("-2.68"));
        QCOMPARE(Money::parse("12.349")->truncatedTo(2).toString(2), QStringLiteral("12.34"));
        QCOMPARE(Money::parse("-0.005")->toString(2), QStringLiteral("-0.01"));
        // amount minus amount x percent / 100
        QCOMPARE(a.mulDiv(25, 100).toString(4), QStringLiteral("250.0250"));
    }
    // fromDouble rounds half away from zero, so -2.67505 becomes -26751. Values out of range, and
    // NaN, give no amount. toPlainString drops trailing zeros. percent of 50 on 0.0001 is 0.00005,
    // which rounds away from zero to 0.0001.
    void moneyConversions() {
        QCOMPARE(Money::fromDouble(0.1)->raw(), qint64(1000));
        QCOMPARE(Money::fromDouble(-2.67505)->raw(), qint64(-26751)); // half away from zero
        QCOMPARE(Money::fromDouble(1e300), std::nullopt);
        QCOMPARE(Money::fromDouble(std::nan("")), std::nullopt);
        QCOMPARE(Money::parse("-12.50")->toPlainString(), QStringLiteral("-12.5"));
        QCOMPARE(Money::fromInt(3).toPlainString(), QStringLiteral("3"));
        QCOMPARE(Money().toPlainString(), QStringLiteral("0"));
        // 1000.10 less 2.5 %: the percentage is exact, not through double
        const Money amount = *Money::parse("1000.10");
        QCOMPARE(amount.percent(*Money::parse("2.5")).toString(4), QStringLiteral("25.0025"));
        QCOMPARE((amount - amount.percent(*Money::parse("2.5"))).toString(4), QStringLiteral("975.0975"));
        QCOMPARE(Money::parse("0.01")->percent(*Money::parse("50")).toString(4), QStringLiteral("0.0050"));
        QCOMPARE(Money::parse("0.0001")->percent(*Money::parse("50")).toString(4), QStringLiteral("0.0001"));
    }
    // fromYmd(100, 1, 1) lands on kEmptySerial, so that date alone counts as empty. Its noon, at
    // serial -657434.5, is not empty. An impossible date such as 29 February 2023 is empty. The
    // storage form drops the time when there is none, and an empty date is written as 0100-01-01.
    void serialDates() {
        QVERIFY(QzDate().isEmpty());
        QCOMPARE(QzDate::fromYmd(1899, 12, 30).serial(), 0.0);
        QCOMPARE(QzDate::fromYmd(100, 1, 1).serial(), QzDate::kEmptySerial);
        QVERIFY(QzDate::fromYmd(2023, 2, 29).isEmpty());
        const QzDate noon = QzDate::fromQDateTime(QDateTime(QDate(100, 1, 1), QTime(12, 0)));
        QCOMPARE(noon.serial(), -657434.5);
        QVERIFY(!noon.isEmpty());
        QCOMPARE(noon.date(), QDate(100, 1, 1));
        QCOMPARE(noon.time(), QTime(12, 0));
        const QzDate d = QzDate::fromStorage("2023-05-12 09:07:09");
        QCOMPARE(d.toStorage(), QStringLiteral("2023-05-12 09:07:09"));
        QCOMPARE(QzDate::fromStorage("2041-01-31").toStorage(), QStringLiteral("2041-01-31"));
        QVERIFY(QzDate::fromStorage(QString()).isEmpty());
        QVERIFY(QzDate::fromStorage("2023-13-01").isEmpty());
        QCOMPARE(QzDate().toStorage(), QStringLiteral("0100-01-01"));
    }
    // TZ is set and tzset called so the C library takes the new zone. The checks show that a time
    // on a day whose local midnight did not exist comes back unchanged from storage. addDays lands
    // on the bare date with no time part, and its dateTime reads 00:00 rather than a shifted hour.
    // A UTC noon is half a day past that date's serial.
    void serialDatesIgnoreDaylightSaving() {
        // Local midnight of 19 October 2008 did not exist in Buenos Aires (clocks went to 01:00).
        const QByteArray oldTz = qgetenv("TZ");
        qputenv("TZ", "America/Argentina/Buenos_Aires");
        tzset();
        const QzDate stored = QzDate::fromStorage("2008-10-19 00:30:00");
        QCOMPARE(stored.toStorage(), QStringLiteral("2008-10-19 00:30:00"));
        const QzDate next = QzDate::fromYmd(2008, 10, 18).addDays(1);
        QCOMPARE(next, QzDate::fromYmd(2008, 10, 19));
        QVERIFY(!next.hasTime());
        QCOMPARE(next.dateTime().toString(u"yyyy-MM-dd HH:mm"), QStringLiteral("2008-10-19 00:00"));
        QCOMPARE(QzDate::fromQDateTime(QDateTime(QDate(2008, 10, 19), QTime(12, 0), Qt::UTC)).serial(),
                 QzDate::fromYmd(2008, 10, 19).serial() + 0.5);
        qputenv("TZ", oldTz);
        tzset();
    }
    // After reset, today comes from the system clock again, so only a lower bound on the year is
    // checked.
    void fixedClock() {
        Clock::setFixed(QDateTime(QDate(2045, 3, 1), QTime(8, 0)));
        QCOMPARE(Clock::today(), QDate(2045, 3, 1));
        Clock::reset();
        QVERIFY(Clock::today().year() >= 2026);
    }
    // The first question takes the scripted Yes. The second has no scripted answer and falls to
    // the default No. texts() lists every text in the order shown, plain boxes included, and each
    // message carries appTitle() as its title.
    void scriptedMessages() {
        Msg::Scripted script;
        script.answer(Msg::Yes);
        QVERIFY(Msg::askYesNo("¿Seguro?"));
        QVERIFY(!Msg::askYesNo("¿Otra vez?")); // default button of a question is No
        Msg::box("Listo");
        QCOMPARE(script.texts(), QStringList({"¿Seguro?", "¿Otra vez?", "Listo"}));
        QCOMPARE(script.shown.last().title, Msg::appTitle());
    }
};

QTEST_GUILESS_MAIN(TstCoreValues)
#include "tst_core_values.moc"
