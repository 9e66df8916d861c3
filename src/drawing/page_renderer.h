#pragma once
// Draws the pages of a document on any painter: the preview, the printer and the PDF
// writer all go through here, so every output shows the same page.

#include "drawing/page_document.h"

#include <QHash>
#include <QImage>
#include <QPageSize>

class QFont;
class QPaintDevice;
class QPainter;
class QPagedPaintDevice;

namespace Report {

// Pictures read once per output, so a logo on every page is loaded (and stored in a PDF) once.
class PictureCache {
public:
    // The picture in `file`; a null image when it is missing or cannot be read.
    QImage get(const QString& file);

private:
    QHash<QString, QImage> images_;
};

// The font a text is drawn with on `device`, at `scale` device pixels per drawing unit: the
// text's own face and size, made smaller when the text would not fit its box (one line:
// the box's width; broken into lines: its width and height). So a face that stands in for
// a missing one, wider than the face the document was laid out with, never prints text
// over text.
QFont fittedFont(const TextOp& text, double scale, const QPaintDevice* device);
// Where the letters of `text` land on the page, in drawing units from the drawing area's
// top left corner (as the box): across, the width of the text as drawn, placed by its
// alignment; down, the height of its letters on the line the alignment puts in the box.
QRectF textExtent(const TextOp& text, double scale, const QPaintDevice* device);

// Draws page `index` of `doc` with the sheet's top left corner at the painter's origin,
// at `dotsPerInch` device pixels per inch. Fonts take their size from the painter's device.
void drawPage(QPainter& painter, const PageDocument& doc, int index, double dotsPerInch,
              PictureCache& pictures);

// Draws every page of `doc` on a paged device (printer or PDF writer) that has been set to
// the document's paper with no margins; false when the device cannot be painted on.
bool drawDocument(QPagedPaintDevice& device, const PageDocument& doc);

// The paper of a paper code: 9 A4, 1 letter, 5 legal, 8 A3, 11 A5; other codes A4.
QPageSize::PageSizeId paperForCode(int code);

// Sets a printer or PDF writer to the paper of `doc`, with no margins (the document keeps its own).
void setPaper(QPagedPaintDevice& device, const PageDocument& doc);

} // namespace Report
