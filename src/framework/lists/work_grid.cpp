/*
 * Shows a WorkList as a single-cell-selection table through a WorkModel and keeps the current cell
 * across reloads. setList must be called first: it builds the model and hides or sizes the
 * columns. reload asks the list to keep the current line. If the list finds that line again,
 * setBookmark fetches rows up to it, selects it and scrolls so it sits at its old height. Key
 * presses, cursor jumps and header clicks are routed into refresh, full fetches and list sorting.
 * Cell changes reach listeners as signals that carry the previous row's bookmark.
 */
#include "framework/lists/work_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <cmath>

// A single click on any cell emits rowConfirmed, and a header click goes to sortByHeader.
WorkGrid::WorkGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &WorkGrid::sortByHeader);
    connect(this, &QAbstractItemView::clicked, this, [this] { emit rowConfirmed(); });
}

// The new model is installed before the old one is deleted, so the view never points at a freed
// model. Columns with width 0 or less are hidden. The others get their width converted by integer
// division, which drops any remainder.
void WorkGrid::setList(WorkList* list) {
    list_ = list;
    auto* old = model_;
    model_ = new WorkModel(list, this);
    setModel(model_);
    delete old;
    const auto& columns = list->columns();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, columns[i].width <= 0);
        if (columns[i].width > 0) setColumnWidth(i, columns[i].width / kTwipsPerPixel);
    }
}

// Does nothing until setList has run. With keepPosition, it records the current line and the pixel
// top of its cell before the rows are replaced, so both can be restored afterwards.
void WorkGrid::reload(bool keepPosition) {
    if (!list_) return;
    qint64 line = 0;
    int top = -1;
    const int column = currentColumnIndex();
    if (keepPosition) {
        const QModelIndex cur = currentIndex();
        if (cur.isValid()) {
            top = visualRect(cur).top();
            line = model_->row(cur.row()).line;
        }
    }
    // Pending edits are written before the rows go.
    if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
    // The list is told which line to look for before it loads, so that foundKeptLine can answer
    // after the load. It is reset to -1 at the end, so later loads do not look for it.
    list_->keepLine(keepPosition ? line : -1);
    list_->load(1, keepPosition ? line : -1);
    if (!keepPosition) scrollToTop();
    if (keepPosition && list_->foundKeptLine()) {
        model_->exposeTo(line);
        // The column is -1 when there was no current cell, so the first column is used instead.
        setCurrentIndex(model_->index(int(line), std::max(column, 0)));
        setBookmark(line, top);
    }
    list_->keepLine(-1);
}

// exposeTo runs first so that rowCount covers the line. A line outside the rows leaves the current
// cell unchanged. With top < 0 the row is only selected, not scrolled.
void WorkGrid::setBookmark(qint64 line, int top) {
    model_->exposeTo(line);
    if (line < 0 || line >= model_->rowCount()) return;
    const int column = std::max(currentColumnIndex(), 0);
    setCurrentIndex(model_->index(int(line), column));
    if (top < 0) return;
    // The height is clamped to at least 1, which avoids a division by zero on a zero-height row.
    const int height = std::max(rowHeight(int(line)), 1);
    // Whole rows to scroll, halves to the even number.
    const double n = std::nearbyint(double(visualRect(currentIndex()).top() - top) / height);
    if (n != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + int(n));
}

// Returns false without touching `variables` when there is no model, the list is empty, no cell is
// current, or the row's bookmark is negative.
bool WorkGrid::readCurrentRow(WorkRow& variables) const {
    if (!model_ || list_->isEmpty()) return false;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return false;
    const WorkTableRow r = model_->row(cur.row());
    if (r.bookmark < 0) return false;
    variables = r.values;
    return true;
}

qint64 WorkGrid::currentBookmark() const {
    const QModelIndex cur = currentIndex();
    return cur.isValid() && model_ ? model_->row(cur.row()).bookmark : -1;
}

int WorkGrid::currentRowIndex() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int WorkGrid::currentColumnIndex() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void WorkGrid::setCurrentCell(int row, int column) {
    if (!model_) return;
    if (row >= 0) model_->exposeTo(row);
    setCurrentIndex(model_->index(row, column));
}

void WorkGrid::keyPressEvent(QKeyEvent* event) {
    // When something is connected to refreshRequested, the refresh is left to it. Otherwise the
    // grid reloads from the top.
    if (event->key() == Qt::Key_F5) {
        if (isSignalConnected(QMetaMethod::fromSignal(&WorkGrid::refreshRequested)))
            emit refreshRequested();
        else
            reload(false);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Ctrl+PageDown is treated like End here.
QModelIndex WorkGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // A jump to the end shows the last row of the whole list, not of what is loaded.
    if (model_ && (action == MoveEnd || (action == MovePageDown && (modifiers & Qt::ControlModifier))))
        model_->fetchAll();
    return QTableView::moveCursor(action, modifiers);
}

// The base class runs first so the view's state is current. Listeners get the bookmark and column
// of the cell being left, or -1 for either when there was none. The signal is only emitted when
// the row or the column actually changed.
void WorkGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    const qint64 previousBookmark = previous.isValid() && model_ ? model_->row(previous.row()).bookmark : -1;
    if (current.row() != previous.row() || current.column() != previous.column())
        emit currentCellChanged(previousBookmark, previous.isValid() ? previous.column() : -1);
}

// aboutToSort is emitted even when the list then declines the sort. In that case the sort
// indicator is left as it was.
void WorkGrid::sortByHeader(int column) {
    if (!list_) return;
    emit aboutToSort(column);
    if (!list_->sortByColumn(column)) return;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(
        column, list_->sorter().lastWasDescending(column) ? Qt::DescendingOrder : Qt::AscendingOrder);
}
