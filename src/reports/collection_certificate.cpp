/*
 * Reads every deed header carrying one collection certificate, with its agent, taxpayer, locality
 * and perceived lines, and prints them as two copies side by side. The left copy is for the
 * taxpayer and the right one for the agent. ReadFigures stops at the first failed read with
 * readError set, and Execute then stops before drawing. Certificate draws the page header from the
 * deed in current_, one band per perceived line of each deed, and a closing totals band from the
 * last deed. Each band's texts come from a static table that gives both copies' x ranges over one
 * y range.
 */
#include "reports/collection_certificate.h"

#include "agents/agent_store.h"
#include "agents/taxpayer_store.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"
#include "reference/localities.h"
#include "reports/report_frame.h"
#include "reports/report_texts.h"

#include <functional>

namespace RCONSTANCIA_MOD {

using namespace reports;

// Joins the trimmed parts with single spaces, so empty parts leave blanks: street "Mitre" and door
// 45 with nothing else give "Mitre 45" followed by three blanks.
QString addressText(const QString& street, qint32 door, const QString& floor, const QString& flat,
                    const QString& office) {
    // The whole door number, however many digits it has.
    return street.trimmed() + QLatin1Char(' ') + QString::number(door) + QLatin1Char(' ') + floor.trimmed() +
           QLatin1Char(' ') + flat.trimmed() + QLatin1Char(' ') + office.trimmed();
}

namespace {

// False, with `error` set, when the taxpayer or the locality cannot be read.
bool readTaxpayer(db::Database& db, qint16 taxpayer, CertificateDeed& d, db::Error& error) {
    // A missing taxpayer is not an error: the deed keeps empty taxpayer fields and reading goes
    // on.
    const auto stored = taxpayer_store::readTaxpayer(db, taxpayer, error);
    if (!stored) return !error;
    const taxpayer_store::TaxpayerAddress& a = stored->address;
    // A missing locality leaves it empty. Its read error is checked only at the end, after the
    // name (its first 38 characters), CUIT and address are filled.
    if (const auto locality = reference::localityByCode(db, a.locality, error)) d.locality = locality->name;
    d.taxpayerName = stored->entry.name.left(38);
    d.taxpayerCuit = stored->entry.cuit;
    d.address = addressText(a.street, a.door, a.floor, a.flat, a.office);
    return !error;
}

// With `error` set when the lines cannot be read.
QList<PerceivedLine> readPerceivedLines(db::Database& db, const DeedKey& key, db::Error& error) {
    using namespace line_store::field;
    // Built once. The field order fixes the column indexes read below: 0 code, 1 description, 2
    // and 3 the dates, 4 base, 5 tax, 6 the collected flag.
    static const QString sql = line_store::linesOfDeedQuery(
        {kOperationCode, kDescription, kInstrumentDate, kDueDate, kTaxBase, kCollectedTax, kCollected});
    db::Statement st(db, sql);
    st.bindAll(key.values());
    QList<PerceivedLine> lines;
    while (st.next()) {
        // Only lines whose collected flag, without trailing blanks, is exactly "S" are kept: "S "
        // passes, while "s" and "N" do not.
        if (withoutTrailingBlanks(st.text(6)) != QLatin1String("S")) continue;
        const QString description = st.text(1);
        // The description is split into two 50-character parts, so a 120-character text loses its
        // last 20 characters.
        lines << PerceivedLine{qint16(st.int64(0)),
                               description.left(50),
                               description.mid(50, 50),
                               QzDate::fromStorage(st.text(2)),
                               QzDate::fromStorage(st.text(3)),
                               Money::fromRaw(st.int64(4)),
                               Money::fromRaw(st.int64(5))};
    }
    // The statement's error is taken after the loop. A failure midway returns the lines read so
    // far with error set, and ReadFigures then stops.
    error = st.error();
    return lines;
}

} // namespace

Figures ReadFigures(db::Database& db, const QString& agent, qint32 number, qint16 year, qint16 sequence) {
    Figures f;
    // Set before any read, so the certificate text is filled even when a read fails or no header
    // carries the certificate.
    f.certificate = certificateNumberText(number, year);
    db::Error& error = f.readError;
    const QList<deed_store::DeedHeaderRow> headers =
        deed_store::headersOfCertificate(db, agent, year, number, sequence, error);
    if (error) return f;
    // The agent is read only when some header exists, so a certificate on no deed causes no agent
    // read.
    const std::optional<agent_store::AgentRecord> master =
        headers.isEmpty() ? std::nullopt : agent_store::readAgent(db, agent, error);
    if (error) return f;
    for (const deed_store::DeedHeaderRow& h : headers) {
        CertificateDeed d;
        const DeedKey& key = h.key;
        // The agent comes from the deed key first and is replaced by the master's maeAgente when
        // the agent exists.
        d.agent = key.agent;
        d.protocol = key.protocol;
        d.number = key.number;
        d.year = key.year;
        d.bis = key.bis;
        d.declarationYear = h.declarationYear;
        d.declarationMonth = h.declarationMonth;
        d.declarationSequence = h.declarationSeq;
        d.total = h.total;
        d.operationCount = h.lineCount;
        // Only a printed value of 1 gives "ReImpresión"; any other value prints "Original".
        d.annulledMark = h.isAnnulled() ? QStringLiteral("ANULADA") : QString();
        d.printMark = h.printed == 1 ? QStringLiteral("ReImpresión") : QStringLiteral("Original");
        d.deedDate = h.date;
        if (master) {
            d.agent = master->maeAgente;
            d.agentCuit = master->maeCuit;
            d.agentName = master->maeNombre;
        }
        // Each deed's taxpayer and lines are read in header order. The first failure returns with
        // the deeds gathered so far, which Execute never draws.
        if (!readTaxpayer(db, h.taxpayer, d, error)) return f;
        d.lines = readPerceivedLines(db, key, error);
        if (error) return f;
        f.deeds << d;
    }
    return f;
}

namespace {

const Font kCalibri8Italic{"Calibri", 8, false, true};
const Font kPrintMark{"Tahoma", 10, false, false, QColor(64, 64, 64)};

// Band heights in report units. Each drawing stays inside its height: header boxes end at 303,
// line boxes at 70 and totals boxes at 96.
constexpr int kHeaderHeight = 304;
constexpr int kLineHeight = 71;
constexpr int kTotalsHeight = 97;

// What a copy shows: the certificate's figures, the deed and, in the line band, the line.
struct Context {
    const Figures& figures;
    const CertificateDeed& deed;
    // Set only for line-band texts, the only ones that dereference it.
    const PerceivedLine* line = nullptr;
    // Only the totals text "Para el ..." reads copy.
    int copy = 0; // 0 left, for the taxpayer; 1 right, for the agent
};

// A text of both copies: the left copy's and the right copy's x ranges share the y range.
struct CopyText {
    const Font& font;
    std::function<QString(const Context&)> content;
    // Mostly 370 units right of the left copy's range, matching copyBoxes: for example, 5 to 63
    // becomes 375 to 433.
    int left, right;         // in the left copy
    int copyLeft, copyRight; // in the right copy
    int top, bottom;
    Align align = Left;
};

QString fixed(const char* text) {
    return QString::fromUtf8(text);
}

// Each text is drawn twice, from the left context and then the right one. The two contexts differ
// only in copy.
void drawTexts(ReportFrame& r, const QList<CopyText>& texts, const Context& left, const Context& right) {
    for (const CopyText& t : texts) {
        r.text(t.font, t.content(left), t.left, t.top, t.right, t.bottom, t.align);
        r.text(t.font, t.content(right), t.copyLeft, t.top, t.copyRight, t.bottom, t.align);
    }
}

// Both copies' boxes of the y range, the left one from 0 to 364, the right one from 370 to 734.
void copyBoxes(ReportFrame& r, int top, int bottom, bool grey = false) {
    r.box(0, top, 364, bottom, grey);
    r.box(370, top, 734, bottom, grey);
}

const QList<CopyText>& headerTexts() {
    using C = const Context&;
    // Built once. Each entry gives font, content, the left copy's x range, the right copy's x
    // range and then the shared y range.
    static const QList<CopyText> texts = {
        {kCalibri10, [](C) { return fixed("Nro Agente"); }, 5, 63, 375, 433, 137, 151},
        {kCalibri10, [](C c) { return c.figures.certificate; }, 98, 174, 468, 544, 110, 124},
        {kCalibri10, [](C c) { return date(c.deed.deedDate); }, 295, 360, 665, 730, 110, 124},
        {kCalibri10, [](C c) { return upper(c.deed.agent); }, 70, 139, 440, 509, 137, 151},
        {kCalibri10, [](C c) { return c.deed.agentCuit.dashedText(); }, 259, 349, 629, 719, 137, 151, Right},
        {kCalibri10, [](C) { return fixed("CUIT"); }, 227, 251, 597, 621, 137, 151},
        {kCalibri10, [](C) { return fixed("Nombre"); }, 5, 47, 375, 417, 157, 171},
        {kCalibri10, [](C c) { return upper(c.deed.agentName); }, 70, 349, 440, 719, 157, 171},
        {kCalibri10, [](C) { return fixed("Nombre Contrib"); }, 5, 91, 375, 461, 181, 195},
        {kCalibri10, [](C c) { return c.deed.taxpayerName; }, 95, 360, 465, 730, 181, 195},
        {kCalibri10, [](C) { return fixed("CUIT/Nº Doc"); }, 5, 70, 375, 440, 198, 212},
        {kCalibri10, [](C c) { return c.deed.taxpayerCuit.text(); }, 97, 173, 467, 543, 199, 213, Right},
        {kCalibri10, [](C) { return fixed("Domicilio"); }, 5, 58, 375, 428, 218, 232},
        {kCalibri10, [](C c) { return c.deed.address; }, 64, 357, 434, 727, 218, 232},
        {kCalibri10, [](C c) { return upper(c.deed.locality); }, 64, 273, 434, 643, 235, 249},
        {kCalibri10, [](C c) { return c.deed.protocol; }, 64, 75, 434, 445, 283, 297},
        {kCalibri10, [](C c) { return number(c.deed.number, pic::kNumber); }, 171, 212, 541, 582, 283, 297,
         Right},
        {kCalibri10, [](C) { return fixed("/"); }, 216, 220, 586, 590, 283, 297},
        {kCalibri10, [](C c) { return number(c.deed.year, pic::kYear); }, 224, 251, 594, 621, 283, 297,
         Right},
        {kCalibri10, [](C c) { return number(c.deed.bis, pic::kSmall); }, 306, 326, 676, 696, 283, 297,
         Right},
        {kCalibri10, [](C c) { return number(c.deed.declarationMonth, pic::kMonth); }, 66, 79, 436, 449, 258,
         272, Right},
        {kCalibri10, [](C) { return fixed("/"); }, 83, 87, 453, 457, 258, 272},
        {kCalibri10, [](C c) { return number(c.deed.declarationYear, pic::kYear); }, 92, 119, 462, 489, 258,
         272, Right},
        {kCalibri10, [](C c) { return number(c.deed.declarationSequence, pic::kDigit); }, 156, 162, 526, 532,
         258, 272, Right},
        {kCalibri10Bold, [](C) { return fixed("CONSTANCIA Nº"); }, 5, 93, 375, 463, 110, 124},
        {kCalibri10Bold, [](C) { return fixed("FECHA"); }, 255, 289, 625, 659, 110, 124},
        {kCalibri10Bold, [](C) { return fixed("Protocolo"); }, 4, 56, 374, 426, 283, 297},
        {kCalibri10Bold, [](C) { return fixed("Nº Escritura"); }, 102, 166, 472, 536, 283, 297},
        {kCalibri10Bold, [](C) { return fixed("Bis"); }, 284, 298, 654, 668, 283, 297},
        {kCalibri10Bold, [](C) { return fixed("Periodo"); }, 4, 46, 374, 416, 258, 272},
        {kCalibri10Bold, [](C) { return fixed("Sec."); }, 131, 151, 501, 521, 258, 272},
        {kCalibri12Bold, [](C) { return kAgencyName; }, 54, 291, 424, 661, 6, 24},
        {kCalibri12Bold, [](C) { return fixed("Agentes de Percepción de Impuesto de Sellos"); }, 29, 337, 399,
         707, 58, 76},
        {kCalibri14Bold, [](C) { return fixed("ESCRIBANOS PÚBLICOS"); }, 92, 275, 462, 645, 77, 99},
        {kCalibri16Bold, [](C) { return fixed("PROVINCIA DE ZAVEL"); }, 72, 256, 442, 626, 23, 48},
        {kCalibri16Bold, [](C) { return fixed("F-3511"); }, 302, 361, 672, 731, 11, 36},
    };
    return texts;
}

const QList<CopyText>& lineTexts() {
    using C = const Context&;
    static const QList<CopyText> texts = {
        {kCalibri8Italic, [](C c) { return c.line->description1; }, 66, 365, 436, 735, 3, 15},
        {kCalibri8Italic, [](C c) { return c.line->description2; }, 66, 365, 436, 735, 19, 31},
        {kCalibri10, [](C) { return fixed("Operación"); }, 4, 61, 374, 431, 2, 16},
        {kCalibri10, [](C c) { return number(c.line->code, pic::kYear); }, 19, 46, 389, 416, 18, 32, Centre},
        {kCalibri10, [](C) { return fixed("Fecha Inst."); }, 4, 62, 374, 432, 34, 48},
        {kCalibri10, [](C) { return fixed("Fecha Venc."); }, 164, 226, 534, 596, 34, 48},
        {kCalibri10, [](C c) { return date(c.line->instrumentDate); }, 81, 146, 447, 512, 34, 48},
        {kCalibri10, [](C c) { return date(c.line->dueDate); }, 236, 301, 602, 667, 34, 48},
        {kCalibri10, [](C c) { return amount(c.line->tax, pic::kShortAmount); }, 290, 359, 659, 728, 51, 65,
         Right},
        {kCalibri10, [](C c) { return amount(c.line->base, pic::kAmount); }, 77, 181, 447, 551, 51, 65,
         Right},
        {kCalibri10Bold, [](C) { return fixed("Monto Oper."); }, 4, 73, 374, 443, 51, 65},
        {kCalibri10Bold, [](C) { return fixed("Percibido"); }, 222, 272, 591, 641, 51, 65},
    };
    return texts;
}

const QList<CopyText>& totalsTexts() {
    using C = const Context&;
    static const QList<CopyText> texts = {
        {kCalibri8, [](C) { return fixed("Firma y Sello del Agente de Percepción"); }, 20, 199, 390, 569, 77,
         89},
        {kCalibri10, [](C) { return fixed("Cantidad Oper."); }, 4, 84, 374, 454, 5, 19},
        {kCalibri10, [](C c) { return number(c.deed.operationCount, pic::kYear); }, 90, 117, 460, 487, 5, 19,
         Right},
        {kCalibri10Bold,
         [](C c) { return c.copy == 0 ? fixed("Para el Contribuyente") : fixed("Para el Agente"); }, 238, 357,
         648, 727, 28, 42},
        {kCalibri12Bold, [](C) { return fixed("TOTAL PERCIBIDO"); }, 122, 240, 492, 610, 3, 21},
        {kCalibri12Bold, [](C c) { return amount(c.deed.total, pic::kAmount); }, 243, 362, 611, 730, 3, 21,
         Right},
        {kCalibri12Bold, [](C c) { return c.deed.annulledMark; }, 57, 161, 427, 531, 28, 46, Centre},
        {kPrintMark, [](C c) { return c.deed.printMark; }, 238, 303, 608, 673, 74, 89},
    };
    return texts;
}

const QString kLogo = QStringLiteral(".\\Logo11.jpg");

class Certificate {
public:
    Certificate(ReportFrame& frame, const Figures& f) : r_(frame), f_(f) {}

