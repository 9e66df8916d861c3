// The rules of a deed's line grid without a window: which lines count towards the collected
// total and the taxpayer requirement, and which are shown white on dark blue.

#include "core/numbers.h"
#include "perceptions/panels/deed_lines.h"

#include <QtTest>

using namespace deed_lines;

class TstDeedLines : public QObject {
    Q_OBJECT
private slots:
    void figuresAndColours_data() {
        QTest::addColumn<QString>("collected");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("subject");
        QTest::addColumn<bool>("navy");
        QTest::newRow("collected: added, not coloured") << "S" << qint64(0) << qint64(150) << 0 << false;
        QTest::newRow("not collected: coloured, not added") << "N" << qint64(0) << qint64(0) << 0 << true;
        QTest::newRow("empty: neither") << "" << qint64(0) << qint64(0) << 0 << false;
        QTest::newRow("lower-case s: not added") << "s" << qint64(0) << qint64(0) << 0 << false;
        QTest::newRow("lower-case n: not coloured") << "n" << qint64(0) << qint64(0) << 0 << false;
        QTest::newRow("a base asks for the taxpayer, collected or not")
            << "N" << qint64(1) << qint64(0) << 1 << true;
    }
    void figuresAndColours() {
        QFETCH(QString, collected);
        QFETCH(qint64, base);
        QFETCH(qint64, total);
        QFETCH(int, subject);
        QFETCH(bool, navy);
        LineRow row;
        row.line.PDetPercibe = collected;
        row.line.PDetImpSel = Money::fromInt(150);
        row.line.PDetBImp = Money::fromInt(base);
        LineFigures figures;
        figures.add(row);
        QCOMPARE(figures.count, 1);
        QCOMPARE(figures.total, Money::fromInt(total));
        QCOMPARE(int(figures.subjectRequired), subject);

        const RowStyle styles = lineStyles(row);
        QCOMPARE(int(styles.size()), int(ColumnCount));
        const QList<int> shown{ColCode,    ColDescription, ColTax,       ColInstrument, ColBase,
                               ColAliquot, ColComputed,    ColCollected, ColAnnulled};
        for (int c = 0; c < ColumnCount; ++c) {
            const CellStyle& s = styles[size_t(c)];
            const bool expected = navy && shown.contains(c);
            QCOMPARE(s.isNone(), !expected);
            if (expected) {
                QCOMPARE(s.fore, QColor(255, 255, 255));
                QCOMPARE(s.back, QColor(0, 0, 128));
            }
        }
    }

    // A collected total beyond the amounts the system holds is kept out: the figure shows
    // it is out of range (the deed's save refuses it) instead of a wrapped amount.
    void totalBeyondTheRange() {
        LineRow row;
        row.line.PDetPercibe = QStringLiteral("S");
        row.line.PDetImpSel = *Money::parse("600000000000000");
        LineFigures figures;
        figures.add(row);
        QVERIFY(!figures.totalOutOfRange);
        figures.add(row);
        QVERIFY(figures.totalOutOfRange);
        row.line.PDetImpSel = *Money::parse("-600000000000000");
        figures.add(row); // back in range, still no exact total
        QVERIFY(figures.totalOutOfRange);
        QCOMPARE(figures.count, 3);
        const QString picture = QStringLiteral("######0.00;-#####0.00");
        QCOMPARE(qz_stdfu_mod::FormatTotal(figures.total, figures.totalOutOfRange, picture),
                 QStringLiteral("Fuera de rango"));
        QCOMPARE(qz_stdfu_mod::FormatTotal(Money::fromInt(5), false, picture), QStringLiteral("5.00"));
    }

    // The subject column, kept hidden, shows the subject by its name;
    // an unknown subject shows nothing. (The columns as the grid shows them: tst_deed_panels.)
    void theSubjectColumnShowsItsName() {
        const QList<WorkColumn> columns = lineColumns().workColumns();
        QCOMPARE(columns.size(), int(ColumnCount));
        QCOMPARE(columns[ColSubject].display(WorkValue(qint64(3))), QString("Exento Vendedor"));
        QCOMPARE(columns[ColSubject].display(WorkValue(qint64(7))), QString());
    }
};

QTEST_APPLESS_MAIN(TstDeedLines)
#include "tst_deed_lines.moc"
