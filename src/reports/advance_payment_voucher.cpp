/*
 * Reads the figures of one deed's advance-payment voucher from the deed header, the agent master
 * and the declaration, then draws them on one band that holds two copies of the form. ReadFigures
 * stops at the first failed read with readError set, and Execute stops before drawing when it is
 * set. The texts of a copy form a static table of font, content function and rectangle. drawBand
 * draws each copy's frame, then walks the table in runs of one font, drawing each run for the
 * upper copy and again, shifted by kLowerCopy, for the lower one.
 */
#include "reports/advance_payment_voucher.h"

#include "agents/agent_store.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "declarations/declaration_store.h"
#include "deeds/deed_store.h"
#include "reports/report_frame.h"
#include "reports/report_texts.h"

#include <functional>

namespace RPAGOADELANTADO_MOD {

using namespace reports;

Figures ReadFigures(db::Database& db, const DeedKey& key) {
    Figures f;
    // readError is bound by reference, so each store call writes straight into the result and an
    // early return carries the failing read's error.
    db::Error& error = f.readError;
    const auto deed = deed_store::readHeader(db, key, error);
    if (error) return f;
    // A missing deed with no error is not a failure: found stays false and Execute prints a
    // document without pages.
    f.found = deed.has_value();
    if (!f.found) return f;
    const QString& agent = key.agent;
    f.agent = agent;
    f.protocol = deed->key.protocol;
    f.number = key.number;
    f.year = key.year;
    f.bis = key.bis;
    f.voucher = deed->voucher;
    f.deedDate = deed->date;
    f.amount = deed->total;
    f.declarationYear = deed->declarationYear;
    f.declarationMonth = deed->declarationMonth;
    f.declarationSequence = deed->declarationSeq;

    // A missing agent leaves the CUIT and name empty; only a read error stops before the
    // declaration.
    if (const auto master = agent_store::readAgent(db, agent, error)) {
        f.cuit = master->maeCuit;
        f.name = master->maeNombre;
    }
    if (error) return f;
    // The declaration is looked up by agent and the deed's declaration year, month and sequence.
    // When it is missing the due date stays empty, and any error it sets is left in readError for
    // Execute.
    if (const auto declaration = declarations::store::readDeclaration(
            db, {agent, f.declarationYear, f.declarationMonth, f.declarationSequence}, error))
        f.dueDate = declaration->dueDate;
    return f;
}

namespace {

// Height of the one band in report units. It holds both copies: the lower frame starts 453 units
// down and ends at 453 + 432 = 885.
constexpr int kBandHeight = 886;
constexpr int kLowerCopy = 453; // the lower copy's offset from the upper one

// One text of a copy. `oneUp`: in the lower copy it stands one unit higher.
struct CopyText {
    // Held by reference, and drawBand groups entries by comparing these addresses, so entries
    // meant to share a run must refer to the same Font object.
    const Font& font;
    std::function<QString(const Figures&)> content;
    // Rectangle in the upper copy's coordinates; the lower copy adds its offset to top and bottom
    // only.
    int left, top, right, bottom;
    Align align = Left;
    bool oneUp = false;
};

QString fixed(const char* text) {
    return QString::fromUtf8(text);
}

const QList<CopyText>& copyTexts() {
    // Built on the first call and kept. Entries with one font sit next to each other, because
    // drawBand groups only consecutive entries; a font appearing again later would start a second
    // run.
    static const QList<CopyText> texts = {
        {kCalibri10, [](const Figures&) { return fixed("/"); }, 255, 317, 259, 331},
        {kCalibri10, [](const Figures& f) { return f.cuit.dashedText(); }, 267, 267, 357, 281, Right},
        {kCalibri10, [](const Figures& f) { return upper(f.name); }, 78, 288, 357, 302},
        {kCalibri10, [](const Figures& f) { return number(f.bis, pic::kSmall); }, 327, 317, 347, 331, Right},
        {kCalibri10, [](const Figures& f) { return number(f.year, pic::kYear); }, 263, 317, 290, 331, Right},
        {kCalibri10, [](const Figures& f) { return number(f.number, pic::kNumber); }, 210, 317, 251, 331,
         Right},
        {kCalibri10, [](const Figures& f) { return f.protocol; }, 89, 317, 100, 331},
        {kCalibri10, [](const Figures& f) { return number(f.voucher, pic::kNumber); }, 89, 237, 130, 251,
         Right},
        {kCalibri10, [](const Figures& f) { return upper(f.agent); }, 107, 267, 176, 281},
        {kCalibri10, [](const Figures& f) { return number(f.declarationMonth, pic::kMonth); }, 84, 350, 97,
         364, Right},
        {kCalibri10, [](const Figures&) { return fixed("/"); }, 101, 350, 105, 364},
        {kCalibri10, [](const Figures& f) { return number(f.declarationYear, pic::kYear); }, 110, 350, 137,
         364, Right},
        {kCalibri10, [](const Figures& f) { return number(f.declarationSequence, pic::kDigit); }, 174, 350,
         180, 364, Right},
        {kCalibri10, [](const Figures& f) { return date(f.deedDate); }, 292, 237, 357, 251},
        {kCalibri10, [](const Figures& f) { return date(f.dueDate); }, 291, 350, 356, 364},
        {kCalibri10, [](const Figures& f) { return amount(f.amount, pic::kAmount); }, 252, 379, 356, 393,
         Right},
        {kCalibri10, [](const Figures&) { return fixed("Sello Fechador"); }, 231, 100, 311, 114},
        {kCalibri10Bold, [](const Figures&) { return fixed("CUIT"); }, 236, 267, 259, 281},
        {kCalibri10Bold, [](const Figures&) { return fixed("Nombre"); }, 26, 288, 71, 302},
        {kCalibri10Bold, [](const Figures&) { return fixed("Protocolo"); }, 26, 317, 78, 331},
        {kCalibri10Bold, [](const Figures&) { return fixed("Nº Escritura"); }, 141, 317, 205, 331},
        {kCalibri10Bold, [](const Figures&) { return fixed("Bis"); }, 305, 317, 319, 331},
        {kCalibri10Bold, [](const Figures&) { return fixed("BOLETA Nº"); }, 26, 237, 84, 251},
        {kCalibri10Bold, [](const Figures&) { return fixed("AGENTE Nº"); }, 26, 267, 86, 281},
        {kCalibri10Bold, [](const Figures&) { return fixed("Periodo"); }, 28, 350, 70, 364},
        {kCalibri10Bold, [](const Figures&) { return fixed("Sec."); }, 149, 350, 169, 364},
        {kCalibri10Bold, [](const Figures&) { return fixed("Fecha"); }, 229, 237, 259, 251},
        {kCalibri10Bold, [](const Figures&) { return fixed("Fecha Vencim."); }, 200, 350, 276, 364},
        {kCalibri10Bold, [](const Figures&) { return fixed("Importe Percibido"); }, 28, 379, 126, 393},
        {kCalibri12Bold, [](const Figures&) { return fixed("Agentes de Percepción de Impuesto de Sellos"); },
         38, 173, 346, 191, Left, true},
        {kCalibri12Bold, [](const Figures&) { return fixed("TOTAL A PAGAR POR ANTICIPADO"); }, 28, 406, 256,
         424},
        // Inside the grey total row (the form's box for it reached 16 units past the row's edge,
        // which then ran through the amount).
        {kCalibri12Bold, [](const Figures& f) { return amount(f.amount, pic::kAmount); }, 239, 406, 358, 424,
         Right},
        {kCalibri14Bold, [](const Figures&) { return fixed("ESCRIBANOS PÚBLICOS"); }, 101, 193, 284, 215,
         Left, true},
        {kCalibri16Bold, [](const Figures&) { return fixed("PAGO ANTICIPADO"); }, 110, 137, 274, 162},
        {kCalibri20Bold, [](const Figures&) { return fixed("F-3512"); }, 234, 4, 309, 36, Left, true},
    };
    return texts;
}

// Boxes, lines and the logo of the copy at `dy`.
void copyFrame(ReportFrame& r, int dy) {
    // Every y is relative to dy, so one frame serves both copies. The true argument gives the two
    // grey boxes: the header area and the total row.
    r.box(21, dy + 0, 363, dy + 119);
    r.rule(30, dy + 120, 30, dy + 172);
    r.box(21, dy + 119, 363, dy + 228, true);
    r.picture(QStringLiteral(".\\Logo22.jpg"), 22, dy + 1, 180, dy + 118);
    r.box(21, dy + 308, 363, dy + 341);
    r.box(21, dy + 228, 363, dy + 261);
    r.box(21, dy + 341, 363, dy + 374);
    r.box(21, dy + 374, 363, dy + 399);
    r.box(21, dy + 399, 363, dy + 432, true);
    r.box(21, dy + 261, 363, dy + 308);
    r.rule(182, dy + 0, 182, dy + 119);
}

void drawBand(ReportFrame& r, const Figures& f) {
    copyFrame(r, 0);
    copyFrame(r, kLowerCopy);
    // Texts by font: those of the upper copy, then the same of the lower copy.
    const QList<CopyText>& texts = copyTexts();
    // Walks the table in runs of consecutive entries with the same Font object. For example, the
    // kCalibri10 entries form the first run, drawn for the upper copy and then the lower one,
    // before the kCalibri10Bold run starts.
    for (qsizetype from = 0; from < texts.size();) {
        qsizetype to = from;
        while (to < texts.size() && &texts[to].font == &texts[from].font)
            ++to;
        for (int copy = 0; copy < 2; ++copy)
            for (qsizetype i = from; i < to; ++i) {
                const CopyText& t = texts[i];
                // oneUp entries rise one unit in the lower copy only: a top of 173 lands at 453 -
                // 1 + 173 = 625 instead of 626.
                const int dy = copy == 0 ? 0 : kLowerCopy - (t.oneUp ? 1 : 0);
                r.text(t.font, t.content(f), t.left, dy + t.top, t.right, dy + t.bottom, t.align);
            }
        from = to;
    }
}

} // namespace

Report::Outcome Execute(const DeedKey& key, ProcedureHost& host) {
    ReportFrame frame({QStringLiteral("Pago Adelantado"), 15, 60, 57}, host);
    // The device is chosen before any read, so a user who gives up causes no database access.
    if (!frame.askDevice()) return Report::Outcome::NotOutput;
    const Figures figures = ReadFigures(db::appDb(), key);
    // A failed read stops here, before run, so no page is drawn.
    if (figures.readError) return frame.stopOnReadFailure(figures.readError);
    return frame.run([&] {
        if (!figures.found) return; // a document without pages
        // One band higher than the page lines, drawn whole on page 1.
        frame.band(kBandHeight, [&] { drawBand(frame, figures); });
    });
}

} // namespace RPAGOADELANTADO_MOD
