/*
 * Builds the due-date picker: five filter fields bound to filters_ through fields_, a paged grid
 * over VENAGENTE walked by IVENAGENTE, and four buttons. The walk seeks from the filters' (year,
 * month, day) key and keeps the rows that pickerListed accepts. A read that changes a filter marks
 * it changed, so the next Refresh reloads the list. Choosing a row writes its year, month and day
 * into the three arguments; startEvent zeroes them first, so a close without a choice hands back
 * 0, 0, 0.
 */
#include "reference/panels/wqz00j0.h"

#include "core/dates.h"
#include "core/texts.h"
#include "reference/panels/reference_rows.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/common_controls.h"

#include <QEvent>

using reference::DueDateFilters;
using reference::DueDateRow;

namespace {

const QString kYear = QStringLiteral("edtQZVC163");
const QString kMonth = QStringLiteral("edtQZVC164");
const QString kDay = QStringLiteral("edtQZVC166");
const QString kDate = QStringLiteral("edtQZVC165");
const QString kText = QStringLiteral("edtQZVC167");
const QString kGrid = QStringLiteral("ctrS16gs");
// Picture in which the date field shows a date that has been read.
const QString kDatePicture = QStringLiteral("dd/mm/yyyy");

// The tab order runs through the five filters, then the grid, then the four buttons.
ControlTable controls() {
    using namespace ctl;
    return {
        label("lbl1", {240, 180, 1200, 195}, "Año").font(labels),
        numberField(kYear, {1500, 120, 600, 315}).maxLength(4).font(courier).tab(0),
        label("lbl2", {240, 540, 1200, 195}, "Mes").font(labels),
        numberField(kMonth, {1500, 480, 420, 315}).maxLength(2).font(courier).tab(1),
        label("lbl3", {240, 900, 1200, 195}, "Dia").font(labels),
        numberField(kDay, {1500, 840, 420, 315}).maxLength(2).font(courier).tab(2),
        label("lbl4", {240, 1260, 1200, 195}, "Fecha").font(labels),
        dateField(kDate, {1500, 1200, 1290, 315}).maxLength(10).font(courier).tab(3),
        label("lbl5", {240, 1620, 1200, 195}, "Descripción").font(labels),
        field(kText, {1500, 1560, 2400, 315}).maxLength(20).font(courier).tab(4),
        grid(kGrid, {240, 2040, 5400, 3060}).tab(5),
        button("Btn_enter", {6240, 2040, 1335, 375}, "Confirmar").tab(6),
        button("Btn_cancel", {6240, 2520, 1335, 375}, "Cerrar").cancel().tab(7),
        button("Btn_refresh", {6240, 3000, 1335, 375}, "Renovar").tab(8),
        button("Btn_help", {6240, 3480, 1335, 375}, "Ayuda").tab(9),
    };
}

} // namespace

WQZ00J0::WQZ00J0()
    : ListPanelOf(
          panelSetup("WQZ00J0", "Lista de Selección VENAGENTE", {0, 0, 7905, 5310}, controls()).withoutIcon(),
          ListSetup<DueDateRow>{
              .grid = kGrid,
              .columns = reference::pickerColumns(),
              .walk = CursorWalk<DueDateRow>{
                  .table = "VENAGENTE",
                  .index = "IVENAGENTE",
                  .from =
                      [this] {
                          // The walk starts at the first IVENAGENTE key at or after these three
                          // values, so the year bounds the rows only through key order, while
                          // month and day are checked again on every row.
                          return QVariantList{filters_.year, filters_.month, filters_.day};
                      },
                  .passes = [this](const DueDateRow& r) { return reference::pickerListed(r, filters_); }},
              .paged = true,
          }),
      // Each filter read when its field is left, and all of them at the refresh routine; a
      // filter read with another value than before reloads the list at the next refresh.
      fields_(*this, [this]() -> DueDateFilters& { return filters_; },
              {.fields = {::entry(&DueDateFilters::year, kYear).length(4).picture(reference::kYearPicture),
                          ::entry(&DueDateFilters::month, kMonth).length(2).picture(reference::kMonthPicture),
                          ::entry(&DueDateFilters::day, kDay).length(2).picture(reference::kMonthPicture),
                          ::entry(&DueDateFilters::description, kText)
                              .readsText([](DueDateFilters& f, const QString& typed, bool) {
                                  // Only the first 20 characters count, matching the field's
                                  // maxLength, and trailing blanks are dropped, so "ab  " filters
                                  // the same as "ab".
                                  f.description = withoutTrailingBlanks(typed.left(20));
                                  return TextReading{.shown = f.description};
                              }),
                          // A date that does not read is told and sets no bound; its text keeps
                          // the focus.
                          ::entry(&DueDateFilters::dueDate, kDate)
                              .readsText([](DueDateFilters& f, const QString& typed, bool) {
                                  // The reading tells a date that does not read.
                                  const bool read = reference::readPickerDateFilter(typed, f.dueDate);
                                  // After a failed read the typed text stays shown and refused
                                  // keeps the focus on the field; after a good read the field
                                  // shows the date again in kDatePicture form.
                                  return TextReading{
                                      .shown =
                                          read ? qzdtfun_mod::FormatDate(f.dueDate, kDatePicture) : typed,
                                      .refused = !read};
                              })},
               .reading = Reading::All,
               .changed = [this] { setFilterChanged(); }}) {
    // The current row's key handed back, then the panel closes; with no row, 0, 0, 0.
    list().pickWith(
        [this](const DueDateRow& r) {
            // The three arguments are QZObjDsp's year, month and day; emptyListCloses lets the
            // panel close even when the list has no row.
            arg<0>() = r.year;
            arg<1>() = r.month;
            arg<2>() = r.day;
        },
        {.emptyListCloses = true});
}

void WQZ00J0::afterLoad() {
    // Pending edits are read and the list refreshed before choose(), so a filter that is still
    // being typed reloads the list first and the choice is taken from the rows it now shows.
    onClick(QStringLiteral("Btn_enter"), [this] {
        ReadChangedControl();
        Refresh();
        list().choose();
    });
    // Renovar asks for a refresh and runs it at once, instead of waiting for the next refresh
    // routine.
    onClick(QStringLiteral("Btn_refresh"), [this] {
        askRefresh();
        Refresh();
    });
    // Help is asked with an empty topic.
    onClick(QStringLiteral("Btn_help"), [this] { helpRequested(QString()); });
}

void WQZ00J0::startEvent() {
    // Nothing chosen yet: closing without a choice hands back 0, 0, 0.
    arg<0>() = arg<1>() = arg<2>() = 0;
}

void WQZ00J0::Form_KeyDown(int& key, Qt::KeyboardModifiers shift) {
    // Enter does not choose: in the fields and the grid it moves on as Tab.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return;
    // All other keys go on to the base panel's handling.
    ListPanelOf::Form_KeyDown(key, shift);
}
