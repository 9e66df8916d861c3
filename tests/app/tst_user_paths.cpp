// What a user meets on the way through the program, driven through the panels offscreen from
// the main menu of a program started as it starts (its INI file naming the data folder): the
// menus chosen with the mouse, the buttons clicked, the keys typed where the focus is.
//
// - A menu item that does nothing, or "Activa" on a live deed, leaves the keyboard focus in
//   the active panel: Escape still closes it. "Manual del Usuario" without its file says so.
// - A row action on an empty list does nothing: no panel opens on a blank row.
// - Without the faces the panels were laid out with, every text still shows whole.
// - A panel that opens with a locked field first puts the focus where the user can type.

#include "app/app_objects.h"
#include "core/clock.h"
#include "core/messages.h"
#include "data/app_database.h"
#include "drawing/font_lookup.h"
#include "support/drawn_text.h"
#include "support/panel_driving.h"
#include "support/program_start.h"
#include "support/test_database.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"
#include "ui/shell/qzshell.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <array>

using namespace support::drive;

namespace {

// Chooses `caption` under the menu title `title` of the main window with the mouse: the
// title's menu drops down and the item is clicked.
void clickMenu(QMainWindow* main, const QString& title, const QString& caption) {
    QMenuBar* bar = main->menuBar();
    QAction* top = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && a->isVisible() && a->text() == title) top = a;
    QVERIFY2(top, qPrintable(title));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    QTRY_VERIFY(menu->isVisible());
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == caption) item = a;
    QVERIFY2(item, qPrintable(title + u'/' + caption));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    settle();
}

// The name of the control that has the keyboard focus, with its panel's name.
QString focusName() {
    QWidget* w = QApplication::focusWidget();
    if (!w) return QStringLiteral("<none>");
    QString panel;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* q = qobject_cast<QzPanel*>(p)) panel = q->panelName();
    return panel + u'/' + w->objectName() + u'(' + QString::fromLatin1(w->metaObject()->className()) + u')';
}

} // namespace

class TstUserPaths : public QObject {
    Q_OBJECT

    support::StartedProgram started;
    std::unique_ptr<MainForm>& main = started.main;
    std::unique_ptr<Msg::Scripted>& messages = started.messages;

    // Opens the panel `name` from the main menu's `title` › `caption` (with the mouse) and
    // runs `body` on it.
    void fromMenu(const char* name, const QString& title, const QString& caption,
                  std::function<void(QzPanel&)> body) {
        through(
            name, [&] { chooseAction(menuItem(main.get(), title, caption)); }, std::move(body));
    }

    // With DejaVu Sans the only face installed, opens the panel of the test's row from the
    // main menu and runs `check` on it, then on the form its "Btn_radir" opens (when the
    // row names one).
    void withoutTheFacesOnEachPanel(const std::function<void(QzPanel&)>& check) {
        const FontLookup::InstalledForTests dejaVuOnly({QStringLiteral("DejaVu Sans")});
        onEachPanel(check);
    }
    // The same with the faces this machine has.
    void onEachPanel(const std::function<void(QzPanel&)>& check) {
        QFETCH(QString, panel);
        QFETCH(QString, from);
        QFETCH(QString, form);
        const auto open = [&] {
            const QStringList item = from.split(u'|');
            if (item.size() == 1) return click(loaded("UNOVAL"), qPrintable(item[0]));
            chooseAction(menuItem(main.get(), item[0], item[1]));
        };
        through(qPrintable(panel), open, [&](QzPanel& p) {
            check(p);
            if (!form.isEmpty()) {
                through(
                    qPrintable(form), [&] { click(&p, "Btn_radir"); },
                    [&](QzPanel& f) {
                        check(f);
                        f.unloadWithoutQuestion(CloseReason::User);
                    });
            }
            p.unloadWithoutQuestion(CloseReason::User);
        });
        QTRY_VERIFY(!loaded(qPrintable(panel)));
    }

private slots:
    void initTestCase() {
        started.start(AppObjects::registerAtStart);
        QVERIFY(main);
    }

    void cleanupTestCase() { started.end(); }

    void init() { messages->clear(); }

