#pragma once
// The grid's model over a list's work table: it shows rows in line order, reads them
// from the table a block at a time (only a few screenfuls are ever held), exposes them a
// page at a time as the view scrolls, and colours cells through named style sets.

#include "ui/lists/grid_styles.h"
#include "ui/lists/work_list.h"

#include <QAbstractTableModel>
#include <QHash>
#include <array>
#include <functional>

class WorkModel;

// What the row-colouring rule of a panel gets for each row the grid draws.
class RowStyler {
public:
    RowStyler(WorkModel& model, qint64 line, const WorkRow& values, std::vector<int>& styles)
        : model_(model), line_(line), values_(values), styles_(styles) {}
    qint64 line() const { return line_; }
    const WorkRow& values() const { return values_; }
    // Gives the cell of a column the style set named part1 + part2 (made with the given
    // colours on its first use).
    void setCellStyle(int column, const QString& part1, const QString& part2, const QColor& fore,
                      const QColor& back);

private:
    WorkModel& model_;
    qint64 line_;
    const WorkRow& values_;
    std::vector<int>& styles_;
};

class WorkModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WorkModel(WorkList* list, QObject* parent = nullptr);

    WorkList* list() const { return list_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Every role a view asks of a cell, from one look-up of its row.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Loads and shows every row that is left (the user jumped to the end).
    void fetchAll();
    // Shows rows up to and including `row` when they are loaded.
    void exposeTo(qint64 row);

    // The row of a view row; line -1 when there is none.
    WorkTableRow row(int viewRow) const;
    // Writes the values of a whole view row (a panel's row variables) into the work table;
    // false when there is no such row.
    bool rewriteRow(int viewRow, const WorkRow& values);

    // The panel's row-colouring rule, run for every row as it is read for drawing.
    void setRowStyler(std::function<void(RowStyler&)> styler);
    GridStyleSets& styleSets() { return styles_; }
    // Gives one cell a style set (made with the colours on its first use).
    void setCellStyle(int viewRow, int column, const QString& name, const QColor& fore, const QColor& back);
    // The style set of a cell; -1 for the grid's own colours.
    int cellStyle(int viewRow, int column) const;
    // The style set name of a whole column (its font), "" when none.
    QString columnStyle(int column) const { return columnStyles_.value(column); }
    void setColumnStyle(int column, const QString& name) { columnStyles_[column] = name; }

    // Whether the user may change a column's cells (from the column, changeable later).
    bool isColumnLocked(int column) const {
        return column < 0 || column >= locked_.size() || locked_[column];
    }
    void setColumnLocked(int column, bool locked);

    // Rows held in memory right now (for the benchmark and tests).
    int cachedRows() const;

private:
    struct Block {
        qint64 first = -1;
        std::vector<WorkTableRow> rows;
        std::vector<std::vector<int>> styles;
    };
    static constexpr int kBlockRows = 40;
    const Block* blockFor(qint64 line) const;
    // A cell's value for one role, its row and style looked up once for all the roles.
    struct Cell {
        int viewRow = -1;
        int column = -1;
        mutable const WorkTableRow* read = nullptr;
        mutable bool valuesRead = false;
        mutable int style = -2; // -2: not looked up yet
        const WorkTableRow* values(const WorkModel& model) const;
    };
    bool cellAt(const QModelIndex& index, Cell& cell) const;
    QVariant cellData(const Cell& cell, int role) const;
    void rebind();
    void appendLoaded();
    void forget(qint64 line);
    void expose(qint64 count);
    WorkValue fromEdit(int column, const QVariant& value, const WorkValue& old) const;

    WorkList* list_;
    qint64 shown_ = 0;
    mutable std::array<Block, 3> blocks_; // enough for a screen of up to 80 lines
    std::function<void(RowStyler&)> styler_;
    GridStyleSets styles_;
    QHash<qint64, std::vector<int>> explicitStyles_; // line -> style per column
    QHash<int, QString> columnStyles_;
    QVector<bool> locked_;
};
