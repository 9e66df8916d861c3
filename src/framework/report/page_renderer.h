#pragma once
// Draws the pages of a document on any painter: the preview, the printer and the PDF
// writer all go through here, so every output shows the same page.

#include "page_document.h"

#include <QPageSize>

class QPainter;
class QPagedPaintDevice;

namespace Report {

// Draws page `index` of `doc` with the sheet's top left corner at the painter's origin,
// at `dotsPerInch` device pixels per inch. Fonts take their size from the painter's device.
void drawPage(QPainter& painter, const PageDocument& doc, int index, double dotsPerInch);

// Draws every page of `doc` on a paged device (printer or PDF writer) that has been set to
// the document's paper with no margins; false when the device cannot be painted on.
bool drawDocument(QPagedPaintDevice& device, const PageDocument& doc);

// The paper of a paper code: 9 A4, 1 letter, 5 legal, 8 A3, 11 A5; other codes A4.
QPageSize::PageSizeId paperForCode(int code);

// Sets a printer or PDF writer to the paper of `doc`, with no margins (the document keeps its own).
void setPaper(QPagedPaintDevice& device, const PageDocument& doc);

} // namespace Report
