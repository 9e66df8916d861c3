#pragma once
// The control vocabulary: every panel declares its controls in one table, one named
// builder per control and named options after it, and the framework builds them (at 15
// twips to the pixel, with the free fonts that stand in for the usual Windows fonts).
//
//     ControlTable controls() {
//         using namespace ctl;
//         return {
//             image("bmp2", {0, 0, 11940, 6825}, ".\\fondonoval.JPG"),
//             box("Rect43", {270, 5265, 6945, 465}).fill(look::kHeadingBlue).border(Qt::black),
//             label("lbl5", {300, 300, 615, 195}, "Agente").font(look::sansBold(8.25)),
//             combo("dynQZVMaeagente", {1095, 240, 4590, 315}).font(look::courier(9)).tab(0)
//                 .listFrom("MAESTRO", "MaeAgente", "MaeNombre").field(1),
//             numberField("edtQZVXperce", {3210, 5790, 780, 315}).readOnly().maxLength(6),
//             grid("ctrS10gs", {270, 780, 10500, 4350}),
//             grid("ctrS12gs", {135, 1935, 9225, 1365}).font(look::courier(9))
//                 .headingFont(look::sansBold(8.25)),
//             pictureButton("Btn_cancel", {11055, 3690, 645, 645}, ".\\Cancelar2.jpg", "Cancelar")
//                 .cancel().tip("Cancelar"),
//             swatch("Rect61", 7320, 5265, look::kNavy),
//         };
//     }
//
// - Places are {left, top, width, height} in twips, as the designs give them.
// - Controls stack in table order: the first one (the background picture) lies lowest.
// - Colours (.textColour, .fill, .border), fonts (look::…) and legend swatches come from
//   here and from look.h, never from style sheets written in a panel.
// - A combo box with .listFrom(...) or .entries(...) gets its binding (QZDCJET) when the
//   panel opens; the panel reads it with combo("dyn…") (panel.h).

#include "ui/runtime/look.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class QWidget;

namespace QZ_AXFUN {
// Twips to the pixel, across and down.
constexpr int TwipsPerPixel = 15;
inline int toPixels(int twips) {
    return (twips + (twips >= 0 ? TwipsPerPixel / 2 : -TwipsPerPixel / 2)) / TwipsPerPixel;
}
inline int toTwips(int pixels) {
    return pixels * TwipsPerPixel;
}
} // namespace QZ_AXFUN

// The kinds of control a panel's table can hold.
enum class ControlKind {
    Label,         // QLabel
    Edit,          // QLineEdit (entry field, "edt…")
    NumericEdit,   // QLineEdit whose key filter lets only digits, '.', ',', '-' and control keys pass
    DateEdit,      // QLineEdit holding a date written with its picture (`datePicture`)
    Combo,         // QComboBox ("cmb…", "dyn…")
    CheckBox,      // QCheckBox ("chk…")
    OptionButton,  // QRadioButton
    Button,        // QPushButton with a caption
    PictureButton, // QPushButton with a picture; shows `caption` when the picture is missing
    Image,         // QLabel showing a picture, stretched over its place ("bmp…")
    Frame,         // QGroupBox with its caption
    Box,           // a plain rectangle (frames, bands, rules, legend swatches): QLabel without text
    Grid,          // WorkGrid, bound to a list section of the panel (list_section.h)
};

// A place and size in twips.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One entry of a combo box with fixed entries: the key kept in the variable and the text shown.
struct ComboEntry {
    QVariant key;
    QString text;
};

// One control of a panel's table. Made by the builders of namespace ctl; the options return
// the control so that they chain.
struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    QString name; // the control's name, also its objectName
    Place place;
    QString caption;     // label, button or frame text; for a picture button the text shown without picture
    QString picture;     // picture file name (".\Radir1.bmp"), looked up in the pictures folder
    QString datePicture; // date fields: the picture their dates are written and read with
    FontSpec fontSpec;
    FontSpec headingFontSpec; // grids: the font of the column captions; empty: the grid's font
    int tabIndex = -1;        // tab order; -1 for controls that take no focus in order
    bool isReadOnly = false;
    bool isCancel = false;  // the button answered by Esc
    bool isDefault = false; // the default button
    bool isHidden = false;
    bool isMultiLine = false; // entry fields: the text wraps over the field's height
    int maxChars = 0;         // entry fields: longest text, 0 for no limit
    QString toolTip;
    bool withoutToolTip = false; // picture buttons: no tooltip, not even the stand-in caption
    QColor inkColour;            // text colour; invalid: the usual colours
    QColor fillColour;           // invalid: transparent (labels, boxes) or the usual fill
    QColor borderColour;
    Qt::Alignment alignment = {};
    int fit = 0; // 1: a label grows to its text from its left edge, 2: on both sides
    // Combo boxes bound to a list: filled from a table, or with fixed entries.
    QString listTable, listKey, listText;
    QList<ComboEntry> listEntries;
    int fieldNumber = 0; // the panel's number of the field (combo boxes: the current field)

    ControlSpec& font(const FontSpec& f) { return fontSpec = f, *this; }
    // Grids: the column captions in a font of their own (the cells keep .font); without it
    // the captions take the grid's font.
    ControlSpec& headingFont(const FontSpec& f) { return headingFontSpec = f, *this; }
    ControlSpec& tab(int index) { return tabIndex = index, *this; }
    // A locked field: never typed in, and it takes no focus (nor does a field a panel locks later).
    ControlSpec& readOnly() { return isReadOnly = true, *this; }
    ControlSpec& cancel() { return isCancel = true, *this; }
    ControlSpec& byDefault() { return isDefault = true, *this; }
    ControlSpec& hidden() { return isHidden = true, *this; }
    ControlSpec& maxLength(int chars) { return maxChars = chars, *this; }
    // An entry field of several lines: its whole text shows wrapped (multi_line_field.h).
    ControlSpec& multiLine() { return isMultiLine = true, *this; }
    ControlSpec& tip(const QString& text) { return toolTip = text, *this; }
    // A picture button that carries no tooltip at all.
    ControlSpec& noTip() { return withoutToolTip = true, *this; }
    ControlSpec& textColour(const QColor& c) { return inkColour = c, *this; }
    ControlSpec& fill(const QColor& c) { return fillColour = c, *this; }
    ControlSpec& border(const QColor& c) { return borderColour = c, *this; }
    ControlSpec& align(Qt::Alignment a) { return alignment = a, *this; }
    // Our texts may run longer than the places drawn for them: the label grows to its text.
    ControlSpec& fitText() { return fit = 1, *this; }
    ControlSpec& fitTextCentred() { return fit = 2, *this; }
    // Combo boxes: every row of `table`, key field and text field, sorted by the text in
    // the order users read (Spanish, case-insensitive).
    ControlSpec& listFrom(const QString& table, const QString& key, const QString& text) {
        listTable = table, listKey = key, listText = text;
        return *this;
    }
    // Combo boxes: fixed entries in display order.
    ControlSpec& entries(const QList<ComboEntry>& list) { return listEntries = list, *this; }
    ControlSpec& field(int number) { return fieldNumber = number, *this; }
};

