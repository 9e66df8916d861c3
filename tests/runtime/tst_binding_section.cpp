// The binding section of a panel over a widget-free model, offscreen: leaving a field reads
// it with the field's conversion into the model, shows it again through its picture and runs
// the model's event; an event's refusal is told and the focus goes back; a button reads the
// field being left without its event; an entry pop-up's result is read without it too. A
// field whose model reads its text shows what the reading answered and tells its message.
// A model's event may send the focus on; a choice in a combo box runs its event at once; a
// check box is read as clicked; a model may read a field's typed text at its exit; the
// panel's changed control is read only once the fields were shown, and a reading that
// changes the values says so; shown controls show what the panel computes.

#include "core/messages.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "ui/runtime/binding_section.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

struct Model {
    qint32 number = 0;
    Money amount;
    QString text;
    QStringList events;
};

class WMODELTEST : public QzPanelOf<WMODELTEST> {
public:
    static constexpr const char* kName = "WMODELTEST";
    WMODELTEST()
        : QzPanelOf(PanelSetup{.name = kName,
                               .width = 5000,
                               .height = 1600,
                               .controls = {ctl::field("edtN", {1200, 120, 1500, 285}).tab(0),
                                            ctl::field("edtM", {1200, 480, 1500, 285}).tab(1),
                                            ctl::field("edtT", {1200, 840, 1500, 285}).tab(2)}}),
          fields_(
              *this, [this]() -> Model& { return model_; },
              {.fields = {entry(&Model::number, "edtN").length(4).picture("###0;-##0").onExit([](Model& m) {
                              m.events << "N";
                              return QString();
                          }),
                          entry(&Model::amount, "edtM").length(8).decimals(2).picture("####0.00;-###0.00"),
                          entry(&Model::text, "edtT").length(5).upperCase().onExit([](Model& m) {
                              m.events << "T";
                              return m.text == "NO" ? QStringLiteral("Texto rehusado") : QString();
                          })}}) {}
    // An entry pop-up's result put into `field`.
    void popupResult(QWidget* field) { readBackField(field); }

    Model model_;
    BindingSection<Model> fields_;
};

// A field read by its model's text rule: an empty text is told and accepted, "bad" is
// emptied and refused with a titled message, a number is shown as the model writes it.
struct Coded {
    qint32 value = 0;
    QStringList reads, events;
    QString note; // refused by a rule that tells why while it is "no"
};

TextReading readCode(Coded& m, const QString& text, bool leaving) {
    m.reads << (leaving ? "exit " : "read ") + text;
    if (text.isEmpty()) return {.message = "Ingrese Código", .style = Msg::Information};
    if (text == "bad") return {.message = "Código inválido", .title = "Carga", .refused = true};
    m.value = text.toInt();
    return {.shown = "#" + QString::number(m.value)};
}

class WTEXTRULETEST : public QzPanelOf<WTEXTRULETEST> {
public:
    static constexpr const char* kName = "WTEXTRULETEST";
    WTEXTRULETEST()
        : QzPanelOf(PanelSetup{.name = kName,
                               .width = 5000,
                               .height = 1300,
                               .controls = {ctl::field("edtR", {1200, 120, 1500, 285}).tab(0),
                                            ctl::field("edtS", {1200, 480, 1500, 285}).tab(1),
                                            ctl::field("edtU", {1200, 840, 1500, 285}).tab(2)}}),
          fields_(*this, [this]() -> Coded& { return model_; },
                  {.fields = {entry(&Coded::value, "edtR").readsText(readCode).onExit([](Coded& m) {
                                  m.events << "R";
                                  return QString();
                              }),
                              entry(&Coded::note, "edtU").onExitTelling([](Coded& m) {
                                  m.events << "U";
                                  return m.note != "no" || (Msg::box("Nota rehusada"), false);
                              })}}) {}
    void popupResult(QWidget* field) { readBackField(field); }
    void display() { showVariables(); }

    Coded model_;
    BindingSection<Coded> fields_;
};

// The model's events as steps: a choice, a click, a date read by the model at its exit, an
// event that sends the focus on, a value behind an event of the model's own.
struct Steps {
    qint16 kind = 0;
    qint16 box = 0;
    QzDate date;
    qint32 number = 0;
    Money amount; // behind amountTyped
    QStringList events;
    int changes = 0; // readings that changed the values
    bool operator==(const Steps& o) const {
        return kind == o.kind && box == o.box && date == o.date && number == o.number && amount == o.amount;
    }
    void amountTyped(Money m) { events << "amount", amount = m; }
};

