#pragma once
// The list panel base: a grid over a work table that a source fills, row by row, with the
// panel's typed row (row_columns.h). A list panel is its control table, its list setup, its
// rules (a file of its own, no widgets) and its handlers:
//
//     class WPADRON : public ListPanelOf<WPADRON, TaxpayerRow, qint16, qint16> {
//     public:
//         WPADRON()
//             : ListPanelOf(panelSetup("WPADRON", "Padron", {45, 360, 10005, 6030}, controls()),
//                           ListSetup<TaxpayerRow>{
//                               .grid = "ctrS9gs",
//                               .columns = taxpayerColumns(),
//                               .walk = CursorWalk<TaxpayerRow>{.table = "PADRON", .index = "IPADRON"},
//                               // or .query = QueryRows<TaxpayerRow>{.sql = "SELECT ... LIKE ?1",
//                               //     .parameters = [this] { return QVariantList{pattern_}; }},
//                               .rowCount = RowCountField{"edtQZVCantidad", "####0;-###0"},
//                               .styles = [](const TaxpayerRow& r) { return taxpayerStyles(r); },
//                               .helpTopics = {{3, "HLP_WPadron.htm"}},
//                               .actions = {
//                                   {.button = "Btn_nuevo", .menu = "Nuevo", .onEmptyList = true,
//                                    .reload = Reload::FromTop,
//                                    .run = [this](TaxpayerRow&) { return newTaxpayer(); }},
//                                   {.button = "Btn_modifica", .reload = Reload::KeepPlace,
//                                    .run = [this](TaxpayerRow& r) { return changeTaxpayer(r.number); }},
//                                   {.button = "Btn_borra",
//                                    .question = "Confirma la Eliminación?",
//                                    .run = [this](TaxpayerRow& r) { return deleteTaxpayer(r.number); }},
//                                   {.button = "Btn_elige", .run = PickRow{}},
//                               }}) {}
//     protected:
//         void startEvent() override {
//             if (arg<1>() == 1) list().pickWith([this](const TaxpayerRow& r) { arg<0>() = r.number; });
//         }
//     };
//
// What the section does for the panel:
// - Source: a walk over a base table on a named index (CursorWalk: a ">=" seek on `from`,
//   rows read into the typed row, `inRange` ends the walk at the key boundary, `passes`
//   filters), or the rows of a query with bound parameters (QueryRows). Each row that passes
//   runs `loadEvent` (totals, computed columns) and is added to the work table. A paged list
//   adds a page of 100 rows at a time as the user scrolls.
// - Grid: columns, widths and pictures from the row columns; header click sorts (the
//   current row read first); F5 reloads; a reload after an action keeps the current line at
//   its height on the screen (Reload::KeepPlace) or makes the first row current
//   (Reload::FromTop). Moving the current cell reads the row into the row variables.
// - Row count: the control named in `rowCount` shows the number of rows loaded, written
//   once when a load ends (a reload, a further page), never row by row; blank after a load
//   that could not read the base table.
// - Row colours: `styles` (the panel's rules, tested without widgets) gives each row's cell
//   styles; they are drawn as the grid reads the rows.
// - Actions, the common frame of every button: under the handler guard the changed control
//   and the current row are read; with no current row (an empty list) nothing happens, unless
//   the action runs `onEmptyList` too (one that needs no row: new, import, print); `when`
//   false: `refusal` is told (nothing when it is empty); `question` answered No: nothing more
//   (with `declinedReloads`, the list reloads as after the work); then `run` with the waiting
//   flag set (the panel refuses to close while a called panel runs). `run` answers whether
//   it did its work: then the list reloads as `reload` says, unless what it called only
//   failed (CallWatch: a failure told, nothing stored); otherwise the current row is written
//   back from the row variables.
// - A load that cannot read the base table is told once by the list (through the error
//   mapper) and leaves loadFailed() set until the next reload: what was loaded is not the
//   whole list, and the panel decides nothing from it as from an empty list. An action with
//   no current row on such a list that would choose the row or decide its condition on the
//   blank row reloads the list instead, and does nothing more.
// - An action with a `menu` caption is also that item under "A&cciones" of a panel with the
//   default menu (the caption joins the panel's action items).
// - Picker mode (pickWith): Enter, a double click on a row or the "confirm" command hands
//   the current row to the panel's function and closes the panel; an empty list does nothing
//   (or closes, choosing nothing, with `emptyListCloses`). An action whose `run` is PickRow
//   hands the row back the same way, within the frame of the actions; with `byEnter` false
//   only such an action chooses.
// - Help: F1 on a column named in `helpTopics` asks for help with that topic.
// - Name filter: the field named in `filter` turns the letters upper case as they are typed;
//   its text is read when the field is left, and by the changed controls (the panel's
//   ReadChangedControl) while it has the focus; a text that changed (trailing blanks aside)
//   reloads the list at the next refresh (the grid getting the focus runs one), listing only
//   the rows that pass the filter's rule, from the first row (with `keepsPlace`, back on the
//   line that was current, when the list still has it). The field shows the filter again
//   whenever it does not have the focus.
// - Keys in the grid: Enter moves to the next cell as Tab does; with `enterLeavesGrid`, to
//   the panel's next control.

