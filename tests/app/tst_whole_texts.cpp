// No text of the program is cut. The program started as it starts, on a data folder whose
// lists hold entries (an agent, taxpayers, the catalogue, a declaration and a deed with its
// lines and parcels, the reference tables), every panel, transaction and dialog is opened as
// the user reaches it, and on each every caption of its labels, buttons, check boxes, option
// buttons and frames, and every entry of its combos and list boxes (each set in turn in the
// closed combo, and as its drop-down list draws it), must be drawn whole inside its place;
// the captions the panels set while they run, after the steps that set them to their widest.
// Once with the faces the panels name (their stand-ins here) and once with DejaVu Sans alone.
// With NOVAL_SCREENSHOTS naming a folder, each panel is saved there as a picture.

#include "app/about_panels.h"
#include "app/app_objects.h"
#include "core/clock.h"
#include "core/messages.h"
#include "data/app_database.h"
#include "drawing/font_lookup.h"
#include "drawing/qz_askm_mod.h"
#include "parcels/parcel_fixture.h"
#include "support/catalogue_builders.h"
#include "support/drawn_text.h"
#include "support/entry_popups.h"
#include "support/panel_driving.h"
#include "support/program_start.h"
#include "support/reference_rows.h"
#include "support/test_database.h"
#include "ui/dialogs/calc_window.h"
#include "ui/dialogs/calendar.h"
#include "ui/lists/work_grid.h"
#include "ui/report/askdia2.h"
#include "ui/report/preview_window.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/message_window.h"
#include "ui/runtime/panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace support::drive;

namespace whole_texts {

const QString kAgent = QStringLiteral("S-0001");
// The widest names the lists are likely to hold, as long as their fields take (40).
const QString kAgentName = QStringLiteral("ESCRIBANÍA MARTÍNEZ DE HOZ WAGNER MOLINA");
const QString kTaxpayerName = QStringLiteral("GÓMEZ WÜRTEMBERG, MARÍA INÉS DEL ROSARIO");
const QString kLocalityName = QStringLiteral("SAN NICOLÁS DE LOS ARROYOS"); // 30 at most

// Catalogue codes: a plain one, one whose minimum applies, one of real estate.
constexpr qint16 kPlainCode = 30;
constexpr qint16 kMinimumCode = 33;
constexpr qint16 kRealEstateCode = 113;
constexpr int kDeedNumber = 7;

DeedKey deedKey() {
    return deed_fixture::key(kDeedNumber);
}

catalogue::CatalogueEntry entry(qint16 code, const QString& description, bool realEstate = false,
                                Money minimum = Money()) {
    catalogue::CatalogueEntry e = support::sampleEntry(code);
    e.description = description;
    e.realEstate = realEstate ? 1 : 0;
    e.type = 1;
    for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y)
        e.yearRates(y) = {Money::fromRaw(120), Money(), minimum};
    e.base = {Money::fromRaw(120), Money(), minimum};
    return e;
}

// The rows the lists show.
void fillTheLists(db::Database& d) {
    QVERIFY(support::insertLocality(d, {1, 1, kLocalityName, QStringLiteral("2124")}));
    support::Agent agent;
    agent.maeNombre = kAgentName;
    QVERIFY(support::insertAgent(d, agent));
    support::Taxpayer taxpayer;
    taxpayer.padronNomCont = kTaxpayerName;
    QVERIFY(support::insertTaxpayer(d, taxpayer));
    QVERIFY(support::insertEntry(d, entry(kPlainCode, support::longDescription())));
    QVERIFY(support::insertEntry(
        d, entry(kMinimumCode, QStringLiteral("LOCACIONES DE SERVICIOS"), false, Money::fromInt(900000))));
    QVERIFY(support::insertEntry(d, entry(kRealEstateCode, QStringLiteral("COMPRAVENTA INMUEBLE"), true)));
    QVERIFY(support::insertDeclaration(d, {}));
    QVERIFY(support::insertHoliday(d, QDate(2023, 5, 25), QStringLiteral("Revolución de Mayo")));
    for (int day : {8, 9, 10})
        QVERIFY(support::insertDueDate(
            d, {2023, 5, day, QzDate::fromYmd(2023, 6, day + 4), QStringLiteral("MAYO 2023")}));
    // Deed 7 with a plain line and a line of real estate with its parcel.
    support::DeedHeader deed = deed_fixture::header(deedKey());
    deed.pcabCantOper = 2;
    deed.pcabPadNro = 1;
    deed.pcabPadNom = kTaxpayerName;
    deed.pcabTotalSel = Money::fromInt(2000);
    deed.extra.push_back([](db::Cursor& c) { c.set("PCabBoleta", 501); }); // its voucher issued
    QVERIFY(support::insertDeedHeader(d, deed));
    support::DeedLine plain = deed_fixture::withKey<support::DeedLine>(deedKey());
    plain.pdetOperaNro = kPlainCode;
    plain.pdetOperaDesc = support::longDescription();
    QVERIFY(support::insertDeedLine(d, plain));
    support::DeedLine land = deed_fixture::withKey<support::DeedLine>(deedKey());
    land.pdetNro = 2;
    land.pdetOperaNro = kRealEstateCode;
    land.pdetOperaDesc = QStringLiteral("COMPRAVENTA INMUEBLE");
    QVERIFY(support::insertDeedLine(d, land));
    parcel_fixture::addBlockWithLines(d, deedKey(), 2, kRealEstateCode, 1);
}

} // namespace whole_texts