class WSTEPTEST : public QzPanelOf<WSTEPTEST> {
public:
    static constexpr const char* kName = "WSTEPTEST";
    WSTEPTEST()
        : QzPanelOf(PanelSetup{.name = kName,
                               .width = 5000,
                               .height = 2400,
                               .controls = {ctl::combo("cmbK", {1200, 120, 1500, 285}).tab(0),
                                            ctl::checkBox("chkB", {1200, 480, 300, 285}, QString()).tab(1),
                                            ctl::dateField("edtD", {1200, 840, 1500, 285}).tab(2),
                                            ctl::field("edtN", {1200, 1200, 1500, 285}).tab(3),
                                            ctl::field("edtA", {1200, 1560, 1500, 285}).tab(4),
                                            ctl::field("edtShown", {1200, 1920, 1500, 285}).readOnly()}}),
          fields_(*this, [this]() -> Steps& { return model_; },
                  {.fields = {entry(&Steps::kind, "cmbK").onChoice([](Steps& m) {
                                  m.events << "choice " + QString::number(m.kind);
                                  return FieldStep{.focus = "edtN"};
                              }),
                              entry(&Steps::box, "chkB").readAsClicked(),
                              entry(&Steps::date, "edtD").readAtExitBy([](Steps& m, const QString& text) {
                                  m.events << "date " + text;
                                  if (text == "bad") return FieldStep{.refused = true};
                                  m.date = QzDate::fromYmd(2024, 5, 2);
                                  return FieldStep{};
                              }),
                              entry(&Steps::number, "edtN").onExitStep([](Steps& m) {
                                  m.events << "N";
                                  return FieldStep{.focus = m.number == 1 ? "edtD" : ""};
                              }),
                              entry<Steps, Money>(
                                  "edtA", [](const Steps& m) { return m.amount; },
                                  [](Steps& m, const Money& v) { m.amountTyped(v); })
                                  .length(7)
                                  .picture("###0.00;-##0.00")},
                   .shown = {shown("edtShown", [this] { return model_.number * 2; }).picture("#,##0")},
                   .reading = Reading::Focused,
                   .changed = [this] { ++model_.changes; }}) {}

protected:
    void afterLoad() override {
        field_binding::fillCombo(control<QComboBox>("cmbK"), {{1, "Uno"}, {2, "Dos"}});
    }
    void startEvent() override {
        // Set by the start while the panel's first control has the focus: the first refresh
        // must not read the combo box back before it shows the value.
        model_.kind = 2;
        model_.number = 5;
    }

public:
    Steps model_;
    BindingSection<Steps> fields_;
};

} // namespace

class TstBindingSection : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    // Runs `body` on the panel while it is open (the model-section panel unless told).
    template <class Panel = WMODELTEST>
    void withPanel(const std::type_identity_t<std::function<void(Panel&)>>& body) {
        support::drive::through(
            Panel::kName, [] { Panel::QZObjDsp(); },
            [&](QzPanel& p) {
                support::drive::settle();
                body(static_cast<Panel&>(p));
            },
            support::drive::After::Close);
    }

