// The deed entry panels offscreen, with a stand-in for the operation entry that stores a
// line the way it does: a deed created from a declaration's deed list, its lines added and
// deleted, saved, reopened, annulled; leaving a new deed (the cancel button's question, Esc
// and the close box at once); a date that does not read; a key another user took meanwhile;
// what the first add needs; the bis picker; the reopened deed's rules; the foreign deed by
// direct call.

#include "core/messages.h"
#include "data/cursor.h"
#include "declarations/declaration_totals.h"
#include "declarations/panels/declarations_objects.h"
#include "deeds/panels/woperaciones.h"
#include "operations/entry_services.h"
#include "operations/operation_lines.h"
#include "perceptions/panels/deed_entry_calls.h"
#include "perceptions/panels/deed_panel.h"
#include "perceptions/panels/perceptions_objects.h"
#include "perceptions/panels/wbis.h"
#include "support/drawn_text.h"
#include "support/entry_popups.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/main_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace support::drive;

namespace {

const QString kAgent = QStringLiteral("S-0001");

// What the stand-in of the operation entry stores at its next call.
struct NextLine {
    QString collected = QStringLiteral("S");
    qint64 tax = 100;
    qint64 base = 0;
    bool mayBeRefused = false; // a refused store is told as the operation entry tells it
};

template <class P = QzPanel> P* panel(const char* name) {
    return static_cast<P*>(QzPanel::loadedPanel(QString::fromLatin1(name)));
}
WNUEVAPERCEPCION* ownPanel() {
    return panel<WNUEVAPERCEPCION>("WNUEVAPERCEPCION");
}
WMODFICAPERCEPCION* modPanel() {
    return panel<WMODFICAPERCEPCION>("WMODFICAPERCEPCION");
}
// The deed header that one of the three deed panels holds.
const deed_entry::DeedRecord& deedOf(QzPanel& p) {
    if (p.panelName() == QLatin1String("WNUEVAPERCEPCION")) return static_cast<WNUEVAPERCEPCION&>(p).deed();
    if (p.panelName() == QLatin1String("WNUEVAPERCEPCIONEXTRA"))
        return static_cast<WNUEVAPERCEPCIONEXTRA&>(p).deed();
    return static_cast<WMODFICAPERCEPCION&>(p).deed();
}

} // namespace

class TstDeedPanels : public QObject {
    Q_OBJECT
    support::PanelBench bench;
    QStringList called;
    QList<NextLine> nextLines;

    db::Database& db() { return bench.db(); }
    Msg::Scripted& msgs() { return bench.msgs(); }

    // The stand-in of the operation entry panels: stores the next line on the deed it is
    // called for, through the line store.
    void installOperationPanels() {
        const auto standIn = [this](const char* name) {
            return [this, name](DeedKey& deed, QzDate& date, QString&) {
                called << QStringLiteral("%1 %2/%3/%4/%5/%6/%7 %8")
                              .arg(QString::fromLatin1(name), deed.agent, deed.protocol)
                              .arg(deed.number)
                              .arg(deed.year)
                              .arg(deed.bis)
                              .arg(deed.sequence)
                              .arg(date.date().toString(Qt::ISODate));
                if (nextLines.isEmpty()) return;
                const NextLine next = nextLines.takeFirst();
                operation_model::OperationLine line;
                line.deed = deed;
                line.PDetOperaNro = 100;
                line.PDetOperaDesc = QStringLiteral("OPERACION %1").arg(next.tax);
                line.PDetPercibe = next.collected;
                line.PDetImpSel = Money::fromInt(next.tax);
                line.PDetBImp = Money::fromInt(next.base);
                if (next.mayBeRefused)
                    operations::entryServices().storeLine(line);
                else
                    QVERIFY(PGRABADETALLE_MOD::Execute(line).ok());
            };
        };
        deed_entry::newOperation.install(standIn("opera"));
        deed_entry::newForeignOperation.install(standIn("extra"));
    }

    int lineCount(int number, const QString& protocol = QStringLiteral("A")) {
        db::Statement st(db(), "SELECT COUNT(*) FROM PERDETA WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND "
                               "PCabEsNro = ?3");
        st.bindAll({kAgent, protocol, number});
        return st.next() ? int(st.int64(0)) : -1;
    }
    bool headerStored(int number, const QString& protocol = QStringLiteral("A"), int year = 2023) {
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        return c.find({kAgent, protocol, number, year, 0, 0});
    }
    QString headerText(int number, const char* field) {
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        return c.find({kAgent, "A", number, 2023, 0, 0}) ? c.text(QString::fromLatin1(field))
                                                         : QString("<none>");
    }
    qint64 headerInt(int number, const char* field) {
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        return c.find({kAgent, "A", number, 2023, 0, 0}) ? c.int32(QString::fromLatin1(field)) : -1;
    }
    Money headerMoney(int number, const char* field) {
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        c.find({kAgent, "A", number, 2023, 0, 0});
        return c.money(QString::fromLatin1(field));
    }
    // Deed A 1/2023 stored with its collected total and line count.
    void storeDeed(qint64 total, int lineCount) {
        support::DeedHeader h;
        h.pcabTotalSel = Money::fromInt(total);
        h.pcabCantOper = lineCount;
        QVERIFY(support::insertDeedHeader(db(), h));
    }
    // Deletes the reopened deed's `count` lines from the grid, "Yes" to each question.
    void deleteEveryLine(WMODFICAPERCEPCION& p, int count) {
        for (int i = 0; i < count; ++i) {
            msgs().answer(Msg::Yes);
            p.lines().grid()->setCurrentCell(0, deed_lines::ColCode);
            click(&p, "qzBtn71");
        }
        QCOMPARE(p.lines().rowCount(), 0);
    }
    // The deed's header is stored with line count and total 0.
    void storedWithoutLines(int number) {
        QVERIFY(headerStored(number));
        QCOMPARE(headerInt(number, "PCabCantOper"), 0);
        QCOMPARE(headerMoney(number, "PCabTotalSel"), Money());
    }
    void addLine(int number, int line, const QString& collected, qint64 tax, qint64 base = 0) {
        support::DeedLine l;
        l.pcabEsNro = number;
        l.pdetNro = line;
        l.pdetPercibe = collected;
        l.pdetImpSel = Money::fromInt(tax);
        l.pdetBImp = Money::fromInt(base);
        l.pdetOperaDesc = QStringLiteral("LINEA %1").arg(line);
        QVERIFY(support::insertDeedLine(db(), l));
    }
    // Opens a deed panel on declaration 2023/05-0 (the reopened one on deed A 1/2023);
    // returns when it has closed.
    static void openOwnPanel() {
        QString agent = kAgent;
        qint16 year = 2023, month = 5, sequence = 0;
        WNUEVAPERCEPCION::QZObjDsp(agent, year, month, sequence);
    }
    static void open(const QString& panel) {
        QString agent = kAgent, protocol = QStringLiteral("A");
        qint16 year = 2023, month = 5, sequence = 0, bis = 0;
        qint32 number = 1;
        if (panel == QLatin1String("WNUEVAPERCEPCION")) return openOwnPanel();
        if (panel == QLatin1String("WNUEVAPERCEPCIONEXTRA"))
            return WNUEVAPERCEPCIONEXTRA::QZObjDsp(agent, year, month, sequence);
        qint16 decYear = year, decMonth = month, decSequence = sequence;
        WMODFICAPERCEPCION::QZObjDsp(agent, year, bis, number, protocol, sequence, decYear, decMonth,
                                     decSequence);
    }
    // Ticks the bis box and picks the first bis the picker lists.
    static void tickBisAndPickTheFirst(QzPanel& p) {
        through(
            "WBIS", [&] { widget<QCheckBox>(&p, "chkQZVXbis")->click(); },
            [&](QzPanel&) {
                auto* picker = panel<WBIS>("WBIS");
                picker->grid()->setCurrentCell(0, 5);
                click(picker, "Btn_seleccionar");
            });
    }
    // Unticks the bis box and closes the picker it opens without a choice.
    static void untickBisAndCancelThePicker(QzPanel& p) {
        through(
            "WBIS", [&] { widget<QCheckBox>(&p, "chkQZVXbis")->click(); },
            [&](QzPanel& picker) { click(&picker, "Btn_cancel"); });
    }
    // Opens the new-deed panel of declaration 2023/05-0 and runs `body` while it is open.
    void withOwnPanel(const std::function<void(WNUEVAPERCEPCION&)>& body) {
        through(
            "WNUEVAPERCEPCION", [] { open("WNUEVAPERCEPCION"); },
            [&](QzPanel& p) { body(static_cast<WNUEVAPERCEPCION&>(p)); }, After::Close);
    }
    void withModPanel(int number, const std::function<void(WMODFICAPERCEPCION&)>& body,
                      const QString& protocol = QStringLiteral("A")) {
        through(
            "WMODFICAPERCEPCION",
            [&] {
                QString agent = kAgent, p = protocol;
                qint16 year = 2023, bis = 0, sequence = 0, decYear = 2023, decMonth = 5, decSequence = 0;
                qint32 n = number;
                WMODFICAPERCEPCION::QZObjDsp(agent, year, bis, n, p, sequence, decYear, decMonth,
                                             decSequence);
            },
            [&](QzPanel& p) { body(static_cast<WMODFICAPERCEPCION&>(p)); }, After::Close);
    }

private slots:
    void init() {
        QVERIFY(bench.begin());
        called.clear();
        nextLines.clear();
        perceptions::registerObjects();
        declarations::installDeedListReads();
        installOperationPanels();
        QVERIFY(support::insertAgent(db(), {}));
        QVERIFY(support::insertDeclaration(db(), {}));
        QVERIFY(support::insertTaxpayer(db(), {}));
    }
    void cleanup() { bench.end(); }

