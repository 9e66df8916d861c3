#include "perceptions/line_deletion.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"

namespace PELIMINADETALLE_MOD {

DeedWriteState Execute(const DeedKey& key, const qint32& lineNumber) {
    // The parcel lines first, while their blocks still tell which ones go.
    const QString& where = deed_store::kKeyCondition;
    const QString blocksOfCode = where + QStringLiteral(" AND PPadOperaNro = ?7");
    const QString statements[] = {
        QStringLiteral("DELETE FROM PERPADRON1 WHERE ") + where +
            QStringLiteral(" AND PPadLin > 0 AND PPadNro IN (SELECT PPadNro FROM PERPADRON WHERE ") +
            blocksOfCode + QStringLiteral(")"),
        QStringLiteral("DELETE FROM PERPADRON WHERE ") + blocksOfCode,
    };
    return deed_store::runWriteStep([&](db::Database& d) {
        db::Cursor line(d, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA"));
        if (!line.isOpen()) return DeedWriteState::from(line.error());
        if (!line.find(QVariantList{lineNumber} + key.values())) return DeedWriteState::from(line.error());
        const int code = line.int16(QStringLiteral("PDetOperaNro"));
        if (!line.deleteRow()) return DeedWriteState::from(line.error());
        db::Error error;
        for (const QString& sql : statements)
            if (!deed_store::execForKey(d, sql, key, error, {code})) break;
        return DeedWriteState::from(error);
    });
}

DeedWriteState Execute(const QString& agent, const qint16& year, const qint16& bis, const qint32& number,
                       const QString& protocol, const qint16& sequence, const qint32& lineNumber) {
    return Execute(DeedKey::inProcedureOrder(agent, year, bis, number, protocol, sequence), lineNumber);
}

} // namespace PELIMINADETALLE_MOD
