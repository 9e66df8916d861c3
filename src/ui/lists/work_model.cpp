/*
 * Presents a WorkList as a Qt table model that shows its rows a page at a time: shown_ counts the
 * rows exposed to the view, and fetchMore and exposeTo raise it, asking the list to load further
 * when needed. View row n is line n of the work table; row values come from a few cached blocks
 * read from the table, kept with the most recently used first, and each block's cell styles come
 * from the row styler when it is read. Edits are converted by column type, written through the
 * row's bookmark, and drop the cached block. A list reload or sort resets the model; rows appended
 * only drop the cached blocks.
 */
#include "ui/lists/work_model.h"

#include "core/dates.h"
#include "core/numbers.h"

#include <algorithm>

void RowStyler::setCellStyle(int column, const QString& part1, const QString& part2, const QColor& fore,
                             const QColor& back) {
    // Columns outside the row's style vector are ignored; the style set is keyed by the two name
    // parts joined.
    if (column < 0 || column >= int(styles_.size())) return;
    styles_[size_t(column)] = model_.styleSets().ensure(part1 + part2, fore, back);
}

WorkModel::WorkModel(WorkList* list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
    connect(list_, &WorkList::rowsReplaced, this, &WorkModel::rebind);
    connect(list_, &WorkList::rowsAppended, this, &WorkModel::appendLoaded);
    // At most a page is shown at first: a list holding 250 rows shows 100.
    shown_ = std::min<qint64>(list_->rowCount(), WorkList::kPageSize);
    for (const WorkColumn& c : list_->columns())
        locked_.push_back(c.locked);
}

void WorkModel::setColumnLocked(int column, bool locked) {
    if (column >= 0 && column < locked_.size()) locked_[column] = locked;
}

int WorkModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_);
}

int WorkModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(list_->columns().size());
}

const WorkModel::Block* WorkModel::blockFor(qint64 line) const {
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const Block& b = blocks_[i];
        if (b.first >= 0 && line >= b.first && line < b.first + qint64(b.rows.size())) {
            // The block used last comes first.
            std::rotate(blocks_.begin(), blocks_.begin() + qsizetype(i), blocks_.begin() + qsizetype(i) + 1);
            return &blocks_[0];
        }
    }
    // Not held: read its block in place of the one used least recently.
    std::rotate(blocks_.begin(), blocks_.end() - 1, blocks_.end());
    Block& b = blocks_[0];
    b.first = line - line % kBlockRows;
    b.rows = list_->table().readLines(b.first, kBlockRows);
    // Each cell starts with no style (-1); the styler fills in styles row by row as the block is
    // read.
    b.styles.assign(b.rows.size(), std::vector<int>(size_t(list_->columns().size()), -1));
    if (styler_) {
        for (size_t i = 0; i < b.rows.size(); ++i) {
            RowStyler styler(*const_cast<WorkModel*>(this), b.rows[i].line, b.rows[i].values, b.styles[i]);
            styler_(styler);
        }
    }
    // A line past the rows read (beyond the table's end) gives null, but the block read stays
    // cached.
    if (line >= b.first + qint64(b.rows.size())) return nullptr;
    return &b;
}

WorkTableRow WorkModel::row(int viewRow) const {
    if (viewRow < 0 || viewRow >= shown_) return {};
    const Block* b = blockFor(viewRow);
    return b ? b->rows[size_t(viewRow - b->first)] : WorkTableRow{};
}

bool WorkModel::rewriteRow(int viewRow, const WorkRow& values) {
    const WorkTableRow r = row(viewRow);
    if (r.bookmark < 0) return false;
    // Columns up to the shorter of the values given and the model's columns are written, all in
    // one transaction.
    list_->table().inTransaction([&] {
        for (int c = 0; c < columnCount() && c < int(values.size()); ++c)
            list_->table().setValue(r.bookmark, c, values[size_t(c)]);
    });
    // Dropping the cached block makes the next read see the new values and restyle the row.
    forget(viewRow);
    emit dataChanged(index(viewRow, 0), index(viewRow, columnCount() - 1));
    return true;
}

int WorkModel::cellStyle(int viewRow, int column) const {
    const auto it = explicitStyles_.constFind(viewRow);
    // A style set on a cell directly wins; entries of -1 fall back to the block's styler styles.
    if (it != explicitStyles_.constEnd() && column >= 0 && column < int(it->size()) &&
        (*it)[size_t(column)] >= 0)
        return (*it)[size_t(column)];
    const Block* b = blockFor(viewRow);
    if (!b || column < 0 || column >= int(b->styles[0].size())) return -1;
    return b->styles[size_t(viewRow - b->first)][size_t(column)];
}

