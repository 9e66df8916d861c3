/*
 * Helpers that the grid panels call to move the current cell among editable columns, give cells
 * and columns style sets, compare row bookmarks, export a grid to HTML and classify list controls.
 * The WorkGrid routines count a column as editable when it is visible and not locked, and find
 * columns through the scanners below, which give -1 for none. The IndexedGrid routines use
 * per-column input flags and give std::optional instead. Style changes go through the grid's
 * WorkModel and its GridStyleSets. The style routines and ExportHtml do nothing, or give a neutral
 * value, when the grid has no work model.
 */
#include "ui/lists/grid_routines.h"

#include "ui/lists/qzdcjet.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextStream>
#include <cmath>

namespace {

bool editable(const WorkGrid& grid, int column) {
    return grid.isColumnVisible(column) && !grid.isColumnLocked(column);
}

int columnCount(const WorkGrid& grid) {
    return grid.model() ? grid.model()->columnCount() : 0;
}

// The nearest editable column at or below `from`; -1 when none.
int editableAtOrBefore(const WorkGrid& grid, int from) {
    // Clamping to the last column lets callers pass any start. A negative start skips the loop and
    // gives -1, as when the current column is 0 and the caller passes -1.
    for (int c = std::min(from, columnCount(grid) - 1); c >= 0; --c)
        if (editable(grid, c)) return c;
    return -1;
}

int editableAtOrAfter(const WorkGrid& grid, int from) {
    // A negative start is raised to 0, and a grid with no model has count 0, so it gives -1.
    for (int c = std::max(from, 0); c < columnCount(grid); ++c)
        if (editable(grid, c)) return c;
    return -1;
}

void setColumn(WorkGrid& grid, int column) {
    // A grid with no current row (index -1) is moved to row 0 rather than being given -1.
    grid.setCurrentCell(std::max(grid.currentRowIndex(), 0), column);
}

bool inputColumn(const IndexedGrid& grid, int c) {
    return grid.colVisible(c) && grid.colAllowInput(c);
}

} // namespace

namespace QZ_AXFUN {

void SetCellStyle(WorkGrid& grid, int column, const QString& part1, const QString& part2, const QColor& fore,
                  const QColor& back) {
    if (grid.workModel())
        grid.workModel()->setCellStyle(grid.currentRowIndex(), column, part1 + part2, fore, back);
}

std::optional<int> FirstEditableColumn(const WorkGrid& grid) {
    const int c = editableAtOrAfter(grid, 0);
    return c < 0 ? std::nullopt : std::optional<int>(c);
}

bool IsFirstEditableColumn(const WorkGrid& grid) {
    // True when no editable column lies left of the current one. In column 0 the scan starts at -1
    // and gives -1 at once.
    return editableAtOrBefore(grid, grid.currentColumnIndex() - 1) < 0;
}

bool IsLastEditableColumn(const WorkGrid& grid) {
    return grid.currentColumnIndex() + 1 >= columnCount(grid) ||
           editableAtOrAfter(grid, grid.currentColumnIndex() + 1) < 0;
}

void SetEditableColumnBack(WorkGrid& grid, int column) {
    const int c = editableAtOrBefore(grid, column);
    // When no editable column lies at or before `column`, the grid moves to `column` itself, even
    // if it is locked or hidden.
    setColumn(grid, c < 0 ? column : c);
}

namespace {
// From the current column forwards past locked and hidden columns, up to the last one.
int forwardReach(const WorkGrid& grid) {
    // The scan stops at the last column even when that column is not editable, so callers must
    // test the result with editable(). Example: with 4 columns, current column 1 and columns 1 to
    // 3 locked, it gives 3.
    int c = std::max(grid.currentColumnIndex(), 0);
    while (c < columnCount(grid) - 1 && !editable(grid, c))
        ++c;
    return c;
}
} // namespace

void SetEditableColumnForward(WorkGrid& grid) {
    const int c = forwardReach(grid);
    if (c < columnCount(grid) && editable(grid, c)) setColumn(grid, c);
}

void LeaveReadOnlyColumn(WorkGrid& grid) {
    const int c = forwardReach(grid);
    if (c >= columnCount(grid) || !editable(grid, c)) return;
    // In column 0 the move is made by sending a Tab key press to the grid and processing pending
    // events at once, so the grid's own key handling advances the cell instead of a jump straight
    // to c.
    if (grid.currentColumnIndex() == 0) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &tab);
        QCoreApplication::processEvents();
    } else if (c != grid.currentColumnIndex()) {
        setColumn(grid, c);
    }
}

