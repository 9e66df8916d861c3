#pragma once
// The list panels' grid: a table view over a work list. It pages as the user scrolls,
// loads everything on a jump to the end, sorts on a header click (alternating per
// column), reloads keeping the current line at its place on the screen, and hands the
// current row to the panel as its row variables.
//
// List panels get it through their list section (ui/runtime/list_section.h): a
// grid("ctr…", place) in the control table and ListSetup.grid naming it. The source (a
// WorkListSource) walks the base table and adds the rows that pass the panel's filters
// with WorkList::addRow.

#include "ui/lists/work_model.h"

#include <QPointer>
#include <QTableView>

class WorkGrid : public QTableView {
    Q_OBJECT
public:
    explicit WorkGrid(QWidget* parent = nullptr);

    // Binds the grid to a list (not owned): columns, widths (twips), hidden columns.
    void setList(WorkList* list);
    WorkList* list() const { return list_; }
    WorkModel* workModel() const { return model_; }

    // Reloads the list from its base table (load order), coming back to the line that was
    // current, at the same height on the screen, when keepPosition is set.
    void reload(bool keepPosition);

    // The current row's values into the panel's row variables; false (variables left as
    // they are) when the grid has no current row or the list is empty.
    bool readCurrentRow(WorkRow& variables) const;
    // Bookmark of the current row; -1 when none.
    qint64 currentBookmark() const;
    // Current row and column on the grid, -1 when none.
    int currentRowIndex() const;
    int currentColumnIndex() const;
    void setCurrentCell(int row, int column);

    // Moves to the row of a line and scrolls it back to the height `top` (viewport
    // pixels) it had; top below 0 only moves.
    void setBookmark(qint64 line, int top);

    // Column state the grid routines read.
    bool isColumnVisible(int column) const { return !isColumnHidden(column); }
    bool isColumnLocked(int column) const { return !model_ || model_->isColumnLocked(column); }
    void setColumnLocked(int column, bool locked) {
        if (model_) model_->setColumnLocked(column, locked);
    }

    // Tab and Shift+Tab move from cell to cell and wrap; Ctrl+Tab and Ctrl+Shift+Tab leave
    // the grid for the window's next or previous control (in a cell being edited too).
    static bool leavesGrid(const QKeyEvent& event);
    // Leaves the grid for the window's next control (the previous one when `back`), the cell
    // being edited written first. Ctrl+Tab does it, and Enter where the grid leaves on Enter.
    void leaveGrid(bool back);
    // Enter in the grid: false (the default) moves to the next cell as Tab does; true leaves
    // the grid for the window's next control. The panel's key handling reads it.
    bool enterLeaves() const { return enterLeaves_; }
    void setEnterLeaves(bool leaves) { enterLeaves_ = leaves; }

    // Twips per pixel of the screen.
    static constexpr int kTwipsPerPixel = 15;
    // Height of a grid row.
    static constexpr int kRowHeightTwips = 255;

signals:
    // F5: the panel's refresh (reload). When nothing is connected the grid reloads itself.
    void refreshRequested();
    // Before a header click re-sorts the list (the panel reads the current row first).
    void aboutToSort(int column);
    // The current cell moved.
    void currentCellChanged(qint64 previousBookmark, int previousColumn);
    // A click on a row confirms it (selection panels).
    void rowConfirmed();
    // A click on a cell, counted as the window system counts clicks: the click that ends a
    // double click is that double click, not one more click.
    void cellClicked(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void sortByHeader(int column);
    // Ctrl+Tab or Ctrl+Shift+Tab leaving the grid.
    void leaveGrid(const QKeyEvent& event);
    // Writes the cell being edited, if any, before the rows are replaced.
    void commitPendingEdit();
    WorkList* list_ = nullptr;
    WorkModel* model_ = nullptr;
    friend class WorkCellDelegate;
    QPointer<QWidget> editor_; // the cell editor last opened
    bool enterLeaves_ = false;
    bool doubleClickPress_ = false; // the button went down for a double click
};
