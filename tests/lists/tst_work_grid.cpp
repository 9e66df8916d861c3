// The list machinery: loading and paging, sorting, reload keeping the place, row
// variables, cell styles and the grid routines, on a grid shown offscreen.
#include "data/work_database.h"
#include "list_fixture.h"
#include "support/golden.h"
#include "ui/lists/grid_routines.h"
#include "ui/lists/work_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Reads column 0 of every row the model currently has loaded, which on a paged list may not be
// every row.
QStringList shownNames(WorkGrid& grid) {
    QStringList names;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        names << grid.model()->index(r, 0).data().toString();
    return names;
}
} // namespace

// Exercises the list, the model and the grid together on an offscreen widget, plus the free grid
// and pattern routines.
class TstWorkGrid : public QObject {
    Q_OBJECT
    QTemporaryDir temp_;

    // A shown grid over a list of `rows`, paged or not.
    struct Fixture {
        // The members are built in this order and destroyed in reverse, so the grid goes before
        // the list it shows and the list before the source it reads.
        VectorSource source;
        WorkList list{fixtureColumns()};
        WorkGrid grid;
        Fixture(std::vector<BaseRow> rows, bool paged) {
            source.rows = std::move(rows);
            list.setSource(&source, paged);
            // The list must be open before the grid is given it.
            bool opened = list.open();
            Q_ASSERT(opened);
            // Q_ASSERT vanishes in release builds; Q_UNUSED keeps the variable from being reported
            // as unused there.
            Q_UNUSED(opened);
            grid.setList(&list);
            grid.resize(600, 300);
            grid.show();
            // The load runs after the grid is bound and shown, so the view sees the rows arrive.
            list.load(1, -1);
        }
    };

private slots:
    // Set once for the whole class; every test shares one work database.
    void initTestCase() { qputenv("TEMP", temp_.path().toUtf8()); }
    void cleanupTestCase() { WorkDatabase::instance().close(); }

    void pagedListLoadsAPageAndMoreOnDemand() {
        Fixture f(numberedRows(250), true);
        QCOMPARE(f.list.lastLine(), 100); // lines 0 to 100
        QVERIFY(!f.list.endOfBase());
        QCOMPARE(f.grid.model()->rowCount(), 100);
        // Asking near the end of what is loaded loads at least a page more.
        f.grid.workModel()->fetchMore(QModelIndex());
        QVERIFY(f.list.lastLine() >= 201);
        QCOMPARE(f.grid.model()->rowCount(), 200);
        // A jump to the end loads everything that is left.
        f.grid.setFocus();
        f.grid.setCurrentCell(0, 0);
        // Ctrl+End loads everything left and moves to the last row.
        QTest::keyClick(&f.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.list.lastLine(), 249);
        QVERIFY(f.list.endOfBase());
        QCOMPARE(f.grid.currentRowIndex(), 249);
        QCOMPARE(f.grid.model()->index(249, 0).data().toString(), QStringLiteral("Fila 00249"));
        // Every base row was read exactly once across the three loads.
        QCOMPARE(f.source.visited, 250);
    }

    void aListThatLoadsTheRestShowsItsFirstPageFirst() {
        VectorSource source;
        source.rows = numberedRows(9000);
        WorkList list(fixtureColumns());
        list.setSource(&source, true);
        list.setLoadsTheRest(true);
        QVERIFY(list.open());
        QSignalSpy completed(&list, &WorkList::loadCompleted);
        list.load(1, -1);
        // The first stretch and one page are loaded before load() returns; the rest waits for the
        // event loop.
        QCOMPARE(list.lastLine(), WorkList::kStretch + 100); // the first stretch at once
        QVERIFY(!list.endOfBase());
        QCOMPARE(completed.count(), 0);
        // The rest comes a stretch at a time from the event loop, every row once, in order.
        QTRY_VERIFY(list.endOfBase());
        QCOMPARE(completed.count(), 1);
        QCOMPARE(list.lastLine(), 8999);
        QCOMPARE(source.visited, 9000);
        // The last line holds the last row, so no row was skipped or repeated.
        QCOMPARE(work::toInt(list.table().readLines(8999, 1).at(0).values[1]), 8999);
        // A reload in the middle of the rest starts again: the stretch asked for before
        // adds nothing to the new load.
        list.load(1, -1);
        // One queued stretch of the first reload runs before the second reload starts over; it
        // must not add to the new load.
        QCoreApplication::processEvents();
        list.load(1, -1);
        QTRY_VERIFY(list.endOfBase());
        QCOMPARE(list.lastLine(), 8999);
        // Each load that reaches the end signals once: here one for the first load and one for the
        // last reload.
        QCOMPARE(completed.count(), 2);
        // Nothing more is loaded once the list is closed.
        list.load(1, -1);
        // Closing straight after starting a load must stop the stretches already queued.
        list.close();
        const int visited = source.visited;
        QCoreApplication::processEvents();
        QCOMPARE(source.visited, visited);
    }