class TstWholeTexts : public QObject {
    Q_OBJECT

    support::StartedProgram started;
    std::unique_ptr<MainForm>& main = started.main;
    std::unique_ptr<Msg::Scripted>& messages = started.messages;
    QStringList cut;  // "PANEL control: text as drawn"
    QStringList seen; // the panels and dialogs checked

    // With NOVAL_SCREENSHOTS naming a folder, a picture of the window there as `name` and the
    // faces of the test's row.
    static void picture(QWidget* window, const QString& name) {
        if (!qEnvironmentVariableIsEmpty("NOVAL_SCREENSHOTS"))
            support::drawn::screenshot(window, name + u' ' + QString::fromLatin1(QTest::currentDataTag()));
    }

    // Checks every text of `window` (a panel, a dialog); `name` says which in what is found.
    void check(QWidget* window, const QString& name) {
        if (!seen.contains(name)) seen << name;
        picture(window, name);
        for (const QString& c : support::drawn::cutControlTexts(window))
            if (!cut.contains(name + u' ' + c)) cut << name + u' ' + c;
    }
    void check(QzPanel& p) { check(&p, p.panelName()); }

    // Opens the panel `name` with `open`, checks it, runs `inside` on it (the panels it opens
    // in turn) and closes it.
    void visit(const char* name, const std::function<void()>& open,
               const std::function<void(QzPanel&)>& inside = {}) {
        through(
            name, open,
            [&](QzPanel& p) {
                check(p);
                if (inside) inside(p);
            },
            After::Close);
    }

    // Clicks, in the panel's grid, the first shown cell of the row with a cell reading `wanted`.
    static void pickRow(QzPanel* p, const QString& wanted) {
        const int row = rowWith(p, wanted);
        QVERIFY2(row >= 0, qPrintable(wanted));
        auto* grid = p->findChild<WorkGrid*>();
        int column = 0;
        while (grid->isColumnHidden(column))
            ++column;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
        settle();
        QCOMPARE(grid->currentRowIndex(), row);
    }

    void menu(const QString& title, const QString& caption) {
        QAction* item = menuItem(main.get(), title, caption);
        QVERIFY2(item, qPrintable(title + u'/' + caption));
        chooseAction(item);
    }

