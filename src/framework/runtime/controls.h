#pragma once
// Declarative control tables: a panel lists its controls (kind, name, place and size in
// twips, caption, font, picture, tab order) and the framework builds them, at 15 twips to
// the pixel, with the free fonts that stand in for the usual Windows fonts.

#include <QFont>
#include <QList>
#include <QString>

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
    Combo,         // QComboBox ("cmb…", "dyn…")
    CheckBox,      // QCheckBox ("chk…")
    OptionButton,  // QRadioButton
    Button,        // QPushButton with a caption
    PictureButton, // QPushButton with a picture; shows `caption` when the picture is missing
    Image,         // QLabel showing a picture, stretched over its place ("bmp…")
    Frame,         // QGroupBox with its caption
    Grid,          // QTableView
};

// A font as the designs give it: family, point size, bold, italic. An empty family keeps the
// panel's font.
struct FontSpec {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
};

struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    QString name;    // the control's name, also its objectName
    int left = 0;    // twips
    int top = 0;     // twips
    int width = 0;   // twips
    int height = 0;  // twips
    QString caption; // label, button or frame text; for a picture button the text shown without picture
    FontSpec font = {};
    QString picture = {}; // picture file name (".\Radir1.bmp"), looked up in the pictures folder
    int tabIndex = -1;    // tab order; -1 for controls that take no focus in order
    bool readOnly = false;
    bool cancel = false;    // the button answered by Esc
    bool isDefault = false; // the default button
    int maxLength = 0;      // entry fields: longest text, 0 for no limit
};

using ControlTable = QList<ControlSpec>;

// The font family that stands in for `family` on this machine: FontFaces::family over
// the installed families (Calibri → Carlito, Tahoma → Liberation Sans..., DejaVu Sans
// when the stand-in is not installed).
QString mapFontFamily(const QString& family);
// The QFont of a FontSpec (points 0 keeps `base`'s size).
QFont makeFont(const FontSpec& spec, const QFont& base);

// Builds every control of `table` as a child of `parent`, placed and sized from twips, with
// its font, caption and picture, and sets the tab order by tabIndex. Returns the widgets in
// table order. Picture buttons whose picture is missing show their caption instead.
QList<QWidget*> buildControls(QWidget* parent, const ControlTable& table);

// Loads the picture of one picture button or image control (`name` as written in the
// table); false when the file is missing or is no picture, which leaves the control without
// a picture (a picture button then shows its caption).
bool loadControlPicture(QWidget* control, const QString& name);

// The kind a built control was made from (stored on the widget).
ControlKind controlKind(const QWidget* control);
