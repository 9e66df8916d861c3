#include "reference/panels/entry_fields.h"

#include "framework/base/numbers.h"
#include "framework/dialogs/calc_window.h"
#include "framework/dialogs/calendar.h"
#include "framework/runtime/main_form.h"
#include "framework/runtime/panel.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

namespace reference {

namespace {
bool isRightClick(QEvent* event) {
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
}
} // namespace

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

bool calculatorOnRightClick(QEvent* event, QLineEdit* field, int length, const QString& picture) {
    if (!field || !isRightClick(event)) return false;
    const QString start = field->text().trimmed().isEmpty() ? QStringLiteral("0") : field->text();
    const CalcNumber result = QZCALC_MOD::Calculator(start, field);
    field->setText(result.toText());
    showNumber(field, QZ_AXFUN::EditToInteger(field->text(), length), picture);
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

bool calendarOnRightClick(QEvent* event, QLineEdit* field) {
    if (!field || !isRightClick(event)) return false;
    field->setText(qz_mcal_mod::Calendar(field->text(), QStringLiteral("dd/mm/yyyy"), field));
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

void takeFocusBack(QzPanel& panel) {
    MainForm* main = MainForm::instance();
    if (main && panel.subWindow() && main->activePanel() != &panel && panel.subWindow()->isEnabled())
        main->mdiArea()->setActiveSubWindow(panel.subWindow());
}

} // namespace reference
