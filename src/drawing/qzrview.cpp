/*
 * Runs the report bridge. open starts a fresh PageDocument for a device and returns the drawing
 * area; the draw calls add text, rectangle, line and picture operations to it using the stored
 * attributes; deliver hands the finished document to the ReportOutput for its device. Each open
 * gets a new handle, and isOpen also needs the public handle to match it. The device output is
 * asked to begin either early, by QZSetDocName, or at delivery. Outputs come first from setOutput,
 * then from the program's own, and otherwise from a sink that refuses everything.
 */
#include "drawing/qzrview.h"

#include "drawing/page_renderer.h"
#include "drawing/preview_tracker.h"

#include <QDir>
#include <QPageSize>

using namespace Report;

namespace {
constexpr int kDefaultUnitsPerInch = 96;

// Components are clamped, so -5 becomes 0 and 300 becomes 255.
QColor colour(int r, int g, int b) {
    return QColor(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
}

// Paper width and length in twips for a paper code (9 A4, 1 letter, 5 legal, 8 A3, 11 A5).
QSize paperTwips(int code) {
    // A twip is a twentieth of a point, so A4's 595.28 by 841.89 points become 11906 by 16838
    // twips.
    const QSizeF points = QPageSize(paperForCode(code)).size(QPageSize::Point);
    return QSize(qRound(points.width() * 20), qRound(points.height() * 20));
}
} // namespace

namespace {
// Where documents go while the program has no outputs installed: nowhere.
class NoOutput : public ReportOutput {
public:
    bool begin(const PageDocument&) override { return false; }
    bool finish(std::shared_ptr<const PageDocument>) override { return false; }
};
} // namespace

QZRView::QZRView() = default;
QZRView::~QZRView() = default;

QZRView& QZRView::instance() {
    static QZRView bridge;
    return bridge;
}

int QZRView::IsAlive() const {
    return PreviewTracker::instance().openCount();
}

int QZRView::SetLang(QString& sLang) {
    sLang = sLang.toLower();
    language_ = sLang;
    return 1;
}

int QZRView::QZSetDocName(const QString& DName) {
    if (!isOpen()) return 0;
    doc_->name = DName;
    // A document its device already accepted is only renamed. Otherwise the device is asked now,
    // and a refusal drops the whole document.
    if (ready_) return 1;
    if (!outputFor(dest_).begin(*doc_)) {
        drop();
        return 0;
    }
    ready_ = true;
    return 1;
}

int QZRView::QZSetDocFormat(int DFormat) {
    if (!isOpen()) return 0;
    docFormat_ = DFormat;
    return 1;
}

int QZRView::QZAttris(const QString& FName, int FSize, int FBold, int FItalic, int FUnder, int FStrike,
                      int Pen, int FR, int FG, int FB, int BackMode, int BR, int BG, int BB) {
    // The attributes apply only to texts drawn afterwards; each text op copies them when it is
    // added.
    attrs_ = QZTextAttributes{FName, FSize, FBold, FItalic,  FUnder, FStrike, Pen,
                              FR,    FG,    FB,    BackMode, BR,     BG,      BB};
    return -1;
}

int QZRView::QZDrawTextL(const QString& sTxt, int L, int T, int R, int B, int Align) {
    // Wrapping is added to whatever alignment the caller gave.
    return drawText(sTxt, L, T, R, B, Align | AlignWrap);
}

int QZRView::QZDrawText(const QString& sTxt, int L, int T, int R, int B, int Align) {
    return drawText(sTxt, L, T, R, B, Align);
}

int QZRView::drawText(const QString& text, int l, int t, int r, int b, int align) {
    if (!isOpen()) return 0;
    TextOp op;
    op.text = text;
    op.box = boxFromEdges(l, t, r, b);
    op.fontName = attrs_.fontName;
    op.fontSize = attrs_.fontSize;
    // Text lines are drawn in a monospaced face unless the report names another one.
    if (textMode_ && op.fontName.isEmpty()) {
        op.fontName = QStringLiteral("Courier New");
        if (op.fontSize <= 0) op.fontSize = 10;
    }
    op.bold = attrs_.bold != 0;
    op.italic = attrs_.italic != 0;
    op.underline = attrs_.underline != 0;
    op.strike = attrs_.strike != 0;
    op.pen = attrs_.pen;
    op.fore = colour(attrs_.fr, attrs_.fg, attrs_.fb);
    op.backMode = attrs_.backMode;
    op.back = colour(attrs_.br, attrs_.bg, attrs_.bb);
    op.align = align;
    return doc_->add(op) ? 1 : 0;
}

int QZRView::QzDrawRect(int L, int T, int R, int B, int Pen, int FR, int FG, int FB, int BackMode, int BR,
                        int BG, int BB) {
    if (!isOpen()) return 0;
    return doc_->add(RectOp{boxFromEdges(L, T, R, B), Pen, colour(FR, FG, FB), BackMode, colour(BR, BG, BB)})
               ? 1
               : 0;
}

int QZRView::QzDrawLine(int L, int T, int R, int B, int Pen, int FR, int FG, int FB) {
    if (!isOpen()) return 0;
    return doc_->add(LineOp{QPoint(L, T), QPoint(R, B), Pen, colour(FR, FG, FB)}) ? 1 : 0;
}

int QZRView::QzDrawBitmap(const QString& Bmp, int L, int T, int R, int B) {
    if (!isOpen()) return 0;
    // The op keeps both the name as given and the resolved path.
    return doc_->add(PictureOp{Bmp, resolvePicture(Bmp), boxFromEdges(L, T, R, B)}) ? 1 : 0;
}

// With a resolver set, it alone decides the path. Otherwise ".\img\logo.bmp" becomes
// "img/logo.bmp" and is looked up in the picture folder, or in the current directory when no
// folder is set; an absolute path is kept as it is.
QString QZRView::resolvePicture(const QString& name) const {
    if (resolver_) return resolver_(name);
    QString rest = name.trimmed();
    rest.replace('\\', '/');
    if (rest.startsWith(QLatin1String("./"))) rest = rest.mid(2);
    // A blank name resolves to an empty path rather than to the folder itself.
    if (rest.isEmpty()) return QString();
    if (QDir::isAbsolutePath(rest)) return rest;
    return QDir(pictureFolder_.isEmpty() ? QDir::currentPath() : pictureFolder_).filePath(rest);
}

int QZRView::endPg() {
    if (!isOpen()) return 0;
    doc_->endPage();
    return 1;
}

int QZRView::startPg() {
    if (!isOpen()) return 0;
    doc_->newPage();
    return 1;
}

int QZRView::QZNewPage() {
    // An open page is ended first, so two QZNewPage calls in a row do not leave a page unended; if
    // ending fails, no page is started.
    if (pageOpen_ && endPg() == 0) return 0;
    const int result = startPg();
    pageOpen_ = true;
    return result;
}

int QZRView::QZEndPage() {
    pageOpen_ = false;
    return endPg();
}

int QZRView::QZEndDocument() {
    pageOpen_ = false;
    return deliver();
}

int QZRView::QZEndPrinter() {
    pageOpen_ = false;
    // A document nobody ended is delivered now, so no drawing is lost.
    return deliver();
}

// begin is asked only when QZSetDocName has not already readied the device, and finish runs only
// after begin has accepted.
int QZRView::deliver() {
    if (!isOpen()) return 0;
    // The page in progress is closed before the document is handed over.
    doc_->endPage();
    // Ownership moves into a shared pointer before drop, so the output keeps the document after
    // the bridge lets go of it.
    std::shared_ptr<const PageDocument> finished(doc_.release());
    ReportOutput& out = outputFor(dest_);
    const bool accepted = ready_ || out.begin(*finished);
    // Dropped before finish, so the bridge is already free for a new document while the output
    // works.
    drop();
    return accepted && out.finish(std::move(finished)) ? 1 : 0;
}

void QZRView::drop() {
    doc_.reset();
    ready_ = false;
    pageOpen_ = false;
}

int QZRView::QZPrintMax() {
    ProgramOutputs* program = programOutputs();
    // The two raise calls differ only in the flag passed to raiseLastPreview; both give 0 when the
    // program has no outputs.
    return program && program->raiseLastPreview(true) ? 1 : 0;
}

int QZRView::QZPrintOnTop() {
    ProgramOutputs* program = programOutputs();
    return program && program->raiseLastPreview(false) ? 1 : 0;
}

int QZRView::open(int dest, int& px, int& py, int widthTwips, int lengthTwips, bool landscape) {
    // Any open document is dropped undelivered, and text mode is cleared, before the device code
    // is checked, so even a refused open discards the previous document.
    drop();
    textMode_ = false;
    if (dest != Printer && dest != Screen && dest != File) return 0;
    // Handles count up across all opens, so each document gets a new one.
    static int lastHandle = 0;
    handle_ = docHandle_ = ++lastHandle;
    dest_ = dest;
    doc_ = std::make_unique<PageDocument>();
    doc_->unitsPerInch = px > 0 ? px : kDefaultUnitsPerInch;
    doc_->setPaperTwips(widthTwips, lengthTwips, landscape);
    px = doc_->areaWidth();
    py = doc_->areaHeight();
    return 1;
}

int QZRView::QZPrintInit(int Dest, int& PX, int& PY, const QString& IFile, const QString& IForm,
                         const QString& PrName, int /*nMode*/, int nOrientation, int nPSize, int nPLen,
                         int nPWidth, int /*nScale*/, int Copies, int /*DefSrc*/, int Pquality, int PColor,
                         int Duplex) {
    QSize twips(nPWidth, nPLen);
    // Paper comes from nPSize only when the explicit width or length is missing: code 1 with zero
    // sizes gives letter.
    if (nPWidth <= 0 || nPLen <= 0) twips = paperTwips(nPSize);
    // Orientation 2 means landscape; any other value means portrait.
    const int result = open(Dest, PX, PY, twips.width(), twips.height(), nOrientation == 2);
    if (result == 0) return 0;
    // A copy count below 1 is stored as 1.
    doc_->print = PrintSettings{PrName, IForm, IFile, Copies > 0 ? Copies : 1, PColor, Duplex, Pquality};
    return result;
}

int QZRView::QZPrintTextInit(int Dest, int& PX, int& PY, const QString& IFile, const QString& IForm,
                             const QString& PrName, int /*nMode*/, int nPLen, int nPWidth, int /*GridX*/,
                             int /*GridY*/, int /*Lines*/) {
    // Paper is taken only from nPLen and nPWidth, always portrait, and only the printer name, form
    // and configuration file are set.
    const int result = open(Dest, PX, PY, nPWidth, nPLen, false);
    if (result == 0) return 0;
    doc_->print.printerName = PrName;
    doc_->print.form = IForm;
    doc_->print.configFile = IFile;
    // Set after open, which clears it, so only this kind of open turns text mode on.
    textMode_ = true;
    return result;
}

int QZRView::QZPrintCmd(const QString& /*Pcmd*/) {
    // The command is ignored; the result only tells whether a document is open.
    return isOpen() ? 1 : 0;
}

void QZRView::QzSetFrm1() {
    printerConfig_ = QStringLiteral("QZPRN.INI");
}

void QZRView::setOutput(int device, ReportOutput* output) {
    // Codes outside 0 to 2 are ignored.
    if (device < 0 || device > 2) return;
    outputs_[device] = output;
}

// An output set through setOutput comes first. Otherwise the program's own output for the device
// is made once and kept; with neither, a shared NoOutput refuses every document, so begin and
// finish fail.
ReportOutput& QZRView::outputFor(int device) {
    if (outputs_[device]) return *outputs_[device];
    if (!ownOutputs_[device]) {
        // make is asked again on each call for as long as it gives nothing.
        if (ProgramOutputs* program = programOutputs()) ownOutputs_[device] = program->make(device);
    }
    if (ownOutputs_[device]) return *ownOutputs_[device];
    static NoOutput none;
    return none;
}

int Report::openA4Document(QZRView& view, int dest, int& px, int& py) {
    // 96 units per inch on both axes. The call passes orientation 1 (portrait), paper code 9 with
    // length 16838 and width 11906 twips, and one copy.
    px = py = kDefaultUnitsPerInch;
    return view.QZPrintInit(dest, px, py, QStringLiteral("QZPRN.INI"), QString(), QString(), 2, 1, 9, 16838,
                            11906, 0, 1, 1, 0, 1, 1);
}

namespace QZ_RPRIN_MOD {
// Each of these forwards its arguments unchanged to the shared bridge.
int SetLanguage(QString& sLang) {
    return QZRView::instance().SetLang(sLang);
}
int SetDocName(const QString& DName) {
    return QZRView::instance().QZSetDocName(DName);
}
int SetDocFormat(int DFormat) {
    return QZRView::instance().QZSetDocFormat(DFormat);
}
void ConfigurePrinter() {
    QZRView::instance().QzSetFrm1();
}
} // namespace QZ_RPRIN_MOD