#include "data/row_columns.h"
#include "ui/lists/grid_styles.h"
#include "ui/lists/work_list.h"
#include "ui/runtime/panel.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class WorkGrid;

// How a list goes on after an action that did its work.
enum class Reload {
    FromTop,   // reloaded; the first row becomes current
    KeepPlace, // reloaded; the row of the same line comes back, at the same height
    None,      // not reloaded; the current row is written back from the row variables
};

// Rows read from a base table in the order of one of its indexes.
template <class Row> struct CursorWalk {
    QString table;
    QString index;
    std::function<QVariantList()> from = {};      // key of the ">=" seek; none: from the first row
    std::function<bool(const Row&)> inRange = {}; // false: past the key range, the walk ends
    std::function<bool(const Row&)> passes = {};  // the panel's filters; none: every row
};

// Rows of a query, read in one pass: a SELECT whose columns carry the rows' field names,
// with "?" parameters bound from `parameters` at every reload.
template <class Row> struct QueryRows {
    QString sql;
    std::function<QVariantList()> parameters = {};
    std::function<bool(const Row&)> passes = {};
};

// One button (and menu action) of a list, with its conditions.
template <class Row> struct ListAction {
    QString button;                            // the button of the table that runs it
    QString menu = {};                         // its caption under "A&cciones"; empty: none
    bool onEmptyList = false;                  // runs also with no current row (an empty list)
    std::function<bool(const Row&)> when = {}; // the condition on the current row
    QString refusal = {};                      // told when the condition fails; empty: silence
    QString question = {};                     // asked first (Yes/No, No by default)
    bool declinedReloads = false;              // the question answered No reloads too, as `reload` says
    Reload reload = Reload::FromTop;           // after an action that did its work
    std::function<bool(Row&)> run = {};        // the action: true when it did its work (or PickRow)
};

// The `run` of an action that chooses the row of a picker list: the row goes back through
// the function given to pickWith and the panel closes.
struct PickRow {
    template <class Row> bool operator()(Row&) const { return false; }
};

// The name filter of a list: the entry field the user types it in, and the rule a row
// passes with the filter's text (upper case, as typed; empty: every row should pass).
template <class Row> struct ListFilter {
    QString control;
    std::function<bool(const Row&, const QString& filter)> passes;
    bool keepsPlace = false; // the reload of a changed filter comes back to the current line
};

// The control that shows the number of rows loaded, and the picture of that number.
struct RowCountField {
    QString control;
    QString picture;
};

// What chooses the row of a picker list.
struct Picking {
    bool byEnter = true;          // Enter, a double click and the confirm command; else only PickRow
    bool emptyListCloses = false; // Enter with no row closes the panel, choosing nothing
};

template <class Row> struct ListSetup {
    QString grid;                                    // the grid control of the table
    RowColumns<Row> columns;                         // the row's columns
    std::optional<CursorWalk<Row>> walk = {};        // the source: a walk over a base table...
    std::optional<QueryRows<Row>> query = {};        // ...or a query
    bool paged = false;                              // walks only: a page of 100 rows at a time
    bool loadsTheRest = false;                       // paged: the rest loads by itself (WorkList)
    std::optional<RowCountField> rowCount = {};      // the row count beside the list, if any
    std::optional<ListFilter<Row>> filter = {};      // the name filter above the list, if any
    bool enterLeavesGrid = false;                    // Enter in the grid: the next control, not cell
    std::function<void(Row&)> loadEvent = {};        // every row that passes, before it is added
    std::function<void()> loaded = {};               // every row loaded (after a reload's last stretch)
    std::function<RowStyle(const Row&)> styles = {}; // the row's cell styles (row colours)
    QList<std::pair<int, QString>> helpTopics = {};  // column, help topic
    QList<ListAction<Row>> actions = {};
};

