// The declarations' panels offscreen, as a user works with them: the declarations of an
// agent chosen in the list, the year filter, the presentation mark, a first and a
// rectifying declaration created from the list, the deed list of one opened and closed
// with its totals recomputed, the declaration file written to a folder, and an
// advance-payment voucher issued from the deed list and paid. Messages, folders and the
// clock are scripted; the printed documents are stand-ins installed under their names.

#include "core/clock.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "declarations/declaration_fixture.h"
#include "declarations/panels/declarations_calls.h"
#include "declarations/panels/declarations_objects.h"
#include "declarations/panels/wcargapago.h"
#include "declarations/panels/wdeclaracionmensual.h"
#include "deeds/panels/deed_list_calls.h"
#include "deeds/panels/deeds_objects.h"
#include "support/drawn_text.h"
#include "support/entry_popups.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/reference_rows.h"
#include "support/test_database.h"
#include "ui/dialogs/chooser.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/named_entries.h"
#include "ui/shell/qzshell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <optional>

using namespace support::drive;

namespace {

using declaration_fixture::cents;
using declaration_fixture::kAgent;
const QString kQuestionRectify = QStringLiteral("Ya existe Periodo!. Genera Rectificativa?");

QzPanel* panel(const char* name) {
    return QzPanel::loadedPanel(QString::fromLatin1(name));
}

WDECLARACIONMENSUAL* declarationList() {
    return static_cast<WDECLARACIONMENSUAL*>(panel("WDECLARACIONMENSUAL"));
}

template <class W = QWidget> W* child(QzPanel* p, const char* name) {
    return widget<W>(p, name);
}

// Puts `value` into the field as typed, without leaving it.
void type(QzPanel* p, const char* field, const QString& value) {
    auto* e = child<QLineEdit>(p, field);
    QVERIFY2(e, field);
    e->setText(value);
}

// The declarations' grid: its rows.
int rows() {
    return int(declarationList()->grid()->model()->rowCount());
}
bool ticked(int row) {
    auto* m = declarationList()->grid()->model();
    return m->data(m->index(row, 4), Qt::CheckStateRole).toInt() == Qt::Checked;
}
QStringList periods() {
    QStringList list;
    for (int r = 0; r < rows(); ++r)
        list << cell(declarationList(), r, 5);
    return list;
}
void clickCell(int row, int column) {
    WorkGrid* g = declarationList()->grid();
    const QRect r = g->visualRect(g->model()->index(row, column));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}
// A double click as the mouse gives it: a click, then a press that is the double click, and
// its release.
void doubleClickCell(int row, int column) {
    WorkGrid* g = declarationList()->grid();
    const QPoint at = g->visualRect(g->model()->index(row, column)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(at), g->viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &press);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
}
void selectRow(int row) {
    declarationList()->grid()->setCurrentCell(row, 5);
}

class FixedToday {
public:
    FixedToday() { Clock::setFixed(QDateTime(QDate(2023, 6, 8), QTime(10, 0))); }
    ~FixedToday() { Clock::reset(); }
};

} // namespace

class TstDeclarationPanels : public QObject {
    Q_OBJECT
    support::PanelBench bench;
    QStringList printed; // the printed documents' stand-ins, as name and arguments

    db::Database& db() { return bench.db(); }

    void addDeclaration(int month, int sequence, int presented = 0, int year = 2023,
                        const QString& agent = kAgent) {
        declaration_fixture::addDeclaration(db(), sequence, presented, month, agent, year);
    }
    void addDeed(const QString& protocol, int number, Money total, int sequence = 0, int voucher = 0) {
        declaration_fixture::addDeed(db(), {.protocol = protocol,
                                            .number = number,
                                            .sequence = sequence,
                                            .total = total,
                                            .voucher = voucher});
    }
    int storedInt(const char* table, const char* index, const QVariantList& key, const char* field) {
        db::Cursor c(db(), QString::fromLatin1(table), QString::fromLatin1(index));
        return c.find(key) ? c.int32(QString::fromLatin1(field)) : -999;
    }
    int presentedMark(int month, int sequence) {
        return storedInt("DECLARA", "IDECLARA", {kAgent, 2023, month, sequence}, "DecPresentada");
    }
    void installPrinters() {
        // The forms' entries; the operations detail's also says what came of it.
        const auto declaration = [this](const char* name) {
            return [this, name](declarations::DeclarationKey& k, auto&...) {
                printed << QStringLiteral("%1 %2 %3/%4-%5")
                               .arg(QString::fromLatin1(name), k.agent)
                               .arg(k.year)
                               .arg(k.month)
                               .arg(k.sequence);
            };
        };
        declaration_calls::operationsDetail.install(declaration("RDETALLE_MOD"));
        declaration_calls::swornDeclaration.install(declaration("RDDJJ_MOD"));
        declaration_calls::advancePaymentVoucher.install([this](DeedKey& k) {
            printed << QStringLiteral("RPAGOADELANTADO_MOD %1 %2-%3-%4-%5-%6")
                           .arg(k.agent, k.protocol)
                           .arg(k.number)
                           .arg(k.year)
                           .arg(k.bis)
                           .arg(k.sequence);
        });
    }
    // Opens the declarations of the agent (form 0) and runs `body` while it is open.
    void withDeclarations(const std::function<void()>& body, qint16 form = 0, QString agent = kAgent) {
        through(
            "WDECLARACIONMENSUAL",
            [&] {
                QZ_DISP_MOD::callEntry<qint16, QString>(QStringLiteral("WDECLARACIONMENSUAL"), form, agent);
            },
            [&](QzPanel&) { body(); }, After::Close);
    }

