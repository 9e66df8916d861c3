#pragma once
// A list panel's rows: the work table, its load from the panel's base table (whole or a
// page of 100 rows at a time), the line numbers, the place kept across a reload and the
// header-click sorter.

#include "data/work_table.h"

#include <QObject>
#include <QVector>
#include <limits>

class WorkList;

// What a list panel gives its list: the walk over its base table.
class WorkListSource {
public:
    virtual ~WorkListSource() = default;
    // Positions the base table on its first candidate row (a reload); false when there is none.
    virtual bool rewind() = 0;
    // Handles the current base row: applies the panel's filters and, for a row that passes,
    // runs the panel's Load event, which adds it with WorkList::addRow. Then moves to the
    // next base row. False when the base table is at its end or the row left the panel's
    // key range: the load is complete.
    virtual bool step(WorkList& list) = 0;
    // The load stopped (complete, a page full, or the panel closing): the source lets go of
    // what it holds between loads (a read lock of the database), keeping its place.
    virtual void loadEnded() {}
    // The last rewind or step could not read the base table (the source told the user): the
    // rows it handed so far are not the whole list.
    virtual bool failed() const { return false; }
};

// The header-click sorter: remembers per column whether the next sort is descending.
class QZSUBOR {
public:
    void SubControl(int columnCount);
    // Sorts the work table by a column. Without an order the column alternates, ascending
    // first; order 0 sorts ascending, 1 descending. Always 0.
    int Reorder(WorkTable& table, int column, int order = -1);
    // True when the column's last sort was descending (for the header's indicator).
    bool lastWasDescending(int column) const;

private:
    QVector<bool> indexMade_;
    QVector<bool> descendingNext_;
};

class WorkList : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    static constexpr qint64 kEverything = std::numeric_limits<qint64>::max() / 4;
    // The rows beyond its first page that a list that loads the rest loads at once (none:
    // the first page is shown as soon as it is read), and the rows it then loads at a time
    // (some tens of milliseconds): the user's keys and clicks are handled between stretches.
    static constexpr qint64 kStretch = 0;
    static constexpr qint64 kLaterStretch = 100 * kPageSize;

    explicit WorkList(QList<WorkColumn> columns, QObject* parent = nullptr);
    ~WorkList() override;

    // Makes the work table (the panel's open). False when it could not be made: the user
    // has been told and the panel must close.
    bool open();
    // Drops the work table (the panel's unload).
    void close();

    // The base-table walk; a paged list stops after a page and goes on when the grid asks.
    void setSource(WorkListSource* source, bool paged);
    bool paged() const { return paged_; }
    // A paged list that loads the rest by itself: a reload loads the first stretch at once,
    // and the rows that follow are loaded a stretch at a time whenever the event loop runs, until
    // the base ends (loadCompleted), so that a long list shows its first page at once and
    // the user can work meanwhile. A reload, a sort or the close ends the stretch under way.
    void setLoadsTheRest(bool on) { loadsTheRest_ = on; }
    bool loadsTheRest() const { return loadsTheRest_ && paged_; }

    // Loads the work table. Mode 1 reloads from the start; modes 2 and 3 go on where the
    // last load stopped. A paged list stops once it holds the requested line plus a page.
    void load(int mode, qint64 requestedLine);
    // The Load event's append: the row gets the next line number. Returns its bookmark.
    qint64 addRow(const WorkRow& values);
    // Ends a load from inside the Load event (the panel's close flag).
    void requestClose() { closeRequested_ = true; }
    bool closeRequested() const { return closeRequested_; }

    qint64 lastLine() const { return lastLine_; }
    qint64 rowCount() const { return lastLine_ + 1; }
    bool endOfBase() const { return endOfBase_; }
    bool isEmpty() const { return empty_; }
    // The last reload, or a further load since, could not read its base table (the source
    // told the user): the rows loaded are not the whole list, and no more are loaded until
    // the next reload. An empty list that failed is not a list of nothing.
    bool loadFailed() const { return failed_; }

    // The place kept across a reload: the line to come back to (-1: none) and, after the
    // load, whether a row of that line was added and its bookmark.
    void keepLine(qint64 line);
    bool foundKeptLine() const { return found_; }
    qint64 keptBookmark() const { return keptBookmark_; }

    // Header click: sorts by a column (alternating) and renumbers the lines. False when
    // nothing was sorted (a Memo column, an empty list).
    bool sortByColumn(int column, int order = -1);
    const QZSUBOR& sorter() const { return sorter_; }

    WorkTable& table() { return table_; }
    const QList<WorkColumn>& columns() const { return table_.columns(); }

signals:
    // The rows were replaced (a reload from the start or a sort): views read them again.
    void rowsReplaced();
    // Rows were added at the end by a further load.
    void rowsAppended();
    // A load reached the end of the base: every row is loaded (never after a load that failed).
    void loadCompleted();

private:
    WorkTable table_;
    WorkListSource* source_ = nullptr;
    QZSUBOR sorter_;
    // Loads the next stretch of a list that loads the rest, when the event loop runs.
    void loadTheRestLater();

    bool paged_ = false;
    bool loadsTheRest_ = false;
    int loadNumber_ = 0; // each load, and the close, makes a stretch asked for earlier stale
    qint64 lastLine_ = -1;
    bool endOfBase_ = true;
    bool empty_ = true;
    bool failed_ = false;
    bool closeRequested_ = false;
    qint64 keptLine_ = -1;
    bool found_ = false;
    qint64 keptBookmark_ = -1;
};
