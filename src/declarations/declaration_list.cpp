/*
 * Serves the declaration list. load runs the store's list query with listParameters, reads each
 * row by column position into a DeclarationRow and adds it to Counters. Each action checks the
 * selected row (null does nothing) and, where it matters, whether the declaration is presented. It
 * then calls a procedure or the window callback it was given, and returns an After value that
 * tells the list how to refresh. A callback that is not given shows "Opcion no disponible".
 * recompute runs PACTUALDECLARA and reports its failure once, unless the user was told already.
 */
#include "declarations/declaration_list.h"

#include "core/messages.h"
#include "data/app_database.h"
#include "declarations/declaration_procedures.h"
#include "declarations/declaration_store.h"
#include "declarations/declaration_totals.h"
#include "deeds/deed_key.h"

#include <limits>

namespace declaration_list {

const QString kUnpaidVouchersQuestion = QStringLiteral(
    "Tiene Boletas de Pago Anticipado que no fueron grabados los Datos del Pago. No serán tenidas en cuenta "
    "en la Declaración Jurada!. Continúa Generando?");

namespace {

DeclarationRow readRow(const db::Statement& st, qint32 line) {
    // `c` advances with every read, so the order of the assignments below must match the list
    // query's columns; moving one shifts every later field.
    int c = 0;
    const auto i16 = [&] { return qint16(st.int64(c++)); };
    const auto i32 = [&] { return qint32(st.int64(c++)); };
    const auto money = [&] { return Money::fromRaw(st.int64(c++)); };
    DeclarationRow r;
    r.agent = st.text(c++);
    r.year = i16();
    r.month = i16();
    r.sequence = i16();
    r.presented = i16();
    r.collected = money();
    r.paidInAdvance = money();
    r.paid = money();
    r.toDeposit = money();
    r.deeds = i32();
    r.annulledDeeds = i16();
    r.certificates = i16();
    r.annulledCertificates = i16();
    r.paidVouchers = i16();
    r.firstDeed = i32();
    r.lastDeed = i32();
    r.firstCertificate = i32();
    r.lastCertificate = i32();
    // `line` is the row's index in the listing, starting at 0.
    completeRow(r, line);
    return r;
}

void notAvailable() {
    Msg::box(QStringLiteral("Opcion no disponible"));
}

// Recomputes the row's declaration and shows its progress; false when that failed (told).
bool recompute(const DeclarationRow& row, const ShowProgress& progress,
               PACTUALDECLARA_MOD::Outcome* outcome = nullptr) {
    // The progress is shown even when the recomputation failed, before its failure is reported.
    const PACTUALDECLARA_MOD::Outcome done = PACTUALDECLARA_MOD::Execute(row.key());
    if (progress && !done.progress.isEmpty()) progress(done.progress);
    db::reportWriteFailure(done.state);
    if (outcome) *outcome = done;
    return done.state.ok();
}

} // namespace

bool helpColumn(int column) {
    return column == kPresentedColumn || column == kPeriodColumn;
}

void Counters::count(const DeclarationRow& row) {
    ++generated;
    // Only declarations not yet presented add their amount to deposit into toPay. An overflow of
    // addInto sets toPayOutOfRange, and the |= keeps it set for the rest of the listing.
    if (isPresented(row.presented))
        ++presented;
    else
        toPayOutOfRange |= !addInto(toPay, row.toDeposit);
}

const QString& listSql() {
    return declarations::store::listQuery();
}

QVariantList listParameters(const Filter& filter) {
    // The fourth parameter is 0 when the agent is blank or the year filter asks for year 0. For
    // example, agent "A  " filtered by 2023 gives {agent, 2023, 2023, 1}; without the year filter
    // the range runs from the lowest qint64 to the highest.
    const bool lists = !withoutTrailingBlanks(filter.agent).isEmpty() && !(filter.byYear && filter.year == 0);
    // Without the year filter every year (a key field is never NULL: it is stored as 0).
    const qint64 first = filter.byYear ? filter.year : std::numeric_limits<qint64>::min();
    const qint64 last = filter.byYear ? filter.year : std::numeric_limits<qint64>::max();
    return {filter.agent, first, last, lists ? 1 : 0};
}

void completeRow(DeclarationRow& row, qint32 line) {
    row.line = line;
    row.period = declarations::periodText(row.year, row.month, row.sequence);
}

std::optional<Listing> load(const Filter& filter, db::Error* error) {
    Listing listing;
    db::Statement st(db::appDb(), declarations::store::listQuery());
    st.bindAll(listParameters(filter));
    while (st.next()) {
        listing.rows.push_back(readRow(st, qint32(listing.rows.size())));
        listing.counters.count(listing.rows.back());
    }
    // ok() after the loop tells the end of the rows from a failed step; on failure the rows read
    // so far are dropped.
    if (st.ok()) return listing;
    if (error) *error = st.error();
    return std::nullopt;
}

After newDeclaration(const QString& agent, const OpenNewDeclaration& open) {
    if (withoutTrailingBlanks(agent).isEmpty()) {
        Msg::inform(QStringLiteral("Debe Seleccionar Agente"));
        return After::Nothing;
    }
    if (!open) {
        notAvailable();
        return After::Nothing;
    }
    // `open` takes a non-const QString&, so a copy is passed.
    QString passed = agent;
    open(passed);
    return After::FromTop;
}

After workWith(const DeclarationRow* row, const OpenDeedList& open, const ShowProgress& progress) {
    if (!row) return After::Nothing;
    if (isPresented(row->presented)) {
        Msg::inform(QStringLiteral("Declaración Jurada Presentada. No puede Modificar!"));
        return After::Nothing;
    }
    if (!open) {
        notAvailable();
        return After::Nothing;
    }
    qint16 form = 0;
    declarations::DeclarationKey key = row->key();
    // When the opened form returns false, the declaration is not recomputed.
    if (!open(form, key.agent, key.year, key.month, key.sequence)) return After::Nothing;
    // A failed recomputation is told inside recompute; the list keeps its place either way.
    recompute(*row, progress);
    return After::KeepPlace;
}

After deleteDeclaration(const DeclarationRow* row) {
    if (!row) return After::Nothing;
    if (isPresented(row->presented)) {
        Msg::inform(QStringLiteral("Declaración Jurada Presentada. No puede Borrar!"));
        return After::Nothing;
    }
    if (!Msg::askYesNo(QStringLiteral("Esta por Eliminar una DDJJ si no tiene Operaciones. Confirma?")))
        return After::Nothing;
    PELIMINADDJJ_MOD::Execute(row->key());
    return After::FromTop;
}

After listDeeds(const DeclarationRow* row, const PrintDetail& print) {
    if (!row) return After::Nothing;
    if (!print) {
        notAvailable();
        return After::Nothing;
    }
    declarations::DeclarationKey key = row->key();
    print(key);
    return After::KeepPlace;
}

After generate(const DeclarationRow* row, const OpenPresentation& open, const ShowProgress& progress) {
    if (!row) return After::Nothing;
    PACTUALDECLARA_MOD::Outcome totals;
    // Generating goes on only when the totals were recomputed and stored.
    if (!recompute(*row, progress, &totals) || !totals.stored) return After::KeepPlace;
    qint16 unpaid = 0;
    db::Error error;
    // A failed read of the vouchers is told as a failed write would be.
    if (!PCHEQUEAPAGOS_MOD::Execute(row->key(), unpaid, &error)) {
        db::reportWriteFailure(db::WriteState::from(error));
        return After::KeepPlace;
    }
    if (unpaid == 1 && !Msg::askYesNo(kUnpaidVouchersQuestion)) return After::KeepPlace;
    if (!open) {
        notAvailable();
        return After::KeepPlace;
    }
    declarations::DeclarationKey key = row->key();
    // The amount comes from the totals just recomputed, not from the row's listed value.
    Money amount = totals.totals.toDeposit;
    open(key.agent, key.year, key.month, key.sequence, amount);
    return After::KeepPlace;
}

After cellClicked(const DeclarationRow* row, int column) {
    if (!row || column != kPresentedColumn) return After::Nothing;
    // Only a click on the presented column reaches the marking procedure, and its refusal or
    // failure is told at most once.
    db::reportWriteFailure(PMARCAPRESEN_MOD::Execute(row->key()));
    return After::KeepPlace;
}

} // namespace declaration_list
