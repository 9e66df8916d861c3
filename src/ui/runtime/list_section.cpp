#include "ui/runtime/list_section.h"

#include "core/messages.h"
#include "core/numbers.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "ui/lists/work_grid.h"
#include "ui/lists/work_list.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/filter_field.h"
#include "ui/runtime/main_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

// ---- Sources ---------------------------------------------------------------------------

namespace {

// A base table that cannot be read is a database failure, told as one through the error
// mapper: never an empty list without a word. Nothing for an empty table. True when told.
bool tellReadFailure(const db::Error& error) {
    if (!error) return false;
    int out = 0;
    QZ_LOCFU_MOD::HandleError(out, error);
    return true;
}

class CursorWalkSource : public WorkListSource {
public:
    CursorWalkSource(QString table, QString index, std::function<QVariantList()> from, QStringList fields,
                     std::function<bool(const db::Cursor&, WorkList&)> take)
        : table_(std::move(table)), index_(std::move(index)), from_(std::move(from)),
          fields_(std::move(fields)), take_(std::move(take)) {}

    bool rewind() override {
        failed_ = false;
        // Opened at the first load and kept; it holds no read lock between loads, and reads
        // only the fields of the list.
        if (!cursor_ && db::hasAppDb()) {
            cursor_ = std::make_unique<db::Cursor>(db::appDb(), table_, index_);
            if (cursor_->isOpen()) cursor_->readOnly(fields_);
        }
        if (!cursor_) return false;
        if (!cursor_->isOpen()) {
            failed_ = tellReadFailure(cursor_->error());
            cursor_.reset(); // the next load tries again
            return false;
        }
        const QVariantList key = from_ ? from_() : QVariantList();
        const bool first = key.isEmpty() ? cursor_->moveFirst() : cursor_->seekToWalk(key);
        if (!first) failed_ = tellReadFailure(cursor_->error());
        return first;
    }

    bool step(WorkList& list) override {
        if (!cursor_->hasRow() || !take_(*cursor_, list)) return false;
        if (!cursor_->moveNext()) failed_ = tellReadFailure(cursor_->error());
        return cursor_->hasRow();
    }

    bool failed() const override { return failed_; }

    // Between pages the list holds no read lock: the next page goes on from the place.
    void loadEnded() override {
        if (cursor_) cursor_->releaseRead();
    }

private:
    QString table_, index_;
    std::function<QVariantList()> from_;
    QStringList fields_;
    std::function<bool(const db::Cursor&, WorkList&)> take_;
    std::unique_ptr<db::Cursor> cursor_;
    bool failed_ = false;
};

// Loads in one pass whatever the paging: the statement is finished at the end of the load,
// so that the list holds no read lock while the user looks at it.
class QueryRowsSource : public WorkListSource {
public:
    QueryRowsSource(QString sql, std::function<QVariantList()> parameters,
                    std::function<void(const db::Statement&, WorkList&)> take)
        : sql_(std::move(sql)), parameters_(std::move(parameters)), take_(std::move(take)) {}

    bool rewind() override {
        query_.reset();
        failed_ = false;
        if (!db::hasAppDb()) return false;
        query_ = std::make_unique<db::Statement>(db::appDb(), sql_);
        if (parameters_) query_->bindAll(parameters_());
        return next();
    }

    bool step(WorkList& list) override {
        take_(*query_, list);
        return next();
    }

    bool failed() const override { return failed_; }

private:
    bool next() {
        if (query_ && query_->ok() && query_->next()) return true;
        if (query_) failed_ = tellReadFailure(query_->error());
        query_.reset();
        return false;
    }
    QString sql_;
    std::function<QVariantList()> parameters_;
    std::function<void(const db::Statement&, WorkList&)> take_;
    std::unique_ptr<db::Statement> query_;
    bool failed_ = false;
};

} // namespace

namespace list_sources {

std::unique_ptr<WorkListSource> cursorWalk(QString table, QString index, std::function<QVariantList()> from,
                                           QStringList fields,
                                           std::function<bool(const db::Cursor&, WorkList&)> take) {
    return std::make_unique<CursorWalkSource>(std::move(table), std::move(index), std::move(from),
                                              std::move(fields), std::move(take));
}

std::unique_ptr<WorkListSource> queryRows(QString sql, std::function<QVariantList()> parameters,
                                          std::function<void(const db::Statement&, WorkList&)> take) {
    return std::make_unique<QueryRowsSource>(std::move(sql), std::move(parameters), std::move(take));
}

} // namespace list_sources

// ---- The section -----------------------------------------------------------------------