    // Acciones › Seleccionar and Ayuda › Contenido on the non-working-day list do nothing
    // (no manual here); the focus stays in the list, so Escape closes it.
    void aMenuItemThatDoesNothingKeepsTheFocus_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Acciones › Seleccionar") << "A&cciones"
                                                << "Seleccionar";
        QTest::newRow("Ayuda › Contenido") << "A&yuda"
                                           << "&Contenido";
    }
    void aMenuItemThatDoesNothingKeepsTheFocus() {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        fromMenu("WFERIADOS", QStringLiteral("&Mantenimiento"), QStringLiteral("Tabla de Días No Laborables"),
                 [&](QzPanel&) {
                     const QString before = focusName();
                     clickMenu(main.get(), title, caption);
                     QTRY_COMPARE(focusName(), before);
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                     QTRY_VERIFY(!loaded("WFERIADOS"));
                 });
        QCOMPARE(messages->texts(), QStringList());
    }

    // "Manual del Usuario" without MANUAL.pdf says the manual is not there; the focus comes
    // back to the main menu.
    void theManualThatIsNotThereIsTold() {
        QTemporaryDir work;
        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        QList<QUrl> opened;
        clsQZShell::setOpener([&](const QUrl& u) { return opened << u, true; });
        widget<QPushButton>(loaded("UNOVAL"), "qzBtn6")->setFocus();
        const QString before = focusName();
        clickMenu(main.get(), QStringLiteral("&Ayuda"), QStringLiteral("Manual del Usuario"));
        clsQZShell::setOpener(nullptr);
        QDir::setCurrent(was);
        QVERIFY(opened.isEmpty());
        QCOMPARE(messages->texts(),
                 QStringList({"No se encuentra el Manual del Usuario: falta el archivo "
                              "MANUAL.pdf en la carpeta de trabajo y en la del programa."}));
        QTRY_COMPARE(focusName(), before);
    }

    // A row action on an empty list (the data folder is empty: every list is) runs on the
    // blank row where its panel finds nothing to change there: the agent form and the
    // agent's declarations open on an empty agent, the taxpayer form on taxpayer 0, the
    // due-date form on 0/0/0, the locality form on code 0 (which tells "No se encontro el
    // registro" and closes at once). The agent deletion does nothing and says nothing. The
    // catalogue's "Ver" is no such action: it opens the yearly rates on code 0.
    void rowActionsOnAnEmptyList_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("wouldOpen");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("agents, Modificar") << "WAGENTES"
                                           << "Btn_modificar"
                                           << "WDATOS" << true << QStringList();
        QTest::newRow("agents, Eliminar") << "WAGENTES"
                                          << "Btn_eliminar"
                                          << "WELIMINAAGENTE" << false << QStringList();
        QTest::newRow("agents, DDJJ") << "WAGENTES"
                                      << "Btn_trabajar"
                                      << "WDECLARACIONMENSUAL" << true << QStringList();
        QTest::newRow("taxpayers, Modificar") << "WPADRON"
                                              << "Btn_modificar"
                                              << "WDATOSCONTRIB" << true << QStringList();
        QTest::newRow("taxpayers, Eliminar") << "WPADRON"
                                             << "Btn_eliminar"
                                             << "WDATOSCONTRIB" << true << QStringList();
        QTest::newRow("due dates, Modificar") << "WVENCIMIENTOS"
                                              << "Btn_modificar"
                                              << "TVENAGENTE" << true << QStringList();
        QTest::newRow("localities, Modificar")
            << "WLOCALIDAD"
            << "Btn_modificar"
            << "TLOCALIDAD" << false << QStringList{"No se encontro el registro"};
    }
    void rowActionsOnAnEmptyList() {
        QFETCH(QString, panel);
        QFETCH(QString, button);
        QFETCH(QString, wouldOpen);
        QFETCH(bool, opens);
        QFETCH(QStringList, told);
        const auto open = [&] {
            if (panel == "WAGENTES") return click(loaded("UNOVAL"), "qzBtn4");
            const QHash<QString, QPair<QString, QString>> items = {
                {"WPADRON", {"Cons&ultas", "&Padrón de Contribuyentes"}},
                {"WVENCIMIENTOS", {"&Mantenimiento", "Tabla de Vencimientos"}},
                {"WLOCALIDAD", {"&Mantenimiento", "Localidades"}},
            };
            chooseAction(menuItem(main.get(), items[panel].first, items[panel].second));
        };
        through(qPrintable(panel), open, [&](QzPanel& p) {
            QCOMPARE(rows(&p), 0);
            // Closed once opened, so that the click comes back.
            const auto opened = whenOpen(qPrintable(wouldOpen), [](QzPanel& called) {
                called.unloadWithoutQuestion(CloseReason::User);
            });
            click(&p, qPrintable(button));
            if (opens) QTRY_VERIFY(*opened);
            QVERIFY2(*opened == opens,
                     qPrintable(wouldOpen + (opens ? QStringLiteral(" did not open")
                                                   : QStringLiteral(" opened on a blank row"))));
            QTRY_COMPARE(messages->texts(), told);
            p.unloadWithoutQuestion(CloseReason::User);
        });
        QTRY_VERIFY(!loaded(qPrintable(panel)));
    }

    // On a machine without Carlito and Liberation (DejaVu Sans stands in, wider) every label,
    // caption and button text of the panels still shows whole: made smaller to fit its place.
    // With NOVAL_SCREENSHOTS naming a folder, each panel is saved there as a picture.
    void panelTextsShowWholeWithoutTheirFaces_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("form");
        QTest::newRow("agents and the agent form") << "WAGENTES"
                                                   << "qzBtn4"
                                                   << "WDATOS";
        QTest::newRow("declarations and a new one") << "WDECLARACIONMENSUAL"
                                                    << "qzBtn6"
                                                    << "";
        QTest::newRow("taxpayers and the taxpayer form") << "WPADRON"
                                                         << "Cons&ultas|&Padrón de Contribuyentes"
                                                         << "WDATOSCONTRIB";
        QTest::newRow("catalogue") << "WCONSULTANOMENCLADOR"
                                   << "Cons&ultas|&Nomenclador de Operaciones"
                                   << "";
        QTest::newRow("due dates") << "WVENCIMIENTOS"
                                   << "&Mantenimiento|Tabla de Vencimientos"
                                   << "";
        QTest::newRow("non-working days") << "WFERIADOS"
                                          << "&Mantenimiento|Tabla de Días No Laborables"
                                          << "";
        QTest::newRow("localities and the locality form") << "WLOCALIDAD"
                                                          << "&Mantenimiento|Localidades"
                                                          << "TLOCALIDAD";
        QTest::newRow("about") << "WACERCA"
                               << "&Ayuda|&Acerca de"
                               << "";
    }
    void panelTextsShowWholeWithoutTheirFaces() {
        withoutTheFacesOnEachPanel([](QzPanel& p) {
            support::drawn::screenshot(&p, p.panelName());
            const QStringList cut = cutTexts(&p);
            QVERIFY2(cut.isEmpty(), qPrintable(p.panelName() + u' ' + cut.join(QStringLiteral(" | "))));
        });
    }

    // Without the faces the panels were laid out with, the widest value each number field
    // and each grid column holds is still drawn whole.
    void panelNumbersShowWholeWithoutTheirFaces_data() { panelTextsShowWholeWithoutTheirFaces_data(); }
    void panelNumbersShowWholeWithoutTheirFaces() {
        withoutTheFacesOnEachPanel([](QzPanel& p) {
            support::drawn::fillWidest(&p);
            settle();
            support::drawn::screenshot(&p, p.panelName() + QStringLiteral(" widest"));
            const QStringList cut = support::drawn::cutNumbers(&p);
            QVERIFY2(cut.isEmpty(), qPrintable(p.panelName() + u' ' + cut.join(QStringLiteral(" | "))));
        });
    }

    // No caption of a grid is cut, "Cant Esc Desistidas" in its 1755 twips among them: with
    // the faces the panels name (their stand-ins here) and without them, each caption wider
    // than its column is drawn smaller until it fits.
    void gridCaptionsShowWhole_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("dejaVuOnly");
        const QList<std::array<const char*, 3>> panels = {
            {"agents", "WAGENTES", "qzBtn4"},
            {"declarations", "WDECLARACIONMENSUAL", "qzBtn6"},
            {"taxpayers", "WPADRON", "Cons&ultas|&Padrón de Contribuyentes"},
            {"catalogue", "WCONSULTANOMENCLADOR", "Cons&ultas|&Nomenclador de Operaciones"},
            {"due dates", "WVENCIMIENTOS", "&Mantenimiento|Tabla de Vencimientos"},
            {"non-working days", "WFERIADOS", "&Mantenimiento|Tabla de Días No Laborables"},
            {"localities", "WLOCALIDAD", "&Mantenimiento|Localidades"},
        };
        for (bool dejaVu : {false, true})
            for (const auto& [row, panel, from] : panels)
                QTest::addRow("%s%s", row, dejaVu ? ", DejaVu Sans only" : "")
                    << QString(panel) << QString(from) << QString() << dejaVu;
    }
    void gridCaptionsShowWhole() {
        QFETCH(bool, dejaVuOnly);
        const auto check = [](QzPanel& p) {
            QVERIFY(!p.findChildren<WorkGrid*>().isEmpty());
            const QStringList cut = support::drawn::cutCaptions(&p);
            QVERIFY2(cut.isEmpty(), qPrintable(p.panelName() + u' ' + cut.join(QStringLiteral(" | "))));
        };
        if (dejaVuOnly)
            withoutTheFacesOnEachPanel(check);
        else
            onEachPanel(check);
    }

    // "Nueva Declaración" opens on its locked agent name, first in the tab order; the
    // locked fields take the focus like the others, so Tab and Enter reach the year after
    // the agent's two fields.
    void lockedFieldsTakeTheFocusLikeTheOthers() {
        support::Agent agent;
        QVERIFY(support::insertAgent(db::appDb(), agent));
        through(
            "WDECLARACIONMENSUAL", [] { click(loaded("UNOVAL"), "qzBtn6"); },
            [](QzPanel& list) {
                choose(&list, "dynQZVMaeagente", QStringLiteral("ESCRIBANO DE PRUEBA"));
                through(
                    "WNUEVADECLA", [&] { click(&list, "Btn_radir"); },
                    [](QzPanel& form) {
                        QCOMPARE(focusName(), QStringLiteral("WNUEVADECLA/edtQZA7(QLineEdit)"));
                        tab();
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                        settle();
                        QCOMPARE(focusName(), QStringLiteral("WNUEVADECLA/edtQZVDecano(QLineEdit)"));
                        keys(QApplication::focusWidget(), QStringLiteral("2023"));
                        QCOMPARE(text(&form, "edtQZVDecano"), QStringLiteral("2023"));
                        tab();
                        QCOMPARE(focusName(), QStringLiteral("WNUEVADECLA/edtQZVDecmes(QLineEdit)"));
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    });
                click(&list, "Btn_cancel");
            });
    }

    // "Activa" on a deed that is not annulled does nothing; the focus stays in the deed
    // list, so Escape closes it.
    void activaOnALiveDeedKeepsTheFocus() {
        QVERIFY(support::insertDeclaration(db::appDb(), {}));
        support::DeedHeader deed;
        deed.pcabEsNro = 7;
        QVERIFY(support::insertDeedHeader(db::appDb(), deed));
        through(
            "WDECLARACIONMENSUAL", [] { click(loaded("UNOVAL"), "qzBtn6"); },
            [](QzPanel& declarations) {
                choose(&declarations, "dynQZVMaeagente", QStringLiteral("ESCRIBANO DE PRUEBA"));
                tab(); // leaving the agent list lists its declarations
                selectRowWith(&declarations, QStringLiteral("2023/05-0"));
                through(
                    "WOPERACIONES", [&] { click(&declarations, "Btn_modificar"); },
                    [](QzPanel& list) {
                        selectRowWith(&list, QStringLiteral("7"));
                        click(&list, "Btn_activa");
                        QTRY_VERIFY2(focusName().startsWith(QLatin1String("WOPERACIONES/")),
                                     qPrintable(focusName()));
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                        QTRY_VERIFY(!loaded("WOPERACIONES"));
                    });
                click(&declarations, "Btn_cancel");
            });
        QCOMPARE(messages->texts(), QStringList());
    }
};

QTEST_MAIN(TstUserPaths)
#include "tst_user_paths.moc"