    void wholeListLoadsInOnePass() {
        Fixture f(numberedRows(250), false);
        QCOMPARE(f.list.lastLine(), 249);
        QVERIFY(f.list.endOfBase());
        // The view still takes the rows a page at a time as it scrolls.
        QCOMPARE(f.grid.model()->rowCount(), 100);
        QVERIFY(f.grid.model()->canFetchMore(QModelIndex()));
        f.grid.scrollToBottom();
        // Scrolling to the bottom makes the view ask for more, which can arrive from the event
        // loop.
        QTRY_VERIFY(f.grid.model()->rowCount() > 100);
    }

    void emptyListShowsNothing() {
        Fixture f({}, true);
        QVERIFY(f.list.isEmpty());
        QVERIFY(f.list.endOfBase());
        QCOMPARE(f.grid.model()->rowCount(), 0);
        QVERIFY(!f.grid.model()->canFetchMore(QModelIndex()));
        WorkRow vars{QStringLiteral("kept")};
        // With no current row the read fails and leaves the variables as they were.
        QVERIFY(!f.grid.readCurrentRow(vars));
        QCOMPARE(work::toText(vars[0]), QStringLiteral("kept"));
        QVERIFY(!f.list.sortByColumn(0)); // a sort on an empty list does nothing
    }

    void filterAndCloseRequestLimitTheLoad() {
        Fixture f({{QStringLiteral("axb1"), 1, 0, {}},
                   {QStringLiteral("ab"), 2, 0, {}},
                   {QStringLiteral("ZAQBQ"), 3, 0, {}},
                   {QStringLiteral("a_b  "), 4, 0, {}}},
                  false);
        // In the filter "_" stands for one character and "%" for any run, matched anywhere in the
        // name and regardless of case: "ZAQBQ" passes on "AQB", and "ab" fails because nothing
        // stands between a and b.
        f.source.nameFilter = QStringLiteral("a_b%");
        f.grid.reload(false);
        QCOMPARE(shownNames(f.grid), (QStringList{"axb1", "ZAQBQ", "a_b  "}));
        f.source.nameFilter.clear();
        f.source.closeAtLine = 1;
        f.list.load(1, -1);
        QCOMPARE(f.list.lastLine(), 1);
        QVERIFY(f.list.closeRequested());
    }

