#pragma once
// The frame every form of the agency is printed in: the output device asked in the
// parameter dialog, an A4 document opened on the report bridge, the page geometry of a
// line height and a page-lines limit, the page break before every band with the report's
// page header and footer, and the end of the document.
//
//     reports::ReportFrame frame({"Constancia", 15});
//     if (!frame.askDevice()) return false;          // cancelled: nothing read, nothing drawn
//     const Figures f = readFigures(...);            // the report's figures, apart from its pages
//     return frame.print([&] { drawBands(frame, f); });
//
// Bands are drawn at the current line: every position given to the drawing calls is an
// offset from it. Before a band the report calls pageBreak(height); after it, advance(height).
// Numbers are formatted by the callers in point notation, so no machine setting changes a form.
// A read of the figures that fails is told, and the run ends before the document opens:
//
//     if (f.readError) return frame.stopOnReadFailure(f.readError);
//     return frame.run([&] { drawBands(frame, f); });

#include "core/procedure_host.h"
#include "data/database.h"
#include "drawing/report_outcome.h"

#include <QColor>
#include <QString>
#include <functional>

class QZRView;

namespace reports {

// Alignment words of the bridge.
enum Align : int { Left = 256, Centre = 257, Right = 258 };

// A font of the forms: face as the form names it, size in points, styles, text colour.
struct Font {
    const char* face = "Calibri";
    int size = 10;
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;
};

// The Calibri faces the forms share; a form names its other faces itself.
inline const Font kCalibri8{"Calibri", 8};
inline const Font kCalibri10{"Calibri", 10};
inline const Font kCalibri10Bold{"Calibri", 10, true};
inline const Font kCalibri12{"Calibri", 12};
inline const Font kCalibri12Bold{"Calibri", 12, true};
inline const Font kCalibri14Bold{"Calibri", 14, true};
inline const Font kCalibri16Bold{"Calibri", 16, true};
inline const Font kCalibri20Bold{"Calibri", 20, true};

struct FrameSpec {
    QString caption;     // the dialog's caption and the document's name
    int lineHeight = 19; // LH
    // Page lines P: the page height less 3 LH while it is below `shortPage` LH, else `fullPage` LH.
    int shortPage = 70;
    int fullPage = 67;
};

class ReportFrame {
public:
    // `host` shows the hourglass while the document is drawn.
    explicit ReportFrame(FrameSpec spec, ProcedureHost& host = ProcedureHost::silent());
    ReportFrame(const ReportFrame&) = delete;
    ReportFrame& operator=(const ReportFrame&) = delete;

    // The page header, drawn at the top of every new page while `headerOn`, and its height.
    std::function<void()> drawHeader;
    int headerHeight = 0;
    bool headerOn = true;
    // The footer, drawn at the bottom of every page that ends (none when not set), and the
    // room it takes.
    std::function<void()> drawFooter;
    int footerAdvance = 0;

    // Asks the output device ("Pantalla", "Impresora", "Archivo"); false when the user cancelled.
    bool askDevice();
    // The device word chosen ("SCR", "PRN" or "FIL").
    const QString& device() const { return device_; }

    // Opens the document, runs `bands` and ends the document, with the hourglass shown.
    // True when the document went to its output: false when the printer or file choice was
    // given up, or the output failed.
    bool print(const std::function<void()>& bands);
    // print() as the outcome of the report's run.
    Report::Outcome run(const std::function<void()>& bands);
    // A read of the report's figures failed (after askDevice, before anything is drawn):
    // tells it through the error mapper and ends the run.
    Report::Outcome stopOnReadFailure(const db::Error& error);

    // Before a band of `height`: starts a new page when this is the first band or the band
    // does not fit under the page lines (the open page gets its footer, the new one its
    // header). A band higher than a whole page is drawn whole on a page of its own.
    void pageBreak(int height);
    void advance(int height) { line_ += height; }
    // A band: the page break for its height, its drawing, the advance.
    void band(int height, const std::function<void()>& draw);

    int line() const { return line_; }
    int pageLines() const { return pageLines_; }
    int pageCount() const { return pageCount_; }

    // --- Drawing at offsets from the current line ---
    void text(const Font& font, const QString& content, int left, int top, int right, int bottom,
              Align align = Left);
    // A rectangle with a black border; `grey` fills it with 224, 224, 224.
    void box(int left, int top, int right, int bottom, bool grey = false);
    void rule(int left, int top, int right, int bottom);
    void picture(const QString& name, int left, int top, int right, int bottom);

    // A declaration's period as the forms print it, "month / year - sequence", the month's
    // box starting at `left`.
    void period(const Font& font, qint16 month, qint16 year, qint16 sequence, int left, int top, int bottom);

    // Tests print on a page of this height, in drawing units (0: the device's own).
    static void setPageHeightForTests(int height);

private:
    void resetAttributes();
    void breakPage(int height, bool footerOnly);
    int y(int offset) const { return line_ + offset; }

    FrameSpec spec_;
    ProcedureHost& host_;
    QZRView& view_;
    QString device_ = QStringLiteral("SCR");
    int pageLines_ = 0;
    int line_ = 0;
    int pageCount_ = 0;
    bool firstBreak_ = false;
};

} // namespace reports
