#pragma once
// The calendar pop-up of date entry fields: a month calendar beside the field; a
// click on a day puts that day into the field, written with the field's picture.

#include "core/qzdate.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <optional>

class QCalendarWidget;

namespace qz_mcal_mod {

// Where the pop-up of size `popup` opens for a field at `field` (screen
// coordinates) on a screen of geometry `screen`: its left edge at the field's right
// edge and its top at the field's top; when it would pass the screen's right edge,
// its right edge at the field's left edge instead; when it would pass the bottom,
// its bottom edge at the field's top.
QPoint popupPosition(const QRect& field, const QSize& popup, const QRect& screen);

// Opens the calendar beside `field` on the date of `text` (today when the text is
// blank or no date) and gives the chosen day written with `picture`. Closed without a
// day chosen it gives `text` unchanged, so the field stays as it was.
QString Calendar(const QString& text, const QString& picture, QWidget* field);

} // namespace qz_mcal_mod

// The pop-up itself: a frameless month calendar. A click (or Enter) on a day chooses
// it; Escape or a click outside closes it without a date.
class FQZCalendar : public QDialog {
    Q_OBJECT
public:
    explicit FQZCalendar(QWidget* parent = nullptr);

    // The month shown: `date` when its year lies from 1601 to 9999 (the empty date
    // never does), today otherwise.
    void ShowDate(const QzDate& date);
    // A day clicked: it becomes the chosen date and the pop-up closes.
    void QZMonthView_DateClick(const QDate& day);
    // Closes the pop-up without a date.
    void HideOnMonthViewEvent();

    std::optional<QzDate> chosen() const { return chosen_; }
    QCalendarWidget* monthView() const { return monthView_; }

private:
    QCalendarWidget* monthView_;
    std::optional<QzDate> chosen_;
};
