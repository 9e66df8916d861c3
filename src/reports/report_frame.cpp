/*
 * Implements the page machinery of ReportFrame over the QZRView bridge. print() opens an A4
 * document, works out the page-lines limit, runs the caller's bands and closes the document. Each
 * band goes through breakPage, which ends the open page with the footer hook and starts a new one
 * with the header hook. Every drawing call turns its offsets into page positions by adding the
 * current line. print draws on the device stored by askDevice, which is the screen until askDevice
 * is called.
 */
#include "reports/report_frame.h"

#include "data/write_step.h"
#include "drawing/qz_askm_mod.h"
#include "drawing/qzrview.h"
#include "drawing/report_output.h"
#include "reports/report_texts.h"

namespace reports {

namespace {
// A function-local static page height shared by every frame; 0 means the device's own height is
// used.
int& testPageHeight() {
    static int height = 0;
    return height;
}
} // namespace

void ReportFrame::setPageHeightForTests(int height) {
    testPageHeight() = height;
}

ReportFrame::ReportFrame(FrameSpec spec, ProcedureHost& host)
    : spec_(std::move(spec)), host_(host), view_(QZRView::instance()) {}

bool ReportFrame::askDevice() {
    // The hourglass is off while the dialog waits for the user, and comes back on once a device is
    // chosen.
    host_.busy(false);
    if (!qz_askm_mod::AskOutputDevice(spec_.caption, device_)) return false;
    host_.busy(true);
    return true;
}

bool ReportFrame::print(const std::function<void()>& bands) {
    host_.busy(true);
    resetAttributes();
    QString language = QStringLiteral("spa");
    QZ_RPRIN_MOD::SetLanguage(language);
    int px = 0, py = 0;
    // px and py receive the page size; only py is used, for the page-lines limit.
    Report::openA4Document(view_, Report::deviceCode(device_), px, py);
    if (view_.QZSetDocName(spec_.caption) == 0) {
        // The printer or file choice was given up: nothing is drawn.
        view_.QZEndPrinter();
        host_.busy(false);
        return false;
    }
    // A test height replaces the device's, which makes the page breaks predictable.
    if (testPageHeight() > 0) py = testPageHeight();
    const int lh = spec_.lineHeight;
    // With line height 19 and the defaults 70 and 67, a page below 1330 units gets its height less
    // 57 (1200 gives 1143), and a taller page gets 1273.
    pageLines_ = py < spec_.shortPage * lh ? py - 3 * lh : spec_.fullPage * lh;
    view_.PageLines = pageLines_;
    view_.LineHeight = lh;
    view_.Output = device_;
    // Starting past the limit with firstBreak_ set makes the first band open page 1; with
    // pageCount at 0, no footer is drawn before it.
    line_ = pageLines_ + 3;
    firstBreak_ = true;
    pageCount_ = 0;

    bands();

    // The footer of the last page, under the page lines whatever the last band's end.
    const int kept = line_;
    // One past the limit fails breakPage's fit test, so the last page gets its footer. If no band
    // was drawn, firstBreak_ is still set and pageCount is 0, so no footer is drawn.
    line_ = pageLines_ + 1;
    breakPage(0, true);
    line_ = kept;

    view_.QZEndPage();
    const bool delivered = view_.QZEndDocument() != 0;
    view_.QZEndPrinter();
    host_.busy(false);
    return delivered;
}

Report::Outcome ReportFrame::run(const std::function<void()>& bands) {
    return print(bands) ? Report::Outcome::Output : Report::Outcome::NotOutput;
}

Report::Outcome ReportFrame::stopOnReadFailure(const db::Error& error) {
    host_.busy(false);
    db::tellError(error);
    return Report::Outcome::ReadFailed;
}

void ReportFrame::pageBreak(int height) {
    breakPage(height, false);
}

void ReportFrame::band(int height, const std::function<void()>& draw) {
    pageBreak(height);
    draw();
    advance(height);
}

void ReportFrame::breakPage(int height, bool footerOnly) {
    if (!firstBreak_ && line_ + height <= pageLines_) return;
    firstBreak_ = false;
    if (drawFooter && pageCount_ > 0) {
        // Right under the page lines, also after a band that ran past them, so the footer
        // stays inside the page.
        line_ = line_ == pageLines_ ? pageLines_ : pageLines_ + 1;
        drawFooter();
        line_ += footerAdvance;
    }
    if (footerOnly) return;
    line_ = 0;
    view_.QZNewPage();
    ++pageCount_;
    // Text attributes are cleared on each new page before the header draws.
    resetAttributes();
    // Without a header, line_ stays 0 on the new page.
    if (drawHeader && headerOn) {
        drawHeader();
        line_ += headerHeight;
    }
}

void ReportFrame::resetAttributes() {
    view_.QZAttris(QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void ReportFrame::text(const Font& font, const QString& content, int left, int top, int right, int bottom,
                       Align align) {
    // Face, size, styles and colour are set before each text, so no text inherits the font of an
    // earlier call.
    view_.QZAttris(QString::fromUtf8(font.face), font.size, font.bold ? 1 : 0, font.italic ? 1 : 0, 0, 0, 0,
                   font.colour.red(), font.colour.green(), font.colour.blue(), 0, 255, 255, 255);
    view_.QZDrawText(content, left, y(top), right, y(bottom), align);
}

void ReportFrame::box(int left, int top, int right, int bottom, bool grey) {
    const int back = grey ? 224 : 255;
    // With `grey`, the fill flag is on and the fill is 224; otherwise the flag is off and the fill
    // is 255.
    view_.QzDrawRect(left, y(top), right, y(bottom), 1, 0, 0, 0, grey ? 1 : 0, back, back, back);
}

void ReportFrame::rule(int left, int top, int right, int bottom) {
    view_.QzDrawLine(left, y(top), right, y(bottom), 1, 0, 0, 0);
}

void ReportFrame::picture(const QString& name, int left, int top, int right, int bottom) {
    view_.QzDrawBitmap(name, left, y(top), right, y(bottom));
}

void ReportFrame::period(const Font& font, qint16 month, qint16 year, qint16 sequence, int left, int top,
                         int bottom) {
    text(font, number(month, pic::kMonth), left, top, left + 15, bottom, Right);
    text(font, QStringLiteral("/"), left + 20, top, left + 25, bottom);
    text(font, number(year, pic::kYear), left + 30, top, left + 61, bottom, Right);
    text(font, QStringLiteral("-"), left + 67, top, left + 71, bottom);
    text(font, number(sequence, pic::kDigit), left + 74, top, left + 81, bottom, Right);
}

} // namespace reports
