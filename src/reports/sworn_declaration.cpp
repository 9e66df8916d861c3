/*
 * Gathers the figures of one agent's monthly declaration and prints them as a fixed-layout form.
 * ReadFigures reads the declaration, the agent and its locality, counts the deeds per protocol and
 * lists the advance payments, all into one Figures value whose flags choose the bands; a failed
 * read stops it with readError set. Execute reads the figures and the version text before anything
 * is drawn, then hands a Form to the report frame, which calls pageHeader and footer at the page
 * edges while bands lays out the body in order. Each coordinate is relative to its band, whose
 * height bounds it.
 */
#include "reports/sworn_declaration.h"

#include "agents/agent_store.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/version.h"
#include "declarations/declaration_store.h"
#include "deeds/deed_store.h"
#include "reference/localities.h"
#include "reports/report_frame.h"
#include "reports/report_texts.h"

namespace RDDJJ_MOD {

using declarations::DeclarationKey;
using namespace reports;

namespace {

// Hands each deed of the declaration to `visit` in key order; false, with `error` set, when
// they cannot be read.
bool forEachDeed(db::Database& db, const DeclarationKey& key, db::Error& error,
                 const deed_store::DeedVisit& visit) {
    // The declaration key is narrowed to the agent, year, month and sequence that the deed store
    // expects; the result tells whether the walk succeeded, and `error` carries the cause.
    return deed_store::forEachDeedOf(db, {key.agent, key.year, key.month, key.sequence}, visit, error);
}

// Builds one line per deed that has a voucher; the walk's result is not checked here, so callers
// look at `error` afterwards.
QList<AdvancePayment> readAdvancePayments(db::Database& db, const DeclarationKey& key, db::Error& error) {
    QList<AdvancePayment> lines;
    forEachDeed(db, key, error, [&](const deed_store::DeclarationDeed& d) {
        // Deeds without a voucher (0 or negative) have no advance payment and are skipped.
        if (d.voucher() <= 0) return;
        const DeedKey k = d.key();
        lines << AdvancePayment{deedNumberText(k.protocol, k.number, k.year, k.bis),
                                d.voucher(),
                                d.total(),
                                d.voucherPaidOn(),
                                d.settlementNumber(),
                                d.settlementYear()};
    });
    return lines;
}

} // namespace

// Returns all-zero figures for a protocol with no deeds; the walk's failure shows only through
// `error`.
std::array<ProtocolFigures, 3> CountProtocols(db::Database& db, const DeclarationKey& key, db::Error& error) {
    std::array<ProtocolFigures, 3> figures{};
    forEachDeed(db, key, error, [&](const deed_store::DeclarationDeed& deed) {
        // Trailing blanks are removed so that a stored "A " still matches "A"; protocols other
        // than A, B and E are not counted.
        const QString protocol = withoutTrailingBlanks(deed.protocol());
        for (size_t p = 0; p < kProtocols.size(); ++p) {
            if (protocol != kProtocols[p]) continue;
            ProtocolFigures& f = figures[p];
            const qint32 number = deed.number();
            // First and last follow the visiting order, not the smallest and largest number: deeds
            // 5, 7, 9 give first 5, last 9, count 3.
            if (f.count == 0) f.first = number;
            f.last = number;
            ++f.count;
            // An annulled deed counts both in count and in annulled.
            if (deed.isAnnulled()) ++f.annulled;
        }
    });
    return figures;
}

// Each early return leaves the later fields at their defaults, so the caller must test readError
// before printing.
Figures ReadFigures(db::Database& db, const DeclarationKey& key, const QzDate& today) {
    Figures f;
    f.key = key;
    // Sequence 0 is the first declaration; any other sequence is a rectification.
    const bool rectifying = key.sequence != 0;

    db::Error& error = f.readError;
    const auto declaration = declarations::store::readDeclaration(db, key, error);
    // On a read failure only key and readError are set, and found stays false.
    if (error) return f;
    f.found = declaration.has_value();
    if (!f.found) {
        // A first declaration prints the page header and empty totals; a rectifying one also
        // its identification and period bands, with the period and agent of the parameters.
        f.identification = rectifying;
        return f;
    }
    f.identification = true;
    f.presentation = rectifying ? QStringLiteral("Rectificativa") : QStringLiteral("Original");
    // The whole sequence, also from 10 on.
    f.sequenceText = rectifying ? QString::number(key.sequence) : QString();

    QString place;
    // A missing agent or locality leaves the identification texts or the place empty without being
    // an error; both reads share `error`, tested once below.
    if (const auto master = agent_store::readAgent(db, declaration->key.agent, error)) {
        f.cuit = master->maeCuit;
        f.name = master->maeNombre;
        f.registry = master->maeNroReg;
        f.holderMark = master->maeTitAds;
        if (const auto locality = reference::localityByCode(db, master->locCod, error))
            place = locality->name;
    }
    if (error) return f;

    const declarations::store::DeclarationTotals& totals = declaration->totals;
    f.dueDate = declaration->dueDate;
    f.firstCertificate = totals.firstCertificate;
    f.lastCertificate = totals.lastCertificate;
    f.certificatesIssued = qint16(totals.certificates);
    // The counts are narrowed to qint16 for the form's fields.
    f.certificatesAnnulled = qint16(totals.annulledCertificates);
    f.totalPerceived = totals.collected;
    f.advanceTotal = totals.paidInAdvance;
    f.amountToDeposit = totals.toDeposit;

    // The walk overwrites all three protocols, so a failure here still returns counted figures,
    // but readError is set.
    f.protocols = CountProtocols(db, key, error);
    if (error) return f;
    // On a rectification protocol A's first number comes from the stored totals rather than from
    // the walk, and a negative last certificate prints as 0.
    if (rectifying) {
        f.protocols[0].first = totals.firstDeed;
        if (f.lastCertificate <= 0) f.lastCertificate = 0;
    }

    // Only a first declaration with nothing to deposit (zero or less) gets the "SIN MOVIMIENTO"
    // band.
    f.noMovement = !rectifying && f.amountToDeposit <= Money();
    // The heading depends on the advance total, not on the lines: a positive total with no
    // vouchered deeds prints the heading alone.
    if (f.advanceTotal > Money()) {
        f.advanceHeading = true;
        f.advancePayments = readAdvancePayments(db, key, error);
        if (error) return f;
    }
    // The place and date use the short picture "dd/mm/yy" rather than pic::kDate, and the place is
    // trimmed first.
    f.placeAndDate = place.trimmed() + QStringLiteral(", ") + date(today, QStringLiteral("dd/mm/yy"));
    return f;
}

namespace {

const Font kTahoma12Bold{"Tahoma", 12, true};
const Font kTahoma14Bold{"Tahoma", 14, true};
const Font kTaho12Bold{"taho", 12, true};
const Font kTaho14Bold{"taho", 14, true};

// Band heights in the frame's units; each band's drawing stays inside its height, e.g. the
// identification boxes end at 118 within 119, and the page header's end at 177 within 178.
constexpr int kHeaderHeight = 178;
constexpr int kIdentificationHeight = 119;
constexpr int kPeriodHeight = 357;
constexpr int kNoMovementHeight = 28;
constexpr int kAdvanceHeadingHeight = 55;
constexpr int kAdvanceLineHeight = 28;
constexpr int kTotalsHeight = 319;
constexpr int kFooterAdvance = 20;

// Draws the bands onto the frame from the figures; it keeps references to both, so they must
// outlive it, as they do inside Execute.
class Form {
public:
    Form(ReportFrame& frame, const Figures& f) : r_(frame), f_(f) {}