    // Opens the presentation panel of the declaration 2023/05-0 with `amount` by its entry and
    // runs `body` on it; closed afterwards.
    void onThePresentation(Money& amount, const std::function<void(QzPanel&)>& body) {
        QString agent = kAgent;
        qint16 year = 2023, month = 5, sequence = 0;
        through(
            "WGENERAR",
            [&] {
                QZ_DISP_MOD::callEntry<QString, qint16, qint16, qint16, Money>(
                    QStringLiteral("WGENERAR"), agent, year, month, sequence, amount);
            },
            body, After::Close);
    }

    // Opens the payment entry of deed A 12/2023 (voucher 1) and runs `body` on it; closed
    // afterwards.
    void onThePaymentEntry(const std::function<void(QzPanel&)>& body) {
        QString agent = kAgent, protocol = QStringLiteral("A");
        qint16 year = 2023, bis = 0, sequence = 0;
        qint32 number = 12, voucher = 1;
        through(
            "WCARGAPAGO",
            [&] { WCARGAPAGO::QZObjDsp(agent, year, bis, number, protocol, sequence, voucher); }, body,
            After::Close);
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }
    void init() {
        QVERIFY(bench.begin());
        deeds::registerObjects();
        declarations::registerObjects();
        printed.clear();
        QVERIFY(support::insertAgent(db(), {}));
        support::Agent other;
        other.maeAgente = QStringLiteral("S-0002");
        other.maeNombre = QStringLiteral("ABEL ESCRIBANO");
        QVERIFY(support::insertAgent(db(), other));
        // The agents' due day is 8.
        QVERIFY(support::insertDueDate(db(), {2023, 5, 8, QzDate::fromYmd(2023, 6, 12), "MAYO 2023"}));
    }
    void cleanup() {
        bench.end();
        Clock::reset();
    }

