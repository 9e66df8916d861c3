// The panels of the reference tables offscreen over fixture rows: the non-working days and
// the due dates opened from the main menu (not modal), their filters and counts, the
// due-date panel's agents row choosing the due dates below it, the due-date form's saves
// and refusals, and the due-date picker's choice and cancel.

#include "agents/panels/agents_objects.h"
#include "app/app_objects.h"
#include "data/cursor.h"
#include "reference/panels/reference_objects.h"
#include "reference/panels/tvenagente.h"
#include "reference/panels/wferiados.h"
#include "reference/panels/wqz00j0.h"
#include "reference/panels/wvencimientos.h"
#include "support/entry_popups.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/reference_rows.h"
#include "ui/dialogs/chooser.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

using support::drive::click;

template <class P> P* loaded(const char* name) {
    return static_cast<P*>(QzPanel::loadedPanel(QString::fromLatin1(name)));
}

QString fieldText(QWidget* panel, const char* name) {
    auto* e = panel ? panel->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
    return e ? e->text().trimmed() : QStringLiteral("<none>");
}

void setField(QWidget* panel, const char* name, const QString& text) {
    auto* e = panel->findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY(e);
    e->setText(text);
}

// The grid's rows, each as its shown cells joined by "|" (hidden columns left out).
QStringList rows(WorkGrid* grid) {
    QStringList list;
    auto* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) cells << m->data(m->index(r, c)).toString().trimmed();
        list << cells.join('|');
    }
    return list;
}

// The menu item of the main window's menu bar with that caption ("&" not counted).
QAction* menuItem(const QString& caption) {
    for (QAction* title : MainForm::instance()->menuBar()->actions()) {
        if (!title->menu()) continue;
        for (QAction* a : title->menu()->actions())
            if (a->text().remove('&') == caption) return a;
    }
    return nullptr;
}

// The captions under the menu title `title` of the main window's menu bar ("&" not counted).
QStringList menuCaptions(const QString& title) {
    QStringList captions;
    for (QAction* t : MainForm::instance()->menuBar()->actions())
        if (t->menu() && t->text() == title)
            for (QAction* a : t->menu()->actions())
                captions << a->text().remove('&');
    return captions;
}

// VENAGENTE's row of the key as "dd/mm/yyyy|text", "-" when missing.
QString stored(db::Database& d, int year, int month, int day) {
    db::Cursor c(d, "VENAGENTE", "IVENAGENTE");
    if (!c.find({year, month, day})) return QStringLiteral("-");
    return c.date("VenFecha").date().toString("dd/MM/yyyy") + "|" + c.text("VenDesc");
}

// The user enters the due date of the form (the due-day check runs as the focus enters
// it); the field.
QLineEdit* enterDueDate(TVENAGENTE* form) {
    auto* field = form->findChild<QLineEdit*>("edtQZA165");
    if (!field) return nullptr;
    field->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([&] { return !form->entry().keyCheckPending(); }) ? field : nullptr;
}

} // namespace