bool MovePreviousCell(WorkGrid& grid, int column) {
    const int before = editableAtOrBefore(grid, grid.currentColumnIndex() - 1);
    // An editable column before the current one, other than column 0, puts the grid on the column
    // just after it and keeps the row. Example: current column 4, editable column 2, result column
    // 3.
    if (before > 0) {
        setColumn(grid, before + 1);
        return false;
    }
    // In row 0 the view scrolls up one step, and the next check then gives false because there is
    // no earlier row. A row of -1 also ends there.
    if (grid.currentRowIndex() == 0)
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() - 1);
    if (grid.currentRowIndex() <= 0) return false;
    const int c = editableAtOrBefore(grid, column);
    // The grid goes to the previous row, at the last editable column at or before `column`. A
    // result of 0 is treated like none and keeps the current column.
    grid.setCurrentCell(grid.currentRowIndex() - 1, c > 0 ? c : std::max(grid.currentColumnIndex(), 0));
    return true;
}

void SetCellPicture(WorkGrid& grid, int column, const QString& pictureFile, int alignment) {
    WorkModel* model = grid.workModel();
    if (!model) return;
    // The set is named after the file name alone, so two files of the same name in different
    // folders share one set. add() is true only for a new set, so an existing set keeps its
    // picture and alignment.
    const QString name = QFileInfo(pictureFile).fileName();
    GridStyleSets& sets = model->styleSets();
    if (sets.add(name)) {
        GridStyleSet& set = sets.at(sets.indexOf(name));
        set.pictureAlignment = alignment;
        set.picture.load(pictureFile); // an unreadable file leaves no picture
    }
    const GridStyleSet& set = sets.at(sets.indexOf(name));
    model->setCellStyle(grid.currentRowIndex(), column, name, set.fore, set.back);
}

QString SkipReadOnlyGridColumn(const IndexedGrid& grid, int keyCode, int shift) {
    // Key code 9 is Tab. Any other key, or an updateable current column, gives an empty text.
    if (keyCode != 9 || grid.colUpdateable(grid.col())) return QString();
    return shift == -1 ? QStringLiteral("+{TAB}") : QStringLiteral("{TAB}");
}

std::optional<int> FirstInputColumn(const IndexedGrid& grid) {
    for (int c = 0; c < grid.cols(); ++c)
        if (inputColumn(grid, c)) return c;
    return std::nullopt;
}

std::optional<int> FindInputColumn(const IndexedGrid& grid, int direction) {
    // Directions 0 and 1 scan right from the current column and give nothing past the end.
    // Direction 2 or more scans left and falls back to the last column.
    if (direction < 2) {
        for (int c = std::max(grid.col(), 0); c < grid.cols(); ++c)
            if (inputColumn(grid, c)) return c;
        return std::nullopt;
    }
    for (int c = std::min(grid.col(), grid.cols() - 1); c >= 0; --c)
        if (inputColumn(grid, c)) return c;
    return grid.cols() - 1;
}

void MoveToCell(IndexedGrid& grid, qint32& row, int& column, int moveFlag, bool& busy, int direction) {
    // `busy` is set while the row changes, so any call made while it is true returns at once. Rows
    // beyond rows() fall back to the current row, while row == rows() is accepted.
    if (busy) return;
    if (row < 0 || row > grid.rows()) row = grid.row();
    if (grid.row() != row) {
        busy = true;
        // With moveFlag 0 or less the row is not moved even when it differs; only the column is
        // set below.
        if (moveFlag > 0) {
            grid.setCol(0);
            grid.setRow(row);
        }
        busy = false;
    }
    // An out-of-range column becomes the first input column (0 if none). A column that takes no
    // input is then replaced by the nearest input column in `direction`, or kept when none is
    // found.
    if (column < 0 || column >= grid.cols()) column = FirstInputColumn(grid).value_or(0);
    if (!grid.colAllowInput(column)) column = FindInputColumn(grid, direction).value_or(column);
    grid.setCol(column);
}

