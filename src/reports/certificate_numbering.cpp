#include "reports/certificate_numbering.h"

#include "core/messages.h"
#include "core/numbers.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "deeds/deed_key.h"

#include <optional>

namespace PGENERACONSTANCIA_MOD {

namespace {

struct Certificate {
    qint32 number = 0;
    qint16 year = 0;
};

// The first certificate on the deed's header rows, in every sequence, that is not annulled.
std::optional<Certificate> liveCertificate(db::Database& d, const DeedKey& key, db::Error& error) {
    db::Statement rows(d,
                       QStringLiteral("SELECT PCabAnoCons, PCabNroCons FROM PERCABE WHERE MaeAgente = ?1 AND "
                                      "PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND "
                                      "PCabEsBis = ?5 ORDER BY PCabEsSec"));
    rows.bindAll({key.agent, key.protocol, key.number, key.year, key.bis});
    db::Cursor certificate(d, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTANCIA"));
    while (rows.next()) {
        const Certificate c{qint32(rows.int64(1)), qint16(rows.int64(0))};
        if (c.year == 0) continue;
        const bool annulled = certificate.find({key.agent, c.year, c.number}) &&
                              certificate.int16(QStringLiteral("ConstaAnu")) == 1;
        if (!annulled) return c;
    }
    if (!rows.ok()) error = rows.error();
    return std::nullopt;
}

// The next number of the agent in `year`: above the highest issued, and above the agent's
// floor for that year.
qint32 nextNumber(db::Database& d, const QString& agent, qint16 year) {
    qint32 n = 0;
    db::Cursor issued(d, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTUS1"));
    if (issued.find({agent, year})) n = issued.int32(QStringLiteral("ConstaNro"));
    db::Cursor master(d, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"));
    if (master.find({agent}) && master.int16(QStringLiteral("MaeConsAno")) == year)
        n = qMax(n, master.int32(QStringLiteral("MaeConsNro")));
    return n + 1;
}

Result failed(const db::Error& e) {
    return {Outcome::Failed, e};
}

} // namespace

QString alreadyIssuedMessage(qint32 number, qint16 year) {
    return QStringLiteral("Ya tiene Nro Constancia Generada!. Nro") +
           qz_stdfu_mod::Str(QzValue(number), 6, 0) + QLatin1Char('/') +
           qz_stdfu_mod::Str(QzValue(int(year)), 4, 0);
}

Result Execute(const QString& agent, const qint16& deedYear, const qint16& bis, const qint32& deedNumber,
               const QString& protocol, const qint16& sequence, qint32& number, qint16& year) {
    number = 0;
    year = 0;
    const DeedKey key = DeedKey::inProcedureOrder(agent, deedYear, bis, deedNumber, protocol, sequence);
    db::Database& d = db::appDb();
    // Reading the last number, storing the certificate and stamping the deed are one step.
    const auto tx = qz_stdfu_mod::BeginWithRetry(d);
    if (!tx->ok()) return failed(tx->error());

    db::Error error;
    if (const auto live = liveCertificate(d, key, error)) {
        tx->rollback();
        number = live->number;
        year = live->year;
        Msg::box(alreadyIssuedMessage(number, year), Msg::OkOnly | Msg::Information);
        return {Outcome::AlreadyIssued, {}};
    }
    if (error) return failed(error);

    const qint16 y = deedYear;
    const qint32 n = nextNumber(d, agent, y);
    // The number taken comes back also when the deed cannot be stamped with it (no header,
    // a failed write): then nothing was written and the next call takes it again.
    number = n;
    year = y;

    db::Cursor header(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    if (!header.find(key.values())) return failed(db::makeError(db::ErrNoCurrentRecord));
    if (!header.edit()) return failed(header.error());
    header.set(QStringLiteral("PCabAnoCons"), int(y));
    header.set(QStringLiteral("PCabNroCons"), int(n));
    header.set(QStringLiteral("PCabImpreso"), 0); // a new certificate has not been printed
    if (!header.update()) return failed(header.error());

    db::Cursor certificate(d, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTANCIA"));
    certificate.addNew();
    certificate.set(QStringLiteral("MaeAgente"), agent);
    certificate.set(QStringLiteral("ConstaAno"), int(y));
    certificate.set(QStringLiteral("ConstaNro"), int(n));
    certificate.set(QStringLiteral("PCabEsPro"), protocol);
    certificate.set(QStringLiteral("PCabEsNro"), int(deedNumber));
    certificate.set(QStringLiteral("PCabEsAno"), int(deedYear));
    certificate.set(QStringLiteral("PCabEsBis"), int(bis));
    certificate.set(QStringLiteral("PCabEsSec"), int(sequence));
    if (!certificate.update()) return failed(certificate.error());

    if (!tx->commit()) return failed(tx->error());
    return {Outcome::Issued, {}};
}

} // namespace PGENERACONSTANCIA_MOD