    // Every panel and dialog, as the user reaches it.
    void walk() {
        check(loaded("UNOVAL"), QStringLiteral("UNOVAL"));
        visit(
            "WAGENTES", [] { click(loaded("UNOVAL"), "qzBtn4"); },
            [this](QzPanel& agents) {
                selectRowWith(&agents, whole_texts::kAgent);
                visit("WDATOS", [&] { click(&agents, "Btn_modificar"); });
                visit("WELIMINAAGENTE", [&] { click(&agents, "Btn_eliminar"); });
            });
        visit(
            "WPADRON",
            [this] { menu(QStringLiteral("Cons&ultas"), QStringLiteral("&Padrón de Contribuyentes")); },
            [this](QzPanel& taxpayers) {
                visit("WDATOSCONTRIB", [&] { click(&taxpayers, "Btn_modificar"); });
            });
        visit(
            "WCONSULTANOMENCLADOR",
            [this] { menu(QStringLiteral("Cons&ultas"), QStringLiteral("&Nomenclador de Operaciones")); },
            [this](QzPanel& catalogue) { visit("WVERTODOS", [&] { click(&catalogue, "qzBtn98"); }); });
        visit(
            "WVENCIMIENTOS",
            [this] { menu(QStringLiteral("&Mantenimiento"), QStringLiteral("Tabla de Vencimientos")); },
            [this](QzPanel& dueDates) {
                visit(
                    "TVENAGENTE", [&] { click(&dueDates, "Btn_modificar"); },
                    [this](QzPanel&) {
                        // The form shows its mode in the status bar.
                        check(main->statusBar(), QStringLiteral("status_bar"));
                        visit("WQZ00J0",
                              [this] { menu(QStringLiteral("A&cciones"), QStringLiteral("Seleccionar")); });
                    });
            });
        visit("WFERIADOS", [this] {
            menu(QStringLiteral("&Mantenimiento"), QStringLiteral("Tabla de Días No Laborables"));
        });
        visit(
            "WLOCALIDAD", [this] { menu(QStringLiteral("&Mantenimiento"), QStringLiteral("Localidades")); },
            [this](QzPanel& localities) {
                visit(
                    "TLOCALIDAD", [&] { click(&localities, "Btn_modificar"); },
                    [this](QzPanel&) { check(main->statusBar(), QStringLiteral("status_bar")); });
            });
        visit("WACERCA", [this] { menu(QStringLiteral("&Ayuda"), QStringLiteral("&Acerca de")); });
        visit(
            "WDECLARACIONMENSUAL", [] { click(loaded("UNOVAL"), "qzBtn6"); },
            [this](QzPanel& declarations) {
                choose(&declarations, "dynQZVMaeagente", whole_texts::kAgentName);
                tab(); // leaving the agent list lists its declarations
                check(declarations);
                selectRowWith(&declarations, QStringLiteral("2023/05-0"));
                visit(
                    "WNUEVADECLA", [&] { click(&declarations, "Btn_radir"); },
                    [this](QzPanel& form) { calculatorOf(widget(&form, "edtQZVDecano")); });
                messages->answer(Msg::Yes); // generated with the deed's voucher unpaid
                visit("WGENERAR", [&] { click(&declarations, "Btn_genera"); });
                printedOnScreen([&] { click(&declarations, "Btn_emision"); });
                visit(
                    "WOPERACIONES", [&] { click(&declarations, "Btn_modificar"); },
                    [this](QzPanel& deeds) { deedList(deeds); });
            });
        // The runtime's about box, last: it stays open beside the panels until closed.
        main->routeCommand(QStringLiteral("Qz_about"));
        QWidget* box = WQZABOUT::instance();
        QVERIFY(box && box->isVisible());
        check(box, QStringLiteral("WQZABOUT"));
        box->close();
    }