private slots:
    void init() { QVERIFY(bench.begin()); }
    void cleanup() { bench.end(); }

    void leavingAField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("focus");
        QTest::newRow("a number, through its picture") << "edtN"
                                                       << "0042"
                                                       << "42" << QStringList{"N"} << QStringList{} << "edtM";
        QTest::newRow("an amount, cut to its decimals")
            << "edtM"
            << "12.345"
            << "12.34" << QStringList{} << QStringList{} << "edtT";
        QTest::newRow("a text, cut and upper-cased")
            << "edtT"
            << "abcdefg"
            << "ABCDE" << QStringList{"T"} << QStringList{} << "edtN";
        QTest::newRow("a text the model refuses")
            << "edtT"
            << "no"
            << "NO" << QStringList{"T"} << QStringList{"Texto rehusado"} << "edtT";
    }
    void leavingAField() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, focus);
        withPanel([&](WMODELTEST& p) {
            // Standing on the field first: the exit of the field the panel opened on is not the test's.
            p.findChild<QWidget*>(field)->setFocus(Qt::OtherFocusReason);
            support::drive::settle();
            p.model_.events.clear();
            support::drive::typeAndLeave(&p, qPrintable(field), typed);
            support::drive::settle();
            QTEST(support::drive::text(&p, qPrintable(field)), "shown");
            QTEST(p.model_.events, "events");
            QTEST(bench.msgs().texts(), "told");
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                         focus);
        });
    }

    // A button reads the field being left without its event; so does a pop-up's result.
    void readingWithoutTheEvent() {
        withPanel([&](WMODELTEST& p) {
            auto* n = p.findChild<QLineEdit*>("edtN");
            n->setFocus(Qt::OtherFocusReason);
            n->setText("7");
            p.fields_.readFocused();
            QCOMPARE(p.model_.number, 7);
            n->setText("0008");
            p.popupResult(n);
            QCOMPARE(p.model_.number, 8);
            QCOMPARE(n->text(), QString("8"));
            QCOMPARE(p.model_.events, QStringList());
        });
    }

    void leavingAFieldReadByItsModel_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("told"); // text|style|title, no title for the application's
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("focus");
        QTest::newRow("read and shown as the model writes it")
            << "0042"
            << "#42" << QString() << QStringList{"R"} << "edtS";
        QTest::newRow("empty: told, and the focus moves on")
            << ""
            << "" << QString("Ingrese Código|%1|").arg(Msg::Information) << QStringList{"R"} << "edtS";
        QTest::newRow("refused: emptied, told with its title, the focus back")
            << "bad"
            << "" << QString("Código inválido|%1|Carga").arg(Msg::OkOnly) << QStringList{} << "edtR";
    }
    void leavingAFieldReadByItsModel() {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QString, focus);
        withPanel<WTEXTRULETEST>([&](WTEXTRULETEST& p) {
            // The member is 0, yet the field shows what its reading answered: nothing yet.
            QCOMPARE(support::drive::text(&p, "edtR"), QString());
            p.findChild<QWidget*>("edtR")->setFocus(Qt::OtherFocusReason);
            support::drive::settle();
            support::drive::typeAndLeave(&p, "edtR", typed);
            support::drive::settle();
            QTEST(support::drive::text(&p, "edtR"), "shown");
            QCOMPARE(p.model_.reads, QStringList{"exit " + typed});
            QTEST(p.model_.events, "events");
            QStringList shown;
            for (const Msg::Scripted::Shown& m : bench.msgs().shown)
                shown << QString("%1|%2|%3")
                             .arg(m.text)
                             .arg(m.style)
                             .arg(m.title == Msg::appTitle() ? "" : m.title);
            QCOMPARE(shown, told.isEmpty() ? QStringList() : QStringList{told});
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                         focus);
            // The display step shows the last reading again, not the member.
            p.display();
            QTEST(support::drive::text(&p, "edtR"), "shown");
        });
    }

    // A rule that tells its own refusal: told once, by the rule, and the focus goes back.
    void anExitRuleThatTellsItsRefusal_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("focus");
        QTest::newRow("accepted") << "si" << QStringList{} << "edtR";
        QTest::newRow("refused") << "no" << QStringList{"Nota rehusada"} << "edtU";
    }
    void anExitRuleThatTellsItsRefusal() {
        QFETCH(QString, typed);
        QFETCH(QString, focus);
        withPanel<WTEXTRULETEST>([&](WTEXTRULETEST& p) {
            p.findChild<QWidget*>("edtU")->setFocus(Qt::OtherFocusReason);
            support::drive::settle();
            p.model_.events.clear();
            bench.msgs().clear();
            support::drive::typeAndLeave(&p, "edtU", typed);
            support::drive::settle();
            QCOMPARE(p.model_.events, QStringList{"U"});
            QTEST(bench.msgs().texts(), "told");
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                         focus);
        });
    }

    // A pop-up's result and a save's read in place go through the rule as no exit.
    void aFieldReadByItsModelWithoutLeaving() {
        withPanel<WTEXTRULETEST>([&](WTEXTRULETEST& p) {
            auto* r = p.findChild<QLineEdit*>("edtR");
            r->setFocus(Qt::OtherFocusReason);
            r->setText("7");
            p.fields_.readFocused();
            r->setText("8");
            p.popupResult(r);
            QCOMPARE(p.model_.reads, (QStringList{"read 7", "read 8"}));
            QCOMPARE(r->text(), QString("#8"));
            QCOMPARE(p.model_.events, QStringList());
            // A save that reads the field as leaving it runs its exit.
            r->setText("9");
            QVERIFY(p.fields_.leaveFocused());
            QCOMPARE(p.model_.reads.last(), QString("exit 9"));
            QCOMPARE(p.model_.events, QStringList{"R"});
            QCOMPARE(p.model_.value, 9);
        });
    }

    // The values the start set are shown, not read back from fields never shown; the shown
    // control shows what the panel computes.
    void theStartsValuesAreShownNotRead() {
        withPanel<WSTEPTEST>([&](WSTEPTEST& p) {
            QCOMPARE(p.model_.kind, 2);
            QCOMPARE(p.findChild<QComboBox*>("cmbK")->currentText(), QString("Dos"));
            QCOMPARE(p.model_.number, 5);
            QCOMPARE(support::drive::text(&p, "edtN"), QString("5"));
            QCOMPARE(support::drive::text(&p, "edtShown"), QString("10"));
            QCOMPARE(p.model_.changes, 0);
        });
    }

    // Choosing an entry reads it and runs its event at once, the focus sent on; a click reads
    // the check box with no event.
    void aChoiceAndAClickAreReadAtOnce() {
        withPanel<WSTEPTEST>([&](WSTEPTEST& p) {
            auto* combo = p.findChild<QComboBox*>("cmbK");
            combo->setFocus(Qt::OtherFocusReason);
            support::drive::settle();
            p.model_.events.clear();
            combo->setCurrentIndex(0);
            emit combo->activated(0);
            QCOMPARE(p.model_.kind, 1);
            QCOMPARE(p.model_.events, QStringList{"choice 1"});
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("edtN"));
            combo->setFocus(Qt::OtherFocusReason);
            support::drive::settle();
            p.model_.events.clear();
            combo->setCurrentIndex(1);
            emit combo->activated(1);
            QCOMPARE(p.model_.kind, 2);
            QCOMPARE(p.model_.events, QStringList{"choice 2"});
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("edtN"));
            p.model_.events.clear();
            QTest::mouseClick(p.findChild<QCheckBox*>("chkB"), Qt::LeftButton);
            QCOMPARE(p.model_.box, 1);
            QCOMPARE(p.model_.events, QStringList{"N"}); // the exit of the field left, no more
        });
    }

    // An event that sends the focus on; a field whose text the model reads at its exit: the
    // model's rule alone runs there, and a read in place keeps a date that does not read,
    // untold, with its text.
    void theModelsStepsAtAnExit() {
        withPanel<WSTEPTEST>([&](WSTEPTEST& p) {
            support::drive::settle();
            p.model_.events.clear();
            support::drive::typeAndLeave(&p, "edtN", "1");
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("edtD"));
            QCOMPARE(p.model_.events, QStringList{"N"});
            auto* d = p.findChild<QLineEdit*>("edtD");
            d->setText("31/02/2024");
            p.fields_.readFocused();
            QCOMPARE(d->text(), QString("31/02/2024"));
            QVERIFY(p.model_.date.isEmpty());
            support::drive::typeAndLeave(&p, "edtD", "bad");
            support::drive::settle();
            QCOMPARE(p.model_.events, (QStringList{"N", "date bad"}));
            QCOMPARE(bench.msgs().texts(), QStringList());
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("edtD"));
            support::drive::typeAndLeave(&p, "edtD", "02/05/2024");
            support::drive::settle();
            QCOMPARE(p.model_.events.last(), QString("date 02/05/2024"));
            QCOMPARE(p.model_.date, QzDate::fromYmd(2024, 5, 2));
        });
    }

    // A value behind the model's own event: read through it; a reading that changes the
    // values says so, one that does not keeps quiet.
    void aValueBehindAnEventAndTheChangesOfReadings() {
        withPanel<WSTEPTEST>([&](WSTEPTEST& p) {
            auto* a = p.findChild<QLineEdit*>("edtA");
            a->setFocus(Qt::OtherFocusReason);
            support::drive::settle();
            p.model_.events.clear();
            a->setText("12.5");
            p.fields_.readFocused();
            QCOMPARE(p.model_.amount, Money::fromRaw(125000));
            QCOMPARE(p.model_.events, QStringList{"amount"});
            QCOMPARE(a->text(), QString("12.50"));
            QCOMPARE(p.model_.changes, 1);
            p.fields_.readFocused();
            QCOMPARE(p.model_.changes, 1);
        });
    }
};

QTEST_MAIN(TstBindingSection)
#include "tst_binding_section.moc"
