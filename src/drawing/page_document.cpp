/*
 * Holds a printed document as pages of drawing operations, sized in drawing units derived from
 * paper twips. setPaperTwips sets the sheet and the fixed margins, which define the area the
 * reports draw in. newPage opens a page, and add appends only while a page is open.
 */
#include "drawing/page_document.h"

#include <QStringList>
#include <cmath>

namespace Report {

namespace {
// A4 in twips (1440 per inch): 210 mm by 297 mm.
constexpr int kA4WidthTwips = 11906;
constexpr int kA4LengthTwips = 16838;
// Border left unprinted on every side, in inches: wider than what printers cannot reach.
constexpr double kMarginInches = 0.3;
} // namespace

QRect boxFromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

PageDocument::PageDocument() {
    setPaperTwips(kA4WidthTwips, kA4LengthTwips, false);
}

void PageDocument::setPaperTwips(int widthTwips, int lengthTwips, bool landscape) {
    // A zero or negative side falls back to A4 as a whole, so one bad value never mixes with a
    // good one.
    if (widthTwips <= 0 || lengthTwips <= 0) {
        widthTwips = kA4WidthTwips;
        lengthTwips = kA4LengthTwips;
    }
    if (landscape) std::swap(widthTwips, lengthTwips);
    // At 96 units per inch, A4 portrait is 11906*96/1440 = 793.73 by 16838*96/1440 = 1122.53
    // units. The margin is 0.3*96 = 28.8, giving an area of floor(736.13) = 736 by floor(1064.93)
    // = 1064.
    paper = QSizeF(widthTwips * unitsPerInch / 1440.0, lengthTwips * unitsPerInch / 1440.0);
    const double m = kMarginInches * unitsPerInch;
    margins = QMarginsF(m, m, m, m);
}

int PageDocument::areaWidth() const {
    return int(std::floor(paper.width() - margins.left() - margins.right()));
}

int PageDocument::areaHeight() const {
    return int(std::floor(paper.height() - margins.top() - margins.bottom()));
}

void PageDocument::newPage() {
    // The previous page keeps its operations; add only ever appends to the last page.
    pages.append(Page{});
    pageOpen_ = true;
}

bool PageDocument::add(const DrawOp& op) {
    // After endPage, nothing is added until newPage is called, even though earlier pages exist.
    if (!pageOpen_ || pages.isEmpty()) return false;
    pages.last().ops.append(op);
    return true;
}

QStringList PageDocument::texts(int page) const {
    QStringList out;
    // A page outside the range gives an empty list rather than failing.
    if (page < 0 || page >= pages.size()) return out;
    for (const DrawOp& op : pages[page].ops)
        if (const auto* t = std::get_if<TextOp>(&op)) out << t->text;
    return out;
}

} // namespace Report
