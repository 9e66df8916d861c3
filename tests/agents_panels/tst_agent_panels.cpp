// The agent panels offscreen: the agent form WDATOS (its field exits, the save that tells
// every failing check, the insert and the update through the record procedure, a refused
// insert, the locality found by postal code or picked from the list, cancel), the agent
// deletion WELIMINAAGENTE and the agent list WAGENTES (not modal, opened once, no menu,
// its filter and the declarations' entry).

#include "agents/agent_form_rules.h"
#include "agents/panels/agent_calls.h"
#include "agents/panels/agents_objects.h"
#include "agents/panels/wagentes.h"
#include "agents/panels/wdatos.h"
#include "agents/panels/weliminaagente.h"
#include "data/cursor.h"
#include "support/entry_popups.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/reference_rows.h"
#include "support/test_database.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/main_form.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {

using namespace support::drive;

const QString kReminder = agent_form_rules::kAgentNumberReminder;

WDATOS* datos() {
    return static_cast<WDATOS*>(loaded("WDATOS"));
}

// An agent with every value the form asks for.
support::Agent completeAgent(const QString& number = QStringLiteral("S-0001")) {
    support::Agent a;
    a.maeAgente = number;
    a.locCod = 3;
    a.extra.push_back([](db::Cursor& c) {
        c.set("MaeNroReg", 12);
        c.set("MaeLet", QStringLiteral("AB"));
        c.set("MaeRec", 1);
        c.set("MaeReg", 123);
        c.set("MaeFecIni", QzDate::fromYmd(2020, 2, 1));
        c.set("MaeCalle", QStringLiteral("MITRE"));
        c.set("MaeTel", QStringLiteral("4301234"));
    });
    return a;
}

// The new agent typed field by field (the reminder of the agent number is told).
void typeNewAgent(QzPanel* p, const QString& number) {
    typeAndLeave(p, "edtQZVMaeagente", number);
    typeAndLeave(p, "edtQZVMaenombre", "perez juan");
    typeAndLeave(p, "edtQZVMaecuit", "20123456786");
    typeAndLeave(p, "edtQZVMaetit_ads", "a");
    typeAndLeave(p, "edtQZVMaenroreg", "12");
    typeAndLeave(p, "edtQZVMaelet", "ab");
    typeAndLeave(p, "edtQZVMaerec", "2");
    typeAndLeave(p, "edtQZVMaereg", "4567");
    typeAndLeave(p, "edtQZVMaefecini", "01/02/2020");
    typeAndLeave(p, "edtQZVMaecalle", "mitre");
    typeAndLeave(p, "edtQZVLocpos", "4600");
    typeAndLeave(p, "edtQZVMaetel", "4301234");
    typeAndLeave(p, "edtQZVMaetnom", "GOMEZ ANA");
    typeAndLeave(p, "edtQZVMaetcuit", "27-12345678-0");
    typeAndLeave(p, "edtQZVMaetagente", "s-0002");
    typeAndLeave(p, "edtQZVMaeescano", "2023");
    typeAndLeave(p, "edtQZVMaeescbano", "2023");
}

// A list to pick from, as the locality list is: modal, with a field that takes the focus;
// it closes without a choice.
class TPICK : public QzPanelOf<TPICK> {
public:
    TPICK()
        : QzPanelOf(PanelSetup{.name = "TPICK",
                               .width = 3000,
                               .height = 1500,
                               .controls = {ctl::field("edtBuscar", {120, 120, 1500, 300}).tab(0),
                                            ctl::cancelButton(1800, 120).tab(1)}}) {}
};

QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

} // namespace

class TstAgentPanels : public QObject {
    Q_OBJECT
    support::PanelBench bench;
    QStringList called;

    db::Database& db() { return bench.db(); }
    Msg::Scripted& msgs() { return bench.msgs(); }
    QString stored(const QString& agent, const char* field) {
        db::Cursor c(db(), "MAESTRO", "IMAESTRO");
        return c.find({agent}) ? c.value(QString::fromLatin1(field)).toString() : QStringLiteral("<none>");
    }
    // Opens WDATOS on (agent, mode) and runs `body` while it is open.
    void withForm(const QString& agent, qint16 mode, const std::function<void(QzPanel&)>& body) {
        QString a = agent;
        through(
            "WDATOS", [&] { WDATOS::QZObjDsp(a, mode); }, body, After::Close);
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }
    void init() {
        QVERIFY(bench.begin());
        called.clear();
        QVERIFY(support::insertLocality(db(), {3, 1, "ARROYO SECO", "4600"}));
        QVERIFY(support::insertLocality(db(), {8, 1, "VILLA NUEVA", "4600A"}));
    }
    void cleanup() { bench.end(); }

