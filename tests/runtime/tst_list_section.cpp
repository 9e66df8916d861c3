// The list panel base on a test list of taxpayers, offscreen: rows of a bound query read
// into the typed row with a computed column and colours, the row variables following the
// current cell, the common frame of the actions (an empty list, conditions with and without
// a message, the question, reloads keeping the place or from the top, an action that did
// nothing writing the row back), the row count written when a load ends, picker mode (by
// Enter or by a picking action), the name filter, and F1 with the topic of a grid column.

#include "core/cuit.h"
#include "core/messages.h"
#include "data/cursor.h"
#include "data/write_step.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/list_section.h"
#include "ui/runtime/main_form.h"
#include "ui/shell/qzshell.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

using support::drive::cell;
using support::drive::click;

struct TaxpayerRow {
    qint16 number = 0; // PadronNro
    QString name;      // PadronNomCont
    qint16 kind = 0;   // PadronTipo
    Cuit cuit;         // PadronCuitCont
    qint16 marked = 0; // computed by the Load event
};

const RowColumns<TaxpayerRow>& taxpayerColumns() {
    using R = TaxpayerRow;
    static const RowColumns<R> columns{
        column(&R::number, "PadronNro", "Nro", 600).length(4).picture("###0"),
        column(&R::name, "PadronNomCont", "Nombre", 3000).length(40).trimmed(),
        column(&R::kind, "PadronTipo", "Tipo", 700).shownAs({{1, "CUIT"}, {2, "CUIL"}, {3, "CDI"}}),
        column(&R::cuit, "PadronCuitCont", "Cuit", 1500).length(11).picture("##########0"),
        column(&R::marked, "Marca", "", 300).checkBox().computed(),
    };
    return columns;
}

ControlTable listControls() {
    using namespace ctl;
    return {grid("ctrS1gs", {120, 120, 7000, 3000}).tab(0),
            button("Btn_nuevo", {7300, 120, 900, 400}, "Nuevo"),
            button("Btn_modifica", {7300, 600, 900, 400}, "Modifica"),
            button("Btn_borra", {7300, 1080, 900, 400}, "Borra"),
            button("Btn_nada", {7300, 1560, 900, 400}, "Nada"),
            button("Btn_elige", {7300, 2520, 900, 400}, "Elige"),
            button("Btn_llama", {7300, 2940, 900, 300}, "Llama"),
            numberField("edtCantidad", {120, 3180, 600, 285}).readOnly(),
            field("edtFiltro", {1000, 3180, 3000, 285}).maxLength(40).tab(1),
            button("Btn_cancel", {7300, 2040, 900, 400}, "Cancelar").cancel()};
}

// A modal list of taxpayers whose names match a pattern; picker mode when `pick` is 1 to 3
// (by Enter; by the picking action only; by Enter, an empty list closing).
class WTESTPADRON : public ListPanelOf<WTESTPADRON, TaxpayerRow, qint16, qint16> {
public:
    static inline QStringList calls;
    static inline QString pattern = QStringLiteral("%");
    static inline std::function<void()> called; // what "Llama" calls
    int reloads = 0;
    int loaded = 0;
    QStringList countsWhileLoading; // the row count as each row was loaded
    QStringList topics;

