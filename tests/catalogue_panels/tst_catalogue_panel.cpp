// The catalogue panel WCONSULTANOMENCLADOR and the yearly rates view WVERTODOS offscreen,
// over a small catalogue: opened from the main menu to consult, opened as a picker by an
// operation panel (only "Seleccionar" hands a code back), the filters as the user types
// them, the current row and its detail, and the actions that call the view and the import.

#include "app/app_objects.h"
#include "app/unoval.h"
#include "catalogue/panels/catalogue_objects.h"
#include "catalogue/panels/wconsultanomenclador.h"
#include "catalogue/panels/wvertodos.h"
#include "data/database.h"
#include "support/catalogue_builders.h"
#include "support/damaged_files.h"
#include "support/drawn_text.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/report_capture.h"
#include "ui/dialogs/calc_window.h"
#include "ui/dialogs/chooser.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/named_entries.h"
#include "ui/shell/qzshell.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

namespace {

using support::drawn::screenshot;
using support::drive::cell;
using support::drive::click;

const QString kPanel = QStringLiteral("WCONSULTANOMENCLADOR");

// The call an operation panel makes: option 0 and its own code variable.
const NamedEntry<qint16, qint16> pickOperation{"WCONSULTANOMENCLADOR"};

// A calling panel: its button opens the catalogue to choose the operation's code.
class CALLER : public QzPanelOf<CALLER> {
public:
    CALLER()
        : QzPanelOf(PanelSetup{.name = "CALLER",
                               .caption = "Operación",
                               .width = 3000,
                               .height = 1500,
                               .controls = {ctl::button("btnPick", {150, 150, 1500, 450}, "Elegir")}}) {}
    qint16 code = 42;

protected:
    void afterLoad() override {
        onClick(QStringLiteral("btnPick"), [this] {
            callPanel([this] {
                qint16 option = 0;
                pickOperation.call(option, code);
            });
        });
    }
};

WCONSULTANOMENCLADOR* panel() {
    return static_cast<WCONSULTANOMENCLADOR*>(QzPanel::loadedPanel(kPanel));
}

template <class W = QWidget> W* control(QzPanel* p, const QString& name) {
    return p ? p->findChild<W*>(name) : nullptr;
}

QString text(QzPanel* p, const QString& name) {
    if (auto* e = control<QLineEdit>(p, name)) return e->text();
    if (auto* l = control<QLabel>(p, name)) return l->text();
    return QStringLiteral("<none>");
}

// The codes listed, in the grid's order.
QList<int> listed() {
    QList<int> codes;
    auto* m = panel()->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        codes << cell(panel(), r, 0).toInt();
    return codes;
}

void focus(QWidget* w) {
    QVERIFY(w);
    w->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w->hasFocus());
}

// Opens the panel `name` with `open` and runs `inside` on it (a modal panel's call waits
// meanwhile), then closes the panel if `inside` left it open (or failed half way).
void through(const char* name, const std::function<void()>& open,
             const std::function<void(QzPanel*)>& inside) {
    support::drive::through(
        name, open, [&inside](QzPanel& p) { inside(&p); }, support::drive::After::Close);
}

} // namespace

