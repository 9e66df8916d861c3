/*
 * A date pop-up for entry fields. Calendar reads the field's text with its picture and falls back
 * to today when that fails. It then opens an FQZCalendar modally at the spot popupPosition picks.
 * It returns the clicked day formatted with the picture, or the original text when no day was
 * clicked. FQZCalendar sets chosen_ and accepts on a click or activation of a day.
 */
#include "ui/dialogs/calendar.h"

#include "core/clock.h"
#include "core/dates.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace qz_mcal_mod {

QPoint popupPosition(const QRect& field, const QSize& popup, const QRect& screen) {
    QPoint at(field.x() + field.width(), field.y());
    // Example: a field at x=700 of width 100 with a 250-wide pop-up on a 1024-wide screen would
    // end at 1050, so the pop-up moves to 700-250=450.
    if (at.x() + popup.width() > screen.x() + screen.width()) at.setX(field.x() - popup.width());
    if (at.y() + popup.height() > screen.y() + screen.height()) at.setY(field.y() - popup.height());
    return at;
}

QString Calendar(const QString& text, const QString& picture, QWidget* field) {
    qint16 error = 0;
    QzDate start = qz_stdfu_mod::ParseDateTime(text, picture, QzDate::empty(), error);
    if (error) start = qzdtfun_mod::Today();

    FQZCalendar popup(field ? field->window() : nullptr);
    popup.ShowDate(start);
    // The pop-up is sized before its size is used for positioning.
    popup.adjustSize();
    // Without a field, the rectangle stays at the origin and the pop-up tries (0, 0).
    QRect fieldRect(0, 0, 0, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (field) {
        fieldRect = QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
        screen = field->screen();
    }
    popup.move(popupPosition(fieldRect, popup.size(), screen ? screen->geometry() : QRect(0, 0, 1024, 768)));
    popup.exec();
    // Closing without a day leaves the field's text as it was (rather than writing
    // the start date, which would turn a blank field into 01/01/0100 and an
    // unreadable one into today).
    return popup.chosen() ? qzdtfun_mod::FormatDate(*popup.chosen(), picture) : text;
}

} // namespace qz_mcal_mod

FQZCalendar::FQZCalendar(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), monthView_(new QCalendarWidget(this)) {
    monthView_->setObjectName(QStringLiteral("QZMonthView"));
    monthView_->setGridVisible(true);
    // Months and weekdays in Spanish, as every text of the program.
    monthView_->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(monthView_);
    connect(monthView_, &QCalendarWidget::clicked, this, &FQZCalendar::QZMonthView_DateClick);
    connect(monthView_, &QCalendarWidget::activated, this, &FQZCalendar::QZMonthView_DateClick);
}

void FQZCalendar::ShowDate(const QzDate& date) {
    QDate d = date.date();
    if (d.year() < 1601 || d.year() > 9999) d = Clock::today();
    monthView_->setSelectedDate(d);
    // The page is moved as well, so the shown month matches the selected day.
    monthView_->setCurrentPage(d.year(), d.month());
}

void FQZCalendar::QZMonthView_DateClick(const QDate& day) {
    chosen_ = QzDate::fromQDate(day);
    accept();
}

void FQZCalendar::HideOnMonthViewEvent() {
    // chosen_ is only set by a day click, so Calendar gives back the text unchanged.
    reject();
}
