// A list panel built on the panel base: it loads its list at start, pages, sorts, keeps its
// place across the reload after an action, reloads on F5, and closes at once when its work
// table cannot be made.
#include "core/messages.h"
#include "data/work_database.h"
#include "list_fixture.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/panel.h"

#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The list panel of the test: a non-modal panel with a grid over the fixture's rows.
class WTESTLIST : public QzPanelOf<WTESTLIST, int> {
public:
    static inline std::vector<BaseRow> baseRows;
    static inline QList<WorkColumn> columns = fixtureColumns();
    static inline WTESTLIST* current = nullptr;

    WTESTLIST()
        : QzPanelOf(PanelSetup{.name = "WTESTLIST",
                               .caption = "Lista",
                               .mode = CallMode::NonModal,
                               .width = 9000,
                               .height = 5000}),
          list_(columns) {
        // Made before the controls are built, so that the panel's key handling reaches it.
        grid = new WorkGrid(this);
        grid->setGeometry(8, 8, 580, 300);
        current = this;
    }
    ~WTESTLIST() override {
        if (current == this) current = nullptr;
    }

    WorkGrid* grid;
    WorkRow rowVariables;
    int reloads = 0;

    // An action that calls another panel and comes back to the same row.
    void actionKeepingRow() {
        guarded([&] { callPanel([] {}, true); });
    }

protected:
    bool createWorkTable() override {
        source_.rows = baseRows;
        list_.setSource(&source_, true);
        return list_.open();
    }
    void bindLists() override {
        grid->setList(&list_);
        QObject::connect(grid, &WorkGrid::aboutToSort, this, [this] { readGridRow(); });
    }
    void reloadList(bool keepPosition) override {
        ++reloads;
        grid->reload(keepPosition);
    }
    void readGridRow() override { grid->readCurrentRow(rowVariables); }
    void closeResources() override { list_.close(); }

private:
    VectorSource source_;
    WorkList list_;
};

QStringList numbersShown(WorkGrid& grid, int count) {
    QStringList shown;
    for (int r = 0; r < count; ++r)
        shown << grid.model()->index(r, 1).data().toString();
    return shown;
}

} // namespace

class TstListPanel : public QObject {
    Q_OBJECT
    QTemporaryDir temp_;

private slots:
    void initTestCase() {
        QZ_DISP_MOD::setShutdownPause(0);
        qputenv("TEMP", temp_.path().toUtf8());
    }
    void init() {
        QZ_DISP_MOD::resetForTests();
        QZ_DISP_MOD::setEndAction([] {});
        WTESTLIST::baseRows = numberedRows(250);
        WTESTLIST::columns = fixtureColumns();
    }
    void cleanup() {
        for (QzPanel* p : QzPanel::loadedPanels())
            p->unload(CloseReason::MainWindow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cleanupTestCase() { WorkDatabase::instance().close(); }

    void listLoadsPagesSortsAndKeepsItsPlace() {
        int arg = 0;
        WTESTLIST::QZObjDsp(arg);
        WTESTLIST* panel = WTESTLIST::current;
        QVERIFY(panel && panel->isOpen());
        WorkGrid& grid = *panel->grid;
        QCOMPARE(panel->reloads, 1); // the start's reload
        QCOMPARE(grid.list()->lastLine(), 100);
        QCOMPARE(numbersShown(grid, 3), (QStringList{"0", "1", "2"}));

        // An action on row 120 reloads and comes back to it, at the same height.
        grid.setCurrentCell(120, 1);
        const int top = grid.visualRect(grid.currentIndex()).top();
        panel->actionKeepingRow();
        QCOMPARE(panel->reloads, 2);
        QCOMPARE(grid.currentRowIndex(), 120);
        QCOMPARE(grid.visualRect(grid.currentIndex()).top(), top);
        QCOMPARE(work::toInt(panel->rowVariables[1]), 120); // read before the action

        // A header click sorts (descending on the second click); F5 goes back to load order.
        grid.horizontalHeader()->sectionClicked(1);
        grid.horizontalHeader()->sectionClicked(1);
        QCOMPARE(numbersShown(grid, 2), (QStringList{"249", "248"}));
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F5);
        QCOMPARE(panel->reloads, 3);
        QCOMPARE(numbersShown(grid, 2), (QStringList{"0", "1"}));
    }

    void panelWithoutWorkTableTellsTheUserAndCloses() {
        Msg::Scripted msgs;
        WTESTLIST::columns = {WorkColumn(QStringLiteral("bad\"field"), WorkType::Text, 5)};
        int arg = 0;
        WTESTLIST::QZObjDsp(arg);
        QVERIFY(!QzPanel::loadedPanel(QStringLiteral("WTESTLIST")));
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY(msgs.shown[0].text.startsWith(QStringLiteral(" Error creating SubFile")));
        QCOMPARE(QZ_DISP_MOD::openPanelCount(), 0);
        // The panel can be called again once the table can be made.
        WTESTLIST::columns = fixtureColumns();
        WTESTLIST::QZObjDsp(arg);
        QVERIFY(QzPanel::loadedPanel(QStringLiteral("WTESTLIST")));
    }
};

QTEST_MAIN(TstListPanel)
#include "tst_list_panel.moc"
