/*
 * Recomputes a declaration's totals from its deeds and stores them on its DECLARA row. compute
 * walks the deeds through deed_store::forEachDeedOf, accumulating counts, sums and first and last
 * numbers; recompute finds the row, calls compute and writes the totals onto it; Execute runs
 * recompute in one write step, clears the outcome on failure and adds a progress text after a
 * stored recomputation with deeds.
 */
#include "declarations/declaration_totals.h"

#include "core/numbers.h"
#include "core/qzdate.h"
#include "data/app_database.h"
#include "declarations/declaration_store.h"
#include "deeds/deed_store.h"

namespace PACTUALDECLARA_MOD {

using declarations::DeclarationKey;

QString progressText(qint32 deedNumber) {
    return QStringLiteral("Nro:") + qz_stdfu_mod::Str(int(deedNumber), 6, 0);
}

// Annulled deeds still count in deeds, and when paid in paidVouchers and paidInAdvance; only
// collected leaves them out. firstDeed and lastDeed are the first and last deeds in the walk's
// order.
std::optional<Totals> compute(db::Database& d, const DeclarationKey& key, db::Error& error) {
    Totals t;
    bool outOfRange = false; // a sum beyond the amounts the system holds
    bool anyDeed = false;
    bool anyCertificate = false;
    const auto add = [&](const deed_store::DeclarationDeed& deed) {
        const qint32 number = deed.number();
        const bool paid = !deed.voucherPaidOn().isEmpty();
        const Money total = deed.total();
        const qint32 certificate = deed.certificateNumber();
        const bool annulled = deed.isAnnulled();
        const bool certificateAnnulled = deed.certificateAnnulled();

        ++t.deeds;
        if (paid) {
            ++t.paidVouchers;
            // A sum that goes out of range only sets the flag; the walk goes on and the whole
            // result is refused at the end.
            outOfRange |= !addInto(t.paidInAdvance, total);
        }
        if (certificate > 0) {
            ++t.certificates;
            // The first certificate seeds both bounds instead of comparing against 0: certificates
            // 7, 3 and 9 give first 3, last 9 and a count of 3.
            if (!anyCertificate || certificate < t.firstCertificate) t.firstCertificate = certificate;
            if (!anyCertificate || certificate > t.lastCertificate) t.lastCertificate = certificate;
            anyCertificate = true;
            if (certificateAnnulled) ++t.annulledCertificates;
        }
        if (annulled)
            ++t.annulledDeeds;
        else
            outOfRange |= !addInto(t.collected, total);
        if (!anyDeed) t.firstDeed = number;
        t.lastDeed = number;
        anyDeed = true;
    };
    if (!deed_store::forEachDeedOf(d, {key.agent, key.year, key.month, key.sequence}, add, error))
        return std::nullopt;
    // The difference comes back empty when it falls out of range; collected 100 less paidInAdvance
    // 30 stores 70 as toDeposit.
    const auto toDeposit = t.collected.minus(t.paidInAdvance);
    if (outOfRange || !toDeposit) {
        // Totals beyond the amounts the system holds are refused, never stored wrapped.
        error = db::makeError(db::ErrAmountOutOfRange);
        return std::nullopt;
    }
    t.toDeposit = *toDeposit;
    return t;
}

db::WriteState recompute(db::Database& d, const DeclarationKey& key, Outcome& out) {
    declarations::store::DeclarationCursor row(d);
    if (!row.isOpen()) return db::WriteState::from(row.error());
    // A declaration that is not found returns before compute runs, and out.stored stays false.
    if (!row.find(key.values())) return db::WriteState::from(row.error()); // none: nothing to do
    db::Error error;
    // The totals are computed before edit(), so a failed read of the deeds leaves the row
    // unedited.
    const auto totals = compute(d, key, error);
    if (!totals) return db::WriteState::from(error);
    if (!row.edit()) return db::WriteState::from(row.error());
    declarations::store::setTotals(row, *totals);
    if (!row.update()) return db::WriteState::from(row.error());
    out.stored = true;
    out.totals = *totals;
    return db::WriteState::done();
}

Outcome Execute(const DeclarationKey& key) {
    Outcome out;
    out.state = db::runWriteStep([&](db::Database& d) { return recompute(d, key, out); });
    // On failure the outcome is cleared, so the totals gathered inside the step are never
    // reported.
    if (!out.state.ok()) {
        out.stored = false;
        out.totals = {};
    } else if (out.stored && out.totals.deeds > 0) {
        out.progress = progressText(out.totals.lastDeed);
    }
    return out;
}

} // namespace PACTUALDECLARA_MOD
