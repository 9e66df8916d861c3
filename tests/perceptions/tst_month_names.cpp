// The month name and two-digit month of the deed panels' period line.

#include "perceptions/month_names.h"

#include <QtTest>

class TstMonthNames : public QObject {
    Q_OBJECT
private slots:
    void monthNames_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("digits");
        // The names are indexed by m - 1, so row 1 expects "ENERO" and row 12 expects "DICIEMBRE".
        const char* names[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                               "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
        // The digits are padded to width two with '0', for example 5 gives "05" and 12 gives "12".
        for (int m = 1; m <= 12; ++m)
            QTest::addRow("%d", m) << m << QString::fromLatin1(names[m - 1])
                                   << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        // Any other month leaves the name as the caller passed it.
        QTest::newRow("0") << 0 << "PASADO"
                           << "00";
        // Month 13 still expects its digits, "13", and month 0 expects "00"; only the name is left
        // as passed.
        QTest::newRow("13") << 13 << "PASADO"
                            << "13";
    }
    void monthNames() {
        QFETCH(int, month);
        QFETCH(QString, name);
        QFETCH(QString, digits);
        // Seeding both outputs shows which ones Execute overwrote: "xx" must be replaced in every
        // row, while "PASADO" survives only outside 1..12.
        QString gotName = QStringLiteral("PASADO");
        QString gotDigits = QStringLiteral("xx");
        PTRAEMES_MOD::Execute(qint16(month), gotName, gotDigits);
        QCOMPARE(gotName, name);
        QCOMPARE(gotDigits, digits);
    }
};

// QTEST_GUILESS_MAIN runs the test without a widget application; no panel is involved here.
QTEST_GUILESS_MAIN(TstMonthNames)
#include "tst_month_names.moc"
