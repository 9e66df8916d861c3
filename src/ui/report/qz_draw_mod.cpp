/*
 * Keeps all routine state in one process-wide module built on first use: the font state, a saved
 * pen, the screen's twips per pixel, the last picture, the printer, a fallback A4 page and the
 * HTML output file. Drawing routines resolve a device name to the printer's Surface or the second
 * surface. A Surface begins a QPainter on its device at first use and converts twip positions to
 * pixels with that device's logical dpi. DrawWrappedText builds on SplitToWidth, TooWide and
 * DrawText, which all measure in twips through the same conversion. The printer's painter must be
 * ended with EndPrinterDocument, and HTML lines are written only between OpenOutput and
 * CloseOutput.
 */
#include "ui/report/qz_draw_mod.h"

#include "data/work_database.h"
#include "drawing/page_renderer.h"
#include "drawing/report_fonts.h"
#include "ui/report/report_devices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextStream>
#include <cmath>

namespace QZ_DRAW_MOD {

namespace {

// toPixels, textWidth and textHeight scale by this against the device dpi, so 1440 twips become
// 600 pixels at 600 dpi.
constexpr double kTwipsPerInch = 1440;

// The current drawing state the font routine compares against.
struct DrawState {
    // SetFont compares requests against this copy, not against the surface, so a change made
    // directly on a surface is not seen until SetFont runs with initialise set, which copies the
    // surface's values in.
    QString fontName;
    double fontSize = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    Colour fore = 0, fill = 0;
    short fillStyle = 1;
};

// A single slot, not a stack: a second save before the restore overwrites the first. DrawBox saves
// and restores on its own, so it replaces any save the caller made.
struct SavedPen {
    Colour fill = 0;
    short fillStyle = 1;
    int drawWidth = 1;
};

// Every device name and every routine shares this one state, which module() creates on first call.
struct Module {
    DrawState state;
    SavedPen pen;
    // 15 is 1440 / 96, a 96 dpi screen. Draw3DFrame divides twips by these values to get pixels.
    double twipsPerPixelX = 15, twipsPerPixelY = 15;
    QImage holder; // the last picture loaded
    // PrintToPort opens this path for each line it writes.
    QString portPath = QStringLiteral("/dev/lp0");
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<Surface> printerSurface;
    QImage page;
    std::unique_ptr<Surface> pageSurface;
    // A surface owned by the caller. While it is null, secondSurface() falls back to pageSurface
    // drawing on page.
    Surface* second = nullptr;
    QFile output;
    // Counts successful OpenOutput calls, starting at 1, and is never reset.
    int outputNumber = 0;
};

Module& module() {
    static Module m;
    return m;
}

// A 96-dpi stand-in for measuring text on a surface that has no device yet.
QPaintDevice* measuringDevice() {
    // 3780 dots per metre is about 96 dpi (3780 × 0.0254 ≈ 96), so measuring without a device
    // matches the default screen.
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return &image;
}

// Only "PRN" names the printer. SetFont, DrawText, TooWide and DrawWrappedText ignore case, while
// SavePen, DrawBox and DrawPicture do not, so "prn" reaches the printer for text but the second
// surface for boxes and pictures.
bool isPrinter(const QString& device, bool ignoreCase) {
    return device.compare(QLatin1String("PRN"), ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

Surface& surfaceOf(const QString& device, bool ignoreCase) {
    return isPrinter(device, ignoreCase) ? printerSurface() : secondSurface();
}

// Removes only spaces, not tabs or other whitespace as QString::trimmed would; an all-blank string
// gives an empty one.
QString trimBlanks(const QString& s) {
    int from = 0, to = int(s.size());
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// A number as the HTML page writes it: no leading blank, no exponent for ordinary values.
QString htmlNumber(double v, int digits = 10) {
    // 'g' with 10 significant digits writes 12.5 as "12.5" and 100 as "100"; only very large or
    // very small values switch to exponent form.
    return QString::number(v, 'g', digits);
}

} // namespace

QColor toQColor(Colour c) {
    // Red is the low byte: 0x00FF8040 gives red 64, green 128, blue 255.
    return QColor(int(c & 255), int(c >> 8 & 255), int(c >> 16 & 255));
}

// Alpha is dropped, so a round trip through Colour loses transparency.
Colour fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

// --- Surface ---

Surface::Surface(QPaintDevice* device) : device_(device) {}

// Ends any open painter, which for a printer finishes the job.
Surface::~Surface() {
    end();
}

// The old painter is ended first; the next painter() call begins on the new device.
void Surface::setDevice(QPaintDevice* device) {
    end();
    device_ = device;
}

// The painter is kept for later calls. A failed begin discards it so the next call tries again,
// and every drawing routine does nothing while this returns null.
QPainter* Surface::painter() {
    if (!device_) return nullptr;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(device_)) {
            painter_.reset();
            return nullptr;
        }
    }
    return painter_.get();
}

// Returns false when no painter was active, so a second end in a row gives false.
bool Surface::end() {
    if (!painter_) return false;
    const bool ended = painter_->end();
    painter_.reset();
    return ended;
}

// Without a device, the 96 dpi measuring image supplies the dpi, so positions and measures still
// work.
double Surface::dpiX() const {
    return (device_ ? device_ : measuringDevice())->logicalDpiX();
}
double Surface::dpiY() const {
    return (device_ ? device_ : measuringDevice())->logicalDpiY();
}

// At 96 dpi, (1440, 720) twips become (96, 48) pixels.
QPointF Surface::toPixels(double x, double y) const {
    return QPointF(x * dpiX() / kTwipsPerInch, y * dpiY() / kTwipsPerInch);
}

QFont Surface::font() const {
    return Report::makeFont(fontName, fontSize, fontBold, fontItalic, fontUnderline, fontStrikethru);
}

// The advance in device pixels is turned back into twips: 96 pixels at 96 dpi give 1440.
// textHeight ignores its text and gives the font's line height.
double Surface::textWidth(const QString& text) const {
    const QFontMetricsF fm(font(), device_ ? device_ : measuringDevice());
    return fm.horizontalAdvance(text) * kTwipsPerInch / dpiX();
}

double Surface::textHeight(const QString&) const {
    const QFontMetricsF fm(font(), device_ ? device_ : measuringDevice());
    return fm.height() * kTwipsPerInch / dpiY();
}

// The baseline is moved down by the ascent so the text's top sits at currentY. In opaque mode the
// background rectangle is painted first. The position moves to the next line even without a
// painter, so layout still advances.
void Surface::print(const QString& text) {
    if (QPainter* p = painter()) {
        const QFont f = font();
        p->setFont(f);
        const QPointF at = toPixels(currentX, currentY);
        const QFontMetricsF fm(f, device_);
        if (backMode == 2)
            p->fillRect(QRectF(at, QSizeF(fm.horizontalAdvance(text), fm.height())), toQColor(backColor));
        p->setPen(toQColor(foreColor));
        p->drawText(at + QPointF(0, fm.ascent()), text);
    }
    currentX = 0;
    currentY += textHeight(text);
}

// A width of 0 is Qt's one-pixel cosmetic pen, and negative widths are clamped to it. The end
// point becomes the current position.
void Surface::line(double x1, double y1, double x2, double y2, Colour c) {
    QPainter* p = painter();
    if (!p) return;
    p->setPen(QPen(toQColor(c), qMax(0, drawWidth)));
    p->drawLine(toPixels(x1, y1), toPixels(x2, y2));
    currentX = x2;
    currentY = y2;
}

// `filled` wins over the fill style; a transparent style draws only the outline. The brush is
// cleared afterwards, and normalized() lets the corners come in any order.
void Surface::box(double x1, double y1, double x2, double y2, Colour c, bool filled) {
    QPainter* p = painter();
    if (!p) return;
    p->setPen(QPen(toQColor(c), qMax(0, drawWidth)));
    p->setBrush(filled           ? QBrush(toQColor(c))
                : fillStyle == 0 ? QBrush(toQColor(fillColor))
                                 : QBrush(Qt::NoBrush));
    p->drawRect(QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized());
    p->setBrush(Qt::NoBrush);
    currentX = x2;
    currentY = y2;
}

// Stretches the image over a w by h twip box; a null image or a missing painter draws nothing.
void Surface::paintPicture(const QImage& image, double x, double y, double w, double h) {
    QPainter* p = painter();
    if (!p || image.isNull()) return;
    p->drawImage(QRectF(toPixels(x, y), toPixels(x + w, y + h)).normalized(), image);
}

// --- The two devices ---

QPrinter& printer() {
    // HighResolution makes the printer report its full resolution, so twips convert at the
    // printer's own dpi.
    Module& m = module();
    if (!m.printer) m.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m.printer;
}

Surface& printerSurface() {
    Module& m = module();
    if (!m.printerSurface) m.printerSurface = std::make_unique<Surface>(&printer());
    return *m.printerSurface;
}

// Creates the printer surface if needed; false when no painter was active.
bool EndPrinterDocument() {
    return printerSurface().end();
}

void setSecondSurface(Surface* surface) {
    module().second = surface;
}

// A caller's surface takes priority. The fallback page is built once and keeps whatever was drawn
// on it across calls.
Surface& secondSurface() {
    Module& m = module();
    if (m.second) return *m.second;
    if (!m.pageSurface) {
        m.page = QImage(794, 1123, QImage::Format_RGB32); // A4 at 96 dots per inch
        m.page.setDotsPerMeterX(3780);
        m.page.setDotsPerMeterY(3780);
        m.page.fill(Qt::white);
        m.pageSurface = std::make_unique<Surface>(&m.page);
    }
    return *m.pageSurface;
}

// Values that are zero or negative are ignored, so Draw3DFrame never divides by zero.
void setTwipsPerPixel(double x, double y) {
    if (x > 0) module().twipsPerPixelX = x;
    if (y > 0) module().twipsPerPixelY = y;
}

// --- Painter routines ---

Colour FillRect(QPainter& dc, short left, short top, short width, short height, Colour colour) {
    // The background change outlasts the call; Draw3DFrame ignores the returned colour, so the
    // painter's background ends as the last border colour.
    const Colour previous = fromQColor(dc.background().color());
    dc.setBackground(toQColor(colour));
    dc.fillRect(QRect(left, top, width, height), toQColor(colour));
    return previous;
}

void Draw3DFrame(QPainter& dc, short x, short y, float width, float height, bool fill, bool sunken,
                 Colour colour) {
    const Module& m = module();
    // Twips to pixels: x = 1500 at 15 twips per pixel gives l = 100; the results are rounded and
    // narrowed to short.
    const short l = short(std::lround(x / m.twipsPerPixelX)), t = short(std::lround(y / m.twipsPerPixelY));
    const short w = short(std::lround(width / m.twipsPerPixelX)),
                h = short(std::lround(height / m.twipsPerPixelY));
    const Colour grey = rgb(128, 128, 128), white = rgb(255, 255, 255), black = 0, light = rgb(192, 192, 192);
    if (fill) FillRect(dc, l, t, w, h, colour);
    // Sunken: a grey and black top-left against a white and light bottom-right. Raised: each edge
    // is a grey line and a white line side by side.
    if (sunken) {
        FillRect(dc, l, t, w, 1, grey);                  // outer top
        FillRect(dc, l, t, 1, h, grey);                  // outer left
        FillRect(dc, l, t + h - 1, w, 1, white);         // outer bottom
        FillRect(dc, l + w - 1, t, 1, h, white);         // outer right
        FillRect(dc, l + 1, t + 1, w - 2, 1, black);     // inner top
        FillRect(dc, l + 1, t + 1, 1, h - 2, black);     // inner left
        FillRect(dc, l + 1, t + h - 2, w - 2, 1, light); // inner bottom
        FillRect(dc, l + w - 2, t + 1, 1, h - 2, light); // inner right
    } else {
        FillRect(dc, l, t, w, 1, grey);              // top
        FillRect(dc, l, t, 1, h, grey);              // left
        FillRect(dc, l, t + h - 2, w, 1, grey);      // one inside the bottom
        FillRect(dc, l + w - 2, t, 1, h, grey);      // one inside the right
        FillRect(dc, l + 1, t + 1, w - 3, 1, white); // one inside the top
        FillRect(dc, l + 1, t + 1, 1, h - 3, white); // one inside the left
        FillRect(dc, l, t + h - 1, w, 1, white);     // outer bottom
        FillRect(dc, l + w - 1, t, 1, h, white);     // outer right
    }
}

// save() and restore() leave the caller's font untouched; the face name found is cut to 32
// characters.
void MatchFont(QPainter& dc, FontRecord& font) {
    dc.save();
    dc.setFont(Report::makeFont(font.name, font.size, font.bold, font.italic, font.underline));
    font.name = dc.fontInfo().family().left(32);
    dc.restore();
}

// --- Device routines ---

void SetFont(const QString& device, bool initialise, QString& name, double& size, bool& bold, bool& italic,
             bool underline, bool strike, Colour fore, Colour fill, short fillStyle) {
    // With initialise, copies the surface into the comparison state and only refreshes the
    // printer's text background. Otherwise a new name or size rewrites every property, and any
    // other change writes only the values that differ.
    DrawState& st = module().state;
    const bool onPrinter = isPrinter(device, true);
    Surface& s = surfaceOf(device, true);
    auto contextColours = [&] {
        if (!onPrinter) return;
        // Fill style 0 gives mode 2 (opaque), style 1 gives mode 1; the second surface keeps its
        // own backMode.
        s.backMode = 2 - s.fillStyle; // opaque for a solid fill, transparent otherwise
        s.backColor = s.fillColor;
    };
    if (initialise) {
        st = DrawState{s.fontName,       s.fontSize,  s.fontBold,  s.fontItalic, s.fontUnderline,
                       s.fontStrikethru, s.foreColor, s.fillColor, s.fillStyle};
        contextColours();
        return;
    }
    auto apply = [&] {
        if (name != st.fontName || size != st.fontSize) {
            s.fontName = st.fontName = name;
            s.fontSize = st.fontSize = size;
            s.fontBold = st.bold = bold;
            s.fontItalic = st.italic = italic;
            s.fontUnderline = st.underline = underline;
            s.fontStrikethru = st.strike = strike;
            s.foreColor = st.fore = fore;
            s.fillColor = st.fill = fill;
            s.fillStyle = st.fillStyle = fillStyle;
        }
        if (bold != st.bold) s.fontBold = st.bold = bold;
        if (italic != st.italic) s.fontItalic = st.italic = italic;
        if (underline != st.underline) s.fontUnderline = st.underline = underline;
        if (strike != st.strike) s.fontStrikethru = st.strike = strike;
        if (fore != st.fore) s.foreColor = st.fore = fore;
        if (fill != st.fill) s.fillColor = st.fill = fill;
        if (fillStyle != st.fillStyle) s.fillStyle = st.fillStyle = fillStyle;
        contextColours();
    };
    apply();
    // If Report::fontAvailable accepts the face, nothing more happens. Otherwise the substitute
    // face goes into both surface and state and is reported back through the reference parameters.
    // Because the state then already holds these values, the second apply writes no property and
    // only refreshes the printer's background.
    if (Report::fontAvailable(s.fontName)) return;
    // Not installed: take the nearest face, tell the caller what it got, and set it again.
    FontRecord nearest{name, size, bold, italic, underline};
    // MatchFont needs a painter on some device, so a 1×1 scratch image serves.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter dc(&scratch);
    MatchFont(dc, nearest);
    s.fontName = nearest.name;
    st.fontName = nearest.name;
    name = s.fontName;
    size = s.fontSize;
    bold = s.fontBold;
    italic = s.fontItalic;
    apply();
}

void DrawText(const QString& device, double top, double left, const QString& text, int alignment,
              double hOffset, double vOffset, double width) {
    Surface& s = surfaceOf(device, true);
    // With left 0, hOffset 100, width 2880 and a text 1000 wide: right alignment gives x = 1980
    // and centring gives x = 1040.
    double x = left + hOffset;
    if (alignment == 1)
        x += width - s.textWidth(text);
    else if (alignment == 2)
        x += width / 2 - s.textWidth(text) / 2;
    // print() then moves to the next line, so afterwards currentX is 0 and currentY is one line
    // lower.
    s.currentX = x;
    s.currentY = top + vOffset;
    s.print(text);
}

// Target 0,0,1000,1000 and picture 200×100: 100×1000 < 200×1000, so bottom becomes 500 and right
// stays. The 64-bit products avoid int overflow, and any non-positive side leaves the target
// unchanged.
void FitRect(Rect16& target, const Rect16& picture) {
    const int tw = target.right - target.left, th = target.bottom - target.top;
    const int pw = picture.right, ph = picture.bottom;
    if (pw <= 0 || ph <= 0 || tw <= 0 || th <= 0) return;
    // The side that limits the picture is the one it exceeds in proportion, not in units.
    if (qint64(ph) * tw < qint64(pw) * th)
        target.bottom = target.top + int(std::lround(double(tw) * ph / pw));
    else
        target.right = target.left + int(std::lround(double(th) * pw / ph));
}

// Matches the device name with case, unlike the text routines.
void SavePen(int mode, const QString& device) {
    Surface& s = surfaceOf(device, false);
    SavedPen& pen = module().pen;
    if (mode == -1) {
        pen = SavedPen{s.fillColor, s.fillStyle, s.drawWidth};
    } else {
        s.fillColor = pen.fill;
        s.fillStyle = pen.fillStyle;
        s.drawWidth = pen.drawWidth;
    }
}

void DrawBox(const QString& device, double top, int drawWidth, short fillStyle, Colour fillColour, double x1,
             double y1, double x2, double y2, Colour colour, bool box, bool filled) {
    Surface& s = surfaceOf(device, false);
    // The pen is restored at the end, so width, fill style and fill colour changes never outlast
    // the call. A width of 0 or less keeps the current width.
    SavePen(-1, device);
    if (drawWidth > 0) s.drawWidth = drawWidth;
    // Both corners lie in the band that starts at `top`.
    if (!box) {
        // The end point stays as the current position; only the pen is restored.
        s.line(x1, top + y1, x2, top + y2, colour);
    } else {
        s.fillStyle = fillStyle;
        if (fillStyle == 0) s.fillColor = fillColour;
        s.box(x1, top + y1, x2, top + y2, colour, filled);
    }
    SavePen(0, device);
}

void DrawPicture(const QString& device, double top, double left, const QString& file, double hOffset,
                 double vOffset, double width, double height) {
    // The file is read again on every call; nothing is cached by name.
    QImage& holder = module().holder;
    // A missing or unreadable file leaves the holder empty, so no earlier picture is drawn in its place.
    holder = QImage();
    if (!file.isEmpty() && QFileInfo::exists(file)) holder = QImageReader(file).read();
    if (holder.isNull()) return;
    surfaceOf(device, false).paintPicture(holder, left + hOffset, top + vOffset, width, height);
}

// Measures the first `count` characters (none when count is negative) against the width less 15
// twips.
bool TooWide(const QString& device, const QString& text, int count, double width) {
    return surfaceOf(device, true).textWidth(text.left(qMax(0, count))) > width - 15;
}

// For "abc\r\ndef": cr = 3 and p = 4, rest skips the character after the CR and becomes "def", and
// first is "abc" if it fits. If it is too wide, a space at 1-based place q whose first q
// characters fit ends the line. For "aa bb cc", where six characters fit but not eight, first is
// "aa bb" and rest is "cc". Without such a space, as many characters as fit are kept; if none fit,
// first and rest are both empty.
void SplitToWidth(const QString& device, const QString& text, double width, QString& first, QString& rest) {
    const int cr = int(text.indexOf(QLatin1Char('\r')));
    const int p = cr >= 0 ? cr + 1 : int(text.size()) + 1; // 1-based place of the line's end
    rest = cr >= 0 ? text.mid(p + 1) : QString();
    if (!TooWide(device, text, p, width)) {
        first = text.left(p - 1);
    } else {
        int blank = 0;
        for (int q = p - 1; q >= 1 && blank == 0; --q)
            if (text[q - 1] == QLatin1Char(' ') && !TooWide(device, text, q, width)) blank = q;
        if (blank > 0) {
            first = text.left(blank - 1);
            rest = text.mid(blank);
        } else {
            int fit = 0;
            while (fit < text.size() && !TooWide(device, text, fit + 1, width))
                ++fit;
            first = text.left(fit);
            rest = fit > 0 ? text.mid(fit) : QString();
        }
    }
    rest = trimBlanks(rest);
}

// Stops when the text runs out or a line's top reaches vOffset + height; only the top is checked,
// so the last line may reach past the limit.
void DrawWrappedText(const QString& device, double top, double left, const QString& text, int alignment,
                     double hOffset, double vOffset, double width, double height) {
    const double limit = vOffset + height;
    double v = vOffset;
    QString remaining = text;
    while (!remaining.isEmpty() && v < limit) {
        QString first, rest;
        SplitToWidth(device, remaining, width, first, rest);
        DrawText(device, top, left, first, alignment, hOffset, v, width);
        v += surfaceOf(device, true).textHeight(first);
        remaining = rest;
    }
}

// --- Printer port and set-up ---

void setPortPath(const QString& path) {
    module().portPath = path;
}

// Opens and closes the port for each line and appends Latin-1 with CR LF, where characters outside
// Latin-1 become '?'. Succeeds only when every byte is written.
bool PrintToPort(const QString& text) {
    QFile port(module().portPath);
    if (!port.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray line = text.toLatin1() + "\r\n";
    return port.write(line) == line.size();
}

QVariant ReadIniValue(const QString& iniFile, const QString& section, const QString& key,
                      const QVariant& def) {
    // An empty name means the executable's base name plus ".ini" beside the executable. A bare
    // file name is looked up in the executable's folder, and any path with a slash or backslash is
    // used as given.
    const QString folder = QCoreApplication::applicationDirPath();
    QString path = iniFile;
    if (path.isEmpty())
        path = folder + QLatin1Char('/') +
               QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".ini");
    else if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')))
        path = folder + QLatin1Char('/') + path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return def;
    QTextStream in(&file);
    bool inSection = false;
    QString value;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Section and key names match case-insensitively. The first matching key wins, and lines
        // with no key before '=' are skipped.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (!inSection || eq <= 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
        value = line.mid(eq + 1).trimmed();
        // Strips one pair of matching quotes, then keeps at most 255 characters.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        value = value.left(255);
        break;
    }
    // An empty value, including a quoted empty one, gives the default. A numeric default takes
    // only whole numbers in the 16-bit range: "40000" or "12abc" give the default.
    if (value.isEmpty()) return def;
    if (def.typeId() == QMetaType::QString) return value;
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < -32768 || n > 32767) return def; // no 16-bit number: the default stands
    return QVariant::fromValue(short(n));
}

