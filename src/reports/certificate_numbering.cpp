#include "reports/certificate_numbering.h"

#include "agents/agent_store.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "data/cursor.h"
#include "data/write_step.h"
#include "deeds/certificate_store.h"
#include "deeds/deed_store.h"

#include <optional>

namespace PGENERACONSTANCIA_MOD {

namespace {

using Certificate = certificate_store::CertificateMark;

// The first certificate on the deed's header rows, in every sequence, that is not annulled;
// nothing, with `error` set, when they cannot be read.
std::optional<Certificate> liveCertificate(db::Database& d, const DeedKey& key, db::Error& error) {
    const auto marks = deed_store::certificatesOf(d, key, error);
    if (!marks) return std::nullopt;
    for (const Certificate& c : *marks) {
        const std::optional<bool> annulled = certificate_store::isAnnulled(d, key.agent, c, error);
        if (!annulled) return std::nullopt;
        if (!*annulled) return c;
    }
    return std::nullopt;
}

// The next number of the agent in `year`: above the highest issued, and above the agent's
// floor for that year; nothing, with `error` set, when they cannot be read.
std::optional<qint32> nextNumber(db::Database& d, const QString& agent, qint16 year, db::Error& error) {
    const std::optional<qint32> highest = certificate_store::highestNumber(d, agent, year, error);
    if (!highest) return std::nullopt;
    const auto master = agent_store::readAgent(d, agent, error);
    if (error) return std::nullopt;
    qint32 n = *highest;
    if (master && master->maeConsAno == year) n = qMax(n, master->maeConsNro);
    return n + 1;
}

} // namespace

QString alreadyIssuedMessage(qint32 number, qint16 year) {
    return QStringLiteral("Ya tiene Nro Constancia Generada!. Nro") +
           qz_stdfu_mod::Str(QzValue(number), 6, 0) + QLatin1Char('/') +
           qz_stdfu_mod::Str(QzValue(int(year)), 4, 0);
}

db::WriteState Result::writeState() const {
    if (ok()) return db::WriteState::done();
    db::WriteState state = db::WriteState::from(error);
    state.told = told;
    return state;
}

Result Execute(const DeedKey& key, qint32& number, qint16& year) {
    number = 0;
    year = 0;
    // Reading the last number, storing the certificate and stamping the deed are one step.
    std::optional<Certificate> live;
    const db::WriteState state = db::runWriteStep([&](db::Database& d) {
        db::Error error;
        live = liveCertificate(d, key, error);
        if (live) return db::WriteState::done(); // nothing written
        if (error) return db::WriteState::from(error);

        const qint16 y = key.year;
        const std::optional<qint32> next = nextNumber(d, key.agent, y, error);
        if (!next) return db::WriteState::from(error);
        const qint32 n = *next;
        // The number taken comes back also when the deed cannot be stamped with it (no
        // header, a failed write): then nothing was written and the next call takes it again.
        number = n;
        year = y;
        if (const db::Error e = deed_store::stampCertificate(d, key, {n, y})) return db::WriteState::from(e);
        return db::WriteState::from(certificate_store::addCertificate(d, key, {n, y}));
    });
    if (live) {
        number = live->number;
        year = live->year;
        Msg::box(alreadyIssuedMessage(number, year), Msg::OkOnly | Msg::Information);
        return {Outcome::AlreadyIssued, {}};
    }
    if (!state.ok()) return {Outcome::Failed, state.error(), state.told};
    return {Outcome::Issued, {}};
}

} // namespace PGENERACONSTANCIA_MOD