    // The footer text, read once the last band is drawn: the pages before carry the rule
    // with an empty text.
    void setFooterText(const QString& text) { footerText_ = text; }

    // Called by the frame at the top of each page through drawHeader.
    void pageHeader() {
        r_.box(279, 0, 543, 177);
        r_.picture(QStringLiteral(".\\logof2.jpg"), 1, 1, 277, 173);
        r_.box(0, 0, 279, 177);
        r_.box(543, 0, 724, 177);
        r_.text(kCalibri10, QStringLiteral("Sello Fechador"), 593, 158, 673, 172);
        r_.text(kCalibri14Bold, QStringLiteral("Impuestos de Sellos"), 333, 104, 490, 126);
        r_.text(kCalibri14Bold, QStringLiteral("Agentes de Percepción"), 321, 79, 502, 101);
        r_.text(kCalibri20Bold, QStringLiteral("F-3510"), 596, 8, 671, 40);
        r_.text(kTahoma14Bold, QStringLiteral("DECLARACION JURADA"), 299, 33, 524, 55);
        r_.text(kTaho14Bold, QStringLiteral("ESCRIBANOS PÚBLICOS"), 297, 133, 526, 154);
    }

    // Called by the frame through drawFooter; it prints whatever footer text is set at that
    // moment.
    void footer() {
        r_.rule(0, 0, 724, 0);
        r_.text(kCalibri8, footerText_, 14, 3, 373, 15);
    }