ListSectionBase::ListSectionBase(QzPanel& panel, QString gridName, QList<WorkColumn> columns, bool paged,
                                 std::optional<RowCountField> rowCount,
                                 QList<std::pair<int, QString>> helpTopics, bool enterLeavesGrid)
    : PanelSection(panel), gridName_(std::move(gridName)), columns_(std::move(columns)), paged_(paged),
      rowCount_(std::move(rowCount)), helpTopics_(std::move(helpTopics)), enterLeavesGrid_(enterLeavesGrid) {}

ListSectionBase::~ListSectionBase() = default;

void ListSectionBase::setSource(std::unique_ptr<WorkListSource> source) {
    source_ = std::move(source);
}

void ListSectionBase::addAction(Action action) {
    // Its menu item under "A&cciones" (panels with the default menu) runs it too.
    if (!action.menu.isEmpty()) {
        const int i = int(actions_.size());
        addMenuAction(action.menu, [this, i] { runAction(actions_[i]); });
    }
    actions_.append(std::move(action));
}

void ListSectionBase::setLoadsTheRest(bool on, std::function<void()> loaded) {
    loadsTheRest_ = on;
    loaded_ = std::move(loaded);
}

bool ListSectionBase::createTable() {
    list_ = std::make_unique<WorkList>(columns_);
    if (!list_->open()) return false; // the user was told why the list has no table
    list_->setSource(source_.get(), paged_);
    // Every load ends with one of these: the count is written then, not row by row.
    if (rowCount_) {
        QObject::connect(list_.get(), &WorkList::rowsReplaced, list_.get(), [this] { showRowCount(); });
        QObject::connect(list_.get(), &WorkList::rowsAppended, list_.get(), [this] { showRowCount(); });
    }
    list_->setLoadsTheRest(loadsTheRest_);
    if (loaded_)
        QObject::connect(list_.get(), &WorkList::loadCompleted, list_.get(), [this] {
            if (!isClosing()) loaded_();
        });
    return true;
}

void ListSectionBase::showRowCount() {
    // Rows that could not be read are not counted as none: the count stays blank.
    if (auto* e = panel().findChild<QLineEdit*>(rowCount_->control))
        e->setText(loadFailed() ? QString()
                                : qz_stdfu_mod::FormatNumber(QzValue(rowCount()), rowCount_->picture));
}

void ListSectionBase::afterLoad() {
    grid_ = panel().findChild<WorkGrid*>(gridName_);
    // A name the control table does not have is a programming error.
    if (!grid_) qCritical("%s: no grid named %s", qPrintable(panel().panelName()), qPrintable(gridName_));
    Q_ASSERT(grid_);
    if (grid_) grid_->setEnterLeaves(enterLeavesGrid_);
    if (auto* filter = filterField_.isEmpty() ? nullptr : panel().findChild<QLineEdit*>(filterField_)) {
        filter_field::upperCaseAsTyped(filter);
        filter_field::watchFocus(
            filter, [this] { filterCurrent_ = true; }, [this] { leaveFilter(); });
    }
    for (int i = 0; i < actions_.size(); ++i) {
        const Action& a = actions_[i];
        if (auto* b = panel().findChild<QAbstractButton*>(a.button))
            QObject::connect(b, &QAbstractButton::clicked, b,
                             [this, i] { guarded([&] { runAction(actions_[i]); }); });
    }
}

void ListSectionBase::bind() {
    if (!grid_) return;
    grid_->setList(list_.get());
    if (styler_) {
        grid_->workModel()->setRowStyler([this](RowStyler& rows) {
            if (isClosing()) return;
            const RowStyle styles = styler_(rows.values());
            for (int c = 0; c < int(styles.size()); ++c) {
                const CellStyle& s = styles[size_t(c)];
                if (!s.isNone()) rows.setCellStyle(c, s.part1, s.part2, s.fore, s.back);
            }
        });
    }
    // A header click re-sorts the list: the current row is read first.
    QObject::connect(grid_, &WorkGrid::aboutToSort, grid_, [this] { readCurrentRow(); });
    // The current cell moved: the row variables and the display follow it.
    QObject::connect(grid_, &WorkGrid::currentCellChanged, grid_, [this] {
        if (isClosing() || isInitialising()) return;
        if (readCurrentRow()) showVariables();
    });
    // A double click confirms the row: the panel's Enter (a picker chooses it).
    QObject::connect(grid_, &QAbstractItemView::doubleClicked, grid_, [this] {
        if (!isClosing()) confirm();
    });
}

void ListSectionBase::reload(bool keepPlace) {
    if (!grid_ || !list_) return;
    grid_->reload(keepPlace);
    // From the top: the first row becomes current, in its first visible column.
    if (!keepPlace && !list_->isEmpty()) {
        int column = 0;
        while (column < columns_.size() && grid_->isColumnHidden(column))
            ++column;
        grid_->setCurrentCell(0, column);
    }
}