    void headerClicksAlternatePerColumn() {
        // Column 1 gets i % 3: oso 0, Árbol 1, nube 2, zorro 0, ñandú 1, abeja 2, Nube 0.
        const QStringList loadOrder{"oso", "Árbol", "nube", "zorro", "ñandú", "abeja", "Nube"};
        std::vector<BaseRow> rows;
        for (int i = 0; i < loadOrder.size(); ++i)
            rows.push_back({loadOrder[i], qint64(i % 3), 0, {}});
        Fixture f(rows, false);
        auto click = [&](int column) {
            f.grid.horizontalHeader()->sectionClicked(column);
            return shownNames(f.grid);
        };
        // Spanish reading order, case-insensitive; equal names keep their load order.
        const QStringList ascending{"abeja", "Árbol", "nube", "Nube", "ñandú", "oso", "zorro"};
        QCOMPARE(click(0), ascending);
        // Descending is the exact reverse, so "Nube" now comes before "nube".
        QCOMPARE(click(0), (QStringList{"zorro", "oso", "ñandú", "Nube", "nube", "Árbol", "abeja"}));
        QCOMPARE(click(0), ascending);
        // Another column starts ascending; equal numbers keep their load order.
        QCOMPARE(click(1), (QStringList{"oso", "zorro", "Nube", "Árbol", "ñandú", "nube", "abeja"}));
        // F5 with nobody listening: the grid reloads itself, back to load order.
        f.grid.setFocus();
        // F5 reloads in load order and clears the sort shown, but the header still remembers each
        // column's next direction.
        QTest::keyClick(&f.grid, Qt::Key_F5);
        QCOMPARE(shownNames(f.grid), loadOrder);
        // The name column goes on alternating where it was: descending now.
        QCOMPARE(click(0).first(), QStringLiteral("zorro"));
        // F5 with a panel listening asks the panel.
        QSignalSpy refresh(&f.grid, &WorkGrid::refreshRequested);
        // A connected spy counts as a listener, so F5 emits refreshRequested instead.
        QTest::keyClick(&f.grid, Qt::Key_F5);
        QCOMPARE(refresh.count(), 1);
    }

    void sortOfAPagedListSortsEveryRow() {
        Fixture f(numberedRows(250), true);
        f.grid.horizontalHeader()->sectionClicked(1);
        // Sorting a paged list first loads every row, so the top row is the largest of all 250 and
        // not only of the loaded page.
        f.grid.horizontalHeader()->sectionClicked(1); // descending
        QCOMPARE(f.list.lastLine(), 249);
        QCOMPARE(f.grid.model()->index(0, 1).data().toString(), QStringLiteral("249"));
    }

    void reloadKeepsTheLineAndItsPlaceOnScreen() {
        Fixture f(numberedRows(250), true);
        f.grid.setCurrentCell(150, 1);
        f.grid.scrollTo(f.grid.currentIndex(), QAbstractItemView::PositionAtCenter);
        const int top = f.grid.visualRect(f.grid.currentIndex()).top();
        // The row before the current one leaves the base table: the same line (the same
        // place in the list) stays current, at the same height.
        f.source.rows.erase(f.source.rows.begin() + 10);
        f.grid.reload(true);
        QCOMPARE(f.grid.currentRowIndex(), 150);
        QCOMPARE(f.grid.currentColumnIndex(), 1);
        QCOMPARE(f.grid.visualRect(f.grid.currentIndex()).top(), top);
        QCOMPARE(f.grid.currentIndex().data().toString(), QStringLiteral("151"));
        // Without keeping the place the list starts again at its top.
        f.grid.reload(false);
        QCOMPARE(f.grid.verticalScrollBar()->value(), 0);
        // The reload without keeping the place loads only one page again.
        QCOMPARE(f.list.lastLine(), 100);
    }

