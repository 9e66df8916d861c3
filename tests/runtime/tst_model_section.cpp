// The fields of a panel over a widget-free model, offscreen: leaving a field reads it with
// the field's conversion into the model, shows it again through its picture and runs the
// model's event; an event's refusal is told and the focus goes back; a button reads the
// field being left without its event; an entry pop-up's result is read without it too.

#include "core/messages.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "ui/runtime/model_section.h"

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
    WMODELTEST()
        : QzPanelOf(PanelSetup{.name = "WMODELTEST",
                               .width = 5000,
                               .height = 1600,
                               .controls = {ctl::field("edtN", {1200, 120, 1500, 285}).tab(0),
                                            ctl::field("edtM", {1200, 480, 1500, 285}).tab(1),
                                            ctl::field("edtT", {1200, 840, 1500, 285}).tab(2)}}),
          fields_(*this, [this]() -> Model& { return model_; },
                  {entry(&Model::number, "edtN").length(4).picture("###0;-##0").onExit([](Model& m) {
                       m.events << "N";
                       return QString();
                   }),
                   entry(&Model::amount, "edtM").length(8).decimals(2).picture("####0.00;-###0.00"),
                   entry(&Model::text, "edtT").length(5).upperCase().onExit([](Model& m) {
                       m.events << "T";
                       return m.text == "NO" ? QStringLiteral("Texto rehusado") : QString();
                   })}) {}
    // An entry pop-up's result put into `field`.
    void popupResult(QWidget* field) { readBackField(field); }

    Model model_;
    ModelSection<Model> fields_;
};

// A field whose text the model reads itself: a code, refused while it is "X".
struct CodeModel {
    QString code;
    int reads = 0;
};

class WMODELTEXT : public QzPanelOf<WMODELTEXT> {
public:
    WMODELTEXT()
        : QzPanelOf(PanelSetup{.name = "WMODELTEXT",
                               .width = 5000,
                               .height = 1000,
                               .controls = {ctl::field("edtC", {1200, 120, 1500, 285}).tab(0),
                                            ctl::field("edtO", {1200, 480, 1500, 285}).tab(1)}}),
          fields_(*this, [this]() -> CodeModel& { return model_; },
                  {entry(&CodeModel::code, "edtC").readsText([](CodeModel& m, const QString& text) {
                      ++m.reads;
                      if (text.trimmed() == "X") return Msg::box("Código rehusado"), false;
                      m.code = text.trimmed();
                      return true;
                  })}) {}

    CodeModel model_;
    ModelSection<CodeModel> fields_;
};

} // namespace

class TstModelSection : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    template <class P = WMODELTEST>
    void withPanel(const std::type_identity_t<std::function<void(P&)>>& body,
                   const char* name = "WMODELTEST") {
        support::drive::through(
            name, [] { P::QZObjDsp(); },
            [&](QzPanel& p) {
                support::drive::settle();
                body(static_cast<P&>(p));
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

    // The model reads the text itself: what it reads is shown again; what it refuses (told
    // by the model) stays as typed, keeps the value and takes the focus back.
    void aFieldTheModelReads_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("focus");
        QTest::newRow("read") << "  ab "
                              << "ab"
                              << "ab" << QStringList{} << "edtO";
        QTest::newRow("refused") << " X"
                                 << " X"
                                 << "" << QStringList{"Código rehusado"} << "edtC";
    }
    void aFieldTheModelReads() {
        QFETCH(QString, typed);
        QFETCH(QString, focus);
        withPanel<WMODELTEXT>(
            [&](WMODELTEXT& p) {
                p.findChild<QWidget*>("edtC")->setFocus(Qt::OtherFocusReason);
                support::drive::settle();
                support::drive::typeAndLeave(&p, "edtC", typed);
                support::drive::settle();
                QCOMPARE(p.model_.reads, 1);
                QTEST(support::drive::text(&p, "edtC"), "shown");
                QTEST(p.model_.code, "code");
                QTEST(bench.msgs().texts(), "told");
                QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                         : QString(),
                             focus);
            },
            "WMODELTEXT");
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
};

QTEST_MAIN(TstModelSection)
#include "tst_model_section.moc"