    // ---- WDATOS ------------------------------------------------------------------------

    void anUntouchedNewFormTellsEveryFailingCheckInOrder() {
        withForm("", 1, [this](QzPanel& p) {
            widget<QPushButton>(&p, "Btn_refresh")->setFocus();
            msgs().clear();
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(),
                     QStringList({"Nro Agente Erróneo!", "CUIT Incorrecto", "Ingrese Titular ó Adscripto",
                                  "Ingrese Nombre", "Ingrese Nro Registro", "Ingrese Letra",
                                  "Nro de Registro Incorrecto", "Nro de Registro Incorrecto",
                                  "Ingrese Fecha de Inicio", "Ingrese Calle", "Ingrese Localidad",
                                  "Ingrese Localidad", "Ingrese Nro Teléfono", "Ingrese Nro Escritura A",
                                  "Ingrese Año Escritura A. Debe ser mayor o igual a 2013",
                                  "Ingrese Nro Escritura B",
                                  "Ingrese Año Escritura B. Debe ser mayor o igual a 2013"}));
            QVERIFY(p.isOpen());
        });
        QCOMPARE(support::rowCount(db(), "MAESTRO"), 0);
    }

    void fieldExits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        const QString yearA = "Ingrese Año Escritura A. Debe ser mayor o igual a 2013";
        const QString yearB = "Ingrese Año Escritura B. Debe ser mayor o igual a 2013";
        QTest::newRow("agent number upper-cased, the reminder always") << "edtQZVMaeagente"
                                                                       << "s6-123"
                                                                       << "S6-123" << QStringList{kReminder};
        QTest::newRow("agent number of another start cleared")
            << "edtQZVMaeagente"
            << "x-12"
            << "" << QStringList{kReminder, "Nro Agente Erróneo!"};
        QTest::newRow("empty agent number") << "edtQZVMaeagente"
                                            << ""
                                            << "" << QStringList{kReminder, "Nro Agente Erróneo!"};
        QTest::newRow("CUIT typed as digits") << "edtQZVMaecuit"
                                              << "20123456786"
                                              << "20-12345678-6" << QStringList{};
        QTest::newRow("CUIT typed with its dashes") << "edtQZVMaecuit"
                                                    << "20-12345678-6"
                                                    << "20-12345678-6" << QStringList{};
        QTest::newRow("CUIT of a wrong check digit set to 0 (shown through its picture)")
            << "edtQZVMaecuit"
            << "20123456785"
            << "--0" << QStringList{"Digito Verificador Erroneo - Verifique.....!!!!"};
        QTest::newRow("other person's CUIT too")
            << "edtQZVMaetcuit"
            << "27012345671"
            << "--0" << QStringList{"CUIT Erronea - Verifique Por Favor......!!!!!!!"};
        QTest::newRow("titular or adscripto: other letters cleared") << "edtQZVMaetit_ads"
                                                                     << "x"
                                                                     << "" << QStringList{"Ingreso Erróneo!"};
        QTest::newRow("empty street told, kept") << "edtQZVMaecalle"
                                                 << ""
                                                 << "" << QStringList{"Ingrese Domicilio!"};
        QTest::newRow("year A 2012") << "edtQZVMaeescano"
                                     << "2012"
                                     << "2012" << QStringList{yearA};
        QTest::newRow("year A 2013") << "edtQZVMaeescano"
                                     << "2013"
                                     << "2013" << QStringList{};
        QTest::newRow("year B 2012") << "edtQZVMaeescbano"
                                     << "2012"
                                     << "2012" << QStringList{yearB};
        // Told once, and kept for the user to mend: the street the Tab was on its way to is
        // not left, so it does not tell that it is empty.
        QTest::newRow("start date that does not read") << "edtQZVMaefecini"
                                                       << "31/02/2023"
                                                       << "31/02/2023" << QStringList{"Fecha inválida"};
        QTest::newRow("start date") << "edtQZVMaefecini"
                                    << "1/2/2020"
                                    << "01/02/2020" << QStringList{};
    }
    void fieldExits() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        withForm("", 1, [&](QzPanel& p) {
            widget<QPushButton>(&p, "Btn_refresh")->setFocus();
            msgs().clear();
            const QByteArray name = field.toLatin1();
            typeAndLeave(&p, name.constData(), typed);
            QCOMPARE(text(&p, name.constData()), shown);
            QCOMPARE(msgs().texts().join(u"|"), messages.join(u"|"));
        });
    }

    void titularOrAdscriptoSetsTheLowerSection() {
        withForm("", 1, [this](QzPanel& p) {
            typeAndLeave(&p, "edtQZVMaetit_ads", "t");
            QCOMPARE(text(&p, "edtQZVMaetit_ads"), QString("T"));
            QCOMPARE(text(&p, "edtQZVTitulo"), agent_form_rules::kAdscriptoTitle);
            QCOMPARE(text(&p, "edtQZVMaetipo"), QString("A"));
            typeAndLeave(&p, "edtQZVMaetit_ads", "A");
            QCOMPARE(text(&p, "edtQZVTitulo"), agent_form_rules::kTitularTitle);
            QCOMPARE(text(&p, "edtQZVMaetipo"), QString("T"));
            // A refused letter leaves title and role as they were.
            typeAndLeave(&p, "edtQZVMaetit_ads", "q");
            QCOMPARE(text(&p, "edtQZVTitulo"), agent_form_rules::kTitularTitle);
            QCOMPARE(text(&p, "edtQZVMaetipo"), QString("T"));
        });
    }

    // A new agent is stored with the locality of the exact postal code ("4600" is locality
    // 3, not 8 whose "4600A" contains it), "Grabado" is told and the form closes; the same
    // agent number again is refused, told, and the form stays open with what was typed.
    void aNewAgentIsStoredOnceAndADuplicateIsTold() {
        bool closed = false;
        withForm("", 1, [&](QzPanel& p) {
            typeNewAgent(&p, "s-0009");
            QCOMPARE(datos()->form().record().locCod, qint16(3));
            QCOMPARE(widget<QComboBox>(&p, "dynQZVLoccod")->currentText(), QString("ARROYO SECO"));
            msgs().clear();
            click(&p, "Grabo");
            closed = !loaded("WDATOS");
            QCOMPARE(msgs().texts(), QStringList{"Grabado"});
        });
        QVERIFY(closed);
        QCOMPARE(stored("S-0009", "MaeNombre"), QString("PEREZ JUAN"));
        QCOMPARE(stored("S-0009", "LocCod"), QString("3"));
        QCOMPARE(stored("S-0009", "MaeDia"), QString("9")); // the CUIT ends in 6
        QCOMPARE(stored("S-0009", "MaeTipo"), QString("T"));
        QCOMPARE(stored("S-0009", "MaeTAgente"), QString("S-0002"));
        QCOMPARE(stored("S-0009", "MaeGrupo"), QString("RS"));

        withForm("", 1, [&](QzPanel& p) {
            typeNewAgent(&p, "S-0009");
            typeAndLeave(&p, "edtQZVMaenombre", "otro");
            msgs().clear();
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(), QStringList{"Ya existe el registro"});
            QVERIFY(datos() && datos()->isOpen());
            QCOMPARE(text(&p, "edtQZVMaenombre"), QString("OTRO"));
        });
        QCOMPARE(stored("S-0009", "MaeNombre"), QString("PEREZ JUAN"));
    }

    // The start date picked in the calendar and a deed year worked out in the calculator are
    // the agent's at once; the floors locked in a modify open no calculator.
    void thePopUpsOfTheAgentForm() {
        QVERIFY(support::insertAgent(db(), completeAgent()));
        withForm("S-0001", 2, [&](QzPanel& p) {
            QLineEdit* start = widget(&p, "edtQZVMaefecini");
            start->setFocus(Qt::OtherFocusReason);
            const support::popups::Seen seen = support::popups::pickDay(start, QDate(2021, 3, 15));
            QVERIFY(seen.opened);
            QVERIFY(!seen.fieldEnabled);
            QCOMPARE(seen.calendarDay, QDate(2020, 2, 1));
            QCOMPARE(text(&p, "edtQZVMaefecini"), QString("15/03/2021"));
            QCOMPARE(datos()->form().record().maeFecIni.date(), QDate(2021, 3, 15));
            QLineEdit* yearB = widget(&p, "edtQZVMaeescbano");
            yearB->setFocus(Qt::OtherFocusReason);
            QVERIFY(support::popups::calculate(yearB, "2000+24").opened);
            QCOMPARE(datos()->form().record().maeEscBAno, qint16(2024));
            QCOMPARE(text(&p, "edtQZVMaeescbano"), QString("2024"));
            QVERIFY(!support::popups::calculate(widget(&p, "edtQZVMaeescano"), "2024").opened);
        });
    }

    // Modify: the stored locality stays the agent's (read by its code, not found again by a
    // postal code that another locality contains); the agent number and the A, voucher and
    // certificate floors are locked, the B series is not.
    void modifyKeepsTheLocalityAndLocksTheFloors() {
        support::Agent a = completeAgent();
        a.locCod = 8; // "4600A"
        QVERIFY(support::insertAgent(db(), a));
        QVERIFY(support::insertLocality(db(), {9, 1, "OTRA", "4600AB"}));
        withForm("S-0001", 2, [&](QzPanel& p) {
            QCOMPARE(text(&p, "edtQZVLocpos"), QString("4600A"));
            QCOMPARE(widget<QComboBox>(&p, "dynQZVLoccod")->currentText(), QString("VILLA NUEVA"));
            for (const char* locked : {"edtQZVMaeagente", "edtQZVMaeescnro", "edtQZVMaeescano",
                                       "edtQZVMaebolpago", "edtQZVMaeconsnro", "edtQZVMaeconsano"})
                QVERIFY2(widget(&p, locked)->isReadOnly(), locked);
            for (const char* open :
                 {"edtQZVMaeescbnro", "edtQZVMaeescbano", "edtQZVMaecalle", "edtQZVMaetnom"})
                QVERIFY2(!widget(&p, open)->isReadOnly(), open);
            QCOMPARE(text(&p, "edtQZVTitulo"), agent_form_rules::kAdscriptoTitle);
            // Leaving the unchanged postal code keeps the locality.
            typeAndLeave(&p, "edtQZVLocpos", "4600A");
            typeAndLeave(&p, "edtQZVMaenombre", "nuevo nombre");
            msgs().clear();
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(), QStringList{"Grabado"});
        });
        QCOMPARE(stored("S-0001", "MaeNombre"), QString("NUEVO NOMBRE"));
        QCOMPARE(stored("S-0001", "LocCod"), QString("8"));
    }

    // An agent stored with a CUIT that fails its check digit is saved again as it is: the
    // check belongs to the CUIT field, when it is left, not to the store.
    void anAgentIsSavedAgainWithTheCuitItHolds() {
        support::Agent a = completeAgent();
        a.maeCuit = Cuit(20123456787LL);
        QVERIFY(support::insertAgent(db(), a));
        withForm("S-0001", 2, [&](QzPanel& p) {
            typeAndLeave(&p, "edtQZVMaecalle", "nueva calle"); // the CUIT is not left
            msgs().clear();
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(), QStringList{"Grabado"});
            QVERIFY(!loaded("WDATOS"));
        });
        QCOMPARE(stored("S-0001", "MaeCalle"), QString("NUEVA CALLE"));
    }

    // A postal code that a locality's contains finds that locality, and the postal code
    // stays as typed. The deed numbers of the parameters have their headings; the search
    // button has no tooltip.
    void aFoundLocalityKeepsThePostalCodeTyped() {
        withForm("", 1, [&](QzPanel& p) {
            typeAndLeave(&p, "edtQZVLocpos", "460");
            QCOMPARE(text(&p, "edtQZVLocpos"), QString("460"));
            QCOMPARE(datos()->form().record().locCod, qint16(8));
            QCOMPARE(widget<QComboBox>(&p, "dynQZVLoccod")->currentText(), QString("VILLA NUEVA"));
            QStringList captions;
            for (const QLabel* l : p.findChildren<QLabel*>())
                captions << l->text();
            QVERIFY(captions.contains("Número"));
            QVERIFY(captions.contains("Año"));
            QCOMPARE(widget<QPushButton>(&p, "qzBtn41")->toolTip(), QString());
        });
    }

    // A postal code no locality has opens the locality list as a picker; what it hands back
    // becomes the postal code and the locality (cancel: all as they were given).
    void aPostalCodeOfNoLocalityPicksFromTheList_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void aPostalCodeOfNoLocalityPicksFromTheList() {
        QFETCH(bool, choose);
        agent_calls::localities.install(
            [&](QString& postal, qint16& selection, qint16& code, QString& name, qint16& province) {
                called << QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(postal)
                              .arg(selection)
                              .arg(code)
                              .arg(name)
                              .arg(province);
                if (!choose) return;
                postal = "5000";
                code = 5;
                name = "CENTRO";
                province = 2;
            });
        withForm("", 1, [&](QzPanel& p) {
            typeAndLeave(&p, "edtQZVLocpos", "4600");
            typeAndLeave(&p, "edtQZVLocpos", "9999");
            QTRY_COMPARE(called, QStringList{"9999 1 3 ARROYO SECO 1"});
            const auto& r = datos()->form().record();
            QCOMPARE(r.locCod, qint16(choose ? 5 : 3));
            // Cancelled, the list hands back what it was given: the postal code as typed.
            QCOMPARE(text(&p, "edtQZVLocpos"), QString(choose ? "5000" : "9999"));
            QCOMPARE(text(&p, "edtQZVLocprov"), QString(choose ? "2" : "1"));
            // The search button always opens the list.
            called.clear();
            click(&p, "qzBtn41");
            QCOMPARE(called.size(), 1);
        });
    }

    // An agent the form cannot read (its register gone, as a damaged file leaves it, while
    // the localities read) is told, and the form closes: no empty form whose save would
    // write over the agent.
    void anAgentThatCannotBeReadClosesTheForm() {
        QVERIFY(support::insertAgent(db(), completeAgent()));
        QVERIFY(db().exec("ALTER TABLE MAESTRO RENAME TO MAESTRO_APARTE"));
        const bool open = leftOpen("WDATOS", [] {
            QString agent = QStringLiteral("S-0001");
            qint16 mode = 2;
            WDATOS::QZObjDsp(agent, mode);
        });
        QVERIFY(db().exec("ALTER TABLE MAESTRO_APARTE RENAME TO MAESTRO"));
        QVERIFY(!open);
        QCOMPARE(msgs().shown.size(), 1);
        QVERIFY2(msgs().texts().first().startsWith("Error No. "), qPrintable(msgs().texts().first()));
        QCOMPARE(stored("S-0001", "MaeCalle"), QString("MITRE"));
    }

    // The localities the form lists cannot be read (another user holds the file): their list
    // tells it, and the form closes at once, reading and telling nothing more; also when the
    // file is free again by the time the agent would be read.
    void aLocalityListThatCannotBeReadClosesTheForm_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("letGo");
        QTest::newRow("new") << 1 << false;
        QTest::newRow("modify") << 2 << false;
        QTest::newRow("modify, the file free after the list") << 2 << true;
    }
    void aLocalityListThatCannotBeReadClosesTheForm() {
        QFETCH(int, mode);
        QFETCH(bool, letGo);
        QVERIFY(support::insertAgent(db(), completeAgent()));
        bool open = true;
        QStringList told;
        {
            support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            std::optional<support::LetGoAtFirstMessage> letting;
            if (letGo) letting.emplace(held);
            open = leftOpen("WDATOS", [mode] {
                QString agent = QStringLiteral("S-0001");
                qint16 m = qint16(mode);
                WDATOS::QZObjDsp(agent, m);
            });
            told = letGo ? letting->texts() : msgs().texts();
        }
        QVERIFY(!open);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("3260 "), qPrintable(told.join('|'))); // the list's own box
        QCOMPARE(stored("S-0001", "MaeCalle"), QString("MITRE"));
        QCOMPARE(support::rowCount(db(), "MAESTRO"), 1);
    }

    // A postal code that cannot be looked up (another user holds the file) is told; the
    // locality list is not opened as if no locality had it, and the locality stays.
    void aPostalCodeThatCannotBeLookedUpOpensNoList() {
        agent_calls::localities.install(
            [&](QString& postal, qint16&, qint16&, QString&, qint16&) { called << postal; });
        withForm("", 1, [&](QzPanel& p) {
            typeAndLeave(&p, "edtQZVLocpos", ""); // the agent number's exit tells its reminder
            msgs().clear();
            {
                support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                typeAndLeave(&p, "edtQZVLocpos", "4600");
                settle();
            }
            settle();
            QCOMPARE(called, QStringList());
            QCOMPARE(msgs().shown.size(), 1);
            QVERIFY2(msgs().texts().first().startsWith("Error No. "), qPrintable(msgs().texts().first()));
            QCOMPARE(datos()->form().record().locCod, qint16(0));
        });
    }

    // Cancel, Esc and the close box close the form storing nothing, without a question.
    void leavingStoresNothingAndAsksNothing_data() { closingWays(); }
    void leavingStoresNothingAndAsksNothing() {
        QFETCH(QString, how);
        QVERIFY(support::insertAgent(db(), completeAgent()));
        through(
            "WDATOS",
            [] {
                QString agent = QStringLiteral("S-0001");
                qint16 mode = 2;
                WDATOS::QZObjDsp(agent, mode);
            },
            [&](QzPanel& p) {
                typeAndLeave(&p, "edtQZVMaenombre", "cambiado");
                closesWithoutAWord(&p, how, msgs());
            });
        QCOMPARE(stored("S-0001", "MaeNombre"), QString("ESCRIBANO DE PRUEBA"));
    }

    // A start date that does not read is told in an OK box titled "Datos".
    void anUnreadableStartDateIsToldInTheFormsBox() {
        through(
            "WDATOS",
            [] {
                QString agent;
                qint16 mode = 1;
                WDATOS::QZObjDsp(agent, mode);
            },
            [&](QzPanel& p) {
                widget<QPushButton>(&p, "Btn_refresh")->setFocus();
                msgs().clear();
                typeAndLeave(&p, "edtQZVMaefecini", "32/01/2023");
                QCOMPARE(msgs().texts(), QStringList{"Fecha inválida"});
                QCOMPARE(msgs().shown[0].title, QString("Datos"));
                QCOMPARE(msgs().shown[0].style, int(Msg::OkOnly));
                closeBy(&p, "cancel button");
            });
    }

    // The agent-number reminder follows the user's leaving the field only: opening the form
    // in modify mode on the locked number tells nothing, and neither does the return from the
    // locality list, after which the focus is back where it was.
    void theAgentNumberReminderFollowsTheUsersExitOnly() {
        QVERIFY(support::insertAgent(db(), completeAgent()));
        withForm("S-0001", 2, [&](QzPanel&) {
            settle();
            QCOMPARE(focusName(), QString("edtQZVMaeagente"));
            QCOMPARE(msgs().texts(), QStringList());
        });
        bool picked = false;
        agent_calls::localities.install([&](QString&, qint16&, qint16&, QString&, qint16&) {
            const auto watch = whenOpen("TPICK", [&](QzPanel& list) {
                picked = true;
                QCOMPARE(focusName(), QString("edtBuscar"));
                closeBy(&list, "cancel button");
            });
            TPICK::QZObjDsp();
        });
        withForm("", 1, [&](QzPanel& p) {
            settle();
            widget<QPushButton>(&p, "Btn_refresh")->setFocus();
            msgs().clear();
            typeAndLeave(&p, "edtQZVLocpos", "9999"); // no locality has it: the list opens
            QTRY_VERIFY(picked);
            settle();
            QVERIFY(!loaded("TPICK"));
            QCOMPARE(focusName(), QString("edtQZVMaetel"));
            QCOMPARE(msgs().texts(), QStringList());
        });
        agent_calls::localities.uninstall();
    }

    // The fields locked in modify mode still take the focus, by Tab and by a click, and
    // leaving them runs their exits: the agent number tells its reminder, year A its rule.
    void theLockedFieldsTakeTheFocusAndRunTheirExits() {
        support::Agent a = completeAgent();
        a.maeEscAno = 2012;
        QVERIFY(support::insertAgent(db(), a));
        withForm("S-0001", 2, [&](QzPanel& p) {
            settle();
            QLineEdit* agent = widget(&p, "edtQZVMaeagente");
            QVERIFY(agent->isReadOnly());
            QCOMPARE(focusName(), QString("edtQZVMaeagente"));
            QTest::keyClick(agent, Qt::Key_Tab);
            settle();
            QCOMPARE(msgs().texts(), QStringList{kReminder});
            QCOMPARE(focusName(), QString("edtQZVMaenombre"));
            QCOMPARE(text(&p, "edtQZVMaeagente"), QString("S-0001"));
            msgs().clear();
            QLineEdit* yearA = widget(&p, "edtQZVMaeescano");
            QVERIFY(yearA->isReadOnly());
            QTest::mouseClick(yearA, Qt::LeftButton);
            QCOMPARE(focusName(), QString("edtQZVMaeescano"));
            QTest::keyClick(yearA, Qt::Key_Tab);
            settle();
            QCOMPARE(msgs().texts(), QStringList{"Ingrese Año Escritura A. Debe ser mayor o igual a 2013"});
            QCOMPARE(text(&p, "edtQZVMaeescano"), QString("2012"));
        });
    }

    // ---- WELIMINAAGENTE ----------------------------------------------------------------

    // "Borra" deletes the agent with everything it holds. The panel opens on it (its fields
    // take no focus), and Space presses it too; Enter runs the panel's Enter, which only shows
    // the values again, and deletes nothing; neither does cancel.
    void deletionRemovesTheAgentOnlyWhenConfirmed_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Borra clicked") << "click" << true;
        QTest::newRow("Space on Borra") << "Space" << true;
        QTest::newRow("Enter on Borra") << "Enter" << false;
        QTest::newRow("cancel") << "cancel" << false;
    }
    void deletionRemovesTheAgentOnlyWhenConfirmed() {
        QFETCH(QString, how);
        QFETCH(bool, deleted);
        QVERIFY(support::insertAgent(db(), completeAgent("S-1")));
        QVERIFY(support::insertAgent(db(), completeAgent("S-10")));
        support::Declaration declaration;
        declaration.maeAgente = "S-1";
        QVERIFY(support::insertDeclaration(db(), declaration));
        QString agent = "S-1", name = "ESCRIBANO DE PRUEBA";
        Cuit cuit(20123456832LL);
        through(
            "WELIMINAAGENTE", [&] { WELIMINAAGENTE::QZObjDsp(agent, cuit, name); },
            [&](QzPanel& p) {
                settle();
                QCOMPARE(text(&p, "edtQZVMaecuit"), QString("20-12345683-2"));
                QCOMPARE(text(&p, "edtQZVMaeagente"), QString("S-1"));
                QCOMPARE(focusName(), QString("Btn_borrar"));
                if (how == "click") {
                    click(&p, "Btn_borrar");
                } else if (how == "Space") {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                } else if (how == "Enter") {
                    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
                        QTest::keyClick(QApplication::focusWidget(), enter);
                        settle();
                    }
                    QVERIFY(loaded("WELIMINAAGENTE"));
                    QCOMPARE(msgs().texts(), QStringList());
                    QCOMPARE(stored("S-1", "MaeAgente"), QString("S-1"));
                    QCOMPARE(text(&p, "edtQZVMaeagente"), QString("S-1"));
                    closeBy(&p, "cancel button");
                } else {
                    click(&p, "Btn_cancel");
                }
                QVERIFY(!loaded("WELIMINAAGENTE"));
            });
        QCOMPARE(msgs().texts(), deleted ? QStringList{"Eliminado!"} : QStringList{});
        QCOMPARE(stored("S-1", "MaeAgente"), QString(deleted ? "<none>" : "S-1"));
        QCOMPARE(stored("S-10", "MaeAgente"), QString("S-10"));
        QCOMPARE(support::rowCount(db(), "DECLARA"), deleted ? 0 : 1);
        QCOMPARE(agent, QString("S-1"));
    }

    // ---- WAGENTES ----------------------------------------------------------------------

    void theAgentListIsOpenedOnceWithoutMenus() {
        QVERIFY(support::insertAgent(db(), completeAgent("S-0002")));
        support::Agent other = completeAgent("S-0001");
        other.maeNombre = "ABCDARIO NOTARIO";
        QVERIFY(support::insertAgent(db(), other));
        WAGENTES::QZObjDsp(); // not modal: back at once, open
        auto* list = static_cast<WAGENTES*>(loaded("WAGENTES"));
        QVERIFY(list && list->isOpen());
        WAGENTES::QZObjDsp(); // open already: nothing new
        QCOMPARE(QzPanel::loadedPanels().count(list), 1);
        QVERIFY(!bench.main().menuBar()->isVisible());
        auto* m = list->list().grid()->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->data(m->index(0, 0)).toString(), QString("S-0001")); // agent-number order
        QCOMPARE(m->data(m->index(0, 2)).toString(), QString("20-12345683-2"));
        QCOMPARE(text(list, "edtQZVCantidad"), QString("2"));
        // The filter: the names that contain it.
        typeAndLeave(list, "edtQZVMaenombre", "cdar");
        QCOMPARE(text(list, "edtQZVMaenombre"), QString("CDAR"));
        click(list, "Btn_actualizar");
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(text(list, "edtQZVCantidad"), QString("1"));
        list->unload(CloseReason::User);
    }

    void theDeclarationsOfTheCurrentAgentAreOpenedWithoutAReload() {
        QVERIFY(support::insertAgent(db(), completeAgent("S-0001")));
        WAGENTES::QZObjDsp();
        auto* list = static_cast<WAGENTES*>(loaded("WAGENTES"));
        QVERIFY(list);
        // Not built yet: told.
        click(list, "Btn_trabajar");
        QCOMPARE(msgs().texts(), QStringList{"Opcion no disponible"});
        agent_calls::declarations.install([&](qint16& form, QString& agent) {
            called << QStringLiteral("%1 %2").arg(form).arg(agent);
            support::insertAgent(db(), completeAgent("S-0000")); // a reload would list it
        });
        click(list, "Btn_trabajar");
        QCOMPARE(called, QStringList{"0 S-0001"});
        QCOMPARE(list->list().grid()->model()->rowCount(), 1);
        list->unload(CloseReason::User);
    }

    void theListOpensTheFormAndReloads() {
        WAGENTES::QZObjDsp();
        auto* list = static_cast<WAGENTES*>(loaded("WAGENTES"));
        QVERIFY(list);
        QCOMPARE(list->list().grid()->model()->rowCount(), 0);
        through(
            "WDATOS", [&] { click(list, "Btn_radir"); },
            [](QzPanel& form) {
                typeNewAgent(&form, "S-0005");
                click(&form, "Grabo");
            });
        QVERIFY(!datos());
        QCOMPARE(list->list().grid()->model()->rowCount(), 1);
        list->unload(CloseReason::User);
    }

    // With no row, modify opens the form on an empty agent number (which it cannot save)
    // and the declarations open on the empty agent; the deletion is not offered.
    void anEmptyListOpensModifyAndTheDeclarationsOnNoAgent() {
        agent_calls::declarations.install(
            [&](qint16& form, QString& agent) { called << QStringLiteral("%1 [%2]").arg(form).arg(agent); });
        WAGENTES::QZObjDsp();
        auto* list = static_cast<WAGENTES*>(loaded("WAGENTES"));
        QVERIFY(list);
        QCOMPARE(list->list().grid()->model()->rowCount(), 0);
        through(
            "WDATOS", [&] { click(list, "Btn_modificar"); },
            [&](QzPanel& form) {
                QCOMPARE(text(&form, "edtQZVMaeagente"), QString());
                QVERIFY(widget(&form, "edtQZVMaeagente")->isReadOnly()); // mode 2
                widget<QPushButton>(&form, "Btn_refresh")->setFocus();
                msgs().clear();
                click(&form, "Grabo");
                QCOMPARE(msgs().texts().value(0), QString("Nro Agente Erróneo!"));
                QVERIFY(loaded("WDATOS"));
                closeBy(&form, "cancel button");
            });
        click(list, "Btn_trabajar");
        QCOMPARE(called, QStringList{"0 []"});
        bool deletionOpened = false;
        {
            const auto watch = whenOpen("WELIMINAAGENTE", [&](QzPanel& p) {
                deletionOpened = true;
                closeBy(&p, "cancel button");
            });
            click(list, "Btn_eliminar");
            settle();
        }
        QVERIFY(!deletionOpened);
        QCOMPARE(support::rowCount(db(), "MAESTRO"), 0);
        list->unload(CloseReason::User);
        agent_calls::declarations.uninstall();
    }

    void everyPanelIsRegisteredByName() {
        agents::registerObjects();
        for (const char* name : {"WAGENTES", "WDATOS", "WELIMINAAGENTE", "WPADRON", "WDATOSCONTRIB"})
            QVERIFY2(QZ_DISP_MOD::isRegistered(QString::fromLatin1(name)), name);
        QZ_DISP_MOD::CallObject("WAGENTES"); // not modal: back at once
        QVERIFY(loaded("WAGENTES"));
    }
};

QTEST_MAIN(TstAgentPanels)
#include "tst_agent_panels.moc"
