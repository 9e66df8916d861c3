/*
 * Fetches one catalogue entry by code from the application database; the free operation counts as
 * found but carries no values.
 */
#include "catalogue/ptraenomencla.h"

#include "data/app_database.h"

namespace PTRAENOMENCLA_MOD {

Result fetch(qint16 code) {
    Result r;
    auto entry = catalogue::findEntry(db::appDb(), code, r.error);
    if (r.error || !entry) return r;
    r.found = true;
    if (code != catalogue::kFreeOperation) r.entry = std::move(entry);
    return r;
}

} // namespace PTRAENOMENCLA_MOD
