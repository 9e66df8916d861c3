#include "ui/lists/work_grid.h"

#include "drawing/layout_key.h"

#include "ui/lists/grid_routines.h"
#include "ui/lists/number_fit.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

// Editors of the cells the user may change: number columns take only digits, ".", ","
// and "-"; every cell but a memo's takes no more characters than its column's length.
class WorkCellDelegate : public QStyledItemDelegate {
public:
    WorkCellDelegate(WorkGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        grid_->editor_ = editor;
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit || !grid_->list() || index.column() >= grid_->list()->columns().size()) return editor;
        const WorkColumn& column = grid_->list()->columns()[index.column()];
        if (column.type != WorkType::Memo && column.length > 0) edit->setMaxLength(column.length);
        if (column.type == WorkType::Int16 || column.type == WorkType::Int32 ||
            column.type == WorkType::Money) {
            static const QRegularExpression numeric(QStringLiteral("[0-9.,\\-]*"));
            edit->setValidator(new QRegularExpressionValidator(numeric, edit));
        }
        return editor;
    }

    // Ctrl+Tab in a cell being edited writes the cell and leaves the grid, as on the grid.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && WorkGrid::leavesGrid(*static_cast<QKeyEvent*>(event))) {
            grid_->leaveGrid(*static_cast<QKeyEvent*>(event));
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // A cell whose text fits on one line is drawn as the style draws it, the text straight
    // onto the page: the style would lay it out twice (to fit it, then to draw it); so is a
    // number made smaller to fit. Any other cell (a picture, a check, a text to wrap or to
    // cut short) is the style's.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        using F = QStyleOptionViewItem;
        const bool oneLine = (opt.features & ~(F::WrapText | F::Alternate)) == F::HasDisplay &&
                             !opt.text.contains(QChar::LineSeparator) && !opt.text.contains(u'\n') &&
                             !opt.text.isRightToLeft();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // A table shows a cell's text over the whole cell, so the style's text place is the
        // cell itself (asking the style would lay the text out once more to size it).
        const QRect textRect = !oneLine ? QRect()
                               : opt.showDecorationSelected
                                   ? opt.rect
                                   : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const QRect room = textRect.adjusted(margin, 0, -margin, 0);
        bool whole = oneLine && fitsAtAGlance(opt.font, opt.text, room.width(), widget);
        if (oneLine && !whole) {
            if (number_fit::isNumberText(opt.text)) {
                // A number is never cut: one too wide for its cell is drawn smaller (the
                // answer is kept, so a column of numbers is measured once).
                opt.font = number_fit::fittedFont(opt.font, opt.text, room.width(), widget);
                whole = true;
            } else {
                whole = QFontMetricsF(opt.font, widget).horizontalAdvance(opt.text) <= room.width();
            }
        }
        if (!whole) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        // The background and selection without the text (a cell neither selected nor
        // coloured has none), the text, then the focus frame over it, in the style's order.
        const QString text = opt.text;
        const bool focused = opt.state & QStyle::State_HasFocus;
        const bool enabled = opt.state & QStyle::State_Enabled;
        const bool selected = opt.state & QStyle::State_Selected;
        opt.text.clear();
        opt.state &= ~QStyle::State_HasFocus;
        if (selected || opt.backgroundBrush.style() != Qt::NoBrush)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QPalette::ColorGroup group = !enabled                             ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        painter->drawText(
            room, int(QStyle::visualAlignment(opt.direction, opt.displayAlignment)) | Qt::TextSingleLine,
            text);
        if (focused) {
            QStyleOptionFocusRect frame;
            frame.QStyleOption::operator=(opt);
            frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item | QStyle::State_HasFocus;
            frame.backgroundColor = opt.palette.color(enabled ? QPalette::Normal : QPalette::Disabled,
                                                      selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
        }
        painter->restore();
    }

private:
    // Whether a number or a date (digits, signs and separators) fits in `room` pixels of
    // `device` without being laid out: its length times the widest of those characters
    // does. Most cells of a list are numbers.
    bool fitsAtAGlance(const QFont& font, const QString& text, int room, const QPaintDevice* device) const {
        static constexpr QStringView kNumberChars = u"0123456789.,-+/: ";
        if (numberAdvance_ < 0 || !(font == numberFont_) || device != numberDevice_) {
            numberFont_ = font;
            numberDevice_ = device;
            const QFontMetricsF metrics(font, device);
            numberAdvance_ = 0;
            for (QChar c : kNumberChars)
                numberAdvance_ = std::max(numberAdvance_, metrics.horizontalAdvance(c));
        }
        return text.size() * numberAdvance_ + 1 <= room &&
               std::all_of(text.begin(), text.end(), [](QChar c) { return kNumberChars.contains(c); });
    }

    WorkGrid* grid_;
    mutable QFont numberFont_;
    mutable const QPaintDevice* numberDevice_ = nullptr;
    mutable qreal numberAdvance_ = -1; // not measured yet
};

