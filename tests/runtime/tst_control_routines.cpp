// The runtime's further routines on forms and controls, offscreen: controls scaled with their
// form, room made for a toolbar and a status bar, a window kept on top, the pause message,
// tabs hidden and shown again, the system's colours and version.

#include "ui/runtime/form_routines.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStatusBar>
#include <QSysInfo>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using namespace QZ_AXFUN;

namespace {

QLineEdit* addEdit(QWidget* form, const char* name, const QRect& place) {
    auto* e = new QLineEdit(form);
    e->setObjectName(name);
    e->setGeometry(place);
    return e;
}

QStringList captions(const QTabBar& strip) {
    QStringList out;
    for (int i = 0; i < strip.count(); ++i)
        out << strip.tabText(i) + "=" + strip.tabData(i).toString();
    return out;
}

struct LocaleScope {
    explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

class TstControlRoutines : public QObject {
    Q_OBJECT
private slots:
    // The layout is kept as fractions of the form and put back for its new size; a control
    // beyond the form's edge when kept does not read back and stays where it is.
    void controlsScaleWithTheirForm() {
        QWidget form;
        form.resize(200, 100);
        QLineEdit* inside = addEdit(&form, "edtA", {50, 25, 100, 50});
        QLineEdit* beyond = addEdit(&form, "edtB", {250, 10, 20, 10});
        ScaleControls(&form, -1);
        QCOMPARE(inside->property("Tag").toString(), QString(".2500.2500.5000.5000"));
        QCOMPARE(beyond->property("Tag").toString(), QString("1.2500.1000.1000.1000"));
        form.resize(400, 300);
        ScaleControls(&form, 0);
        QCOMPARE(inside->geometry(), QRect(100, 75, 200, 150));
        QCOMPARE(beyond->geometry(), QRect(250, 10, 20, 10));
        // In the local notation of the machine.
        LocaleScope comma(QLocale(QLocale::Spanish, QLocale::Argentina));
        ScaleControls(&form, -1);
        QCOMPARE(inside->property("Tag").toString(), QString(",2500,2500,5000,5000"));
        form.resize(200, 100);
        ScaleControls(&form, 1);
        QCOMPARE(inside->geometry(), QRect(50, 25, 100, 50));
    }

    // Every control of the form is scaled, those inside frames (a group box, a plain frame,
    // one frame in another) too: each keeps its place within its frame, as fractions of the
    // form's size. The parts a control is made of (a combo box's field) are no controls.
    void controlsInsideFramesScaleToo() {
        QWidget form;
        form.resize(200, 100);
        auto* group = new QGroupBox(QStringLiteral("Datos"), &form);
        group->setGeometry(20, 10, 160, 80);
        QLineEdit* inGroup = addEdit(group, "edtA", {10, 20, 40, 10});
        auto* frame = new QFrame(group);
        frame->setGeometry(60, 30, 80, 40);
        QLineEdit* deeper = addEdit(frame, "edtB", {20, 10, 40, 20});
        auto* combo = new QComboBox(&form);
        combo->setEditable(true);
        combo->setGeometry(0, 0, 100, 20);
        ScaleControls(&form, -1);
        QCOMPARE(group->property("Tag").toString(), QString(".1000.1000.8000.8000"));
        QCOMPARE(inGroup->property("Tag").toString(), QString(".0500.2000.2000.1000"));
        QCOMPARE(deeper->property("Tag").toString(), QString(".1000.1000.2000.2000"));
        QVERIFY(!combo->lineEdit()->property("Tag").isValid());
        form.resize(400, 300);
        ScaleControls(&form, 0);
        QCOMPARE(group->geometry(), QRect(40, 30, 320, 240));
        QCOMPARE(inGroup->geometry(), QRect(20, 60, 80, 30));
        QCOMPARE(frame->geometry(), QRect(120, 90, 160, 120));
        QCOMPARE(deeper->geometry(), QRect(40, 30, 80, 60));
    }

    void roomForTheToolbarAndTheStatusBar() {
        QWidget form;
        form.resize(300, 200);
        auto* toolbar = new QWidget(&form);
        toolbar->setObjectName("qztbr");
        toolbar->setGeometry(0, 0, 300, 28);
        QLineEdit* field = addEdit(&form, "edtA", {10, 40, 100, 20});
        auto* status = new QStatusBar(&form);
        status->setObjectName("QzStatusBar");
        status->setGeometry(0, 180, 300, 20);
        QVERIFY(FitToolbar(1, &form));
        QCOMPARE(form.height(), 228);
        QCOMPARE(field->pos(), QPoint(10, 68));
        QCOMPARE(toolbar->pos(), QPoint(0, 0));
        QCOMPARE(status->pos(), QPoint(0, 180));
        QVERIFY(FitToolbar(0, &form));
        QCOMPARE(form.height(), 200);
        QCOMPARE(field->pos(), QPoint(10, 40));
        QVERIFY(FitStatusBar(1, &form));
        QCOMPARE(form.height(), 220);
        QVERIFY(FitStatusBar(0, &form));
        QCOMPARE(form.height(), 200);

        QWidget bare;
        bare.resize(100, 100);
        QVERIFY(!FitToolbar(1, &bare));
        QVERIFY(!FitStatusBar(1, &bare));
        QCOMPARE(bare.height(), 100);
    }

