/*
 * Turns a PageDocument's recorded drawing operations into painter calls. drawPage uses a Mapper to
 * convert each page's text, line, rectangle and picture operations from drawing units, offset by
 * the document margins, into device pixels, and passes each operation to the matching draw
 * overload. Text goes through fittedFont, which shrinks the face until the text fits its box;
 * textExtent reuses the same fitting to report where the letters land. A PictureCache handed down
 * through the pages reads each picture file once per output. setPaper sizes a paged device's sheet
 * from the document, and drawDocument then draws every page on that device with page breaks
 * between them.
 */
#include "drawing/page_renderer.h"

#include "drawing/report_fonts.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace Report {

namespace {

// Holds the unit-to-pixel conversion for one page draw. x and y add the document's left and top
// margins before scaling: with left margin 50, u 10 and scale 3, x gives pixel 180. It holds
// references, so it must not outlive the document or cache it was built from.
struct Mapper {
    const PageDocument& doc;
    double scale; // device pixels per unit
    PictureCache& pictures;
    double x(double u) const { return (doc.margins.left() + u) * scale; }
    double y(double u) const { return (doc.margins.top() + u) * scale; }
    // Only the corner is shifted by the margins; width and height are scaled alone.
    QRectF rect(const QRect& r) const {
        return QRectF(QPointF(x(r.left()), y(r.top())), QSizeF(r.width() * scale, r.height() * scale));
    }
    QPen pen(int width, const QColor& colour) const {
        QPen p(colour);
        p.setWidthF(width > 0 ? width * scale : 0); // 0: the thinnest line the device draws
        return p;
    }
};

// When bits conflict, right wins over centre and bottom wins over middle. Text without AlignWrap
// is forced to a single line, so the fitting below judges it by width only.
int textFlags(int align) {
    int flags = (align & AlignRight)    ? Qt::AlignRight
                : (align & AlignCentre) ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
    flags |= (align & AlignBottom)   ? Qt::AlignBottom
             : (align & AlignMiddle) ? Qt::AlignVCenter
                                     : Qt::AlignTop;
    flags |= (align & AlignWrap) ? Qt::TextWordWrap : Qt::TextSingleLine;
    if (align & AlignNoClip) flags |= Qt::TextDontClip;
    return flags;
}

// The smallest size a text is made to fit its box with.
constexpr double kSmallestPoints = 4;

// The room the text takes in a box of `room` device pixels with `font`.
QSizeF textSize(const QFont& font, const QPaintDevice* device, const QSizeF& room, int flags,
                const QString& text) {
    // Metrics are taken for the target device, so sizes come out in its pixels, the same units as
    // `room`.
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    // Wrapped text is measured in a box of the room's width and practically unlimited height,
    // which tells how tall the broken lines get. A single line reports only its width, with height
    // 0.
    if (flags & Qt::TextWordWrap)
        return metrics.boundingRect(QRectF(QPointF(), QSizeF(room.width(), 1e6)), flags, text).size();
    return QSizeF(metrics.horizontalAdvance(text), 0);
}

// A single line is judged by width only, since textSize gives it height 0; wrapped text must also
// fit the height.
bool fits(const QSizeF& need, const QSizeF& room, int flags) {
    // A part of a pixel over is rounding, not text over text.
    constexpr double slack = 0.5;
    if (need.width() > room.width() + slack) return false;
    return !(flags & Qt::TextWordWrap) || need.height() <= room.height() + slack;
}

// Any nonzero backMode fills the box before the text goes on it. The font is fitted again at this
// device's scale each time the op is drawn.
void draw(QPainter& p, const Mapper& m, const TextOp& t) {
    const QRectF box = m.rect(t.box);
    if (t.backMode != 0) p.fillRect(box, t.back);
    p.setFont(fittedFont(t, m.scale, p.device()));
    p.setPen(t.fore);
    p.drawText(box, textFlags(t.align), t.text);
}

void draw(QPainter& p, const Mapper& m, const LineOp& l) {
    p.setPen(m.pen(l.pen, l.colour));
    p.drawLine(QPointF(m.x(l.from.x()), m.y(l.from.y())), QPointF(m.x(l.to.x()), m.y(l.to.y())));
}

void draw(QPainter& p, const Mapper& m, const RectOp& r) {
    p.setPen(m.pen(r.pen, r.colour));
    // Only backMode 1 fills a rectangle, while a text box is filled for any nonzero mode.
    p.setBrush(r.backMode == 1 ? QBrush(r.back) : QBrush(Qt::NoBrush));
    p.drawRect(m.rect(r.box));
    // Reset so the brush does not carry over to later operations on the same painter; drawPage
    // saves and restores only around the whole page.
    p.setBrush(Qt::NoBrush);
}

void draw(QPainter& p, const Mapper& m, const PictureOp& pic) {
    // A failed read is cached as a null image, so the picture is skipped here on every page and
    // the file is not read again.
    const QImage image = m.pictures.get(pic.file);
    if (image.isNull() || pic.box.width() <= 0 || pic.box.height() <= 0) return;
    // Scaled into the box keeping its proportions, from the box's top left corner.
    QSizeF size = QSizeF(image.size()).scaled(QSizeF(pic.box.size()), Qt::KeepAspectRatio);
    // A 400x200 image in a 100x100 box becomes 100x50 at the box's top left, and the rest of the
    // box stays empty.
    const QRect fitted(pic.box.topLeft(), size.toSize());
    p.drawImage(m.rect(fitted), image);
}

} // namespace

