// The locality panels offscreen: the list WLOCALIDAD (filter and count, the picker called
// by a panel: the chosen row handed back, nothing on cancel; a new and a changed locality
// through the form; its actions in the menu) and the form TLOCALIDAD (insert, update, the
// postal-code refusal, the code check as the focus enters a field, a code that is gone, the
// mode in the status bar, cancel).

#include "data/cursor.h"
#include "reference/panels/locality_objects.h"
#include "reference/panels/tlocalidad.h"
#include "reference/panels/wlocalidad.h"
#include "support/calling_panel.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/reference_rows.h"
#include "support/test_database.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/named_entries.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace support::drive;

namespace {

WLOCALIDAD* list() {
    return static_cast<WLOCALIDAD*>(loaded("WLOCALIDAD"));
}
int rows() {
    return list()->list().grid()->model()->rowCount();
}

} // namespace

class TstLocalityPanels : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    db::Database& db() { return bench.db(); }
    Msg::Scripted& msgs() { return bench.msgs(); }
    // LOCALIDAD's row of `code` as "province|name|postal code", or "-".
    QString stored(int code) {
        db::Cursor c(db(), "LOCALIDAD", "ILOCALIDAD");
        if (!c.find({code})) return QStringLiteral("-");
        return QStringLiteral("%1|%2|%3").arg(c.int16("LocProv")).arg(c.text("LocDes"), c.text("LocPos"));
    }
    void withList(qint16 selection, const std::function<void(QzPanel&)>& body) {
        QString postal, name;
        qint16 code = 0, province = 0;
        through(
            "WLOCALIDAD", [&] { WLOCALIDAD::QZObjDsp(postal, selection, code, name, province); }, body,
            After::Close);
    }
    void withForm(const QString& mode, qint16 code, const std::function<void(QzPanel&)>& body) {
        QString m = mode;
        through(
            "TLOCALIDAD", [&] { TLOCALIDAD::QZObjDsp(m, code); }, body, After::Close);
    }

