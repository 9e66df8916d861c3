/*
 * Builds and prints the operations detail of one declaration in two stages. ReadFigures reads the
 * declaration, its agent, its deeds and each deed's lines into Figures, adding a grantor count to
 * the descriptions of codes 20, 21 and 22 from the catalogue's fixed amount for the deed's year; a
 * failed read is kept in readError and ends the reading. Execute asks for the device first, then
 * reads the figures and the version row, and only then hands Detail to the ReportFrame. The
 * frame's page header and footer hooks call back into Detail, while bands() lays out the
 * declaration block, the column titles, the live lines, the annulled section and the total.
 */
#include "reports/operations_detail.h"

#include "agents/agent_store.h"
#include "catalogue/catalogue_entry.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/version.h"
#include "declarations/declaration_store.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"
#include "reports/report_frame.h"
#include "reports/report_texts.h"

#include <QHash>

namespace RDETALLE_MOD {

using namespace reports;

namespace {

// Codes whose description gets a grantor count; every other code prints its description alone.
bool hasGrantorCount(int code) {
    return code == 20 || code == 21 || code == 22;
}

// The fixed amounts of the catalogue entries, read once per code.
class FixedAmounts {
public:
    // One cursor on the catalogue by code index, shared by every lookup made through this object.
    explicit FixedAmounts(db::Database& db) : opera_(db, catalogue::kTable, catalogue::kCodeIndex) {}