    void currentRowFillsTheRowVariables() {
        Fixture f(numberedRows(5), false);
        // Row 3 of the numbered rows is "Fila 00003", the number 3, raw money 3000 and 2024-01-04.
        f.grid.setCurrentCell(3, 0);
        WorkRow vars;
        QVERIFY(f.grid.readCurrentRow(vars));
        QCOMPARE(work::toText(vars[0]), QStringLiteral("Fila 00003"));
        QCOMPARE(work::toInt(vars[1]), 3);
        QCOMPARE(work::toMoney(vars[2]).raw(), 3000);
        QCOMPARE(work::toDate(vars[3]), QzDate::fromYmd(2024, 1, 4));
        // Raw 3000 shows as 0.30 at two decimals.
        QCOMPARE(f.grid.model()->index(3, 2).data().toString(), QStringLiteral("0.30"));
        QCOMPARE(f.grid.model()->index(3, 3).data().toString(), QStringLiteral("04/01/2024"));
        // The one unlocked column, a check box, writes back to the work table.
        QVERIFY(!f.grid.model()->setData(f.grid.model()->index(3, 0), QStringLiteral("x")));
        QVERIFY(f.grid.model()->setData(f.grid.model()->index(3, 4), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(f.grid.readCurrentRow(vars));
        // The check box reads back as 1 once checked.
        QCOMPARE(work::toInt(vars[4]), 1);
    }

    void unlockedNumberCellTakesOnlyNumbers() {
        Fixture f(numberedRows(5), false);
        // Unlocking column 1 gives it an editor.
        f.grid.setColumnLocked(1, false);
        f.grid.setFocus();
        f.grid.setCurrentCell(2, 1);
        f.grid.edit(f.grid.currentIndex());
        auto* editor = f.grid.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        // The editor drops the letter and keeps the digits.
        QTest::keyClicks(editor, QStringLiteral("12a3"));
        QCOMPARE(editor->text(), QStringLiteral("123"));
        QTest::keyClicks(editor, QStringLiteral("4567")); // no more than the column's 6 characters
        QCOMPARE(editor->text(), QStringLiteral("123456"));
        // A reload first writes the cell being edited.
        QSignalSpy written(f.grid.model(), &QAbstractItemModel::dataChanged);
        // A reload commits the open editor first, which counts as one change, and keeps the
        // current row.
        f.grid.reload(true);
        QCOMPARE(written.count(), 1);
        QCOMPARE(f.grid.currentRowIndex(), 2);
    }

    void writeBack_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A number wider than the six-character column becomes the largest that fits.
        QTest::newRow("number beyond the field's size") << 1 << "1234567"
                                                        << "999999";
        QTest::newRow("no number") << 1 << "abc"
                                   << "0";
        // A comma is taken as the decimal mark, and the value shows with a point and two decimals.
        QTest::newRow("decimal comma") << 2 << "12,5"
                                       << "12.50";
        QTest::newRow("date") << 3 << "07/03/2025"
                              << "07/03/2025";
        QTest::newRow("blank date") << 3 << ""
                                    << "";
        // Row 2's date, 2024-01-03, stays when the typed day does not exist.
        QTest::newRow("impossible date keeps the old one") << 3 << "31/02/2025"
                                                           << "03/01/2024";
    }
    void writeBack() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f(numberedRows(5), false);
        // Each case unlocks its column and writes to row 2 directly through the model.
        f.grid.setColumnLocked(column, false);
        const QModelIndex cell = f.grid.model()->index(2, column);
        QVERIFY(f.grid.model()->setData(cell, typed));
        QCOMPARE(cell.data().toString(), shown);
    }

    void picturesFormatNumbers() {
        WorkColumn amount(QStringLiteral("A"), WorkType::Money, 15, QString(), 0, 2);
        // The part after ";" is the picture for negative values.
        amount.picture = QStringLiteral("###,###,##0.00;-##,###,##0.00");
        // Raw -12345678900 is -1234567.89, shown with the negative section's separators.
        QCOMPARE(work::displayText(amount, Money::fromRaw(-12345678900)), QStringLiteral("-1,234,567.89"));
        WorkColumn number(QStringLiteral("N"), WorkType::Int32, 6);
        number.picture = QStringLiteral("000000");
        // Zeros in the picture pad the number to six digits.
        QCOMPARE(work::displayText(number, qint64(42)), QStringLiteral("000042"));
    }

