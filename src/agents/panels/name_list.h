#pragma once
// What the agent list (WAGENTES) and the taxpayer register (WPADRON) share: a list of
// names under the name filter "Nombre", its count below and the button column on the
// right, and the filter's rule (the names that contain the filter).

#include "reference/localities.h"
#include "ui/runtime/list_section.h"

#include <QString>

namespace name_list {

inline const QString kFilter = QStringLiteral("edtQZVMaenombre");
// The count of rows loaded, written when a load ends.
inline const RowCountField kRowCount{QStringLiteral("edtQZVCantidad"), QStringLiteral("####0;-###0")};
// The left of the button column.
constexpr int kButtons = 9240;

// The sizes (in twips) and names of one such panel.
struct Layout {
    int height = 0;       // the panel's
    QString grid;         // the grid, under the filter
    int gridHeight = 0;   // the count stands below it
    QString countCaption; // beside the count
    int boxHeight = 0;    // the box behind the button column
};

// The controls of the panel but its buttons.
ControlTable controls(const Layout& layout);
// The first three buttons of the column, which add, modify and remove a row of the list:
// "Btn_radir", "Btn_modificar" and "Btn_eliminar", their tips naming `record` ("Radir
// Agente"), from the top of the column.
ControlTable recordButtons(const QString& record);

// The name filter of a list of rows with a `name`: the rows whose name contains it. With
// `keepsPlace`, a changed filter reloads coming back to the line that was current.
template <class Row> ListFilter<Row> filter(bool keepsPlace = false) {
    return {kFilter, [](const Row& r, const QString& f) { return reference::containsFilter(r.name, f); },
            keepsPlace};
}

} // namespace name_list
