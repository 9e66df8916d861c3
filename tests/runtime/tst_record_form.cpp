// The record form base on a test panel over the taxpayer table, offscreen: the record read
// into its fields, the entry conversions and checks at each field exit, a save refused with
// the fields' messages and "No Graba!", a save through the panel's procedure, the
// leave-without-saving question on every way of closing, the bounded wait for a record
// another user holds, and a record form holding a grid of lines.

#include "core/beep.h"
#include "core/cuit.h"
#include "core/messages.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "data/write_step.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/list_section.h"
#include "ui/runtime/main_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

namespace {

// The defaulted comparison covers all six members in declaration order, `since` included, though
// only five of them are read from or written to the table.
struct TaxpayerRecord {
    qint16 number = 0; // PadronNro, the key: the panel's argument
    QString name;      // PadronNomCont
    qint16 kind = 0;   // PadronTipo
    Cuit cuit;         // PadronCuitCont
    qint32 door = 0;   // PadronPuertaCont
    QzDate since;      // a variable of the form only
    bool operator==(const TaxpayerRecord&) const = default;
};

// Tab orders 0 to 6 set the order a Tab field exit moves through: name, kind, CUIT, door, date,
// then the two buttons. The combo's entries pair stored values with shown text, so a record kind
// of 1 shows "CUIT", and choosing index 1 stores 2, as aSoundSave checks.
ControlTable taxpayerControls() {
    using namespace ctl;
    return {
        field("edtName", {1200, 120, 3000, 285}).tab(0),
        combo("cmbKind", {1200, 480, 1500, 285}).tab(1).entries({{1, "CUIT"}, {2, "CUIL"}, {3, "CDI"}}),
        numberField("edtCuit", {1200, 840, 1800, 285}).tab(2),
        numberField("edtDoor", {1200, 1200, 900, 285}).tab(3),
        field("edtSince", {1200, 1560, 1200, 285}).tab(4),
        button("Btn_graba", {4500, 120, 900, 400}, "Grabar").tab(5),
        pictureButton("Btn_cancel", {4500, 600, 900, 400}, ".\\Cancelar2.jpg", "Cancelar").tab(6).cancel(),
    };
}

// The taxpayer form of the test: modal, opened on a taxpayer number.
class WTESTFORM : public RecordFormOf<WTESTFORM, TaxpayerRecord, qint16> {
public:
    // Static so it outlives the form. The discard callback appends the record's name, and tests
    // read it after the form has closed; init clears it.
    static inline QStringList discarded;
    // Read only when the constructor builds its BindingSetup, so a test must set it before
    // QZObjDsp opens the form. init resets it because leavingAsTheSetupSays changes it.
    static inline Leaving leavingMode = Leaving::AskWhileUnsaved;
    using R = TaxpayerRecord;

    // The entries bind record members to control names. Their conversions and checks decide what
    // fieldExit sees, for example door typed "123456" is clamped to 5 digits (99999) with a beep,
    // then refused by the 0 to 9999 range.
    WTESTFORM()
        : RecordFormOf(
              PanelSetup{.name = "WTESTFORM", .width = 6000, .height = 2400, .controls = taxpayerControls()},
              BindingSetup<R>{
                  .fields =
                      {entry(&R::name, "edtName").length(40).upperCase().required("Debe Ingresar el Nombre!"),
                       entry(&R::kind, "cmbKind"),
                       entry(&R::cuit, "edtCuit")
                           .length(11)
                           .decimals(0)
                           .picture("##########0")
                           .check([](const R& r) {
                               // An empty string passes and any other text is the refusal message.
                               // A CUIT equal to the default `Cuit()` fails, so a typed 0 is
                               // refused, but the test data shows this message comes at save time,
                               // not at field exit.
                               return r.cuit > Cuit() ? QString() : QStringLiteral("Debe Ingresar el CUIT!");
                           }),
                       entry(&R::door, "edtDoor")
                           .length(5)
                           .range(Money(), Money::fromInt(9999), "Número de puerta fuera de rango"),
                       entry(&R::since, "edtSince")},
                  .saveButton = "Btn_graba",
                  .save = [this](R& r) { return store(r); },
                  .discard = [](R& r) { discarded << r.name; },
                  .leaving = leavingMode}) {}