    void styleSetsKeepTheirFirstColours() {
        Fixture f(numberedRows(120), false);
        WorkModel* m = f.grid.workModel();
        m->setRowStyler([](RowStyler& row) {
            if (work::toInt(row.values()[1]) % 2 == 1) {
                row.setCellStyle(1, QStringLiteral("WHT0"), QStringLiteral("RED"), gridcolour::kWhite,
                                 gridcolour::kRed);
                // The same names as column 1 but other colours: the set keeps its first colours,
                // white on red, and no second set is made.
                row.setCellStyle(2, QStringLiteral("WHT0"), QStringLiteral("RED"), Qt::green, Qt::yellow);
            }
        });
        QCOMPARE(m->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), gridcolour::kRed);
        QCOMPARE(m->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), gridcolour::kRed);
        QCOMPARE(m->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), gridcolour::kWhite);
        QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!m->index(2, 1).data(Qt::BackgroundRole).isValid());
        QCOMPARE(m->styleSets().count(), 1);
        // The current row coloured from the row variables, after an action.
        f.grid.setCurrentCell(2, 0);
        // This colours a single cell of the current row directly, outside the row rule.
        QZ_AXFUN::SetCellStyle(f.grid, 0, QStringLiteral("WHT0"), QStringLiteral("BLU"), gridcolour::kWhite,
                               gridcolour::kNavy);
        QCOMPARE(m->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), gridcolour::kNavy);
        QCOMPARE(QZ_GRIDS::StyleSetIndex(f.grid, QStringLiteral("WHT0BLU")), 1);
        // After the two sets in use, at 0 and 1, an unknown name is answered with 2.
        QCOMPARE(QZ_GRIDS::StyleSetIndex(f.grid, QStringLiteral("none")), 2);
        // A reload rebuilds the rows: the explicit style goes, the rule colours again.
        f.grid.reload(false);
        QVERIFY(!m->index(2, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(m->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), gridcolour::kRed);
    }

    void onlyAFewRowsAreHeldInMemory() {
        Fixture f(numberedRows(3000), false);
        // Every row is brought into the model, so scrolling is the only thing that decides which
        // rows stay cached.
        f.grid.workModel()->fetchAll();
        // Jumps of 97 rows visit about 31 places spread over all 3000 rows.
        for (int r = 0; r < 3000; r += 97) {
            f.grid.scrollTo(f.grid.model()->index(r, 0));
            QCoreApplication::processEvents();
        }
        // However far the view has scrolled, no more than 128 rows are kept cached at once.
        QVERIFY(f.grid.workModel()->cachedRows() <= 128);
    }

    void editableColumnRoutines() {
        Fixture f(numberedRows(3), false);
        // By default only the check-box column, 4, is editable.
        QCOMPARE(QZ_AXFUN::FirstEditableColumn(f.grid), std::optional<int>(4));
        f.grid.setColumnHidden(4, true);
        QCOMPARE(QZ_AXFUN::FirstEditableColumn(f.grid), std::nullopt); // all locked or hidden
        f.grid.setColumnHidden(4, false);
        f.grid.setColumnLocked(1, false);
        f.grid.setCurrentCell(0, 0);
        QVERIFY(QZ_AXFUN::IsFirstEditableColumn(f.grid));
        QZ_AXFUN::SetEditableColumnForward(f.grid);
        QCOMPARE(f.grid.currentColumnIndex(), 1);
        QVERIFY(!QZ_AXFUN::IsLastEditableColumn(f.grid));
        // Moving back from column 3 stops at column 1, the editable column before it.
        QZ_AXFUN::SetEditableColumnBack(f.grid, 3);
        QCOMPARE(f.grid.currentColumnIndex(), 1);
        int direction = 1, column = 0;
        qint32 row = 0;
        f.grid.setCurrentCell(0, 2);
        // Going forward from column 2 finds column 4 on the same row and sets the direction to 0.
        QZ_GRIDS::NextEditableCell(f.grid, direction, column, row, {});
        QCOMPARE(column, 4);
        QCOMPARE(row, 0);
        QCOMPARE(direction, 0);
        direction = 2;
        f.grid.setCurrentCell(1, 0);
        // With direction 2, starting at row 1, column 0, the cell found is column 4 of row 0, the
        // last editable cell of the row above.
        QZ_GRIDS::NextEditableCell(f.grid, direction, column, row, {});
        QCOMPARE(column, 4);
        QCOMPARE(row, 0);
        QZ_GRIDS::SetColumnFontProperty(f.grid, 2, 4, true);
        // Property 4 of column 2 set to true makes its cells bold; a column where it was never set
        // has no value.
        QCOMPARE(QZ_GRIDS::ColumnFontProperty(f.grid, 2, 4).toBool(), true);
        QVERIFY(f.grid.model()->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!QZ_GRIDS::ColumnFontProperty(f.grid, 1, 4).isValid());
    }

    // The grid's export: the shown columns of the loaded rows, written as a file.
    void exportHtmlWritesTheShownColumns() {
        std::vector<BaseRow> rows = numberedRows(3);
        // A name with "<" checks how the export writes such characters; the file must match the
        // stored golden copy.
        rows[1].name = QStringLiteral("Año <2>");
        Fixture f(rows, false);
        // A hidden column is left out of the export.
        f.grid.setColumnHidden(3, true);
        const QString path = temp_.filePath("grilla.htm");
        QVERIFY(QZ_GRIDS::ExportHtml(f.grid, path));
        NOVAL_COMPARE_GOLDEN_FILE(path, "grilla.htm");
    }

    void valueChanged_data() {
        QTest::addColumn<QVariant>("newBm");
        QTest::addColumn<QVariant>("prevBm");
        QTest::addColumn<int>("newRow");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("prevCol");
        QTest::addColumn<bool>("changed");
        // Equal bookmarks mean no change even when the rows differ.
        QTest::newRow("equal bookmarks, other rows") << QVariant(7) << QVariant(7) << 3 << 1 << 0 << false;
        QTest::newRow("other bookmarks") << QVariant(7) << QVariant(8) << 3 << 3 << 0 << true;
        // With no new bookmark, the rows are compared: the same row means no change, and another
        // row means a change.
        QTest::newRow("null, same row") << QVariant() << QVariant(8) << 3 << 3 << 0 << false;
        QTest::newRow("null, other row") << QVariant() << QVariant(8) << 2 << 3 << 0 << true;
        // With no previous bookmark and no previous column (-1), the first row counts as a change.
        QTest::newRow("null, first row no column") << QVariant(1) << QVariant() << 0 << 0 << -1 << true;
    }
    void valueChanged() {
        QFETCH(QVariant, newBm);
        QFETCH(QVariant, prevBm);
        QFETCH(int, newRow);
        QFETCH(int, remembered);
        QFETCH(int, prevCol);
        QFETCH(bool, changed);
        QCOMPARE(QZ_GRIDS::ValueChanged(newBm, prevBm, newRow, remembered, prevCol), changed);
    }

    void likePattern_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::newRow("empty matches all") << ""
                                           << "anything" << true;
        QTest::newRow("a_b% inside") << "a_b%"
                                     << "xxAzB" << true;
        QTest::newRow("a_b% needs one between") << "a_b%"
                                                << "ab" << false;
        // The filter is trimmed and matched regardless of case.
        QTest::newRow("trimmed filter") << "  perez "
                                        << "GOMEZ PEREZ" << true;
        // Trailing blanks of the text are cut before matching.
        QTest::newRow("trailing blanks of row cut") << "%z"
                                                    << "paz   " << true;
        // Accents are not folded: "jose" does not match "José".
        QTest::newRow("accent kept") << "jose"
                                     << "José" << false;
        // A bracket that is never closed matches nothing, not even itself.
        QTest::newRow("malformed bracket matches nothing") << "[ab"
                                                           << "[ab" << false;
        // "[!0-9]" is any one character that is not a digit.
        QTest::newRow("bracket list") << "[!0-9]1"
                                      << "x1" << true;
        // A quote in the filter is an ordinary character.
        QTest::newRow("quote is plain text") << "o'br"
                                             << "O'Brien" << true;
    }
    void likePattern() {
        QFETCH(QString, filter);
        QFETCH(QString, text);
        QFETCH(bool, passes);
        QCOMPARE(like::passesFilter(text, filter), passes);
    }
    void likePatternText() {
        // The text is trimmed, "_" becomes "?", "%" becomes "*", and "*" is added at each end: "
        // a_b% " gives "*a?b**"; an empty text gives "**".
        QCOMPARE(qz_stdfu_mod::LikePattern(QStringLiteral(" a_b% ")), QStringLiteral("*a?b**"));
        QCOMPARE(qz_stdfu_mod::LikePattern(QString()), QStringLiteral("**"));
    }
};

QTEST_MAIN(TstWorkGrid)
#include "tst_work_grid.moc"