    // Draws from current_, which bands points at each deed before that deed's line bands. The
    // totals band turns the header off.
    void pageHeader() {
        boxes(54, 105, true);
        boxes(0, 54);
        r_.picture(kLogo, 2, 2, 47, 53);
        r_.picture(kLogo, 372, 2, 417, 53);
        boxes(105, 130);
        boxes(130, 176);
        boxes(176, 253);
        r_.rule(298, 1, 298, 53);
        r_.rule(668, 1, 668, 53);
        boxes(253, 278);
        boxes(278, 303);
        // Both copies show the same deed; only the copy index differs.
        drawTexts(r_, headerTexts(), {f_, *current_, nullptr, 0}, {f_, *current_, nullptr, 1});
    }

    void bands() {
        for (const CertificateDeed& d : f_.deeds) {
            // Set before the deed's line bands, so a header drawn for one of them shows this deed.
            current_ = &d;
            for (const PerceivedLine& l : d.lines)
                r_.band(kLineHeight, [&] {
                    boxes(0, 70);
                    drawTexts(r_, lineTexts(), {f_, d, &l, 0}, {f_, d, &l, 1});
                });
        }
        // The totals band starts no page with a header.
        r_.headerOn = false;
        // The totals come from the last deed only. With no deeds they come from none_: zeros and
        // empty texts.
        const CertificateDeed& last = f_.deeds.isEmpty() ? none_ : f_.deeds.last();
        r_.band(kTotalsHeight, [&] {
            r_.picture(kLogo, 317, 47, 362, 94);
            r_.picture(kLogo, 687, 47, 732, 94);
            boxes(0, 25, true);
            boxes(25, 96);
            r_.rule(10, 73, 209, 73);
            r_.rule(380, 73, 579, 73);
            drawTexts(r_, totalsTexts(), {f_, last, nullptr, 0}, {f_, last, nullptr, 1});
        });
    }

private:
    void boxes(int top, int bottom, bool grey = false) { copyBoxes(r_, top, bottom, grey); }

    ReportFrame& r_;
    const Figures& f_;
    // Null until bands reaches the first deed.
    const CertificateDeed* current_ = nullptr;
    const CertificateDeed none_{}; // no deed carries the certificate: nothing but zeros
};

} // namespace

Report::Outcome Execute(const QString& agent, const qint32& number, const qint16& year,
                        const qint16& sequence, ProcedureHost& host) {
    ReportFrame frame({QStringLiteral("Constancia"), 15}, host);
    // The device is chosen before anything is read, so giving up touches no data.
    if (!frame.askDevice()) return Report::Outcome::NotOutput;
    const Figures figures = ReadFigures(db::appDb(), agent, number, year, sequence);
    // A read failure is reported here and nothing is drawn.
    if (figures.readError) return frame.stopOnReadFailure(figures.readError);
    Certificate certificate(frame, figures);
    // The header callback and its height are set before run, so the first page started by a line
    // band already gets its header.
    frame.drawHeader = [&] { certificate.pageHeader(); };
    frame.headerHeight = kHeaderHeight;
    return frame.run([&] { certificate.bands(); });
}

} // namespace RCONSTANCIA_MOD