bool ListSectionBase::readFilter() {
    if (filterField_.isEmpty()) return false;
    return filter_field::readFilter(panel().findChild<QLineEdit*>(filterField_), filterText_);
}

void ListSectionBase::leaveFilter() {
    if (!filterCurrent_ || isClosing()) return;
    filterCurrent_ = false;
    if (!readFilter()) return;
    noteFilterChanged(filterKeepsPlace_);
    display();
}

void ListSectionBase::display() {
    if (filterField_.isEmpty()) return;
    if (auto* e = panel().findChild<QLineEdit*>(filterField_); e && !e->hasFocus()) e->setText(filterText_);
}

bool ListSectionBase::hasCurrentRow() const {
    return list_ && grid_ && !list_->isEmpty() && grid_->currentBookmark() >= 0;
}

qint64 ListSectionBase::rowCount() const {
    return list_ ? list_->rowCount() : 0;
}

bool ListSectionBase::loadFailed() const {
    return list_ && list_->loadFailed();
}

bool ListSectionBase::readCurrentRow() {
    if (!hasCurrentRow()) return false;
    WorkRow values;
    if (!grid_->readCurrentRow(values) || values.size() != size_t(columns_.size())) return false;
    setRowVariables(values);
    return true;
}

void ListSectionBase::renderRow() {
    if (!hasCurrentRow()) return; // an empty list has no row to write
    const int viewRow = grid_->currentRowIndex();
    const WorkRow values = rowVariables();
    if (styler_) {
        const RowStyle styles = styler_(values);
        for (int c = 0; c < int(styles.size()); ++c) {
            const CellStyle& s = styles[size_t(c)];
            if (!s.isNone()) grid_->workModel()->setCellStyle(viewRow, c, s.name(), s.fore, s.back);
        }
    }
    grid_->workModel()->rewriteRow(viewRow, values);
}

void ListSectionBase::stopLoading() {
    if (list_) list_->requestClose();
}

bool ListSectionBase::enter() {
    return choose();
}

bool ListSectionBase::choose() {
    if (!picker_ || !picking_.byEnter) return false;
    readChangedControl();
    if (readCurrentRow())
        pick();
    else if (picking_.emptyListCloses)
        requestClose();
    return true;
}

void ListSectionBase::pick() {
    if (picker_) picker_();
    requestClose();
}

QString ListSectionBase::helpTopic() const {
    if (!grid_) return {};
    const QWidget* focus = QApplication::focusWidget();
    if (focus != grid_ && !grid_->isAncestorOf(focus)) return {};
    const int column = grid_->currentColumnIndex();
    for (const auto& [c, topic] : helpTopics_)
        if (c == column) return topic;
    return {};
}

void ListSectionBase::close() {
    if (list_) list_->close();
}

// Runs under the handler guard (a button's click, a menu command).
void ListSectionBase::runAction(const Action& a) {
    [&] {
        readChangedControl();
        const bool hasRow = readCurrentRow();
        if (!hasRow && !a.onEmptyList) return;
        // A list that could not be read is no empty list: nothing is chosen from it, and no
        // condition is decided on its blank row. It is read again (a failure told once more),
        // and the user acts on what it then shows.
        if (!hasRow && loadFailed() && (a.picks || a.when)) return reloadNow(false);
        const auto endWithoutReload = [this] {
            renderRow();
            showVariables();
        };
        if (a.when && !a.when()) {
            if (!a.refusal.isEmpty()) Msg::box(a.refusal, Msg::OkOnly | Msg::Information);
            return endWithoutReload();
        }
        if (!a.question.isEmpty() &&
            Msg::box(a.question, Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes) {
            if (a.declinedReloads) return reloadNow(a.reload == Reload::KeepPlace);
            return endWithoutReload();
        }
        setWaiting(true);
        const CallWatch watch;
        const bool done = a.picks ? (pick(), false) : a.run();
        setWaiting(false);
        if (!panel().isLoaded() || QZ_DISP_MOD::ended()) return; // closed with the main window meanwhile
        // Back from the called panel or procedure: the list takes the focus again.
        MainForm* main = MainForm::instance();
        if (main && panel().subWindow() && panel().subWindow()->isEnabled() &&
            main->activePanel() != &panel())
            main->mdiArea()->setActiveSubWindow(panel().subWindow());
        // A call that only failed (told) changed nothing to show: a reload would tell it again.
        if (done && a.reload != Reload::None && !watch.onlyFailed())
            reloadNow(a.reload == Reload::KeepPlace);
        else
            endWithoutReload();
    }();
}
