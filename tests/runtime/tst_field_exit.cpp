// The one rule for leaving an entry field, on a test panel of three fields, offscreen:
// which focus changes are exits; what each verdict does with the message and the focus;
// and the options on which the record form and the operation entry differ: whether the
// fields the focus passes on its way to where the section sends it are left, exits while
// the panel waits for a panel it called, and exits run under the handler guard.

#include "core/messages.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "ui/runtime/field_exit.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// The verdicts the test section gives, by field.
enum class Answer { Accept, Refuse, RefuseSilently, MoveToC };

// Writes every exit down and answers with the verdict the test set for the field.
class ScriptedExits : public FieldExitSection {
public:
    static inline ExitOptions options;
    QStringList exits;
    QHash<QString, Answer> answers;

    explicit ScriptedExits(QzPanel& panel) : FieldExitSection(panel, options) {}

    void runGuarded(const std::function<void()>& body) { guarded(body); }
    void waiting(bool on) { setWaiting(on); }
    void quietly(const std::function<void()>& body) {
        Quiet quiet(*this);
        body();
    }

protected:
    void afterLoad() override {
        for (const char* name : {"edtA", "edtB", "edtC"})
            watchField(panel().findChild<QWidget*>(QString::fromLatin1(name)));
    }
    ExitVerdict fieldLeft(QWidget* field) override {
        exits << field->objectName();
        switch (answers.value(field->objectName(), Answer::Accept)) {
        case Answer::Refuse:
            return ExitVerdict::refused(field->objectName() + QStringLiteral(" rehusado"));
        case Answer::RefuseSilently:
            return ExitVerdict::refused();
        case Answer::MoveToC:
            return ExitVerdict::movedOn(panel().findChild<QWidget*>(QStringLiteral("edtC")));
        case Answer::Accept:
            break;
        }
        return ExitVerdict::accepted();
    }
};

class WEXITTEST : public QzPanelOf<WEXITTEST> {
public:
    WEXITTEST()
        : QzPanelOf(PanelSetup{.name = "WEXITTEST",
                               .width = 5000,
                               .height = 1600,
                               .controls = {ctl::field("edtA", {1200, 120, 1500, 285}).tab(0),
                                            ctl::field("edtB", {1200, 480, 1500, 285}).tab(1),
                                            ctl::field("edtC", {1200, 840, 1500, 285}).tab(2)}}),
          exits_(*this) {}
    ScriptedExits& exits() { return exits_; }

private:
    ScriptedExits exits_;
};

QLineEdit* field(QzPanel& p, const QString& name) {
    return p.findChild<QLineEdit*>(name);
}

QString focusedName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace

class TstFieldExit : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    void withPanel(const std::function<void(WEXITTEST&)>& body) {
        support::drive::through(
            "WEXITTEST", [] { WEXITTEST::QZObjDsp(); },
            [&](QzPanel& p) {
                support::drive::settle();
                body(static_cast<WEXITTEST&>(p));
            },
            support::drive::After::Close);
    }

