#pragma once
// A list panel's work table in the temporary work database: the field "QZ SF LINE"
// (the row's line number, the order the grid shows) followed by one field per grid
// column. Created when the panel opens, emptied at every reload, dropped at close.

#include "core/money.h"
#include "core/qzdate.h"

#include <QList>
#include <QString>
#include <functional>
#include <variant>
#include <vector>

// The kinds of values a grid column holds.
enum class WorkType { Int16, Int32, Money, Date, Text, Memo };

// A value of a grid row. Null (monostate) reads as 0, the empty text or the empty date.
using WorkValue = std::variant<std::monostate, qint64, Money, QzDate, QString>;
using WorkRow = std::vector<WorkValue>;

// One grid column and its work-table field.
struct WorkColumn {
    WorkColumn() = default;
    WorkColumn(QString field_, WorkType type_, int length_, QString caption_ = QString(), int width_ = 0,
               int decimals_ = 0)
        : field(std::move(field_)), type(type_), length(length_), decimals(decimals_),
          caption(std::move(caption_)), width(width_) {}

    QString field; // field name: the column's row variable
    WorkType type = WorkType::Text;
    int length = 0;     // texts: the field's width (longer texts are cut); others: display length
    int decimals = 0;   // Money: decimals shown
    QString caption;    // header text
    int width = 0;      // twips; 0 hides the column
    bool locked = true; // false: the user may change the cell
    bool check = false; // an Int16 column shown as a check box (1 ticked, 0 not)
    QString picture;    // number picture ("#####0", "###########0.00;-##########0.00"); empty: plain
    // How a value is shown; when empty the column's own rule (numbers through the picture,
    // else plain, Money with its decimals; dates "dd/mm/yyyy", the empty date as an empty cell).
    std::function<QString(const WorkValue&)> display;
    // Horizontal alignment of the cells; none given: texts left, every other kind right.
    Qt::Alignment alignment = {};
};

namespace work {
// A value read as the type its variable has; null and other kinds read as 0, the empty
// date or the empty text.
qint64 toInt(const WorkValue& v);
Money toMoney(const WorkValue& v);
QzDate toDate(const WorkValue& v);
QString toText(const WorkValue& v);
// The text a cell shows for the value under the column's rule.
QString displayText(const WorkColumn& column, const WorkValue& value);
} // namespace work

// One row as read from the work table: its bookmark (the row's identity, stable across
// sorts), its line number and its values in column order.
struct WorkTableRow {
    qint64 bookmark = -1;
    qint64 line = -1;
    WorkRow values;
};

class WorkTable {
public:
    explicit WorkTable(QList<WorkColumn> columns);
    ~WorkTable();
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;

    // Opens the work database when needed and makes the table under a fresh random name
    // with its line index. On failure the user has been told ("Serializer Error" after ten
    // names in use, " Error creating SubFile" and the number otherwise) and the result is
    // false: the panel has no table and must close.
    bool create();
    // Drops the table (nothing when it was not made).
    void drop();
    bool exists() const { return !name_.isEmpty(); }
    QString name() const { return name_; }
    const QList<WorkColumn>& columns() const { return columns_; }

    // Removes every row; indexes stay.
    bool empty();
    // Appends a row with the given line number; returns its bookmark, -1 on failure.
    // Texts are cut to their column's length.
    qint64 append(qint64 line, const WorkRow& values);
    qint64 rowCount() const;
    // Rows with line numbers first .. first + count - 1, in line order.
    std::vector<WorkTableRow> readLines(qint64 first, qint64 count) const;
    // The row of a bookmark; line -1 when there is none.
    WorkTableRow readBookmark(qint64 bookmark) const;
    // Stores one value of the row of a bookmark.
    bool setValue(qint64 bookmark, int column, const WorkValue& value);

    // Renumbers the lines in the order of a column, ascending or descending (rows with
    // equal values keep the order they had been added in, reversed when descending).
    // Makes the column's index on first use. Nothing for a Memo column or an empty table.
    bool reorder(int column, bool descending);

    // Runs `work` in one transaction of the work database (a load adds many rows).
    void inTransaction(const std::function<void()>& work);

private:
    QString indexName(const QString& field) const;
    QList<WorkColumn> columns_;
    QString name_;
    struct Cache;
    Cache* cache_ = nullptr; // prepared statements, made on first use
};