    // From the declaration's deed list: a new deed with lines added and deleted, saved with
    // its certificate; reopened with "Modifica", a line added and the panel left (the header
    // keeps count and total); reopened again and left "Sin Efecto".
    void aDeedFromTheDeedList() {
        nextLines = {{"S", 100, 0}, {"N", 30, 1000}, {"S", 50, 0}};
        bool newDone = false, modDone = false, annulDone = false;
        QString agent = kAgent;
        qint16 form = 0, year = 2023, month = 5, sequence = 0;
        through(
            "WOPERACIONES", [&] { WOPERACIONES::QZObjDsp(form, agent, year, month, sequence); },
            [&](QzPanel&) {
                WOPERACIONES* list = panel<WOPERACIONES>("WOPERACIONES");
                QVERIFY(list);
                through(
                    "WNUEVAPERCEPCION", [&] { click(list, "Btn_nuevaop"); },
                    [&](QzPanel&) {
                        WNUEVAPERCEPCION* p = ownPanel();
                        QVERIFY(p);
                        QCOMPARE(text(p, "edtQZVMesdesc"), QString("MAYO"));
                        QCOMPARE(text(p, "edtQZVMescara"), QString("05"));
                        QCOMPARE(text(p, "edtQZVPcabesnro"), QString("1"));
                        QCOMPARE(text(p, "edtQZVPcabesano"), QString("2023"));
                        QCOMPARE(widget<QComboBox>(p, "cmbQZVPcabespro")->currentText(), QString("A"));
                        typeAndLeave(p, "edtQZVPcabfecha", "10/05/2023");
                        click(p, "qzBtn70");
                        click(p, "qzBtn70");
                        QCOMPARE(called.mid(0, 2), QStringList({"opera S-0001/A/1/2023/0/0 2023-05-10",
                                                                "opera S-0001/A/1/2023/0/0 2023-05-10"}));
                        QCOMPARE(p->lines().rowCount(), 2);
                        QCOMPARE(text(p, "edtQZVXcant"), QString("2"));
                        QCOMPARE(text(p, "edtQZVXtotal"), QString("100.00"));
                        QVERIFY(widget<QLabel>(p, "Titu1")->isVisible());
                        // The key and the date are locked from the first add on.
                        QVERIFY(widget(p, "edtQZVPcabfecha")->isReadOnly());
                        QVERIFY(lockedList(p, "cmbQZVPcabespro"));
                        QVERIFY(!widget<QCheckBox>(p, "chkQZVXbis")->isEnabled());
                        // Delete the first line.
                        msgs().answer(Msg::Yes);
                        p->lines().grid()->setCurrentCell(0, deed_lines::ColCode);
                        click(p, "qzBtn71");
                        QCOMPARE(lineCount(1), 1);
                        QCOMPARE(text(p, "edtQZVXtotal"), QString("0.00"));
                        click(p, "qzBtn70");
                        QCOMPARE(text(p, "edtQZVXtotal"), QString("50.00"));
                        // A line with a base needs the taxpayer.
                        msgs().clear();
                        click(p, "Grabo");
                        QCOMPARE(msgs().texts(), QStringList({"Debe ingresar Nombre del Percibido!"}));
                        QVERIFY(ownPanel());
                        choose(p, "dynQZVPcabpadnro", "CONTRIBUYENTE DE PRUEBA");
                        QCOMPARE(text(p, "edtQZVPcabpadcuit"), QString("20987654326"));
                        click(p, "Grabo");
                        QVERIFY(!ownPanel());
                        newDone = true;
                    });
                QVERIFY(newDone);
                // The collected total numbered the deed's certificate.
                QCOMPARE(headerInt(1, "PCabNroCons"), 1);
                QCOMPARE(headerInt(1, "PCabAnoCons"), 2023);
                QCOMPARE(headerInt(1, "PCabCantOper"), 2);
                QCOMPARE(headerMoney(1, "PCabTotalSel"), Money::fromInt(50));
                QCOMPARE(headerText(1, "PCabPadNom"), QString("CONTRIBUYENTE DE PRUEBA"));
                QCOMPARE(list->grid()->model()->rowCount(), 1);

                nextLines = {{"S", 25, 0}};
                list->grid()->setCurrentCell(0, 2);
                through(
                    "WMODFICAPERCEPCION", [&] { click(list, "Btn_modifica"); },
                    [&](QzPanel&) {
                        WMODFICAPERCEPCION* p = modPanel();
                        QVERIFY(p);
                        QCOMPARE(p->lines().rowCount(), 2);
                        QCOMPARE(text(p, "edtQZVPcabfecha"), QString("10/05/2023"));
                        click(p, "qzBtn70");
                        QCOMPARE(p->lines().rowCount(), 3);
                        msgs().clear();
                        QTest::keyClick(widget(p, "edtQZVPcabfecha"), Qt::Key_Escape);
                        QVERIFY(!modPanel());
                        QVERIFY(msgs().shown.isEmpty()); // no question
                        modDone = true;
                    });
                QVERIFY(modDone);
                QCOMPARE(headerInt(1, "PCabCantOper"), 3);
                QCOMPARE(headerMoney(1, "PCabTotalSel"), Money::fromInt(75));

                through(
                    "WMODFICAPERCEPCION", [&] { click(list, "Btn_modifica"); },
                    [&](QzPanel&) {
                        WMODFICAPERCEPCION* p = modPanel();
                        QVERIFY(p);
                        msgs().answer(Msg::Yes);
                        click(p, "qzBtn77");
                        QVERIFY(!modPanel());
                        annulDone = true;
                    });
                QVERIFY(annulDone);
                QCOMPARE(headerText(1, "PCabAnula"), QString("S"));
                QCOMPARE(headerInt(1, "PCabCantOper"), 3); // "Sin Efecto" keeps the header's values
                list->unload(CloseReason::User);
            });
        QVERIFY(newDone && modDone && annulDone);
    }