    // The order here is the order down the page: identification and period, no-movement, advance
    // heading with one band per payment, then the totals band, which always prints.
    void bands() {
        if (f_.identification) {
            r_.band(kIdentificationHeight, [this] { identification(); });
            r_.band(kPeriodHeight, [this] { period(); });
        }
        if (f_.noMovement) r_.band(kNoMovementHeight, [this] { noMovement(); });
        if (f_.advanceHeading) {
            r_.band(kAdvanceHeadingHeight, [this] { advanceHeading(); });
            // Each payment band captures its line by reference from the figures, which stay alive
            // for the whole run.
            for (const AdvancePayment& p : f_.advancePayments)
                r_.band(kAdvanceLineHeight, [&] { advanceLine(p); });
        }
        r_.band(kTotalsHeight, [this] { totals(); });
    }

private:
    // Identification band: the presentation line on top, then agent, CUIT, name, registry and
    // holder mark, each value beside its label.
    void identification() {
        r_.box(0, 0, 724, 27, true);
        r_.box(0, 27, 724, 118);
        r_.text(kCalibri12, f_.presentation, 364, 4, 467, 22);
        r_.text(kCalibri12, f_.sequenceText, 471, 4, 484, 22);
        r_.text(kCalibri12, upper(f_.key.agent), 102, 36, 181, 54);
        // The CUIT prints in its dashed form, right-aligned in its cell.
        r_.text(kCalibri12, f_.cuit.dashedText(), 596, 36, 699, 54, Right);
        r_.text(kCalibri12, upper(f_.name), 155, 64, 474, 82);
        r_.text(kCalibri12, number(f_.registry, pic::kSmall), 102, 92, 125, 110, Right);
        r_.text(kCalibri12, upper(f_.holderMark), 672, 92, 699, 110);
        r_.text(kCalibri12Bold, QStringLiteral("Presentación :"), 265, 4, 361, 22);
        r_.text(kCalibri12Bold, QStringLiteral("Nº Agente"), 14, 36, 84, 54);
        r_.text(kCalibri12Bold, QStringLiteral("CUIT"), 518, 36, 547, 54);
        r_.text(kCalibri12Bold, QStringLiteral("Apellido y Nombre"), 14, 64, 142, 82);
        r_.text(kCalibri12Bold, QStringLiteral("Nº Registro"), 14, 92, 91, 110);
        r_.text(kCalibri12Bold, QStringLiteral("Titular/Adscripto"), 518, 92, 634, 110);
    }

