/*
 * Date entry for text fields. readDate parses typed text against a picture of DD, MM, YY or YYYY
 * tokens, and writeDate formats a date back through the same picture. Calendar places an
 * FQZCalendar popup beside the field, starting at the typed date or at today when the text is
 * unreadable, and runs it with exec(). The popup wraps a QCalendarWidget: a click or an activation
 * stores the day in chosen_ and accepts the dialog, and Calendar reads chosen() once exec()
 * returns.
 */
#include "framework/dialogs/calendar.h"

#include "framework/base/clock.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace qz_mcal_mod {

// The popup opens to the right of the field. It flips to the left side when it would pass the
// screen's right edge, and above the field when it would pass the bottom. E.g. a field at x 900
// and 100 wide, with a 200-wide popup on a 1024-wide screen, starts at 1000, overruns, and moves
// to 700.
QPoint popupPosition(const QRect& field, const QSize& popup, const QRect& screen) {
    QPoint at(field.x() + field.width(), field.y());
    if (at.x() + popup.width() > screen.x() + screen.width()) at.setX(field.x() - popup.width());
    if (at.y() + popup.height() > screen.y() + screen.height()) at.setY(field.y() - popup.height());
    return at;
}

namespace {

// The number at the start of `text` (0 when there is none).
int leadingInt(const QString& text) {
    int v = 0;
    for (QChar c : text) {
        // Stops at the first character that is not an ASCII digit, because isDigit also accepts
        // digits of other scripts.
        if (!c.isDigit() || c.unicode() > 127) break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

bool isSeparator(QChar c) {
    return c == u'/' || c == u'-' || c == u'.' || c == u':' || c == u' ';
}

// The digits of `text` under `token` in `picture`, both without separators; -1
// when the picture has no such token.
int part(const QString& text, const QString& picture, const QString& token) {
    // This works only because text and picture are both normalised to fixed positions, so the
    // digits sit at the token's offset.
    const int at = picture.indexOf(token);
    return at < 0 ? -1 : leadingInt(text.mid(at, token.size()));
}

} // namespace

QzDate readDate(const QString& text, const QString& picture, bool& error) {
    error = false;
    // Text made only of separators, including empty text, is the empty date and no error.
    if (std::all_of(text.begin(), text.end(), isSeparator)) return QzDate::empty();
    // Fixed positions after normalising: every part of the text is at least two
    // characters ("1/5/23" reads as "010523" under "DDMMYY").
    QString pic = picture.toUpper();
    pic.removeIf(isSeparator);
    QString t = text.trimmed().toUpper();
    t.remove(u' ');
    QString norm;
    for (const QString& p : t.split(QRegularExpression(QStringLiteral("[/\\-.:]"))))
        norm += p.size() < 2 ? u'0' + p : p;
    const bool longYear = pic.contains(QStringLiteral("YYYY"));
    // Under a YY picture, two characters more than the picture means a four-digit year was typed:
    // "01/05/2023" becomes 8 characters against the 6 of DDMMYY.
    if (!longYear && pic.contains(QStringLiteral("YY")) && norm.size() == pic.size() + 2) {
        error = true; // a four-digit year typed into a two-digit picture
        return QzDate::empty();
    }
    const int day = part(norm, pic, QStringLiteral("DD"));
    const int month = part(norm, pic, QStringLiteral("MM"));
    int year = part(norm, pic, longYear ? QStringLiteral("YYYY") : QStringLiteral("YY"));
    // A picture that lacks a day, month or year token reads as the empty date without an error.
    if (day < 0 || month < 0 || year < 0) return QzDate::empty();
    // Two-digit years pivot at 40: 23 becomes 2023 and 85 becomes 1985.
    if (year < 100) year += year < 40 ? 2000 : 1900;
    const QDate d(year, month, day);
    // Impossible dates, such as 31/02 or a zero month, set error and return the empty date.
    if (!d.isValid() || year < 100 || year > 9999) {
        error = true;
        return QzDate::empty();
    }
    return QzDate::fromQDate(d);
}

QString writeDate(const QzDate& date, const QString& picture) {
    const QDate d = date.date();
    QString out;
    // The picture is walked left to right, trying YYYY before YY so a long year is not taken as
    // two short ones; tokens match in any case, and any other character is copied as written.
    for (int i = 0; i < picture.size();) {
        const QString rest = picture.mid(i).toUpper();
        if (rest.startsWith(QStringLiteral("YYYY"))) {
            out += QString::number(d.year()).rightJustified(4, u'0');
            i += 4;
        } else if (rest.startsWith(QStringLiteral("YY"))) {
            // year % 100 keeps the last two digits, so 2005 prints as 05.
            out += QString::number(d.year() % 100).rightJustified(2, u'0');
            i += 2;
        } else if (rest.startsWith(QStringLiteral("MM"))) {
            out += QString::number(d.month()).rightJustified(2, u'0');
            i += 2;
        } else if (rest.startsWith(QStringLiteral("DD"))) {
            out += QString::number(d.day()).rightJustified(2, u'0');
            i += 2;
        } else {
            out += picture[i++];
        }
    }
    return out;
}

QString Calendar(const QString& text, const QString& picture, QWidget* field) {
    bool error = false;
    QzDate start = readDate(text, picture, error);
    // Only a parse error falls back to today here; an empty field keeps its empty date and leaves
    // the choice to ShowDate.
    if (error) start = QzDate::fromQDate(Clock::today());

    // The popup is parented to the field's window; without a field it has no parent.
    FQZCalendar popup(field ? field->window() : nullptr);
    popup.ShowDate(start);
    popup.adjustSize();
    // Without a field the popup is placed from a zero rectangle at the origin of the primary
    // screen.
    QRect fieldRect(0, 0, 0, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (field) {
        fieldRect = QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
        screen = field->screen();
    }
    // When no screen is known, a 1024×768 area is assumed.
    popup.move(popupPosition(fieldRect, popup.size(), screen ? screen->geometry() : QRect(0, 0, 1024, 768)));
    popup.exec();
    // Closing without a day leaves the field's text as it was (rather than writing
    // the start date, which would turn a blank field into 01/01/0100 and an
    // unreadable one into today).
    return popup.chosen() ? writeDate(*popup.chosen(), picture) : text;
}

} // namespace qz_mcal_mod

// Qt::Popup closes the dialog on a click outside it, and FramelessWindowHint drops the title bar.
FQZCalendar::FQZCalendar(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), monthView_(new QCalendarWidget(this)) {
    monthView_->setObjectName(QStringLiteral("QZMonthView"));
    monthView_->setGridVisible(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(monthView_);
    connect(monthView_, &QCalendarWidget::clicked, this, &FQZCalendar::QZMonthView_DateClick);
    // Both a mouse click and an activation (Enter or a double-click) choose the day.
    connect(monthView_, &QCalendarWidget::activated, this, &FQZCalendar::QZMonthView_DateClick);
}

void FQZCalendar::ShowDate(const QzDate& date) {
    QDate d = date.date();
    // Years outside 1601–9999 are shown as today.
    if (d.year() < 1601 || d.year() > 9999) d = Clock::today();
    monthView_->setSelectedDate(d);
    // setCurrentPage brings the date's month into view, not only the selection.
    monthView_->setCurrentPage(d.year(), d.month());
}

void FQZCalendar::QZMonthView_DateClick(const QDate& day) {
    // chosen_ is set before accept() so that Calendar finds it once exec() returns.
    chosen_ = QzDate::fromQDate(day);
    accept();
}

void FQZCalendar::HideOnMonthViewEvent() {
    // Rejecting leaves chosen_ as it was, so a dismissed popup chooses no day.
    reject();
}
