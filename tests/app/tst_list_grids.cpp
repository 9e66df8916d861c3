// The program's lists offscreen, as a user moves through them with the keyboard: a grid
// getting the focus runs the refresh routine, so a name filter typed and left with Tab
// reloads the list as the grid is entered and stays as typed while the user moves from row
// to row; Enter in a grid moves to its next cell (after the panel's Enter), as Tab does.

#include "agents/panels/wagentes.h"
#include "agents/panels/wpadron.h"
#include "catalogue/panels/wconsultanomenclador.h"
#include "reference/panels/wferiados.h"
#include "reference/panels/wlocalidad.h"
#include "support/catalogue_builders.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/reference_rows.h"
#include "support/test_database.h"
#include "ui/lists/work_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

namespace drive = support::drive;

const QStringList kNames{"ANA", "BETO", "CARLA", "MARTA"};

// Opens the list panel `name` and runs `body` on it; it is closed afterwards.
void withPanel(const QString& name, const std::function<void(QzPanel&)>& body) {
    const std::function<void()> open = [&] {
        if (name == "WAGENTES") {
            WAGENTES::QZObjDsp();
        } else if (name == "WPADRON") {
            qint16 number = 0, option = 0;
            WPADRON::QZObjDsp(number, option);
        } else if (name == "WLOCALIDAD") {
            QString postalCode, locality;
            qint16 selection = 0, code = 0, province = 0;
            WLOCALIDAD::QZObjDsp(postalCode, selection, code, locality, province);
        } else if (name == "WCONSULTANOMENCLADOR") {
            qint16 option = 0, code = 0;
            WCONSULTANOMENCLADOR::QZObjDsp(option, code);
        } else if (name == "WFERIADOS") {
            WFERIADOS::QZObjDsp();
        }
    };
    drive::through(qPrintable(name), open, body, drive::After::Close);
}

WorkGrid* gridOf(QzPanel& p) {
    return p.findChild<WorkGrid*>();
}

int firstShownColumn(WorkGrid* grid, int from) {
    int column = from;
    while (column < grid->model()->columnCount() && grid->isColumnHidden(column))
        ++column;
    return column;
}

} // namespace

class TstListGrids : public QObject {
    Q_OBJECT
    support::PanelBench bench;

private slots:
    void init() {
        QVERIFY(bench.begin());
        for (int i = 0; i < kNames.size(); ++i) {
            support::Agent a;
            a.maeAgente = QStringLiteral("S-000%1").arg(i + 1);
            a.maeNombre = kNames[i];
            QVERIFY(support::insertAgent(bench.db(), a));
            support::Taxpayer t;
            t.padronNro = i + 1;
            t.padronNomCont = kNames[i];
            QVERIFY(support::insertTaxpayer(bench.db(), t));
            QVERIFY(
                support::insertLocality(bench.db(), {i + 1, 1, kNames[i], QStringLiteral("460%1").arg(i)}));
            QVERIFY(support::insertEntry(bench.db(), support::sampleEntry(qint16(10 + i))));
            QVERIFY(support::insertHoliday(bench.db(), QDate(2023, 5, 1 + i), kNames[i]));
        }
    }
    void cleanup() { bench.end(); }

    // The filter typed and left with Tab: the list reloads as the grid gets the focus, with
    // the names that contain it; moving to another row leaves the filter as typed.
    void aFilterLeftForTheGridReloadsTheList_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("nameColumn");
        QTest::newRow("agents") << "WAGENTES"
                                << "edtQZVMaenombre" << 1;
        QTest::newRow("taxpayers") << "WPADRON"
                                   << "edtQZVMaenombre" << 1;
        QTest::newRow("localities") << "WLOCALIDAD"
                                    << "edtQZVLocdes2" << 2;
    }
    void aFilterLeftForTheGridReloadsTheList() {
        QFETCH(QString, panel);
        QFETCH(QString, filter);
        QFETCH(int, nameColumn);
        withPanel(panel, [&](QzPanel& p) {
            WorkGrid* grid = gridOf(p);
            auto* field = drive::widget(&p, qPrintable(filter));
            QVERIFY(grid && field);
            QCOMPARE(drive::rows(&p), 4);
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(field, "ar");
            QTest::keyClick(field, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), grid);
            QCOMPARE(drive::rows(&p), 2);
            QCOMPARE(drive::cell(&p, 0, nameColumn), QStringLiteral("CARLA"));
            QCOMPARE(drive::cell(&p, 1, nameColumn), QStringLiteral("MARTA"));
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->currentRowIndex(), 1);
            QCOMPARE(field->text(), QStringLiteral("AR"));
            // Back in the grid with the filter unchanged: nothing reloads, the row stays.
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_Tab);
            QCOMPARE(grid->currentRowIndex(), 1);
            QCOMPARE(field->text(), QStringLiteral("AR"));
        });
    }

    // Enter in the grid of a list runs the panel's Enter and moves to the next cell of the
    // row, the focus staying in the grid; the list stays open.
    void enterMovesToTheNextCell_data() {
        QTest::addColumn<QString>("panel");
        for (const char* name : {"WAGENTES", "WPADRON", "WLOCALIDAD", "WCONSULTANOMENCLADOR", "WFERIADOS"})
            QTest::newRow(name) << name;
    }
    void enterMovesToTheNextCell() {
        QFETCH(QString, panel);
        withPanel(panel, [&](QzPanel& p) {
            WorkGrid* grid = gridOf(p);
            QVERIFY(grid && drive::rows(&p) > 1);
            grid->setFocus(Qt::OtherFocusReason);
            const int first = firstShownColumn(grid, 0);
            grid->setCurrentCell(0, first);
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(QzPanel::loadedPanel(panel), &p);
            QCOMPARE(QApplication::focusWidget(), grid);
            QCOMPARE(grid->currentRowIndex(), 0);
            QCOMPARE(grid->currentColumnIndex(), firstShownColumn(grid, first + 1));
            // Ctrl+Tab still leaves the grid.
            QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY(QApplication::focusWidget() != grid);
        });
    }
};

QTEST_MAIN(TstListGrids)
#include "tst_list_grids.moc"