bool WorkModel::cellAt(const QModelIndex& index, Cell& cell) const {
    // Only bounds are checked here; row values are read lazily, so roles such as alignment never
    // touch the table.
    if (!index.isValid() || index.row() >= shown_ || index.column() >= list_->columns().size()) return false;
    cell.viewRow = index.row();
    cell.column = index.column();
    return true;
}

// The cell's row, read when a role first needs its values.
const WorkTableRow* WorkModel::Cell::values(const WorkModel& model) const {
    // Read once per Cell, so the other roles asked through the same Cell reuse the row.
    if (!valuesRead) {
        valuesRead = true;
        const Block* b = model.blockFor(viewRow);
        read = b ? &b->rows[size_t(viewRow - b->first)] : nullptr;
    }
    return read;
}

QVariant WorkModel::cellData(const Cell& cell, int role) const {
    const WorkColumn& column = list_->columns()[cell.column];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // A check column shows no text, and a text column has no check state.
        const WorkTableRow* r = column.check ? nullptr : cell.values(*this);
        if (!r) return {};
        return work::displayText(column, r->values[size_t(cell.column)]);
    }
    case Qt::CheckStateRole: {
        const WorkTableRow* r = column.check ? cell.values(*this) : nullptr;
        if (!r) return {};
        // Only a stored 1 shows as checked; any other value is unchecked.
        return work::toInt(r->values[size_t(cell.column)]) == 1 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::DecorationRole: {
        // A style of -2 is looked up once per Cell and reused by the other color and picture
        // roles.
        if (cell.style == -2) cell.style = cellStyle(cell.viewRow, cell.column);
        if (cell.style < 0) return {};
        const GridStyleSet& set = styles_.at(cell.style);
        if (role == Qt::DecorationRole) return set.picture.isNull() ? QVariant() : QVariant(set.picture);
        const QColor& c = role == Qt::ForegroundRole ? set.fore : set.back;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        const int s = styles_.indexOf(columnStyles_.value(cell.column));
        return s < styles_.count() && styles_.at(s).font ? QVariant(*styles_.at(s).font) : QVariant();
    }
    case Qt::TextAlignmentRole:
        // An explicit alignment gets vertical centering added; otherwise Text and Memo align left
        // and the other types right.
        if (column.alignment) return QVariant(column.alignment | Qt::AlignVCenter);
        return column.type == WorkType::Text || column.type == WorkType::Memo
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant WorkModel::data(const QModelIndex& index, int role) const {
    Cell cell;
    return cellAt(index, cell) ? cellData(cell, role) : QVariant();
}

void WorkModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
    Cell cell;
    const bool valid = cellAt(index, cell);
    // All requested roles share one Cell, so the row and style are looked up at most once per
    // call.
    for (QModelRoleData& data : roleDataSpan)
        data.setData(valid ? cellData(cell, data.role()) : QVariant());
}

WorkValue WorkModel::fromEdit(int column, const QVariant& value, const WorkValue& old) const {
    const WorkColumn& c = list_->columns()[column];
    // Qt::Checked or -1 store 1; anything else stores 0.
    if (c.check) return qint64(value.toInt() == Qt::Checked || value.toInt() == -1 ? 1 : 0);
    const QString text = value.toString().trimmed();
    // The entry conversions of the program's fields: a value beyond the field's size becomes
    // its largest or smallest value with a beep; a text that is no number gives 0.
    const int length = std::max(c.length, 1);
    switch (c.type) {
    case WorkType::Int16:
        return qint64(QZ_AXFUN::EditToInteger(text, length));
    case WorkType::Int32:
        return qint64(QZ_AXFUN::EditToLong(text, length));
    case WorkType::Money:
        return QZ_AXFUN::EditToDecimal(text, length, c.decimals);
    case WorkType::Date: {
        // A blank cell is the empty date; a text that is no date keeps the old one.
        qint16 error = 0;
        const QzDate d =
            qz_stdfu_mod::ParseDateTime(text, QStringLiteral("dd/mm/yyyy"), work::toDate(old), error);
        return error == 0 ? WorkValue(d) : old;
    }
    default:
        return value.toString();
    }
}

