#pragma once
// The runtime's own drawing routines, for printing without the report bridge: printer
// set-up from an INI section, a current font and pen, texts aligned in a box or wrapped
// to a width, lines, boxes, 3-D frames and pictures, raw lines to the printer port, and
// an HTML page of absolutely positioned texts with style classes.
//
// Drawing routines take a device name first: "PRN" is the system printer, any other name
// the second drawing surface. Positions on a surface are in twips (1440 per inch) from
// its top left corner; the device-context routines work in the painter's pixels.

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace QZ_DRAW_MOD {

// A colour as one number: red + 256 × green + 65536 × blue.
using Colour = quint32;
constexpr Colour rgb(int r, int g, int b) {
    return Colour(r & 255) | Colour(g & 255) << 8 | Colour(b & 255) << 16;
}
QColor toQColor(Colour c);
Colour fromQColor(const QColor& c);

// A drawing surface with the properties the routines read and set.
class Surface {
public:
    explicit Surface(QPaintDevice* device = nullptr);
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Ends painting on the previous device and paints on `device` from now on.
    void setDevice(QPaintDevice* device);
    QPaintDevice* device() const { return device_; }
    // The painter on the device, begun at first use; nullptr without a device or when it cannot paint.
    QPainter* painter();
    // Ends painting (for a printer: the job is sent).
    bool end();

    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;
    bool fontBold = false, fontItalic = false, fontUnderline = false, fontStrikethru = false;
    Colour foreColor = 0;
    Colour fillColor = 0;
    short fillStyle = 1; // 0 solid, 1 transparent
    int drawWidth = 1;   // pixels
    double currentX = 0, currentY = 0;
    // The text background: opaque (2) paints `backColor` under printed texts, transparent (1) does not.
    int backMode = 1;
    Colour backColor = rgb(255, 255, 255);

    QFont font() const;
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;
    // Prints `text` at the current position (its top at currentY) and moves to the next line.
    void print(const QString& text);
    void line(double x1, double y1, double x2, double y2, Colour c);
    // Outline in `c`; the inside filled with the fill colour when the fill style is 0, or
    // with `c` itself when `filled`.
    void box(double x1, double y1, double x2, double y2, Colour c, bool filled);
    void paintPicture(const QImage& image, double x, double y, double w, double h);

private:
    double dpiX() const;
    double dpiY() const;
    QPointF toPixels(double x, double y) const;
    QPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> painter_;
};

// The system printer and its surface ("PRN").
QPrinter& printer();
Surface& printerSurface();
// Ends the printer's document, sending it to the printer; false when nothing could be printed.
bool EndPrinterDocument();
// The surface of every other device name; nullptr goes back to the module's own page
// (an A4 picture at 96 dots per inch).
void setSecondSurface(Surface* surface);
Surface& secondSurface();

// Twips per pixel of the screen, horizontal and vertical (read at start-up; 15 until then).
void setTwipsPerPixel(double x, double y);

// --- On a painter, in its pixels ---
void Draw3DFrame(QPainter& dc, short x, short y, float width, float height, bool fill, bool sunken,
                 Colour colour);
// Sets the background colour and fills the rectangle with it; gives the previous background colour.
Colour FillRect(QPainter& dc, short left, short top, short width, short height, Colour colour);

struct FontRecord {
    QString name;
    double size = 0;
    bool bold = false, italic = false, underline = false;
};
// Puts in `font.name` the face the painter's device really uses for the request.
void MatchFont(QPainter& dc, FontRecord& font);

// --- On a device by name ---
void SetFont(const QString& device, bool initialise, QString& name, double& size, bool& bold, bool& italic,
             bool underline, bool strike, Colour fore, Colour fill, short fillStyle);
// alignment: 1 right, 2 centred, other left within `width`.
void DrawText(const QString& device, double top, double left, const QString& text, int alignment,
              double hOffset, double vOffset, double width);
struct Rect16 {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect16&) const = default;
};
// Shrinks `target` to the picture's proportions, keeping its left and top; the picture's
// width and height are the third and fourth fields of `picture`.
void FitRect(Rect16& target, const Rect16& picture);
void DrawBox(const QString& device, double top, int drawWidth, short fillStyle, Colour fillColour, double x1,
             double y1, double x2, double y2, Colour colour, bool box, bool filled);
// Mode -1 saves the device's fill colour, fill style and draw width; any other mode puts them back.
void SavePen(int mode, const QString& device);
void DrawPicture(const QString& device, double top, double left, const QString& file, double hOffset,
                 double vOffset, double width, double height);
bool TooWide(const QString& device, const QString& text, int count, double width);
void SplitToWidth(const QString& device, const QString& text, double width, QString& first, QString& rest);
void DrawWrappedText(const QString& device, double top, double left, const QString& text, int alignment,
                     double hOffset, double vOffset, double width, double height);

// Writes `text` as one line to the printer port; false when the port cannot be written.
bool PrintToPort(const QString& text);
// The printer port (a device file); tests point it at a file.
void setPortPath(const QString& path);

// Printer set-up from section `section` of `iniFile`, with the given defaults. Gives 0.
int SetupPrinter(const QVariant& unused1, const QVariant& unused2, const QVariant& unused3,
                 const QString& iniFile, const QString& section, const QString& printerName, short mode,
                 short orientation, short paperSize, short paperLength, short paperWidth, short scale,
                 short copies, short defaultSource, short printQuality, short color, short duplex);
// One key of an INI file: a text default gives the text read, any other default its
// 16-bit number; a missing file or an empty value gives the default.
QVariant ReadIniValue(const QString& iniFile, const QString& section, const QString& key,
                      const QVariant& def);

// --- HTML page ---
void HtmlText(const QVariant& unused1, const QString& id, double top, const QVariant& unused4,
              const QString& text, const QVariant& unused6, double left, double vOffset,
              const QVariant& unused9, const QVariant& unused10, const QVariant& unused11, short borderWidth);
void HtmlStyle(const QString& className, const QString& fontName, float size, bool bold, bool italic,
               bool underline, bool strike, const QString& colour, const QString& background);
void HtmlFrame(int part, const QString& title);
void WriteLine(const QString& text);
// Opens a new temporary file as the output file; gives its number (0 when it cannot be opened).
int OpenOutput();
void CloseOutput();
// The path of the output file last opened.
QString OutputPath();

} // namespace QZ_DRAW_MOD