// The untyped part of a list section (work list, grid, frame of the actions).
class ListSectionBase : public PanelSection {
public:
    WorkGrid* grid() const { return grid_; }
    WorkList* list() const { return list_.get(); }
    // True when the grid has a current row of a list that is not empty.
    bool hasCurrentRow() const;
    // The number of rows loaded.
    qint64 rowCount() const;
    // The last load could not read the base table (told by the list): the rows loaded, and
    // what the Load event gathered from them, are not the whole list, however few they are.
    bool loadFailed() const;
    // Reloads now (keeping the current line when `keepPlace`), as the refresh routine does.
    void reload(bool keepPlace) override;
    // The current grid row into the row variables; false (they keep their values) without
    // a current row.
    bool readCurrentRow();
    // Writes the row variables into the current grid row, with their colours.
    void renderRow();
    // Ends a load from inside the Load event.
    void stopLoading();
    // Picker mode: hands the current row back and closes as Enter does; false when the list
    // does not choose by Enter.
    bool choose();
    // The name filter as last read (upper case); empty when the list has none.
    const QString& filterText() const { return filterText_; }
    // Reads the filter field; true when its text changed (trailing blanks aside): the list
    // wants a reload.
    bool readFilter();

protected:
    ListSectionBase(QzPanel& panel, QString gridName, QList<WorkColumn> columns, bool paged,
                    std::optional<RowCountField> rowCount, QList<std::pair<int, QString>> helpTopics,
                    bool enterLeavesGrid);
    // A paged list that loads the rest by itself; `loaded` runs each time every row is.
    void setLoadsTheRest(bool on, std::function<void()> loaded);
    ~ListSectionBase() override;

    struct Action {
        QString button, menu;
        bool onEmptyList = false;
        std::function<bool()> when;
        QString refusal, question;
        bool declinedReloads = false;
        Reload reload = Reload::FromTop;
        bool picks = false;
        std::function<bool()> run;
    };
    void addAction(Action action);
    void setSource(std::unique_ptr<WorkListSource> source);
    void setStyler(std::function<RowStyle(const WorkRow&)> styler) { styler_ = std::move(styler); }
    void setPicker(std::function<void()> handBack, Picking how) {
        picker_ = std::move(handBack);
        picking_ = how;
    }
    bool isPicker() const { return bool(picker_); }
    void setFilterField(QString control, bool keepsPlace) {
        filterField_ = std::move(control);
        filterKeepsPlace_ = keepsPlace;
    }

    // The typed row variables.
    virtual void setRowVariables(const WorkRow& values) = 0;
    virtual WorkRow rowVariables() const = 0;
    virtual void clearRowVariables() = 0;

    void afterLoad() override;
    bool createTable() override;
    void bind() override;
    void readRow() override { readCurrentRow(); }
    // The filter, while it is the current field (it has the focus).
    void readChanged() override {
        if (filterCurrent_ && readFilter()) noteFilterChanged(filterKeepsPlace_);
    }
    void blank() override { clearRowVariables(); }
    void display() override;
    bool enter() override;
    QString helpTopic() const override;
    void close() override;

private:
    void runAction(const Action& action);
    // The filter field left: read, no longer the current field, shown again.
    void leaveFilter();
    void pick();
    void showRowCount();
    QString gridName_;
    QList<WorkColumn> columns_;
    bool paged_;
    std::optional<RowCountField> rowCount_;
    QList<std::pair<int, QString>> helpTopics_;
    QList<Action> actions_;
    std::unique_ptr<WorkListSource> source_;
    std::unique_ptr<WorkList> list_;
    WorkGrid* grid_ = nullptr;
    std::function<RowStyle(const WorkRow&)> styler_;
    std::function<void()> picker_;
    Picking picking_;
    bool loadsTheRest_ = false;
    std::function<void()> loaded_;
    QString filterField_;
    bool filterKeepsPlace_ = false;
    QString filterText_;
    bool filterCurrent_ = false; // the filter field has the focus
    bool enterLeavesGrid_ = false;
};

namespace list_sources {
// The sources of a list, untyped: the typed part reads each base row into the panel's row,
// applies the range and the filters and runs the Load event. Made by ListSection.
// `take` reads the cursor's current row; false when it lies past the walk's key range. The
// walk reads only `fields` of the table (db::Cursor::readOnly).
std::unique_ptr<WorkListSource> cursorWalk(QString table, QString index, std::function<QVariantList()> from,
                                           QStringList fields,
                                           std::function<bool(const db::Cursor&, WorkList&)> take);
std::unique_ptr<WorkListSource> queryRows(QString sql, std::function<QVariantList()> parameters,
                                          std::function<void(const db::Statement&, WorkList&)> step);
} // namespace list_sources