    // Leaving a new deed: its cancel button asks every time, an untouched deed too, and No
    // keeps the panel and the deed; Esc, the close box and the main window closing leave at
    // once. Every way but No discards the deed the panel stored.
    void leavingANewDeed_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        for (const bool line : {false, true}) {
            const char* deed = line ? "a line added" : "untouched";
            QTest::addRow("cancel button, %s, No: stays", deed)
                << "cancel button" << line << int(Msg::No) << true;
            QTest::addRow("cancel button, %s, Yes: leaves", deed)
                << "cancel button" << line << int(Msg::Yes) << true;
        }
        for (const char* how : {"Esc", "close box", "main window"})
            QTest::addRow("%s, a line added: leaves at once", how) << how << true << 0 << false;
    }
    void leavingANewDeed() {
        QFETCH(QString, how);
        QFETCH(bool, withLine);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        nextLines = {{"S", 100, 0}};
        bool stayed = false;
        through("WNUEVAPERCEPCION", openOwnPanel, [&](QzPanel& p) {
            if (withLine) {
                typeAndLeave(&p, "edtQZVPcabfecha", "10/05/2023");
                click(&p, "qzBtn70");
                QCOMPARE(lineCount(1), 1);
            }
            msgs().clear();
            if (answer) msgs().answer(answer);
            if (how == "main window")
                bench.main().close();
            else
                closeBy(&p, how);
            QCOMPARE(msgs().texts(),
                     asked ? QStringList({"Esta seguro de Salir sin Grabar?"}) : QStringList());
            stayed = ownPanel() != nullptr;
            // No keeps the deed as it was; leaving has deleted it.
            QCOMPARE(headerStored(1), withLine && stayed);
            QCOMPARE(lineCount(1), withLine && stayed ? 1 : 0);
            if (stayed) ownPanel()->unloadWithoutQuestion(CloseReason::User);
        });
        bench.main().show();
        QCOMPARE(stayed, answer == Msg::No);
        // Closed after all, the deed goes too.
        QVERIFY(!headerStored(1));
        QCOMPARE(lineCount(1), 0);
    }

    // A deed date that does not read is told in an OK box titled by the panel; the deed date
    // becomes the empty date, shown blank, and the focus goes back to the field.
    void anUnreadableDeedDateIsToldInThePanelsBox_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("title");
        QTest::newRow("new deed") << "WNUEVAPERCEPCION"
                                  << "NuevaPercepcion";
        QTest::newRow("foreign deed") << "WNUEVAPERCEPCIONEXTRA"
                                      << "NuevaPercepcionExtra";
        QTest::newRow("reopened deed") << "WMODFICAPERCEPCION"
                                       << "ModficaPercepcion";
    }
    void anUnreadableDeedDateIsToldInThePanelsBox() {
        QFETCH(QString, panel);
        QFETCH(QString, title);
        QVERIFY(support::insertDeedHeader(db(), {}));
        const QByteArray name = panel.toLatin1();
        through(
            name.constData(), [&] { open(panel); },
            [&](QzPanel& p) {
                typeAndLeave(&p, "edtQZVPcabfecha", "12/05/2023");
                msgs().clear();
                typeAndLeave(&p, "edtQZVPcabfecha", "32/05/2023");
                QCOMPARE(msgs().texts(), QStringList({"Fecha inválida"}));
                QCOMPARE(msgs().shown[0].title, title);
                QCOMPARE(msgs().shown[0].style, int(Msg::OkOnly));
                QVERIFY(deedOf(p).date.isEmpty());
                QCOMPARE(text(&p, "edtQZVPcabfecha"), QString());
                QCOMPARE(QApplication::focusWidget(), widget(&p, "edtQZVPcabfecha"));
                p.unloadWithoutQuestion(CloseReason::User);
            });
    }

    // Another user stores a deed under the proposed number once the protocol is left: the
    // first add refuses that key before anything locks, proposes the next number and adds nothing to the
    // other deed.
    void twoUsersNeverShareADeed() {
        nextLines = {{"S", 100, 0}};
        auto other = bench.data().openSecondConnection();
        withOwnPanel([&](WNUEVAPERCEPCION& p) {
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("1"));
            typeAndLeave(&p, "edtQZVPcabfecha", "10/05/2023");
            tab(); // past the protocol, which proposes the number again
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("1"));
            support::DeedHeader h;
            h.pcabPadNom = QStringLiteral("DEL OTRO USUARIO");
            QVERIFY(support::insertDeedHeader(*other, h));
            msgs().clear();
            click(&p, "qzBtn70");
            QCOMPARE(msgs().texts(), QStringList({"Ya existe Nro de Escritura! Se propone el Nro 2"}));
            QVERIFY(called.isEmpty());
            QVERIFY(!widget(&p, "edtQZVPcabfecha")->isReadOnly());
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("2"));
            QCOMPARE(p.lines().rowCount(), 0);
            click(&p, "qzBtn70");
            QCOMPARE(called, QStringList({"opera S-0001/A/2/2023/0/0 2023-05-10"}));
            msgs().answer(Msg::Yes);
            click(&p, "Btn_cancel");
        });
        QVERIFY(headerStored(1));
        QCOMPARE(headerText(1, "PCabPadNom"), QString("DEL OTRO USUARIO"));
        QCOMPARE(lineCount(1), 0);
        QVERIFY(!headerStored(2));
        QCOMPARE(lineCount(2), 0);
    }

    // Another user removes the taxpayer the panel picked, before the deed is saved (the
    // register allows it: no stored deed names it yet). The save refuses it, says so and keeps
    // the panel open; the header names no taxpayer.
    void aTaxpayerRemovedMeanwhileIsNotSaved() {
        nextLines = {{"S", 100, 0}};
        auto other = bench.data().openSecondConnection();
        through(
            "WNUEVAPERCEPCION", [] { open("WNUEVAPERCEPCION"); },
            [&](QzPanel& p) {
                typeAndLeave(&p, "edtQZVPcabfecha", "10/05/2023");
                choose(&p, "dynQZVPcabpadnro", "CONTRIBUYENTE DE PRUEBA");
                click(&p, "qzBtn70");
                QCOMPARE(lineCount(1), 1);
                QVERIFY(other->exec("DELETE FROM PADRON WHERE PadronNro = 1"));
                msgs().clear();
                click(&p, "Grabo");
                QCOMPARE(
                    msgs().texts(),
                    QStringList({"El Contribuyente Nro 1 ya no está en el Padrón de Contribuyentes: elija "
                                 "de nuevo el Percibido. No se grabó la Escritura."}));
                QCOMPARE(ownPanel(), &p);
                QCOMPARE(headerInt(1, "PCabPadNro"), 0);
                QCOMPARE(headerInt(1, "PCabCantOper"), 0);
                msgs().answer(Msg::Yes);
                click(&p, "Btn_cancel");
            });
        QVERIFY(!ownPanel());
        QVERIFY(!headerStored(1));
    }

    // A taxpayer chosen in the list while another user holds the file: the read of its CUIT
    // and name is told once and the choice undone (the list shows the taxpayer the deed keeps).
    // "Grabar" meanwhile is told once, and nothing stored. Once the file is free the save
    // stores the taxpayer the deed kept, with its own CUIT and name: never one taxpayer's
    // number with another's CUIT and name.
    void aTaxpayerThatCannotBeReadIsToldOncePerAction() {
        nextLines = {{"S", 100, 0}};
        support::Taxpayer other;
        other.padronNro = 2;
        other.padronNomCont = QStringLiteral("OTRO CONTRIBUYENTE");
        other.padronCuitCont = Cuit(20111111112LL);
        QVERIFY(support::insertTaxpayer(db(), other));
        through(
            "WNUEVAPERCEPCION", [] { open("WNUEVAPERCEPCION"); },
            [&](QzPanel& p) {
                typeAndLeave(&p, "edtQZVPcabfecha", "10/05/2023");
                choose(&p, "dynQZVPcabpadnro", "CONTRIBUYENTE DE PRUEBA");
                click(&p, "qzBtn70");
                QCOMPARE(lineCount(1), 1);
                {
                    support::HeldByAnotherUser held(bench.data(),
                                                    support::HeldByAnotherUser::Kind::Committing);
                    QVERIFY(held.ok());
                    msgs().clear();
                    choose(&p, "dynQZVPcabpadnro", "OTRO CONTRIBUYENTE");
                    QCOMPARE(msgs().texts().size(), 1);
                    QCOMPARE(widget<QComboBox>(&p, "dynQZVPcabpadnro")->currentText(),
                             QStringLiteral("CONTRIBUYENTE DE PRUEBA"));
                    msgs().clear();
                    click(&p, "Grabo");
                    QCOMPARE(msgs().texts().size(), 1);
                    QCOMPARE(ownPanel(), &p);
                }
                QCOMPARE(headerInt(1, "PCabPadNro"), 0);
                msgs().clear();
                click(&p, "Grabo");
                QVERIFY(!ownPanel());
            });
        const support::Taxpayer kept;
        QCOMPARE(headerInt(1, "PCabPadNro"), kept.padronNro);
        QCOMPARE(headerText(1, "PCabPadNom"), kept.padronNomCont);
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        QVERIFY(c.find({kAgent, "A", 1, 2023, 0, 0}));
        QCOMPARE(c.cuit("PCabPadCuit"), kept.padronCuitCont);
    }

    // The deed's lines reloaded while another user holds the file: told once, and the count
    // and total shown blank, not as those of a deed without lines. "Grabar" meanwhile reads
    // them again: told once, nothing asked, nothing stored. Once the file is free, "Grabar"
    // decides from the lines as stored: the taxpayer their base requires is asked for, and the
    // deed is stored with their count and total and gets its certificate.
    void aDeedWhoseLinesCouldNotBeReadIsNotSavedFromThem_data() {
        QTest::addColumn<QString>("panel");
        QTest::newRow("new deed") << "WNUEVAPERCEPCION";
        QTest::newRow("foreign deed") << "WNUEVAPERCEPCIONEXTRA";
        QTest::newRow("reopened deed") << "WMODFICAPERCEPCION";
    }
    void aDeedWhoseLinesCouldNotBeReadIsNotSavedFromThem() {
        QFETCH(QString, panel);
        const bool reopened = panel == QLatin1String("WMODFICAPERCEPCION");
        const bool foreign = panel == QLatin1String("WNUEVAPERCEPCIONEXTRA");
        if (reopened) {
            support::DeedHeader h; // with its taxpayer, which the reopened deed keeps locked
            h.pcabPadNro = 1;
            h.pcabPadNom = QStringLiteral("CONTRIBUYENTE DE PRUEBA");
            QVERIFY(support::insertDeedHeader(db(), h));
        }
        nextLines = {{"S", 100, 1000}};
        const QByteArray name = panel.toLatin1();
        const auto stored = [this](const char* field) {
            return db()
                .scalar(QStringLiteral("SELECT %1 FROM PERCABE").arg(QLatin1String(field)))
                .toLongLong();
        };
        through(
            name.constData(), [&] { open(panel); },
            [&](QzPanel& p) {
                if (!reopened) typeAndLeave(&p, "edtQZVPcabfecha", "10/05/2023");
                if (foreign) {
                    typeAndLeave(&p, "edtQZVPcabesnro", "55");
                    typeAndLeave(&p, "edtQZVPcabesano", "2023");
                }
                click(&p, foreign ? "qzBtn67" : "qzBtn70");
                QCOMPARE(support::rowCount(db(), "PERDETA"), 1);
                QCOMPARE(text(&p, "edtQZVXtotal"), QString("100.00"));
                {
                    support::HeldByAnotherUser held(bench.data(),
                                                    support::HeldByAnotherUser::Kind::Committing);
                    QVERIFY(held.ok());
                    msgs().clear();
                    click(&p, "Btn_refresh");
                    QCOMPARE(msgs().texts().size(), 1);
                    QCOMPARE(text(&p, "edtQZVXcant"), QString());
                    QCOMPARE(text(&p, "edtQZVXtotal"), QString());
                    support::drawn::screenshot(&p, panel + QStringLiteral(" unread"));
                    msgs().clear();
                    click(&p, "Grabo");
                    QCOMPARE(msgs().texts().size(), 1);
                    QVERIFY2(msgs().texts()[0].startsWith("Error No. "), qPrintable(msgs().texts()[0]));
                    QCOMPARE(loaded(name.constData()), &p);
                }
                QCOMPARE(stored("PCabCantOper"), 0);
                msgs().clear();
                click(&p, "Grabo");
                if (!reopened) {
                    QCOMPARE(msgs().texts(), QStringList({"Debe ingresar Nombre del Percibido!"}));
                    QCOMPARE(text(&p, "edtQZVXtotal"), QString("100.00"));
                    msgs().clear();
                    choose(&p, "dynQZVPcabpadnro", "CONTRIBUYENTE DE PRUEBA");
                    click(&p, "Grabo");
                }
                QCOMPARE(msgs().texts(), QStringList());
                QVERIFY(!loaded(name.constData()));
            },
            After::Close);
        QCOMPARE(stored("PCabCantOper"), 1);
        QCOMPARE(Money::fromRaw(stored("PCabTotalSel")), Money::fromInt(100));
        QCOMPARE(stored("PCabPadNro"), 1);
        QCOMPARE(stored("PCabNroCons"), 1);
        QCOMPARE(support::rowCount(db(), "CONSTANCIA"), 1);
    }

    // A reopened deed whose lines could not be read: a date of another year is not taken on
    // figures that say it has none (told once, as the lines are read again), and is refused
    // once they are read.
    void aReopenedDeedsYearIsKeptWhileItsLinesCannotBeRead() {
        storeDeed(30, 1);
        addLine(1, 1, "S", 30);
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            {
                support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                click(&p, "Btn_refresh");
                msgs().clear();
                typeAndLeave(&p, "edtQZVPcabfecha", "10/01/2024");
                QCOMPARE(msgs().texts().size(), 1);
                QVERIFY2(msgs().texts()[0].startsWith("Error No. "), qPrintable(msgs().texts()[0]));
                QCOMPARE(p.deed().date, QzDate::fromYmd(2023, 5, 10));
                QCOMPARE(text(&p, "edtQZVPcabfecha"), QString("10/05/2023"));
            }
            msgs().clear();
            typeAndLeave(&p, "edtQZVPcabfecha", "10/01/2024");
            QCOMPARE(msgs().texts(),
                     QStringList({"La Escritura tiene Operaciones calculadas para el año 2023: la Fecha no "
                                  "puede cambiar de año!"}));
            QCOMPARE(p.deed().date, QzDate::fromYmd(2023, 5, 10));
        });
    }

    // The deed list's "Nueva" and "Modifica" while another user holds the file: the deed panel
    // cannot read its taxpayers, tells it once and does not open, also when the file is free
    // again by then (its save would store taxpayer 0 as if chosen). The list, in which the call
    // changed nothing, is not read again (it would tell the failure once more): it shows the
    // deeds it showed.
    void aDeedPanelThatDoesNotOpenLeavesTheDeedListAsItWas_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("letGo");
        QTest::newRow("Nueva") << "Btn_nuevaop"
                               << "WNUEVAPERCEPCION" << false;
        QTest::newRow("Modifica") << "Btn_modifica"
                                  << "WMODFICAPERCEPCION" << false;
        QTest::newRow("Nueva, the file free after the list") << "Btn_nuevaop"
                                                             << "WNUEVAPERCEPCION" << true;
    }
    void aDeedPanelThatDoesNotOpenLeavesTheDeedListAsItWas() {
        QFETCH(QString, button);
        QFETCH(QString, panel);
        QFETCH(bool, letGo);
        storeDeed(30, 1);
        QString agent = kAgent;
        qint16 form = 0, year = 2023, month = 5, sequence = 0;
        through(
            "WOPERACIONES", [&] { WOPERACIONES::QZObjDsp(form, agent, year, month, sequence); },
            [&](QzPanel& list) {
                auto* grid = list.findChild<WorkGrid*>("ctrS10gs");
                grid->setCurrentCell(0, 2);
                const QByteArray name = panel.toLatin1();
                const auto opened = whenOpen(name.constData(),
                                             [](QzPanel& p) { p.unloadWithoutQuestion(CloseReason::User); });
                QStringList told;
                {
                    support::HeldByAnotherUser held(bench.data(),
                                                    support::HeldByAnotherUser::Kind::Committing);
                    QVERIFY(held.ok());
                    std::optional<support::LetGoAtFirstMessage> letting;
                    if (letGo) letting.emplace(held);
                    msgs().clear();
                    click(&list, button.toLatin1().constData());
                    told = letGo ? letting->texts() : msgs().texts();
                }
                QVERIFY(!*opened);
                QCOMPARE(told.size(), 1);
                QVERIFY2(told[0].startsWith("3260 "), qPrintable(told.join('|'))); // the taxpayers' list
                QCOMPARE(grid->model()->rowCount(), 1);
                QCOMPARE(text(&list, "edtQZVXperce"), QString("1"));
                QCOMPARE(text(&list, "edtQZVPcabtotalsel"), QString("30.00"));
                list.unload(CloseReason::User);
            });
        QCOMPARE(support::rowCount(db(), "PERCABE"), 1);
        QCOMPARE(headerInt(1, "PCabCantOper"), 1);
    }

    // The first add of a foreign deed needs a date, a number and a four-digit year.
    void theFirstAddOfAForeignDeed_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("message");
        QTest::newRow("no date") << ""
                                 << "55"
                                 << "2023"
                                 << "Debe ingresar la Fecha de la Escritura!";
        QTest::newRow("number 0") << "10/05/2023"
                                  << "0"
                                  << "2023"
                                  << "Debe ingresar el Nro de Escritura!";
        QTest::newRow("year 0") << "10/05/2023"
                                << "55"
                                << "0"
                                << "Debe ingresar el Año de la Escritura con 4 dígitos!";
        QTest::newRow("two-digit year") << "10/05/2023"
                                        << "55"
                                        << "23"
                                        << "Debe ingresar el Año de la Escritura con 4 dígitos!";
        QTest::newRow("complete: through the foreign operation panel") << "10/05/2023"
                                                                       << "55"
                                                                       << "2023"
                                                                       << "";
    }
    void theFirstAddOfAForeignDeed() {
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, year);
        QFETCH(QString, message);
        through(
            "WNUEVAPERCEPCIONEXTRA", [] { open("WNUEVAPERCEPCIONEXTRA"); },
            [&](QzPanel& p) {
                QCOMPARE(text(&p, "edtQZVPcabespro"), QString("E"));
                if (!date.isEmpty()) typeAndLeave(&p, "edtQZVPcabfecha", date);
                typeAndLeave(&p, "edtQZVPcabesnro", number);
                typeAndLeave(&p, "edtQZVPcabesano", year);
                msgs().clear();
                click(&p, "qzBtn67");
                QCOMPARE(msgs().texts(), message.isEmpty() ? QStringList() : QStringList{message});
                QCOMPARE(widget(&p, "edtQZVPcabesnro")->isReadOnly(), message.isEmpty());
                if (!message.isEmpty()) return;
                QCOMPARE(called, QStringList({"extra S-0001/E/55/2023/0/0 2023-05-10"}));
                QVERIFY(headerStored(55, "E"));
                msgs().answer(Msg::Yes);
                click(&p, "Btn_cancel");
            },
            After::Close);
        if (!message.isEmpty()) QVERIFY(called.isEmpty());
        QCOMPARE(support::rowCount(db(), "PERCABE"), 0);
    }

    // A foreign key another deed holds is refused as the number or year is left.
    void aStoredForeignKeyIsRefusedAtTheField() {
        support::DeedHeader h;
        h.pcabEsPro = QStringLiteral("E");
        h.pcabEsNro = 55;
        QVERIFY(support::insertDeedHeader(db(), h));
        through(
            "WNUEVAPERCEPCIONEXTRA", [] { open("WNUEVAPERCEPCIONEXTRA"); },
            [&](QzPanel& p) {
                typeAndLeave(&p, "edtQZVPcabesano", "2023");
                typeAndLeave(&p, "edtQZVPcabesnro", "55");
                QCOMPARE(msgs().texts(), QStringList({"Ya existe Nro de Escritura!"}));
            },
            After::Close);
        QVERIFY(headerStored(55, "E"));
    }

    // An empty date is refused at the first add of a new deed; nothing is stored.
    void anEmptyDateIsRefusedAtTheFirstAdd() {
        withOwnPanel([&](WNUEVAPERCEPCION& p) {
            click(&p, "qzBtn70");
            QCOMPARE(msgs().texts(), QStringList({"Debe ingresar la Fecha de la Escritura!"}));
            QVERIFY(called.isEmpty());
        });
        QCOMPARE(support::rowCount(db(), "PERCABE"), 0);
    }

    // A right click on the deed date opens the calendar on its date; the day chosen is the
    // deed date at once, and the period check of the date's exit runs when the field is
    // left. From the first add on the date is locked: the calendar no longer opens.
    void theDeedDateFromTheCalendar() {
        nextLines = {{"S", 100, 0}};
        withOwnPanel([&](WNUEVAPERCEPCION& p) {
            typeAndLeave(&p, "edtQZVPcabfecha", "10/05/2023");
            QLineEdit* date = widget(&p, "edtQZVPcabfecha");
            date->setFocus(Qt::OtherFocusReason);
            msgs().clear();
            const support::popups::Seen seen = support::popups::pickDay(date, QDate(2023, 6, 2));
            QVERIFY(seen.opened);
            QVERIFY(!seen.fieldEnabled);
            QCOMPARE(seen.calendarDay, QDate(2023, 5, 10));
            QCOMPARE(date->text(), QStringLiteral("02/06/2023"));
            QCOMPARE(p.deed().date.date(), QDate(2023, 6, 2));
            QVERIFY(msgs().texts().isEmpty());
            QVERIFY(date->isEnabled());
            QCOMPARE(QApplication::focusWidget(), date);
            QTest::keyClick(date, Qt::Key_Tab);
            QCOMPARE(msgs().texts(), QStringList{"Fecha de Operación no corresponde al Periodo Declarado!"});

            typeAndLeave(&p, "edtQZVPcabfecha", "12/05/2023");
            click(&p, "qzBtn70");
            QCOMPARE(called, QStringList({"opera S-0001/A/1/2023/0/0 2023-05-12"}));
            QVERIFY(date->isReadOnly());
            QVERIFY(!support::popups::pickDay(date, QDate(2023, 5, 20)).opened);
            QCOMPARE(date->text(), QStringLiteral("12/05/2023"));
            QCOMPARE(p.deed().date.date(), QDate(2023, 5, 12));
            msgs().answer(Msg::Yes);
            click(&p, "Btn_cancel");
        });
    }

    // Ticking bis opens the picker, and so does unticking it (closed without a choice, the
    // key stays); while the box is ticked a changed protocol keeps the number and the bis,
    // with the box unticked the protocol proposes its own number with bis 0.
    void bisAndProtocol() {
        support::DeedHeader stored;
        stored.pcabEsNro = 7;
        QVERIFY(support::insertDeedHeader(db(), stored));
        support::DeedHeader b;
        b.pcabEsPro = QStringLiteral("B");
        b.pcabEsNro = 3;
        QVERIFY(support::insertDeedHeader(db(), b));
        withOwnPanel([&](WNUEVAPERCEPCION& p) {
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("8"));
            bool picked = false;
            through(
                "WBIS", [&] { widget<QCheckBox>(&p, "chkQZVXbis")->click(); },
                [&](QzPanel&) {
                    auto* picker = panel<WBIS>("WBIS");
                    QVERIFY(picker);
                    QCOMPARE(picker->grid()->model()->rowCount(), 2);
                    picker->grid()->setCurrentCell(0, 5);
                    click(picker, "Btn_seleccionar");
                    picked = !panel<WBIS>("WBIS");
                });
            QVERIFY(picked);
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("7"));
            QCOMPARE(text(&p, "edtQZVPcabesbis"), QString("1"));
            // Unticked: the picker again; closed without a choice, the key stays.
            bool unticked = false;
            through(
                "WBIS", [&] { widget<QCheckBox>(&p, "chkQZVXbis")->click(); },
                [&](QzPanel& picker) {
                    unticked = true;
                    click(&picker, "Btn_cancel");
                });
            QVERIFY(unticked);
            QVERIFY(!widget<QCheckBox>(&p, "chkQZVXbis")->isChecked());
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("7"));
            QCOMPARE(text(&p, "edtQZVPcabesbis"), QString("1"));
            // Ticked again onto deed 7, then the protocol changed: the number and bis stay.
            tickBisAndPickTheFirst(p);
            QCOMPARE(text(&p, "edtQZVPcabesbis"), QString("1"));
            choose(&p, "cmbQZVPcabespro", "B");
            tab();
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("7"));
            QCOMPARE(text(&p, "edtQZVPcabesbis"), QString("1"));
            QVERIFY(widget<QCheckBox>(&p, "chkQZVXbis")->isChecked());
            QCOMPARE(p.deedKey(), DeedKey::inTableOrder(kAgent, "B", 7, 2023, 1, 0));
            // Unticked (the picker closed without a choice): "B", once left, proposes its number.
            untickBisAndCancelThePicker(p);
            choose(&p, "cmbQZVPcabespro", "B");
            tab();
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("4"));
            QCOMPARE(text(&p, "edtQZVPcabesbis"), QString("0"));
            QVERIFY(!widget<QCheckBox>(&p, "chkQZVXbis")->isChecked());
            QCOMPARE(p.deedKey().protocol, QString("B"));
        });
    }

    // A choice in the protocol list only takes the protocol; the next number of the protocol
    // is proposed when the list is left.
    void protocolChoiceWaitsForTheExit() {
        support::DeedHeader b;
        b.pcabEsPro = QStringLiteral("B");
        b.pcabEsNro = 3;
        QVERIFY(support::insertDeedHeader(db(), b));
        withOwnPanel([&](WNUEVAPERCEPCION& p) {
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("1"));
            choose(&p, "cmbQZVPcabespro", "B");
            QCOMPARE(p.deed().protocol, QString("B"));
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("1"));
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmbQZVPcabespro"));
            tab();
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("4"));
            QCOMPARE(p.deedKey(), DeedKey::inTableOrder(kAgent, "B", 4, 2023, 0, 0));
        });
    }

    // Leaving the protocol with the bis box unticked proposes the protocol's next number each
    // time, the protocol changed or not: a number another user took meanwhile gives way to the
    // next free one, and a bis key kept with the box unticked to an ordinary deed (bis 0, the
    // declaration's sequence).
    void everyProtocolExitProposesTheNextNumber() {
        support::DeedHeader rectified; // deed A 4 of the period's rectifying declaration
        rectified.pcabEsNro = 4;
        rectified.pcabEsSec = 1;
        rectified.decSec = 1;
        QVERIFY(support::insertDeedHeader(db(), rectified));
        auto other = bench.data().openSecondConnection();
        withOwnPanel([&](WNUEVAPERCEPCION& p) {
            const auto leaveProtocol = [&p] {
                widget<QComboBox>(&p, "cmbQZVPcabespro")->setFocus(Qt::TabFocusReason);
                settle();
                tab();
            };
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("5"));
            support::DeedHeader taken;
            taken.pcabEsNro = 5;
            QVERIFY(support::insertDeedHeader(*other, taken));
            leaveProtocol();
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("6"));
            QCOMPARE(p.deedKey(), DeedKey::inTableOrder(kAgent, "A", 6, 2023, 0, 0));
            // A bis of deed 4 picked, then the box unticked and the picker closed without a
            // choice: the bis key stays until the protocol is left.
            tickBisAndPickTheFirst(p);
            untickBisAndCancelThePicker(p);
            QCOMPARE(p.deedKey(), DeedKey::inTableOrder(kAgent, "A", 4, 2023, 1, 1));
            leaveProtocol();
            QCOMPARE(p.deedKey(), DeedKey::inTableOrder(kAgent, "A", 6, 2023, 0, 0));
            QCOMPARE(text(&p, "edtQZVPcabesnro"), QString("6"));
            QCOMPARE(text(&p, "edtQZVPcabesbis"), QString("0"));
            QVERIFY(!widget<QCheckBox>(&p, "chkQZVXbis")->isChecked());
        });
    }

    // The picker lists the agent's deeds of the declaration's year and month, of every
    // sequence, in IPERCABE order (protocol, number, year, bis, sequence), trailing blanks
    // of the agent not counting; other months, years and agents are left out.
    void theBisPickerListsThePeriodsDeedsInKeyOrder() {
        const auto stored = [this](const char* protocol, int number, int bis, int decSec, int decMonth = 5,
                                   int decYear = 2023, const char* agent = "S-0001") {
            support::DeedHeader h;
            h.maeAgente = QString::fromLatin1(agent);
            h.pcabEsPro = QString::fromLatin1(protocol);
            h.pcabEsNro = number;
            h.pcabEsBis = bis;
            h.decSec = decSec;
            h.decMes = decMonth;
            h.decAno = decYear;
            QVERIFY(support::insertDeedHeader(db(), h));
        };
        stored("B", 1, 0, 0);
        stored("A", 9, 0, 1);
        stored("A", 4, 1, 0);
        stored("A", 4, 0, 0, 5, 2023, "S-0001 ");
        stored("A", 5, 0, 0, 6);       // another month
        stored("A", 6, 0, 0, 5, 2022); // another year
        stored("A", 7, 0, 0, 5, 2023, "S-0002");
        through(
            "WBIS",
            [] {
                QString agent = kAgent, protocol = QStringLiteral("A");
                qint16 year = 2023, month = 5, deedYear = 2023, bis = 0, sequence = 0;
                qint32 number = 9;
                WBIS::QZObjDsp(agent, year, month, protocol, number, deedYear, bis, sequence);
            },
            [&](QzPanel& p) {
                auto* m = static_cast<WBIS&>(p).grid()->model();
                QStringList keys;
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList key;
                    for (int c : {4, 5, 7, 3}) // protocol, number, bis, declaration sequence
                        key << m->data(m->index(r, c)).toString();
                    keys << key.join('-');
                }
                QCOMPARE(keys.join(' '), QStringLiteral("A-4-0-0 A-4-1-0 A-9-0-1 B-1-0-0"));
            },
            After::Close);
    }

    // "Selecciona" on an empty list does nothing; closing hands the key back as passed.
    void anEmptyBisListSelectsNothing() {
        through(
            "WBIS",
            [] {
                QString agent = kAgent, protocol = QStringLiteral("A");
                qint16 year = 2023, month = 5, deedYear = 2023, bis = 0, sequence = 0;
                qint32 number = 9;
                WBIS::QZObjDsp(agent, year, month, protocol, number, deedYear, bis, sequence);
                QCOMPARE(number, 9);
                QCOMPARE(bis, qint16(0));
            },
            [&](QzPanel& p) {
                click(&p, "Btn_seleccionar");
                QVERIFY(panel<WBIS>("WBIS"));
                click(&p, "Btn_cancel");
            },
            After::Close);
    }

    // A reopened deed: its grid and figures, the not-collected colours and the header sort;
    // a date moved into another year refused while it holds lines; deleting every line and
    // leaving stores count and total 0 and keeps the header.
    void aReopenedDeed() {
        storeDeed(30, 2);
        addLine(1, 1, "S", 30);
        addLine(1, 2, "N", 10);
        addLine(1, 5, "S", 20, 500);
        support::DeedLine otherDeed;
        otherDeed.pcabEsSec = 1;
        QVERIFY(support::insertDeedLine(db(), otherDeed));
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            auto* m = p.lines().grid()->model();
            QCOMPARE(m->rowCount(), 3);
            QCOMPARE(m->index(2, deed_lines::ColDescription).data().toString(), QString("LINEA 5"));
            QCOMPARE(text(&p, "edtQZVXcant"), QString("3"));
            QCOMPARE(text(&p, "edtQZVXtotal"), QString("50.00"));
            QVERIFY(widget<QLabel>(&p, "Titu1")->isVisible());
            QCOMPARE(m->index(1, deed_lines::ColTax).data(Qt::BackgroundRole).value<QColor>(),
                     QColor(0, 0, 128));
            QCOMPARE(m->index(1, deed_lines::ColTax).data(Qt::ForegroundRole).value<QColor>(),
                     QColor(255, 255, 255));
            QCOMPARE(m->index(0, deed_lines::ColTax).data(Qt::BackgroundRole).value<QColor>(), QColor());
            // "Imp Sellado": ascending, then descending.
            p.lines().grid()->horizontalHeader()->sectionClicked(deed_lines::ColTax);
            QCOMPARE(m->index(0, deed_lines::ColTax).data().toString(), QString("10.00"));
            p.lines().grid()->horizontalHeader()->sectionClicked(deed_lines::ColTax);
            QCOMPARE(m->index(0, deed_lines::ColTax).data().toString(), QString("30.00"));

            typeAndLeave(&p, "edtQZVPcabfecha", "10/01/2024");
            QCOMPARE(msgs().texts().value(0),
                     QString("La Escritura tiene Operaciones calculadas para el año 2023: la Fecha no puede "
                             "cambiar de año!"));
            QCOMPARE(p.deed().date, QzDate::fromYmd(2023, 5, 10));

            deleteEveryLine(p, 3);
            p.subWindow()->close();
        });
        storedWithoutLines(1);
        QCOMPARE(lineCount(1), 1); // the line of the other sequence stays
    }

    // A reopened deed emptied and kept: both lines deleted, "Grabar", and "No" to the question
    // whether to delete it. The header stays with count and total 0 (those of the lines it
    // has), and the declaration's totals, recomputed, leave the deed's old total out.
    void aReopenedDeedEmptiedAndKept() {
        storeDeed(100, 2);
        addLine(1, 1, "S", 60);
        addLine(1, 2, "S", 40);
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            QCOMPARE(text(&p, "edtQZVXtotal"), QString("100.00"));
            deleteEveryLine(p, 2);
            msgs().clear();
            msgs().answer(Msg::No);
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(),
                     QStringList({"Desea Borrar esta Operación?", "No tiene Operaciones Grabadas!"}));
            QVERIFY(!modPanel());
        });
        storedWithoutLines(1);
        QCOMPARE(db().scalar("SELECT PCabFecha FROM PERCABE").toString(), QString("2023-05-10")); // kept
        const auto recomputed = PACTUALDECLARA_MOD::Execute({kAgent, 2023, 5, 0});
        QVERIFY(recomputed.state.ok());
        QCOMPARE(recomputed.totals.deeds, 1);
        QCOMPARE(recomputed.totals.collected, Money());
        QCOMPARE(recomputed.totals.toDeposit, Money());
    }

    // A deed whose advance-payment voucher is paid keeps the total it was paid with: in the
    // reopened deed a line that carries collected tax is neither added nor deleted (refused,
    // nothing stored, the declaration's figures as they were); a line without collected tax
    // is added as ever, and so is any line while the voucher is issued and not paid.
    void aPaidVoucherKeepsItsDeedsTotal_data() {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("change"); // "add" a line (collected, tax), or "delete" line 2
        QTest::addColumn<QString>("collected");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("lines");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("paidInAdvance");
        QTest::addColumn<qint64>("toDeposit");
        QTest::newRow("paid: collected line added") << true << "add"
                                                    << "S" << 500LL << true << 2 << 1300LL << 1300LL << 0LL;
        QTest::newRow("paid: collected line deleted") << true << "delete"
                                                      << "" << 0LL << true << 2 << 1300LL << 1300LL << 0LL;
        QTest::newRow("paid: line not collected added")
            << true << "add"
            << "N" << 500LL << false << 3 << 1300LL << 1300LL << 0LL;
        QTest::newRow("paid: collected line of no tax added")
            << true << "add"
            << "S" << 0LL << false << 3 << 1300LL << 1300LL << 0LL;
        QTest::newRow("issued: collected line added")
            << false << "add"
            << "S" << 500LL << false << 3 << 1800LL << 0LL << 1800LL;
        QTest::newRow("issued: collected line deleted") << false << "delete"
                                                        << "" << 0LL << false << 1 << 1000LL << 0LL << 1000LL;
    }
    void aPaidVoucherKeepsItsDeedsTotal() {
        QFETCH(bool, paid);
        QFETCH(QString, change);
        QFETCH(QString, collected);
        QFETCH(qint64, tax);
        QFETCH(bool, refused);
        QFETCH(int, lines);
        QFETCH(qint64, total);
        QFETCH(qint64, paidInAdvance);
        QFETCH(qint64, toDeposit);
        storeDeed(1300, 2);
        addLine(1, 1, "S", 1000);
        addLine(1, 2, "S", 300);
        QVERIFY(db().exec(paid ? "UPDATE PERCABE SET PCabBoleta = 7, PCabBolFPago = '2023-05-20', "
                                 "PCabBolNLiq = 4411, PCabBolALiq = 2023"
                               : "UPDATE PERCABE SET PCabBoleta = 7"));
        const declarations::DeclarationKey may{kAgent, 2023, 5, 0};
        QVERIFY(PACTUALDECLARA_MOD::Execute(may).state.ok());
        const QString refusal = QStringLiteral("La Escritura tiene la Boleta de Pago Anticipado Nro. 7 "
                                               "pagada. No puede modificar sus Operaciones!");
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            QCOMPARE(text(&p, "edtQZVXtotal"), QString("1300.00"));
            msgs().clear();
            if (change == QLatin1String("add")) {
                nextLines = {{collected, tax, 0, true}};
                click(&p, "qzBtn70");
                QCOMPARE(msgs().texts(), refused ? QStringList{refusal} : QStringList());
            } else {
                if (!refused) msgs().answer(Msg::Yes);
                p.lines().grid()->setCurrentCell(1, deed_lines::ColCode);
                click(&p, "qzBtn71");
                // Refused before the question is asked.
                QCOMPARE(msgs().texts(),
                         refused ? QStringList{refusal} : QStringList{"Esta seguro de Borrar Operación?"});
            }
            if (refused) QCOMPARE(msgs().shown.at(0).style & Msg::Exclamation, int(Msg::Exclamation));
            QCOMPARE(p.lines().rowCount(), lines);
            msgs().clear();
            click(&p, "Grabo");
            QCOMPARE(msgs().texts(), QStringList());
            QVERIFY(!modPanel());
        });
        QCOMPARE(lineCount(1), lines);
        QCOMPARE(headerInt(1, "PCabCantOper"), lines);
        QCOMPARE(headerMoney(1, "PCabTotalSel"), Money::fromInt(total));
        const auto recomputed = PACTUALDECLARA_MOD::Execute(may);
        QVERIFY(recomputed.state.ok());
        QCOMPARE(recomputed.totals.collected, Money::fromInt(total));
        QCOMPARE(recomputed.totals.paidInAdvance, Money::fromInt(paidInAdvance));
        QCOMPARE(recomputed.totals.toDeposit, Money::fromInt(toDeposit));
    }

    // What a deed panel opens on cannot be read: the reopened deed's header (here the index it
    // is read by is gone), the new deed's number (here the agents' table is gone); nothing else
    // the panel reads at its opening needs them. Told once through the error mapper, and the
    // panel does not open: no empty deed to save over the stored one, no deed numbered 0.
    void aDeedPanelThatCannotReadWhatItOpensOnDoesNotOpen_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("gone");
        QTest::newRow("reopened deed: its header") << "WMODFICAPERCEPCION"
                                                   << "DROP INDEX IPERCABE";
        QTest::newRow("new deed: its number") << "WNUEVAPERCEPCION"
                                              << "DROP TABLE MAESTRO";
    }
    void aDeedPanelThatCannotReadWhatItOpensOnDoesNotOpen() {
        QFETCH(QString, panel);
        QFETCH(QString, gone);
        storeDeed(30, 1);
        addLine(1, 1, "S", 30);
        QVERIFY(db().exec(gone));
        const QByteArray name = panel.toLatin1();
        const auto opened =
            whenOpen(name.constData(), [](QzPanel& p) { p.unloadWithoutQuestion(CloseReason::User); });
        open(panel);
        QVERIFY(!*opened);
        QVERIFY(!loaded(name.constData()));
        QCOMPARE(msgs().texts().size(), 1);
        QVERIFY2(msgs().texts()[0].startsWith("Error No. "), qPrintable(msgs().texts()[0]));
        QCOMPARE(support::rowCount(db(), "PERCABE"), 1);
        QCOMPARE(db().scalar("SELECT PCabCantOper FROM PERCABE").toInt(), 1);
        QCOMPARE(db().scalar("SELECT PCabFecha FROM PERCABE").toString(), QString("2023-05-10"));
        QCOMPARE(lineCount(1), 1);
    }

    // "&Borrar" asks also over an empty grid, where it runs for line 0 (nothing goes), and
    // either answer reloads the grid; "&Visualizar" shows the panel again without a reload.
    void deleteAndViewOfTheLineGrid_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("remove");
        QTest::newRow("new deed") << "WNUEVAPERCEPCION"
                                  << "qzBtn71";
        QTest::newRow("foreign deed") << "WNUEVAPERCEPCIONEXTRA"
                                      << "qzBtn68";
        QTest::newRow("reopened deed") << "WMODFICAPERCEPCION"
                                       << "qzBtn71";
    }
    void deleteAndViewOfTheLineGrid() {
        QFETCH(QString, panel);
        QFETCH(QString, remove);
        QVERIFY(support::insertDeedHeader(db(), {}));
        const bool reopened = panel == QLatin1String("WMODFICAPERCEPCION");
        auto other = bench.data().openSecondConnection();
        const auto storedMeanwhile = [&](int line) {
            support::DeedLine l;
            l.pdetNro = line;
            QVERIFY(support::insertDeedLine(*other, l));
        };
        QList<qint32> viewed;
        deed_entry::viewOperation.install([&](DeedKey&, qint32& line, QzDate&) {
            viewed << line;
            storedMeanwhile(10); // another user's line: shown only by a reload
        });
        const QByteArray name = panel.toLatin1();
        through(
            name.constData(), [&] { open(panel); },
            [&](QzPanel& p) {
                auto& grid = *p.findChild<WorkGrid*>(reopened ? "ctrS13gs" : "ctrS14gs");
                QCOMPARE(grid.model()->rowCount(), 0);
                if (!reopened) {
                    msgs().answer(Msg::Yes);
                    click(&p, remove.toLatin1().constData());
                    QCOMPARE(msgs().texts(), QStringList{"Esta seguro de Borrar Operación?"});
                    return;
                }
                storedMeanwhile(9);
                QCOMPARE(grid.model()->rowCount(), 0);
                msgs().answer(Msg::Yes);
                click(&p, "qzBtn71");
                QCOMPARE(msgs().texts(), QStringList{"Esta seguro de Borrar Operación?"});
                QCOMPARE(grid.model()->rowCount(), 1); // reloaded; line 9 stays
                QCOMPARE(lineCount(1), 1);

                click(&p, "qzBtn72");
                QCOMPARE(viewed, QList<qint32>{9});
                QCOMPARE(grid.model()->rowCount(), 1); // not reloaded
                QCOMPARE(text(&p, "edtQZVXcant"), QString("1"));

                msgs().clear();
                msgs().answer(Msg::No);
                click(&p, "qzBtn71");
                QCOMPARE(msgs().texts(), QStringList{"Esta seguro de Borrar Operación?"});
                QCOMPARE(grid.model()->rowCount(), 2); // No reloads too
                QCOMPARE(lineCount(1), 2);
            },
            After::Close);
    }

    // Enter in the grid of lines moves on to the next control, from a line; in a grid without
    // lines it only runs the panel's Enter, the focus staying in the grid.
    void enterInTheGridOfLines() {
        withOwnPanel([](WNUEVAPERCEPCION& p) {
            auto* grid = p.findChild<WorkGrid*>("ctrS14gs");
            QVERIFY(grid);
            QCOMPARE(grid->model()->rowCount(), 0);
            grid->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), grid);
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), grid);
        });
        QVERIFY(support::insertDeedHeader(db(), {}));
        addLine(1, 1, QStringLiteral("S"), 100);
        withModPanel(1, [](WMODFICAPERCEPCION& p) {
            auto* grid = p.findChild<WorkGrid*>("ctrS13gs");
            QVERIFY(grid);
            QCOMPARE(grid->model()->rowCount(), 1);
            grid->setFocus(Qt::TabFocusReason);
            QVERIFY(grid->currentIndex().isValid());
            QTest::keyClick(grid, Qt::Key_Return);
            QVERIFY(QApplication::focusWidget() != grid);
        });
    }

    // An annulled deed takes no new lines until it is re-activated.
    void anAnnulledDeedTakesNoLines() {
        support::DeedHeader h;
        h.pcabAnula = QStringLiteral("S");
        QVERIFY(support::insertDeedHeader(db(), h));
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            click(&p, "qzBtn70");
            QCOMPARE(msgs().texts(),
                     QStringList({"La Escritura está Sin Efecto: para agregar Operaciones "
                                  "actívela primero con \"Activa\" en la lista de Escrituras."}));
            QVERIFY(called.isEmpty());
        });
        QCOMPARE(lineCount(1), 0);
    }

    // A reopened deed whose collected total rises above 0 gets its certificate at save, unless
    // it holds a live one; a total that was above 0 already asks for none. A foreign deed's
    // lines come through the foreign operation panel here too.
    void certificateOfAReopenedDeed_data() {
        QTest::addColumn<qint64>("storedTotal");
        QTest::addColumn<bool>("liveCertificate");
        QTest::addColumn<bool>("numbered");
        QTest::newRow("total rises from 0") << qint64(0) << false << true;
        QTest::newRow("a live certificate") << qint64(0) << true << false;
        QTest::newRow("total above 0 before") << qint64(10) << false << false;
    }
    void certificateOfAReopenedDeed() {
        QFETCH(qint64, storedTotal);
        QFETCH(bool, liveCertificate);
        QFETCH(bool, numbered);
        support::DeedHeader h;
        h.pcabTotalSel = Money::fromInt(storedTotal);
        QVERIFY(support::insertDeedHeader(db(), h));
        if (liveCertificate) QVERIFY(support::insertCertificate(db(), {}));
        nextLines = {{"S", 40, 0}};
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            click(&p, "qzBtn70");
            QCOMPARE(text(&p, "edtQZVXtotal"), QString("40.00"));
            click(&p, "Grabo");
            QVERIFY(!modPanel());
        });
        QCOMPARE(support::rowCount(db(), "CONSTANCIA"), int(liveCertificate) + int(numbered));
        QCOMPARE(headerInt(1, "PCabNroCons"), numbered ? 1 : 0);
        QCOMPARE(headerMoney(1, "PCabTotalSel"), Money::fromInt(40));
    }

    // The reopened deed shows its protocol list locked from the start and its taxpayer list
    // locked by the first add: drawn as any list, while neither a click nor a key changes them.
    void aReopenedDeedsListsAreLocked() {
        QVERIFY(support::insertDeedHeader(db(), {}));
        nextLines = {{"S", 40, 0}};
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            QVERIFY(lockedList(&p, "cmbQZVPcabespro"));
            QVERIFY(!lockedList(&p, "dynQZVPcabpadnro"));
            click(&p, "qzBtn70");
            QVERIFY(lockedList(&p, "dynQZVPcabpadnro"));
            QVERIFY(lockedList(&p, "cmbQZVPcabespro"));
        });
    }

    // The widest value each number field and each column of the lines holds is drawn whole.
    void theWidestValuesAreDrawnWhole() {
        QVERIFY(support::insertDeedHeader(db(), {}));
        addLine(1, 1, "S", 40, 1000);
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            support::drawn::fillWidest(&p);
            settle();
            support::drawn::screenshot(&p, QStringLiteral("WMODFICAPERCEPCION widest"));
            const QStringList cut = support::drawn::cutNumbers(&p);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        });
    }

    // Every control and box of each deed panel at its design place (left, top, width, height in
    // twips), the legend square of lines not collected among them.
    void controlPlaces_data() {
        using Places = QList<std::pair<QString, QRect>>;
        QTest::addColumn<QString>("panel");
        QTest::addColumn<Places>("places");
        // What the two new-deed panels share.
        const Places common = {
            {"edtQZVDecano", {2370, 300, 570, 315}},
            {"edtQZVMescara", {3645, 300, 360, 315}},
            {"edtQZVMesdesc", {4200, 300, 1200, 315}},
            {"edtQZVPcabfecha", {8475, 300, 1200, 315}},
            {"edtQZVPcabesnro", {4905, 1035, 780, 315}},
            {"edtQZVPcabesano", {6000, 1035, 570, 315}},
            {"ctrS14gs", {1005, 2160, 7005, 2190}},
            {"edtQZVXcant", {3090, 4485, 780, 315}},
            {"edtQZVXtotal", {8145, 4455, 1650, 390}},
            {"Btn_bactividad", {2685, 5340, 510, 510}},
            {"dynQZVPcabpadnro", {3405, 5430, 4590, 315}},
            {"edtQZVPcabpadnom2", {3405, 5430, 4350, 315}},
            {"edtQZVPcabpadcuit", {8370, 5430, 1305, 315}},
            {"Grabo", {4800, 6075, 615, 615}},
            {"Btn_refresh", {5475, 6075, 615, 615}},
            {"Btn_cancel", {6165, 6075, 615, 615}},
            {"Rect1", {1665, 210, 3900, 495}},
            {"Rect2", {900, 945, 9030, 495}},
            {"Rect5", {915, 1620, 9030, 3360}},
            {"Rect6", {8280, 1695, 360, 345}},
            {"Rect8", {4665, 6000, 2265, 795}},
            {"Rect9", {8595, 6000, 855, 795}},
        };
        QTest::newRow("new deed") << "WNUEVAPERCEPCION"
                                  << common + Places{{"cmbQZVPcabespro", {2295, 1035, 495, 315}},
                                                     {"chkQZVXbis", {7530, 1080, 315, 240}},
                                                     {"edtQZVPcabesbis", {9210, 1035, 465, 315}},
                                                     {"qzBtn70", {8265, 2550, 1335, 345}},
                                                     {"qzBtn71", {8265, 3165, 1335, 345}},
                                                     {"qzBtn78", {8265, 3765, 1335, 345}},
                                                     {"Titu1", {3420, 5040, 4005, 240}},
                                                     {"qzBtn85", {8715, 6075, 615, 615}},
                                                     {"Rect7", {195, 5310, 10440, 555}}};
        QTest::newRow("foreign deed") << "WNUEVAPERCEPCIONEXTRA"
                                      << common + Places{{"edtQZVPcabespro", {2295, 1035, 255, 315}},
                                                         {"qzBtn67", {8265, 2550, 1335, 345}},
                                                         {"qzBtn68", {8265, 3165, 1335, 345}},
                                                         {"qzBtn75", {8265, 3765, 1335, 345}},
                                                         {"Titu1", {3675, 5040, 3525, 240}},
                                                         {"qzBtn82", {8715, 6075, 615, 615}},
                                                         {"Rect7", {930, 5310, 9030, 555}}};
        QTest::newRow("reopened deed") << "WMODFICAPERCEPCION"
                                       << Places{{"edtQZVDecano", {2400, 300, 570, 315}},
                                                 {"edtQZVMescara", {3675, 300, 360, 315}},
                                                 {"edtQZVMesdesc", {4230, 300, 1200, 315}},
                                                 {"edtQZVPcabfecha", {8505, 300, 1200, 315}},
                                                 {"cmbQZVPcabespro", {2325, 1035, 495, 315}},
                                                 {"edtQZVPcabesnro", {4935, 1035, 780, 315}},
                                                 {"edtQZVPcabesano", {6030, 1035, 570, 315}},
                                                 {"chkQZVXbis", {7560, 1080, 315, 240}},
                                                 {"edtQZVPcabesbis", {9240, 1035, 465, 315}},
                                                 {"ctrS13gs", {1035, 2100, 7005, 2190}},
                                                 {"qzBtn70", {8325, 2490, 1335, 345}},
                                                 {"qzBtn71", {8325, 3105, 1335, 345}},
                                                 {"qzBtn72", {8325, 3705, 1335, 345}},
                                                 {"edtQZVXcant", {3120, 4425, 780, 315}},
                                                 {"edtQZVXtotal", {8175, 4395, 1650, 390}},
                                                 {"Titu1", {3705, 4995, 3525, 240}},
                                                 {"Btn_bactividad", {2700, 5355, 510, 510}},
                                                 {"dynQZVPcabpadnro", {3420, 5445, 4590, 315}},
                                                 {"edtQZVPcabpadnom2", {3420, 5445, 4350, 315}},
                                                 {"edtQZVPcabpadcuit", {8385, 5445, 1305, 315}},
                                                 {"Grabo", {4290, 6075, 615, 615}},
                                                 {"Btn_refresh", {4965, 6075, 615, 615}},
                                                 {"Btn_cancel", {5655, 6075, 615, 615}},
                                                 {"qzBtn77", {6345, 6075, 795, 615}},
                                                 {"Rect1", {1695, 210, 3900, 495}},
                                                 {"Rect2", {930, 945, 9030, 495}},
                                                 {"Rect5", {945, 1560, 9030, 3360}},
                                                 {"Rect6", {8280, 1695, 360, 345}},
                                                 {"Rect7", {945, 5325, 9030, 555}},
                                                 {"Rect8", {4140, 6000, 3105, 795}}};
    }
    void controlPlaces() {
        using Places = QList<std::pair<QString, QRect>>;
        QFETCH(QString, panel);
        QFETCH(Places, places);
        const auto px = [](int twips) { return QZ_AXFUN::toPixels(twips); };
        through(
            panel.toLatin1().constData(), [&] { open(panel); },
            [&](QzPanel& p) {
                for (const auto& [name, place] : places) {
                    QWidget* w = p.findChild<QWidget*>(name);
                    QVERIFY2(w, qPrintable(name));
                    const QRect expected(px(place.x()), px(place.y()), px(place.width()), px(place.height()));
                    QVERIFY2(w->geometry() == expected, qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 px")
                                                                       .arg(name)
                                                                       .arg(w->x())
                                                                       .arg(w->y())
                                                                       .arg(w->width())
                                                                       .arg(w->height())));
                }
            },
            After::Close);
    }

    // The taxpayer search button has no tooltip of its own: it shows the caption that stands
    // in for its picture.
    void searchButtonTooltip_data() {
        QTest::addColumn<QString>("panel");
        for (const char* panel : {"WNUEVAPERCEPCION", "WNUEVAPERCEPCIONEXTRA", "WMODFICAPERCEPCION"})
            QTest::newRow(panel) << panel;
    }
    void searchButtonTooltip() {
        QFETCH(QString, panel);
        through(
            panel.toLatin1().constData(), [&] { open(panel); },
            [&](QzPanel& p) {
                auto* search = p.findChild<QPushButton*>(QStringLiteral("Btn_bactividad"));
                QVERIFY(search);
                QCOMPARE(search->toolTip(), search->text());
            },
            After::Close);
    }

    // What the grid of a deed's lines shows of its 39 columns: nine, the header's captions
    // in their order, each drawn whole inside its section, and no cell open to input.
    void theLinesColumnsAsShown() {
        QVERIFY(support::insertDeedHeader(db(), {}));
        addLine(1, 1, "S", 40);
        withModPanel(1, [&](WMODFICAPERCEPCION& p) {
            auto* grid = p.findChild<WorkGrid*>();
            QVERIFY(grid);
            QCOMPARE(grid->horizontalHeader()->count(), int(deed_lines::ColumnCount));
            QStringList drawn, cut;
            for (const support::drawn::HeaderSection& s : support::drawn::headerSections(grid)) {
                drawn << s.drawn;
                if (!s.whole) cut << s.caption + QStringLiteral(" as ") + s.drawn;
            }
            QCOMPARE(drawn, QStringList({"Cód", "Descripción", "Imp Sellado", "Fecha Inst", "Base Imp",
                                         "Alic", "Imp Calc", "Percibe", "Anula"}));
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
            const QAbstractItemModel* m = grid->model();
            QCOMPARE(m->rowCount(), 1);
            for (int c = 0; c < m->columnCount(); ++c)
                QVERIFY2(!(m->flags(m->index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)),
                         qPrintable(QString::number(c)));
        });
    }

    void aReopenedForeignDeedAddsThroughTheForeignPanel() {
        support::DeedHeader h;
        h.pcabEsPro = QStringLiteral("E");
        h.pcabEsNro = 12;
        QVERIFY(support::insertDeedHeader(db(), h));
        withModPanel(
            12,
            [&](WMODFICAPERCEPCION& p) {
                click(&p, "qzBtn70");
                QCOMPARE(called, QStringList({"extra S-0001/E/12/2023/0/0 2023-05-10"}));
            },
            QStringLiteral("E"));
        QCOMPARE(support::rowCount(db(), "PERCABE"), 1);
    }

    // Tab and Enter walk the controls in the panel's order, the locked ones in their places
    // among them: the taxpayer list comes after the grid and its figures, and Enter in the
    // grid moves on to the next control, the locked count of lines.
    void tabOrderOfTheDeedPanels_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("order");
        const QStringList head{"edtQZVDecano", "edtQZVMescara", "edtQZVMesdesc", "edtQZVPcabfecha"};
        const QStringList bis{"edtQZVPcabesbis", "chkQZVXbis"};
        const QStringList taxpayer{"edtQZVXcant", "edtQZVXtotal", "dynQZVPcabpadnro", "edtQZVPcabpadnom2",
                                   "edtQZVPcabpadcuit"};
        QTest::newRow("new deed") << "WNUEVAPERCEPCION"
                                  << head +
                                         QStringList{"cmbQZVPcabespro", "edtQZVPcabesnro",
                                                     "edtQZVPcabesano"} +
                                         bis + QStringList{"ctrS14gs"} + taxpayer +
                                         QStringList{"qzBtn70", "qzBtn71",     "qzBtn78",    "Btn_bactividad",
                                                     "Grabo",   "Btn_refresh", "Btn_cancel", "qzBtn85"};
        QTest::newRow("reopened deed")
            << "WMODFICAPERCEPCION"
            << head + QStringList{"cmbQZVPcabespro", "edtQZVPcabesnro", "edtQZVPcabesano"} + bis +
                   QStringList{"ctrS13gs"} + taxpayer +
                   QStringList{"Btn_cancel",     "qzBtn70", "qzBtn71",     "qzBtn72",
                               "Btn_bactividad", "Grabo",   "Btn_refresh", "qzBtn77"};
        QTest::newRow("foreign deed")
            << "WNUEVAPERCEPCIONEXTRA"
            << head + QStringList{"edtQZVPcabespro", "edtQZVPcabesnro", "edtQZVPcabesano", "ctrS14gs"} +
                   taxpayer + QStringList{"qzBtn67", "qzBtn68",     "qzBtn75",    "Btn_bactividad",
                                          "Grabo",   "Btn_refresh", "Btn_cancel", "qzBtn82"};
    }
    void tabOrderOfTheDeedPanels() {
        QFETCH(QString, panel);
        QFETCH(QStringList, order);
        QVERIFY(support::insertDeedHeader(db(), {}));
        addLine(1, 1, "S", 10);
        const QByteArray name = panel.toLatin1();
        through(
            name.constData(), [&] { open(panel); },
            [&](QzPanel& p) {
                QCOMPARE(tabOrder(&p, order), order);
                auto* grid = p.findChild<WorkGrid*>(order[order.indexOf("edtQZVXcant") - 1]);
                if (panel != QLatin1String("WMODFICAPERCEPCION")) return;
                grid->setFocus(Qt::TabFocusReason);
                grid->setCurrentCell(0, deed_lines::ColCode);
                settle();
                QTest::keyClick(grid, Qt::Key_Return);
                settle();
                QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtQZVXcant"));
            },
            After::Close);
    }

    // A picture of the new-deed panel with lines, for a look at the layout.
    void screenshot() {
        const QString path = qEnvironmentVariable("NOVAL_SCREENSHOT");
        if (path.isEmpty()) QSKIP("NOVAL_SCREENSHOT names the PNG to write");
        nextLines = {{"S", 100, 0}, {"N", 30, 1000}};
        withOwnPanel([&](WNUEVAPERCEPCION& p) {
            typeAndLeave(&p, "edtQZVPcabfecha", "10/05/2023");
            click(&p, "qzBtn70");
            click(&p, "qzBtn70");
            QVERIFY(p.grab().save(path));
        });
    }
};

QTEST_MAIN(TstDeedPanels)
#include "tst_deed_panels.moc"
