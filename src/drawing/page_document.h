#pragma once
// A printed document as pages of drawing operations, in the reports' drawing units
// (by default 96 per inch, measured from the top left corner of the drawing area,
// which lies inside the paper's margins). No widget is involved: procedures build
// documents and tests read them back.

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <variant>

namespace Report {

// Bits of a text alignment word. The reports use 256 (left), 257 (centred), 258 (right).
enum AlignBits : int {
    AlignCentre = 1,
    AlignRight = 2,
    AlignMiddle = 4,  // vertically centred in the box
    AlignBottom = 8,  // at the bottom of the box
    AlignWrap = 16,   // broken into lines at blanks to fit the box's width
    AlignNoClip = 256 // may run outside its box
};

struct TextOp {
    QString text;
    QRect box; // left, top, right, bottom as given
    QString fontName;
    int fontSize = 0; // points; 0 means the default size
    bool bold = false, italic = false, underline = false, strike = false;
    int pen = 0;
    QColor fore = Qt::black;
    int backMode = 0; // non-zero paints the box with `back` under the text
    QColor back = Qt::white;
    int align = 256;
};

struct LineOp {
    QPoint from, to;
    int pen = 1;
    QColor colour = Qt::black;
};

struct RectOp {
    QRect box;
    int pen = 1;
    QColor colour = Qt::black;
    int backMode = 0; // 1 fills the inside with `back`
    QColor back = Qt::white;
};

struct PictureOp {
    QString name; // as the report gave it
    QString file; // where it was looked for; drawn only when it can be read
    QRect box;
};

using DrawOp = std::variant<TextOp, LineOp, RectOp, PictureOp>;

struct Page {
    QList<DrawOp> ops;
};

// A box from its four edges, as the drawing calls give them.
QRect boxFromEdges(int left, int top, int right, int bottom);

// What the document asks of a printer. Codes: orientation 1 portrait, 2 landscape;
// colour 1 monochrome, 2 colour; duplex 1 one-sided, 2 long edge, 3 short edge;
// quality 0 the printer's own, above 0 dots per inch.
struct PrintSettings {
    QString printerName; // empty: the default printer
    QString form;
    QString configFile;
    int copies = 1;
    int colour = 1;
    int duplex = 1;
    int quality = 0;
};

class PageDocument {
public:
    // A portrait A4 page at 96 units per inch unless told otherwise.
    PageDocument();

    QString name;
    int unitsPerInch = 96;
    QSizeF paper;      // whole sheet, in units
    QMarginsF margins; // unprinted border, in units
    PrintSettings print;

    // The drawing area's size in whole units (what the reports receive as page width and height).
    int areaWidth() const;
    int areaHeight() const;

    // Paper from its width and length in twips; `landscape` swaps them.
    void setPaperTwips(int widthTwips, int lengthTwips, bool landscape);

    QList<Page> pages;

    bool pageOpen() const { return pageOpen_; }
    // Starts a new page (the open one, if any, is closed first).
    void newPage();
    void endPage() { pageOpen_ = false; }
    // Adds an operation to the open page; false (and nothing added) when no page is open.
    bool add(const DrawOp& op);

    // All texts of one page in drawing order (for tests and checks).
    QStringList texts(int page) const;

private:
    bool pageOpen_ = false;
};

} // namespace Report
