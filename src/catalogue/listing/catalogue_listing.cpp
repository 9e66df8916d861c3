/*
 * Prints the catalogue listing. Execute asks for the output device, reads every entry with a code
 * above 0 through printedEntries and the version row for the footer, opens an A4 document on the
 * report view and hands the entries to a Listing. Listing keeps a running y and calls pageBreak
 * before the legend and before each entry block. pageBreak closes the open page with its footer
 * and starts a new one with its header when the block would pass lines_. A last footer-only
 * pageBreak puts the footer on the final page.
 */
#include "catalogue/listing/catalogue_listing.h"

#include "catalogue/catalogue_entry.h"
#include "core/clock.h"
#include "core/numbers.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "data/version.h"
#include "drawing/qz_askm_mod.h"
#include "drawing/qzrview.h"

#include <vector>

namespace {

constexpr int kLineHeight = 15;
constexpr int kPageRight = 729;
constexpr int kLegendHeight = 164;
constexpr int kEntryHeight = 257;

const QString kAliquot3 = QStringLiteral("0.000;-.000");
const QString kAliquot4 = QStringLiteral("0.0000;-.0000");
const QString kAmount7 = QStringLiteral("###0.00;-##0.00");
const QString kAmount10 = QStringLiteral("######0.00;-#####0.00");

// Where one year's three values stand in an entry block: aliquot, minimum, fixed amount.
struct YearPlace {
    int top, bottom;
    int left[3], right[3];
    const QString* picture[3];
};

// One place per year in year order, as offsets from the top of the entry block; the later years
// get the wider ten-digit amount picture and the last year a four-decimal aliquot. Each inner
// array follows the order aliquot, minimum, fixed amount, which is the order entry() builds its
// values in.
const YearPlace kYearPlaces[catalogue::kYearCount] = {
    {23, 36, {340, 441, 560}, {369, 482, 601}, {&kAliquot3, &kAmount7, &kAmount7}},
    {42, 55, {340, 441, 560}, {369, 482, 601}, {&kAliquot3, &kAmount7, &kAmount7}},
    {62, 75, {340, 441, 560}, {369, 482, 601}, {&kAliquot3, &kAmount7, &kAmount7}},
    {81, 94, {341, 442, 561}, {370, 483, 602}, {&kAliquot3, &kAmount7, &kAmount7}},
    {99, 112, {341, 442, 561}, {370, 501, 620}, {&kAliquot3, &kAmount10, &kAmount10}},
    {117, 130, {341, 442, 561}, {370, 501, 620}, {&kAliquot3, &kAmount10, &kAmount10}},
    {135, 148, {342, 443, 562}, {371, 502, 621}, {&kAliquot3, &kAmount10, &kAmount10}},
    {150, 163, {342, 443, 562}, {371, 502, 621}, {&kAliquot3, &kAmount10, &kAmount10}},
    {165, 178, {343, 444, 563}, {378, 503, 622}, {&kAliquot4, &kAmount10, &kAmount10}},
};

// Tops and bottoms of the year labels of the legend, 2015 to 2023.
const int kLegendYearRows[catalogue::kYearCount][2] = {{17, 31}, {30, 44},  {42, 56},   {54, 68},  {65, 79},
                                                       {77, 91}, {89, 103}, {100, 114}, {111, 125}};

// Alignment codes passed as they are to QZDrawText; number() always uses Right.
enum Align : int { Left = 256, Right = 258 };

class Listing {
public:
    Listing(QZRView& view, ProcedureHost& host, int pageLines, QString footer)
        : v_(view), host_(host), lines_(pageLines), footer_(std::move(footer)),
          date_(Clock::today().toString(QStringLiteral("dd/MM/yyyy"))) {}

    // The starting y matters only through pageBreak, and firstPage_ makes the first call open page
    // 1 whatever y is, so the legend lands at 61. With 1005 lines, page 1 holds blocks at 225, 482
    // and 739 (996 + 257 > 1005); later pages hold blocks at 61, 318 and 575.
    void run(const std::vector<catalogue::CatalogueEntry>& entries) {
        int y = lines_ + 3;
        pageBreak(y, 0, false, kLegendHeight);
        legend(y);
        y += kLegendHeight;
        const int total = int(entries.size());
        for (int i = 0; i < total; ++i) {
            pageBreak(y, 0, false, kEntryHeight);
            entry(entries[size_t(i)], y);
            y += kEntryHeight;
            host_.progress(i + 1, total);
        }
        // An empty list still gives page 1 with header, legend and footer. The advance of lines_ +
        // 1 puts y past lines_, so the fit test fails and only the footer of the open page is
        // drawn.
        int last = 0;
        pageBreak(last, lines_ + 1, true, 0);
    }

private:
    // bold becomes the flag 1, and r, g, b are the colour handed with the font (0, 0, 192 for the
    // title); the other arguments stay fixed.
    void font(const char* name, int size, bool bold = false, int r = 0, int g = 0, int b = 0) {
        v_.QZAttris(QString::fromLatin1(name), size, bold ? 1 : 0, 0, 0, 0, 0, r, g, b, 0, 255, 255, 255);
    }
    void frame(int left, int top, int right, int bottom) {
        v_.QzDrawRect(left, top, right, bottom, 1, 0, 0, 0, 0, 255, 255, 255);
    }
    void text(const QString& t, int left, int top, int right, int bottom, Align align = Left) {
        v_.QZDrawText(t, left, top, right, bottom, align);
    }
    // The listing writes its numbers with the machine's regional symbols (no forced ".").
    void number(const QzValue& value, const QString& picture, int left, int top, int right, int bottom) {
        text(qz_stdfu_mod::FormatNumberLocal(value, picture), left, top, right, bottom, Right);
    }