    // The deed list and the panels below it.
    void deedList(QzPanel& deeds) {
        visit(
            "WNUEVAPERCEPCION", [&] { click(&deeds, "Btn_nuevaop"); },
            [this](QzPanel& deed) {
                typeAndLeave(&deed, "edtQZVPcabfecha", QStringLiteral("10/05/2023"));
                calendarOf(widget(&deed, "edtQZVPcabfecha"));
                visit("WBIS", [&] { widget<QCheckBox>(&deed, "chkQZVXbis")->click(); });
                visit(
                    "WNUEVAOPERA", [&] { click(&deed, "qzBtn70"); },
                    [this](QzPanel& operation) { exemptOperation(operation); });
                visit(
                    "WNUEVAOPERA", [&] { click(&deed, "qzBtn70"); },
                    [this](QzPanel& operation) { realEstateOperation(operation); });
            });
        // The list keeps its button hidden; its action is the only way in.
        visit(
            "WNUEVAPERCEPCIONEXTRA", [&] { widget<QPushButton>(&deeds, "Btn_extra")->click(); },
            [this](QzPanel& deed) {
                typeAndLeave(&deed, "edtQZVPcabfecha", QStringLiteral("10/05/2023"));
                typeAndLeave(&deed, "edtQZVPcabesnro", QStringLiteral("55"));
                typeAndLeave(&deed, "edtQZVPcabesano", QStringLiteral("2023"));
                visit("WNUEVAOPERAEXTRA", [&] { click(&deed, "qzBtn67"); });
            });
        selectRowWith(&deeds, QString::number(whole_texts::kDeedNumber));
        visit(
            "WMODFICAPERCEPCION", [&] { click(&deeds, "Btn_modifica"); },
            [this](QzPanel& deed) {
                pickRow(&deed, QString::number(whole_texts::kRealEstateCode));
                visit(
                    "WVISUALIZAOPERA", [&] { click(&deed, "qzBtn72"); },
                    [this](QzPanel& view) { visit("WPARTIDAINMOBI2", [&] { click(&view, "qzBtn60"); }); });
            });
        selectRowWith(&deeds, QString::number(whole_texts::kDeedNumber));
        visit(
            "WPAGOSADELANTADOS", [&] { click(&deeds, "Btn_pago"); },
            [this](QzPanel& vouchers) {
                // Its question before the payment's data, in a message box as the program
                // shows it, answered "Sí".
                WindowMessages boxes;
                Msg::setService(&boxes);
                QTimer::singleShot(0, this, [this] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    QVERIFY(box);
                    check(box, QStringLiteral("message_box"));
                    box->button(QMessageBox::Yes)->click();
                });
                visit("WCARGAPAGO", [&] { click(&vouchers, "Btn_pago"); });
                Msg::setService(messages.get());
            });
    }

    // An exempt operation whose minimum applies: "Exento Comprador", "Importe Mínimo"; its
    // save asks whether the tax is collected.
    void exemptOperation(QzPanel& operation) {
        typeAndLeave(&operation, "edtQZVOperanro", QString::number(whole_texts::kMinimumCode));
        tab();
        typeAndLeave(&operation, "edtQZVPdetfecinst", QStringLiteral("10/05/2023"), Qt::Key_Return);
        choose(&operation, "cmbQZVPdetsujeto", QStringLiteral("Exento Comprador"));
        tab();
        choose(&operation, "cmbQZVPdettipexe", QStringLiteral("Por Art 112"));
        tab();
        typeAndLeave(&operation, shown(&operation, "edtQZVPdetbimp") ? "edtQZVPdetbimp" : "edtQZVPdetvalfis",
                     QStringLiteral("1000"));
        picture(&operation, QStringLiteral("Exento Comprador"));
        check(operation);
        visit(
            "WPERCIBE", [&] { click(&operation, "Grabo"); },
            [this](QzPanel& question) {
                click(&question, "radQZVXpercibe_1"); // "No": the reasons show
                check(question);
                // A payment plan: the number and the amount take their other captions.
                click(&question, "radQZVXrepu_1");
                check(question);
                click(&question, "Btn_cancel");
            });
    }

    // An operation of real estate: its parcel list opens, and from it the parcel form.
    void realEstateOperation(QzPanel& operation) {
        visit(
            "WPARTIDAINMOBILIARIA",
            [&] {
                typeAndLeave(&operation, "edtQZVOperanro", QString::number(whole_texts::kRealEstateCode));
            },
            [this](QzPanel& parcels) { visit("WCARGAPADRONMODIF", [&] { click(&parcels, "qzBtn39"); }); });
        check(operation);
    }

    // The calendar of a date field, opened with a right click.
    void calendarOf(QWidget* field) {
        support::popups::rightClickAnswering(field, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* calendar = qobject_cast<FQZCalendar*>(w); calendar && calendar->isVisible()) {
                    check(calendar, QStringLiteral("calendar"));
                    calendar->HideOnMonthViewEvent();
                }
        });
    }

    // The calculator of a number field, opened with a right click.
    void calculatorOf(QWidget* field) {
        support::popups::rightClickAnswering(field, [this] {
            if (auto* calculator = qobject_cast<Calc*>(QApplication::activeModalWidget())) {
                check(calculator, QStringLiteral("calculator"));
                QTest::mouseClick(calculator->button(CalcEngine::Off), Qt::LeftButton);
            }
        });
    }

    // A report printed on the screen: the output question, answered "Pantalla", and the
    // preview it shows.
    void printedOnScreen(const std::function<void()>& print) {
        QTimer::singleShot(0, this, [this] {
            auto* question = qobject_cast<AskDia2*>(QApplication::activeModalWidget());
            QVERIFY(question);
            check(question, QStringLiteral("output_question"));
            question->AskCombo(0)->setCurrentIndex(0); // Pantalla
            question->accept();
        });
        print();
        settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<Report::PreviewWindow*>(w); preview && preview->isVisible()) {
                check(preview, QStringLiteral("preview"));
                preview->close();
            }
    }

