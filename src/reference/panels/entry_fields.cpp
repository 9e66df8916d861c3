/*
 * Builds the month and year filter of reference lists as a BindingSection over MonthYear.
 * controls() lays out its labels and two number fields, and the constructor binds each field to
 * its member with an exit rule. afterLoad ties the panel's refresh button to an immediate reload.
 * The status-bar mode helpers and the focus recovery shared by reference panels sit here too.
 */
#include "reference/panels/entry_fields.h"

#include "core/numbers.h"
#include "reference/panels/reference_rows.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace reference {

namespace {
const QString kMonthField = QStringLiteral("edtQZVXmes");
const QString kYearField = QStringLiteral("edtQZVXano");
} // namespace

ControlTable MonthYearFilter::controls(int left, int top, int firstLabel, int firstTab) {
    using namespace ctl;
    // The labels are numbered from firstLabel: with 10 they are lbl10, lbl11 and lbl12.
    const auto name = [firstLabel](int n) { return QStringLiteral("lbl%1").arg(firstLabel + n); };
    // The labels sit 60 units below the top of the fields.
    const int labelTop = top + 60;
    return {
        label(name(0), {left, labelTop, 1000, 195}, "Filtrar por").font(labels),
        label(name(1), {left + 1140, labelTop, 400, 195}, "Mes").font(labels),
        numberField(kMonthField, {left + 1560, top, 420, 315}).maxLength(2).font(courier).tab(firstTab),
        label(name(2), {left + 2220, labelTop, 400, 195}, "Año").font(labels),
        numberField(kYearField, {left + 2640, top, 600, 315}).maxLength(4).font(courier).tab(firstTab + 1),
    };
}

MonthYearFilter::MonthYearFilter(QzPanel& panel, std::function<void()> changed)
    : BindingSection(
          panel,
          {.fields =
               {entry(&MonthYear::month, kMonthField).length(2).picture(kMonthPicture).onExit(leaving(this)),
                entry(&MonthYear::year, kYearField).length(4).picture(kYearPicture).onExit(leaving(this))},
           .reading = Reading::All,
           .changed = std::move(changed)}) {}

void MonthYearFilter::afterLoad() {
    BindingSection::afterLoad();
    // The button is looked up by name once the panel has loaded; a panel without it gets no
    // connection.
    if (auto* refresh = panel().findChild<QAbstractButton*>(QStringLiteral("Btn_refresh")))
        QObject::connect(refresh, &QAbstractButton::clicked, this,
                         [this] { guarded([this] { reloadNow(false); }); });
}

std::function<QString(MonthYear&)> MonthYearFilter::leaving(MonthYearFilter* filter) {
    return [filter](MonthYear&) {
        filter->leave();
        return QString();
    };
}

void MonthYearFilter::leave() {
    readChangedControl();
    showVariables();
}

void showModeCaption(const QString& mode) {
    if (MainForm* main = MainForm::instance()) main->setStatusText(1, QZ_AXFUN::ModeText(2, mode));
}

void showModeWord(const QString& mode) {
    if (MainForm* main = MainForm::instance()) main->setStatusText(1, mode);
}

void takeFocusBack(QzPanel& panel) {
    MainForm* main = MainForm::instance();
    // The panel is activated only when it has an enabled subwindow and is not already the active
    // panel.
    if (main && panel.subWindow() && main->activePanel() != &panel && panel.subWindow()->isEnabled())
        main->mdiArea()->setActiveSubWindow(panel.subWindow());
}

} // namespace reference