using ControlTable = QList<ControlSpec>;

namespace ctl {
ControlSpec label(const QString& name, Place at, const QString& caption);
// An entry field ("edt…").
ControlSpec field(const QString& name, Place at);
// A number entry field: right-aligned; its key filter lets only digits, '.', ',', '-' and
// control keys pass. A right click opens the calculator on it (panel.h, entry pop-ups).
ControlSpec numberField(const QString& name, Place at);
// A date entry field, its dates written with `picture`. A right click opens the calendar
// on it (panel.h, entry pop-ups).
ControlSpec dateField(const QString& name, Place at, const QString& picture = QStringLiteral("dd/mm/yyyy"));
// A drop-down list ("cmb…", "dyn…").
ControlSpec combo(const QString& name, Place at);
ControlSpec checkBox(const QString& name, Place at, const QString& caption);
ControlSpec optionButton(const QString& name, Place at, const QString& caption);
ControlSpec button(const QString& name, Place at, const QString& caption);
// A button showing a picture; without the picture it shows `caption` (also its tooltip).
ControlSpec pictureButton(const QString& name, Place at, const QString& picture, const QString& caption);
// A picture button of the lists' button column: a square of 645 twips at `left`, `top`,
// with its tooltip.
ControlSpec columnButton(const QString& name, int left, int top, const QString& picture,
                         const QString& caption, const QString& tip);
// A picture stretched over its place.
ControlSpec image(const QString& name, Place at, const QString& picture);
ControlSpec frame(const QString& name, Place at, const QString& caption = QString());
// A plain rectangle: give it .fill and .border.
ControlSpec box(const QString& name, Place at);
// A legend swatch: a box of 465 by 345 twips filled and bordered with `colour`.
ControlSpec swatch(const QString& name, int left, int top, const QColor& colour);
ControlSpec grid(const QString& name, Place at);
} // namespace ctl

// The font family that stands in for `family` on this machine: FontLookup::family over
// the installed families (Calibri → Carlito, Tahoma → Liberation Sans..., DejaVu Sans
// when the stand-in is not installed).
QString mapFontFamily(const QString& family);
// The QFont of a FontSpec (points 0 keeps `base`'s size).
QFont makeFont(const FontSpec& spec, const QFont& base);

// Builds every control of `table` as a child of `parent`, placed and sized from twips, with
// its font, caption, picture, colours and options, and sets the tab order by tabIndex.
// Returns the widgets in table order. A caption that would not fit its place (the face that
// stands in for the design's may be wider) is drawn smaller, then narrower, until it fits;
// picture buttons whose picture is missing show their caption instead, small enough to fit.
QList<QWidget*> buildControls(QWidget* parent, const ControlTable& table);

// A locked entry field takes the focus as any other (a click, Tab), and leaving it runs its
// exit. For a panel whose design keeps its locked fields off the Tab key: from now on they
// take a click only, and Tab passes over them.
void keepLockedFieldsOffTab(QWidget* panel);

// Loads the picture of one picture button or image control (`name` as written in the
// table); false when the file is missing or is no picture, which leaves the control without
// a picture (a picture button then shows its caption).
bool loadControlPicture(QWidget* control, const QString& name);

// The kind a built control was made from (stored on the widget).
ControlKind controlKind(const QWidget* control);
// An entry field's length as its table gives it (read-only fields too); 0 when none.
int fieldLength(const QWidget* control);
// The picture of a date field's dates (stored on the widget); empty for other controls.
QString datePictureOf(const QWidget* control);
// Gives a built date field the picture of its dates (a record form gives its own).
void setDatePicture(QWidget* control, const QString& picture);

// Paints a built control: text colour, fill (invalid: transparent) and a one-pixel border
// (invalid: none). The table's .textColour/.fill/.border do this at build time. A label or a
// box is painted through its palette and frame, any other control through a style sheet.
void paintControl(QWidget* control, const QColor& text, const QColor& fill = QColor(),
                  const QColor& border = QColor());