template <class Row> class ListSection : public ListSectionBase {
public:
    ListSection(QzPanel& panel, ListSetup<Row> setup)
        : ListSectionBase(panel, setup.grid, setup.columns.workColumns(), setup.paged, setup.rowCount,
                          setup.helpTopics, setup.enterLeavesGrid),
          columns_(std::move(setup.columns)), loadEvent_(std::move(setup.loadEvent)) {
        setLoadsTheRest(setup.loadsTheRest, std::move(setup.loaded));
        if (setup.filter) {
            setFilterField(setup.filter->control, setup.filter->keepsPlace);
            filter_ = std::move(setup.filter->passes);
        }
        if (setup.walk) {
            CursorWalk<Row> w = *setup.walk;
            setSource(list_sources::cursorWalk(w.table, w.index, w.from, columns_.baseFields(),
                                               [this, w](const db::Cursor& c, WorkList& list) {
                                                   Row r{};
                                                   columns_.readFrom(c, placesIn(c), r);
                                                   if (w.inRange && !w.inRange(r)) return false;
                                                   keep(r, w.passes, list);
                                                   return true;
                                               }));
        } else if (setup.query) {
            QueryRows<Row> q = *setup.query;
            setSource(list_sources::queryRows(q.sql, q.parameters,
                                              [this, q](const db::Statement& s, WorkList& list) {
                                                  Row r{};
                                                  columns_.readFrom(s, placesIn(s), r);
                                                  keep(r, q.passes, list);
                                              }));
        }
        if (setup.styles)
            setStyler([this, styles = setup.styles](const WorkRow& v) { return styles(columns_.toRow(v)); });
        for (const ListAction<Row>& a : setup.actions) {
            const bool picks = a.run && a.run.template target<PickRow>();
            Action untyped{a.button,          a.menu,   a.onEmptyList, {}, a.refusal, a.question,
                           a.declinedReloads, a.reload, picks,         {}};
            if (a.when) untyped.when = [this, when = a.when] { return when(row_); };
            untyped.run = [this, run = a.run] { return run ? run(row_) : false; };
            addAction(std::move(untyped));
        }
    }

    // The row variables: the current row as the last action or cell move read it (blank
    // after a reload).
    const Row& row() const { return row_; }
    Row& row() { return row_; }
    const RowColumns<Row>& columns() const { return columns_; }

    // Picker mode: the chosen row goes to `handBack`, then the panel closes.
    void pickWith(std::function<void(const Row&)> handBack, Picking how = {}) {
        setPicker([this, handBack = std::move(handBack)] { handBack(row_); }, how);
    }
    using ListSectionBase::isPicker;

protected:
    void setRowVariables(const WorkRow& values) override { row_ = columns_.toRow(values); }
    WorkRow rowVariables() const override { return columns_.toWorkRow(row_); }
    void clearRowVariables() override { row_ = Row{}; }

private:
    void keep(Row& r, const std::function<bool(const Row&)>& passes, WorkList& list);
    // The places of the columns in the source's rows, found at its first row: the source
    // reads one table, or one query, for the section's life.
    template <class Source> const std::vector<int>& placesIn(const Source& source) {
        if (places_.empty()) places_ = columns_.placesIn(source);
        return places_;
    }

    RowColumns<Row> columns_;
    std::vector<int> places_;
    std::function<void(Row&)> loadEvent_;
    std::function<bool(const Row&, const QString&)> filter_;
    Row row_{};
};

template <class Row>
void ListSection<Row>::keep(Row& r, const std::function<bool(const Row&)>& passes, WorkList& list) {
    if (passes && !passes(r)) return;
    if (filter_ && !filter_(r, filterText())) return;
    if (loadEvent_) loadEvent_(r);
    // The Load event asked the panel to close: the load ends at once.
    if (isClosing()) return list.requestClose();
    list.addRow(columns_.toWorkRow(r));
}

// A panel whose body is a list: QzPanelOf with one ListSection, list().
template <class Derived, class Row, class... Args> class ListPanelOf : public QzPanelOf<Derived, Args...> {
protected:
    ListPanelOf(PanelSetup setup, ListSetup<Row> list)
        : QzPanelOf<Derived, Args...>(std::move(setup)), list_(*this, std::move(list)) {}
    ListSection<Row>& list() { return list_; }
    const ListSection<Row>& list() const { return list_; }

private:
    ListSection<Row> list_;
};