class TstReferencePanels : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    db::Database& db() { return bench.db(); }
    // Opens the due-date form on 2023/5/9 and runs `body` on it while it is open.
    void withDueDateForm(const std::function<void(TVENAGENTE*)>& body) {
        support::drive::through(
            "TVENAGENTE",
            [] {
                qint16 y = 2023, m = 5, d = 9;
                TVENAGENTE::QZObjDsp(y, m, d);
            },
            [&](QzPanel& panel) { body(static_cast<TVENAGENTE*>(&panel)); }, support::drive::After::Close);
    }
    void addDueDate(int year, int month, int day, const QDate& due, const QString& text) {
        QVERIFY(support::insertDueDate(db(), {year, month, day, QzDate::fromQDate(due), text}));
    }
    void addAgent(const char* number, const char* name, int dueDay) {
        support::Agent a;
        a.maeAgente = QString::fromLatin1(number);
        a.maeNombre = QString::fromLatin1(name);
        a.maeDia = dueDay;
        QVERIFY(support::insertAgent(db(), a));
    }
    // Three due days of May and June 2023 and one row of due day 0.
    void addDueDates() {
        addDueDate(2023, 5, 8, {2023, 6, 12}, "MAYO 2023");
        addDueDate(2023, 5, 9, {2023, 6, 13}, "MAYO 2023");
        addDueDate(2023, 6, 8, {2023, 7, 11}, "JUNIO 2023");
        addDueDate(2023, 6, 9, {2023, 7, 12}, "JUNIO 2023");
        addDueDate(2024, 1, 8, {2024, 2, 9}, "ENERO 2024");
        addDueDate(2024, 1, 0, {2024, 2, 1}, "SIN DIA");
    }

    // The due-date panel over two agents (due days 8 and 9), on the second row of each grid.
    WVENCIMIENTOS* dueDatesOnTheSecondRows() {
        addDueDates();
        addAgent("S-0001", "PRIMERO", 8);
        addAgent("S-0002", "SEGUNDO", 9);
        WVENCIMIENTOS::QZObjDsp();
        auto* p = loaded<WVENCIMIENTOS>("WVENCIMIENTOS");
        if (!p) return nullptr;
        p->agentsGrid()->setCurrentCell(1, 0);
        p->dueDatesGrid()->setCurrentCell(1, 0);
        return p;
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }
    void init() {
        QVERIFY(bench.begin());
        reference::registerObjects();
        agents::registerObjects(); // the agents of the due-date panel
    }
    void cleanup() { bench.end(); }

    // The main menu opens both lists; they are not modal and exist once.
    void menuOpensTheLists_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("actions"); // added under "A&cciones"
        QTest::newRow("due dates") << "Tabla de Vencimientos"
                                   << "WVENCIMIENTOS" << QStringList{"Actualizar", "Modificar"};
        QTest::newRow("non-working days") << "Tabla de Días No Laborables"
                                          << "WFERIADOS" << QStringList{"Actualizar"};
    }
    void menuOpensTheLists() {
        QFETCH(QString, caption);
        QFETCH(QString, panel);
        QFETCH(QStringList, actions);
        AppObjects::registerAll();
        QZ_DISP_MOD::CallObject("UNOVAL");
        QVERIFY(QzPanel::loadedPanel("UNOVAL"));
        QAction* item = menuItem(caption);
        QVERIFY2(item, qPrintable(caption));
        item->trigger();
        QTRY_VERIFY(QzPanel::loadedPanel(panel));
        QzPanel* opened = QzPanel::loadedPanel(panel);
        // Not modal: the main menu stays usable beside it.
        QVERIFY(QzPanel::loadedPanel("UNOVAL")->subWindow()->isEnabled());
        QVERIFY(opened->isOpen());
        QTRY_COMPARE(menuCaptions("A&cciones").mid(4), actions);
        QZ_DISP_MOD::CallObject(panel); // again: the same panel, nothing else
        QCOMPARE(QzPanel::loadedPanel(panel), opened);
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // The non-working days by year and month (0: all), with their count; after an import
    // the list shows the new days.
    void holidayFilters_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all, in date order") << "0"
                                            << "0"
                                            << QStringList{"25/05/2022|Revolución", "01/01/2023|Año Nuevo",
                                                           "25/05/2023|Revolución", "20/06/2023|Belgrano"};
        QTest::newRow("one year") << "2023"
                                  << ""
                                  << QStringList{"01/01/2023|Año Nuevo", "25/05/2023|Revolución",
                                                 "20/06/2023|Belgrano"};
        QTest::newRow("May of every year")
            << ""
            << "5" << QStringList{"25/05/2022|Revolución", "25/05/2023|Revolución"};
        QTest::newRow("month 13: none") << "0"
                                        << "13" << QStringList{};
    }
    void holidayFilters() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QStringList, listed);
        QVERIFY(support::insertHoliday(db(), {2023, 6, 20}, "Belgrano"));
        QVERIFY(support::insertHoliday(db(), {2023, 5, 25}, "Revolución"));
        QVERIFY(support::insertHoliday(db(), {2022, 5, 25}, "Revolución"));
        QVERIFY(support::insertHoliday(db(), {2023, 1, 1}, "Año Nuevo"));
        WFERIADOS::QZObjDsp(); // not modal: returns with the list open
        auto* p = loaded<WFERIADOS>("WFERIADOS");
        QVERIFY(p);
        QCOMPARE(fieldText(p, "edtQZVXson"), QString("4"));
        setField(p, "edtQZVXano", year);
        setField(p, "edtQZVXmes", month);
        QTest::keyClick(p->grid(), Qt::Key_F5);
        QCOMPARE(rows(p->grid()), listed);
        QCOMPARE(fieldText(p, "edtQZVXson"), QString::number(listed.size()));
        QCOMPARE(fieldText(p, "edtQZVXmes"), QString::number(month.toInt()));
    }

    // A filter typed reloads the list only at the refresh routine: as the list's grid gets
    // the focus, or with "Refrescar". Enter in the filter moves on to the next field and runs
    // the panel's Enter: the refresh of the non-working days; on the due-date panel the
    // agents' refresh, which reloads nothing unasked, so the due dates wait for their grid
    // (the agents grid getting the focus runs that refresh too).
    void aChangedFilterReloadsAtTheRefresh_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("shown"); // listed right after `how`
        QTest::addColumn<int>("after"); // with the month filter 6, once the grid has the focus
        QTest::newRow("non-working days, the grid's focus") << "WFERIADOS"
                                                            << "focus" << 2 << 1 << 1;
        QTest::newRow("non-working days, Refrescar") << "WFERIADOS"
                                                     << "Refrescar" << 2 << 1 << 1;
        QTest::newRow("non-working days, Enter") << "WFERIADOS"
                                                 << "Enter" << 2 << 1 << 1;
        QTest::newRow("due dates, the grid's focus") << "WVENCIMIENTOS"
                                                     << "focus" << 3 << 1 << 1;
        QTest::newRow("due dates, Refrescar") << "WVENCIMIENTOS"
                                              << "Refrescar" << 3 << 1 << 1;
        QTest::newRow("due dates, Enter") << "WVENCIMIENTOS"
                                          << "Enter" << 3 << 3 << 1;
        QTest::newRow("due dates, the agents' focus") << "WVENCIMIENTOS"
                                                      << "agents" << 3 << 3 << 1;
    }
    void aChangedFilterReloadsAtTheRefresh() {
        QFETCH(QString, panel);
        QFETCH(QString, how);
        QFETCH(int, before);
        QFETCH(int, shown);
        QFETCH(int, after);
        QVERIFY(support::insertHoliday(db(), {2023, 6, 20}, "Belgrano"));
        QVERIFY(support::insertHoliday(db(), {2022, 5, 25}, "Revolución"));
        addDueDates();
        addAgent("S-0001", "PRIMERO", 8);
        QZ_DISP_MOD::CallObject(panel);
        QzPanel* p = QzPanel::loadedPanel(panel);
        QVERIFY(p);
        WorkGrid* grid = panel == "WFERIADOS" ? static_cast<WFERIADOS*>(p)->grid()
                                              : static_cast<WVENCIMIENTOS*>(p)->dueDatesGrid();
        QCOMPARE(int(rows(grid).size()), before);
        auto* month = p->findChild<QLineEdit*>("edtQZVXmes");
        QVERIFY(month);
        month->setFocus(Qt::OtherFocusReason);
        support::drive::settle();
        setField(p, "edtQZVXmes", "6");
        QCOMPARE(int(rows(grid).size()), before);
        if (how == "Refrescar") {
            click(p, "Btn_refresh");
        } else if (how == "Enter") {
            QTest::keyClick(month, Qt::Key_Return);
            support::drive::settle();
            QCOMPARE(QApplication::focusWidget(), p->findChild<QWidget*>("edtQZVXano"));
        } else if (how == "agents") {
            static_cast<WVENCIMIENTOS*>(p)->agentsGrid()->setFocus(Qt::BacktabFocusReason);
            support::drive::settle();
        } else {
            grid->setFocus(Qt::OtherFocusReason);
        }
        QTRY_COMPARE(int(rows(grid).size()), shown);
        grid->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(int(rows(grid).size()), after);
        QCOMPARE(fieldText(p, "edtQZVXmes"), QString("6"));
    }

    // "Actualizar" imports a file, ends with "Proceso Terminado" and no count, and lists
    // what it added, under the filters.
    void holidayImportReloads() {
        QVERIFY(support::insertHoliday(db(), {2023, 5, 25}, "Revolución"));
        WFERIADOS::QZObjDsp();
        auto* p = loaded<WFERIADOS>("WFERIADOS");
        QVERIFY(p);
        setField(p, "edtQZVXano", "2023");
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(
            support::writeTextFile(bench.data().path(), "f.txt", {"09/05/2023;Nuevo", "09/07/2024;Otro"})));
        click(p, "Btnactualizar");
        QCOMPARE(bench.msgs().texts(), QStringList{"Proceso Terminado"});
        QCOMPARE(rows(p->grid()), (QStringList{"09/05/2023|Nuevo", "25/05/2023|Revolución"}));
        QCOMPARE(fieldText(p, "edtQZVXson"), QString("2"));
    }

    // "Importar" shows the period text of each record in panel 3 of the status bar as it
    // applies it (the last record's stays there) and ends with "Proceso Terminado", no count.
    void dueDateImportShowsEachRecordsText() {
        addDueDates();
        WVENCIMIENTOS::QZObjDsp();
        auto* p = loaded<WVENCIMIENTOS>("WVENCIMIENTOS");
        QVERIFY(p);
        MainForm::instance()->setStatusText(3, QString());
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(
            support::writeTextFile(bench.data().path(), "v.txt",
                                   {"2023;5;8;13/06/2023;MAYO 2023", "2024;3;8;08/04/2024;MARZO 2024"})));
        click(p, "Btnactualizar");
        QCOMPARE(bench.msgs().texts(), QStringList{"Proceso Terminado"});
        QCOMPARE(MainForm::instance()->statusText(3), QString("Texto MARZO 2024"));
    }

    // A file with a record that cannot be read is refused whole, in an information box with
    // one button, like every other message of the two imports.
    void anImportRefusalIsAnInformationBox_data() {
        QTest::addColumn<bool>("holidays");
        QTest::newRow("non-working days") << true;
        QTest::newRow("due dates") << false;
    }
    void anImportRefusalIsAnInformationBox() {
        QFETCH(bool, holidays);
        if (holidays)
            WFERIADOS::QZObjDsp();
        else
            WVENCIMIENTOS::QZObjDsp();
        QzPanel* p = loaded<QzPanel>(holidays ? "WFERIADOS" : "WVENCIMIENTOS");
        QVERIFY(p);
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(
            support::writeTextFile(bench.data().path(), "malo.txt", {"no es;un registro", "2023;x"})));
        click(p, "Btnactualizar");
        QCOMPARE(bench.msgs().shown.size(), 1);
        QVERIFY(bench.msgs().texts().first().startsWith("El archivo no es de "));
        QCOMPARE(bench.msgs().shown.first().style, int(Msg::OkOnly | Msg::Information));
        QCOMPARE(bench.msgs().shown.first().title, Msg::appTitle());
    }

    // The agents row's hidden due day chooses the due dates below, at every row change,
    // 0 included; year and month narrow them.
    void dueDatesFollowTheAgent() {
        addDueDates();
        addAgent("S-0001", "PRIMERO", 8);
        addAgent("S-0002", "SEGUNDO", 9);
        addAgent("S-0003", "SIN DIA", 0);
        WVENCIMIENTOS::QZObjDsp();
        auto* p = loaded<WVENCIMIENTOS>("WVENCIMIENTOS");
        QVERIFY(p);
        QCOMPARE(rows(p->agentsGrid()), (QStringList{"PRIMERO", "SEGUNDO", "SIN DIA"}));
        const QStringList ofDay8{"12/06/2023|MAYO 2023|2023|5|8", "11/07/2023|JUNIO 2023|2023|6|8",
                                 "09/02/2024|ENERO 2024|2024|1|8"};
        QCOMPARE(rows(p->dueDatesGrid()), ofDay8);
        QCOMPARE(fieldText(p, "edtQZVXson"), QString("3"));
        QCOMPARE(p->dueDatesGrid()->columnWidth(2), 540 / 15); // "Año", 540 twips

        p->agentsGrid()->setCurrentCell(1, 0);
        QCOMPARE(p->dueDayFilter(), qint16(9));
        QCOMPARE(rows(p->dueDatesGrid()),
                 (QStringList{"13/06/2023|MAYO 2023|2023|5|9", "12/07/2023|JUNIO 2023|2023|6|9"}));
        QCOMPARE(fieldText(p, "edtQZVXson"), QString("2"));
        p->agentsGrid()->setCurrentCell(2, 0);
        QCOMPARE(rows(p->dueDatesGrid()), QStringList{"01/02/2024|SIN DIA|2024|1|0"});

        // A filter reloads the due dates under the same agent, from the refresh routine.
        p->agentsGrid()->setCurrentCell(0, 0);
        setField(p, "edtQZVXano", "2023");
        setField(p, "edtQZVXmes", "6");
        QTest::keyClick(p->dueDatesGrid(), Qt::Key_F5);
        QCOMPARE(p->dueDayFilter(), qint16(8));
        QCOMPARE(rows(p->dueDatesGrid()), QStringList{"11/07/2023|JUNIO 2023|2023|6|8"});
        QCOMPARE(fieldText(p, "edtQZVXson"), QString("1"));
        p->agentsGrid()->setCurrentCell(1, 0);
        QCOMPARE(rows(p->dueDatesGrid()), QStringList{"12/07/2023|JUNIO 2023|2023|6|9"});
    }

    // A year typed and left for the agents grid (Shift+Tab) waits: the agents grid's own
    // refresh reloads nothing; the due dates narrow once their grid gets the focus, and a
    // click on another agent loads them once.
    void aFilterWaitsForTheDueDateGrid() {
        WVENCIMIENTOS* p = dueDatesOnTheSecondRows();
        QVERIFY(p);
        p->agentsGrid()->setCurrentCell(0, 0);
        const QStringList ofDay8 = rows(p->dueDatesGrid());
        QCOMPARE(ofDay8.size(), 3);
        int loads = 0;
        QObject::connect(p->dueDatesGrid()->model(), &QAbstractItemModel::modelReset, p, [&] { ++loads; });
        auto* year = p->findChild<QLineEdit*>("edtQZVXano");
        year->setFocus(Qt::TabFocusReason);
        year->selectAll();
        QTest::keyClicks(year, "2024");
        QTest::keyClick(year, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), p->agentsGrid());
        QCOMPARE(p->yearFilter(), qint16(2024));
        QCOMPARE(rows(p->dueDatesGrid()), ofDay8);
        QCOMPARE(loads, 0);
        QTest::keyClick(p->agentsGrid(), Qt::Key_Tab, Qt::ControlModifier); // leaves the grid
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p->dueDatesGrid());
        QCOMPARE(rows(p->dueDatesGrid()), QStringList{"09/02/2024|ENERO 2024|2024|1|8"});
        QCOMPARE(loads, 1);

        // Back to the agents with another year, and down to the next agent: one load.
        year->setFocus(Qt::TabFocusReason);
        year->selectAll();
        QTest::keyClicks(year, "2023");
        p->agentsGrid()->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(loads, 1);
        QTest::keyClick(p->agentsGrid(), Qt::Key_Down);
        QCOMPARE(rows(p->dueDatesGrid()),
                 (QStringList{"13/06/2023|MAYO 2023|2023|5|9", "12/07/2023|JUNIO 2023|2023|6|9"}));
        QCOMPARE(loads, 2);
    }

    // A changed filter reloads the due dates alone, keeping their row, once their grid gets
    // the focus; the refresh of both grids (F5, "Refrescar") reloads the agents from their
    // first row and the due dates from theirs.
    void aFilterKeepsTheDueDateRowTheRefreshStartsAtTheTop() {
        WVENCIMIENTOS* p = dueDatesOnTheSecondRows();
        QVERIFY(p);
        QCOMPARE(rows(p->dueDatesGrid()).size(), 2);

        setField(p, "edtQZVXano", "2023");
        p->dueDatesGrid()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(p->yearFilter(), qint16(2023));
        QCOMPARE(rows(p->dueDatesGrid()),
                 (QStringList{"13/06/2023|MAYO 2023|2023|5|9", "12/07/2023|JUNIO 2023|2023|6|9"}));
        QCOMPARE(p->dueDatesGrid()->currentRowIndex(), 1);
        QCOMPARE(p->agentsGrid()->currentRowIndex(), 1);

        for (const char* how : {"F5", "Refrescar"}) {
            p->agentsGrid()->setCurrentCell(1, 0);
            p->dueDatesGrid()->setCurrentCell(1, 0);
            setField(p, "edtQZVXmes", QStringLiteral("%1").arg(how == QByteArray("F5") ? 6 : 5));
            if (how == QByteArray("F5"))
                QTest::keyClick(p->agentsGrid(), Qt::Key_F5);
            else
                click(p, "Btn_refresh");
            QCOMPARE(p->agentsGrid()->currentRowIndex(), 0);
            QCOMPARE(p->dueDayFilter(), qint16(8));
            QCOMPARE(p->dueDatesGrid()->currentRowIndex(), 0);
            QCOMPARE(rows(p->dueDatesGrid()).size(), 1);
        }
    }

    // Without agents the due-day filter is 0: only rows of due day 0.
    void noAgentsListsDueDayZero() {
        addDueDates();
        WVENCIMIENTOS::QZObjDsp();
        auto* p = loaded<WVENCIMIENTOS>("WVENCIMIENTOS");
        QVERIFY(p);
        QCOMPARE(p->dueDayFilter(), qint16(0));
        QCOMPARE(rows(p->dueDatesGrid()), QStringList{"01/02/2024|SIN DIA|2024|1|0"});
    }

    // "Modificar" opens the form on the current due date; the panel refuses to close
    // meanwhile; afterwards the agents grid keeps its row and the due dates start again at
    // the top, showing the change.
    void modifyOpensTheFormOnTheCurrentRow() {
        WVENCIMIENTOS* p = dueDatesOnTheSecondRows();
        QVERIFY(p);
        QString key;
        bool closeRefused = false;
        support::drive::through(
            "TVENAGENTE", [&] { click(p, "Btn_modificar"); },
            [&](QzPanel&) {
                auto* form = loaded<TVENAGENTE>("TVENAGENTE");
                QVERIFY(form);
                const reference::DueDateRow& s = form->entry().screen();
                key = QStringLiteral("%1/%2/%3").arg(s.year).arg(s.month).arg(s.day);
                closeRefused = !p->unload(CloseReason::User);
                QLineEdit* dueDate = enterDueDate(form);
                QVERIFY(dueDate);
                dueDate->setText("20/07/2023");
                click(form, "Grabo");
            });
        QCOMPARE(key, QString("2023/6/9"));
        QVERIFY(closeRefused);
        QVERIFY(!QzPanel::loadedPanel("TVENAGENTE"));
        QCOMPARE(stored(db(), 2023, 6, 9), QString("20/07/2023|JUNIO 2023"));
        QCOMPARE(p->agentsGrid()->currentRowIndex(), 1);
        QCOMPARE(p->dueDatesGrid()->currentRowIndex(), 0);
        QCOMPARE(rows(p->dueDatesGrid()).value(1), QString("20/07/2023|JUNIO 2023|2023|6|9"));
    }

    // "Modificar" with an empty due-date list opens the form on 0/0/0, also when the list
    // held another agent's rows before; the form (in mode "INS": no such row) refuses to
    // add that key.
    void modifyOnAnEmptyListOpensTheFormOnZero() {
        addDueDates();
        addAgent("S-0001", "PRIMERO", 8);
        addAgent("S-0002", "DIA DIEZ", 10);
        WVENCIMIENTOS::QZObjDsp();
        auto* p = loaded<WVENCIMIENTOS>("WVENCIMIENTOS");
        QVERIFY(p);
        p->dueDatesGrid()->setCurrentCell(1, 0); // 2023/6/8 read
        p->agentsGrid()->setCurrentCell(1, 0);   // due day 10: no due dates
        QCOMPARE(rows(p->dueDatesGrid()), QStringList());
        QString key, mode;
        support::drive::through(
            "TVENAGENTE", [&] { click(p, "Btn_modificar"); },
            [&](QzPanel& panel) {
                auto* form = static_cast<TVENAGENTE*>(&panel);
                const reference::DueDateRow& s = form->entry().screen();
                key = QStringLiteral("%1/%2/%3").arg(s.year).arg(s.month).arg(s.day);
                QLineEdit* dueDate = enterDueDate(form);
                QVERIFY(dueDate);
                mode = form->entry().mode();
                dueDate->setText("10/08/2023");
                click(form, "Grabo");
                QCOMPARE(bench.msgs().texts(),
                         QStringList{"No hay un vencimiento elegido (año, mes y día en 0). No Graba!"});
            },
            support::drive::After::Close);
        QCOMPARE(key, QString("0/0/0"));
        QCOMPARE(mode, QString("INS"));
        QCOMPARE(support::rowCount(db(), "VENAGENTE"), 6);
    }

    // Panel 1 of the status bar shows the caption of the form's mode as the form starts, and
    // the mode word itself whenever the form becomes the active window again.
    void theModeWordShowsWhenTheFormIsActivated() {
        addDueDates();
        support::drive::through(
            "TVENAGENTE",
            [] {
                qint16 y = 2023, m = 5, d = 9;
                TVENAGENTE::QZObjDsp(y, m, d);
            },
            [](QzPanel& p) {
                MainForm* main = MainForm::instance();
                QCOMPARE(main->statusText(1), QString("Actualiza"));
                main->mdiArea()->setActiveSubWindow(nullptr);
                QCOMPARE(main->statusText(1), QString());
                main->mdiArea()->setActiveSubWindow(p.subWindow());
                QCOMPARE(main->statusText(1), QString("UPD"));
                p.unloadWithoutQuestion(CloseReason::User);
            });
    }

    // The form saves the due date of the key it was given: a stored key is changed, its
    // text kept; any other key is added with an empty text. The form then closes.
    void dueDateFormSaves_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown"); // the due date and text once the key is checked
        QTest::addColumn<QString>("saved");
        QTest::newRow("a stored key") << 5 << 9 << "UPD"
                                      << "13/06/2023|MAYO 2023"
                                      << "14/06/2023|MAYO 2023";
        QTest::newRow("a new key") << 7 << 8 << "INS"
                                   << "|"
                                   << "14/06/2023|";
    }
    void dueDateFormSaves() {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, mode);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        addDueDates();
        bool closed = false;
        support::drive::through(
            "TVENAGENTE",
            [&] {
                qint16 y = 2023, m = qint16(month), d = qint16(day);
                TVENAGENTE::QZObjDsp(y, m, d);
                QCOMPARE(QStringLiteral("%1/%2/%3").arg(y).arg(m).arg(d),
                         QStringLiteral("2023/%1/%2").arg(month).arg(day));
            },
            [&](QzPanel& panel) {
                auto* form = static_cast<TVENAGENTE*>(&panel);
                QVERIFY(!form->findChild<QLineEdit*>("edtQZA166")->isEnabled()); // the key is never typed
                QLineEdit* dueDate = enterDueDate(form);
                QVERIFY(dueDate);
                QCOMPARE(form->entry().mode(), mode);
                QCOMPARE(dueDate->text() + "|" + fieldText(form, "edtQZA167"), shown);
                dueDate->setText("14/06/2023");
                click(form, "Grabo");
                closed = !QzPanel::loadedPanel("TVENAGENTE");
            },
            support::drive::After::Close);
        QVERIFY(closed);
        QCOMPARE(stored(db(), 2023, month, day), saved);
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // The due date is the form's last field and a button is no field: leaving it checks
    // nothing. A due date that does not read is told by the confirm alone, once at each
    // confirm, with the focus back in the field and the text as typed; nothing is written.
    void anUnreadableDueDateIsToldOnceAConfirm_data() {
        QTest::addColumn<bool>("tabFirst");
        QTest::newRow("a click on Grabo straight from the field") << false;
        QTest::newRow("left with Tab, then Grabo") << true;
    }
    void anUnreadableDueDateIsToldOnceAConfirm() {
        QFETCH(bool, tabFirst);
        addDueDates();
        withDueDateForm([&](TVENAGENTE* form) {
            QLineEdit* dueDate = enterDueDate(form);
            QVERIFY(dueDate);
            bench.msgs().clear();
            dueDate->selectAll();
            support::drive::keys(dueDate, "32/01/2023");
            if (tabFirst) {
                support::drive::tab();
                QCOMPARE(bench.msgs().texts(), QStringList());
                QCOMPARE(dueDate->text(), QString("32/01/2023"));
            }
            for (int confirms = 1; confirms <= 2; ++confirms) {
                click(form, "Grabo");
                QCOMPARE(bench.msgs().texts(), QStringList(confirms, "Fecha inválida"));
                QCOMPARE(bench.msgs().shown.last().title, QString("VenAgente"));
                QTRY_COMPARE(QApplication::focusWidget(), dueDate);
                QCOMPARE(dueDate->text(), QString("32/01/2023"));
                QCOMPARE(QzPanel::loadedPanel("TVENAGENTE"), form);
            }
        });
        QCOMPARE(stored(db(), 2023, 5, 9), QString("13/06/2023|MAYO 2023"));
    }

    // A due date that reads is shown again in its picture as the field is left, and is what
    // Grabo stores.
    void aDueDateLeftIsShownInItsPicture() {
        addDueDates();
        withDueDateForm([&](TVENAGENTE* form) {
            QVERIFY(enterDueDate(form));
            support::drive::typeAndLeave(form, "edtQZA165", "1/7/2023");
            QCOMPARE(fieldText(form, "edtQZA165"), QString("01/07/2023"));
            click(form, "Grabo");
        });
        QCOMPARE(stored(db(), 2023, 5, 9), QString("01/07/2023|MAYO 2023"));
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // A right click on the due date opens the calendar on it; the day chosen is read by the
    // date reader at once, and is what Grabar stores.
    void dueDateFromTheCalendar() {
        addDueDates();
        withDueDateForm([&](TVENAGENTE* form) {
            QLineEdit* dueDate = enterDueDate(form);
            QVERIFY(dueDate);
            const support::popups::Seen seen = support::popups::pickDay(dueDate, QDate(2023, 6, 20));
            QVERIFY(seen.opened);
            QCOMPARE(seen.calendarDay, QDate(2023, 6, 13));
            QCOMPARE(dueDate->text(), QString("20/06/2023"));
            QCOMPARE(form->entry().screen().dueDate.date(), QDate(2023, 6, 20));
            click(form, "Grabo");
        });
        QCOMPARE(stored(db(), 2023, 5, 9), QString("20/06/2023|MAYO 2023"));
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // What the form refuses is told, nothing is written and the form stays open.
    void dueDateFormRefuses_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("failingWrite");
        QTest::addColumn<QString>("message"); // how it begins
        QTest::addColumn<QString>("title");
        QTest::newRow("no key: 0/0/0") << 0 << 0 << 0 << "10/08/2023" << false
                                       << "No hay un vencimiento elegido (año, mes y día en 0). No Graba!"
                                       << "VenAgente";
        QTest::newRow("an impossible date") << 2023 << 5 << 8 << "32/01/2023" << false << "Fecha inválida"
                                            << "VenAgente";
        QTest::newRow("a failed update") << 2023 << 5 << 8 << "20/06/2023" << true << "Error No. "
                                         << "";
        QTest::newRow("a failed insert") << 2023 << 9 << 8 << "20/10/2023" << true << "Error No. "
                                         << "";
    }
    void dueDateFormRefuses() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, typed);
        QFETCH(bool, failingWrite);
        QFETCH(QString, message);
        QFETCH(QString, title);
        addDueDates();
        if (failingWrite)
            for (const char* when : {"UPDATE", "INSERT"})
                QVERIFY(db().exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON VENAGENTE "
                                                 "BEGIN SELECT RAISE(ABORT, 'no se puede cambiar'); END")
                                      .arg(when)));
        const QString before = stored(db(), year, month, day);
        bool stayedOpen = false;
        support::drive::through(
            "TVENAGENTE",
            [&] {
                qint16 y = qint16(year), m = qint16(month), d = qint16(day);
                TVENAGENTE::QZObjDsp(y, m, d);
            },
            [&](QzPanel& panel) {
                auto* form = static_cast<TVENAGENTE*>(&panel);
                QLineEdit* dueDate = enterDueDate(form);
                QVERIFY(dueDate);
                dueDate->setText(typed);
                // The confirm of the menu, as the Grabo button's: the focus stays in the field,
                // so what is told is the confirm's refusal alone.
                support::drive::chooseAction(menuItem("Confirmar"));
                stayedOpen = QzPanel::loadedPanel("TVENAGENTE") == form;
            },
            support::drive::After::Close);
        QVERIFY(stayedOpen);
        QCOMPARE(bench.msgs().shown.size(), 1);
        QVERIFY2(bench.msgs().shown[0].text.startsWith(message), qPrintable(bench.msgs().shown[0].text));
        if (!title.isEmpty()) QCOMPARE(bench.msgs().shown[0].title, title);
        QCOMPARE(stored(db(), year, month, day), before);
        QCOMPARE(support::rowCount(db(), "VENAGENTE"), 6);
        QVERIFY(!db().inTransaction());
    }

    // Btn_cancel, Esc and the close box close the form without a word and write nothing.
    void dueDateFormClosesWithoutWriting_data() { support::drive::closingWays(); }
    void dueDateFormClosesWithoutWriting() {
        QFETCH(QString, how);
        addDueDates();
        withDueDateForm([&](TVENAGENTE* form) {
            QLineEdit* dueDate = enterDueDate(form);
            QVERIFY(dueDate);
            dueDate->setText("01/01/2030");
            support::drive::closesWithoutAWord(form, how, bench.msgs());
        });
        QCOMPARE(stored(db(), 2023, 5, 9), QString("13/06/2023|MAYO 2023"));
    }

    // Commands of the default menu: the moves, 6 deletes the row shown after the question.
    void dueDateFormCommands() {
        addDueDates();
        withDueDateForm([&](TVENAGENTE* form) {
            QVERIFY(enterDueDate(form));
            QAction* next = menuItem("Siguiente"); // command 1
            QVERIFY(next);
            next->trigger();
            QTRY_COMPARE(form->entry().screen().month, qint16(6)); // next: 2023/6/8
            QCOMPARE(fieldText(form, "edtQZA164") + "/" + fieldText(form, "edtQZA163") + " " +
                         fieldText(form, "edtQZA166"),
                     QString("6/2023 8"));
            QCOMPARE(fieldText(form, "edtQZA165"), QString("11/07/2023"));
            form->QZMoveMnu(3); // last: 2024/1/8
            QCOMPARE(fieldText(form, "edtQZA167"), QString("ENERO 2024"));
            bench.msgs().answer(Msg::No);
            form->QZMoveMnu(6);
            QCOMPARE(QzPanel::loadedPanel("TVENAGENTE"), form);
            bench.msgs().answer(Msg::Yes);
            form->QZMoveMnu(6);
            QVERIFY(!QzPanel::loadedPanel("TVENAGENTE"));
        });
        QCOMPARE(stored(db(), 2024, 1, 8), QString("-"));
        QCOMPARE(support::rowCount(db(), "VENAGENTE"), 5);
    }

    // "Eliminar Registro" answered No deletes nothing: the form goes to mode "UPD" (also
    // from "INS"), shows the row read last again, the date typed meanwhile given up, and the
    // focus goes to the due date.
    void aDeclinedDeleteShowsTheRowReadLast_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("shown"); // the due date and text after the No
        QTest::newRow("a stored key") << 5 << 9 << "13/06/2023|MAYO 2023";
        QTest::newRow("a new key") << 7 << 8 << "|";
    }
    void aDeclinedDeleteShowsTheRowReadLast() {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, shown);
        addDueDates();
        support::drive::through(
            "TVENAGENTE",
            [&] {
                qint16 y = 2023, m = qint16(month), d = qint16(day);
                TVENAGENTE::QZObjDsp(y, m, d);
            },
            [&](QzPanel& panel) {
                auto* form = static_cast<TVENAGENTE*>(&panel);
                QLineEdit* dueDate = enterDueDate(form);
                QVERIFY(dueDate);
                support::drive::typeAndLeave(form, "edtQZA165", "01/01/2030");
                QVERIFY(QApplication::focusWidget() != dueDate);
                bench.msgs().answer(Msg::No);
                form->QZMoveMnu(6);
                QCOMPARE(bench.msgs().texts(), QStringList{"¿Realmente desea eliminar estos datos? "});
                QCOMPARE(form->entry().mode(), QString("UPD"));
                QCOMPARE(MainForm::instance()->statusText(1), QString("Actualiza"));
                QCOMPARE(dueDate->text() + "|" + fieldText(form, "edtQZA167"), shown);
                QTRY_COMPARE(QApplication::focusWidget(), dueDate);
                QCOMPARE(QzPanel::loadedPanel("TVENAGENTE"), form);
            },
            support::drive::After::Close);
        QCOMPARE(support::rowCount(db(), "VENAGENTE"), 6);
        QCOMPARE(stored(db(), 2023, 5, 9), QString("13/06/2023|MAYO 2023"));
    }

    // A row another user changed or deleted since the form read it: the confirm or the delete
    // tells "VENAGENTE fue modificada." in an information box, writes nothing, and the focus
    // goes to the due date, which shows the row as now stored (none: mode "INS").
    void aRowChangedByAnotherUserIsReadAgain_data() {
        QTest::addColumn<QString>("otherUser");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("shown"); // the due date and mode after the message
        const QString changed =
            "UPDATE VENAGENTE SET VenFecha = '2023-06-30' WHERE VenMes = 5 AND VenDia = 9";
        QTest::newRow("changed, Grabo") << changed << false << "30/06/2023 UPD";
        QTest::newRow("deleted, Grabo")
            << "DELETE FROM VENAGENTE WHERE VenMes = 5 AND VenDia = 9" << false << " INS";
        QTest::newRow("changed, Eliminar Registro") << changed << true << "30/06/2023 UPD";
    }
    void aRowChangedByAnotherUserIsReadAgain() {
        QFETCH(QString, otherUser);
        QFETCH(bool, deleting);
        QFETCH(QString, shown);
        addDueDates();
        withDueDateForm([&](TVENAGENTE* form) {
            QLineEdit* dueDate = enterDueDate(form);
            QVERIFY(dueDate);
            support::drive::typeAndLeave(form, "edtQZA165", "01/07/2023");
            QVERIFY(db().exec(otherUser));
            bench.msgs().clear();
            if (deleting) {
                bench.msgs().answer(Msg::Yes);
                form->QZMoveMnu(6);
            } else {
                click(form, "Grabo");
            }
            support::drive::settle();
            QCOMPARE(bench.msgs().texts().last(), QString("VENAGENTE fue modificada."));
            QCOMPARE(bench.msgs().shown.last().style, int(Msg::OkOnly | Msg::Information));
            QCOMPARE(QzPanel::loadedPanel("TVENAGENTE"), form);
            QCOMPARE(QApplication::focusWidget(), dueDate);
            QCOMPARE(dueDate->text() + " " + form->entry().mode(), shown);
        });
        QCOMPARE(support::rowCount(db(), "VENAGENTE"), shown.startsWith(' ') ? 5 : 6);
    }

    // Command 5 opens the picker: its filters are lower bounds; "Confirmar" hands back the
    // current row, which the form then shows; "Cerrar" hands back 0/0/0: the first row.
    void pickerThroughTheForm() {
        addDueDates();
        QStringList listed;
        QString picked, afterCancel;
        withDueDateForm([&](TVENAGENTE* form) {
            support::drive::through(
                "WQZ00J0", [&] { form->QZMoveMnu(5); },
                [&](QzPanel&) {
                    auto* picker = loaded<WQZ00J0>("WQZ00J0");
                    QVERIFY(picker);
                    // The column "Año" is 540 twips wide.
                    QCOMPARE(picker->grid()->columnWidth(0), 540 / 15);
                    setField(picker, "edtQZVC164", "6"); // month 6 or later
                    setField(picker, "edtQZVC166", "9"); // due day 9 or higher
                    QTest::keyClick(picker->grid(), Qt::Key_F5);
                    listed = rows(picker->grid());
                    // Enter in the grid moves on; it does not choose.
                    QTest::keyClick(picker->grid(), Qt::Key_Return);
                    QCOMPARE(QzPanel::loadedPanel("WQZ00J0"), picker);
                    click(picker, "Btn_enter");
                });
            picked = fieldText(form, "edtQZA163") + "/" + fieldText(form, "edtQZA164") + "/" +
                     fieldText(form, "edtQZA166") + " " + fieldText(form, "edtQZA165");
            QCOMPARE(form->entry().mode(), QString("UPD"));
            support::drive::through(
                "WQZ00J0", [&] { form->QZMoveMnu(5); },
                [](QzPanel& picker) { click(&picker, "Btn_cancel"); });
            afterCancel = fieldText(form, "edtQZA163") + "/" + fieldText(form, "edtQZA164") + "/" +
                          fieldText(form, "edtQZA166");
        });
        QCOMPARE(listed, (QStringList{"2023|6|9|12/07/2023|JUNIO 2023"}));
        QCOMPARE(picked, QString("2023/6/9 12/07/2023"));
        QCOMPARE(afterCancel, QString("2023/5/8"));
    }

    // The picker's date filter is read as its field is left: a date bounds the due dates
    // listed; one that does not read is told, sets no bound and keeps the focus.
    void pickerDateFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<int>("listed");
        QTest::newRow("a date") << "12/07/2023" << QStringList{} << 3;
        QTest::newRow("a date that does not read") << "32/01/2023" << QStringList{"Fecha inválida"} << 6;
    }
    void pickerDateFilter() {
        QFETCH(QString, typed);
        QFETCH(QStringList, told);
        QFETCH(int, listed);
        addDueDates();
        qint16 y = 0, m = 0, d = 0;
        support::drive::through(
            "WQZ00J0", [&] { WQZ00J0::QZObjDsp(y, m, d); },
            [&](QzPanel& p) {
                auto* picker = static_cast<WQZ00J0*>(&p);
                support::drive::typeAndLeave(picker, "edtQZVC165", typed);
                QCOMPARE(bench.msgs().texts(), told);
                if (!told.isEmpty()) {
                    QCOMPARE(bench.msgs().shown[0].title, QString("Qz00J0"));
                    QTRY_COMPARE(QApplication::focusWidget(), p.findChild<QWidget*>("edtQZVC165"));
                    QVERIFY(picker->filters().dueDate.isEmpty());
                }
                QTest::keyClick(picker->grid(), Qt::Key_F5);
                QCOMPARE(rows(picker->grid()).size(), listed);
                click(&p, "Btn_cancel");
            },
            support::drive::After::Close);
    }

    // Closed without a choice the picker hands back 0, 0, 0 whatever it was given; an empty
    // list confirmed does the same.
    void pickerCancelAndEmptyChoice() {
        qint16 y = 2023, m = 5, d = 8;
        addDueDates();
        support::drive::through(
            "WQZ00J0", [&] { WQZ00J0::QZObjDsp(y, m, d); }, [&](QzPanel& p) { click(&p, "Btn_cancel"); },
            support::drive::After::Close);
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(y).arg(m).arg(d), QString("0/0/0"));

        y = 2023, m = 5, d = 8;
        support::drive::through(
            "WQZ00J0", [&] { WQZ00J0::QZObjDsp(y, m, d); },
            [&](QzPanel& p) {
                setField(&p, "edtQZVC163", "2030"); // nothing from 2030 on
                click(&p, "Btn_enter");
            },
            support::drive::After::Close);
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(y).arg(m).arg(d), QString("0/0/0"));
    }
};

QTEST_MAIN(TstReferencePanels)
#include "tst_reference_panels.moc"