    // The main menu's entry (no arguments): the grid stays empty until an agent is chosen in
    // the list (ordered by name) and the list is left; then that agent's declarations in key
    // order, counted. Moving through the agents with the arrow keys reloads nothing.
    void mainMenuEntryChoosesTheAgent() {
        addDeclaration(6, 0, 1);
        addDeclaration(5, 1);
        addDeclaration(5, 0);
        addDeclaration(5, 0, 0, 2023, QStringLiteral("S-0002"));
        through(
            "WDECLARACIONMENSUAL", [] { QZ_DISP_MOD::callEntry<>(QStringLiteral("WDECLARACIONMENSUAL")); },
            [&](QzPanel& p) {
                auto* agents = child<QComboBox>(&p, "dynQZVMaeagente");
                QVERIFY(agents && agents->isEnabled());
                QCOMPARE(rows(), 0);
                QCOMPARE(agents->itemText(0).trimmed(), QStringLiteral("ABEL ESCRIBANO"));
                const int chosen =
                    agents->findText(QStringLiteral("ESCRIBANO DE PRUEBA"), Qt::MatchStartsWith);
                QVERIFY(chosen > 0); // after ABEL ESCRIBANO, who has a declaration
                agents->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(agents->hasFocus());
                for (int key = 0; key < 5 && agents->currentIndex() != chosen; ++key) {
                    QTest::keyClick(agents, Qt::Key_Down);
                    QCOMPARE(rows(), 0);
                }
                QCOMPARE(agents->currentIndex(), chosen);
                tab(); // the agent list is left
                QCOMPARE(periods(), (QStringList{"2023/05-0", "2023/05-1", "2023/06-0"}));
                QCOMPARE(text(&p, "edtQZVMaeagente2"), kAgent);
                QCOMPARE(text(&p, "edtQZVTotgenera"), QStringLiteral("3"));
                QCOMPARE(text(&p, "edtQZVXpres"), QStringLiteral("1"));
                QVERIFY(ticked(2) && !ticked(0));
            },
            After::Close);
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // Form 0 lists the agent given at once and locks the agent list; the year filter takes
    // effect at the next Enter, not when it is typed.
    void yearFilter() {
        addDeclaration(12, 0, 0, 2022);
        addDeclaration(5, 0);
        withDeclarations([&] {
            QzPanel* p = declarationList();
            QVERIFY(lockedList(p, "dynQZVMaeagente"));
            QCOMPARE(periods(), (QStringList{"2022/12-0", "2023/05-0"}));
            child<QCheckBox>(p, "chkQZVXfiltro")->setChecked(true);
            type(p, "edtQZVXano", "2023");
            QCOMPARE(rows(), 2); // not yet
            QTest::keyClick(child(p, "edtQZVXano"), Qt::Key_Return);
            QCOMPARE(periods(), QStringList{"2023/05-0"});
            type(p, "edtQZVXano", "");
            QTest::keyClick(child(p, "edtQZVXano"), Qt::Key_Return);
            QCOMPARE(rows(), 0);
            auto* filterSwitch = child<QCheckBox>(p, "chkQZVXfiltro");
            filterSwitch->setChecked(false);
            filterSwitch->setFocus();
            QTest::keyClick(filterSwitch, Qt::Key_Return);
            QCOMPARE(rows(), 2);
            // Enter ticks nothing: it moves on to the next control.
            QVERIFY(!filterSwitch->isChecked());
            QCOMPARE(QApplication::focusWidget(), child(p, "edtQZVXano"));
        });
    }

    // F1 opens help (the user manual in its place) only on the grid's columns "P" and
    // "Periodo"; on another column or in a field it does nothing. Without the manual the user
    // is told it is not there.
    void helpOnlyOnTheColumnsWithATopic_data() {
        QTest::addColumn<int>("column"); // -1: the year field has the focus
        QTest::addColumn<bool>("opens");
        QTest::newRow("P") << 4 << true;
        QTest::newRow("Periodo") << 5 << true;
        QTest::newRow("Total Percibido") << 6 << false;
        QTest::newRow("year field") << -1 << false;
    }
    void helpOnlyOnTheColumnsWithATopic() {
        QFETCH(int, column);
        QFETCH(bool, opens);
        addDeclaration(5, 0);
        QTemporaryDir work;
        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        QList<QUrl> opened;
        clsQZShell::setOpener([&](const QUrl& u) { return opened << u, true; });
        withDeclarations([&] {
            QWidget* target = child(declarationList(), "edtQZVXano");
            if (column >= 0) {
                target = declarationList()->grid();
                declarationList()->grid()->setCurrentCell(0, column);
            }
            target->setFocus(Qt::OtherFocusReason);
            QCOMPARE(QApplication::focusWidget(), target);
            QTest::keyClick(target, Qt::Key_F1); // no manual
            QCOMPARE(bench.msgs().texts().size(), opens ? 1 : 0);
            if (opens)
                QVERIFY(bench.msgs().texts().first().startsWith("No se encuentra el Manual del Usuario"));
            QFile manual(work.filePath(QStringLiteral("MANUAL.pdf")));
            QVERIFY(manual.open(QIODevice::WriteOnly));
            manual.close();
            QTest::keyClick(target, Qt::Key_F1);
            QCOMPARE(opened.size(), opens ? 1 : 0);
            QVERIFY(declarationList());
        });
        clsQZShell::setOpener(nullptr);
        QDir::setCurrent(was);
    }

    // Tab and Shift+Tab move from cell to cell in the grid; Ctrl+Tab and Ctrl+Shift+Tab
    // leave it for the panel's next or previous control, and so does Enter for the next one
    // (after the panel's Enter). From a cell being edited, the cell is written first.
    void keysThatLeaveTheGrid_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("focus"); // empty: the grid keeps it
        QTest::addColumn<int>("column");    // the grid's current column afterwards
        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false << "" << 6;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << false << "" << 4;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << false << "Btn_radir" << 5;
        QTest::newRow("Ctrl+Shift+Tab")
            << int(Qt::Key_Backtab) << (ctrl | shift) << false << "edtQZVXano" << 5;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << false << "Btn_radir" << 5;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << "Btn_radir" << 5;
        QTest::newRow("Ctrl+Tab, editing") << int(Qt::Key_Tab) << ctrl << true << "Btn_radir" << 5;
        QTest::newRow("Enter, editing") << int(Qt::Key_Return) << 0 << true << "Btn_radir" << 5;
    }
    void keysThatLeaveTheGrid() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, editing);
        QFETCH(QString, focus);
        QFETCH(int, column);
        addDeclaration(5, 0);
        addDeclaration(6, 0);
        withDeclarations([&] {
            WorkGrid* grid = declarationList()->grid();
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentCell(0, 5);
            QPointer<QWidget> typedIn = grid;
            if (editing) {
                grid->edit(grid->currentIndex());
                typedIn = QApplication::focusWidget();
                QVERIFY(typedIn && typedIn != grid && grid->isAncestorOf(typedIn));
                QTest::keyClicks(typedIn, "MAYO");
            }
            QTest::keyClick(typedIn, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            settle();
            QCOMPARE(QApplication::focusWidget(),
                     focus.isEmpty() ? grid : child(declarationList(), qPrintable(focus)));
            QCOMPARE(grid->currentRowIndex(), 0);
            QCOMPARE(grid->currentColumnIndex(), column);
            QCOMPARE(rows(), 2);
            if (editing) {
                QVERIFY(!typedIn || !typedIn->isVisible()); // the editor closed
                QCOMPARE(cell(declarationList(), 0, 5), QStringLiteral("MAYO"));
            }
        });
    }

    // A click on the "P" cell toggles the stored mark without a question, and so does a
    // double click, once; other cells do nothing. The clicked row stays the current one.
    void presentedMarkClick() {
        addDeclaration(5, 0);
        addDeclaration(6, 0);
        withDeclarations([&] {
            clickCell(1, 4);
            QCOMPARE(presentedMark(6, 0), 1);
            QVERIFY(ticked(1) && !ticked(0));
            QCOMPARE(text(declarationList(), "edtQZVXpres"), QStringLiteral("1"));
            clickCell(1, 6);
            QCOMPARE(presentedMark(6, 0), 1);
            clickCell(1, 4);
            QCOMPARE(presentedMark(6, 0), 0);
            QVERIFY(!ticked(1));
            doubleClickCell(1, 4);
            QCOMPARE(presentedMark(6, 0), 1);
            QVERIFY(ticked(1));
            QCOMPARE(declarationList()->grid()->currentRowIndex(), 1);
        });
        QVERIFY(bench.msgs().texts().isEmpty());
    }

    // The counters add only the amounts to pay of the declarations not presented. "Eliminar"
    // answered No changes nothing and reloads nothing (a "Periodo" typed over stays, and only
    // a reload shows the period built again); answered Yes it deletes the row and the list
    // stands on its first row.
    void deletionAskedThenListedFromTheTop() {
        addDeclaration(5, 0, 1);
        addDeclaration(6, 0);
        addDeclaration(7, 0);
        QVERIFY(db().exec("UPDATE DECLARA SET DecMontoDepositar = DecMes * 100000"));
        withDeclarations([&] {
            QzPanel* p = declarationList();
            QCOMPARE(text(p, "edtQZVTotgenera"), QStringLiteral("3"));
            QCOMPARE(text(p, "edtQZVXpres"), QStringLiteral("1"));
            QCOMPARE(text(p, "edtQZVDecmontodepositar"), QStringLiteral("130.00"));
            WorkGrid* grid = declarationList()->grid();
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentCell(2, 5);
            grid->edit(grid->currentIndex());
            QTest::keyClicks(QApplication::focusWidget(), "JULIO  ");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            bench.msgs().answer(Msg::No);
            click(p, "Btn_borrar");
            QCOMPARE(periods(), (QStringList{"2023/05-0", "2023/06-0", "JULIO"}));
            QCOMPARE(bench.msgs().shown.last().style, int(Msg::YesNo | Msg::Question | Msg::DefaultButton2));
            QTest::keyClick(grid, Qt::Key_F5);
            QCOMPARE(periods(), (QStringList{"2023/05-0", "2023/06-0", "2023/07-0"}));
            bench.msgs().answer(Msg::Yes);
            selectRow(2);
            click(p, "Btn_borrar");
            QCOMPARE(periods(), (QStringList{"2023/05-0", "2023/06-0"}));
            QCOMPARE(grid->currentRowIndex(), 0);
            QCOMPARE(text(p, "edtQZVDecmontodepositar"), QStringLiteral("60.00"));
        });
        QCOMPARE(
            bench.msgs().texts(),
            (QStringList{"Esta por Eliminar una DDJJ si no tiene Operaciones. Confirma?",
                         "Esta por Eliminar una DDJJ si no tiene Operaciones. Confirma?", "Eliminada!"}));
        QCOMPARE(support::rowCount(db(), "DECLARA"), 2);
    }

    // Row actions on an empty list do nothing; a presented declaration refuses its deeds and
    // its deletion; the deed listing goes to its report entry with the row's key, and
    // answers "Opcion no disponible" while no report is installed.
    void actionsAndTheirRefusals() {
        withDeclarations([&] {
            for (const char* b : {"Btn_modificar", "Btn_borrar", "Btn_emision", "Btn_genera"})
                click(declarationList(), b);
        });
        QVERIFY(bench.msgs().texts().isEmpty());

        withDeclarations([&] { click(declarationList(), "Btn_radir"); }, 1, QString());
        QCOMPARE(bench.msgs().texts(), QStringList{"Debe Seleccionar Agente"});
        // The agent list with no row opens the panel on the empty agent, fixed: nothing is
        // added for it either.
        bench.msgs().clear();
        withDeclarations([&] { click(declarationList(), "Btn_radir"); }, 0, QString());
        QCOMPARE(bench.msgs().texts(), QStringList{"Debe Seleccionar Agente"});
        QCOMPARE(support::rowCount(bench.db(), "DECLARA"), 0);

        addDeclaration(5, 0, 1);
        bench.msgs().clear();
        withDeclarations([&] {
            click(declarationList(), "Btn_modificar");
            click(declarationList(), "Btn_borrar");
            click(declarationList(), "Btn_emision");
            installPrinters();
            click(declarationList(), "Btn_emision");
        });
        QCOMPARE(bench.msgs().texts(),
                 (QStringList{"Declaración Jurada Presentada. No puede Modificar!",
                              "Declaración Jurada Presentada. No puede Borrar!", "Opcion no disponible"}));
        QCOMPARE(printed, QStringList{"RDETALLE_MOD S-0001 2023/5-0"});
    }

    // The year of a new declaration from the calculator: its result is read as the year's
    // exit reads it (beyond four digits clamped with a beep) and is the declaration's year.
    void theNewDeclarationsYearFromTheCalculator() {
        withDeclarations([&] {
            through(
                "WNUEVADECLA", [&] { click(declarationList(), "Btn_radir"); },
                [&](QzPanel& p) {
                    auto* year = child<QLineEdit>(&p, "edtQZVDecano");
                    year->setFocus(Qt::OtherFocusReason);
                    const support::popups::Seen seen = support::popups::calculate(year, "12345");
                    QVERIFY(seen.opened);
                    QVERIFY(!seen.fieldEnabled);
                    QCOMPARE(text(&p, "edtQZVDecano"), QStringLiteral("9999"));
                    QVERIFY(support::popups::calculate(year, "2000+23").opened);
                    QCOMPARE(text(&p, "edtQZVDecano"), QStringLiteral("2023"));
                    QCOMPARE(QApplication::focusWidget(), year);
                    typeAndLeave(&p, "edtQZVDecmes", "5");
                    QCOMPARE(text(&p, "edtQZVVenfecha"), QStringLiteral("12/06/2023"));
                    click(&p, "Grabo");
                },
                After::Close);
            QCOMPARE(periods(), QStringList{"2023/05-0"});
        });
    }

    // The user creates the first declaration of a period and then a rectifying one, opens
    // the deed list of the rectifying one, closes it, and sees its totals recomputed.
    void firstAndRectifyingDeclarationThenItsDeeds() {
        withDeclarations([&] {
            through(
                "WNUEVADECLA", [&] { click(declarationList(), "Btn_radir"); },
                [&](QzPanel& p) {
                    QCOMPARE(text(&p, "edtQZA7"), QStringLiteral("ESCRIBANO DE PRUEBA"));
                    typeAndLeave(&p, "edtQZVDecano", "2023");
                    typeAndLeave(&p, "edtQZVDecmes", "5");
                    QCOMPARE(text(&p, "edtQZVDecsec"), QStringLiteral("0"));
                    QCOMPARE(text(&p, "edtQZVVenfecha"), QStringLiteral("12/06/2023"));
                    // Enter never saves.
                    QTest::keyClick(child(&p, "edtQZVDecmes"), Qt::Key_Return);
                    QVERIFY(panel("WNUEVADECLA"));
                    QCOMPARE(support::rowCount(db(), "DECLARA"), 0);
                    click(&p, "Grabo");
                },
                After::Close);
            QVERIFY(!panel("WNUEVADECLA"));
            QCOMPARE(periods(), QStringList{"2023/05-0"});

            addDeed("A", 12, cents(10000));
            addDeed("B", 7, cents(5000));
            bench.msgs().answer(Msg::Yes);
            through(
                "WNUEVADECLA", [&] { click(declarationList(), "Btn_radir"); },
                [&](QzPanel& p) {
                    typeAndLeave(&p, "edtQZVDecano", "2023");
                    typeAndLeave(&p, "edtQZVDecmes", "5");
                    QCOMPARE(text(&p, "edtQZVDecsec"), QStringLiteral("1"));
                    // The menu bar's action saves too.
                    static_cast<QzPanel&>(p).runMenuCommand(QStringLiteral("Grabo"));
                },
                After::Close);
            QCOMPARE(periods(), (QStringList{"2023/05-0", "2023/05-1"}));
            QCOMPARE(cell(declarationList(), 1, 10),
                     QStringLiteral("0")); // copied deeds, totals not computed yet

            selectRow(1);
            QStringList listed;
            through(
                "WOPERACIONES", [&] { click(declarationList(), "Btn_modificar"); },
                [&](QzPanel& p) {
                    auto* g = p.findChild<WorkGrid*>();
                    QVERIFY(g);
                    listed << QString::number(g->model()->rowCount());
                },
                After::Close);
            QCOMPARE(listed, QStringList{"2"});
            // The totals' progress stays in the status bar: the last deed number counted.
            QCOMPARE(bench.main().statusText(3), QStringLiteral("Nro:     7"));
            QCOMPARE(declarationList()->grid()->currentRowIndex(), 1);
            QCOMPARE(cell(declarationList(), 1, 10), QStringLiteral("2"));
            QCOMPARE(cell(declarationList(), 1, 6), QStringLiteral("150.00"));
            QCOMPARE(cell(declarationList(), 1, 15), QStringLiteral("12"));
            QCOMPARE(cell(declarationList(), 1, 16), QStringLiteral("7"));
        });
        QCOMPARE(bench.msgs().texts(), QStringList{kQuestionRectify});
        QCOMPARE(bench.msgs().shown.first().style, int(Msg::YesNo | Msg::DefaultButton2)); // no icon
    }

    // Neither the year nor the month of a new declaration is checked against a range: a
    // month 13 has no due date, which is told, and the panel closes without saving.
    void newDeclarationOfMonth13() {
        withDeclarations([&] {
            through(
                "WNUEVADECLA", [&] { click(declarationList(), "Btn_radir"); },
                [&](QzPanel& p) {
                    typeAndLeave(&p, "edtQZVDecano", "2023");
                    typeAndLeave(&p, "edtQZVDecmes", "13");
                },
                After::Close);
            QVERIFY(!panel("WNUEVADECLA"));
            QCOMPARE(rows(), 0);
        });
        QCOMPARE(bench.msgs().texts(),
                 (QStringList{"No encuentra Fecha Vencimiento!", "Actualize Tabla de Fechas Vencimiento!"}));
        QCOMPARE(support::rowCount(db(), "DECLARA"), 0);
    }

    // An annulled deed gets its voucher as any other; its payment, dated after today with a
    // two-digit settlement year, is stored; closing the deed list the declaration counts the
    // paid voucher of the annulled deed: nothing collected, 100.00 paid in advance.
    void annulledDeedsVoucherPaidAndCounted() {
        FixedToday today; // 8 June 2023; the declaration is due on 9 June
        addDeclaration(5, 0);
        declaration_fixture::addDeed(db(), {.number = 12, .total = cents(10000), .annulled = true});
        installPrinters();
        bench.msgs().answer(Msg::Yes); // the voucher
        bench.msgs().answer(Msg::Yes); // its payment
        withDeclarations([&] {
            through(
                "WOPERACIONES", [&] { click(declarationList(), "Btn_modificar"); },
                [&](QzPanel& list) {
                    through(
                        "WPAGOSADELANTADOS", [&] { click(&list, "Btn_pago"); },
                        [&](QzPanel& p) { click(&p, "Btn_refresh4"); }, After::Close);
                    QCOMPARE(printed, QStringList{"RPAGOADELANTADO_MOD S-0001 A-12-2023-0-0"});
                    through(
                        "WPAGOSADELANTADOS", [&] { click(&list, "Btn_pago"); },
                        [&](QzPanel& p) {
                            through(
                                "WCARGAPAGO", [&] { click(&p, "Btn_pago"); },
                                [&](QzPanel& entry) {
                                    typeAndLeave(&entry, "edtQZVPcabbolfpago", "20/06/2023");
                                    typeAndLeave(&entry, "edtQZVPcabbolnliq", "4567");
                                    typeAndLeave(&entry, "edtQZVPcabbolaliq", "23");
                                    click(&entry, "Grabo");
                                    QVERIFY(!panel("WCARGAPAGO")); // stored and closed
                                },
                                After::Close);
                        },
                        After::Close);
                },
                After::Close);
            QCOMPARE(cell(declarationList(), 0, 6), QStringLiteral("0.00"));    // collected
            QCOMPARE(cell(declarationList(), 0, 7), QStringLiteral("100.00"));  // paid in advance
            QCOMPARE(cell(declarationList(), 0, 9), QStringLiteral("-100.00")); // to deposit
            QCOMPARE(cell(declarationList(), 0, 11), QStringLiteral("1"));      // annulled deeds
            QCOMPARE(cell(declarationList(), 0, 14), QStringLiteral("1"));      // paid vouchers
            QCOMPARE(bench.main().statusText(3), QStringLiteral("Nro:    12"));
        });
        QCOMPARE(bench.msgs().texts(), (QStringList{"Esta por Generar un Pago Anticipado. Confirma?",
                                                    "Esta por Grabar Datos del Pago Anticipado. Confirma?"}));
        const QVariantList deed{kAgent, "A", 12, 2023, 0, 0};
        QCOMPARE(storedInt("PERCABE", "IPERCABE", deed, "PCabBoleta"), 1);
        QCOMPARE(storedInt("PERCABE", "IPERCABE", deed, "PCabBolNLiq"), 4567);
        QCOMPARE(storedInt("PERCABE", "IPERCABE", deed, "PCabBolALiq"), 23);
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        QVERIFY(c.find(deed));
        QCOMPARE(c.date("PCabBolFPago"), QzDate::fromYmd(2023, 6, 20));
    }

    // The payment entry's two buttons carry no tooltip. Saved from the menu, the field that
    // holds the focus is only read into its value: an empty payment date is told once, by
    // the save's check, and a date typed there and not left is stored.
    void paymentEntrySavedFromTheMenu() {
        addDeclaration(5, 0);
        addDeed("A", 12, cents(10000), 0, 1);
        onThePaymentEntry([&](QzPanel& entry) {
            QCOMPARE(child(&entry, "Grabo")->toolTip(), QString());
            QCOMPARE(child(&entry, "Btn_cancel")->toolTip(), QString());
            QWidget* date = child(&entry, "edtQZVPcabbolfpago");
            date->setFocus(Qt::TabFocusReason);
            settle();
            QCOMPARE(entry.runMenuCommand(QStringLiteral("Grabar")), CommandResult::Done);
            settle();
            QVERIFY(panel("WCARGAPAGO"));
            QCOMPARE(bench.msgs().texts(),
                     (QStringList{"Ingrese Fecha de Pago", "Ingrese Nro Liq!", "Ingrese Año Liq!"}));
            bench.msgs().clear();
            typeAndLeave(&entry, "edtQZVPcabbolnliq", "4567"); // leaving the empty date tells it
            QCOMPARE(bench.msgs().texts(), QStringList{"Ingrese Fecha de Pago"});
            typeAndLeave(&entry, "edtQZVPcabbolaliq", "2023");
            date->setFocus(Qt::TabFocusReason);
            settle();
            keys(date, QStringLiteral("05/06/2023"));
            QCOMPARE(entry.runMenuCommand(QStringLiteral("Grabar")), CommandResult::Done);
            settle();
            QVERIFY(!panel("WCARGAPAGO"));
        });
        QCOMPARE(bench.msgs().texts(), QStringList{"Ingrese Fecha de Pago"});
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        QVERIFY(c.find({kAgent, "A", 12, 2023, 0, 0}));
        QCOMPARE(c.date("PCabBolFPago"), QzDate::fromYmd(2023, 6, 5));
        QCOMPARE(c.int32("PCabBolNLiq"), 4567);
    }

    // A payment whose write fails for another reason than another user: told once through the
    // error mapper, and the entry stays open with what was typed.
    void aPaymentThatCannotBeStoredIsToldByTheErrorMapper() {
        addDeclaration(5, 0);
        addDeed("A", 12, cents(10000), 0, 1);
        QVERIFY(db().exec("CREATE TRIGGER broken BEFORE UPDATE ON PERCABE "
                          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        onThePaymentEntry([&](QzPanel& entry) {
            typeAndLeave(&entry, "edtQZVPcabbolfpago", "05/06/2023");
            typeAndLeave(&entry, "edtQZVPcabbolnliq", "4567");
            typeAndLeave(&entry, "edtQZVPcabbolaliq", "2023");
            bench.msgs().clear();
            click(&entry, "Grabo");
            QVERIFY(panel("WCARGAPAGO"));
            const QStringList told = bench.msgs().texts();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].startsWith("Error No. ") && told[0].contains("disco lleno"),
                     qPrintable(told[0]));
            QCOMPARE(text(&entry, "edtQZVPcabbolnliq"), QString("4567"));
        });
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        QVERIFY(c.find({kAgent, "A", 12, 2023, 0, 0}));
        QCOMPARE(c.int32("PCabBolNLiq"), 0);
    }

    // "Genera DDJJ": the unpaid-voucher question, then the presentation panel: the form is
    // printed (the panel stays) and the file is written to the folder chosen (the panel
    // closes), with the amount to deposit just recomputed.
    void presentationWritesTheFile() {
        addDeclaration(5, 0);
        addDeed("A", 12, cents(10000), 0, 3);
        installPrinters();
        QTemporaryDir folder;
        Dialogs::ScriptedChooser chooser;
        chooser.folders.push_back(Dialogs::Choice<QString>::chosen(folder.path()));
        bench.msgs().answer(Msg::Yes);
        withDeclarations([&] {
            through(
                "WGENERAR", [&] { click(declarationList(), "Btn_genera"); },
                [&](QzPanel& p) {
                    click(&p, "Btn_refresh3");
                    QVERIFY(panel("WGENERAR"));
                    click(&p, "Btn_refresh4");
                    QVERIFY(!panel("WGENERAR"));
                },
                After::Close);
            QCOMPARE(cell(declarationList(), 0, 10), QStringLiteral("1")); // recomputed before
        });
        QCOMPARE(printed, QStringList{"RDDJJ_MOD S-0001 2023/5-0"});
        QCOMPARE(chooser.folderRequests.size(), 1);
        QCOMPARE(chooser.folderRequests.at(0).title,
                 QStringLiteral("Seleccione una Carpeta para GRABAR el Archivo"));
        const QStringList texts = bench.msgs().texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.at(0).startsWith(QStringLiteral("Tiene Boletas de Pago Anticipado")));
        QVERIFY2(texts.at(1).startsWith(QStringLiteral("Generado")), qPrintable(texts.at(1)));
        QFile file(QDir(folder.path()).filePath(QStringLiteral("S-0001_2023050.dat")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readLine();
        QVERIFY2(first.startsWith("1|S-0001|2023|05|0|") && first.contains("|     10000|") &&
                     first.endsWith("\r\n"),
                 first.constData());
    }

    // Another user holds the data while committing, while the file's lines are prepared or
    // while they are read back to be written to the folder chosen: told once, no file (not
    // even an empty one), and the panel closes.
    void presentationFileWhileTheDataIsHeld_data() {
        QTest::addColumn<bool>("atTheFolder");
        QTest::newRow("preparing the lines") << false;
        QTest::newRow("reading them back") << true;
    }
    void presentationFileWhileTheDataIsHeld() {
        QFETCH(bool, atTheFolder);
        addDeclaration(5, 0);
        addDeed("A", 12, cents(10000));
        QTemporaryDir folder;
        Dialogs::ScriptedChooser chooser;
        chooser.folders.push_back(Dialogs::Choice<QString>::chosen(folder.path()));
        std::optional<support::HeldByAnotherUser> held;
        const auto hold = [&] {
            held.emplace(bench.data(), support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held->ok());
        };
        if (atTheFolder) chooser.whileOpen = hold;
        Money amount = cents(10000);
        onThePresentation(amount, [&](QzPanel& p) {
            if (!atTheFolder) hold();
            click(&p, "Btn_refresh4");
        });
        held.reset();
        QVERIFY(!panel("WGENERAR"));
        const QStringList texts = bench.msgs().texts();
        QCOMPARE(texts.size(), 1);
        if (atTheFolder)
            QVERIFY2(texts.at(0).startsWith(QStringLiteral("Error No. ")), qPrintable(texts.at(0)));
        else
            QCOMPARE(texts.at(0), qz_stdfu_mod::recordHeldMessage());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Cancelling the folder choice tells "Cancelado", writes nothing and still closes the panel.
    void presentationCancelled() {
        addDeclaration(5, 0);
        addDeed("A", 12, cents(2500)); // the amount to deposit the panel is called with
        Dialogs::ScriptedChooser chooser;
        chooser.folders.push_back(Dialogs::Choice<QString>::cancelled());
        Money amount = cents(2500);
        onThePresentation(amount, [](QzPanel& p) { p.runMenuCommand(QStringLiteral("Archivo")); });
        QVERIFY(!panel("WGENERAR"));
        QCOMPARE(bench.msgs().texts(), QStringList{"Cancelado"});
        QCOMPARE(amount, cents(2500));
    }

    // A value that does not fit its field is shown for confirmation before anything is
    // written; answered No, nothing is written and the folder is not asked.
    void presentationOverflowDeclined() {
        addDeclaration(5, 0);
        addDeed("A", 1234567, cents(10000));
        Dialogs::ScriptedChooser chooser;
        withDeclarations([&] {
            through(
                "WGENERAR", [&] { click(declarationList(), "Btn_genera"); },
                [&](QzPanel& p) { click(&p, "Btn_refresh4"); }, After::Close);
        });
        const QStringList texts = bench.msgs().texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.at(0).contains(QStringLiteral("1234567")), qPrintable(texts.at(0)));
        QCOMPARE(texts.at(1), QStringLiteral("Cancelado"));
        QCOMPARE(chooser.folderRequests.size(), 0);
    }

    // Opened without the period's due date, issue and reprint stop after their question:
    // nothing more is said, nothing is numbered or printed (the period's due date in the
    // table plays no part).
    void emptyDueDateStopsAfterTheQuestion_data() {
        QTest::addColumn<int>("voucher");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::newRow("issue") << 0 << "Btn_refresh4"
                               << "Esta por Generar un Pago Anticipado. Confirma?";
        QTest::newRow("reprint") << 3 << "Btn_refresh3"
                                 << "Desea ReImprimir Boleta de Pago Anticipado?";
    }
    void emptyDueDateStopsAfterTheQuestion() {
        QFETCH(int, voucher);
        QFETCH(QString, button);
        QFETCH(QString, question);
        FixedToday today;
        addDeclaration(5, 0);
        addDeed("A", 12, cents(10000), 0, voucher);
        installPrinters();
        bench.msgs().answer(Msg::Yes);
        DeedKey key = DeedKey::inTableOrder(kAgent, QStringLiteral("A"), 12, 2023, 0, 0);
        qint32 number = voucher;
        QzDate due, paid;
        Money total = cents(10000);
        through(
            "WPAGOSADELANTADOS", [&] { deed_list::advancePayment.call(key, due, number, total, paid); },
            [&](QzPanel& p) {
                click(&p, qPrintable(button));
                QVERIFY(panel("WPAGOSADELANTADOS")); // stays open
            },
            After::Close);
        QCOMPARE(bench.msgs().texts(), QStringList{question});
        QCOMPARE(printed, QStringList());
        QCOMPARE(storedInt("PERCABE", "IPERCABE", {kAgent, "A", 12, 2023, 0, 0}, "PCabBoleta"), voucher);
    }

    // From the deed list a voucher is issued and printed; opened again on the deed with its
    // voucher, the payment is entered and stored, and both panels close.
    void voucherIssuedAndPaid() {
        FixedToday today;
        addDeclaration(5, 0);
        addDeed("A", 12, cents(10000));
        installPrinters();
        bench.msgs().answer(Msg::Yes);
        through(
            "WOPERACIONES",
            [&] {
                qint16 form = 0, year = 2023, month = 5, sequence = 0;
                QString agent = kAgent;
                QZ_DISP_MOD::callEntry<qint16, QString, qint16, qint16, qint16>(
                    QStringLiteral("WOPERACIONES"), form, agent, year, month, sequence);
            },
            [&](QzPanel& list) {
                through(
                    "WPAGOSADELANTADOS", [&] { click(&list, "Btn_pago"); },
                    [&](QzPanel& p) {
                        QVERIFY(!child(&p, "Btn_refresh3")->isEnabled());
                        QVERIFY(!child(&p, "Btn_pago")->isEnabled());
                        QCOMPARE(text(&p, "edtQZVPcabesnro"), QStringLiteral("12"));
                        QCOMPARE(text(&p, "edtQZVPcabtotalsel"), QStringLiteral("100.00"));
                        click(&p, "Btn_refresh4");
                        QVERIFY(panel("WPAGOSADELANTADOS"));
                    },
                    After::Close);
            },
            After::Close);
        const QVariantList deed{kAgent, "A", 12, 2023, 0, 0};
        QCOMPARE(storedInt("PERCABE", "IPERCABE", deed, "PCabBoleta"), 1);
        QCOMPARE(printed, QStringList{"RPAGOADELANTADO_MOD S-0001 A-12-2023-0-0"});
        QCOMPARE(bench.msgs().texts(), QStringList{"Esta por Generar un Pago Anticipado. Confirma?"});

        bench.msgs().clear();
        bench.msgs().answer(Msg::Yes);
        DeedKey key = DeedKey::inTableOrder(kAgent, QStringLiteral("A"), 12, 2023, 0, 0);
        qint32 voucher = 1;
        QzDate due = QzDate::fromYmd(2023, 6, 12), paid;
        Money total = cents(10000);
        through(
            "WPAGOSADELANTADOS", [&] { deed_list::advancePayment.call(key, due, voucher, total, paid); },
            [&](QzPanel& p) {
                QVERIFY(child(&p, "Btn_pago")->isEnabled());
                QCOMPARE(bench.msgs().texts(), QStringList());
                through(
                    "WCARGAPAGO", [&] { click(&p, "Btn_pago"); },
                    [&](QzPanel& entry) {
                        QCOMPARE(text(&entry, "edtQZVPcabboleta"), QStringLiteral("1"));
                        click(&entry, "Grabo"); // nothing entered: told, stays open
                        QVERIFY(panel("WCARGAPAGO"));
                        QCOMPARE(
                            bench.msgs().texts().mid(bench.msgs().texts().size() - 3),
                            (QStringList{"Ingrese Fecha de Pago", "Ingrese Nro Liq!", "Ingrese Año Liq!"}));
                        bench.msgs().clear();
                        typeAndLeave(&entry, "edtQZVPcabbolfpago", "31/02/2023");
                        QCOMPARE(text(&entry, "edtQZVPcabbolfpago"), QString());
                        QCOMPARE(QApplication::focusWidget(), child(&entry, "edtQZVPcabbolfpago"));
                        typeAndLeave(&entry, "edtQZVPcabbolfpago", "05/06/2023");
                        typeAndLeave(&entry, "edtQZVPcabbolnliq", "4567");
                        typeAndLeave(&entry, "edtQZVPcabbolaliq", "2023");
                        click(&entry, "Grabo");
                        QVERIFY(!panel("WCARGAPAGO"));
                    },
                    After::Close);
                QVERIFY(!panel("WPAGOSADELANTADOS"));
            },
            After::Close);
        // The date that does not read was told; the complete entry was stored without a word.
        QCOMPARE(bench.msgs().texts(), QStringList{"Fecha inválida"});
        QCOMPARE(storedInt("PERCABE", "IPERCABE", deed, "PCabBolNLiq"), 4567);
        QCOMPARE(storedInt("PERCABE", "IPERCABE", deed, "PCabBolALiq"), 2023);
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        QVERIFY(c.find(deed));
        QCOMPARE(c.date("PCabBolFPago"), QzDate::fromYmd(2023, 6, 5));
    }

    // The declarations reloaded while another user holds the file: told once, and the three
    // counters blank, never those of an agent without declarations. Read again, they count.
    void declarationsThatCouldNotBeReadAreNotCounted() {
        addDeclaration(5, 0);
        addDeclaration(6, 0, 1);
        withDeclarations([&] {
            const QStringList counters{"edtQZVTotgenera", "edtQZVXpres", "edtQZVDecmontodepositar"};
            const auto shown = [&] {
                QStringList texts;
                for (const QString& c : counters)
                    texts << text(declarationList(), c.toLatin1().constData());
                return texts;
            };
            const QStringList read = shown();
            QCOMPARE(read.mid(0, 2), (QStringList{"2", "1"}));
            {
                support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                QTest::keyClick(declarationList()->grid(), Qt::Key_F5);
            }
            QCOMPARE(bench.msgs().texts().size(), 1);
            QCOMPARE(rows(), 0);
            QCOMPARE(shown(), (QStringList{"", "", ""}));
            support::drawn::screenshot(declarationList(), QStringLiteral("WDECLARACIONMENSUAL unread"));
            QTest::keyClick(declarationList()->grid(), Qt::Key_F5);
            QCOMPARE(bench.msgs().texts().size(), 1);
            QCOMPARE(shown(), read);
        });
    }

    // "Trabajar con DDJJ" while another user holds the file: the deed list cannot read its
    // lists, tells it once and does not open; nothing was done in it, so nothing is recomputed
    // (which would tell the failure again) and the declarations are not read again.
    void aDeedListThatDoesNotOpenIsNotFollowedByTheRecomputation() {
        addDeclaration(5, 0);
        addDeed("A", 12, cents(10000));
        withDeclarations([&] {
            selectRow(0);
            const auto opened =
                whenOpen("WOPERACIONES", [](QzPanel& p) { p.unloadWithoutQuestion(CloseReason::User); });
            {
                support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                bench.msgs().clear();
                click(declarationList(), "Btn_modificar");
            }
            QVERIFY(!*opened);
            const QStringList told = bench.msgs().texts();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].startsWith("3260 "), qPrintable(told.join('|'))); // the agents' list
            QCOMPARE(rows(), 1);
            QCOMPARE(text(declarationList(), "edtQZVTotgenera"), QString("1"));
        });
        QCOMPARE(storedInt("DECLARA", "IDECLARA", {kAgent, 2023, 5, 0}, "DecCantEsc"), 0);
    }
};

QTEST_MAIN(TstDeclarationPanels)
#include "tst_declaration_panels.moc"
