#include "ui/runtime/filter_field.h"

#include "core/texts.h"

#include <QLineEdit>

namespace filter_field {

void upperCaseAsTyped(QLineEdit* edit) {
    if (!edit) return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
    });
}

bool readFilter(const QLineEdit* edit, QString& filter) {
    if (!edit) return false;
    const QString now = edit->text().toUpper();
    if (withoutTrailingBlanks(now) == withoutTrailingBlanks(filter)) return false;
    filter = now;
    return true;
}

} // namespace filter_field