    WTESTPADRON()
        : ListPanelOf(PanelSetup{.name = "WTESTPADRON",
                                 .menu = MenuMode::DefaultMenu,
                                 .width = 8400,
                                 .height = 3300,
                                 .controls = listControls()},
                      ListSetup<TaxpayerRow>{
                          .grid = "ctrS1gs",
                          .columns = taxpayerColumns(),
                          .query =
                              QueryRows<TaxpayerRow>{
                                  .sql = "SELECT PadronNro, PadronNomCont, PadronTipo, PadronCuitCont "
                                         "FROM PADRON WHERE PadronNomCont LIKE ?1 ORDER BY PadronNro",
                                  .parameters = [] { return QVariantList{pattern}; }},
                          .rowCount = RowCountField{"edtCantidad", "##0"},
                          .filter = ListFilter<TaxpayerRow>{"edtFiltro",
                                                            [](const TaxpayerRow& r, const QString& f) {
                                                                return r.name.contains(f.trimmed());
                                                            }},
                          .loadEvent =
                              [this](TaxpayerRow& r) {
                                  ++loaded;
                                  countsWhileLoading << control<QLineEdit>("edtCantidad")->text();
                                  r.marked = r.kind == 3 ? 1 : 0;
                              },
                          .styles =
                              [](const TaxpayerRow& r) {
                                  RowStyle s(5);
                                  if (r.kind == 2) s[1] = {"WHT0", "RED", Qt::white, QColor(128, 0, 0)};
                                  return s;
                              },
                          .helpTopics = {{1, "HLP_Nombre.htm"}},
                          .actions =
                              {
                                  {.button = "Btn_nuevo",
                                   .menu = "Nuevo",
                                   .onEmptyList = true,
                                   .run = [](TaxpayerRow&) { return calls << "new", true; }},
                                  {.button = "Btn_modifica",
                                   .reload = Reload::KeepPlace,
                                   .run =
                                       [](TaxpayerRow& r) {
                                           return calls << QStringLiteral("modify %1").arg(r.number), true;
                                       }},
                                  {.button = "Btn_borra",
                                   .when = [](const TaxpayerRow& r) { return r.kind != 1; },
                                   .refusal = "No se borra un CUIT",
                                   .question = "Confirma la Eliminación?",
                                   .run =
                                       [](TaxpayerRow& r) {
                                           calls << QStringLiteral("delete %1").arg(r.number);
                                           db::Cursor c(db::appDb(), "PADRON", "IPADRON");
                                           return c.find({r.number}) && c.deleteRow();
                                       }},
                                  {.button = "Btn_nada",
                                   .run =
                                       [](TaxpayerRow& r) {
                                           r.name =
                                               "CAMBIADO"; // not stored: the row is written back as it stands
                                           return false;
                                       }},
                                  {.button = "Btn_elige", .run = PickRow{}},
                                  {.button = "Btn_llama", .run = [](TaxpayerRow&) { return called(), true; }},
                              }}) {}

    using ListPanelOf::list;

protected:
    void startEvent() override {
        static const Picking modes[] = {{}, {.byEnter = false}, {.emptyListCloses = true}};
        if (arg<0>() >= 1 && arg<0>() <= 3)
            list().pickWith([this](const TaxpayerRow& r) { arg<1>() = r.number; }, modes[arg<0>() - 1]);
    }
    void refreshEvent() override { ++reloads; }
    void helpRequested(const QString& topic) override {
        topics << topic;
        QzPanel::helpRequested(topic);
    }
};

WTESTPADRON* panel() {
    return static_cast<WTESTPADRON*>(QzPanel::loadedPanel(QStringLiteral("WTESTPADRON")));
}

// Opens the list, runs `body` while it is open; answers the chosen number.
qint16 withList(const std::function<void()>& body, qint16 pick = 0) {
    qint16 chosen = 0;
    support::drive::through(
        "WTESTPADRON", [&] { WTESTPADRON::QZObjDsp(pick, chosen); }, [&](QzPanel&) { body(); },
        support::drive::After::Close);
    return chosen;
}

} // namespace

class TstListSection : public QObject {
    Q_OBJECT
    support::PanelBench bench;
    Msg::Scripted* msgs = nullptr;

    void addTaxpayer(int number, const char* name, int kind) {
        support::Taxpayer t;
        t.padronNro = number;
        t.padronNomCont = QString::fromLatin1(name);
        t.padronTipo = kind;
        QVERIFY(support::insertTaxpayer(bench.db(), t));
    }

private slots:
    void init() {
        QVERIFY(bench.begin());
        msgs = &bench.msgs();
        WTESTPADRON::calls.clear();
        WTESTPADRON::pattern = QStringLiteral("%");
        addTaxpayer(1, "ANA", 1);
        addTaxpayer(2, "BETO", 2);
        addTaxpayer(3, "CARLA", 3);
    }
    void cleanup() { bench.end(); }