    // Nothing when the code is not in the catalogue or, with `error` set, when the
    // catalogue cannot be read.
    std::optional<QList<Money>> of(int code, db::Error& error) {
        // A cached entry answers without touching the cursor, and that includes a cached miss (an
        // empty optional).
        auto it = cache_.find(code);
        if (it != cache_.end()) return *it;
        std::optional<QList<Money>> amounts;
        if (opera_.find({code})) {
            const catalogue::CatalogueEntry entry = catalogue::readEntry(opera_);
            // The base amount comes first, then each year's amount in the entry's order, which is
            // the layout FixedAmountFor indexes.
            QList<Money> fixed{entry.base.fixedAmount};
            for (const catalogue::Rates& year : entry.years)
                fixed << year.fixedAmount;
            amounts = fixed;
        } else if ((error = opera_.error())) {
            return std::nullopt; // not kept: not known to be missing
        }
        // Both a found list and a known miss are cached, so a missing code is looked up only once
        // per report.
        return *cache_.insert(code, amounts);
    }

private:
    db::Cursor opera_;
    QHash<int, std::optional<QList<Money>>> cache_;
};

// A deed as ReadFigures needs it: the key for the line query and the deed text, the printed date,
// the date year that picks the fixed amount, and its section.
struct Deed {
    DeedKey key;
    QzDate date;
    qint16 dateYear = 0;
    bool annulled = false;
};

} // namespace

Money FixedAmountFor(const QList<Money>& fixed, int deedYear) {
    // Ten amounts are needed (the base, then 2015 to 2023); with fewer, a default Money is
    // returned.
    if (fixed.size() < 10) return Money();
    if (deedYear <= 2014) return fixed[0];
    // Years after 2023 use the last amount: 2019 reads index 5, and 2030 reads index 9 (2023 -
    // 2014).
    return fixed[qMin(deedYear, 2023) - 2014];
}

std::optional<qint16> GrantorCount(Money tax, Money fixedAmount) {
    if (fixedAmount.isZero()) return std::nullopt;
    const int64_t a = tax.raw(), b = fixedAmount.raw();
    if (b == -1) return std::nullopt; // no count of this (and the one quotient that would not fit)
    // Integer division truncates toward zero and the remainder takes the sign of `a`, so the
    // rounding below compares magnitudes.
    int64_t q = a / b;
    const int64_t r = a % b;
    // Half to even: a remainder of exactly half a fixed amount goes to the even count.
    const __int128 twice = __int128(r < 0 ? -r : r) * 2, whole = b < 0 ? -__int128(b) : __int128(b);
    // The rounding step moves in the sign of the true quotient: -300 at 200 gives q -1 and r -100,
    // a tie with an odd q, so -2.
    if (twice > whole || (twice == whole && q % 2 != 0)) q += ((a < 0) != (b < 0)) ? -1 : 1;
    // A count outside qint16 gives no count instead of a wrapped one.
    if (q < -32768 || q > 32767) return std::nullopt;
    return qint16(q);
}

// Only exactly 1 takes the singular; 0 and negative counts print the plural.
QString GrantorCountText(qint16 count) {
    // The whole count, however many digits it has.
    return QLatin1Char('(') + QString::number(count) +
           (count == 1 ? QStringLiteral(" otorgante)") : QStringLiteral(" otorgantes)"));
}

Figures ReadFigures(db::Database& db, const declarations::DeclarationKey& key) {
    Figures f;
    f.key = key;

    // Every read below writes into the figures' own error, so the read that failed is the one the
    // caller sees.
    db::Error& error = f.readError;
    // A missing declaration without an error leaves the count, the amount and the agent name at
    // their defaults; the agent is read only when the declaration was found.
    if (const auto declaration = declarations::store::readDeclaration(db, key, error)) {
        f.deedCount = declaration->totals.deeds;
        f.amountToDeposit = declaration->totals.toDeposit;
        if (const auto master = agent_store::readAgent(db, key.agent, error)) f.agentName = master->maeNombre;
    }
    if (error) return f;

    // The deeds of the declaration in key order: live ones (no mark) and annulled ones ("S").
    QList<Deed> deeds;
    const auto add = [&](const deed_store::DeclarationDeed& d) {
        const QString mark = d.annulledMark();
        // Any mark other than none or "S" keeps the deed out of both sections and out of the
        // operation count.
        if (!mark.isEmpty() && mark != QLatin1String("S")) return; // in neither section
        deeds << Deed{d.key(), d.date(), d.dateYear(), !mark.isEmpty()};
    };
    // The deeds are keyed by the declaration's agent, year, month and sequence; a false return
    // ends the reading with the figures as they stand.
    if (!deed_store::forEachDeedOf(db, {key.agent, key.year, key.month, key.sequence}, add, error)) return f;

    // One cache and one prepared statement serve every deed, so each code and the query are set up
    // once per report.
    FixedAmounts fixed(db);
    using namespace line_store::field;
    // This column order fixes the indexes read below: 0 code, 1 description, 2 tax, 3 base, 4
    // aliquot, 5 perceived.
    db::Statement lines(db, line_store::linesOfDeedQuery({kOperationCode, kDescription, kCollectedTax,
                                                          kTaxBase, kAliquot, kCollected}));
    // The lines of the deed, counted; -1, with `error` set, when they cannot be read.
    auto readLines = [&](const Deed& d, QList<Line>& into) {
        const QString deedText = deedNumberText(d.key.protocol, d.key.number, d.key.year, d.key.bis);
        int count = 0;
        // Resetting and rebinding lets the single statement run again for this deed's key.
        lines.reset();
        lines.bindAll(d.key.values());
        while (lines.next()) {
            Line l;
            l.deed = deedText;
            l.date = d.date;
            const int code = int(lines.int64(0));
            // The tax is read before the description because the grantor count is derived from it.
            l.tax = Money::fromRaw(lines.int64(2));
            // The stored description is cut to 60 characters before the count is appended, so the
            // printed text can be longer.
            l.description = lines.text(1).left(60).trimmed();
            if (hasGrantorCount(code)) {
                // A code missing from the catalogue, or without a fixed amount, gets no count.
                const auto amounts = fixed.of(code, error);
                // `error` here is the figures' readError; lines already appended stay in the list,
                // but Execute prints nothing once readError is set.
                if (error) return -1;
                if (amounts) {
                    if (const auto grantors = GrantorCount(l.tax, FixedAmountFor(*amounts, d.dateYear)))
                        l.description += GrantorCountText(*grantors);
                }
            }
            l.base = Money::fromRaw(lines.int64(3));
            l.aliquot = Money::fromRaw(lines.int64(4));
            l.perceived = lines.text(5);
            into << l;
            ++count;
        }
        // A statement error found after the loop also fails the deed, even when some lines were
        // read.
        if ((error = lines.error())) return -1;
        return count;
    };

    // Two passes over the key-ordered deeds put every live line before any annulled one, however
    // the two kinds are interleaved.
    for (const Deed& d : deeds) {
        if (d.annulled) continue;
        const int count = readLines(d, f.live);
        if (count < 0) return f;
        f.operationCount += count;
    }
    for (const Deed& d : deeds) {
        if (!d.annulled) continue;
        const int count = readLines(d, f.annulled);
        if (count < 0) return f;
        f.operationCount += count;
        // An annulled deed without lines still prints as a deed-only line, which adds nothing to
        // operationCount.
        if (count == 0) {
            Line only;
            only.deed = deedNumberText(d.key.protocol, d.key.number, d.key.year, d.key.bis);
            only.date = d.date;
            only.deedOnly = true;
            f.annulled << only;
        }
    }
    return f;
}

namespace {

const Font kCalibri7{"Calibri", 7};
const Font kTitle{"Calibri", 14, true, false, QColor(0, 0, 192)};
const Font kSubtitle{"taho", 14, true, false, QColor(0, 0, 128)};

constexpr int kHeaderHeight = 61;
constexpr int kDeclarationHeight = 57;
constexpr int kTitlesHeight = 28;
constexpr int kLineHeight = 27;
constexpr int kAnnulledTitleHeight = 55;
constexpr int kTotalHeight = 20;
constexpr int kFooterAdvance = 19;

class Detail {
public:
    // Holds references to the frame and the figures, so it must not outlive either; the print date
    // is formatted once for every page.
    Detail(ReportFrame& frame, const Figures& f, const QzDate& today, const QString& footerText)
        : r_(frame), f_(f), today_(date(today)), footerText_(footerText) {}

