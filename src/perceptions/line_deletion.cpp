/*
 * Deletes one operation line of a deed, and the deed's parcel blocks of that line's operation
 * code, inside one write step, after checking the line against the deed's paid voucher.
 */
#include "perceptions/line_deletion.h"

#include "data/write_step.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"
#include "deeds/paid_voucher.h"
#include "parcels/parcel_store.h"

namespace PELIMINADETALLE_MOD {

DeedWriteState Execute(const DeedKey& key, const qint32& lineNumber) {
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        // Read under this step's write lock: a payment recorded meanwhile is seen.
        line_store::OperationLine line;
        // A line found is checked against the voucher before anything goes; a line not found,
        // without an error, goes on to the deletion.
        if (line_store::readLine(d, key, lineNumber, line, &error)) {
            const DeedWriteState allowed = paid_voucher::checkLineChange(d, key, line);
            if (!allowed.ok()) return allowed;
        } else if (error) {
            return DeedWriteState::from(error);
        }
        // The operation code returned picks the parcel blocks to delete.
        const auto code = line_store::deleteLine(d, key, lineNumber, error);
        if (!code) return DeedWriteState::from(error);
        parcels::deleteBlocksOfCode(d, key, *code, error);
        return DeedWriteState::from(error);
    });
}

} // namespace PELIMINADETALLE_MOD