int SetupPrinter(const QVariant&, const QVariant&, const QVariant&, const QString& iniFile,
                 const QString& section, const QString& printerName, short mode, short orientation,
                 short paperSize, short paperLength, short paperWidth, short scale, short copies,
                 short defaultSource, short printQuality, short color, short duplex) {
    // Each key reopens and rescans the file; the short default makes ReadIniValue parse a number.
    auto number = [&](const char* key, short def) {
        return ReadIniValue(iniFile, section, QString::fromLatin1(key), QVariant::fromValue(def))
            .value<short>();
    };
    const QString name = ReadIniValue(iniFile, section, QStringLiteral("Printer"), printerName).toString();
    number("Mode", mode); // read, not applied
    orientation = number("Orientation", orientation);
    paperSize = number("PaperSize", paperSize);
    paperLength = number("PaperLength", paperLength);
    paperWidth = number("PaperWidth", paperWidth);
    number("Scale", scale);
    copies = number("Copies", copies);
    number("DefaultSource", defaultSource);
    printQuality = number("PrintQuality", printQuality);
    color = number("Color", color);
    duplex = number("Duplex", duplex);

    // Picks an installed printer by name without case and sets its exact spelling; with no match
    // the current printer stays.
    QPrinter& p = printer();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (info.printerName().compare(name, Qt::CaseInsensitive) == 0) p.setPrinterName(info.printerName());
    Report::applyPrinterCodes(p, copies, color, duplex, 0);
    // 1 is portrait, 2 landscape; any other value leaves the orientation as it is.
    if (orientation == 1 || orientation == 2)
        p.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (printQuality != 0) Report::applyPrinterCodes(p, 0, 0, 0, printQuality);
    // For code 256, 2100 × 2970 tenths give 210 × 297 mm; without two positive sides the page size
    // is left unchanged.
    if (paperSize == 256) { // a paper of the user's own, in tenths of a millimetre
        if (paperWidth > 0 && paperLength > 0)
            p.setPageSize(QPageSize(QSizeF(paperWidth / 10.0, paperLength / 10.0), QPageSize::Millimeter));
    } else {
        p.setPageSize(QPageSize(Report::paperForCode(paperSize)));
    }
    return 0;
}