    void pageHeader() {
        r_.picture(QStringLiteral(".\\Logo11.jpg"), 6, 5, 51, 56);
        r_.box(0, 0, 729, 60);
        r_.text(kCalibri12, QStringLiteral("Fecha"), 606, 6, 643, 24);
        r_.text(kCalibri12, QStringLiteral("Hoja"), 606, 33, 635, 51);
        r_.text(kCalibri12, today_, 650, 6, 725, 24);
        // breakPage raises pageCount before the header hook runs, so the first page prints 1.
        r_.text(kCalibri12, number(r_.pageCount(), pic::kNumber), 678, 33, 725, 51, Right);
        r_.text(kTitle, QStringLiteral("Detalle de Operaciones"), 272, 4, 457, 26);
        r_.text(kSubtitle, QStringLiteral("ESCRIBANOS PÚBLICOS"), 251, 32, 480, 53);
    }

    void footer() {
        r_.box(0, 0, 729, 18);
        r_.text(kCalibri8, footerText_, 8, 3, 367, 15);
    }

    // The declaration block and the column titles are ordinary bands, drawn once on the first page
    // and not repeated by the page header.
    void bands() {
        r_.band(kDeclarationHeight, [this] { declaration(); });
        r_.band(kTitlesHeight, [this] {
            r_.box(0, 0, 729, 27);
            columnTitles(5);
        });
        for (const Line& l : f_.live)
            r_.band(kLineHeight, [&] { line(l); });
        // The annulled title is drawn only when there is an annulled or deed-only line; the total
        // band is always drawn.
        if (!f_.annulled.isEmpty()) r_.band(kAnnulledTitleHeight, [this] { annulledTitle(); });
        for (const Line& l : f_.annulled)
            r_.band(kLineHeight, [&] { l.deedOnly ? deedOnly(l) : line(l); });
        r_.band(kTotalHeight, [this] { total(); });
    }

private:
    void declaration() {
        r_.box(0, 0, 729, 56);
        r_.text(kCalibri12, upper(f_.key.agent), 96, 5, 175, 23);
        r_.text(kCalibri12, upper(f_.agentName), 406, 5, 725, 23);
        // With left at 96, the period puts the month at 96 to 111, the year at 126 to 157 and the
        // sequence at 170 to 177.
        r_.period(kCalibri12, f_.key.month, f_.key.year, f_.key.sequence, 96, 28, 46);
        r_.text(kCalibri12, number(f_.deedCount, pic::kNumber), 406, 28, 453, 46, Right);
        r_.text(kCalibri12, amount(f_.amountToDeposit, pic::kShortAmount), 646, 28, 725, 46, Right);
        r_.text(kCalibri12Bold, QStringLiteral("Nº Agente"), 8, 5, 78, 23);
        r_.text(kCalibri12Bold, QStringLiteral("Apellido y Nombre"), 266, 5, 394, 23);
        r_.text(kCalibri12Bold, QStringLiteral("Periodo"), 8, 28, 61, 46);
        r_.text(kCalibri12Bold, QStringLiteral("Cant. Escrituras"), 266, 28, 370, 46);
        r_.text(kCalibri12Bold, QStringLiteral("Monto a Depositar"), 508, 28, 636, 46);
    }

