/*
 * Loads a list panel's work table from its source, whole or a page at a time, and sorts it on
 * header clicks. load runs the source's step loop inside one table transaction, with rows numbered
 * through addRow, then emits rowsReplaced for a reload (mode 1) or rowsAppended otherwise, and
 * loadCompleted once the base ended without failure. A list that loads the rest schedules its next
 * stretch through the event loop, and loadNumber_ makes that stretch stale after any later load or
 * the close. QZSUBOR keeps one direction flag per column, flipped on each sort.
 */
#include "ui/lists/work_list.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <algorithm>

namespace {
// The hourglass for the length of a load.
struct BusyCursor {
    BusyCursor() {
        // Only a QApplication has an override cursor to set; any other application type leaves the
        // cursor alone.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        // The same check as the constructor, so a restore only follows a set.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
    }
};
} // namespace

void QZSUBOR::SubControl(int columnCount) {
    // One flag more than there are columns, all false: SubControl(3) gives four flags, and each
    // column's first alternating sort is ascending.
    indexMade_ = QVector<bool>(columnCount + 1, false);
    descendingNext_ = QVector<bool>(columnCount + 1, false);
}

int QZSUBOR::Reorder(WorkTable& table, int column, int order) {
    if (column < 0 || column >= descendingNext_.size()) return 0;
    // An explicit order overwrites the stored flag even when the sort below is then skipped.
    if (order == 0 || order == 1) descendingNext_[column] = order == 1;
    if (table.rowCount() == 0 || column >= table.columns().size() ||
        table.columns()[column].type == WorkType::Memo)
        return 0;
    // The flag is flipped after use so clicks alternate: a fresh column sorts ascending and its
    // flag turns true, so the next click sorts descending.
    const bool descending = descendingNext_[column];
    descendingNext_[column] = !descending;
    if (table.reorder(column, descending)) indexMade_[column] = true;
    return 0;
}

bool QZSUBOR::lastWasDescending(int column) const {
    // After a sort the flag holds the opposite of the direction used, so false means the last sort
    // was descending.
    return column >= 0 && column < descendingNext_.size() && !descendingNext_[column];
}

WorkList::WorkList(QList<WorkColumn> columns, QObject* parent) : QObject(parent), table_(std::move(columns)) {
    sorter_.SubControl(int(table_.columns().size()));
}

WorkList::~WorkList() = default;

bool WorkList::open() {
    return table_.create();
}

void WorkList::close() {
    // Bumping loadNumber_ makes a stretch already scheduled do nothing when it runs.
    ++loadNumber_;
    endOfBase_ = true;
    table_.drop();
}

void WorkList::setSource(WorkListSource* source, bool paged) {
    source_ = source;
    paged_ = paged;
}

void WorkList::keepLine(qint64 line) {
    // The next load records the bookmark of the row whose line number equals `line`.
    keptLine_ = line;
    found_ = false;
    keptBookmark_ = -1;
}

qint64 WorkList::addRow(const WorkRow& values) {
    const qint64 bookmark = table_.append(lastLine_ + 1, values);
    if (bookmark < 0) return -1;
    ++lastLine_;
    if (keptLine_ >= 0 && keptLine_ == lastLine_) {
        found_ = true;
        keptBookmark_ = bookmark;
    }
    return bookmark;
}

void WorkList::load(int mode, qint64 requestedLine) {
    BusyCursor busy;
    ++loadNumber_;
    closeRequested_ = false;
    if (mode == 1) {
        lastLine_ = -1;
        endOfBase_ = false;
        empty_ = false;
        failed_ = false;
        table_.empty();
        // A missing source or table, or no first row, leaves an empty list; it counts as failed
        // only when the source itself reports a failed read.
        if (!source_ || !table_.exists() || !source_->rewind()) {
            endOfBase_ = true;
            empty_ = true;
            failed_ = source_ && table_.exists() && source_->failed();
        }
    }
    // A list that loads the rest loads its first page (and stretch) at once; the rest
    // follows from the event loop.
    if (mode == 1 && loadsTheRest_) requestedLine = std::max(requestedLine, kStretch);
    if (!endOfBase_) {
        const qint64 firstLine = lastLine_;
        bool baseEnded = false, pageFull = false;
        table_.inTransaction([&] {
            for (bool firstPass = true;; firstPass = false) {
                // The first pass always steps. Later, a paged load stops once the requested line
                // plus a page is held and more than a page came in: from firstLine -1 and
                // requestedLine 0, it stops at lastLine_ 100, that is 101 rows.
                if (paged_ && !firstPass && lastLine_ >= requestedLine + kPageSize &&
                    lastLine_ - firstLine > kPageSize) {
                    pageFull = true;
                    break;
                }
                if (!source_->step(*this)) {
                    baseEnded = true;
                    break;
                }
                if (closeRequested_) break;
            }
        });
        // Called however the loop ended, so the source lets go between loads.
        source_->loadEnded();
        // A base that could not be read ends the load: the rows loaded are not all.
        if (source_->failed()) failed_ = true;
        // A load that added nothing, without a full page or a close, is taken as the end of the
        // base.
        if (baseEnded || failed_ || (lastLine_ == firstLine && !pageFull && !closeRequested_))
            endOfBase_ = true;
        empty_ = lastLine_ < 0;
    }
    if (mode == 1)
        emit rowsReplaced();
    else
        emit rowsAppended();
    if (endOfBase_ && !failed_)
        emit loadCompleted();
    else if (loadsTheRest() && !closeRequested_)
        loadTheRestLater();
}

void WorkList::loadTheRestLater() {
    // The request goes kLaterStretch lines past the last one held, so each stretch adds about that
    // many rows plus a page.
    QTimer::singleShot(0, this, [this, number = loadNumber_] {
        if (number == loadNumber_ && !endOfBase_) load(2, lastLine_ + kLaterStretch);
    });
}

bool WorkList::sortByColumn(int column, int order) {
    if (lastLine_ < 0 || column < 0 || column >= columns().size() || columns()[column].type == WorkType::Memo)
        return false;
    // A paged list is sorted whole: rows not loaded yet would otherwise come after the
    // sorted ones, out of order.
    if (!endOfBase_) load(3, kEverything);
    sorter_.Reorder(table_, column, order);
    emit rowsReplaced();
    return true;
}
