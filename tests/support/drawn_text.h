#pragma once
// What a panel shows of its texts, measured as they are drawn: a painter that records
// every text drawn through it (the text, its font, where it runs across and the clip it
// is drawn in), and on it the numbers of grid cells and entry fields that are not drawn
// whole.

#include "ui/runtime/look.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListView;
class QWidget;
class WorkGrid;

namespace support::drawn {

// A text as drawn, across, in the coordinates of what was painted.
struct Text {
    QString text;
    QFont font;
    double left = 0;     // where its advance starts
    double right = 0;    // and ends
    double baseline = 0; // the line it stands on
    QRectF clip;         // the clip it was drawn in; null when none
    // Its advance runs inside `place` and inside its clip (half a pixel of rounding aside).
    bool inside(const QRectF& place) const;
};

// The texts the grid draws in the cell (row, column), painted as the grid paints it.
QList<Text> cellTexts(WorkGrid* grid, int row, int column);

// The texts a widget and its children (unless told not to) draw when it paints itself.
QList<Text> widgetTexts(QWidget* widget, bool children = true);

// How `font` differs from the font a design names (its stand-in on this machine, its size,
// bold or not), as "family points bold" against the wanted; empty when it does not.
QString fontDiffers(const QFont& font, const FontSpec& wanted);

// A shown column of a grid as its header draws it.
struct HeaderSection {
    int column = -1;    // the grid's column
    QString caption;    // the caption the grid gives it
    QString drawn;      // the text the header draws in the section
    int width = 0;      // the section's width, pixels
    bool whole = false; // the caption drawn as it is, inside the section and inside its clip
};

// The sections of the grid's header the user sees, in the order shown, each painted as the
// header paints it (hidden columns left out).
QList<HeaderSection> headerSections(WorkGrid* grid);

// "grid: caption as drawn" for every caption of a shown grid under `root` that its header does
// not draw whole in its section; empty when every one is.
QStringList cutCaptions(QWidget* root);

// "column caption row: text" for every cell of the grid's shown rows holding a number, a
// date or a time that is not drawn whole: its whole text, inside its cell.
QStringList cutCells(WorkGrid* grid);

// "name: text" when the field's number is not drawn whole inside the field; empty when
// it is (or the field holds no number).
QString cutField(QLineEdit* field);

// "name: lines as drawn" when the entry field does not draw its whole text inside its
// place, in no more lines than its height holds; empty when it does.
QString cutText(QLineEdit* field);

// "name: caption as drawn" when the label, button, check box, option button or frame does
// not draw its whole caption inside its place (a label in its contents), within its clip, in
// no more lines than its height holds; empty when it does, or when it shows no caption.
QString cutCaption(QWidget* control);

// "name: entry as drawn" for every entry of the combo box that is not drawn whole: each
// entry set in turn and drawn by the closed combo inside its edit room (not under its
// arrow; an editable combo's entry field as any entry field), then each as its drop-down
// list draws it, inside the list. The combo is left as it was; its handlers do not run.
QStringList cutEntries(QComboBox* combo);

// "name: entry as drawn" for every entry of a list box not drawn whole inside the list.
QStringList cutEntries(QListView* list);

// The texts the list draws for its entry at `row`, painted as the list paints it.
QList<Text> entryTexts(QListView* list, int row);

// cutCaption for every label, button, check box, option button and frame under `root`, and
// cutEntries for every combo and list box under it, shown or hidden.
QStringList cutControlTexts(QWidget* root);

// Puts the widest values they can hold into every shown number field and grid under
// `root`: a number field, the widest number of its length (a date field, a date); a grid,
// two more rows with the widest positive and negative value of each column (numbers of
// their length, amounts with two decimals also the widest amount of a line, dates).
void fillWidest(QWidget* root);

// Both of the above for every shown grid and entry field under `root`.
QStringList cutNumbers(QWidget* root);

// A picture of the widget's panel with its frame (or of its window, shown first when it is
// hidden) as the user sees it, once what was queued has run; null when the window cannot
// be shown. With NOVAL_SCREENSHOTS naming a folder it is saved there as `name`.png, for a
// look at what a test measured.
QImage screenshot(QWidget* widget, const QString& name);

} // namespace support::drawn
