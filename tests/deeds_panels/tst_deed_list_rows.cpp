// The deed list's cells and row colours, without a window: the display rules of the
// columns; the style set of every cell by the deed's state, with the rules' precedence.
// (The columns as the list shows them: tst_deed_list.)

#include "deeds/panels/deed_list_rows.h"
#include "ui/lists/grid_styles.h"

#include <QtTest>

using namespace deed_list;

// A row goes into the test table wrapped, so that it is not taken for a container of
// the meta-type system (whose insert code the compiler warns about).
struct RowCase {
    // The wrapped row is the only member, so each case passes one WorkRow through the test table
    // unchanged.
    WorkRow row;
};

// Both declarations are what let QTest::addColumn and QFETCH carry WorkValue and RowCase columns.
// Without them the test tables below do not compile.
Q_DECLARE_METATYPE(WorkValue)
Q_DECLARE_METATYPE(RowCase)

class TstDeedListRows : public QObject {
    Q_OBJECT

    static WorkRow deed(const QString& annulled, qint64 voucher, QzDate paid, qint64 certMark = 0) {
        // Starts from blankRow so every other column keeps its blank value. Only the columns these
        // cases vary are set. A certMark of 0 means no certificate mark, as in the "live" case.
        WorkRow r = blankRow();
        r[ColAnnulled] = annulled;
        r[ColVoucher] = voucher;
        r[ColPaymentDate] = paid;
        r[ColCertAnnulled] = certMark;
        return r;
    }

private slots:
    // Each case gives a column index, a raw cell value and the text the list shows. Money's raw
    // value carries four decimals: 1234567 is 123.4567, shown rounded to two as "123.46". The same
    // Money type prints the CUIT column with no decimals at all. Dates come out zero-padded as
    // dd/mm/yyyy, and an empty date gives an empty cell.
    void displayRules_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<WorkValue>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("agent upper, blanks cut")
            << int(ColAgent) << WorkValue(QString("s-0001  ")) << "S-0001";
        QTest::newRow("name blanks cut")
            << int(ColName) << WorkValue(QString("PEREZ JUAN   ")) << "PEREZ JUAN";
        QTest::newRow("total two decimals")
            << int(ColTotal) << WorkValue(Money::fromRaw(1234567)) << "123.46";
        QTest::newRow("negative total") << int(ColTotal) << WorkValue(Money::fromInt(-5)) << "-5.00";
        QTest::newRow("cuit no decimals")
            << int(ColCuit) << WorkValue(Money::fromInt(20123456786LL)) << "20123456786";
        QTest::newRow("deed number") << int(ColNumber) << WorkValue(qint64(123)) << "123";
        QTest::newRow("month") << int(ColMonth) << WorkValue(qint64(5)) << "5";
        QTest::newRow("date") << int(ColDate) << WorkValue(QzDate::fromYmd(2023, 5, 9)) << "09/05/2023";
        QTest::newRow("empty date empty cell") << int(ColPaymentDate) << WorkValue(QzDate()) << "";
    }
    void displayRules() {
        QFETCH(int, column);
        QFETCH(WorkValue, value);
        QFETCH(QString, shown);
        // The enum is stored as int in the table and used to index columns(). displayText gets the
        // column's descriptor, not its number.
        QCOMPARE(work::displayText(columns()[column], value), shown);
    }

    // Precedence as the rows show it: a voucher beats the annulled flag, and the annulled flag
    // beats the certificate mark. "S " with a trailing blank still counts as annulled. A payment
    // date with no voucher colours nothing.
    void stylesByStateWithPrecedence_data() {
        QTest::addColumn<RowCase>("row");
        QTest::addColumn<QString>("style"); // of the coloured columns; "" keeps the grid's colours
        const QzDate day = QzDate::fromYmd(2023, 6, 1);
        QTest::newRow("live, no voucher") << RowCase{deed("", 0, QzDate())} << "";
        QTest::newRow("annulled") << RowCase{deed("S", 0, QzDate())} << "WHT0RED";
        QTest::newRow("annulled with blanks") << RowCase{deed("S ", 0, QzDate())} << "WHT0RED";
        QTest::newRow("voucher unpaid") << RowCase{deed("", 7, QzDate())} << "WHT0BLU0";
        QTest::newRow("voucher paid") << RowCase{deed("", 7, day)} << "WHT0BLU";
        QTest::newRow("annulled, voucher unpaid: the voucher wins")
            << RowCase{deed("S", 7, QzDate())} << "WHT0BLU0";
        QTest::newRow("annulled, voucher paid: the voucher wins") << RowCase{deed("S", 7, day)} << "WHT0BLU";
        QTest::newRow("payment date without voucher") << RowCase{deed("", 0, day)} << "";
        QTest::newRow("certificate mark") << RowCase{deed("", 0, QzDate(), 1)} << "REDWHT0";
        QTest::newRow("certificate mark under annulled") << RowCase{deed("S", 0, QzDate(), 1)} << "WHT0RED";
    }
    void stylesByStateWithPrecedence() {
        QFETCH(RowCase, row);
        QFETCH(QString, style);
        const auto styles = rowStyles(stateOf(row.row));
        for (int c = 0; c < ColumnCount; ++c) {
            // Agent, sequence and taxpayer never take a state style in any case, so their expected
            // name is always empty.
            const bool never = c == ColAgent || c == ColSequence || c == ColTaxpayer;
            QString expected = never ? QString() : style;
            // The certificate mark alone leaves the payment date and settlement columns.
            if (style == "REDWHT0" && (c == ColPaymentDate || c == ColSettlement || c == ColSettlementYear))
                expected.clear();
            // The column index is the failure message, so a mismatch names the column that broke.
            QVERIFY2(styles[size_t(c)].name() == expected, qPrintable(QString::number(c)));
        }
    }

    // Ties the style names to their colours. Annulled is white on dark red (128,0,0). An unpaid
    // voucher has a blue background and a paid one dark blue (0,0,128), checked on the payment
    // date column. The certificate mark reverses annulled: dark red on white.
    void styleColours() {
        const auto annulled = rowStyles(stateOf(deed("S", 0, QzDate())))[ColTotal];
        QCOMPARE(annulled.fore, QColor(255, 255, 255));
        QCOMPARE(annulled.back, QColor(128, 0, 0));
        const auto unpaid = rowStyles(stateOf(deed("", 1, QzDate())))[ColTotal];
        QCOMPARE(unpaid.back, QColor(0, 0, 255));
        const auto paid = rowStyles(stateOf(deed("", 1, QzDate::fromYmd(2023, 1, 2))))[ColPaymentDate];
        QCOMPARE(paid.back, QColor(0, 0, 128));
        const auto mark = rowStyles(stateOf(deed("", 0, QzDate(), 1)))[ColTotal];
        QCOMPARE(mark.fore, QColor(128, 0, 0));
        QCOMPARE(mark.back, QColor(255, 255, 255));
    }
};

// No QApplication is created, so the styles and display rules must work without one.
QTEST_APPLESS_MAIN(TstDeedListRows)
#include "tst_deed_list_rows.moc"