QFont fittedFont(const TextOp& t, double scale, const QPaintDevice* device) {
    QFont font = makeFont(t.fontName, t.fontSize, t.bold, t.italic, t.underline, t.strike);
    // Letter by letter, without ligatures: a PDF then reads back "Cantidad", not "Can dad".
    font.setStyleStrategy(QFont::PreferNoShaping);
    // With nothing to fit (empty text, or a box without width), the requested size is kept.
    if (t.text.isEmpty() || t.box.width() <= 0) return font;
    const QSizeF room(t.box.width() * scale, t.box.height() * scale);
    const int flags = textFlags(t.align);
    QSizeF need = textSize(font, device, room, flags, t.text);
    // Down in proportion to what is over, then step by step: hinting keeps widths from
    // following the size exactly.
    for (int tries = 0; !fits(need, room, flags) && font.pointSizeF() > kSmallestPoints && tries < 40;
         ++tries) {
        // Each try scales the size by the share of width that fits, capped at 0.98 so every try
        // shrinks; when only the height is over, it uses 0.95. For example, at 12 points a text
        // needing 150 px in 100 px of room gives ratio 0.667, so about 8 points, and is then
        // measured again. The loop stops at 4 points or after 40 tries, so a text may still be too
        // big.
        const double ratio = need.width() > room.width() ? room.width() / need.width() : 0.95;
        font.setPointSizeF(qMax(kSmallestPoints, font.pointSizeF() * qMin(ratio, 0.98)));
        need = textSize(font, device, room, flags, t.text);
    }
    return font;
}