    // Period band: period and due date, the certificates row, then one row per protocol under the
    // deed column labels.
    void period() {
        r_.box(0, 0, 724, 34);
        r_.box(0, 34, 724, 61, true);
        r_.box(61, 92, 664, 129);
        r_.box(61, 67, 664, 92);
        r_.box(0, 135, 724, 162, true);
        r_.box(61, 169, 664, 194);
        r_.box(61, 194, 664, 231);
        r_.box(0, 61, 724, 337);
        r_.box(61, 231, 664, 268);
        r_.box(62, 268, 665, 305);

        r_.period(kCalibri12, f_.key.month, f_.key.year, f_.key.sequence, 102, 8, 26);
        r_.text(kCalibri12, date(f_.dueDate), 624, 8, 699, 26);
        r_.text(kCalibri12, number(f_.firstCertificate, pic::kNumber), 145, 101, 192, 119, Right);
        r_.text(kCalibri12, number(f_.lastCertificate, pic::kNumber), 274, 101, 321, 119, Right);
        r_.text(kCalibri12, number(f_.certificatesIssued, pic::kYear), 406, 101, 437, 119, Right);
        r_.text(kCalibri12, number(f_.certificatesAnnulled, pic::kYear), 528, 101, 559, 119, Right);
        // Protocols A and B share their columns; E stands one unit to the right.
        const int rowTop[3] = {203, 240, 277};
        for (int p = 0; p < 3; ++p) {
            const ProtocolFigures& pf = f_.protocols[size_t(p)];
            // Each protocol row is 18 units high: protocol E's row runs from 277 to 295, with its
            // columns shifted to 146–193 and so on.
            const int dx = p == 2 ? 1 : 0, t = rowTop[p], b = t + 18;
            r_.text(kCalibri12, number(pf.first, pic::kNumber), 145 + dx, t, 192 + dx, b, Right);
            r_.text(kCalibri12, number(pf.last, pic::kNumber), 274 + dx, t, 321 + dx, b, Right);
            r_.text(kCalibri12, number(pf.count, pic::kNumber), 406 + dx, t, 453 + dx, b, Right);
            r_.text(kCalibri12, number(pf.annulled, pic::kYear), 528 + dx, t, 559 + dx, b, Right);
        }
        r_.text(kCalibri12Bold, QStringLiteral("Periodo"), 14, 8, 67, 26);
        r_.text(kCalibri12Bold, QStringLiteral("Venc. Periodo"), 518, 8, 611, 26);
        r_.text(kCalibri12Bold, QStringLiteral("Primer Nº"), 135, 70, 202, 88);
        r_.text(kCalibri12Bold, QStringLiteral("Ultimo Nº"), 264, 70, 330, 88);
        r_.text(kCalibri12Bold, QStringLiteral("Emitidas"), 393, 70, 449, 88);
        r_.text(kCalibri12Bold, QStringLiteral("Primer Nº"), 135, 172, 202, 190);
        r_.text(kCalibri12Bold, QStringLiteral("Ultimo Nº"), 264, 172, 330, 190);
        r_.text(kCalibri12Bold, QStringLiteral("Emitidas"), 393, 172, 449, 190);
        r_.text(kCalibri12Bold, QStringLiteral("Anuladas/Desistidas"), 476, 172, 611, 190);
        r_.text(kCalibri12Bold, QStringLiteral("Anuladas"), 512, 70, 574, 88);
        r_.text(kCalibri12Bold, QStringLiteral("Prot. A"), 78, 203, 125, 221);
        r_.text(kCalibri12Bold, QStringLiteral("Prot. B"), 78, 240, 124, 258);
        r_.text(kCalibri12Bold, QStringLiteral("Prot. E"), 79, 277, 124, 295);
        r_.text(kTahoma12Bold, QStringLiteral("Constancias de Percepción"), 255, 38, 470, 56);
        r_.text(kTaho12Bold, QStringLiteral("Escrituras"), 324, 139, 401, 157);
    }

    void noMovement() {
        r_.box(0, 0, 724, 27, true);
        r_.text(kCalibri12Bold, QStringLiteral("* * *    S I N    M O V I M I E N T O    * * *"), 226, 4, 498,
                22);
    }

    void advanceHeading() {
        r_.box(0, 0, 724, 27, true);
        r_.box(0, 27, 724, 54);
        r_.text(kCalibri12Bold, QStringLiteral("Nro Escritura"), 12, 31, 101, 49);
        r_.text(kCalibri12Bold, QStringLiteral("Nro Boleta"), 153, 31, 226, 49);
        r_.text(kCalibri12Bold, QStringLiteral("Fecha Pago"), 404, 31, 480, 49);
        r_.text(kCalibri12Bold, QStringLiteral("Importe"), 280, 31, 334, 49);
        r_.text(kCalibri12Bold, QStringLiteral("Nro Liquidación"), 530, 31, 638, 49);
        r_.text(kTaho12Bold, QStringLiteral("Detalle de Pagos Anticipados"), 252, 4, 473, 22);
    }

    // One advance-payment line: deed text, voucher, amount, paid date (empty while unpaid) and
    // settlement number and year joined by a bold "/".
    void advanceLine(const AdvancePayment& p) {
        r_.box(0, 0, 724, 27);
        r_.text(kCalibri12, p.deed, 12, 4, 131, 22);
        r_.text(kCalibri12, number(p.voucher, pic::kNumber), 166, 4, 213, 22, Right);
        r_.text(kCalibri12, amount(p.amount, pic::kAmount), 268, 4, 387, 22, Right);
        r_.text(kCalibri12, date(p.paid), 405, 4, 480, 22);
        r_.text(kCalibri12, number(p.settlementNumber, pic::kNumber), 537, 4, 584, 22, Right);
        r_.text(kCalibri12, number(p.settlementYear, pic::kYear), 597, 4, 628, 22, Right);
        r_.text(kCalibri12Bold, QStringLiteral("/"), 588, 4, 594, 22);
    }