class TstCataloguePanel : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    catalogue::CatalogueEntry add(qint16 code, const QString& conceptText) {
        catalogue::CatalogueEntry e = support::sampleEntry(code, conceptText);
        [&] { QVERIFY(support::insertEntry(bench.db(), e)); }();
        return e;
    }

    // Opens the panel with (option, code) and runs `body` while it is open; the code that
    // comes back.
    qint16 withPanel(qint16 option, qint16 code, const std::function<void(WCONSULTANOMENCLADOR*)>& body) {
        through(
            "WCONSULTANOMENCLADOR", [&] { WCONSULTANOMENCLADOR::QZObjDsp(option, code); },
            [&](QzPanel*) { body(panel()); });
        return code;
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }
    void init() {
        QVERIFY(bench.begin());
        catalogue::registerObjects();
        // Concept order (case counts): ART5 CESION, ARTE, COMPRAVENTA, Compraventa de
        // acciones, HIPOTECA, VENTA DE INMUEBLES.
        add(5, "VENTA DE INMUEBLES");
        add(7, "COMPRAVENTA");
        add(12, "Compraventa de acciones");
        add(20, "HIPOTECA");
        add(33, "ART5 CESION");
        add(9500, "ARTE");
    }
    void cleanup() { bench.end(); }

    // A catalogue whose table cannot be read (a damaged page of OPERA) is told as a database
    // failure, not shown as an empty catalogue.
    void anUnreadableCatalogueIsTold() {
        const QString file = bench.data().dbPath();
        QVERIFY(support::damageTablePage(file, "OPERA"));
        {
            // Another user's write: this program's connection reads the file again, not the
            // pages it kept.
            db::Database other;
            QVERIFY(other.open(file));
            QVERIFY(other.exec("UPDATE SISTEMA SET SistemaNro = SistemaNro"));
        }
        support::drive::through(
            "WCONSULTANOMENCLADOR",
            [] {
                qint16 option = 1, code = 0;
                WCONSULTANOMENCLADOR::QZObjDsp(option, code);
            },
            [this](QzPanel& p) {
                QCOMPARE(support::drive::rows(&p), 0);
                QCOMPARE(bench.msgs().shown.size(), 1);
                QVERIFY2(bench.msgs().texts().first().startsWith("Error No."),
                         qPrintable(bench.msgs().texts().first()));
                p.unloadWithoutQuestion(CloseReason::User);
            });
    }

    // From the main menu: consult only, the whole catalogue in concept order, the first row
    // current with its detail, no menu bar and no toolbar; closing hands nothing back.
    void opensFromTheMainMenuToConsult() {
        AppObjects::registerAll();
        QZ_DISP_MOD::CallObject(QStringLiteral("UNOVAL"));
        QzPanel* menu = QzPanel::loadedPanel(QStringLiteral("UNOVAL"));
        QVERIFY(menu);
        bool seen = false;
        through(
            "WCONSULTANOMENCLADOR",
            [&] { bench.main().routeCommand(QStringLiteral("Id_nomenclador_de_actividades")); },
            [&](QzPanel* p) {
                QVERIFY(!control(p, "Btn_seleccionar")->isEnabled());
                QCOMPARE(listed(), (QList<int>{33, 9500, 7, 12, 20, 5}));
                QCOMPARE(text(p, "edtQZVXson"), QStringLiteral("6"));
                QCOMPARE(panel()->grid()->currentRowIndex(), 0);
                QCOMPARE(panel()->currentEntry().code, qint16(33));
                QCOMPARE(text(p, "edtQZVOperadescrip2"), QStringLiteral("DESCRIPCION DE LA OPERACION 33"));
                QCOMPARE(text(p, "edtQZVOperaalic2023"), QStringLiteral("0.0123")); // 33 + 90 ten-thousandths
                QVERIFY(bench.main().menuBar()->isHidden());
                QVERIFY(bench.main().toolBar()->isHidden());
                // The disabled button chooses nothing, Enter neither.
                control<QPushButton>(p, "Btn_seleccionar")->click();
                QTest::keyClick(panel()->grid(), Qt::Key_Return);
                QVERIFY(panel());
                seen = true;
                click(p, "Btn_cancel");
            });
        QVERIFY(seen);
        QVERIFY(!panel());
        QVERIFY(!menu->isWaiting());
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // F1 does nothing on this panel, in its grid or in a field, the manual there or not.
    void helpKeyDoesNothing() {
        QTemporaryDir work;
        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        QList<QUrl> opened;
        clsQZShell::setOpener([&](const QUrl& u) { return opened << u, true; });
        withPanel(1, 0, [&](WCONSULTANOMENCLADOR* p) {
            for (bool manualThere : {false, true}) {
                if (manualThere) {
                    QFile manual(work.filePath(QStringLiteral("MANUAL.pdf")));
                    QVERIFY(manual.open(QIODevice::WriteOnly));
                }
                for (QWidget* w : {static_cast<QWidget*>(p->grid()), control(p, "edtQZVOperaconcepto")}) {
                    focus(w);
                    QTest::keyClick(w, Qt::Key_F1);
                }
            }
            click(p, "Btn_cancel");
        });
        clsQZShell::setOpener(nullptr);
        QDir::setCurrent(was);
        QVERIFY(opened.isEmpty());
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // Opened by an operation panel: "Seleccionar" hands the current row's code to the
    // caller's variable; every other way out leaves the variable as it was.
    void pickerHandsBackOnlyTheSelectedCode_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("Seleccionar on the third row") << "third" << 7;
        QTest::newRow("Seleccionar on the first row") << "first" << 33;
        QTest::newRow("Seleccionar on an empty list") << "empty" << 0;
        QTest::newRow("Cancelar") << "cancel" << 42;
        QTest::newRow("Esc") << "esc" << 42;
        QTest::newRow("Enter and a double click choose nothing") << "enter" << 42;
    }
    void pickerHandsBackOnlyTheSelectedCode() {
        QFETCH(QString, how);
        QFETCH(int, expected);
        bool chosen = false;
        through(
            "CALLER", [] { CALLER::QZObjDsp(); },
            [&](QzPanel* caller) {
                through(
                    "WCONSULTANOMENCLADOR", [&] { click(caller, "btnPick"); },
                    [&](QzPanel* p) {
                        QVERIFY(control(p, "Btn_seleccionar")->isEnabled());
                        WorkGrid* grid = panel()->grid();
                        if (how == "third") {
                            grid->setCurrentCell(2, 1);
                            click(p, "Btn_seleccionar");
                        } else if (how == "first") {
                            click(p, "Btn_seleccionar");
                        } else if (how == "empty") {
                            auto* conceptField = control<QLineEdit>(p, "edtQZVOperaconcepto");
                            focus(conceptField);
                            QTest::keyClicks(conceptField, "ZZZ");
                            QTest::keyClick(conceptField, Qt::Key_Return);
                            QCOMPARE(text(p, "edtQZVXson"), QStringLiteral("0"));
                            click(p, "Btn_seleccionar");
                        } else if (how == "cancel") {
                            grid->setCurrentCell(2, 1);
                            click(p, "Btn_cancel");
                        } else if (how == "esc") {
                            focus(grid);
                            grid->setCurrentCell(2, 1);
                            QTest::keyClick(grid, Qt::Key_Escape);
                        } else {
                            focus(grid);
                            grid->setCurrentCell(2, 1);
                            QTest::keyClick(grid, Qt::Key_Return);
                            const QRect cellRect = grid->visualRect(grid->model()->index(2, 1));
                            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellRect.center());
                            QVERIFY(panel());
                            click(p, "Btn_cancel");
                        }
                    });
                QVERIFY(!panel());
                QCOMPARE(static_cast<CALLER*>(caller)->code, qint16(expected));
                QVERIFY(caller->isEnabled());
                chosen = true;
            });
        QVERIFY(chosen);
    }

    // Filters as typed: letters taken in upper case, case and accents counting, wildcards;
    // Tab to another field notes the filter but keeps the list, Enter, "Buscar" and the
    // grid taking the focus reload it.
    void filters_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QList<int>>("expected");
        const QString conceptField = QStringLiteral("edtQZVOperaconcepto");
        const QString code = QStringLiteral("edtQZVOperanro");
        const QString description = QStringLiteral("edtQZVOperadescrip");
        const QList<int> all{33, 9500, 7, 12, 20, 5};
        QTest::newRow("concept, Enter: upper case only") << conceptField << "venta"
                                                         << "enter" << QList<int>{7, 5};
        QTest::newRow("concept, Tab: no reload") << conceptField << "venta"
                                                 << "tab" << all;
        QTest::newRow("concept with %, Buscar") << conceptField << "%venta"
                                                << "buscar" << QList<int>{7, 5};
        QTest::newRow("concept with #, into the grid") << conceptField << "art#"
                                                       << "grid" << QList<int>{33};
        QTest::newRow("concept with _") << conceptField << "compra_"
                                        << "enter" << QList<int>{7};
        QTest::newRow("code, Enter") << code << "5"
                                     << "enter" << QList<int>{5};
        QTest::newRow("code, Tab: no reload") << code << "5"
                                              << "tab" << all;
        QTest::newRow("code 0 is any code") << code << "0"
                                            << "enter" << all;
        QTest::newRow("description") << description << "operacion 2"
                                     << "enter" << QList<int>{20};
        QTest::newRow("unclosed [ lists nothing") << conceptField << "[venta"
                                                  << "enter" << QList<int>{};
    }
    void filters() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, then);
        QFETCH(QList<int>, expected);
        withPanel(0, 0, [&](WCONSULTANOMENCLADOR* p) {
            auto* edit = control<QLineEdit>(p, field);
            focus(edit);
            QTest::keyClicks(edit, typed);
            if (then == "enter") {
                QTest::keyClick(edit, Qt::Key_Return);
            } else if (then == "tab") {
                QTest::keyClick(edit, Qt::Key_Tab);
                QTRY_VERIFY(!edit->hasFocus());
            } else if (then == "buscar") {
                click(p, "Btn_bactividad");
            } else {
                focus(p->grid());
            }
            QCOMPARE(listed(), expected);
            QCOMPARE(text(p, "edtQZVXson"), QString::number(expected.size()));
            if (field != "edtQZVOperanro") QCOMPARE(edit->text(), typed.toUpper());
            if (!expected.isEmpty() && then != "tab") {
                QCOMPARE(p->grid()->currentRowIndex(), 0);
                QCOMPARE(p->currentEntry().code, qint16(expected.first()));
            }
        });
    }

    // What the grid shows of the catalogue's 39 columns, every one of them: the header's
    // captions in their order (up to 2017 each year's minimum before its fixed amount, then
    // after it), each drawn whole inside its section, the widths the panel gives them, and no
    // cell open to input.
    void theGridsColumnsAsShown() {
        withPanel(0, 0, [&](WCONSULTANOMENCLADOR* p) {
            WorkGrid* grid = p->grid();
            QCOMPARE(grid->horizontalHeader()->count(), 39);
            // The captions in bold "MS Sans Serif" 8.25, the cells in "Courier New" 9 (their
            // stand-ins here): every caption is drawn whole in its section.
            QCOMPARE(support::drawn::fontDiffers(grid->horizontalHeader()->font(), look::labelFont()),
                     QString());
            QCOMPARE(support::drawn::fontDiffers(grid->font(), look::courier(9)), QString());
            QStringList drawn, cut;
            QHash<int, int> widths;
            for (const support::drawn::HeaderSection& s : support::drawn::headerSections(grid)) {
                drawn << s.drawn;
                widths[s.column] = s.width;
                QVERIFY2(s.width > 0, qPrintable(s.caption));
                if (!s.whole) cut << s.caption + QStringLiteral(" as ") + s.drawn;
            }
            QCOMPARE(drawn,
                     (QStringList{"Código",   "Concepto", "Descripción", "Norma1",   "Norma2",   "Cálculo",
                                  "Base Imp", "Tipo",     "Alic",        "Mínimo",   "Imp Fijo", "Alic2015",
                                  "Min2015",  "Fijo2015", "Alic2016",    "Min2016",  "Fijo2016", "Alic2017",
                                  "Min2017",  "Fijo2017", "Alic2018",    "Fijo2018", "Min2018",  "Alic2019",
                                  "Fijo2019", "Min2019",  "Alic2020",    "Fijo2020", "Min2020",  "Alic2021",
                                  "Fijo2021", "Min2021",  "Alic2022",    "Fijo2022", "Min2022",  "Alic2023",
                                  "Fijo2023", "Min2023",  "Inmueble"}));
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
            QCOMPARE(widths.value(2), 10620 / WorkGrid::kTwipsPerPixel); // Descripción
            QCOMPARE(widths.value(27), 1170 / WorkGrid::kTwipsPerPixel); // Fijo2020
            const QAbstractItemModel* m = grid->model();
            QVERIFY(m->rowCount() > 0);
            for (int c = 0; c < m->columnCount(); ++c)
                QVERIFY2(!(m->flags(m->index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)),
                         qPrintable(drawn.value(c)));
            // The narrowest captions in sight ("Imp Fijo", "Alic2015"...).
            grid->scrollTo(m->index(0, 10), QAbstractItemView::PositionAtTop);
            screenshot(p, "wconsultanomenclador captions");
        });
    }

    // A row that becomes current is shown with its texts in upper case, and the detail
    // follows it; rows not yet current show their texts as stored.
    void currentRowAndDetail() {
        withPanel(0, 0, [&](WCONSULTANOMENCLADOR* p) {
            QCOMPARE(cell(panel(), 3, 1), QStringLiteral("Compraventa de acciones"));
            p->grid()->setCurrentCell(3, 2);
            QCOMPARE(cell(panel(), 3, 1), QStringLiteral("COMPRAVENTA DE ACCIONES"));
            QCOMPARE(p->currentEntry().code, qint16(12));
            QCOMPARE(text(p, "edtQZVOperanorma1"), QStringLiteral("ART. 12 LEY IMPOSITIVA"));
            QCOMPARE(text(p, "edtQZVOperamin2019"), QStringLiteral("512.00"));
            QCOMPARE(text(p, "edtQZVOperafijo2016"), QStringLiteral("2012.00"));
            QCOMPARE(text(p, "edtQZVOperainmue"), QStringLiteral("0"));
            QCOMPARE(cell(panel(), 4, 1), QStringLiteral("HIPOTECA"));
            screenshot(p, "wconsultanomenclador");
        });
    }

    // The long texts show whole: the detail's description and calculation text, in locked
    // entry fields of several lines, and the description in the yearly rates view.
    void theLongTextsShowWhole() {
        catalogue::CatalogueEntry e = support::sampleEntry(1, QStringLiteral("AAA"));
        e.description = support::longDescription();
        e.calculation = support::longCalculation();
        QVERIFY(support::insertEntry(bench.db(), e));
        const auto cut = [](QzPanel* p, const char* name) {
            auto* field = control<QLineEdit>(p, QLatin1String(name));
            return field ? support::drawn::cutText(field)
                         : QStringLiteral("%1: no field").arg(QLatin1String(name));
        };
        withPanel(0, 0, [&](WCONSULTANOMENCLADOR* p) {
            QCOMPARE(p->currentEntry().code, qint16(1));
            support::drive::settle();
            QCOMPARE(text(p, "edtQZVOperadescrip2").size(), 100);
            QCOMPARE(text(p, "edtQZVOperacalculo").size(), 200);
            QCOMPARE(cut(p, "edtQZVOperadescrip2"), QString());
            QCOMPARE(cut(p, "edtQZVOperacalculo"), QString());
            QVERIFY(control<QLineEdit>(p, "edtQZVOperacalculo")->isReadOnly());
            through(
                "WVERTODOS", [&] { click(p, "qzBtn98"); },
                [&](QzPanel* v) {
                    support::drive::settle();
                    QCOMPARE(text(v, "edtQZA84").size(), 100);
                    QCOMPARE(cut(v, "edtQZA84"), QString());
                    screenshot(v, "wvertodos long texts");
                });
            screenshot(p, "wconsultanomenclador long texts");
        });
    }

    // A right click on the code field opens the calculator on its value; a chosen result
    // becomes the code filter, which counts from the next reload ("Buscar"). Cancelled, the
    // filter stays as it was.
    void calculatorOfTheCodeField_data() {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("afterSearch");
        QTest::newRow("chosen") << true << "7" << QList<int>{7};
        QTest::newRow("cancelled") << false << "0" << QList<int>{33, 9500, 7, 12, 20, 5};
    }
    void calculatorOfTheCodeField() {
        QFETCH(bool, choose);
        QFETCH(QString, shown);
        QFETCH(QList<int>, afterSearch);
        withPanel(0, 0, [&](WCONSULTANOMENCLADOR* p) {
            auto* code = control<QLineEdit>(p, "edtQZVOperanro");
            bool calculated = false;
            QObject scope; // the call below goes with this frame, run or not
            QTimer::singleShot(0, &scope, [&] {
                auto* calc = qobject_cast<Calc*>(QApplication::activeModalWidget());
                QVERIFY(calc);
                QVERIFY(!code->isEnabled());
                QTest::mouseClick(calc->button(CalcEngine::Digit7), Qt::LeftButton);
                QTest::mouseClick(calc->button(choose ? CalcEngine::Select : CalcEngine::Off),
                                  Qt::LeftButton);
                calculated = true;
            });
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                         code->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(code, &rightClick);
            // The calculator's window has closed: the main window is the active one again.
            QApplication::setActiveWindow(&bench.main());
            QVERIFY(QTest::qWaitForWindowActive(&bench.main()));
            QVERIFY(calculated);
            QVERIFY(code->isEnabled());
            QCOMPARE(code->text(), shown);
            QCOMPARE(listed().size(), 6); // no reload yet
            click(p, "Btn_bactividad");
            QCOMPARE(listed(), afterSearch);
        });
    }

    // "Ver" opens the yearly rates of the current row and waits for it; the list is not
    // reloaded. The view's one button carries no tooltip. A code the catalogue does not have
    // shows zeros, code 0 included.
    void yearlyRatesView() {
        withPanel(0, 0, [&](WCONSULTANOMENCLADOR* p) {
            p->grid()->setCurrentCell(2, 1); // code 7
            bool seen = false;
            through(
                "WVERTODOS", [&] { click(p, "qzBtn98"); },
                [&](QzPanel* v) {
                    QVERIFY(p->isWaiting());
                    QVERIFY(!p->unload(CloseReason::User)); // busy while the view is open
                    QCOMPARE(text(v, "edtQZA82"), QStringLiteral("7"));
                    QCOMPARE(text(v, "edtQZA83"), QStringLiteral("COMPRAVENTA"));
                    QCOMPARE(text(v, "edtQZA90"), QStringLiteral("0.0120"));   // base aliquot
                    QCOMPARE(text(v, "edtQZA192"), QStringLiteral("0.002"));   // 2015 aliquot, 17
                    QCOMPARE(text(v, "edtQZA194"), QStringLiteral("1007.00")); // 2015 fixed amount
                    QCOMPARE(text(v, "edtQZA237"), QStringLiteral("907.00"));  // 2023 minimum
                    QCOMPARE(control(v, "Btn_cancel")->toolTip(), QString());  // no tooltip
                    screenshot(v, "wvertodos");
                    seen = true;
                    QTest::keyClick(v, Qt::Key_Escape);
                });
            QVERIFY(seen);
            QVERIFY(!QzPanel::loadedPanel(QStringLiteral("WVERTODOS")));
            QCOMPARE(p->grid()->currentRowIndex(), 2);
        });
        through(
            "WVERTODOS",
            [] {
                qint16 missing = 77;
                WVERTODOS::QZObjDsp(missing);
            },
            [](QzPanel* v) {
                QCOMPARE(text(v, "edtQZA82"), QStringLiteral("0"));
                QCOMPARE(text(v, "edtQZA83"), QString());
                QCOMPARE(text(v, "edtQZA236"), QStringLiteral("0.0000"));
                QCOMPARE(text(v, "edtQZA238"), QStringLiteral("0.00"));
            });
    }

    // "Ver" with no row to show, on an empty catalogue or when no entry passes the filters:
    // the view opens on code 0 and shows zeros.
    void yearlyRatesViewOfNoRow_data() {
        QTest::addColumn<bool>("emptyCatalogue");
        QTest::newRow("empty catalogue") << true;
        QTest::newRow("no entry passes the filters") << false;
    }
    void yearlyRatesViewOfNoRow() {
        QFETCH(bool, emptyCatalogue);
        if (emptyCatalogue) QVERIFY(bench.db().exec("DELETE FROM OPERA"));
        withPanel(0, 0, [&](WCONSULTANOMENCLADOR* p) {
            if (!emptyCatalogue) {
                auto* conceptField = control<QLineEdit>(p, "edtQZVOperaconcepto");
                focus(conceptField);
                QTest::keyClicks(conceptField, "ZZZ");
                QTest::keyClick(conceptField, Qt::Key_Return);
            }
            QCOMPARE(text(p, "edtQZVXson"), QStringLiteral("0"));
            bool seen = false;
            through(
                "WVERTODOS", [&] { click(p, "qzBtn98"); },
                [&](QzPanel* v) {
                    QVERIFY(p->isWaiting());
                    QCOMPARE(text(v, "edtQZA82"), QStringLiteral("0"));
                    QCOMPARE(text(v, "edtQZA83"), QString());
                    QCOMPARE(text(v, "edtQZA90"), QStringLiteral("0.0000"));
                    seen = true;
                    QTest::keyClick(v, Qt::Key_Escape);
                });
            QVERIFY(seen);
            QVERIFY(panel()); // the list is still open, without a reload
            QCOMPARE(text(p, "edtQZVXson"), QStringLiteral("0"));
        });
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // "Actualizar" runs the import and the list then shows the catalogue as imported, from
    // its first row.
    void importReloadsTheList() {
        QTemporaryDir dir;
        const QString path = dir.filePath("nomenclador.txt");
        QVERIFY(
            support::writeCatalogueFile(path, {support::catalogueLine(support::sampleEntry(3, "RENTA")),
                                               support::catalogueLine(support::sampleEntry(8, "DONACION"))}));
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(path));
        withPanel(0, 0, [&](WCONSULTANOMENCLADOR* p) {
            p->grid()->setCurrentCell(4, 1);
            click(p, "Btn_actual");
            QCOMPARE(bench.msgs().texts(), QStringList{"Actualizado!"});
            QCOMPARE(bench.msgs().shown.first().style, Msg::OkOnly | Msg::Information);
            QCOMPARE(listed(), (QList<int>{9500, 8, 3})); // ARTE, DONACION, RENTA
            QCOMPARE(text(p, "edtQZVXson"), QStringLiteral("3"));
            QCOMPARE(p->grid()->currentRowIndex(), 0);
            QCOMPARE(p->currentEntry().code, qint16(9500));
        });
    }

    // "Imprimir" prints the listing, whose numbers carry the machine's decimal symbol (the
    // panel's own fields keep ".").
    void theListingWritesTheRegionalDecimalSymbol() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        support::ReportCapture capture;
        support::drive::through(
            kPanel.toLatin1().constData(),
            [] {
                qint16 option = 0, code = 0;
                WCONSULTANOMENCLADOR::QZObjDsp(option, code);
            },
            [](QzPanel& p) {
                QCOMPARE(text(&p, "edtQZVOperaalic2023"), QStringLiteral("0.0123"));
                click(&p, "Btn_imprimir");
                p.unloadWithoutQuestion(CloseReason::User);
            });
        QLocale::setDefault(QLocale::c());
        QCOMPARE(capture.output.documents.size(), 1);
        QStringList texts;
        for (const Report::DrawOp& op : capture.output.last().pages[0].ops)
            if (const auto* t = std::get_if<Report::TextOp>(&op)) texts << t->text;
        QVERIFY2(texts.contains("0,0123"), qPrintable(texts.join(u'|'))); // code 33's aliquot of 2023
        QVERIFY(texts.contains("10,00"));                                 // its base minimum
        QVERIFY(!texts.contains("0.0123"));
    }
};

QTEST_MAIN(TstCataloguePanel)
#include "tst_catalogue_panel.moc"
