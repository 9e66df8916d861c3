#include "reference/panels/entry_fields.h"

#include "core/numbers.h"
#include "reference/panels/reference_rows.h"
#include "ui/runtime/common_controls.h"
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

namespace {
const QString kMonthField = QStringLiteral("edtQZVXmes");
const QString kYearField = QStringLiteral("edtQZVXano");
} // namespace

ControlTable MonthYearFilter::controls(int left, int top, int firstLabel, int firstTab) {
    using namespace ctl;
    const auto name = [firstLabel](int n) { return QStringLiteral("lbl%1").arg(firstLabel + n); };
    const int labelTop = top + 60;
    return {
        label(name(0), {left, labelTop, 1000, 195}, "Filtrar por").font(labels),
        label(name(1), {left + 1140, labelTop, 400, 195}, "Mes").font(labels),
        numberField(kMonthField, {left + 1560, top, 420, 315}).maxLength(2).font(courier).tab(firstTab),
        label(name(2), {left + 2220, labelTop, 400, 195}, "Año").font(labels),
        numberField(kYearField, {left + 2640, top, 600, 315}).maxLength(4).font(courier).tab(firstTab + 1),
    };
}

void MonthYearFilter::find(QzPanel& panel, const std::function<void()>& left) {
    monthField_ = panel.findChild<QLineEdit*>(kMonthField);
    yearField_ = panel.findChild<QLineEdit*>(kYearField);
    for (QLineEdit* f : {monthField_, yearField_})
        if (f) QObject::connect(f, &QLineEdit::editingFinished, &panel, left);
}

bool MonthYearFilter::read() {
    const bool month = readNumber(monthField_, 2, kMonthPicture, month_);
    const bool year = readNumber(yearField_, 4, kYearPicture, year_);
    return month || year;
}

void MonthYearFilter::show() const {
    showNumber(monthField_, month_, kMonthPicture);
    showNumber(yearField_, year_, kYearPicture);
}

void takeFocusBack(QzPanel& panel) {
    MainForm* main = MainForm::instance();
    if (main && panel.subWindow() && main->activePanel() != &panel && panel.subWindow()->isEnabled())
        main->mdiArea()->setActiveSubWindow(panel.subWindow());
}

} // namespace reference