private slots:
    void initTestCase() {
        // The about panel's contacts as long as an agency is likely to name them.
        started.start(AppObjects::registerAtStart,
                      QStringLiteral("[Contacto]\r\nNombre1=Mesa de Ayuda de la Dirección de Recaudación\r\n"
                                     "Correo1=consultas@recaudacion.gob.ar\r\n"
                                     "Nombre2=Soporte Técnico del Aplicativo de Sellos\r\n")
                          .toLatin1());
        QVERIFY(main);
        whole_texts::fillTheLists(db::appDb());
        qz_askm_mod::installDialog(); // the output question asked as the program asks it
    }

    void cleanupTestCase() { started.end(); }

    void everyTextShowsWhole_data() {
        QTest::addColumn<bool>("dejaVuOnly");
        QTest::newRow("the usual faces") << false;
        QTest::newRow("DejaVu Sans only") << true;
    }
    void everyTextShowsWhole() {
        QFETCH(bool, dejaVuOnly);
        std::optional<FontLookup::InstalledForTests> faces;
        if (dejaVuOnly) faces.emplace(QStringList{QStringLiteral("DejaVu Sans")});
        cut.clear();
        seen.clear();
        messages->clear();
        walk();
        for (const QString& c : std::as_const(cut))
            qWarning().noquote() << c;
        QVERIFY2(cut.isEmpty(),
                 qPrintable(QStringLiteral("%1 texts are cut (listed above)").arg(cut.size())));
        // Every panel, transaction and dialog, in the order walked.
        const QStringList every =
            QStringLiteral("UNOVAL WAGENTES WDATOS WELIMINAAGENTE WPADRON WDATOSCONTRIB WCONSULTANOMENCLADOR "
                           "WVERTODOS WVENCIMIENTOS TVENAGENTE status_bar WQZ00J0 WFERIADOS WLOCALIDAD "
                           "TLOCALIDAD WACERCA WDECLARACIONMENSUAL WNUEVADECLA calculator WGENERAR "
                           "output_question preview WOPERACIONES WNUEVAPERCEPCION calendar WBIS WNUEVAOPERA "
                           "WPERCIBE WPARTIDAINMOBILIARIA WCARGAPADRONMODIF WNUEVAPERCEPCIONEXTRA "
                           "WNUEVAOPERAEXTRA WMODFICAPERCEPCION WVISUALIZAOPERA WPARTIDAINMOBI2 "
                           "WPAGOSADELANTADOS message_box WCARGAPAGO WQZABOUT")
                .split(u' ');
        QCOMPARE(seen, every);
    }

    // A list box narrower than its entries (the panels have none: the framework's own) draws
    // each whole inside the list, only those that would not fit made smaller, and does not
    // scroll across for them; also when it holds more entries than it shows and its scroll bar
    // takes part of its width.
    void aListBoxShowsItsEntriesWhole_data() {
        QTest::addColumn<bool>("dejaVuOnly");
        QTest::addColumn<int>("rounds"); // how many times the list holds the four subjects
        QTest::newRow("the usual faces") << false << 1;
        QTest::newRow("DejaVu Sans only") << true << 1;
        QTest::newRow("the usual faces, with a scroll bar") << false << 5;
        QTest::newRow("DejaVu Sans only, with a scroll bar") << true << 5;
    }
    void aListBoxShowsItsEntriesWhole() {
        QFETCH(bool, dejaVuOnly);
        QFETCH(int, rounds);
        std::optional<FontLookup::InstalledForTests> faces;
        if (dejaVuOnly) faces.emplace(QStringList{QStringLiteral("DejaVu Sans")});
        QWidget window;
        auto* list = new QListWidget(&window);
        list->setObjectName(QStringLiteral("lstSujeto"));
        list->setFont(makeFont(look::courier(9), list->font()));
        list->setGeometry(0, 0, QZ_AXFUN::toPixels(1500), QZ_AXFUN::toPixels(1200));
        for (int i = 0; i < rounds; ++i)
            list->addItems({QStringLiteral("Alcanzado"), QStringLiteral("Exento Comprador"),
                            QStringLiteral("Exento Vendedor"), QStringLiteral("Exento Ambos")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        picture(list, QStringLiteral("list box"));
        QCOMPARE(list->verticalScrollBar()->isVisible(), rounds > 1);
        QCOMPARE(support::drawn::cutEntries(list), QStringList());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        const auto fontOf = [list](int row) { return support::drawn::entryTexts(list, row).value(0).font; };
        QCOMPARE(fontOf(0), list->font());
        QVERIFY(fontOf(1).pointSizeF() < list->font().pointSizeF());
    }
};

QTEST_MAIN(TstWholeTexts)
#include "tst_whole_texts.moc"
