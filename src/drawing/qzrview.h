#pragma once
// The report bridge: every printed document is drawn through the one shared QZRView.
// A report opens a document on a device (1 screen preview, 0 printer, 2 file), names
// it, draws its pages with the current text attributes and ends it; the document then
// goes to the output of that device. Results follow one rule: 0 means nothing was done
// (no open document, or the device refused it), anything else success.

#include "drawing/page_document.h"
#include "drawing/report_output.h"

#include <QString>
#include <functional>
#include <memory>

// The text attributes every following text is drawn with.
struct QZTextAttributes {
    QString fontName;
    int fontSize = 0;
    int bold = 0, italic = 0, underline = 0, strike = 0;
    int pen = 0;
    int fr = 0, fg = 0, fb = 0;
    int backMode = 0;
    int br = 0, bg = 0, bb = 0;
};

class QZRView {
public:
    QZRView();
    ~QZRView();
    QZRView(const QZRView&) = delete;
    QZRView& operator=(const QZRView&) = delete;

    // The one bridge of the program.
    static QZRView& instance();

    // The reports' own bookkeeping; the bridge never reads these.
    int LineHeight = 0;
    int PageLines = 0;
    QString Output;
    int CurrentLine = 0;

    int Handle() const { return handle_; }
    void setHandle(int h) { handle_ = h; }

    // Above 0 while a preview window is open.
    int IsAlive() const;
    // Turns `sLang` to lower case in the caller's variable and keeps it as the language.
    int SetLang(QString& sLang);
    // Names the open document and gets its device ready (a printer or file choice);
    // 0 when no document is open or the device refused it (the document is then dropped).
    int QZSetDocName(const QString& DName);
    int QZSetDocFormat(int DFormat);
    int QZAttris(const QString& FName, int FSize, int FBold, int FItalic, int FUnder, int FStrike, int Pen,
                 int FR, int FG, int FB, int BackMode, int BR, int BG, int BB);
    // As QZDrawText, broken into lines to fit the box.
    int QZDrawTextL(const QString& sTxt, int L, int T, int R, int B, int Align);
    int QZDrawText(const QString& sTxt, int L, int T, int R, int B, int Align);
    int QzDrawRect(int L, int T, int R, int B, int Pen, int FR, int FG, int FB, int BackMode, int BR, int BG,
                   int BB);
    int QzDrawLine(int L, int T, int R, int B, int Pen, int FR, int FG, int FB);
    int QzDrawBitmap(const QString& Bmp, int L, int T, int R, int B);
    int QZNewPage();
    int QZEndPage();
    int QZEndDocument();
    int QZEndPrinter();
    int QZPrintMax();
    int QZPrintOnTop();
    // Opens a document on device `Dest`. `PX` and `PY` come in as drawing units per inch
    // (0 or less: 96) and go back as the drawing area's width and height in those units.
    int QZPrintInit(int Dest, int& PX, int& PY, const QString& IFile, const QString& IForm,
                    const QString& PrName, int nMode, int nOrientation, int nPSize, int nPLen, int nPWidth,
                    int nScale, int Copies, int DefSrc, int Pquality, int PColor, int Duplex);
    // Opens a document for plain text lines: a text drawn with no face named comes out in
    // Courier New (10 points when no size is set either). The stored attributes stay as they are.
    int QZPrintTextInit(int Dest, int& PX, int& PY, const QString& IFile, const QString& IForm,
                        const QString& PrName, int nMode, int nPLen, int nPWidth, int GridX, int GridY,
                        int Lines);
    int QZPrintCmd(const QString& Pcmd);
    void QzSetFrm1();

    // --- Beyond the drawing calls ---
    // The output of a device code (not owned); nullptr goes back to the program's own.
    void setOutput(int device, Report::ReportOutput* output);
    // Where picture names are looked for: a leading ".\" is taken off and the rest found
    // in this folder. A resolver, when set, replaces that rule.
    void setPictureFolder(const QString& folder) { pictureFolder_ = folder; }
    void setPictureResolver(std::function<QString(const QString&)> resolver) {
        resolver_ = std::move(resolver);
    }
    QString resolvePicture(const QString& name) const;

    const QZTextAttributes& attributes() const { return attrs_; }
    bool pageOpen() const { return pageOpen_; }
    QString language() const { return language_; }
    QString printerConfig() const { return printerConfig_; }
    int docFormat() const { return docFormat_; }
    // The open document, or nullptr.
    const Report::PageDocument* document() const { return doc_.get(); }

private:
    int open(int dest, int& px, int& py, int widthTwips, int lengthTwips, bool landscape);
    bool isOpen() const { return doc_ && handle_ == docHandle_; }
    Report::ReportOutput& outputFor(int device);
    int endPg();
    int startPg();
    int deliver();
    int drawText(const QString& text, int l, int t, int r, int b, int align);
    void drop();

    int handle_ = 0;
    int docHandle_ = 0;
    int dest_ = Report::Screen;
    bool ready_ = false; // the device accepted the document
    bool pageOpen_ = false;
    bool textMode_ = false; // the open document was opened for text lines
    std::unique_ptr<Report::PageDocument> doc_;
    QZTextAttributes attrs_;
    QString language_;
    QString printerConfig_;
    int docFormat_ = 0;
    QString pictureFolder_;
    std::function<QString(const QString&)> resolver_;
    Report::ReportOutput* outputs_[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<Report::ReportOutput> ownOutputs_[3];
};

namespace Report {
// Opens a document on `dest` the way every report does: A4 portrait (16838 by 11906 twips)
// at 96 units per inch, printer configuration "QZPRN.INI", one copy. `px` and `py` come
// back as the drawing area's width and height. Gives what QZPrintInit gives.
int openA4Document(QZRView& view, int dest, int& px, int& py);
} // namespace Report

// Forwarders to the shared bridge.
namespace QZ_RPRIN_MOD {
int SetLanguage(QString& sLang);
int SetDocName(const QString& DName);
int SetDocFormat(int DFormat);
void ConfigurePrinter();
} // namespace QZ_RPRIN_MOD
