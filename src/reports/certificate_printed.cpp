#include "reports/certificate_printed.h"

#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "deeds/deed_key.h"

namespace PACTUALCONSTANCIA_MOD {

db::Error Execute(const QString& agent, const qint16& year, const qint16& bis, const qint32& number,
                  const QString& protocol, const qint16& sequence) {
    const DeedKey key = DeedKey::inProcedureOrder(agent, year, bis, number, protocol, sequence);
    db::Database& d = db::appDb();
    const auto tx = qz_stdfu_mod::BeginWithRetry(d);
    if (!tx->ok()) return tx->error();

    db::Cursor header(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    if (!header.find(key.values())) return header.error(); // no such deed: nothing to mark
    const qint16 certificateYear = header.int16(QStringLiteral("PCabAnoCons"));
    const qint32 certificateNumber = header.int32(QStringLiteral("PCabNroCons"));

    bool written = false;
    if (certificateYear != 0) {
        // The deed's rows of every sequence that carry this certificate (a rectifying
        // declaration copies the deed with its certificate).
        written = d.exec(
            QStringLiteral("UPDATE PERCABE SET PCabImpreso = 1 WHERE MaeAgente = ?1 AND "
                           "PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND "
                           "PCabEsBis = ?5 AND PCabAnoCons = ?6 AND PCabNroCons = ?7"),
            {key.agent, key.protocol, key.number, key.year, key.bis, certificateYear, certificateNumber});
    } else {
        written = header.edit();
        if (written) {
            header.set(QStringLiteral("PCabImpreso"), 1);
            written = header.update();
        }
        if (!written) return header.error();
    }
    if (!written) return d.lastError();
    if (!tx->commit()) return tx->error();
    return {};
}

} // namespace PACTUALCONSTANCIA_MOD
