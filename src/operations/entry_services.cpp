/*
 * Supplies the operation entry's database services as free functions collected in one
 * OperationServices value. Each wrapper calls a catalogue, due-date, line-store or parcel routine
 * and reports any failure itself, so callers get only a plain result, a flag or nothing. The two
 * panel hooks are left empty for the panel to fill.
 */
#include "operations/entry_services.h"

#include "catalogue/ptraenomencla.h"
#include "data/app_database.h"
#include "data/error_mapper.h"
#include "data/write_step.h"
#include "deeds/paid_voucher.h"
#include "operations/operation_lines.h"
#include "parcels/parcel_store.h"
#include "reference/due_dates.h"

namespace operations {

namespace {

using namespace operation_model;

// On a read error the error is told and `failed` is set, and the entry keeps its default value.
CatalogueFetch fetchEntry(qint16 code) {
    const PTRAENOMENCLA_MOD::Result r = PTRAENOMENCLA_MOD::fetch(code);
    CatalogueFetch fetched;
    if (r.error) {
        db::tellError(r.error);
        fetched.failed = true;
    } else {
        fetched.entry = r.entry;
    }
    return fetched;
}

// An absent due date from the calculation is passed through as nothing.
std::optional<InstrumentDue> instrumentDue(QzDate instrumentDate, QzDate deedDate, const QString& answer) {
    const auto due = PCALCULAVENC_MOD::Execute(instrumentDate, deedDate, answer);
    if (!due) return std::nullopt;
    return InstrumentDue{due->dueDate, due->daysOverdue};
}

// The line number the store produces is not used. The write state is reported before its success
// is returned.
bool storeLine(OperationLine& line) {
    qint32 lineNumber = 0;
    const DeedWriteState state = PGRABADETALLE_MOD::Execute(line, lineNumber);
    paid_voucher::reportLineWrite(state);
    return state.ok();
}

void confirmParcels(const DeedKey& deed, qint16 code, Money storedTax) {
    db::reportWriteFailure(PGRABAINMUE_MOD::confirmAfterStore(deed, code, storedTax));
}

// When no highest block comes back, the error is told and the caller gets nothing.
std::optional<qint16> highestParcelBlock(const DeedKey& deed) {
    db::Error error;
    const auto highest = parcels::highestBlock(deed, error);
    if (!highest) db::tellError(error);
    return highest;
}

void removeParcels(const DeedKey& deed, qint16 code, qint16 highestBefore) {
    db::reportWriteFailure(PELIMINAINMUE_MOD::ExecuteForEntry(deed, code, highestBefore));
}

} // namespace

// A read error is told and gives nothing. A code with no catalogue row gives 0.
std::optional<qint16> realEstateFlagOf(qint16 code) {
    db::Error error;
    const auto entry = catalogue::findEntry(db::appDb(), code, error);
    if (error) {
        db::tellError(error);
        return std::nullopt;
    }
    return entry ? entry->realEstate : qint16(0);
}

OperationServices entryServices() {
    // The designated initializers must follow the declaration order of OperationServices' members.
    return OperationServices{.catalogueEntry = fetchEntry,
                             .realEstateFlag = realEstateFlagOf,
                             .instrumentDue = instrumentDue,
                             .enterParcels = {}, // the panel's
                             .highestParcelBlock = highestParcelBlock,
                             .removeParcels = removeParcels,
                             .confirmParcels = confirmParcels,
                             .askCollection = {}, // the panel's
                             .storeLine = storeLine};
}

} // namespace operations