    using RecordFormOf::form;

protected:
    // Loads the taxpayer named by the panel's argument through the IPADRON index. The key is set
    // before the lookup, so a number not in the table, such as 7, leaves default fields and is
    // later stored as a new row. `since` is never read.
    void startEvent() override {
        R& r = form().record();
        r.number = arg<0>();
        db::Cursor c(db::appDb(), "PADRON", "IPADRON");
        if (!c.find({arg<0>()})) return;
        r.name = c.text("PadronNomCont");
        r.kind = c.int16("PadronTipo");
        r.cuit = c.cuit("PadronCuitCont");
        r.door = c.int32("PadronPuertaCont");
    }

private:
    // The save procedure of the test: the taxpayer's row, added when it is new, in one write
    // step; an update waits (bounded, with the interface alive) while another user holds the
    // database, and tells the user when the wait ends without it.
    bool store(R& r) {
        // A fresh cursor each save, so `find` also positions it on the existing row that `edit`
        // then changes.
        db::Cursor c(db::appDb(), "PADRON", "IPADRON");
        // Whether the row exists is decided once, before the write step, and picks both the
        // add-or-edit branch and the lock wait mode.
        const bool adding = !c.find({r.number});
        // Every column is set inside the step function, which returns a WriteState: done when
        // `update` succeeds, otherwise one built from the cursor's error.
        const db::WriteState state = db::runWriteStep(
            c.database(),
            [&](db::Database&) {
                if (adding) {
                    // A new row needs its key column set; an existing row keeps its key.
                    c.addNew();
                    c.set("PadronNro", int(r.number));
                } else if (!c.edit()) {
                    return db::WriteState::from(c.error());
                }
                c.set("PadronNomCont", r.name);
                c.set("PadronTipo", int(r.kind));
                c.set("PadronCuitCont", r.cuit);
                c.set("PadronPuertaCont", int(r.door));
                return c.update() ? db::WriteState::done() : db::WriteState::from(c.error());
            },
            adding ? db::LockWait::Once : db::LockWait::Retry);
        // Called on every outcome; after a successful save the tests see no message at all.
        db::reportWriteFailure(state);
        // False keeps the form open and dirty, as the held-record test checks; true lets the form
        // close.
        return state.ok();
    }
};

// Null when no WTESTFORM panel is loaded, which tests use to tell whether the form closed. The
// cast relies on the panel of that name being a WTESTFORM.
WTESTFORM* form() {
    return static_cast<WTESTFORM*>(QzPanel::loadedPanel(QStringLiteral("WTESTFORM")));
}

// Searches the open form's children by object name, so it needs the form loaded; QLineEdit is the
// default type.
template <class W = QLineEdit> W* widget(const char* name) {
    return form()->findChild<W*>(QString::fromLatin1(name));
}

// Types `text` into a field and leaves it with Tab, as the user does.
void typeAndLeave(const char* name, const QString& text) {
    // Focusing first and clearing makes the typed text replace the shown value; the Tab is what
    // runs the field's exit conversion and checks.
    auto* edit = widget(name);
    edit->setFocus(Qt::OtherFocusReason);
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Closes the open form the way `how` names.
void closeForm(const QString& how, QWidget& mainWindow) {
    // The four names match the `how` values in the leaving tests; any other name closes the main
    // window.
    if (how == "cancel button") {
        widget<QPushButton>("Btn_cancel")->click();
    } else if (how == "Esc") {
        // Esc goes to the name field; the cancel setting on Btn_cancel is what the "Esc pressing
        // the cancel button" row relies on.
        QTest::keyClick(widget("edtName"), Qt::Key_Escape);
    } else if (how == "close box") {
        // Closing the MDI subwindow is the close box path.
        form()->subWindow()->close();
    } else {
        mainWindow.close();
    }
}

// Opens the form on `number` and runs `body` while it is open.
void withForm(qint16 number, const std::function<void()>& body) {
    // After::Close closes the form once `body` returns, so `body` need not close it itself.
    support::drive::through(
        "WTESTFORM", [&] { WTESTFORM::QZObjDsp(number); }, [&](QzPanel&) { body(); },
        support::drive::After::Close);
}

// A deed header with its lines: a record form that holds a grid of the deed's lines.
struct HeaderRecord {
    QString name; // PCabPadNom
    bool operator==(const HeaderRecord&) const = default;
};
struct LineRow {
    qint16 line = 0;     // PDetNro
    QString agent;       // MaeAgente
    qint32 number = 0;   // PCabEsNro
    QString description; // PDetOperaDesc
    Money tax;           // PDetImpSel
};

// No key type argument, so QZObjDsp takes no number here.
class WTESTDEED : public RecordFormOf<WTESTDEED, HeaderRecord> {
public:
    // Static for the same reason as `discarded`: the action's run function has no form to reach,
    // and the test reads this after closing.
    static inline QStringList removed;
    WTESTDEED()
        : RecordFormOf(
              PanelSetup{.name = "WTESTDEED",
                         .width = 8000,
                         .height = 4000,
                         .controls = {ctl::field("edtName", {120, 120, 3000, 285}).tab(0),
                                      ctl::grid("ctrLines", {120, 600, 7000, 2500}).tab(1),
                                      ctl::button("Btn_borra", {120, 3300, 900, 400}, "Borra")}},
              BindingSetup<HeaderRecord>{.fields = {entry(&HeaderRecord::name, "edtName").length(40)},
                                         .leaving = Leaving::AskWhileUnsaved}),
          lines_(
              *this,
              ListSetup<LineRow>{
                  .grid = "ctrLines",
                  .columns =
                      {column(&LineRow::line, "PDetNro", "Línea", 600).length(4),
                       column(&LineRow::agent, "MaeAgente", "Agente", 0).length(10),
                       column(&LineRow::number, "PCabEsNro", "Escritura", 0).length(6),
                       column(&LineRow::description, "PDetOperaDesc", "Operación", 3000).length(40).trimmed(),
                       column(&LineRow::tax, "PDetImpSel", "Sellado", 1200).length(15)},
                  .walk = CursorWalk<LineRow>{.table = "PERDETA",
                                              .index = "IPERDETA",
                                              .passes = [](const LineRow& l) { return l.number == 1; }},
                  .actions = {{.button = "Btn_borra",
                               .question = "Borra la Línea?",
                               .reload = Reload::KeepPlace,
                               .run = [](LineRow& l) {
                                   // The row's line number records which row the action ran on;
                                   // true reports the action succeeded so the list reloads,
                                   // keeping its place.
                                   removed << QString::number(l.line);
                                   return true;
                               }}}}) {}
    using RecordFormOf::form;
    // Gives tests the list section for row counts and the grid.
    ListSection<LineRow>& lines() { return lines_; }

protected:
    // Looks up one fixed header key and fills only the name; if no header is found the name stays
    // empty.
    void startEvent() override {
        db::Cursor c(db::appDb(), "PERCABE", "IPERCABE");
        if (c.find({"S-0001", "A", 1, 2023, 0, 0})) form().record().name = c.text("PCabPadNom");
    }

private:
    // Declared after the base, so it is constructed after the RecordFormOf base, which its
    // constructor receives as `*this`.
    ListSection<LineRow> lines_;
};

} // namespace

class TstRecordForm : public QObject {
    Q_OBJECT
    support::PanelBench bench;
    // Set in init from the bench; each test reads shown messages and queues answers through it.
    Msg::Scripted* msgs = nullptr;

