#include "reference/panels/entry_fields.h"

#include "core/numbers.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace reference {

void showNumber(QLineEdit* field, qint16 value, const QString& picture) {
    if (field) field->setText(qz_stdfu_mod::FormatNumber(QzValue(qint64(value)), picture));
}

bool readNumber(QLineEdit* field, int length, const QString& picture, qint16& value) {
    if (!field) return false;
    const qint16 read = QZ_AXFUN::EditToInteger(field->text(), length);
    const bool changed = read != value;
    value = read;
    showNumber(field, value, picture);
    return changed;
}

void takeFocusBack(QzPanel& panel) {
    MainForm* main = MainForm::instance();
    if (main && panel.subWindow() && main->activePanel() != &panel && panel.subWindow()->isEnabled())
        main->mdiArea()->setActiveSubWindow(panel.subWindow());
}

} // namespace reference