// --- HTML page ---

void WriteLine(const QString& text) {
    // Lines are dropped silently while no output is open; each is written as UTF-8 ending in a
    // line feed.
    QFile& out = module().output;
    if (out.isOpen()) out.write((text + QLatin1Char('\n')).toUtf8());
}

// Any previous output is closed first, so only one file is open at a time; the number grows only
// on success.
int OpenOutput() {
    Module& m = module();
    CloseOutput();
    m.output.setFileName(qz_stdfu_mod::TempFileName());
    if (!m.output.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    return ++m.outputNumber;
}

void CloseOutput() {
    module().output.close();
}

// Still valid after CloseOutput because QFile keeps its file name; empty before the first
// OpenOutput.
QString OutputPath() {
    return module().output.fileName();
}

// Part 0 opens the page and the style block for HtmlStyle lines, part 1 closes it and starts the
// body for HtmlText lines, and part 2 closes the page; other values write nothing. The title goes
// in unescaped.
void HtmlFrame(int part, const QString& title) {
    const QChar q('"');
    QStringList lines;
    if (part == 0)
        lines = {QString(),
                 QStringLiteral("<HTML>"),
                 QStringLiteral("<BODY BGCOLOR = ") + q + "#FFFFFF" + q + " >",
                 QString(),
                 QStringLiteral("<HEAD>"),
                 QStringLiteral("<STYLE TYPE=") + q + "text/css" + q + "><!--"};
    else if (part == 1)
        lines = {QString(),
                 QStringLiteral("--></STYLE>"),
                 QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>"),
                 QStringLiteral("</HEAD>"),
                 QStringLiteral("<P CLAss=hide>"),
                 QStringLiteral("<BODY>")};
    else if (part == 2)
        lines = {QStringLiteral("</BODY>"), QStringLiteral("</HTML>"), QString()};
    for (const QString& l : lines)
        WriteLine(l);
}

void HtmlStyle(const QString& className, const QString& fontName, float size, bool bold, bool italic,
               bool underline, bool strike, const QString& colour, const QString& background) {
    // Class "t1", Arial, 10, bold writes "#t1 { font: bold 10pt Arial; color: #…;
    // background-color:#…; }" with the colour texts as given.
    QString line = QLatin1Char('#') + className + QStringLiteral(" { font: ");
    if (bold) line += QStringLiteral("bold ");
    if (italic) line += QStringLiteral("italic ");
    if (underline) line += QStringLiteral("underline ");
    if (strike) line += QStringLiteral("strike ");
    line += htmlNumber(size, 7) + QStringLiteral("pt ") + fontName + QStringLiteral("; color: #") + colour +
            QStringLiteral("; background-color:#") + background + QStringLiteral("; }");
    WriteLine(line);
}

void HtmlText(const QVariant&, const QString& id, double top, const QVariant&, const QString& text,
              const QVariant&, double left, double vOffset, const QVariant&, const QVariant&, const QVariant&,
              short borderWidth) {
    // The vertical place is vOffset + top and the horizontal place is left, both in px. id and
    // text go in unescaped, and a border is written only for a positive width.
    QString line = QStringLiteral("<p><SPAN STYLE=\"position: absolute; top: ") + htmlNumber(vOffset + top) +
                   QStringLiteral(" px; left: ") + htmlNumber(left) + QStringLiteral(" px; ");
    if (borderWidth > 0)
        line += QStringLiteral("border-style: solid; border-width: ") + QString::number(borderWidth) +
                QStringLiteral("px;");
    line += QStringLiteral("\"><SPAN ID=") + id + QLatin1Char('>') + text + QStringLiteral("</SPAN></SPAN>");
    WriteLine(line);
}

} // namespace QZ_DRAW_MOD