    void aWindowKeptOnTopKeepsItsPlace() {
        QWidget window;
        window.setGeometry(40, 50, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect place = window.geometry();
        SetTopmost(&window, -1);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), place);
        SetTopmost(&window, 1);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), place);
    }

    // The pause message waits, with the interface running, until a handler hides it; the flag
    // says whether it was disabled by then.
    void pauseMessageWaitsUntilHidden_data() {
        QTest::addColumn<bool>("disable");
        QTest::addColumn<int>("flag");
        QTest::newRow("hidden") << false << 0;
        QTest::newRow("disabled and hidden") << true << -1;
    }
    void pauseMessageWaitsUntilHidden() {
        QFETCH(bool, disable);
        QFETCH(int, flag);
        QWidget form;
        auto* pause = new QLabel(&form);
        pause->setObjectName("PauseMsg");
        pause->hide();
        pause->setEnabled(false);
        form.show();
        QStringList seen;
        QTimer::singleShot(20, &form, [&] {
            seen << pause->text() + (pause->isVisible() && pause->isEnabled() ? " shown" : " not shown");
            if (disable) pause->setEnabled(false);
            pause->hide();
        });
        int out = 5;
        QVERIFY(PauseMessage(&form, "Espere...", out));
        QCOMPARE(seen, QStringList{"Espere... shown"});
        QCOMPARE(out, flag);

        QWidget bare;
        QVERIFY(!PauseMessage(&bare, "Espere...", out));
    }

    // A hidden tab's caption is kept and comes back in its place by number.
    void tabsHiddenAndShownAgain() {
        QTabBar strip;
        strip.setObjectName("tabs");
        const QStringList names{"Uno", "Dos", "Tres", "Cuatro", "Cinco"};
        for (int i = 0; i < names.size(); ++i)
            strip.setTabData(strip.addTab(names[i]), QString::number(i + 1));
        QCOMPARE(HasTabWithTag(&strip, 3), qint16(1));
        ShowTab(&strip, 3, 0);
        QCOMPARE(HasTabWithTag(&strip, 3), qint16(0));
        QCOMPARE(strip.count(), 4);
        ShowTab(&strip, 3, 0); // hidden already: nothing
        QCOMPARE(strip.count(), 4);
        ShowTab(&strip, 3, 1);
        QCOMPARE(captions(strip), (QStringList{"Uno=1", "Dos=2", "Tres=3", "Cuatro=4", "Cinco=5"}));
        ShowTab(&strip, 3, 1); // shown already: nothing
        QCOMPARE(strip.count(), 5);
        // Tabs before it hidden: it still comes back after the tabs of lower numbers.
        ShowTab(&strip, 2, 0);
        ShowTab(&strip, 4, 0);
        ShowTab(&strip, 4, 1);
        QCOMPARE(captions(strip), (QStringList{"Uno=1", "Tres=3", "Cuatro=4", "Cinco=5"}));
        ShowTab(&strip, 2, 1);
        ShowTab(&strip, 7, 1); // never hidden: no caption kept
        QCOMPARE(captions(strip), (QStringList{"Uno=1", "Dos=2", "Tres=3", "Cuatro=4", "Cinco=5", "=7"}));
        QCOMPARE(HasTabWithTag(&strip, 7), qint16(1));
    }

    void systemColoursAreThePalettes() {
        const QPalette saved = QApplication::palette();
        QPalette palette = saved;
        palette.setColor(QPalette::Button, QColor(10, 20, 30));
        palette.setColor(QPalette::Highlight, QColor(200, 0, 0));
        palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 200));
        QApplication::setPalette(palette);
        QCOMPARE(SystemColor(15), QColor(10, 20, 30)); // button face
        QCOMPARE(SystemColor(23), QColor(10, 20, 30)); // the same
        QCOMPARE(SystemColor(13), QColor(200, 0, 0));  // highlight
        QCOMPARE(SystemColor(26), QColor(255, 255, 200));
        QCOMPARE(SystemColor(27), QColor(Qt::black));
        QCOMPARE(SystemColor(-1), QColor(Qt::black));
        for (int i = 0; i <= 26; ++i)
            QVERIFY(SystemColor(i).isValid());
        QApplication::setPalette(saved);
    }

    void systemVersionAndName() {
        qint16 minor = -1, major = -1, high = -1, low = -1;
        QString name;
        WindowsVersion(minor, major, high, low, &name);
        const QStringList release = QSysInfo::kernelVersion().section('-', 0, 0).split('.');
        QCOMPARE(int(major), release.value(0).toInt() & 0xFF);
        QCOMPARE(int(minor), release.value(1).toInt() & 0xFF);
        QCOMPARE(int(high) * 256 + low, release.value(2).toInt() & 0xFFFF);
        QCOMPARE(name, QSysInfo::prettyProductName());
        QVERIFY(!name.isEmpty());

        QWidget form;
        addEdit(&form, "edtA", {0, 0, 10, 10});
        addEdit(&form, "edtB", {0, 20, 10, 10});
        const QString before = form.findChild<QLineEdit*>("edtA")->text();
        QCOMPARE(ScanTextBoxes(&form), major >= 3 && minor > 11 ? 2 : 0);
        QCOMPARE(form.findChild<QLineEdit*>("edtA")->text(), before);
        EmptyHook(QVariant(1));
    }
};

QTEST_MAIN(TstControlRoutines)
#include "tst_control_routines.moc"
