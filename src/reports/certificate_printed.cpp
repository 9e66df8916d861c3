#include "reports/certificate_printed.h"

#include "data/app_database.h"
#include "data/error_mapper.h"
#include "deeds/deed_store.h"

namespace PACTUALCONSTANCIA_MOD {

db::Error Execute(const DeedKey& key) {
    db::Database& d = db::appDb();
    const auto tx = qz_stdfu_mod::BeginWithRetry(d);
    if (!tx->ok()) return tx->error();

    if (const db::Error e = deed_store::markCertificatePrinted(d, key)) return e;
    if (!tx->commit()) return tx->error();
    return {};
}

} // namespace PACTUALCONSTANCIA_MOD