    db::Database& db() { return bench.db(); }
    QString storedName(int number) {
        db::Cursor c(db(), "PADRON", "IPADRON");
        return c.find({number}) ? c.text("PadronNomCont") : QStringLiteral("<none>");
    }

private slots:
    // The bench must begin before its messages and database are used. The inserted default
    // taxpayer is number 1, "CONTRIBUYENTE DE PRUEBA", which every test opens.
    void init() {
        QVERIFY(bench.begin());
        msgs = &bench.msgs();
        WTESTFORM::discarded.clear();
        WTESTFORM::leavingMode = Leaving::AskWhileUnsaved;
        Beep::resetCount();
        QVERIFY(support::insertTaxpayer(db(), {}));
    }
    void cleanup() {
        bench.end();
        // Restores the 30000 ms limit that the held-record test lowers to 300, so later tests are
        // unaffected.
        qz_stdfu_mod::setEditRetryLimitMs(30000);
    }

    void theRecordIsShownInItsFields() {
        withForm(1, [] {
            QCOMPARE(widget("edtName")->text(), QString("CONTRIBUYENTE DE PRUEBA"));
            QCOMPARE(widget<QComboBox>("cmbKind")->currentText(), QString("CUIT"));
            QCOMPARE(widget("edtCuit")->text(), QString("20987654326"));
            QCOMPARE(widget("edtDoor")->text(), QString("0"));
            QCOMPARE(widget("edtSince")->text(), QString()); // the empty date shows blank
            // Loading the record in startEvent must not count as a change.
            QVERIFY(!form()->form().isDirty());
        });
    }

