/*
 * Looks up and creates declarations. PVALIDAPERIODO and PBUSCAPERIODO read DECLARA outside any
 * transaction. PGRABANUEVADDJJ and PGENERARECTIF check the sequence again inside one runWriteStep
 * and write there, so a sequence another user created after the lookup is refused with
 * sequenceTaken instead of written twice. Both creations refuse an out-of-range sequence before
 * any transaction starts.
 */
#include "declarations/declaration_creation.h"

#include "data/app_database.h"
#include "data/database.h"
#include "declarations/declaration_store.h"
#include "deeds/deed_store.h"

using declarations::DeclarationKey;
using declarations::store::DeclarationCursor;

namespace declarations {

db::WriteState sequenceTaken(qint16 year, qint16 month) {
    return db::WriteState::refused(
        kSequenceTaken,
        QStringLiteral("Las Declaraciones del Periodo %1 fueron modificadas por otro usuario. No Graba!")
            .arg(periodOfMonth(year, month)));
}

} // namespace declarations

namespace PVALIDAPERIODO_MOD {

bool Execute(const DeclarationKey& key, qint16& exists, db::Error* error) {
    exists = 0;
    DeclarationCursor row(db::appDb());
    // A cursor that did not open and a find that failed both show in row.error(); a clean miss
    // returns true with exists 0.
    const bool found = row.isOpen() && row.find(key.values());
    if (row.error()) {
        if (error) *error = row.error();
        return false;
    }
    exists = found ? 1 : 0;
    return true;
}

} // namespace PVALIDAPERIODO_MOD

namespace PBUSCAPERIODO_MOD {

bool Execute(const QString& agent, const declarations::DeclarationPeriod& period, qint16& sequence,
             qint16& found, db::Error* error) {
    found = 0;
    db::Error e;
    const auto highest =
        declarations::store::highestSequence(db::appDb(), agent, period.year, period.month, e);
    if (!highest) {
        if (error) *error = e;
        return false;
    }
    // A negative highest means the period has no declarations. Highest 2 gives sequence 3 and
    // found 1; with none, a passed-in 0 becomes 1 and found stays 0.
    if (*highest >= 0) {
        sequence = *highest;
        found = 1;
    }
    sequence = qint16(sequence + 1);
    return true;
}

} // namespace PBUSCAPERIODO_MOD

namespace PGRABANUEVADDJJ_MOD {

db::WriteState Execute(const DeclarationKey& key, const QzDate& dueDate) {
    if (const auto refusal = declarations::refusalOfSequence(key.sequence)) return *refusal;
    return db::runWriteStep([&](db::Database& d) {
        DeclarationCursor row(d);
        if (!row.isOpen()) return db::WriteState::from(row.error());
        // Finding the key means it exists already, so the step refuses and nothing is written.
        if (row.find(key.values())) return declarations::sequenceTaken(key.year, key.month);
        // find() also returns false on a read error, which is told apart here.
        if (row.error()) return db::WriteState::from(row.error());
        declarations::store::addDeclaration(row, key, dueDate);
        row.update();
        // With no error, from() gives done(), so the step commits.
        return db::WriteState::from(row.error());
    });
}

} // namespace PGRABANUEVADDJJ_MOD

namespace PGENERARECTIF_MOD {

db::WriteState Execute(const DeclarationKey& key, const QzDate& dueDate) {
    if (const auto refusal = declarations::refusalOfSequence(key.sequence)) return *refusal;
    // Sequence 0 passes refusalOfSequence, but a rectifying declaration needs a sequence before
    // it.
    if (key.sequence < 1)
        return db::WriteState::refused(
            declarations::kPeriodRefused,
            QStringLiteral("Una Rectificativa lleva secuencia de 1 a %1. No Graba!")
                .arg(declarations::kHighestSequence));
    // The lambda captures `previous` and `key` by reference. This holds because runWriteStep runs
    // the step before it returns.
    const qint16 previous = qint16(key.sequence - 1);
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        const auto highest = declarations::store::highestSequence(d, key.agent, key.year, key.month, error);
        if (!highest) return db::WriteState::from(error);
        // Creating sequence 2 needs the highest to be exactly 1. A highest of 2 (made meanwhile)
        // or 0 (sequence 1 removed) is refused.
        if (*highest != previous) return declarations::sequenceTaken(key.year, key.month);

        DeclarationCursor row(d);
        if (!row.isOpen()) return db::WriteState::from(row.error());
        declarations::store::addDeclaration(row, key, dueDate);
        declarations::store::setPresented(row, false);
        declarations::store::setTotals(row, {});
        // A failed insert ends the step before the deeds are copied.
        if (!row.update()) return db::WriteState::from(row.error());

        // A failed copy also fails the step, so the new row is not committed either.
        return db::WriteState::from(
            deed_store::copyToSequence(d, {key.agent, key.year, key.month, previous}, key.sequence));
    });
}

} // namespace PGENERARECTIF_MOD
