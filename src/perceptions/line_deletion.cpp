#include "perceptions/line_deletion.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"
#include "parcels/parcel_store.h"

namespace PELIMINADETALLE_MOD {

DeedWriteState Execute(const DeedKey& key, const qint32& lineNumber) {
    return deed_store::runWriteStep([&](db::Database& d) {
        db::Cursor line(d, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA"));
        if (!line.isOpen()) return DeedWriteState::from(line.error());
        if (!line.find(QVariantList{lineNumber} + key.values())) return DeedWriteState::from(line.error());
        const qint16 code = line.int16(QStringLiteral("PDetOperaNro"));
        if (!line.deleteRow()) return DeedWriteState::from(line.error());
        db::Error error;
        parcels::deleteBlocksOfCode(d, key, code, error);
        return DeedWriteState::from(error);
    });
}

} // namespace PELIMINADETALLE_MOD
