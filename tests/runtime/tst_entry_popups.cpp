// The pop-ups of the entry fields on test panels, offscreen: a right click on a number field
// opens the calculator, on a date field the calendar; the field is disabled meanwhile and no
// control is entered or left; the result is read back with the field's own conversion (a
// record form's member, or the panel's read routine), without the field's exit, and the
// field has the focus again. Fields the user cannot type in open nothing.

#include "core/beep.h"
#include "core/numbers.h"
#include "support/entry_popups.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/field_exit.h"

#include <QLineEdit>
#include <QtTest>

namespace {

using support::popups::calculate;
using support::popups::pickDay;

struct Entry {
    qint16 year = 0;
    Money amount;
    QzDate day;
    QzDate isoDay;
    qint16 locked = 0;
    QString name;
    bool operator==(const Entry&) const = default;
};

// A record form: every exit is written down, so that a test sees which ran.
class WPOPUPFORM : public RecordFormOf<WPOPUPFORM, Entry> {
public:
    static inline QStringList exits;
    using R = Entry;

    WPOPUPFORM()
        : RecordFormOf(
              PanelSetup{
                  .name = "WPOPUPFORM",
                  .width = 6000,
                  .height = 2800,
                  .controls = {ctl::numberField("edtYear", {1200, 120, 900, 285}).maxLength(4).tab(0),
                               ctl::numberField("edtAmount", {1200, 480, 1500, 285}).tab(1),
                               ctl::dateField("edtDay", {1200, 840, 1300, 285}).tab(2),
                               ctl::dateField("edtIsoDay", {1200, 1200, 1300, 285}).tab(3),
                               ctl::numberField("edtLocked", {1200, 1560, 900, 285}).readOnly().tab(4),
                               ctl::field("edtName", {1200, 1920, 3000, 285}).tab(5),
                               ctl::button("Btn_cancel", {4500, 120, 900, 400}, "Cancelar").cancel().tab(6)}},
              BindingSetup<R>{
                  .fields =
                      {noted(entry(&R::year, "edtYear").length(4).picture("###0;-##0")),
                       noted(entry(&R::amount, "edtAmount").length(7).decimals(2).picture("###0.00;-##0.00")),
                       noted(entry(&R::day, "edtDay")),
                       noted(entry(&R::isoDay, "edtIsoDay").dates("yyyy-mm-dd")),
                       noted(entry(&R::locked, "edtLocked").length(4)),
                       noted(entry(&R::name, "edtName").length(20))},
                  .leaving = Leaving::AskWhileUnsaved}) {}
    using RecordFormOf::form;

private:
    static FormField<R> noted(FormField<R> f) {
        return f.onExit([name = f.control](R&) {
            exits << name;
            return QString();
        });
    }
};

// A panel that is no record form: its read routine reads its number field, and an exit
// watcher on each field writes its exit down.
class WPOPUPPANEL : public QzPanelOf<WPOPUPPANEL> {
public:
    static inline QStringList exits;
    qint16 month = 0;

    WPOPUPPANEL()
        : QzPanelOf(PanelSetup{.name = "WPOPUPPANEL",
                               .width = 5000,
                               .height = 1600,
                               .controls = {ctl::numberField("edtMonth", {1200, 120, 600, 285}).tab(0),
                                            ctl::field("edtText", {1200, 480, 3000, 285}).tab(1)}}) {}

protected:
    void afterLoad() override {
        for (const char* name : {"edtMonth", "edtText"})
            field_exit::onFieldExit(control(QString::fromLatin1(name)),
                                    [name] { exits << QString::fromLatin1(name); });
    }
    void ReadChangedControl() override {
        month = QZ_AXFUN::EditToInteger(control<QLineEdit>(QStringLiteral("edtMonth"))->text(), 2);
    }
    void displayStep() override {
        control<QLineEdit>(QStringLiteral("edtMonth"))->setText(QString::number(month));
    }
};

template <class P> P* loaded(const char* name) {
    return static_cast<P*>(QzPanel::loadedPanel(QString::fromLatin1(name)));
}
QLineEdit* edit(QzPanel* p, const char* name) {
    return p->findChild<QLineEdit*>(QString::fromLatin1(name));
}

} // namespace

class TstEntryPopups : public QObject {
    Q_OBJECT
    support::PanelBench bench;

    void withForm(const std::function<void(WPOPUPFORM&)>& body) {
        support::drive::through(
            "WPOPUPFORM", [] { WPOPUPFORM::QZObjDsp(); },
            [&](QzPanel& p) { body(static_cast<WPOPUPFORM&>(p)); }, support::drive::After::Close);
    }

private slots:
    void init() {
        QVERIFY(bench.begin());
        WPOPUPFORM::exits.clear();
        WPOPUPPANEL::exits.clear();
        Beep::resetCount();
    }
    void cleanup() { bench.end(); }

