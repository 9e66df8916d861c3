// The CUIT check digit and the due day of an agent, as rules over numbers.

#include "agents/cuit.h"
#include "core/messages.h"

#include <QtTest>

using namespace agents;

class TstCuit : public QObject {
    Q_OBJECT
private slots:
    void checkDigit_data() {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("message"); // empty: valid
        const QString digits = kCuitDigitCountMessage;
        const QString wrong = kCuitWrongMessage;
        const QString check = kCheckDigitWrongMessage;
        // Sum 148, remainder 5: check digit 6.
        QTest::newRow("20-12345678-6") << "20123456786" << QString();
        // Sum 10, remainder 10: 11 - 10 = 1, not 10.
        QTest::newRow("20-00000000-1") << "20000000001" << QString();
        // Sum 176, remainder 0: check digit 0.
        QTest::newRow("27-12345678-0") << "27123456780" << QString();
        QTest::newRow("30-71234567-1") << "30712345671" << QString();
        // Any other last digit, below or above the right one, is only a wrong check digit.
        QTest::newRow("20-12345678-0") << "20123456780" << check;
        QTest::newRow("20-12345678-5") << "20123456785" << check;
        QTest::newRow("20-12345678-7") << "20123456787" << check;
        QTest::newRow("20-12345678-9") << "20123456789" << check;
        // A first check digit of 10 makes the second digit 3: 27-01234567 is never right...
        QTest::newRow("27-01234567-0") << "27012345670" << wrong;
        QTest::newRow("27-01234567-4") << "27012345674" << wrong;
        QTest::newRow("27-01234567-9") << "27012345679" << wrong;
        // ... and 23-01234567-4 is.
        QTest::newRow("23-01234567-4") << "23012345674" << QString();
        // Second digit 3 already and remainder 1: the check digit 10 is written "1".
        QTest::newRow("33-01234567-1") << "33012345671" << QString();
        QTest::newRow("33-01234567-0") << "33012345670" << check;
        // Fewer than 11 digits, or 11 beginning with 1, are refused for their count.
        QTest::newRow("19-12345678-9") << "19123456789" << digits;
        QTest::newRow("ten digits") << "2012345678" << digits;
        QTest::newRow("zero") << "0" << digits;
        QTest::newRow("negative") << "-20123456786" << digits;
        QTest::newRow("twelve digits") << "201234567860" << digits;
        QTest::newRow("with a fraction") << "20123456786.5" << digits;
        // The lowest 11-digit number goes on to the check digit (its own is 1).
        QTest::newRow("20,000,000,000") << "20000000000" << check;
    }
    void checkDigit() {
        QFETCH(QString, cuit);
        QFETCH(QString, message);
        const CuitCheck c = checkCuit(Cuit::fromStored(Money::parse(cuit).value()));
        QCOMPARE(c.valid, message.isEmpty());
        QCOMPARE(c.message, message);
    }

    void checkProcedureTellsRefusals() {
        Msg::Scripted msgs;
        qint16 valid = 7;
        PCUIT_MOD::Execute(Cuit(20123456786LL), valid);
        QCOMPARE(valid, qint16(1));
        QVERIFY(msgs.shown.isEmpty());

        PCUIT_MOD::Execute(Cuit(20123456787LL), valid);
        QCOMPARE(valid, qint16(0));
        QCOMPARE(msgs.texts(), QStringList{kCheckDigitWrongMessage});
        QCOMPARE(msgs.shown.first().style, int(Msg::OkOnly | Msg::Information));
    }

    void dueDay_data() {
        QTest::addColumn<qint64>("cuit");
        QTest::addColumn<int>("day");
        QTest::newRow("ends in 0") << 27123456780LL << 8;
        QTest::newRow("ends in 3") << 20222222223LL << 8;
        QTest::newRow("ends in 4") << 20333333334LL << 9;
        QTest::newRow("ends in 6") << 20123456786LL << 9;
        QTest::newRow("ends in 7") << 20666666667LL << 10;
        QTest::newRow("ends in 9") << 20888888889LL << 10;
        QTest::newRow("zero") << 0LL << 8;
        QTest::newRow("short number ending in 5") << 5LL << 9;
    }
    void dueDay() {
        QFETCH(qint64, cuit);
        QFETCH(int, day);
        QCOMPARE(int(agents::dueDay(Cuit(cuit))), day);
    }
};

QTEST_GUILESS_MAIN(TstCuit)
#include "tst_cuit.moc"