// The grid's header. A section's size depends only on its caption, the header's font and
// style and whether sort indicators show; the view asks for it several times while a panel
// opens (each costs laying out the caption), so the sizes are kept for the program's life.
// No caption is cut: one wider than its section is drawn smaller, then narrower, until it
// fits, as the numbers of the cells are.
class WorkHeader : public QHeaderView {
public:
    explicit WorkHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        // Clickable as the table view's own header; every caption drawn plainly, the
        // current column's as any other (a bold caption would run past its section).
        setSectionsClickable(true);
        setHighlightSections(false);
        setTextElideMode(Qt::ElideNone); // a caption is made to fit, never shortened
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!model() || !rect.isValid()) return QHeaderView::paintSection(painter, rect, logicalIndex);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
            option.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                              : QStyleOptionHeader::SortUp;
        const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
        const QFont font = painter->font();
        const QFont fitted = number_fit::fittedFont(font, option.text, room, this);
        if (fitted == font) return QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->setFont(fitted);
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->setFont(font);
    }

    QSize sectionSizeFromContents(int logicalIndex) const override {
        if (!model()) return QHeaderView::sectionSizeFromContents(logicalIndex);
        ensurePolished();
        const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        TextLayoutKey key;
        key.text = caption;
        key.font = font();
        key.style = style();
        key.dpi = logicalDpiY();
        key.flags = isSortIndicatorShown();
        static QHash<TextLayoutKey, QSize> sizes;
        const auto found = sizes.constFind(key);
        if (found != sizes.constEnd()) return *found;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        sizes.insert(key, size);
        return size;
    }
};

WorkGrid::WorkGrid(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new WorkHeader(this));
    setItemDelegate(new WorkCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeightTwips / kTwipsPerPixel);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &WorkGrid::sortByHeader);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        emit rowConfirmed();
        if (!doubleClickPress_) emit cellClicked(index);
    });
}

void WorkGrid::mousePressEvent(QMouseEvent* event) {
    doubleClickPress_ = false;
    QTableView::mousePressEvent(event);
}

// The view may take the double click for a press (when the first click reloaded the rows):
// the flag is set once the view is through with it.
void WorkGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    doubleClickPress_ = true;
}

void WorkGrid::setList(WorkList* list) {
    list_ = list;
    auto* old = model_;
    QItemSelectionModel* oldSelection = selectionModel();
    model_ = new WorkModel(list, this);
    setModel(model_);
    delete oldSelection;
    delete old;
    const auto& columns = list->columns();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, columns[i].width <= 0);
        if (columns[i].width > 0) setColumnWidth(i, columns[i].width / kTwipsPerPixel);
    }
}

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
    commitPendingEdit();
    list_->keepLine(keepPosition ? line : -1);
    list_->load(1, keepPosition ? line : -1);
    horizontalHeader()->setSortIndicatorShown(false); // load order again
    if (!keepPosition) scrollToTop();
    if (keepPosition && list_->foundKeptLine()) {
        setCurrentIndex(model_->index(0, std::max(column, 0)));
        setBookmark(line, top);
    }
    list_->keepLine(-1);
}

void WorkGrid::setBookmark(qint64 line, int top) {
    model_->exposeTo(line);
    if (line < 0 || line >= model_->rowCount()) return;
    const int column = std::max(currentColumnIndex(), 0);
    setCurrentIndex(model_->index(int(line), column));
    if (top < 0) return;
    const int height = std::max(rowHeight(int(line)), 1);
    // Whole rows to scroll, halves to the even number.
    const double n = std::nearbyint(double(visualRect(currentIndex()).top() - top) / height);
    if (n != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + int(n));
}

void WorkGrid::commitPendingEdit() {
    if (state() != EditingState) return;
    if (!editor_) return;
    QWidget* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void WorkGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Without a current cell the grid starts on the first row, in its first editable column.
    if (model_ && !currentIndex().isValid() && model_->rowCount() > 0)
        setCurrentCell(0, QZ_AXFUN::FirstEditableColumn(*this).value_or(0));
}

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

bool WorkGrid::leavesGrid(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) &&
           (event.modifiers() & Qt::ControlModifier);
}

void WorkGrid::leaveGrid(bool back) {
    commitPendingEdit();
    // The window's own focus chain, past the grid's cell-to-cell Tab.
    QWidget::focusNextPrevChild(!back);
}

void WorkGrid::leaveGrid(const QKeyEvent& event) {
    leaveGrid(event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier));
}

void WorkGrid::keyPressEvent(QKeyEvent* event) {
    if (leavesGrid(*event)) {
        leaveGrid(*event);
        event->accept();
        return;
    }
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

QModelIndex WorkGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // A jump to the end shows the last row of the whole list, not of what is loaded.
    if (model_ && (action == MoveEnd || (action == MovePageDown && (modifiers & Qt::ControlModifier))))
        model_->fetchAll();
    return QTableView::moveCursor(action, modifiers);
}

void WorkGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    const qint64 previousBookmark = previous.isValid() && model_ ? model_->row(previous.row()).bookmark : -1;
    if (current.row() != previous.row() || current.column() != previous.column())
        emit currentCellChanged(previousBookmark, previous.isValid() ? previous.column() : -1);
}

void WorkGrid::sortByHeader(int column) {
    if (!list_) return;
    emit aboutToSort(column);
    if (!list_->sortByColumn(column)) return;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(
        column, list_->sorter().lastWasDescending(column) ? Qt::DescendingOrder : Qt::AscendingOrder);
}
