#include "perceptions/line_deletion.h"

#include "data/write_step.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"
#include "parcels/parcel_store.h"

namespace PELIMINADETALLE_MOD {

DeedWriteState Execute(const DeedKey& key, const qint32& lineNumber) {
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        const auto code = line_store::deleteLine(d, key, lineNumber, error);
        if (!code) return DeedWriteState::from(error);
        parcels::deleteBlocksOfCode(d, key, *code, error);
        return DeedWriteState::from(error);
    });
}

} // namespace PELIMINADETALLE_MOD