    // The seven column titles, their tops at `top`.
    void columnTitles(int top) {
        // Every title is 14 units tall, measured from `top`.
        const int b = top + 14;
        r_.text(kCalibri10Bold, QStringLiteral("Nº Escritura"), 8, top, 72, b);
        r_.text(kCalibri10Bold, QStringLiteral("Fecha"), 116, top, 146, b);
        r_.text(kCalibri10Bold, QStringLiteral("Tipo de Operación"), 165, top, 263, b);
        r_.text(kCalibri10Bold, QStringLiteral("Base Imp."), 568, top, 619, b);
        r_.text(kCalibri10Bold, QStringLiteral("Alic."), 635, top, 656, b);
        r_.text(kCalibri10Bold, QStringLiteral("Importe"), 673, top, 717, b);
        r_.text(kCalibri10Bold, QStringLiteral("Percibe"), 520, top, 560, b);
    }

    void line(const Line& l) {
        r_.box(0, 0, 729, 26);
        r_.text(kCalibri7, l.description, 165, 7, 464, 17);
        r_.text(kCalibri8, date(l.date), 104, 7, 159, 19);
        r_.text(kCalibri8, amount(l.tax, pic::kShortAmount), 666, 7, 725, 19, Right);
        // Right-aligned clear of the aliquot, whose box the base's would otherwise overlap.
        r_.text(kCalibri8, amount(l.base, pic::kAmount), 537, 7, 626, 19, Right);
        r_.text(kCalibri8, amount(l.aliquot, pic::kAliquot), 631, 7, 660, 19, Right);
        r_.text(kCalibri8, l.deed, 8, 7, 97, 19);
        r_.text(kCalibri8, l.perceived, 536, 7, 545, 19);
    }

    void annulledTitle() {
        // Two stacked boxes: the section title goes in the upper one, and the column titles start
        // 5 units into the lower one, as in the titles band.
        r_.box(0, 27, 729, 54);
        r_.box(0, 0, 729, 27);
        columnTitles(32);
        r_.text(kCalibri12Bold, QStringLiteral("Escrituras Desistidas"), 297, 4, 432, 22);
    }

    void deedOnly(const Line& l) {
        r_.box(0, 0, 729, 26);
        r_.text(kCalibri8, l.deed, 8, 7, 97, 19);
        r_.text(kCalibri8, date(l.date), 104, 7, 159, 19);
    }

    void total() {
        r_.rule(0, 0, 729, 0);
        r_.text(kCalibri12, number(f_.operationCount, pic::kYear), 162, 1, 193, 19, Right);
        r_.text(kCalibri12Bold, QStringLiteral("Cantidad Operaciones"), 8, 1, 156, 19);
    }

    ReportFrame& r_;
    const Figures& f_;
    QString today_;
    QString footerText_;
};

} // namespace

Report::Outcome Execute(const declarations::DeclarationKey& key, ProcedureHost& host) {
    ReportFrame frame({QStringLiteral("Detalle de Operaciones"), 19}, host);
    // The device is asked before anything is read, so cancelling costs no database work.
    if (!frame.askDevice()) return Report::Outcome::NotOutput;
    db::Database& db = db::appDb();
    const Figures figures = ReadFigures(db, key);
    if (figures.readError) return frame.stopOnReadFailure(figures.readError);
    db::Error error;
    // The version row supplies the footer text; failing to read it stops the run the same way a
    // failed figures read does.
    const std::optional<db::VersionRow> version = db::readVersion(db, error);
    if (!version) return frame.stopOnReadFailure(error);
    const QString footerText = version->descrip;
    Detail detail(frame, figures, printDate(), footerText);
    // The hooks capture `detail` by reference and are called only inside frame.run, while detail
    // is alive.
    frame.drawHeader = [&] { detail.pageHeader(); };
    frame.headerHeight = kHeaderHeight;
    frame.drawFooter = [&] { detail.footer(); };
    frame.footerAdvance = kFooterAdvance;
    return frame.run([&] { detail.bands(); });
}

} // namespace RDETALLE_MOD
