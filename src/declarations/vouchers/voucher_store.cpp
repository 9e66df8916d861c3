/*
 * Issues a deed's advance-payment voucher and records its payment. nextNumber works out an agent's
 * next voucher number from the floor in the agent row and the highest voucher already stored.
 * PGENERABOLETA_MOD::Execute finds the deed header and either keeps the voucher it has or stores
 * the next number, reading and writing in the same write step. PGRABAPAGOBOLETA_MOD::Execute finds
 * the header and writes the payment fields. In both, a header that is not found without a read
 * error gives deedNotFound's refusal.
 */
#include "declarations/vouchers/voucher_store.h"

#include "agents/agent_store.h"
#include "data/write_step.h"
#include "deeds/deed_store.h"

namespace vouchers {

std::optional<qint32> nextNumber(db::Database& d, const QString& agent, db::Error& error) {
    const auto stored = agent_store::readAgent(d, agent, error);
    // A read failure stops here, but an agent with no row is not an error: it only makes the floor
    // 0.
    if (error) return std::nullopt;
    const qint32 floor = stored ? stored->maeBolPago : 0;
    const auto highest = deed_store::highestVoucher(d, agent, error);
    // An empty result from highestVoucher signals a read failure, and error is already filled by
    // then.
    if (!highest) return std::nullopt;
    // The greater of floor and highest is taken, so with a floor of 120 and a highest stored
    // voucher of 118 the next number is 121.
    return qMax(floor, *highest) + 1;
}

} // namespace vouchers

namespace {

// Builds the refusal for a key with no header, showing the protocol without its trailing blanks.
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
    issue.state = db::runWriteStep([&](db::Database& d) {
        deed_store::HeaderCursor header(d);
        if (!header.isOpen()) return DeedWriteState::from(header.error());
        // find fails both on a read error and on a missing key, and the cursor's error tells the
        // two apart.
        if (!header.find(key.values()))
            return header.error() ? DeedWriteState::from(header.error()) : deedNotFound(key);
        // An annulled deed is numbered like any other.
        const deed_store::DeedHeaderRow row = deed_store::headerAt(header);
        // The total is filled before the voucher branch, so the caller gets it whether the deed
        // keeps its number or receives a new one.
        issue.amount = row.total;
        // Only a positive stored voucher counts as issued, and 0 or less takes a new number.
        if (row.voucher > 0) {
            issue.number = row.voucher;
            issue.alreadyHad = true;
            return DeedWriteState::done();
        }
        db::Error error;
        // The number is read inside the step that also stores it on the header, so the read and
        // the update see the same state.
        const auto next = vouchers::nextNumber(d, key.agent, error);
        if (!next) return DeedWriteState::from(error);
        if (!header.edit()) return DeedWriteState::from(header.error());
        deed_store::setVoucher(header, *next);
        if (!header.update()) return DeedWriteState::from(header.error());
        issue.number = *next;
        return DeedWriteState::done();
    });
    // A failed step must never report a number, so number and alreadyHad are reset here, while
    // amount keeps whatever was read.
    if (!issue.ok()) {
        issue.number = 0;
        issue.alreadyHad = false;
    }
    return issue;
}

} // namespace PGENERABOLETA_MOD

namespace PGRABAPAGOBOLETA_MOD {

DeedWriteState Execute(const DeedKey& key, const qint16& settlementYear, const QzDate& paymentDate,
                       const qint32& settlementNumber) {
    return db::runWriteStep([&](db::Database& d) {
        deed_store::HeaderCursor header(d);
        if (!header.isOpen()) return DeedWriteState::from(header.error());
        if (!header.find(key.values()))
            return header.error() ? DeedWriteState::from(header.error()) : deedNotFound(key);
        if (!header.edit()) return DeedWriteState::from(header.error());
        deed_store::setVoucherPayment(header, paymentDate, settlementYear, settlementNumber);
        // The result of update is not checked here: the cursor's error afterwards decides the
        // returned state.
        header.update();
        return DeedWriteState::from(header.error());
    });
}

} // namespace PGRABAPAGOBOLETA_MOD
