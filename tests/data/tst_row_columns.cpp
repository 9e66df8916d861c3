// A typed row that carries a key whole: its columns reach into the key's members as they
// reach into the row's own.

#include "data/row_columns.h"
#include "deeds/deed_key.h"

#include <QtTest>

namespace {

struct KeyedRow {
    qint16 month = 0;
    DeedKey deed;
    Money total;
};

const RowColumns<KeyedRow>& keyedColumns() {
    using R = KeyedRow;
    static const RowColumns<R> columns{
        column(&R::deed, &DeedKey::protocol, "PCabEsPro", "Protocolo", 960).length(1),
        column(&R::month, "PCabMes", "Mes", 600),
        column(&R::deed, &DeedKey::number, "PCabEsNro", "Escritura", 975),
        column(&R::total, "PCabTotalSel", "Total", 1200),
        column(&R::deed, &DeedKey::bis, "PCabEsBis", "Bis", 435),
    };
    return columns;
}

} // namespace

class TstRowColumns : public QObject {
    Q_OBJECT
private slots:
    void aKeyCarriedWholeIsReadAndWrittenByItsMembers() {
        const auto& columns = keyedColumns();
        QCOMPARE(columns.baseFields(),
                 QStringList({"PCabEsPro", "PCabMes", "PCabEsNro", "PCabTotalSel", "PCabEsBis"}));
        QList<WorkType> types;
        for (const WorkColumn& c : columns.workColumns())
            types << c.type;
        QCOMPARE(types, QList<WorkType>({WorkType::Text, WorkType::Int16, WorkType::Int32, WorkType::Money,
                                         WorkType::Int16}));
        QCOMPARE(columns.workColumns()[0].length, 1);

        KeyedRow row;
        row.month = 4;
        row.deed = DeedKey::inTableOrder("S-0001", "B", 1234, 2023, 2, 1);
        row.total = Money::fromInt(15);
        const WorkRow values = columns.toWorkRow(row);
        QCOMPARE(values,
                 WorkRow({WorkValue(QStringLiteral("B")), WorkValue(qint64(4)), WorkValue(qint64(1234)),
                          WorkValue(Money::fromInt(15)), WorkValue(qint64(2))}));

        // Back from the values: the key's members that have a column, the rest as a new
        // row has them.
        const KeyedRow back = columns.toRow(values);
        QCOMPARE(back.month, qint16(4));
        QCOMPARE(back.total, Money::fromInt(15));
        QCOMPARE(back.deed.values(), QVariantList({QString(), "B", 1234, 0, 2, 0}));
    }
};

QTEST_GUILESS_MAIN(TstRowColumns)
#include "tst_row_columns.moc"