private slots:
    void init() {
        QVERIFY(bench.begin());
        ScriptedExits::options = ExitOptions{};
    }
    void cleanup() { bench.end(); }

    // The focus going to another control of the panel leaves the field; another window, a
    // menu or a pop-up taking it does not.
    void whatLeavesAField_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("left");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("a click") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("the program") << int(Qt::OtherFocusReason) << true;
        QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("a pop-up") << int(Qt::PopupFocusReason) << false;
        QTest::newRow("the menu bar") << int(Qt::MenuBarFocusReason) << false;
    }
    void whatLeavesAField() {
        QFETCH(int, reason);
        QFETCH(bool, left);
        withPanel([&](WEXITTEST& p) {
            field(p, "edtA")->setFocus(Qt::OtherFocusReason);
            field(p, "edtB")->setFocus(Qt::FocusReason(reason));
            support::drive::settle();
            QCOMPARE(p.exits().exits, left ? QStringList{"edtA"} : QStringList());
        });
    }

    // Leaving A with Tab (the focus goes to B): accepted, the focus stays where the user sent
    // it; refused, the message is told and the focus goes back to A; moved on, the focus goes
    // to C. B, passed on the way, is not left, unless the options say it is (the operation
    // entry's field flow).
    void theVerdictDecidesTheFocus_data() {
        QTest::addColumn<bool>("leftOnTheWay");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("exits");
        const QStringList a{"edtA"}, ab{"edtA", "edtB"};
        for (bool onTheWay : {false, true}) {
            const char* o = onTheWay ? "passed fields left" : "passed fields not left";
            QTest::addRow("%s: accepted", o)
                << onTheWay << int(Answer::Accept) << QStringList() << "edtB" << false << a;
            QTest::addRow("%s: refused with a message", o)
                << onTheWay << int(Answer::Refuse) << QStringList{"edtA rehusado"} << "edtA" << true
                << (onTheWay ? ab : a);
            QTest::addRow("%s: refused, the section told it", o)
                << onTheWay << int(Answer::RefuseSilently) << QStringList() << "edtA" << true
                << (onTheWay ? ab : a);
            QTest::addRow("%s: moved on", o) << onTheWay << int(Answer::MoveToC) << QStringList() << "edtC"
                                             << false << (onTheWay ? ab : a);
        }
    }
    void theVerdictDecidesTheFocus() {
        QFETCH(bool, leftOnTheWay);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        QFETCH(bool, refused);
        QFETCH(QStringList, exits);
        ScriptedExits::options.leftOnTheWay = leftOnTheWay;
        withPanel([&](WEXITTEST& p) {
            p.exits().answers["edtA"] = Answer(answer);
            field(p, "edtA")->setFocus(Qt::OtherFocusReason);
            support::drive::tab();
            support::drive::settle();
            QCOMPARE(focusedName(), focus);
            QCOMPARE(bench.msgs().texts(), messages);
            if (!messages.isEmpty())
                QCOMPARE(bench.msgs().shown[0].style, int(Msg::OkOnly | Msg::Information));
            QCOMPARE(p.exits().exits, exits);
            QCOMPARE(p.exits().refusedField(), refused ? field(p, "edtA") : nullptr);
            // Mended and left again, the field is no longer refused.
            p.exits().answers["edtA"] = Answer::Accept;
            field(p, "edtA")->setFocus(Qt::OtherFocusReason);
            field(p, "edtB")->setFocus(Qt::TabFocusReason);
            support::drive::settle();
            QCOMPARE(p.exits().refusedField(), nullptr);
        });
    }

    // The options on which the sections differ. The record form counts exits while its panel
    // waits for a panel it called and runs them directly; the operation entry ignores them
    // while waiting and runs them under the handler guard, so that an exit during another
    // handler does not run. No option makes an exit of a quiet section (one showing its values).
    void theOptionsOfTheRule_data() {
        QTest::addColumn<bool>("whileWaiting");
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<QString>("during");
        QTest::addColumn<bool>("left");
        for (bool whileWaiting : {true, false})
            for (bool guarded : {true, false}) {
                const QByteArray o = QByteArray(whileWaiting ? "while waiting" : "not while waiting") +
                                     (guarded ? ", guarded" : ", direct");
                QTest::addRow("%s: plain", o.data()) << whileWaiting << guarded << "plain" << true;
                QTest::addRow("%s: panel waiting", o.data())
                    << whileWaiting << guarded << "waiting" << whileWaiting;
                QTest::addRow("%s: in a handler", o.data())
                    << whileWaiting << guarded << "handler" << !guarded;
                QTest::addRow("%s: quiet", o.data()) << whileWaiting << guarded << "quiet" << false;
            }
    }
    void theOptionsOfTheRule() {
        QFETCH(bool, whileWaiting);
        QFETCH(bool, guarded);
        QFETCH(QString, during);
        QFETCH(bool, left);
        ScriptedExits::options = ExitOptions{.whileWaiting = whileWaiting, .guarded = guarded};
        withPanel([&](WEXITTEST& p) {
            field(p, "edtA")->setFocus(Qt::OtherFocusReason);
            const auto leave = [&p] { field(p, "edtB")->setFocus(Qt::TabFocusReason); };
            if (during == "waiting") {
                p.exits().waiting(true);
                leave();
                p.exits().waiting(false);
            } else if (during == "handler") {
                p.exits().runGuarded(leave);
            } else if (during == "quiet") {
                p.exits().quietly(leave);
            } else {
                leave();
            }
            support::drive::settle();
            QCOMPARE(p.exits().exits, left ? QStringList{"edtA"} : QStringList());
        });
    }
};

QTEST_MAIN(TstFieldExit)
#include "tst_field_exit.moc"
