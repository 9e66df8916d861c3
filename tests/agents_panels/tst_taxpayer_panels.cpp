// The taxpayer panels offscreen: the register WPADRON (its filter and count, the picker
// called by a panel: the chosen number handed back, the number passed in on cancel) and
// the taxpayer form WDATOSCONTRIB (new, modify and delete with their refusals and cancel).

#include "agents/panels/agents_objects.h"
#include "agents/panels/wdatoscontrib.h"
#include "agents/panels/wpadron.h"
#include "data/cursor.h"
#include "support/calling_panel.h"
#include "support/drawn_text.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/test_database.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/named_entries.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {

using namespace support::drive;

WPADRON* padron() {
    return static_cast<WPADRON*>(loaded("WPADRON"));
}
// Chooses entry `index` of a drop-down list as the user does (the list has the focus).
void choose(QzPanel* p, const char* name, int index) {
    auto* c = widget<QComboBox>(p, name);
    QVERIFY(c);
    c->setFocus(Qt::OtherFocusReason);
    c->setCurrentIndex(index);
    emit c->activated(index);
}

support::Taxpayer taxpayer(int number, const QString& name) {
    support::Taxpayer t;
    t.padronNro = number;
    t.padronNomCont = name;
    return t;
}

} // namespace

class TstTaxpayerPanels : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    db::Database& db() { return bench.db(); }
    Msg::Scripted& msgs() { return bench.msgs(); }
    QString storedName(int number) {
        db::Cursor c(db(), "PADRON", "IPADRON");
        return c.find({number}) ? c.text("PadronNomCont") : QStringLiteral("<none>");
    }
    void withForm(qint16 number, qint16 mode, const std::function<void(QzPanel&)>& body) {
        through(
            "WDATOSCONTRIB", [&] { WDATOSCONTRIB::QZObjDsp(number, mode); }, body, After::Close);
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }
    void init() {
        QVERIFY(bench.begin());
        agents::registerObjects();
        QVERIFY(support::insertTaxpayer(db(), taxpayer(3, "ZETA SA")));
        QVERIFY(support::insertTaxpayer(db(), taxpayer(7, "ABC SA")));
        QVERIFY(support::insertTaxpayer(db(), taxpayer(9, "XABCY SRL")));
        QVERIFY(support::insertTaxpayer(db(), taxpayer(11, "AB CD")));
    }
    void cleanup() {
        support::WCALLER::call = nullptr;
        bench.end();
    }

    // ---- WPADRON -----------------------------------------------------------------------

    void theRegisterListsByNameWithItsFilter() {
        qint16 number = 0, option = 0;
        through(
            "WPADRON", [&] { WPADRON::QZObjDsp(number, option); },
            [&](QzPanel& p) {
                QCOMPARE(padron()->list().grid()->model()->rowCount(), 4);
                QCOMPARE(cell(padron(), 0, 1), QString("AB CD")); // by name
                QCOMPARE(cell(padron(), 0, 3), QString("CUIT"));
                QCOMPARE(text(&p, "edtQZVCantidad"), QString("4"));
                QVERIFY(!widget<QPushButton>(&p, "Btn_seleccionar")->isEnabled());
                typeAndLeave(&p, "edtQZVMaenombre", "abc");
                QTest::keyClick(padron()->list().grid(), Qt::Key_F5);
                QCOMPARE(padron()->list().grid()->model()->rowCount(), 2);
                QCOMPARE(cell(padron(), 0, 1), QString("ABC SA"));
                QCOMPARE(cell(padron(), 1, 1), QString("XABCY SRL"));
                QCOMPARE(text(&p, "edtQZVCantidad"), QString("2"));
            },
            After::Close);
    }

    // A changed filter and "Modifica" reload the list back on the line that was current (a
    // place in the list, not a taxpayer; a list now too short for it stands on its first
    // row); "Radir" and "Elimina" reload it from its first row.
    void theReloadComesBackToTheSameLine_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<QString>("nameAfter");
        QTest::newRow("filter, the line is listed again") << "s" << 2 << 2 << "ZETA SA";
        QTest::newRow("filter, the list is shorter") << "abc" << 3 << 0 << "ABC SA";
        QTest::newRow("modify") << "Btn_modificar" << 2 << 2 << "XABCY SRL";
        QTest::newRow("new") << "Btn_radir" << 2 << 0 << "AB CD";
        QTest::newRow("delete") << "Btn_eliminar" << 2 << 0 << "AB CD";
    }
    void theReloadComesBackToTheSameLine() {
        QFETCH(QString, how);
        QFETCH(int, current);
        QFETCH(int, rowAfter);
        QFETCH(QString, nameAfter);
        qint16 number = 0, option = 0;
        through(
            "WPADRON", [&] { WPADRON::QZObjDsp(number, option); },
            [&](QzPanel& p) {
                WorkGrid* grid = padron()->list().grid();
                grid->setCurrentCell(current, 1);
                if (how.startsWith(u"Btn_"))
                    through(
                        "WDATOSCONTRIB", [&] { click(&p, how.toLatin1().constData()); },
                        [](QzPanel& form) { closeBy(&form, "cancel button"); });
                else
                    typeAndLeave(&p, "edtQZVMaenombre", how); // on to the grid, which reloads
                settle();
                QCOMPARE(grid->currentRowIndex(), rowAfter);
                QCOMPARE(cell(padron(), rowAfter, 1), nameAfter);
            },
            After::Close);
    }

    // A number is drawn whole in its cell, the widest each column holds among them: the
    // column keeps its width and the number is drawn smaller where the face is wider.
    void numbersAreDrawnWhole_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<qint64>("cuit");
        QTest::newRow("a CUIT of 27") << 21 << 27284561231LL;
        QTest::newRow("the widest CUIT and number") << 9999 << 99999999999LL;
        QTest::newRow("a negative number") << -999 << 20987654326LL;
    }
    void numbersAreDrawnWhole() {
        QFETCH(int, number);
        QFETCH(qint64, cuit);
        support::Taxpayer t = taxpayer(number, "AAA WIDEST");
        t.padronCuitCont = Cuit(cuit);
        QVERIFY(support::insertTaxpayer(db(), t));
        qint16 n = 0, option = 0;
        through(
            "WPADRON", [&] { WPADRON::QZObjDsp(n, option); },
            [&](QzPanel& p) {
                WorkGrid* grid = padron()->list().grid();
                QCOMPARE(cell(padron(), 0, 2), QString::number(cuit));
                QCOMPARE(grid->columnWidth(2), 1275 / 15);
                support::drawn::screenshot(&p, QStringLiteral("WPADRON ") + QTest::currentDataTag());
                const QStringList cut = support::drawn::cutNumbers(&p);
                QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
            },
            After::Close);
    }

    // The header draws the current column's caption as any other: plain, whole, inside its
    // section.
    void theHeaderIsDrawnPlainly() {
        qint16 number = 0, option = 0;
        through(
            "WPADRON", [&] { WPADRON::QZObjDsp(number, option); },
            [&](QzPanel&) {
                WorkGrid* grid = padron()->list().grid();
                QHeaderView* header = grid->horizontalHeader();
                for (int column : {0, 2}) {
                    grid->setFocus();
                    grid->setCurrentCell(1, column);
                    settle();
                    const QList<support::drawn::Text> texts = support::drawn::widgetTexts(header);
                    for (int section = 0; section < header->count(); ++section) {
                        if (header->isSectionHidden(section)) continue;
                        const QString caption = grid->model()->headerData(section, Qt::Horizontal).toString();
                        const QRectF place(header->sectionViewportPosition(section), 0,
                                           header->sectionSize(section), header->height());
                        QString drawn;
                        for (const support::drawn::Text& t : texts) {
                            const double middle = (t.left + t.right) / 2;
                            if (middle < place.left() || middle >= place.right()) continue;
                            drawn += t.text;
                            QVERIFY2(!t.font.bold(), qPrintable(caption));
                            QVERIFY2(t.inside(place), qPrintable(caption));
                        }
                        QCOMPARE(drawn, caption);
                    }
                }
            },
            After::Close);
    }

    // Called by a panel as a picker: "Seleccionar" hands the current row's number back;
    // cancel hands back the number passed in. In upkeep the menu action still selects.
    void thePickerHandsBackItsChoice_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("button") << 1 << "Btn_seleccionar" << 3;
        QTest::newRow("cancel") << 1 << "Btn_cancelar" << 5;
        QTest::newRow("close box") << 1 << "close" << 5;
        QTest::newRow("menu action in upkeep") << 0 << "menu" << 3;
    }
    void thePickerHandsBackItsChoice() {
        QFETCH(int, option);
        QFETCH(QString, how);
        QFETCH(int, expected);
        support::WCALLER::QZObjDsp();
        qint16 number = 5, opt = qint16(option);
        support::WCALLER::call = [&] { QZ_DISP_MOD::callEntry<qint16, qint16>("WPADRON", number, opt); };
        const auto picked = whenOpen("WPADRON", [&](QzPanel&) {
            QVERIFY(!support::WCALLER::instance()->subWindow()->isEnabled());
            padron()->list().grid()->setCurrentCell(3, 1); // ZETA SA, number 3
            if (how == "close")
                padron()->subWindow()->close();
            else if (how == "menu")
                padron()->runMenuCommand("Seleccionar");
            else
                click(padron(), how.toLatin1().constData());
        });
        support::WCALLER::press();
        QVERIFY(*picked);
        QVERIFY(!padron());
        QCOMPARE(number, qint16(expected));
        QCOMPARE(opt, qint16(option));
        QVERIFY(support::WCALLER::instance()->subWindow()->isEnabled());
    }

    // On an empty list (a filter that matches nothing) "Modifica" and "Elimina" open the
    // form on taxpayer 0, which is not stored: empty fields, and its save, also filled in,
    // writes nothing.
    void formActionsOnAnEmptyListOpenTaxpayerZero_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("modify") << "Btn_modificar"
                                << "MODIFICA DATOS";
        QTest::newRow("delete") << "Btn_eliminar"
                                << "ELIMINA DATOS";
    }
    void formActionsOnAnEmptyListOpenTaxpayerZero() {
        QFETCH(QString, button);
        QFETCH(QString, title);
        qint16 number = 0, option = 0;
        bool opened = false;
        through(
            "WPADRON", [&] { WPADRON::QZObjDsp(number, option); },
            [&](QzPanel& p) {
                typeAndLeave(&p, "edtQZVMaenombre", "nadie");
                QTest::keyClick(padron()->list().grid(), Qt::Key_F5);
                QCOMPARE(padron()->list().grid()->model()->rowCount(), 0);
                through(
                    "WDATOSCONTRIB", [&] { click(&p, button.toLatin1().constData()); },
                    [&](QzPanel& form) {
                        opened = true;
                        QCOMPARE(text(&form, "edtQZVTitulo"), title);
                        QCOMPARE(text(&form, "edtQZVPadronnomcont"), QString());
                        QCOMPARE(text(&form, "edtQZVPadroncuitcont"), QString("0"));
                        click(&form, "Grabo");
                        QCOMPARE(msgs().texts(), QStringList({"Ingrese Nombre de Contribuyente!",
                                                              "Ingrese Tipo de Identificación!",
                                                              "Ingrese Nro de Identificación!"}));
                        QVERIFY(form.isOpen());
                        // Filled in, the save still finds no taxpayer 0 to change or delete.
                        msgs().clear();
                        typeAndLeave(&form, "edtQZVPadronnomcont", "nadie");
                        choose(&form, "cmbQZVPadrontipo", 2); // CDI: no check digit
                        typeAndLeave(&form, "edtQZVPadroncuitcont", "123");
                        click(&form, "Grabo");
                        QCOMPARE(msgs().texts(), QStringList{"No se encontro el registro"});
                        QVERIFY(form.isOpen());
                    },
                    After::Close);
                QVERIFY(padron() && padron()->isOpen());
            },
            After::Close);
        QVERIFY(opened);
        QCOMPARE(support::rowCount(db(), "PADRON"), 4);
    }

    // "Seleccionar" on an empty list hands back 0 and closes the list.
    void selectOnAnEmptyListHandsBackZero() {
        support::WCALLER::QZObjDsp();
        qint16 number = 5, option = 1;
        support::WCALLER::call = [&] { QZ_DISP_MOD::callEntry<qint16, qint16>("WPADRON", number, option); };
        const auto picked = whenOpen("WPADRON", [&](QzPanel& p) {
            typeAndLeave(&p, "edtQZVMaenombre", "nadie");
            QTest::keyClick(padron()->list().grid(), Qt::Key_F5);
            QCOMPARE(padron()->list().grid()->model()->rowCount(), 0);
            click(&p, "Btn_seleccionar");
            QTRY_VERIFY(!padron() || !padron()->isOpen());
        });
        support::WCALLER::press();
        QVERIFY(*picked);
        QVERIFY(!padron());
        QCOMPARE(number, qint16(0));
    }

    // The list reloaded while another user holds the file (told once) is not an empty list:
    // "Seleccionar" hands back nothing from it, and reads it again; the user then chooses from
    // what it shows.
    void selectOnAListThatCouldNotBeReadChoosesNothing() {
        support::WCALLER::QZObjDsp();
        qint16 number = 5, option = 1;
        support::WCALLER::call = [&] { QZ_DISP_MOD::callEntry<qint16, qint16>("WPADRON", number, option); };
        const auto picked = whenOpen("WPADRON", [&](QzPanel& p) {
            {
                support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                QTest::keyClick(padron()->list().grid(), Qt::Key_F5);
            }
            QCOMPARE(msgs().texts().size(), 1);
            QCOMPARE(padron()->list().grid()->model()->rowCount(), 0);
            click(&p, "Btn_seleccionar");
            QVERIFY(padron() && padron()->isOpen());
            QCOMPARE(padron()->list().grid()->model()->rowCount(), 4);
            QCOMPARE(msgs().texts().size(), 1);
            padron()->list().grid()->setCurrentCell(3, 1); // ZETA SA, number 3
            click(&p, "Btn_seleccionar");
            QTRY_VERIFY(!padron() || !padron()->isOpen());
        });
        support::WCALLER::press();
        QVERIFY(*picked);
        QCOMPARE(number, qint16(3));
    }

    void newTaxpayerFromTheListTakesItsNumberAtSave() {
        qint16 number = 0, option = 0;
        through(
            "WPADRON", [&] { WPADRON::QZObjDsp(number, option); },
            [&](QzPanel& p) {
                through(
                    "WDATOSCONTRIB", [&] { click(&p, "Btn_radir"); },
                    [&](QzPanel& form) {
                        QCOMPARE(text(&form, "edtQZVTitulo"), QString("NUEVOS DATOS"));
                        // Another user takes the proposed number meanwhile.
                        QVERIFY(support::insertTaxpayer(db(), taxpayer(12, "OTRO USUARIO")));
                        typeAndLeave(&form, "edtQZVPadronnomcont", "nuevo sa");
                        choose(&form, "cmbQZVPadrontipo", 0);
                        typeAndLeave(&form, "edtQZVPadroncuitcont", "20123456786");
                        click(&form, "Grabo");
                    });
                QVERIFY(!loaded("WDATOSCONTRIB"));
                QCOMPARE(padron()->list().grid()->model()->rowCount(), 6);
            },
            After::Close);
        QCOMPARE(storedName(13), QString("NUEVO SA"));
        QCOMPARE(storedName(12), QString("OTRO USUARIO"));
    }

    // ---- WDATOSCONTRIB -----------------------------------------------------------------

    void aRefusedSaveTellsEveryCheckAndStaysOpen() {
        withForm(20, 1, [this](QzPanel& p) {
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(),
                     QStringList({"Ingrese Nombre de Contribuyente!", "Ingrese Tipo de Identificación!",
                                  "Ingrese Nro de Identificación!"}));
            QVERIFY(p.isOpen());
        });
        QCOMPARE(support::rowCount(db(), "PADRON"), 4);
    }

    void aWrongCheckDigitIsClearedOnLeavingTheNumber() {
        withForm(20, 1, [this](QzPanel& p) {
            choose(&p, "cmbQZVPadrontipo", 0);
            typeAndLeave(&p, "edtQZVPadroncuitcont", "20123456785");
            QCOMPARE(msgs().texts(), QStringList{"Digito Verificador Erroneo - Verifique.....!!!!"});
            QCOMPARE(text(&p, "edtQZVPadroncuitcont"), QString("0"));
            // A CDI is not tested.
            msgs().clear();
            choose(&p, "cmbQZVPadrontipo", 2);
            typeAndLeave(&p, "edtQZVPadroncuitcont", "12345");
            QVERIFY(msgs().texts().isEmpty());
        });
    }

    // "Grabar" from the menu reads the number that still has the focus into its value
    // without the field's exit: the check digit's exit does not clear it.
    void theMenuSaveReadsTheFocusedNumberWithoutItsExit() {
        withForm(20, 1, [this](QzPanel& p) {
            typeAndLeave(&p, "edtQZVPadronnomcont", "nuevo");
            choose(&p, "cmbQZVPadrontipo", 0);
            QLineEdit* number = widget(&p, "edtQZVPadroncuitcont");
            number->setFocus(Qt::TabFocusReason);
            settle();
            number->selectAll();
            number->del();
            keys(number, "20123456785");
            msgs().clear();
            QCOMPARE(p.runMenuCommand(QStringLiteral("Grabar")), CommandResult::Done);
            settle();
            QVERIFY2(!msgs().texts().contains("Ingrese Nro de Identificación!"),
                     qPrintable(msgs().texts().join('|')));
            QVERIFY(msgs().texts().count("Digito Verificador Erroneo - Verifique.....!!!!") <= 1);
            if (loaded("WDATOSCONTRIB")) QCOMPARE(number->text(), QString("20123456785"));
        });
    }

    // The check digit is tested only when the number is left: a type chosen afterwards
    // does not test it again, and neither does the save, which stores the number as typed.
    void aTypeChosenAfterTheNumberDoesNotTestItAgain() {
        withForm(20, 1, [this](QzPanel& p) {
            typeAndLeave(&p, "edtQZVPadronnomcont", "nuevo sa");
            choose(&p, "cmbQZVPadrontipo", 2); // CDI: not tested
            typeAndLeave(&p, "edtQZVPadroncuitcont", "20123456787");
            choose(&p, "cmbQZVPadrontipo", 0); // CUIT
            click(&p, "Grabo");
            QVERIFY(!loaded("WDATOSCONTRIB"));
        });
        QVERIFY(msgs().texts().isEmpty());
        PGRABAPADRON_MOD::TaxpayerRecord r;
        r.number = 12; // the next free number
        QVERIFY(PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Read, r).ok());
        QCOMPARE(r.name, QString("NUEVO SA"));
        QCOMPARE(r.type, qint16(agents::ByCuit));
        QCOMPARE(r.cuit, Cuit(20123456787LL));
    }

    void modifyAndDelete() {
        withForm(7, 2, [this](QzPanel& p) {
            QCOMPARE(text(&p, "edtQZVTitulo"), QString("MODIFICA DATOS"));
            QCOMPARE(text(&p, "edtQZVPadronnomcont"), QString("ABC SA"));
            typeAndLeave(&p, "edtQZVPadronnomcont", "abc sociedad");
            click(&p, "Grabo");
            QVERIFY(!loaded("WDATOSCONTRIB"));
        });
        QCOMPARE(storedName(7), QString("ABC SOCIEDAD"));
        withForm(7, 3, [this](QzPanel& p) {
            QCOMPARE(text(&p, "edtQZVTitulo"), QString("ELIMINA DATOS"));
            click(&p, "Grabo");
            QVERIFY(!loaded("WDATOSCONTRIB"));
        });
        QCOMPARE(storedName(7), QString("<none>"));
        QVERIFY(msgs().texts().isEmpty());
    }

    void refusedStoresAreToldAndTheFormStaysOpen() {
        support::DeedHeader deed;
        deed.pcabPadNro = 3;
        QVERIFY(support::insertDeedHeader(db(), deed));
        withForm(3, 3, [this](QzPanel& p) {
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(),
                     QStringList{"No se puede eliminar: el Contribuyente figura en 1 Escritura"});
            QVERIFY(p.isOpen());
        });
        QCOMPARE(storedName(3), QString("ZETA SA"));
        msgs().clear();
        // A number no longer there: told, not passed over.
        withForm(40, 2, [this](QzPanel& p) {
            typeAndLeave(&p, "edtQZVPadronnomcont", "nadie");
            choose(&p, "cmbQZVPadrontipo", 2);
            typeAndLeave(&p, "edtQZVPadroncuitcont", "123");
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(), QStringList{"No se encontro el registro"});
            QVERIFY(p.isOpen());
        });
    }

    // A taxpayer the form cannot read (the register gone, as a damaged file leaves it, while
    // the agents read) is told, and the form closes: no empty form whose save would write
    // over the taxpayer or delete it.
    void aTaxpayerThatCannotBeReadClosesTheForm_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("modify") << int(PGRABAPADRON_MOD::Update);
        QTest::newRow("delete") << int(PGRABAPADRON_MOD::Delete);
    }
    void aTaxpayerThatCannotBeReadClosesTheForm() {
        QFETCH(int, mode);
        QVERIFY(db().exec("ALTER TABLE PADRON RENAME TO PADRON_APARTE"));
        const bool open = leftOpen("WDATOSCONTRIB", [mode] {
            qint16 number = 7, m = qint16(mode);
            WDATOSCONTRIB::QZObjDsp(number, m);
        });
        QVERIFY(db().exec("ALTER TABLE PADRON_APARTE RENAME TO PADRON"));
        QVERIFY(!open);
        QCOMPARE(msgs().shown.size(), 1);
        QVERIFY2(msgs().texts().first().startsWith("Error No. "), qPrintable(msgs().texts().first()));
        QCOMPARE(storedName(7), QString("ABC SA"));
    }

    // The agents the form lists cannot be read (another user holds the file): their list
    // tells it, and the form closes at once, reading and telling nothing more. Also when the
    // file is free again by the time the taxpayer is read: a save would store it with no
    // agent, the list being empty.
    void anAgentListThatCannotBeReadClosesTheForm_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("letGo");
        QTest::newRow("new") << int(PGRABAPADRON_MOD::Insert) << false;
        QTest::newRow("modify") << int(PGRABAPADRON_MOD::Update) << false;
        QTest::newRow("modify, the file free after the list") << int(PGRABAPADRON_MOD::Update) << true;
        QTest::newRow("delete, the file free after the list") << int(PGRABAPADRON_MOD::Delete) << true;
    }
    void anAgentListThatCannotBeReadClosesTheForm() {
        QFETCH(int, mode);
        QFETCH(bool, letGo);
        QVERIFY(support::insertAgent(db(), {}));
        bool open = true;
        QStringList told;
        {
            support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            std::optional<support::LetGoAtFirstMessage> letting;
            if (letGo) letting.emplace(held);
            open = leftOpen("WDATOSCONTRIB", [mode] {
                qint16 number = mode == PGRABAPADRON_MOD::Insert ? 12 : 7, m = qint16(mode);
                WDATOSCONTRIB::QZObjDsp(number, m);
            });
            told = letGo ? letting->texts() : msgs().texts();
        }
        QVERIFY(!open);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("3260 "), qPrintable(told.join('|'))); // the list's own box
        QCOMPARE(storedName(7), QString("ABC SA"));
        QCOMPARE(support::rowCount(db(), "PADRON"), 4);
        QCOMPARE(db().scalar("SELECT MaeAgente FROM PADRON WHERE PadronNro = 7").toString(),
                 QString("S-0001"));
    }

    // Cancel, Esc and the close box close the form without saving, asking nothing.
    void leavingStoresNothingAndAsksNothing_data() { closingWays(); }
    void leavingStoresNothingAndAsksNothing() {
        QFETCH(QString, how);
        through(
            "WDATOSCONTRIB",
            [] {
                qint16 number = 7, mode = 2;
                WDATOSCONTRIB::QZObjDsp(number, mode);
            },
            [&](QzPanel& p) {
                typeAndLeave(&p, "edtQZVPadronnomcont", "otro");
                closesWithoutAWord(&p, how, msgs());
            });
        QCOMPARE(storedName(7), QString("ABC SA"));
    }
};

QTEST_MAIN(TstTaxpayerPanels)
#include "tst_taxpayer_panels.moc"
