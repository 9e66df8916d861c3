#pragma once
// The pop-ups of the panels' entry fields: a right click on a number field (ctl::numberField)
// opens the calculator on its value, on a date field (ctl::dateField) the calendar on its date.
// The panel runs them and reads their result back (panel.h, "Entry pop-ups"); this holds what
// needs no panel.

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace entry_popups {

enum class Popup { None, Calculator, Calendar };

// The pop-up a right click opens on `control`: the calculator on a number field, the calendar
// on a date field; none on any other control, nor on a field the user cannot type in
// (read-only, as a locked field is, or disabled).
Popup popupOf(const QWidget* control);

// Opens `popup` on `field` and gives the text to put into the field. The calculator starts
// from the number the field's text begins with (0 when it is empty) and gives the value chosen
// with "&Select", its starting value after "OFF". The calendar opens beside the field on the
// date of its text, read with the field's date picture, and gives the day chosen written with
// that picture, the text unchanged when it is closed without a day.
QString run(Popup popup, QLineEdit* field);

// While it lives, the focus changes of `panel` and of its controls reach the widgets
// themselves but none of the event filters watching them (the panel's handlers, its
// sections, its exit watchers): a control that takes or loses the focus meanwhile is neither
// entered nor left.
class QuietFocus : public QObject {
public:
    explicit QuietFocus(QWidget* panel);
    ~QuietFocus() override;
    QuietFocus(const QuietFocus&) = delete;
    QuietFocus& operator=(const QuietFocus&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_;
};

} // namespace entry_popups