bool WorkModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= shown_) return false;
    const WorkColumn& column = list_->columns()[index.column()];
    // A check column accepts only CheckStateRole and the other columns only EditRole; a locked
    // column accepts neither.
    if (isColumnLocked(index.column()) || (role == Qt::CheckStateRole) != column.check ||
        (role != Qt::CheckStateRole && role != Qt::EditRole))
        return false;
    const WorkTableRow r = row(index.row());
    if (r.bookmark < 0) return false; // a write-back without a bookmark does nothing
    // The old value is passed so that a date that does not parse keeps it.
    if (!list_->table().setValue(r.bookmark, index.column(),
                                 fromEdit(index.column(), value, r.values[size_t(index.column())])))
        return false;
    forget(index.row());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags WorkModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const WorkColumn& column = list_->columns()[index.column()];
    // A locked column stays selectable only; an unlocked one is user-checkable for a check column,
    // editable otherwise.
    if (!isColumnLocked(index.column())) f |= column.check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant WorkModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < list_->columns().size())
        return list_->columns()[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool WorkModel::canFetchMore(const QModelIndex& parent) const {
    // More exists while the list holds rows not shown yet or its base has not ended.
    return !parent.isValid() && (shown_ < list_->rowCount() || !list_->endOfBase());
}

void WorkModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    const qint64 want = shown_ + WorkList::kPageSize;
    if (!list_->endOfBase() && want + WorkList::kPageSize >= list_->lastLine())
        list_->load(2, list_->lastLine() + WorkList::kPageSize);
    expose(std::min(want, list_->rowCount()));
}

void WorkModel::fetchAll() {
    // Loads the whole base before every row is shown.
    if (!list_->endOfBase()) list_->load(3, WorkList::kEverything);
    expose(list_->rowCount());
}

void WorkModel::exposeTo(qint64 row) {
    while (row >= shown_ && canFetchMore(QModelIndex())) {
        const qint64 before = shown_;
        if (row < list_->rowCount())
            expose(row + 1);
        else
            fetchMore(QModelIndex());
        // Ends the loop when a fetch adds nothing, as after a load that failed or ended.
        if (shown_ == before) break;
    }
}

void WorkModel::expose(qint64 count) {
    // Only grows: a smaller count is ignored, and the view is told of the rows added.
    if (count <= shown_) return;
    beginInsertRows(QModelIndex(), int(shown_), int(count - 1));
    shown_ = count;
    endInsertRows();
}

void WorkModel::rebind() {
    beginResetModel();
    for (Block& b : blocks_)
        b = Block();
    // Direct cell styles are keyed by view row, so they are dropped when the rows are replaced.
    explicitStyles_.clear();
    // The view starts again from the first page of the new rows.
    shown_ = std::min<qint64>(list_->rowCount(), WorkList::kPageSize);
    endResetModel();
}

void WorkModel::appendLoaded() {
    // shown_ is kept; the appended rows reach the view through fetchMore or exposeTo.
    for (Block& b : blocks_)
        b = Block(); // a block read at the end may have grown
}

void WorkModel::forget(qint64 line) {
    for (Block& b : blocks_)
        if (b.first >= 0 && line >= b.first && line < b.first + kBlockRows) b = Block();
}

void WorkModel::setRowStyler(std::function<void(RowStyler&)> styler) {
    // Styles are computed when blocks are read, so every block is dropped and all shown rows are
    // repainted.
    styler_ = std::move(styler);
    for (Block& b : blocks_)
        b = Block();
    if (shown_ > 0) emit dataChanged(index(0, 0), index(int(shown_ - 1), columnCount() - 1));
}

void WorkModel::setCellStyle(int viewRow, int column, const QString& name, const QColor& fore,
                             const QColor& back) {
    if (viewRow < 0 || viewRow >= shown_ || column < 0 || column >= columnCount()) return;
    auto& styles = explicitStyles_[viewRow];
    // The row's entry is sized to the column count with -1 for unstyled cells, and is kept until
    // the next rebind.
    styles.resize(size_t(columnCount()), -1);
    styles[size_t(column)] = styles_.ensure(name, fore, back);
    emit dataChanged(index(viewRow, column), index(viewRow, column));
}

int WorkModel::cachedRows() const {
    // Counts the rows held in all cached blocks.
    int n = 0;
    for (const Block& b : blocks_)
        n += int(b.rows.size());
    return n;
}