    // The calculator opens on the field's value and its result is read as leaving the field
    // reads it: whole numbers clamped to the field's digits with a beep, amounts cut to
    // their decimals; "OFF" leaves the field as it was.
    void calculatorResultReadByTheFieldsConversion_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("memory");
        QTest::addColumn<int>("beeps");
        QTest::newRow("a year") << "edtYear"
                                << "2023"
                                << "2000+24" << true << "2024"
                                << "2023" << 0;
        QTest::newRow("beyond four digits: clamped, beep") << "edtYear"
                                                           << "2023"
                                                           << "12345" << true << "9999"
                                                           << "2023" << 1;
        QTest::newRow("an empty field starts at 0") << "edtYear"
                                                    << ""
                                                    << "7" << true << "7"
                                                    << "0" << 0;
        QTest::newRow("OFF: the value stays") << "edtYear"
                                              << "2023"
                                              << "55" << false << "2023"
                                              << "2023" << 0;
        QTest::newRow("an amount: cut to two decimals") << "edtAmount"
                                                        << "10.00"
                                                        << "10/3" << true << "3.33"
                                                        << "10" << 0;
        QTest::newRow("an amount beyond its picture: clamped, beep") << "edtAmount"
                                                                     << "10.00"
                                                                     << "123456" << true << "9999.99"
                                                                     << "10" << 1;
    }
    void calculatorResultReadByTheFieldsConversion() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(bool, select);
        QFETCH(QString, shown);
        QFETCH(QString, memory);
        QFETCH(int, beeps);
        withForm([&](WPOPUPFORM& p) {
            const QByteArray name = field.toLatin1();
            QLineEdit* e = edit(&p, name.constData());
            e->setFocus(Qt::OtherFocusReason);
            e->setText(before);
            WPOPUPFORM::exits.clear();
            const support::popups::Seen seen = calculate(e, keys, select);
            QVERIFY(seen.opened);
            QVERIFY(!seen.fieldEnabled);
            QCOMPARE(seen.calculatorStart, QStringLiteral("0"));
            QCOMPARE(seen.calculatorMemory, memory);
            QCOMPARE(e->text(), shown);
            QCOMPARE(Beep::count(), beeps);
            const Entry& r = p.form().record();
            QCOMPARE(field == "edtYear" ? QString::number(r.year) : r.amount.toString(2), shown);
            // Enabled and focused again; nothing was entered or left meanwhile.
            QVERIFY(e->isEnabled());
            QCOMPARE(QApplication::focusWidget(), e);
            QVERIFY(WPOPUPFORM::exits.isEmpty());
            // Its exit runs when the user leaves it.
            QTest::keyClick(e, Qt::Key_Tab);
            QCOMPARE(WPOPUPFORM::exits, QStringList{field});
        });
    }

    // The calendar opens on the field's date and writes the day chosen with the field's date
    // picture (the record's own), which is read into the member at once; closed without a
    // day, the field keeps its text.
    void calendarDayWrittenWithThePictureAndRead_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QDate>("opensOn");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dd/mm/yyyy") << "edtDay"
                                    << "31/12/2023" << QDate(2023, 12, 31) << QDate(2024, 1, 5)
                                    << "05/01/2024";
        QTest::newRow("the record's picture")
            << "edtIsoDay"
            << "2023-12-31" << QDate(2023, 12, 31) << QDate(2024, 1, 5) << "2024-01-05";
        QTest::newRow("closed without a day")
            << "edtDay"
            << "31/12/2023" << QDate(2023, 12, 31) << QDate() << "31/12/2023";
    }
    void calendarDayWrittenWithThePictureAndRead() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QDate, opensOn);
        QFETCH(QDate, day);
        QFETCH(QString, shown);
        withForm([&](WPOPUPFORM& p) {
            const QByteArray name = field.toLatin1();
            QLineEdit* e = edit(&p, name.constData());
            e->setFocus(Qt::OtherFocusReason);
            e->setText(before);
            WPOPUPFORM::exits.clear();
            const support::popups::Seen seen =
                pickDay(e, day.isValid() ? std::optional<QDate>(day) : std::nullopt);
            QVERIFY(seen.opened);
            QVERIFY(!seen.fieldEnabled);
            QCOMPARE(seen.calendarDay, opensOn);
            QCOMPARE(e->text(), shown);
            const Entry& r = p.form().record();
            QCOMPARE((field == "edtDay" ? r.day : r.isoDay).date(), day.isValid() ? day : opensOn);
            QVERIFY(e->isEnabled());
            QCOMPARE(QApplication::focusWidget(), e);
            QVERIFY(WPOPUPFORM::exits.isEmpty());
        });
    }

    // A field the user cannot type in opens nothing: read-only in the table, locked later
    // (read-only), disabled; nor does a text field.
    void fieldsThatOpenNothing() {
        withForm([&](WPOPUPFORM& p) {
            QLineEdit* day = edit(&p, "edtDay");
            day->setReadOnly(true); // as a panel locks a field
            QLineEdit* amount = edit(&p, "edtAmount");
            amount->setEnabled(false);
            for (const char* name : {"edtLocked", "edtDay", "edtAmount", "edtName"}) {
                QLineEdit* e = edit(&p, name);
                const QString before = e->text();
                QVERIFY2(!calculate(e, "7").opened, name);
                QVERIFY2(!pickDay(e, QDate(2024, 1, 5)).opened, name);
                QCOMPARE(e->text(), before);
            }
            QVERIFY(p.form().record() == Entry());
        });
    }

    // On a panel that is no record form the panel's read routine reads the result; the exit
    // watchers see no exit while the pop-up is open, and the field's exit when it is left.
    void aPanelReadsTheResultWithItsReadRoutine() {
        support::drive::through(
            "WPOPUPPANEL", [] { WPOPUPPANEL::QZObjDsp(); },
            [&](QzPanel& panel) {
                auto& p = static_cast<WPOPUPPANEL&>(panel);
                QLineEdit* month = edit(&p, "edtMonth");
                month->setFocus(Qt::OtherFocusReason);
                QVERIFY(calculate(month, "123").opened);
                QCOMPARE(p.month, qint16(99));
                QCOMPARE(month->text(), QStringLiteral("99"));
                QCOMPARE(Beep::count(), 1);
                QCOMPARE(QApplication::focusWidget(), month);
                QVERIFY(WPOPUPPANEL::exits.isEmpty());
                QTest::keyClick(month, Qt::Key_Tab);
                QCOMPARE(WPOPUPPANEL::exits, QStringList{"edtMonth"});
            },
            support::drive::After::Close);
    }
};

QTEST_MAIN(TstEntryPopups)
#include "tst_entry_popups.moc"
