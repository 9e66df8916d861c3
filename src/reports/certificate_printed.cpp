/*
 * Marks a deed's certificate printed inside one write transaction and returns the write's state.
 */
#include "reports/certificate_printed.h"

#include "data/write_step.h"
#include "deeds/deed_store.h"

namespace PACTUALCONSTANCIA_MOD {

db::WriteState Execute(const DeedKey& key) {
    return db::runWriteStep(
        [&](db::Database& d) { return db::WriteState::from(deed_store::markCertificatePrinted(d, key)); });
}

} // namespace PACTUALCONSTANCIA_MOD