    // Totals band: total perceived, advance payments and amount to deposit in the right-hand
    // column, the declaration text with the agent's name, place and date, and the signature line.
    void totals() {
        r_.box(0, 0, 724, 27, true);
        r_.box(0, 27, 724, 64);
        r_.box(0, 64, 724, 101);
        r_.box(0, 101, 724, 138, true);
        r_.rule(590, 27, 590, 138);
        r_.rule(467, 273, 696, 273);
        r_.box(0, 138, 724, 295);
        r_.text(kCalibri10, QStringLiteral("Firma del Agente"), 536, 274, 626, 288);
        r_.text(kCalibri12, amount(f_.amountToDeposit, pic::kShortAmount), 620, 110, 699, 128, Right);
        r_.text(kCalibri12, amount(f_.advanceTotal, pic::kShortAmount), 620, 73, 699, 91, Right);
        r_.text(kCalibri12, amount(f_.totalPerceived, pic::kShortAmount), 620, 36, 699, 54, Right);
        r_.text(kCalibri12, QStringLiteral("El que suscribe"), 268, 153, 365, 171);
        r_.text(kCalibri12, upper(f_.name), 372, 153, 691, 171);
        r_.text(
            kCalibri12,
            QStringLiteral("en carácter de Agente, declara que los datos consignados en este formulario son "
                           "correctos y completos y"),
            14, 171, 695, 189);
        r_.text(kCalibri12, QStringLiteral(","), 692, 153, 695, 171);
        r_.text(
            kCalibri12,
            QStringLiteral("que se ha  confeccionado esta Declaración  Jurada sin omitir ni  falsear dato "
                           "alguno que  deba contener y"),
            14, 189, 696, 207);
        r_.text(kCalibri12, QStringLiteral("ser fiel expresión de la verdad.-"), 14, 207, 216, 225);
        r_.text(kCalibri12, QStringLiteral("Lugar y Fecha"), 14, 272, 102, 290);
        r_.text(kCalibri12, f_.placeAndDate, 109, 272, 508, 290);
        r_.text(kCalibri12Bold, QStringLiteral("Total Percibido"), 14, 36, 116, 54);
        r_.text(kCalibri12Bold, QStringLiteral("Pagos Anticipados"), 14, 73, 137, 91);
        r_.text(kCalibri12Bold, QStringLiteral("MONTO A DEPOSITAR"), 14, 110, 162, 128);
        r_.text(kTahoma12Bold, QStringLiteral("Percepciones"), 309, 4, 415, 22);
    }

    ReportFrame& r_;
    const Figures& f_;
    QString footerText_;
};

} // namespace

// Returns early without drawing when the user gives no device or a read fails, so nothing partial
// reaches the output.
Report::Outcome Execute(const DeclarationKey& key, ProcedureHost& host) {
    ReportFrame frame({QStringLiteral("Presentación DDJJ"), 19}, host);
    // The user declining the output choice ends the run as NotOutput.
    if (!frame.askDevice()) return Report::Outcome::NotOutput;
    db::Database& db = db::appDb();
    const Figures figures = ReadFigures(db, key, printDate());
    // A failed figures read stops here with that error, before the frame draws anything.
    if (figures.readError) return frame.stopOnReadFailure(figures.readError);
    // Read with the figures, before the document opens; only the last page's footer shows it.
    db::Error error;
    // A missing version row also stops the run with its read error.
    const std::optional<db::VersionRow> version = db::readVersion(db, error);
    if (!version) return frame.stopOnReadFailure(error);
    const QString footerText = version->descrip;
    Form form(frame, figures);
    // The header and footer callbacks capture the local form by reference; it lives until run
    // returns.
    frame.drawHeader = [&] { form.pageHeader(); };
    frame.headerHeight = kHeaderHeight;
    frame.drawFooter = [&] { form.footer(); };
    frame.footerAdvance = kFooterAdvance;
    // Only the last page's footer carries the text.
    return frame.run([&] {
        form.bands();
        // Setting the text only after bands have been drawn keeps it off the footers of earlier
        // pages; moving this line before bands would print it on every page.
        form.setFooterText(footerText);
    });
}

} // namespace RDDJJ_MOD
