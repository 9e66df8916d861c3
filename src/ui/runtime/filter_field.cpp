/*
 * Keeps a list panel's filter field in upper case as it is typed, reports its focus gains and
 * losses through callbacks, and compares its text with a kept filter that is replaced only on a
 * change beyond trailing blanks.
 */
#include "ui/runtime/filter_field.h"

#include "core/texts.h"

#include <QEvent>
#include <QLineEdit>

namespace filter_field {

void upperCaseAsTyped(QLineEdit* edit) {
    if (!edit) return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        // setText moves the cursor to the end, so the position is saved and put back.
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
    });
}

namespace {

class FocusWatch : public QObject {
public:
    // The field is the parent, so the watcher is deleted with it.
    FocusWatch(QLineEdit* edit, std::function<void()> entered, std::function<void()> left)
        : QObject(edit), entered_(std::move(entered)), left_(std::move(left)) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && entered_) entered_();
        if (event->type() == QEvent::FocusOut && left_) left_();
        // The event still reaches the field.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> entered_, left_;
};

} // namespace

void watchFocus(QLineEdit* edit, std::function<void()> entered, std::function<void()> left) {
    if (edit) new FocusWatch(edit, std::move(entered), std::move(left));
}

bool readFilter(const QLineEdit* edit, QString& filter) {
    if (!edit) return false;
    const QString now = edit->text().toUpper();
    // For example, "ABC  " against a kept "ABC" counts as no change and returns false.
    if (withoutTrailingBlanks(now) == withoutTrailingBlanks(filter)) return false;
    filter = now;
    return true;
}

} // namespace filter_field
