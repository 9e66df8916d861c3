#pragma once
// Small routines around the grids: editable columns, moving the current cell, cell and
// column styles, telling whether the current row changed, and what kind of list control
// a control is.

#include "ui/lists/work_grid.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// A grid addressed by column index with per-column input flags (no list panel has one;
// the routines below serve any that a panel builds).
class IndexedGrid {
public:
    virtual ~IndexedGrid() = default;
    virtual int col() const = 0;
    virtual void setCol(int column) = 0;
    virtual qint32 row() const = 0;
    virtual void setRow(qint32 row) = 0;
    virtual qint32 rows() const = 0;
    virtual int cols() const = 0;
    virtual bool colVisible(int column) const = 0;
    virtual bool colAllowInput(int column) const = 0;
    virtual bool colUpdateable(int column) const = 0;
};

namespace QZ_AXFUN {
// Gives the cell of `column` in the current row the style set part1 + part2, made with
// the colours on its first use (an existing set keeps its colours). Rows being drawn are
// coloured through WorkModel::setRowStyler.
void SetCellStyle(WorkGrid& grid, int column, const QString& part1, const QString& part2, const QColor& fore,
                  const QColor& back);
// The first visible, unlocked column; nothing when there is none.
std::optional<int> FirstEditableColumn(const WorkGrid& grid);
bool IsFirstEditableColumn(const WorkGrid& grid);
bool IsLastEditableColumn(const WorkGrid& grid);
void SetEditableColumnBack(WorkGrid& grid, int column);
void SetEditableColumnForward(WorkGrid& grid);
void LeaveReadOnlyColumn(WorkGrid& grid);
bool MovePreviousCell(WorkGrid& grid, int column);
// As SetCellStyle with a style set named after the picture file; a new one gets the
// picture (a file that cannot be read leaves it without one) and its alignment.
void SetCellPicture(WorkGrid& grid, int column, const QString& pictureFile, int alignment);

// The indexed-column grid.
// The key text to send for a key typed in a read-only column: "{TAB}" or "+{TAB}" for Tab
// (shift flag -1), empty otherwise.
QString SkipReadOnlyGridColumn(const IndexedGrid& grid, int keyCode, int shift);
std::optional<int> FirstInputColumn(const IndexedGrid& grid);
std::optional<int> FindInputColumn(const IndexedGrid& grid, int direction);
void MoveToCell(IndexedGrid& grid, qint32& row, int& column, int moveFlag, bool& busy, int direction);
void NextGridCell(const IndexedGrid& grid, int mode, int columnA, int columnB, qint32 rowA, int columnC,
                  qint32 rowB, int& outColumn, qint32& outRow);
} // namespace QZ_AXFUN

namespace QZ_GRIDS {
// Whether the selected row really changed. A bookmark is null when the QVariant is.
bool ValueChanged(const QVariant& newBookmark, const QVariant& previousBookmark, qint32 newRow,
                  qint32 rememberedRow, int previousColumn);
// Moves the grid to the row of a line and scrolls it back to the height it had.
void SetBookmark(WorkGrid& grid, qint64 line, int top);
int StyleSetIndex(WorkGrid& grid, const QString& name);
// Font properties of a column's style set: 1 name, 2 size, 3 italic, 4 bold,
// 5 underline, 6 strike-through.
QVariant ColumnFontProperty(WorkGrid& grid, int column, int property);
void SetColumnFontProperty(WorkGrid& grid, int column, int property, const QVariant& value);
// The next (direction 1) or previous (2) editable cell from the current one; out column -1
// when there is none. The direction is reset to 0.
void NextEditableCell(WorkGrid& grid, int& direction, int& outColumn, qint32& outRow,
                      const QList<int>& columnsToUnlock);
// Zone of a click at x, y (twips): 3 on a row above the current one, 2 left of the current
// cell in the current row; otherwise unchanged.
void ClickZone(WorkGrid& grid, int& zone, double x, double y);
// Writes the grid's loaded rows (visible columns) to an HTML file; false when it cannot.
bool ExportHtml(WorkGrid& grid, const QString& fileName);
// Texts are Unicode throughout: the character set needs no change. Kept for callers.
void SetGridCharset(QObject* control, qint32 charset);
// Selects the whole text of an entry control.
void SelectAllText(QWidget* control);
} // namespace QZ_GRIDS

namespace QZDCTYPE_MOD {
// 1 combo box, 2 list box, 3 a grid column's value list, 0 anything else.
void ControlKind(QObject* control, int& kind);
} // namespace QZDCTYPE_MOD
