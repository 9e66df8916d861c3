/*
 * Exercises the date pop-up in three parts. First is the placement function that puts it beside a
 * field within the screen, then the parser that reads the field's text against a picture. Last is
 * the pop-up run through Calendar, which blocks while the FQZCalendar window is open and returns
 * the text to write back. init fixes the clock at 10 March 2026, 9:00, so "today" in the blank
 * cases is known, and cleanup resets it after each test. Pop-up tests schedule a zero-delay timer
 * before the blocking call. The timer finds the visible pop-up among the top-level widgets, reads
 * or clicks it, and closes it.
 */
#include "core/clock.h"
#include "core/dates.h"
#include "ui/dialogs/calendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Returns the first visible FQZCalendar, or null when none is open.
FQZCalendar* openPopup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<FQZCalendar*>(w); p && p->isVisible()) return p;
    return nullptr;
}

} // namespace

class TstCalendar : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0))); }
    void cleanup() { Clock::reset(); }

    // The pop-up is 175×160 on a 1024×768 screen. By default it goes right of the field at the
    // field's top: x = 100 + 80 = 180. At 849 + 175 = 1024 and 608 + 160 = 768 it just fits. When
    // it would cross the right edge, it goes left of the field: 800 − 175 = 625. When it would
    // cross the bottom, it ends at the field's top: 700 − 160 = 540.
    void placement_data() {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("right of the field") << QRect(100, 100, 80, 20) << QPoint(180, 100);
        QTest::newRow("fits exactly") << QRect(769, 608, 80, 20) << QPoint(849, 608);
        QTest::newRow("right edge: to the left") << QRect(800, 100, 80, 20) << QPoint(625, 100);
        QTest::newRow("bottom edge: above") << QRect(100, 700, 80, 20) << QPoint(180, 540);
        QTest::newRow("corner: left and above") << QRect(900, 700, 80, 20) << QPoint(725, 540);
    }
    void placement() {
        QFETCH(QRect, field);
        QFETCH(QPoint, at);
        // The second check shows placement is relative to the given screen rectangle, not to the
        // origin.
        QCOMPARE(qz_mcal_mod::popupPosition(field, QSize(175, 160), QRect(0, 0, 1024, 768)), at);
        // The same on a second screen to the right of the first.
        QCOMPARE(
            qz_mcal_mod::popupPosition(field.translated(1024, 0), QSize(175, 160), QRect(1024, 0, 1024, 768)),
            at + QPoint(1024, 0));
    }

    // How the pop-up reads the field's text for the month it opens on.
    void readDates_data() {
        // date is the storage form yyyy-mm-dd. A blank field, or separators only, gives the empty
        // default with no error; here that reads 0100-01-01. Two-digit years pivot between 39 →
        // 2039 and 40 → 1940. An impossible date or a four-digit year in a "yy" picture is an
        // error and also gives the empty date.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("error");
        QTest::newRow("full") << "31/12/2023"
                              << "dd/mm/yyyy"
                              << "2023-12-31" << false;
        QTest::newRow("short parts") << "1/5/2023"
                                     << "dd/mm/yyyy"
                                     << "2023-05-01" << false;
        QTest::newRow("two-digit year 2000s") << "1/5/39"
                                              << "dd/mm/yy"
                                              << "2039-05-01" << false;
        QTest::newRow("two-digit year 1900s") << "1/5/40"
                                              << "dd/mm/yy"
                                              << "1940-05-01" << false;
        QTest::newRow("blank") << ""
                               << "dd/mm/yyyy"
                               << "0100-01-01" << false;
        QTest::newRow("separators only") << "  /  /    "
                                         << "dd/mm/yyyy"
                                         << "0100-01-01" << false;
        QTest::newRow("day 32") << "32/01/2023"
                                << "dd/mm/yyyy"
                                << "0100-01-01" << true;
        QTest::newRow("29 February of a common year") << "29/02/2023"
                                                      << "dd/mm/yyyy"
                                                      << "0100-01-01" << true;
        QTest::newRow("no date") << "mañana"
                                 << "dd/mm/yyyy"
                                 << "0100-01-01" << true;
        QTest::newRow("long year in a short picture") << "01/05/2023"
                                                      << "dd/mm/yy"
                                                      << "0100-01-01" << true;
    }
    void readDates() {
        QFETCH(QString, text);
        QFETCH(QString, picture);
        QFETCH(QString, date);
        QFETCH(bool, error);
        // gotError starts at the opposite of the expected outcome. The check below can then pass
        // only if ParseDateTime wrote it.
        qint16 gotError = error ? 0 : -1;
        QCOMPARE(qz_stdfu_mod::ParseDateTime(text, picture, QzDate::empty(), gotError).toStorage(), date);
        QCOMPARE(gotError != 0, error);
    }

    // A run of the pop-up: the month it opens on, then a day clicked (or none: the
    // pop-up closed without a day), and the text handed back.
    void popup_data() {
        // opensOn is the date selected when the pop-up opens. Blank text, an unreadable date or
        // the empty date 01/01/0100 opens on today from the fixed clock. Closing without a day
        // returns the text unchanged, even an invalid "31/13/2024". A clicked day comes back as
        // dd/mm/yyyy.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("opensOn");
        QTest::addColumn<QDate>("click");
        QTest::addColumn<QString>("result");
        QTest::newRow("a date, next month's day")
            << "31/12/2023" << QDate(2023, 12, 31) << QDate(2024, 1, 5) << "05/01/2024";
        QTest::newRow("blank: today") << "" << QDate(2026, 3, 10) << QDate(2026, 3, 10) << "10/03/2026";
        QTest::newRow("blank, closed: stays blank") << "" << QDate(2026, 3, 10) << QDate() << "";
        QTest::newRow("no date, closed: stays as typed")
            << "31/13/2024" << QDate(2026, 3, 10) << QDate() << "31/13/2024";
        QTest::newRow("a date, closed: unchanged")
            << "31/12/2023" << QDate(2023, 12, 31) << QDate() << "31/12/2023";
        QTest::newRow("the empty date written")
            << "01/01/0100" << QDate(2026, 3, 10) << QDate(2026, 3, 2) << "02/03/2026";
    }
    void popup() {
        QFETCH(QString, text);
        QFETCH(QDate, opensOn);
        QFETCH(QDate, click);
        QFETCH(QString, result);
        QDate shown;
        int page = 0;
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(0, &scope, [&] {
            FQZCalendar* p = openPopup();
            QVERIFY(p);
            shown = p->monthView()->selectedDate();
            // Year × 100 + month packs the shown page into one int, so December 2023 is 202312.
            page = p->monthView()->yearShown() * 100 + p->monthView()->monthShown();
            if (click.isValid()) {
                // The view is paged first, as a user would, and then clicked is emitted, so no day
                // cell has to be found on screen.
                p->monthView()->setCurrentPage(click.year(), click.month()); // paging forward
                emit p->monthView()->clicked(click);
            } else {
                // Escape goes to the month view's focus widget when there is one, otherwise to the
                // view itself.
                QTest::keyClick(p->monthView()->focusWidget() ? p->monthView()->focusWidget()
                                                              : p->monthView(),
                                Qt::Key_Escape); // Escape closes without a day
                const bool closed = !p->isVisible();
                // If Escape did not close the pop-up, it is hidden anyway so Calendar returns. The
                // check then fails instead of the test hanging.
                if (!closed) p->HideOnMonthViewEvent();
                QVERIFY(closed);
            }
        });
        // A null parent gives no field to place the pop-up beside.
        QCOMPARE(qz_mcal_mod::Calendar(text, "dd/mm/yyyy", nullptr), result);
        QCOMPARE(shown, opensOn);
        QCOMPARE(page, opensOn.year() * 100 + opensOn.month());
    }

    // The month is named in Spanish, whatever the machine's language.
    void monthNamedInSpanish() {
        QString month;
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(0, &scope, [&] {
            FQZCalendar* p = openPopup();
            QVERIFY(p);
            // Reads QCalendarWidget's month button by its object name. If the button is not found,
            // month stays empty and the comparison fails.
            if (auto* button = p->findChild<QToolButton*>("qt_calendar_monthbutton")) month = button->text();
            p->HideOnMonthViewEvent();
        });
        qz_mcal_mod::Calendar("15/03/2024", "dd/mm/yyyy", nullptr);
        QCOMPARE(month, QStringLiteral("marzo"));
    }

    // Beside a real field: to the right of it, or to its left near the screen's
    // right edge.
    void besideTheField() {
        // The window is placed first near the screen's left edge, then 120 pixels from its right
        // edge. With the 80-pixel field at its origin, the second placement leaves less room to
        // the field's right than the pop-up's width.
        QWidget window;
        const QRect screen = window.screen()->geometry();
        auto* edit = new QLineEdit(&window);
        edit->setGeometry(0, 0, 80, 20);
        window.resize(100, 40);
        for (const bool nearRight : {false, true}) {
            window.move(nearRight ? screen.right() - 120 : screen.left() + 50, screen.top() + 50);
            window.show();
            // Waiting for exposure lets mapToGlobal report the window's real place on screen.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
            QPoint at;
            QSize size;
            QObject scope; // the call below goes with this frame, run or not
            QTimer::singleShot(0, &scope, [&] {
                FQZCalendar* p = openPopup();
                QVERIFY(p);
                at = p->pos();
                size = p->size();
                p->HideOnMonthViewEvent();
            });
            qz_mcal_mod::Calendar("01/02/2024", "dd/mm/yyyy", edit);
            QCOMPARE(at.y(), field.top());
            // right() + 1 is the first pixel past the field, and in the near-right case the
            // pop-up's right edge meets the field's left.
            QCOMPARE(at.x(), nearRight ? field.left() - size.width() : field.right() + 1);
        }
    }
};

// Creates the QApplication that the pop-up and field windows need.
QTEST_MAIN(TstCalendar)
#include "tst_calendar.moc"