void NextGridCell(const IndexedGrid& grid, int mode, int columnA, int columnB, qint32 rowA, int columnC,
                  qint32 rowB, int& outColumn, qint32& outRow) {
    // Outside mode 1, or when columnB reaches a nonzero columnC, the result is the column before
    // columnC in row rowB. When columnC is 0 it is columnA in the row above rowB.
    if (mode != 1 || (columnB >= columnC && columnC != 0)) {
        outColumn = columnC == 0 ? columnA : columnC - 1;
        outRow = columnC == 0 ? rowB - 1 : rowB;
    } else {
        const std::optional<int> next = FindInputColumn(grid, 1);
        outColumn = next.value_or(-1);
        // Mode 1 keeps rowB when the next input column lies beyond columnB or the rows differ.
        // Otherwise it moves to the next row, at column 0 when that row is the grid's last.
        if (columnB < outColumn || rowA != rowB) {
            outRow = rowB;
        } else {
            outRow = rowB + 1;
            outColumn = grid.rows() == rowB + 1 ? 0 : FirstInputColumn(grid).value_or(-1);
        }
    }
    // Clamping covers rowB 0 with columnC 0, which would give row -1.
    if (outRow < 0) outRow = 0;
}

} // namespace QZ_AXFUN

namespace QZ_GRIDS {

bool ValueChanged(const QVariant& newBookmark, const QVariant& previousBookmark, qint32 newRow,
                  qint32 rememberedRow, int previousColumn) {
    // When either bookmark is missing, the row numbers decide, and row 0 with previous column -1
    // counts as a change even when the rows match. Otherwise the bookmarks are compared as text.
    if (newBookmark.isNull() || previousBookmark.isNull())
        return newRow != rememberedRow || (newRow == 0 && previousColumn == -1);
    return newBookmark.toString() != previousBookmark.toString();
}

void SetBookmark(WorkGrid& grid, qint64 line, int top) {
    grid.setBookmark(line, top);
}

int StyleSetIndex(WorkGrid& grid, const QString& name) {
    // Without a work model this gives 0, which cannot be told apart from the set at index 0.
    return grid.workModel() ? grid.workModel()->styleSets().indexOf(name) : 0;
}

namespace {
QString columnStyleName(int column) {
    // Example: column 3 gives " 3SC", with the leading space.
    return QStringLiteral(" %1SC").arg(column);
}
} // namespace

QVariant ColumnFontProperty(WorkGrid& grid, int column, int property) {
    WorkModel* model = grid.workModel();
    if (!model || model->columnStyle(column).isEmpty()) return {};
    GridStyleSets& sets = model->styleSets();
    const int i = sets.indexOf(model->columnStyle(column));
    // An index at or past count(), or a set with no font of its own, reads the grid's font
    // instead.
    const QFont font = i < sets.count() && sets.at(i).font ? *sets.at(i).font : grid.font();
    switch (property) {
    case 1:
        return font.family();
    case 2:
        return font.pointSizeF();
    case 3:
        return font.italic();
    case 4:
        return font.bold();
    case 5:
        return font.underline();
    case 6:
        return font.strikeOut();
    default:
        return {};
    }
}

void SetColumnFontProperty(WorkGrid& grid, int column, int property, const QVariant& value) {
    WorkModel* model = grid.workModel();
    if (!model) return;
    GridStyleSets& sets = model->styleSets();
    QString name = model->columnStyle(column);
    // A column with no style set gets one named after it, and the column is bound to that set at
    // the end, so later reads find it.
    if (name.isEmpty()) {
        name = columnStyleName(column);
        sets.add(name);
    }
    const int i = sets.indexOf(name);
    if (i < sets.count()) {
        // A set with no font starts from the grid's font, so only the changed property differs
        // from it. An unknown property still stores that font and binds the set.
        QFont font = sets.at(i).font.value_or(grid.font());
        switch (property) {
        case 1:
            font.setFamily(value.toString());
            break;
        case 2:
            font.setPointSizeF(value.toDouble());
            break;
        case 3:
            font.setItalic(value.toBool());
            break;
        case 4:
            font.setBold(value.toBool());
            break;
        case 5:
            font.setUnderline(value.toBool());
            break;
        case 6:
            font.setStrikeOut(value.toBool());
            break;
        default:
            break;
        }
        sets.at(i).font = font;
    }
    model->setColumnStyle(column, name);
}

void NextEditableCell(WorkGrid& grid, int& direction, int& outColumn, qint32& outRow,
                      const QList<int>& columnsToUnlock) {
    // The current column itself is included in both scans. A grid with no current column starts
    // from column 0.
    const int startColumn = std::max(grid.currentColumnIndex(), 0);
    outRow = grid.currentRowIndex();
    outColumn = -1;
    const int last = columnCount(grid) - 1;
    if (direction == 1) {
        outColumn = editableAtOrAfter(grid, startColumn);
        if (outColumn < 0) {
            // The grid's rows come from its work table: a row beyond them is never added,
            // but the columns named to be unlocked for the next row are.
            if (outRow >= grid.model()->rowCount())
                for (int c : columnsToUnlock)
                    grid.setColumnLocked(c, false);
            // This runs after the unlocking, so the unlocked columns count. The row still advances
            // when no column is editable, leaving outColumn -1.
            outColumn = editableAtOrAfter(grid, 0);
            ++outRow;
        }
    } else if (direction == 2) {
        outColumn = editableAtOrBefore(grid, startColumn);
        if (outColumn < 0) {
            if (outRow > 0) {
                outColumn = editableAtOrBefore(grid, last);
                --outRow;
            } else {
                // Row -1 marks that there is no earlier row; outColumn stays -1.
                outRow = -1;
            }
        }
    }
    // Any other direction leaves outColumn -1 and outRow as the current row. The reset happens in
    // every case.
    direction = 0;
}

void ClickZone(WorkGrid& grid, int& zone, double x, double y) {
    // Each twip value is rounded, divided by kTwipsPerPixel and rounded again. If it were 15, y
    // 1507.6 would become 1508 twips, then 100.53, then pixel 101.
    const int py = int(std::lround(std::lround(y) / double(WorkGrid::kTwipsPerPixel)));
    const int px = int(std::lround(std::lround(x) / double(WorkGrid::kTwipsPerPixel)));
    const int row = grid.rowAt(py), column = grid.columnAt(px);
    // A click below the last row (rowAt -1) leaves the zone as it is, and only a zone of 0 is ever
    // replaced.
    if (row < 0) return;
    if (row < grid.currentRowIndex() && zone == 0)
        zone = 3;
    else if (row == grid.currentRowIndex() && zone == 0 && column < grid.currentColumnIndex())
        zone = 2;
}

bool ExportHtml(WorkGrid& grid, const QString& fileName) {
    WorkModel* model = grid.workModel();
    QFile file(fileName);
    // Truncate replaces any existing file, and Text writes the platform's line endings for "\n".
    if (!model || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QTextStream out(&file);
    out << "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">\n<tr>";
    // Hidden columns are left out of both the header and the rows, so the cells line up, and all
    // texts are HTML-escaped.
    for (int c = 0; c < model->columnCount(); ++c)
        if (grid.isColumnVisible(c))
            out << "<th>" << model->headerData(c, Qt::Horizontal).toString().toHtmlEscaped() << "</th>";
    out << "</tr>\n";
    for (int r = 0; r < model->rowCount(); ++r) {
        out << "<tr>";
        for (int c = 0; c < model->columnCount(); ++c)
            if (grid.isColumnVisible(c))
                out << "<td>" << model->data(model->index(r, c)).toString().toHtmlEscaped() << "</td>";
        out << "</tr>\n";
    }
    out << "</table></body></html>\n";
    return out.status() == QTextStream::Ok;
}

void SetGridCharset(QObject*, qint32) {}

void SelectAllText(QWidget* control) {
    // A combo box counts only when it has a line edit; other widgets are left as they are.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setSelection(0, int(edit->text().size()));
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->selectAll();
}

} // namespace QZ_GRIDS

namespace QZDCTYPE_MOD {

void ControlKind(QObject* control, int& kind) {
    // The types are tested in this order, and a control matching none gets 0.
    if (qobject_cast<QComboBox*>(control))
        kind = 1;
    else if (qobject_cast<QListWidget*>(control))
        kind = 2;
    else if (qobject_cast<GridColumnList*>(control))
        kind = 3;
    else
        kind = 0;
}

} // namespace QZDCTYPE_MOD
