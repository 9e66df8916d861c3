#include "deeds/deed_deletion.h"

#include "data/write_step.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"

namespace PELIMINAESCRITURA_MOD {

DeedWriteState Execute(const DeedKey& key) {
    // The parcel lines go with the blocks of the deed that hold them, so they are
    // deleted before the blocks.
    const QString& where = deed_store::kKeyCondition;
    const QString statements[] = {
        QStringLiteral("DELETE FROM PERCABE WHERE ") + where,
        QStringLiteral("DELETE FROM PERPADRON1 WHERE ") + where +
            QStringLiteral(" AND %1 > 0 AND %2 IN (SELECT %2 FROM PERPADRON WHERE ")
                .arg(db::parcel_fields::kLine, db::parcel_fields::kBlock) +
            where + QStringLiteral(")"),
        QStringLiteral("DELETE FROM PERPADRON WHERE ") + where,
    };
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        if (!line_store::deleteLines(d, key, error)) return DeedWriteState::from(error);
        for (const QString& sql : statements)
            if (!deed_store::execForKey(d, sql, key, error)) break;
        return DeedWriteState::from(error);
    });
}

} // namespace PELIMINAESCRITURA_MOD