private slots:
    void initTestCase() { QZ_DISP_MOD::setShutdownPause(0); }
    void init() {
        QVERIFY(bench.begin());
        reference::registerLocalityObjects();
        QVERIFY(support::insertLocality(db(), {1, 1, "PUERTO CLARO", "4000"}));
        QVERIFY(support::insertLocality(db(), {2, 3, "ARROYO SECO", "4600"}));
        QVERIFY(support::insertLocality(db(), {150, 2, "VILLA NUEVA", "5000"}));
    }
    void cleanup() {
        support::WCALLER::call = nullptr;
        bench.end();
    }

    // ---- WLOCALIDAD --------------------------------------------------------------------

    void theListShowsAndFiltersTheLocalities() {
        withList(0, [](QzPanel& p) {
            QVERIFY(widget<QPushButton>(&p, "Seleci")->isHidden());
            QCOMPARE(rows(), 3);
            QCOMPARE(cell(list(), 0, 2), QString("ARROYO SECO"));
            QCOMPARE(cell(list(), 0, 1), QString("CATAMARCA")); // the province by its name
            QCOMPARE(cell(list(), 1, 1), QString("ZAVEL"));
            QCOMPARE(text(&p, "edtQZVCantidad"), QString("3"));
            typeAndLeave(&p, "edtQZVLocdes2", "ar");
            QTest::keyClick(list()->list().grid(), Qt::Key_F5);
            QCOMPARE(rows(), 2); // ARROYO SECO, PUERTO CLARO
            typeAndLeave(&p, "edtQZVLocdes2", "R%O ");
            click(&p, "Btn_refresh");
            QCOMPARE(rows(), 2);
            typeAndLeave(&p, "edtQZVLocdes2", "nada");
            click(&p, "Btn_refresh");
            QCOMPARE(rows(), 0);
            QCOMPARE(text(&p, "edtQZVCantidad"), QString("0"));
            // "Seleccionar" without a row keeps the list open.
            list()->runMenuCommand("Seleccionar");
            QVERIFY(list() && list()->isOpen());
        });
    }

    // "Modificar" on an empty list opens the form on code 0 in mode "UPD": the form tells
    // "No se encontro el registro" and closes; nothing is written and the list stays open.
    void modifyOnAnEmptyListOpensTheFormOnCodeZero() {
        withList(0, [this](QzPanel& p) {
            typeAndLeave(&p, "edtQZVLocdes2", "nada");
            click(&p, "Btn_refresh");
            QCOMPARE(rows(), 0);
            click(&p, "Btn_modificar");
            QTRY_COMPARE(msgs().texts(), QStringList{"No se encontro el registro"});
            QTRY_VERIFY(!loaded("TLOCALIDAD"));
            QVERIFY(list() && list()->isOpen());
        });
        QCOMPARE(support::rowCount(db(), "LOCALIDAD"), 3);
    }

    // Called by the agent form as a picker: the chosen row (its code whole, above 99) is
    // handed back; cancel and the close box hand nothing back.
    void thePickerHandsBackTheChosenRowOrNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Seleci") << "Seleci"
                                << "5000 1 150 VILLA NUEVA 2";
        QTest::newRow("menu") << "menu"
                              << "5000 1 150 VILLA NUEVA 2";
        QTest::newRow("cancel") << "Btn_cancel"
                                << "9999 1 7 X 4";
        QTest::newRow("close box") << "close"
                                   << "9999 1 7 X 4";
    }
    void thePickerHandsBackTheChosenRowOrNothing() {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        support::WCALLER::QZObjDsp();
        QString postal = "9999", name = "X";
        qint16 selection = 1, code = 7, province = 4;
        support::WCALLER::call = [&] {
            QZ_DISP_MOD::callEntry<QString, qint16, qint16, QString, qint16>("WLOCALIDAD", postal, selection,
                                                                             code, name, province);
        };
        const auto picked = whenOpen("WLOCALIDAD", [&](QzPanel&) {
            QVERIFY(widget<QPushButton>(list(), "Seleci")->isVisible());
            QCOMPARE(rows(), 3); // the postal code is no filter
            list()->list().grid()->setCurrentCell(2, 2);
            if (how == "close")
                list()->subWindow()->close();
            else if (how == "menu")
                list()->runMenuCommand("Seleccionar");
            else
                click(list(), how.toLatin1().constData());
        });
        support::WCALLER::press();
        QVERIFY(*picked);
        QVERIFY(!list());
        QCOMPARE(
            QStringLiteral("%1 %2 %3 %4 %5").arg(postal).arg(selection).arg(code).arg(name).arg(province),
            expected);
    }

    void newAndChangedLocalitiesGoThroughTheForm() {
        withList(0, [](QzPanel& p) {
            through(
                "TLOCALIDAD", [&] { click(&p, "Btn_radir"); },
                [](QzPanel& form) {
                    QCOMPARE(text(&form, "edtQZA35"), QString("151")); // the next code, whole
                    QVERIFY(!widget(&form, "edtQZA35")->isEnabled());  // and never typed
                    choose(&form, "cmbQZA36", "ZAVEL");
                    typeAndLeave(&form, "edtQZA37", "san martin");
                    typeAndLeave(&form, "edtQZA38", "4700");
                    click(&form, "Btn_enter");
                });
            QVERIFY(!loaded("TLOCALIDAD"));
            QCOMPARE(rows(), 4);
            list()->list().grid()->setCurrentCell(3, 2); // VILLA NUEVA
            through(
                "TLOCALIDAD", [&] { click(&p, "Btn_modificar"); },
                [](QzPanel& form) {
                    widget(&form, "edtQZA37")->setFocus(Qt::TabFocusReason); // the stored row shows
                    QCOMPARE(text(&form, "edtQZA37"), QString("VILLA NUEVA"));
                    typeAndLeave(&form, "edtQZA37", "villa vieja");
                    click(&form, "Btn_enter");
                });
            QVERIFY(!loaded("TLOCALIDAD"));
            QCOMPARE(cell(list(), 3, 2), QString("VILLA VIEJA"));
        });
        QCOMPARE(stored(151), QString("1|SAN MARTIN|4700"));
        QCOMPARE(stored(150), QString("2|VILLA VIEJA|5000"));
    }

    // ---- TLOCALIDAD --------------------------------------------------------------------

    // Another user adds a locality under the code the new one was offered, after the form's
    // code check: the confirm warns "Ya existe el registro", writes nothing and the form
    // stays open with what was typed, until it is cancelled.
    void aCodeAddedMeanwhileIsRefused() {
        withList(0, [&](QzPanel& p) {
            through(
                "TLOCALIDAD", [&] { click(&p, "Btn_radir"); },
                [&](QzPanel& form) {
                    QCOMPARE(text(&form, "edtQZA35"), QString("151"));
                    typeAndLeave(&form, "edtQZA37", "san martin");
                    typeAndLeave(&form, "edtQZA38", "4700");
                    QVERIFY(support::insertLocality(*bench.data().openSecondConnection(),
                                                    {151, 2, "DE OTRO", "4800"}));
                    for (int round = 0; round < 2; ++round) {
                        msgs().clear();
                        click(&form, "Btn_enter");
                        QCOMPARE(msgs().texts(), QStringList{"Ya existe el registro"});
                        QCOMPARE(msgs().shown[0].style, Msg::OkOnly | Msg::Exclamation);
                        QVERIFY(form.isOpen());
                        QCOMPARE(text(&form, "edtQZA37"), QString("SAN MARTIN"));
                    }
                    click(&form, "Btn_cancel");
                });
            QVERIFY(!loaded("TLOCALIDAD"));
        });
        QCOMPARE(stored(151), QString("2|DE OTRO|4800"));
        QCOMPARE(stored(152), QString("-"));
    }

    // A postal code another locality has is checked at the confirm, not as its field is
    // left: a click on "Grabar" straight from the field tells "Ya existe Código Postal" once
    // and puts the focus back on it; every confirm tells it again. A free code is then stored.
    void aPostalCodeInUseIsRefusedAtEveryConfirm_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("after");
        QTest::newRow("new") << "INS" << 9 << "0|OTRA|4999";
        QTest::newRow("change") << "UPD" << 1 << "1|OTRA|4999";
    }
    void aPostalCodeInUseIsRefusedAtEveryConfirm() {
        QFETCH(QString, mode);
        QFETCH(int, code);
        QFETCH(QString, after);
        const QString before = stored(code);
        withForm(mode, qint16(code), [&](QzPanel& p) {
            widget(&p, "edtQZA37")->setFocus(Qt::TabFocusReason); // a change shows the stored row
            typeAndLeave(&p, "edtQZA37", "otra");
            QLineEdit* postal = widget(&p, "edtQZA38");
            postal->setFocus(Qt::TabFocusReason);
            settle();
            postal->selectAll();
            postal->del();
            keys(postal, " 4600 ");
            for (int round = 0; round < 2; ++round) {
                QCOMPARE(QApplication::focusWidget(), postal);
                msgs().clear();
                click(&p, "Btn_enter"); // the click takes the focus from the field
                QCOMPARE(msgs().texts(), QStringList{"Ya existe Código Postal"});
                QTRY_COMPARE(QApplication::focusWidget(), postal);
                QVERIFY(p.isOpen());
                QCOMPARE(stored(code), before);
            }
            // Leaving the field tells nothing: its check waits for the confirm.
            msgs().clear();
            typeAndLeave(&p, "edtQZA38", "5000");
            QCOMPARE(msgs().texts(), QStringList());
            typeAndLeave(&p, "edtQZA38", "4999");
            click(&p, "Btn_enter");
            QVERIFY(!loaded("TLOCALIDAD"));
        });
        QVERIFY(msgs().texts().isEmpty());
        QCOMPARE(stored(code), after);
    }

    void aChangedRowKeepsItsUnchangedPostalCode() {
        withForm("UPD", 2, [](QzPanel& p) {
            widget(&p, "edtQZA37")->setFocus(Qt::TabFocusReason); // the stored row shows
            QCOMPARE(text(&p, "edtQZA38"), QString("4600"));
            QCOMPARE(widget<QComboBox>(&p, "cmbQZA36")->currentIndex(), 2);
            typeAndLeave(&p, "edtQZA37", "arroyo hondo");
            click(&p, "Btn_enter");
            QVERIFY(!loaded("TLOCALIDAD"));
        });
        QCOMPARE(stored(2), QString("3|ARROYO HONDO|4600"));
        QVERIFY(msgs().texts().isEmpty());
    }

    // A row another user changed since the form read it: "LOCALIDAD fue modificada.", nothing
    // written, and the focus goes to the province, whose entry shows the row now stored; a
    // row another user deleted then closes the form with "No se encontro el registro".
    void aRowChangedByAnotherUserIsReadAgain_data() {
        QTest::addColumn<QString>("otherUser");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("after");
        QTest::newRow("changed") << "UPDATE LOCALIDAD SET LocDes = 'ARROYO CLARO' WHERE LocCod = 2"
                                 << QStringList{"LOCALIDAD fue modificada."} << "3|ARROYO CLARO|4600";
        QTest::newRow("deleted") << "DELETE FROM LOCALIDAD WHERE LocCod = 2"
                                 << QStringList{"LOCALIDAD fue modificada.", "No se encontro el registro"}
                                 << "-";
    }
    void aRowChangedByAnotherUserIsReadAgain() {
        QFETCH(QString, otherUser);
        QFETCH(QStringList, messages);
        QFETCH(QString, after);
        const bool deleted = after == "-";
        withForm("UPD", 2, [&](QzPanel& p) {
            widget(&p, "edtQZA37")->setFocus(Qt::TabFocusReason); // the stored row shows
            typeAndLeave(&p, "edtQZA37", "arroyo hondo");
            QVERIFY(db().exec(otherUser));
            click(&p, "Btn_enter");
            settle();
            QCOMPARE(msgs().texts(), messages);
            QCOMPARE(loaded("TLOCALIDAD") != nullptr, !deleted);
            if (deleted) return;
            QCOMPARE(QApplication::focusWidget(), widget<QWidget>(&p, "cmbQZA36"));
            QCOMPARE(text(&p, "edtQZA37"), QString("ARROYO CLARO"));
        });
        QCOMPARE(stored(2), after);
    }

    // Of the standard commands the form answers only the confirm (7): "Renovar" (4) and the
    // others leave it as it stands, the name being typed included.
    void onlyTheConfirmCommandActs() {
        withForm("UPD", 2, [](QzPanel& p) {
            auto* name = widget(&p, "edtQZA37");
            name->setFocus(Qt::TabFocusReason);
            name->selectAll();
            QTest::keyClicks(name, "arroyo  ");
            for (int command : {0, 1, 2, 3, 4, 5, 6})
                p.QZMoveMnu(command);
            QVERIFY(loaded("TLOCALIDAD"));
            QCOMPARE(name->text(), QString("ARROYO  "));
            QCOMPARE(QApplication::focusWidget(), name);
            p.QZMoveMnu(7);
            QVERIFY(!loaded("TLOCALIDAD"));
        });
        QCOMPARE(stored(2), QString("3|ARROYO  |4600")); // as typed
        QVERIFY(msgs().texts().isEmpty());
    }

    // The code is never typed: its check runs as the focus enters a field, and the form opens
    // with the focus in its first field the user can type in (the locked code takes none).
    // So as the form opens, "UPD" fills it with the stored row, "INS" on a stored code tells
    // "Ya existe el registro", and "UPD" on a code that is gone tells "No se encontro el
    // registro" and closes the form.
    void theCodeIsCheckedAsTheFocusEntersAField_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("UPD: the stored row") << "UPD" << 2 << "ARROYO SECO"
                                             << "";
        QTest::newRow("INS on a stored code") << "INS" << 2 << "ARROYO SECO"
                                              << "Ya existe el registro";
        QTest::newRow("UPD on a code that is gone") << "UPD" << 77 << ""
                                                    << "No se encontro el registro";
    }
    void theCodeIsCheckedAsTheFocusEntersAField() {
        QFETCH(QString, mode);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const auto opened = whenOpen("TLOCALIDAD", [&](QzPanel& p) {
            QCOMPARE(QApplication::focusWidget(), widget<QWidget>(&p, "cmbQZA36"));
            QCOMPARE(text(&p, "edtQZA37"), name);
            p.unloadWithoutQuestion(CloseReason::User);
        });
        QString m = mode;
        qint16 c = qint16(code);
        TLOCALIDAD::QZObjDsp(m, c);
        // The code that is gone closes the form as it opens.
        QTRY_COMPARE(*opened, !name.isEmpty());
        QCOMPARE(msgs().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!loaded("TLOCALIDAD"));
        QCOMPARE(stored(2), QString("3|ARROYO SECO|4600"));
    }

    // Panel 1 of the status bar shows the caption of the form's mode as the form starts, and
    // the mode word itself whenever the form becomes the active window again.
    void theModeWordShowsWhenTheFormIsActivated_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("new") << "INS"
                             << "Inserta";
        QTest::newRow("change") << "UPD"
                                << "Actualiza";
    }
    void theModeWordShowsWhenTheFormIsActivated() {
        QFETCH(QString, mode);
        QFETCH(QString, caption);
        through(
            "TLOCALIDAD",
            [&] {
                QString m = mode;
                qint16 code = mode == "INS" ? 5 : 2; // a new code; a stored one
                TLOCALIDAD::QZObjDsp(m, code);
            },
            [&](QzPanel& p) {
                MainForm* main = MainForm::instance();
                QCOMPARE(main->statusText(1), caption);
                main->mdiArea()->setActiveSubWindow(nullptr);
                QCOMPARE(main->statusText(1), QString());
                main->mdiArea()->setActiveSubWindow(p.subWindow());
                QCOMPARE(main->statusText(1), mode);
                p.unloadWithoutQuestion(CloseReason::User);
            });
    }

    // The list's actions stand under "A&cciones" with the access keys of their captions and
    // run from there.
    void theActionsStandInTheMenuWithTheirAccessKeys() {
        withList(0, [this](QzPanel& p) {
            const QStringList captions = {"&Seleccionar", "&Radir", "&Modificar"};
            for (const QString& caption : captions)
                QVERIFY2(menuItem(&bench.main(), "A&cciones", caption), qPrintable(caption));
            p.findChild<WorkGrid*>()->setCurrentCell(0, 2); // ARROYO SECO
            bool opened = false;
            through(
                "TLOCALIDAD", [&] { chooseAction(menuItem(&bench.main(), "A&cciones", "&Modificar")); },
                [&](QzPanel& form) {
                    opened = true;
                    form.unloadWithoutQuestion(CloseReason::User);
                });
            QVERIFY(opened);
            QVERIFY(list());
        });
    }

    // Btn_cancel, Esc and the close box close the form without a word and write nothing.
    void cancelWritesNothing_data() { closingWays(); }
    void cancelWritesNothing() {
        QFETCH(QString, how);
        withForm("UPD", 2, [&](QzPanel& p) {
            typeAndLeave(&p, "edtQZA37", "otro nombre");
            closesWithoutAWord(&p, how, msgs());
        });
        QCOMPARE(stored(2), QString("3|ARROYO SECO|4600"));
    }
};

QTEST_MAIN(TstLocalityPanels)
#include "tst_locality_panels.moc"
