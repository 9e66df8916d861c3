#pragma once
// What the entry fields of the reference panels share: whole numbers shown with their
// picture, and the month and year filter above a list.

#include "ui/runtime/binding_section.h"
#include "ui/runtime/controls.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QzPanel;

namespace reference {

// The month and year filter above a list (0: all): "Filtrar por", "Mes" and "Año" with
// their fields "edtQZVXmes" and "edtQZVXano". Leaving either field reads the panel's
// changed controls and shows its variables; a reading that changes the filter runs
// `changed` (the list reloads at the next refresh routine, not when its field is left).
// "Btn_refresh" asks a reload and runs it (the refresh routine also runs as the list's grid
// gets the focus, as for every grid).
struct MonthYear {
    qint16 month = 0;
    qint16 year = 0;
    bool operator==(const MonthYear&) const = default;
};

class MonthYearFilter : public BindingSection<MonthYear> {
public:
    // The filter of `panel` above its list.
    MonthYearFilter(QzPanel& panel, std::function<void()> changed);

    // Its controls, the fields' tops at `top`, from `left`: the labels named "lbl<n>" from
    // `firstLabel` on, the month field with tab `firstTab` and the year field the next.
    static ControlTable controls(int left, int top, int firstLabel, int firstTab);

    qint16 month() const { return record().month; }
    qint16 year() const { return record().year; }

protected:
    void afterLoad() override;

private:
    // A field left: the panel reads its changed controls and shows its variables.
    void leave();
    static std::function<QString(MonthYear&)> leaving(MonthYearFilter* filter); // as an exit rule
};

// Panel 1 of the main window's status bar for a form of modes ("INS", "UPD", "DSP",
// "DLT"): the caption of the mode as the form starts or changes mode, the mode word itself
// as the form becomes the active window again.
void showModeCaption(const QString& mode);
void showModeWord(const QString& mode);

// Makes `panel` the active window again when another window became active meanwhile (a
// dialog of an import).
void takeFocusBack(QzPanel& panel);
} // namespace reference
