/*
 * Builds the controls that both name lists share from a Layout, and the first three buttons of
 * their right-hand button column.
 */
#include "agents/panels/name_list.h"

#include "ui/runtime/common_controls.h"

namespace name_list {

ControlTable controls(const Layout& layout) {
    using namespace ctl;
    // The count sits 90 twips below the grid. With the agent list's grid height 3585 it starts at
    // 555 + 3585 + 90 = 4230, and its caption 60 lower, at 4290.
    const int gridTop = 555, countTop = gridTop + layout.gridHeight + 90;
    return {
        image("bmp2", {0, 0, 10005, layout.height}, ".\\fondonoval.JPG"),
        box("Rect20", {9180, 120, 765, layout.boxHeight}).fill(look::kButtonGrey).border(look::kDarkGrey),
        label("lbl3", {240, 210, 700, 195}, "Nombre").font(labels),
        field(kFilter, {1000, 150, 4200, 285}).maxLength(40).font(courier).tab(0),
        grid(layout.grid, {240, gridTop, 8790, layout.gridHeight}).tab(1),
        label("lbl5", {240, countTop + 60, 700, 195}, layout.countCaption).font(labels),
        numberField(kRowCount.control, {1000, countTop, 900, 285}).readOnly().maxLength(5).font(courier),
    };
}

ControlTable recordButtons(const QString& record) {
    using namespace ctl;
    // The buttons step down the column 690 twips apart from 180 (180, 870, 1560); the panels
    // continue the column at 2250.
    return {
        columnButton("Btn_radir", kButtons, 180, ".\\Radir1.bmp", "Nuevo", "Radir " + record),
        columnButton("Btn_modificar", kButtons, 870, ".\\Modificar2.jpg", "Modifica", "Modificar " + record),
        columnButton("Btn_eliminar", kButtons, 1560, ".\\Borrar2.bmp", "Elimina", "Eliminar " + record),
    };
}

} // namespace name_list