    void queryRowsBecomeTypedRowsWithComputedColumnsAndColours() {
        WTESTPADRON::pattern = QStringLiteral("%A%"); // bound, not pasted into the statement
        withList([] {
            WTESTPADRON* p = panel();
            QCOMPARE(p->list().rowCount(), 2);
            QCOMPARE(p->loaded, 2);
            QCOMPARE(cell(panel(), 0, 1), QString("ANA"));
            QCOMPARE(cell(panel(), 1, 2), QString("CDI"));
            QCOMPARE(cell(panel(), 1, 3), QString("20987654326"));
            auto* m = p->list().grid()->model();
            QCOMPARE(m->data(m->index(1, 4), Qt::CheckStateRole).toInt(), int(Qt::Checked));
            QCOMPARE(m->data(m->index(0, 4), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            // The row variables follow the current cell, typed.
            p->list().grid()->setCurrentCell(1, 1);
            QCOMPARE(p->list().row().number, qint16(3));
            QCOMPARE(p->list().row().cuit, Cuit(20987654326LL));
            QCOMPARE(p->list().row().marked, qint16(1));
        });
        WTESTPADRON::pattern = QStringLiteral("%BETO%");
        withList([] {
            auto* m = panel()->list().grid()->model();
            QCOMPARE(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(128, 0, 0));
            QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor());
        });
    }

    void actionsOnAnEmptyList() {
        WTESTPADRON::pattern = QStringLiteral("nadie");
        withList([this] {
            click(panel(), "Btn_modifica");
            click(panel(), "Btn_borra");
            QVERIFY(WTESTPADRON::calls.isEmpty());
            QVERIFY(msgs->shown.isEmpty());
            click(panel(), "Btn_nuevo");
            QCOMPARE(WTESTPADRON::calls, QStringList{"new"});
            // The same action from its menu item under "A&cciones".
            QCOMPARE(panel()->setup().actions, QStringList{"Nuevo"});
            QCOMPARE(panel()->runMenuCommand("Nuevo"), CommandResult::Done);
            QCOMPARE(WTESTPADRON::calls, QStringList({"new", "new"}));
        });
    }

    // A base table that cannot be read is a database failure, told as one: never an empty
    // list without a word. (An empty table, as in actionsOnAnEmptyList, says nothing.)
    void anUnreadableBaseTableIsTold() {
        QVERIFY(bench.db().exec("ALTER TABLE PADRON RENAME TO PADRON_PERDIDO"));
        support::drive::through(
            "WTESTPADRON",
            [] {
                qint16 option = 0, chosen = 0;
                WTESTPADRON::QZObjDsp(option, chosen);
            },
            [this](QzPanel& p) {
                QCOMPARE(panel()->list().rowCount(), 0);
                QCOMPARE(msgs->shown.size(), 1);
                QVERIFY2(msgs->texts().first().startsWith("Error No."), qPrintable(msgs->texts().first()));
                p.unloadWithoutQuestion(CloseReason::User);
            });
    }

    // A reload that cannot read the base table writes no count: the rows it did not read are
    // not a list of none. The next reload that reads them counts them again.
    void aReloadThatFailsCountsNothing() {
        withList([this] {
            WTESTPADRON* p = panel();
            auto* count = p->findChild<QLineEdit*>("edtCantidad");
            QCOMPARE(count->text(), QString("3"));
            QVERIFY(bench.db().exec("ALTER TABLE PADRON RENAME TO PADRON_APARTE"));
            QTest::keyClick(p->list().grid(), Qt::Key_F5);
            QCOMPARE(msgs->shown.size(), 1);
            QVERIFY(p->list().loadFailed());
            QCOMPARE(count->text(), QString());
            QVERIFY(bench.db().exec("ALTER TABLE PADRON_APARTE RENAME TO PADRON"));
            QTest::keyClick(p->list().grid(), Qt::Key_F5);
            QCOMPARE(msgs->shown.size(), 1);
            QCOMPARE(count->text(), QString("3"));
        });
    }

    void theFrameOfAnAction_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("rows");
        const QString question = "Confirma la Eliminación?";
        QTest::newRow("keeping the place")
            << 2 << "Btn_modifica" << 0 << QStringList{"modify 3"} << QStringList() << 1 << 2 << 3;
        QTest::newRow("condition fails: told")
            << 0 << "Btn_borra" << 0 << QStringList() << QStringList{"No se borra un CUIT"} << 0 << 0 << 3;
        QTest::newRow("question answered No")
            << 1 << "Btn_borra" << int(Msg::No) << QStringList() << QStringList{question} << 0 << 1 << 3;
        QTest::newRow("question answered Yes: reloaded from the top")
            << 1 << "Btn_borra" << int(Msg::Yes) << QStringList{"delete 2"} << QStringList{question} << 1 << 0
            << 2;
        QTest::newRow("did nothing: the row written back")
            << 1 << "Btn_nada" << 0 << QStringList() << QStringList() << 0 << 1 << 3;
    }
    void theFrameOfAnAction() {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(int, answer);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, messages);
        QFETCH(int, reloads);
        QFETCH(int, currentRow);
        QFETCH(int, rows);
        if (answer) msgs->answer(answer);
        withList([&] {
            WTESTPADRON* p = panel();
            const int before = p->reloads;
            p->list().grid()->setCurrentCell(row, 1);
            click(p, button.toLatin1().constData());
            QCOMPARE(WTESTPADRON::calls, calls);
            QCOMPARE(msgs->texts(), messages);
            QCOMPARE(p->reloads - before, reloads);
            QCOMPARE(p->list().grid()->currentRowIndex(), currentRow);
            QCOMPARE(p->list().rowCount(), qint64(rows));
            if (button == "Btn_nada") QCOMPARE(cell(p, row, 1), QString("CAMBIADO"));
        });
    }

    // An action whose call told a failure of the database and stored nothing is not followed
    // by the reload, which would only tell the failure again; one that stored something, or
    // told nothing, is. Nor is a refusal that says another user changed the data a failure
    // to leave the reload out for: the reload shows what the other user changed.
    void aCallThatOnlyFailedIsNotFollowedByAReload_data() {
        QTest::addColumn<int>("told"); // the error told (0: none)
        QTest::addColumn<bool>("stores");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("rows");
        QTest::newRow("told a failure, stored nothing") << int(db::ErrDiskIo) << false << 0 << 3;
        QTest::newRow("told a failure, stored a change") << int(db::ErrDiskIo) << true << 1 << 2;
        QTest::newRow("told nothing, stored nothing") << 0 << false << 1 << 3;
        QTest::newRow("a key another user took") << int(db::ErrDuplicateKey) << false << 1 << 3;
        QTest::newRow("a row another user changed") << int(db::ErrChangedByOther) << false << 1 << 3;
        QTest::newRow("a row another user deleted") << int(db::ErrRecordDeleted) << false << 1 << 3;
    }
    void aCallThatOnlyFailedIsNotFollowedByAReload() {
        QFETCH(int, told);
        QFETCH(bool, stores);
        QFETCH(int, reloads);
        QFETCH(int, rows);
        WTESTPADRON::called = [&] {
            if (stores) QVERIFY(bench.db().exec("DELETE FROM PADRON WHERE PadronNro = 2"));
            if (told) db::tellError(db::makeError(told));
        };
        withList([&] {
            WTESTPADRON* p = panel();
            const int before = p->reloads;
            p->list().grid()->setCurrentCell(2, 1);
            click(p, "Btn_llama");
            QCOMPARE(msgs->shown.size(), told ? 1 : 0);
            QCOMPARE(p->reloads - before, reloads);
            QCOMPARE(p->list().rowCount(), qint64(rows));
            QCOMPARE(p->list().grid()->currentRowIndex(), reloads ? 0 : 2);
        });
        WTESTPADRON::called = nullptr;
    }

    // The count is written once the load has ended: while rows are loaded it still shows
    // the last load's.
    void rowCountIsWrittenWhenALoadEnds_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("count");
        QTest::newRow("the same rows") << "%"
                                       << "3";
        QTest::newRow("fewer rows") << "%BETO%"
                                    << "1";
        QTest::newRow("no row") << "nadie"
                                << "0";
    }
    void rowCountIsWrittenWhenALoadEnds() {
        QFETCH(QString, pattern);
        QFETCH(QString, count);
        withList([&] {
            WTESTPADRON* p = panel();
            auto* field = p->findChild<QLineEdit*>("edtCantidad");
            QCOMPARE(field->text(), QString("3"));
            QCOMPARE(p->countsWhileLoading, QStringList({"", "", ""}));
            p->countsWhileLoading.clear();
            WTESTPADRON::pattern = pattern;
            QTest::keyClick(p->list().grid(), Qt::Key_F5);
            QCOMPARE(field->text(), count);
            QCOMPARE(p->countsWhileLoading, QStringList(p->countsWhileLoading.size(), "3"));
        });
    }

    // Picker mode hands the chosen row back: what chooses it, and what an empty list does.
    void pickerChoosesByEnterOrByItsAction_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("closes");
        QTest::newRow("by Enter: the current row") << 1 << false << "%" << 2 << true;
        QTest::newRow("by Enter: an empty list, nothing") << 1 << false << "nadie" << 0 << false;
        QTest::newRow("by Enter: the picking action chooses too") << 1 << true << "%" << 2 << true;
        QTest::newRow("action only: Enter does not choose") << 2 << false << "%" << 0 << false;
        QTest::newRow("action only: the action chooses") << 2 << true << "%" << 2 << true;
        QTest::newRow("action only: not on an empty list") << 2 << true << "nadie" << 0 << false;
        QTest::newRow("empty list closes: Enter closes") << 3 << false << "nadie" << 0 << true;
        QTest::newRow("empty list closes: a row is chosen") << 3 << false << "%" << 2 << true;
    }
    void pickerChoosesByEnterOrByItsAction() {
        QFETCH(int, mode);
        QFETCH(bool, byButton);
        QFETCH(QString, pattern);
        QFETCH(int, chosen);
        QFETCH(bool, closes);
        WTESTPADRON::pattern = pattern;
        bool closed = false;
        const qint16 picked = withList(
            [&] {
                auto* grid = panel()->list().grid();
                grid->setFocus();
                if (grid->model()->rowCount() > 0) grid->setCurrentCell(1, 1);
                if (byButton)
                    click(panel(), "Btn_elige");
                else
                    QTest::keyClick(grid, Qt::Key_Return);
                closed = panel() == nullptr;
            },
            qint16(mode));
        QCOMPARE(int(picked), chosen);
        QCOMPARE(closed, closes);
    }

    // The name filter: letters turn upper case as they are typed; Enter runs the refresh
    // routine, which reloads the list, with the rows that pass the rule, only when the text
    // changed (trailing blanks aside).
    void theNameFilterReloadsWhenItChanges_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("lower case read upper") << "a"
                                               << "A" << 1 << QStringList{"ANA", "CARLA"};
        QTest::newRow("only blanks: no change") << "  "
                                                << "" << 0 << QStringList{"ANA", "BETO", "CARLA"};
        QTest::newRow("trailing blanks kept") << "be "
                                              << "BE " << 1 << QStringList{"BETO"};
        QTest::newRow("no row passes") << "z"
                                       << "Z" << 1 << QStringList();
    }
    void theNameFilterReloadsWhenItChanges() {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QFETCH(int, reloads);
        QFETCH(QStringList, names);
        withList([&] {
            WTESTPADRON* p = panel();
            const int before = p->reloads;
            support::drive::typeAndLeave(p, "edtFiltro", typed, Qt::Key_Return);
            QCOMPARE(p->findChild<QLineEdit*>("edtFiltro")->text(), typed.toUpper());
            QCOMPARE(p->list().filterText(), read);
            QCOMPARE(p->reloads - before, reloads);
            QStringList listed;
            for (int row = 0; row < p->list().rowCount(); ++row)
                listed << cell(panel(), row, 1);
            QCOMPARE(listed, names);
            QCOMPARE(p->findChild<QLineEdit*>("edtCantidad")->text(), QString::number(names.size()));
        });
    }

    // F1 asks the panel's help hook only on a grid column the list names a topic for; the
    // hook opens the user manual, or tells that it is not there. Elsewhere F1 does nothing.
    void helpKeyOpensTheManual() {
        QList<QUrl> opened;
        clsQZShell::setOpener([&](const QUrl& u) { return opened << u, true; });
        QTemporaryDir work;
        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        withList([&] {
            auto* grid = panel()->list().grid();
            grid->setFocus();
            grid->setCurrentCell(0, 1);
            QTest::keyClick(grid, Qt::Key_F1);
            grid->setCurrentCell(0, 0);
            QTest::keyClick(grid, Qt::Key_F1);
            QCOMPARE(panel()->topics, QStringList({"HLP_Nombre.htm"}));
            QVERIFY(opened.isEmpty()); // no manual: nothing opens, the user is told
            QCOMPARE(msgs->texts(),
                     QStringList({"No se encuentra el Manual del Usuario: falta el archivo "
                                  "MANUAL.pdf en la carpeta de trabajo y en la del programa."}));
            QFile manual(work.filePath("MANUAL.pdf"));
            QVERIFY(manual.open(QIODevice::WriteOnly));
            manual.close();
            QTest::keyClick(grid, Qt::Key_F1); // no topic on this column
            QVERIFY(opened.isEmpty());
            grid->setCurrentCell(0, 1);
            QTest::keyClick(grid, Qt::Key_F1);
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath())});
        });
        QDir::setCurrent(was);
        clsQZShell::setOpener(nullptr);
        QCOMPARE(msgs->shown.size(), 1);
    }
};

QTEST_MAIN(TstListSection)
#include "tst_list_section.moc"