    // Each row gives the field, the keys typed, the text shown after Tab, the one expected message
    // (empty for none) and the beep count.
    void fieldExit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        QTest::newRow("text upper-cased") << "edtName"
                                          << "perez juan"
                                          << "PEREZ JUAN"
                                          << "" << 0;
        QTest::newRow("whole number") << "edtDoor"
                                      << "1234"
                                      << "1234"
                                      << "" << 0;
        QTest::newRow("beyond the field's size: clamped with a beep, then out of range")
            << "edtDoor"
            << "123456"
            << "99999"
            << "Número de puerta fuera de rango" << 1;
        // A "-" alone reads as 0 with no message, since the CUIT check waits for saving.
        QTest::newRow("no number reads as 0") << "edtCuit"
                                              << "-"
                                              << "0"
                                              << "" << 0;
        // A two-digit year is widened to four digits and day and month get leading zeros.
        QTest::newRow("two-digit year") << "edtSince"
                                        << "5/6/23"
                                        << "05/06/2023"
                                        << "" << 0;
        // An impossible date keeps its typed text and reports "Fecha inválida" with no beep.
        QTest::newRow("a date that does not read: told, kept for mending") << "edtSince"
                                                                           << "31/02/2023"
                                                                           << "31/02/2023"
                                                                           << "Fecha inválida" << 0;
    }
    void fieldExit() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        withForm(1, [&] {
            const QByteArray name = field.toLatin1();
            typeAndLeave(name.constData(), typed);
            QCOMPARE(widget(name.constData())->text(), shown);
            // Either no message or exactly the one expected.
            QCOMPARE(msgs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
            QCOMPARE(Beep::count(), beeps);
            // A refused field takes the focus back.
            QApplication::processEvents();
            // Focus is checked only for refused rows, after events run, since the refocus is
            // queued.
            if (!message.isEmpty()) QCOMPARE(QApplication::focusWidget(), widget(name.constData()));
            // Every row leaves the form dirty, refused entries included.
            QVERIFY(form()->form().isDirty());
        });
    }

    // Blanking the name and zeroing the CUIT makes two fields fail, so the save reports both in
    // field order and then "No Graba!".
    void aRefusedSaveTellsEveryFieldAndStoresNothing() {
        withForm(1, [this] {
            typeAndLeave("edtName", "");
            typeAndLeave("edtCuit", "0");
            widget<QPushButton>("Btn_graba")->click();
            QCOMPARE(msgs->texts(),
                     QStringList({"Debe Ingresar el Nombre!", "Debe Ingresar el CUIT!", "No Graba!"}));
            QCOMPARE(msgs->shown[2].style, int(Msg::OkOnly | Msg::Information));
            QVERIFY(form() && form()->isOpen());
            QApplication::processEvents();
            // Focus returns to the first refused field.
            QCOMPARE(QApplication::focusWidget(), widget("edtName"));
        });
        QCOMPARE(storedName(1), QString("CONTRIBUYENTE DE PRUEBA"));
    }

    void aSoundSaveStoresThroughTheProcedureAndCloses() {
        // Number 7 is absent, so store takes the adding path with LockWait::Once.
        qint16 number = 7; // a new taxpayer
        support::drive::through(
            "WTESTFORM", [&] { WTESTFORM::QZObjDsp(number); },
            [](QzPanel&) {
                typeAndLeave("edtName", "nuevo contribuyente");
                widget<QComboBox>("cmbKind")->setCurrentIndex(1);
                auto* cuit = widget("edtCuit");
                cuit->setFocus(Qt::OtherFocusReason);
                QTest::keyClicks(cuit, "20111111112");
                // Saving reads the field being left first.
                widget<QPushButton>("Btn_graba")->click();
            });
        // A successful save closes the form without a leaving question.
        QVERIFY(!form());
        QVERIFY(msgs->shown.isEmpty()); // no question: the record was saved
        db::Cursor c(db(), "PADRON", "IPADRON");
        QVERIFY(c.find({7}));
        QCOMPARE(c.text("PadronNomCont"), QString("NUEVO CONTRIBUYENTE"));
        // Combo index 1 maps to stored kind 2 ("CUIL").
        QCOMPARE(c.int16("PadronTipo"), qint16(2));
        QCOMPARE(c.cuit("PadronCuitCont"), Cuit(20111111112LL));
    }

