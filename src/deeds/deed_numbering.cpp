/*
 * Proposes deed numbers and checks whether a key exists, only reading through deed_store's shared
 * database. Execute sends ordinary deeds to nextNumber and works out bis deeds itself from the
 * highest stored number and its highest bis.
 */
#include "deeds/deed_numbering.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"

namespace PTRAEULTNROESCRITURA_MOD {

DeedWriteState Execute(const QString& agent, const qint16& year, const QString& protocol, qint16& deedYear,
                       qint32& number, const qint16& bisFlag, qint16& bis) {
    deedYear = year;
    if (bisFlag == 0) return nextNumber(agent, year, protocol, number);
    // A bis deed follows the highest stored deed of the year, after its last bis.
    db::Database& d = deed_store::database();
    db::Error error;
    const auto highest = deed_store::highestNumber(d, agent, year, protocol, error);
    // highestNumber reports failure through error, so an empty result with no error means the
    // agent has no deed that year.
    if (error) return DeedWriteState::from(error);
    if (!highest) {
        bis = 1;
        return DeedWriteState::done();
    }
    const auto lastBis = deed_store::highestBis(d, agent, year, protocol, *highest, error);
    if (!lastBis) return DeedWriteState::from(error);
    number = *highest;
    // For example, a highest deed of 45 whose last bis is 2 gives number 45 and bis 3.
    bis = qint16(*lastBis + 1);
    return DeedWriteState::done();
}

DeedWriteState nextNumber(const QString& agent, qint16 year, const QString& protocol, qint32& number) {
    db::Error error;
    const auto next = deed_store::nextNumber(deed_store::database(), agent, year, protocol, error);
    if (!next) return DeedWriteState::from(error);
    number = *next;
    return DeedWriteState::done();
}

} // namespace PTRAEULTNROESCRITURA_MOD

namespace PCHEQUEANROESCRITURA_MOD {

DeedWriteState Execute(const DeedKey& key, qint16& flag) {
    // The flag is cleared first, so a failed open or read leaves it at 0.
    flag = 0;
    deed_store::HeaderCursor header(deed_store::database());
    if (!header.isOpen()) return DeedWriteState::from(header.error());
    const bool found = header.find(key.values());
    if (header.error()) return DeedWriteState::from(header.error());
    flag = found ? 1 : 0;
    return DeedWriteState::done();
}

} // namespace PCHEQUEANROESCRITURA_MOD
