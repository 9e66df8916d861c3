/*
 * Opens PERCABE on IPERCABE, finds the header by the key, locks it with retry and writes
 * PCabImpreso = 1. A cursor that does not open, a missing header or a lock not obtained each
 * returns before anything is written.
 */
#include "deeds/panels/certificate_printed.h"

#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "deeds/deed_key.h"

namespace PACTUALCONSTANCIA_MOD {

void Execute(const QString& agent, const qint16& year, const qint16& bis, const qint32& number,
             const QString& protocol, const qint16& sequence) {
    db::Cursor header(db::appDb(), QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    const DeedKey key = DeedKey::inProcedureOrder(agent, year, bis, number, protocol, sequence);
    if (!header.isOpen() || !header.find(key.values())) return;
    qz_stdfu_mod::EditWithRetry(header);
    if (header.editMode() != db::Cursor::EditMode::Edit) return; // held by another user: told already
    header.set(QStringLiteral("PCabImpreso"), 1);
    header.update();
}

} // namespace PACTUALCONSTANCIA_MOD