    // Four ways of closing times three cases make twelve rows; an answer of 0 queues nothing,
    // because no question is expected.
    void leaving_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        for (const char* how : {"cancel button", "Esc", "close box", "main window"}) {
            QTest::addRow("%s, unchanged: no question", how) << how << false << 0 << true;
            QTest::addRow("%s, changed, No: stays", how) << how << true << int(Msg::No) << false;
            QTest::addRow("%s, changed, Yes: leaves", how) << how << true << int(Msg::Yes) << true;
        }
    }
    void leaving() {
        QFETCH(QString, how);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        // Only rows that expect the question queue a scripted answer.
        if (answer) msgs->answer(answer);
        bool stillOpen = false;
        qint16 number = 1;
        support::drive::through(
            "WTESTFORM", [&] { WTESTFORM::QZObjDsp(number); },
            [&](QzPanel&) {
                if (changed) typeAndLeave("edtName", "otro nombre");
                closeForm(how, bench.main());
                // Closing the main window hides it only when the form actually let go.
                if (how == "main window") QCOMPARE(bench.main().isVisible(), !closed);
                stillOpen = form() != nullptr;
                if (changed) {
                    QCOMPARE(msgs->texts(), QStringList({"Esta seguro de Salir sin Grabar?"}));
                    QCOMPARE(msgs->shown[0].style, int(Msg::YesNo | Msg::Question | Msg::DefaultButton2));
                } else {
                    QVERIFY(msgs->shown.isEmpty());
                }
                // When No kept the form, marking it saved lets the unload close it without asking
                // again.
                if (form()) {
                    QCOMPARE(widget("edtName")->text(), QString("OTRO NOMBRE")); // the values stay
                    form()->form().markSaved();
                    form()->unload(CloseReason::User);
                }
            });
        QCOMPARE(!stillOpen, closed);
        // The discard callback runs only when a changed record is left, and receives the already
        // upper-cased name.
        QCOMPARE(WTESTFORM::discarded, changed && closed ? QStringList{"OTRO NOMBRE"} : QStringList());
        QCOMPARE(storedName(1), QString("CONTRIBUYENTE DE PRUEBA"));
        // The main-window rows hide it, so it is shown again for the next row.
        bench.main().show();
    }

    // A form's setup may say otherwise: no way of closing asks (the form closes storing
    // nothing), or the cancel button asks every time, changed or not, while the close box
    // and the main window closing close at once. Asked, No keeps the form as it is.
    void leavingAsTheSetupSays_data() {
        QTest::addColumn<int>("leaving");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("asked");
        // CloseAtOnce rows expect no question even though the record changed; CancelAsks asks only
        // on the cancel path, Esc included.
        const int atOnce = int(Leaving::CloseAtOnce), cancelAsks = int(Leaving::CancelAsks);
        for (const char* how : {"cancel button", "Esc", "close box", "main window"})
            QTest::addRow("at once: %s, changed", how) << atOnce << how << true << false;
        QTest::newRow("cancel asks: untouched") << cancelAsks << "cancel button" << false << true;
        QTest::newRow("cancel asks: changed") << cancelAsks << "cancel button" << true << true;
        QTest::newRow("cancel asks: Esc pressing the cancel button") << cancelAsks << "Esc" << true << true;
        QTest::newRow("cancel asks: close box") << cancelAsks << "close box" << true << false;
        QTest::newRow("cancel asks: main window") << cancelAsks << "main window" << true << false;
    }
    void leavingAsTheSetupSays() {
        QFETCH(int, leaving);
        QFETCH(QString, how);
        QFETCH(bool, changed);
        QFETCH(bool, asked);
        WTESTFORM::leavingMode = Leaving(leaving);
        // No is always queued; rows that are not asked leave it unused.
        msgs->answer(Msg::No);
        bool stayed = false;
        support::drive::through(
            "WTESTFORM",
            [] {
                qint16 number = 1;
                WTESTFORM::QZObjDsp(number);
            },
            [&](QzPanel&) {
                if (changed) typeAndLeave("edtName", "otro nombre");
                closeForm(how, bench.main());
                stayed = form() != nullptr;
                QCOMPARE(msgs->texts(),
                         asked ? QStringList{"Esta seguro de Salir sin Grabar?"} : QStringList());
                // Closes a form that stayed without another question, so the driver can finish.
                if (form()) form()->unloadWithoutQuestion(CloseReason::User);
            });
        bench.main().show();
        QCOMPARE(stayed, asked);
        // No row runs the discard callback: at-once closing and a No answer both skip it.
        QVERIFY(WTESTFORM::discarded.isEmpty());
        QCOMPARE(storedName(1), QString("CONTRIBUYENTE DE PRUEBA"));
    }

    // Another user holds the database for writing: the save waits a bounded time with the
    // interface alive, tells the user, stores nothing and leaves the form open; once the
    // other user is done, the same save goes through.
    void aRecordHeldByAnotherUserIsWaitedForWithABound() {
        // A short bound keeps the wait quick in the test.
        qz_stdfu_mod::setEditRetryLimitMs(300);
        auto other = bench.data().openSecondConnection();
        // An open transaction on a second connection holds the database for writing until rolled
        // back.
        auto hold = std::make_unique<db::Transaction>(*other);
        QVERIFY(hold->ok());
        qint16 number = 1;
        support::drive::through(
            "WTESTFORM", [&] { WTESTFORM::QZObjDsp(number); },
            [&](QzPanel&) {
                typeAndLeave("edtName", "cambiado");
                widget<QPushButton>("Btn_graba")->click();
                QCOMPARE(msgs->texts(), QStringList({qz_stdfu_mod::recordHeldMessage()}));
                QVERIFY(form() && form()->isOpen());
                QVERIFY(form()->form().isDirty());
                QCOMPARE(storedName(1), QString("CONTRIBUYENTE DE PRUEBA"));
                // Releasing the hold lets the second click's save go through and close the form.
                hold->rollback();
                widget<QPushButton>("Btn_graba")->click();
            });
        QVERIFY(!form());
        QCOMPARE(storedName(1), QString("CAMBIADO"));
    }

    // An entry panel: a record form with a grid of lines bound to a work table, its
    // actions and reloads from the list section, the record's question on leaving.
    void aRecordFormHoldsAGridOfLines() {
        // Three lines are inserted, numbered 1 to 3, and the test expects all three to pass the
        // list's filter.
        QVERIFY(support::insertDeedHeader(db(), {}));
        for (int n : {1, 2, 3}) {
            support::DeedLine l;
            l.pdetNro = n;
            l.pdetOperaDesc = QStringLiteral("OPERACION %1").arg(n);
            QVERIFY(support::insertDeedLine(db(), l));
        }
        WTESTDEED::removed.clear();
        // Two Yes answers: the first for "Borra la Línea?", the second for the leaving question.
        msgs->answer(Msg::Yes);
        msgs->answer(Msg::Yes);
        support::drive::through(
            "WTESTDEED", [] { WTESTDEED::QZObjDsp(); },
            [](QzPanel& panel) {
                auto* p = static_cast<WTESTDEED*>(&panel);
                QCOMPARE(p->lines().rowCount(), 3);
                auto* grid = p->lines().grid();
                // Row 1, column 3 is the second line's description.
                QCOMPARE(grid->model()->index(1, 3).data().toString(), QString("OPERACION 2"));
                grid->setCurrentCell(1, 0);
                p->findChild<QPushButton*>("Btn_borra")->click();
                QCOMPARE(WTESTDEED::removed, QStringList{"2"});
                QCOMPARE(grid->currentRowIndex(), 1); // the place kept across the reload
                auto* name = p->findChild<QLineEdit*>("edtName");
                // Changing the header name makes the record dirty, so unloading asks the leaving
                // question.
                name->setText("OTRO");
                p->unload(CloseReason::User);
            });
        QCOMPARE(msgs->texts(), QStringList({"Borra la Línea?", "Esta seguro de Salir sin Grabar?"}));
    }

    // A picture of the form, for a look at the layout.
    void screenshot() {
        // The test runs only when this variable names the PNG to write.
        const QString path = qEnvironmentVariable("NOVAL_SCREENSHOT");
        if (path.isEmpty()) QSKIP("NOVAL_SCREENSHOT names the PNG to write");
        withForm(1, [&] {
            // The typed date shows widened, as in the fieldExit two-digit-year row.
            typeAndLeave("edtSince", "5/6/23");
            QVERIFY(form()->grab().save(path));
        });
    }
};

// Creates the application object the widgets and key clicks need, then runs every private slot as
// a test.
QTEST_MAIN(TstRecordForm)
#include "tst_record_form.moc"
