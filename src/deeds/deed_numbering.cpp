#include "deeds/deed_numbering.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"

namespace PTRAEULTNROESCRITURA_MOD {

void Execute(const QString& agent, const qint16& year, const QString& protocol, qint16& deedYear,
             qint32& number, const qint16& bisFlag, qint16& bis) {
    deedYear = year;
    db::Database& d = deed_store::database();
    db::Error error;
    if (bisFlag == 0) {
        if (auto next = deed_store::nextNumber(d, agent, year, protocol, error)) number = *next;
        return;
    }
    // A bis deed follows the highest stored deed of the year, after its last bis.
    bis = 0;
    if (const auto highest = deed_store::highestNumber(d, agent, year, protocol, error)) {
        number = *highest;
        bis = qint16(d.scalar(QStringLiteral("SELECT MAX(PCabEsBis) FROM PERCABE WHERE MaeAgente = ?1 AND "
                                             "PCabEsPro = ?2 AND PCabEsAno = ?3 AND PCabEsNro = ?4"),
                              {agent, protocol, year, number})
                         .toInt());
    }
    bis += 1;
}

qint32 nextNumber(const QString& agent, qint16 year, const QString& protocol) {
    db::Error error;
    return deed_store::nextNumber(deed_store::database(), agent, year, protocol, error).value_or(0);
}

} // namespace PTRAEULTNROESCRITURA_MOD

namespace PCHEQUEANROESCRITURA_MOD {

bool exists(const DeedKey& key) {
    deed_store::HeaderCursor header(deed_store::database());
    return header.isOpen() && header.find(key.values());
}

void Execute(const QString& agent, const QString& protocol, const qint16& year, const qint32& number,
             const qint16& bis, const qint16& sequence, qint16& flag) {
    flag = exists(DeedKey::inCheckOrder(agent, protocol, year, number, bis, sequence)) ? 1 : 0;
}

} // namespace PCHEQUEANROESCRITURA_MOD
