#include "declarations/vouchers/voucher_store.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"

namespace vouchers {

std::optional<qint32> nextNumber(db::Database& d, const QString& agent, db::Error& error) {
    db::Cursor master(d, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"));
    db::Cursor byVoucher(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABUSU2"));
    for (const db::Cursor* c : {&master, &byVoucher})
        if (!c->isOpen()) {
            error = c->error();
            return std::nullopt;
        }
    const qint32 floor = master.find({agent}) ? master.int16(QStringLiteral("MaeBolPago")) : 0;
    // The agent's first row in IPERCABUSU2 holds its highest number.
    const qint32 highest = byVoucher.find({agent}) ? byVoucher.int32(QStringLiteral("PCabBoleta")) : 0;
    for (const db::Cursor* c : {&master, &byVoucher})
        if (c->error()) {
            error = c->error();
            return std::nullopt;
        }
    return qMax(floor, highest) + 1;
}

} // namespace vouchers

namespace {

DeedWriteState deedNotFound(const DeedKey& key) {
    return {1, db::ErrNoCurrentRecord,
            QStringLiteral("No se encuentra la Escritura %1-%2-%3-%4!")
                .arg(withoutTrailingBlanks(key.protocol))
                .arg(key.number)
                .arg(key.year)
                .arg(key.bis)};
}

} // namespace

namespace PGENERABOLETA_MOD {

Issue Execute(const DeedKey& key) {
    Issue issue;
    issue.state = deed_store::runWriteStep([&](db::Database& d) {
        deed_store::HeaderCursor header(d);
        if (!header.isOpen()) return DeedWriteState::from(header.error());
        if (!header.find(key.values()))
            return header.error() ? DeedWriteState::from(header.error()) : deedNotFound(key);
        if (withoutTrailingBlanks(header.text(QStringLiteral("PCabAnula"))) == QLatin1String("S"))
            return DeedWriteState{1, vouchers::kAnnulledDeed,
                                  QStringLiteral("La Escritura está Anulada: no se genera Boleta de Pago!")};
        issue.amount = header.money(QStringLiteral("PCabTotalSel"));
        if (const qint32 held = header.int32(QStringLiteral("PCabBoleta")); held > 0) {
            issue.number = held;
            issue.alreadyHad = true;
            return DeedWriteState::done();
        }
        db::Error error;
        const auto next = vouchers::nextNumber(d, key.agent, error);
        if (!next) return DeedWriteState::from(error);
        if (!header.edit()) return DeedWriteState::from(header.error());
        header.set(QStringLiteral("PCabBoleta"), int(*next));
        if (!header.update()) return DeedWriteState::from(header.error());
        issue.number = *next;
        return DeedWriteState::done();
    });
    if (!issue.ok()) {
        issue.number = 0;
        issue.alreadyHad = false;
    }
    return issue;
}

Issue Execute(const QString& agent, const QString& protocol, const qint32& number, const qint16& year,
              const qint16& bis, const qint16& sequence) {
    return Execute(DeedKey::inTableOrder(agent, protocol, number, year, bis, sequence));
}

} // namespace PGENERABOLETA_MOD

namespace PGRABAPAGOBOLETA_MOD {

DeedWriteState Execute(const QString& agent, const QString& protocol, const qint32& number,
                       const qint16& year, const qint16& bis, const qint16& sequence,
                       const qint16& settlementYear, const QzDate& paymentDate,
                       const qint32& settlementNumber) {
    const DeedKey key = DeedKey::inTableOrder(agent, protocol, number, year, bis, sequence);
    return deed_store::runWriteStep([&](db::Database& d) {
        deed_store::HeaderCursor header(d);
        if (!header.isOpen()) return DeedWriteState::from(header.error());
        if (!header.find(key.values()))
            return header.error() ? DeedWriteState::from(header.error()) : deedNotFound(key);
        if (!header.edit()) return DeedWriteState::from(header.error());
        header.set(QStringLiteral("PCabBolFPago"), paymentDate);
        header.set(QStringLiteral("PCabBolALiq"), int(settlementYear));
        header.set(QStringLiteral("PCabBolNLiq"), int(settlementNumber));
        header.update();
        return DeedWriteState::from(header.error());
    });
}

} // namespace PGRABAPAGOBOLETA_MOD
