#pragma once
// What most panels' tables share, in the control vocabulary (controls.h): the fonts of the
// work panels' labels and fields, and the cancel and save buttons of a button column,
// squares of 645 twips with their tooltip.
//
//     label("lbl5", {240, 2220, 2000, 195}, "Nro").font(labels),
//     numberField("edtQZVPadroncuitcont", {2400, 2160, 1500, 285}).maxLength(11).font(courier),
//     saveButton("Grabo", 9570, 300).tab(4),
//     cancelButton(9570, 1020).tab(5),

#include "ui/runtime/controls.h"

namespace ctl {

// The labels of the work panels ("MS Sans Serif" 8.25 bold) and their entry fields
// ("Courier New" 9).
inline const FontSpec labels = look::labelFont();
inline const FontSpec courier = look::courier(9);

// The cancel button: the picture ".\Cancelar2.jpg" ("Cancelar" without it), answering Esc.
inline ControlSpec cancelButton(int left, int top, const QString& tip = QStringLiteral("Cancelar"),
                                const QString& name = QStringLiteral("Btn_cancel")) {
    return columnButton(name, left, top, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Cancelar"), tip)
        .cancel();
}

// The save button: the picture ".\Grabar.jpg" ("Grabar" without it), with the tip "Grabar".
inline ControlSpec saveButton(const QString& name, int left, int top) {
    return columnButton(name, left, top, QStringLiteral(".\\Grabar.jpg"), QStringLiteral("Grabar"),
                        QStringLiteral("Grabar"));
}

} // namespace ctl