QRectF textExtent(const TextOp& t, double scale, const QPaintDevice* device) {
    const QFont font = fittedFont(t, scale, device);
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    // The box is scaled without the margins, so the result is relative to the drawing area; it is
    // divided back by scale at the end.
    const QRectF box(t.box.left() * scale, t.box.top() * scale, t.box.width() * scale,
                     t.box.height() * scale);
    const int flags = textFlags(t.align);
    QRectF ink;
    if (flags & Qt::TextWordWrap) {
        // For wrapped text, the bounding rectangle already places the lines by the alignment
        // flags.
        ink = metrics.boundingRect(box, flags, t.text);
    } else {
        // One line: across, as far as the text advances; down, its letters' own height on
        // the line the alignment puts in the box.
        const double width = metrics.horizontalAdvance(t.text);
        const double left = (flags & Qt::AlignRight)     ? box.right() - width
                            : (flags & Qt::AlignHCenter) ? box.left() + (box.width() - width) / 2
                                                         : box.left();
        // The line's top is placed using the font's full line height, so a middle-aligned line has
        // equal room above and below that height.
        const double lineTop = (flags & Qt::AlignBottom) ? box.bottom() - metrics.height()
                               : (flags & Qt::AlignVCenter)
                                   ? box.top() + (box.height() - metrics.height()) / 2
                                   : box.top();
        // tightBoundingRect is measured from the baseline, with its top negative above it. Adding
        // it to the baseline gives the top of the ink: a line top of 10, ascent 12 and letters top
        // -9 put the ink's top at 13.
        const QRectF letters = metrics.tightBoundingRect(t.text);
        const double baseline = lineTop + metrics.ascent();
        ink = QRectF(left, baseline + letters.top(), width, letters.height());
    }
    return QRectF(ink.left() / scale, ink.top() / scale, ink.width() / scale, ink.height() / scale);
}

// Each file name is read at most once per cache, and the result is stored whether null or not.
// Empty names are neither looked up nor stored.
QImage PictureCache::get(const QString& file) {
    if (file.isEmpty()) return QImage();
    auto it = images_.find(file);
    if (it == images_.end()) {
        QImageReader reader(file);
        // Applies the orientation recorded in the file, so a rotated photo is drawn upright.
        reader.setAutoTransform(true);
        it = images_.insert(file, reader.read());
    }
    return *it;
}

void drawPage(QPainter& painter, const PageDocument& doc, int index, double dotsPerInch,
              PictureCache& pictures) {
    // A page index out of range draws nothing.
    if (index < 0 || index >= doc.pages.size()) return;
    // The scale is device pixels per drawing unit: 300 dpi over 96 units per inch gives 3.125.
    const Mapper m{doc, dotsPerInch / doc.unitsPerInch, pictures};
    // Saved and restored so the hints, pen, brush and font set while drawing do not leak into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const DrawOp& op : doc.pages[index].ops)
        std::visit([&](const auto& o) { draw(painter, m, o); }, op);
    painter.restore();
}

// Codes not listed, 9 among them, fall to A4.
QPageSize::PageSizeId paperForCode(int code) {
    switch (code) {
    case 1:
        return QPageSize::Letter;
    case 5:
        return QPageSize::Legal;
    case 8:
        return QPageSize::A3;
    case 11:
        return QPageSize::A5;
    default:
        return QPageSize::A4;
    }
}

// Paper goes from drawing units to points at 72 per inch. For example, 794 by 1123 units at 96 per
// inch is about 595.5 by 842.25 points.
void setPaper(QPagedPaintDevice& device, const PageDocument& doc) {
    // Always given upright; the orientation says which way the sheet is used.
    const double w = doc.paper.width() * 72.0 / doc.unitsPerInch,
                 h = doc.paper.height() * 72.0 / doc.unitsPerInch;
    // The size is always stored with the shorter side as width, and the sheet is landscape only
    // when the document's paper is wider than tall. FuzzyMatch lets a size close to a standard one
    // take that standard's id.
    const QPageSize size(QSizeF(qMin(w, h), qMax(w, h)), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    device.setPageLayout(
        QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

bool drawDocument(QPagedPaintDevice& device, const PageDocument& doc) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The x resolution is used for both axes.
    const double dpi = device.logicalDpiX();
    // One cache serves the whole run, so a picture repeated on many pages is read once.
    PictureCache pictures;
    for (int i = 0; i < doc.pages.size(); ++i) {
        // Breaks go between pages, not before the first; a refused break ends the run with false.
        if (i > 0 && !device.newPage()) return false;
        drawPage(painter, doc, i, dpi, pictures);
    }
    // The result of ending the painter is returned, so a failure while finishing the output is
    // reported.
    return painter.end();
}

} // namespace Report