    // Makes room for a block of `height` at y + advance: when it does not fit (or on the
    // first call) the open page gets its footer and, unless `footerOnly`, a new page with
    // its header starts.
    void pageBreak(int& y, int advance, bool footerOnly, int height) {
        y += advance;
        // A block fits while its bottom, y + height, does not pass lines_; firstPage_ forces the
        // first call through so that page 1 gets opened.
        if (!firstPage_ && lines_ >= y + height) return;
        firstPage_ = false;
        if (pages_ > 0) {
            // A page that ended above lines_ gets its footer just under lines_, so the footers sit
            // at the same height on every page.
            if (y < lines_) y = lines_ + 1;
            frame(0, y, kPageRight, y + 18);
            font("Calibri", 8);
            text(footer_, 8, y + 3, 367, y + 15);
            y += 19;
        }
        if (footerOnly) return;
        v_.QZNewPage();
        ++pages_;
        header();
        y = 61;
    }

    void header() {
        v_.QZAttris(QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        v_.QzDrawBitmap(QStringLiteral(".\\Logo11.jpg"), 6, 5, 51, 56);
        frame(0, 0, kPageRight, 60);
        font("Calibri", 9);
        text(date_, 650, 6, 707, 19);
        number(double(pages_), QStringLiteral("#####0;-####0"), 678, 33, 713, 46);
        font("Calibri", 12);
        text(QStringLiteral("Fecha"), 606, 6, 643, 24);
        text(QStringLiteral("Hoja"), 606, 33, 635, 51);
        font("Calibri", 14, true, 0, 0, 192);
        text(QStringLiteral("Nomenclador de Operaciones"), 247, 4, 481, 26);
        font("taho", 14, true, 0, 0, 128);
        text(QStringLiteral("ESCRIBANOS PÚBLICOS"), 251, 32, 480, 53);
    }

    void legend(int y) {
        frame(0, y, kPageRight, y + 163);
        font("Calibri", 10, true);
        text(QStringLiteral("Nº Oper"), 4, y + 5, 49, y + 19);
        text(QStringLiteral("Concepto"), 128, y + 5, 179, y + 19);
        text(QStringLiteral("Alic."), 344, y + 5, 365, y + 19);
        text(QStringLiteral("Importe Mínimo"), 417, y + 5, 506, y + 19);
        text(QStringLiteral("Importe Fijo"), 547, y + 5, 613, y + 19);
        text(QStringLiteral("Inmueble"), 654, y + 5, 705, y + 19);
        for (int i = 0; i < catalogue::kYearCount; ++i) {
            const QString year = QString::number(catalogue::kFirstYear + i);
            const int top = y + kLegendYearRows[i][0], bottom = y + kLegendYearRows[i][1];
            text(QStringLiteral("Alic.") + year, 344, top, 393, bottom);
            text(QStringLiteral("Importe Mínimo") + year, 417, top, 534, bottom);
            text(QStringLiteral("Importe Fijo") + year, 547, top, 641, bottom);
        }
        text(QStringLiteral("Norma1"), 4, y + 122, 48, y + 136);
        text(QStringLiteral("Norma2"), 320, y + 122, 364, y + 136);
        text(QStringLiteral("Descripción"), 4, y + 134, 65, y + 148);
        text(QStringLiteral("Cálculo"), 4, y + 147, 41, y + 161);
    }

    void entry(const catalogue::CatalogueEntry& e, int y) {
        frame(0, y, kPageRight, y + 256);
        font("Calibri", 9);
        number(double(e.code), QStringLiteral("###0;-##0"), 4, y + 5, 27, y + 18);
        text(e.conceptText.toUpper(), 34, y + 5, 273, y + 18);
        number(e.base.aliquot, kAliquot4, 340, y + 5, 375, y + 18);
        number(e.base.minimum, kAmount7, 441, y + 5, 482, y + 18);
        number(e.base.fixedAmount, kAmount7, 560, y + 5, 601, y + 18);
        number(double(e.realEstate), QStringLiteral("0"), 677, y + 5, 682, y + 18);
        for (int i = 0; i < catalogue::kYearCount; ++i) {
            const YearPlace& p = kYearPlaces[i];
            const catalogue::Rates& r = e.years[size_t(i)];
            // Same order as the columns of YearPlace: aliquot, minimum, fixed amount.
            const Money values[3] = {r.aliquot, r.minimum, r.fixedAmount};
            for (int k = 0; k < 3; ++k)
                number(values[k], *p.picture[k], p.left[k], y + p.top, p.right[k], y + p.bottom);
        }
        text(e.norm1.toUpper(), 4, y + 183, 303, y + 196);
        text(e.norm2.toUpper(), 320, y + 183, 709, y + 196);
        text(e.description.toUpper(), 4, y + 202, 603, y + 215);
        // The calculation prints as two lines of up to 100 characters each; a text of 100 or fewer
        // leaves the second line empty, and anything past 200 is not printed.
        text(e.calculation.left(100), 4, y + 220, 603, y + 233);
        text(e.calculation.mid(100, 100), 4, y + 238, 603, y + 251);
    }

    QZRView& v_;
    ProcedureHost& host_;
    // Lowest y a block may reach; footers are drawn just below it.
    const int lines_;
    const QString footer_;
    const QString date_;
    int pages_ = 0;
    bool firstPage_ = true;
};

// The entries with a code above 0 in concept order (IOPER1); nothing, with `error`
// set, when the table cannot be read.
std::vector<catalogue::CatalogueEntry> printedEntries(db::Database& d, ProcedureHost& host,
                                                      db::Error& error) {
    std::vector<catalogue::CatalogueEntry> entries;
    db::Cursor c(d, catalogue::kTable, catalogue::kConceptIndex);
    if (!c.isOpen()) {
        error = c.error();
        return {};
    }
    int read = 0;
    for (c.moveFirst(); c.hasRow(); c.moveNext()) {
        catalogue::CatalogueEntry e = catalogue::readEntry(c);
        if (e.code > 0) entries.push_back(std::move(e));
        // Every row read counts toward the progress, including the rows with code 0 or below that
        // are skipped; the total is unknown, so 0 is passed.
        host.progress(++read, 0);
    }
    // A cursor failure during the walk drops everything read, so nothing gets printed.
    if (c.error()) {
        error = c.error();
        return {};
    }
    return entries;
}

} // namespace

namespace RNOMENCLA_MOD {

int pageLines(int pageHeight) {
    // For example, a reported height of 1000 is below 1050 and gives 955, while 1200 gives 67 × 15
    // = 1005.
    return pageHeight < 70 * kLineHeight ? pageHeight - 3 * kLineHeight : 67 * kLineHeight;
}

void Execute(ProcedureHost& host) {
    // Not busy while the device dialog is up; a cancel returns before anything is read.
    host.busy(false);
    QString device;
    if (!qz_askm_mod::AskOutputDevice(QStringLiteral("Nomenclador"), device)) return;
    host.busy(true);

    db::Database& d = db::appDb();
    db::Error error;
    const std::vector<catalogue::CatalogueEntry> entries = printedEntries(d, host, error);
    // The version row is read only when the entries were read; either failure ends the procedure
    // below, with the error shown and no document opened.
    const std::optional<db::VersionRow> version = error ? std::nullopt : db::readVersion(d, error);
    if (!version) {
        host.busy(false);
        int out = 0;
        QZ_LOCFU_MOD::HandleError(out, error);
        return;
    }
    const QString footer = version->descrip;

    QZRView& v = QZRView::instance();
    v.QZAttris(QString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    QString language = QStringLiteral("spa");
    QZ_RPRIN_MOD::SetLanguage(language);
    int px = 0, py = 0;
    Report::openA4Document(v, Report::deviceCode(device), px, py);
    // A zero result ends the printer and prints nothing.
    if (v.QZSetDocName(QStringLiteral("Nomenclador")) == 0) {
        v.QZEndPrinter();
        host.busy(false);
        return;
    }
    const int lines = pageLines(py);
    v.PageLines = lines;
    v.LineHeight = kLineHeight;
    v.Output = device;
    Listing(v, host, lines, footer).run(entries);
    // The listing itself draws only the last footer; the page, the document and the printer are
    // ended here in that order.
    v.QZEndPage();
    v.QZEndDocument();
    v.QZEndPrinter();
    host.busy(false);
}

} // namespace RNOMENCLA_MOD
