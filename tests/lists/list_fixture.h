/*
 * Supplies the pieces for driving a WorkList from a plain vector: VectorSource hands rows to the
 * list one per step() call after rewind(), fixtureColumns() describes the matching five columns,
 * and numberedRows() builds predictable rows for it to read. Tests fill rows and nameFilter before
 * the list starts pulling, then read visited and the list's contents afterwards.
 */
#pragma once
// A small list over an in-memory base table: names, numbers, amounts and dates, with an
// optional text filter on the name, as a list panel would load them.

#include "data/like_pattern.h"
#include "ui/lists/work_list.h"

#include <QStringList>

struct BaseRow {
    QString name;
    qint64 number;
    qint64 cents;
    QzDate date;
};

class VectorSource : public WorkListSource {
public:
    std::vector<BaseRow> rows;
    QString nameFilter;
    // Counts every row read by step(), including rows the name filter drops.
    int visited = 0;
    // When the list's last line equals this value right after an add, the source asks the list to
    // close.
    qint64 closeAtLine = -1;

    bool rewind() override {
        at_ = 0;
        // An empty table reports false at once, so there is nothing to step through.
        return !rows.empty();
    }
    bool step(WorkList& list) override {
        if (at_ >= rows.size()) return false;
        const BaseRow& r = rows[at_++];
        ++visited;
        if (like::passesFilter(r.name, nameFilter)) {
            list.addRow({r.name, r.number, Money::fromRaw(r.cents * 100), r.date, qint64(0)});
            if (list.lastLine() == closeAtLine) list.requestClose();
        }
        // Returns whether rows remain, so the row that empties the vector still gets added but
        // ends the loop.
        return at_ < rows.size();
    }

private:
    size_t at_ = 0;
};

inline QList<WorkColumn> fixtureColumns() {
    WorkColumn check(QStringLiteral("Mark"), WorkType::Int16, 1, QStringLiteral("Marca"), 300);
    check.check = true;
    // The mark column is a check box that the user may change, placed after the four data columns.
    check.locked = false;
    return {WorkColumn(QStringLiteral("Name"), WorkType::Text, 30, QStringLiteral("Nombre"), 1500),
            WorkColumn(QStringLiteral("Number"), WorkType::Int32, 6, QStringLiteral("Nro"), 900),
            WorkColumn(QStringLiteral("Amount"), WorkType::Money, 15, QStringLiteral("Importe"), 1200, 2),
            WorkColumn(QStringLiteral("Day"), WorkType::Date, 10, QStringLiteral("Fecha"), 1200), check};
}

inline std::vector<BaseRow> numberedRows(int n) {
    std::vector<BaseRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({QStringLiteral("Fila %1").arg(i, 5, 10, QLatin1Char('0')), qint64(i), qint64(i * 10),
                        QzDate::fromYmd(2024, 1, 1).addDays(i)});
    return rows;
}
