// The fields of a panel over a widget-free model, offscreen: leaving a field reads it with
// the field's conversion into the model, shows it again through its picture and runs the
// model's event; an event's refusal is told and the focus goes back; a button reads the
// field being left without its event; an entry pop-up's result is read without it too. A
// field whose model reads its text shows what the reading answered and tells its message.

#include "core/messages.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "ui/runtime/binding_section.h"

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
          fields_(*this, [this]() -> Model& { return model_; },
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

} // namespace

class TstModelSection : public QObject {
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
};

QTEST_MAIN(TstModelSection)
#include "tst_model_section.moc"
