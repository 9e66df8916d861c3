#include "deeds/deed_header.h"

#include "agents/refusals.h"
#include "agents/taxpayer_record.h"
#include "agents/taxpayer_store.h"
#include "core/messages.h"
#include "data/cursor.h"
#include "data/write_step.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"

namespace PGRABACABECERA_MOD {

DeedWriteState Execute(const DeedKey& key, qint16 declarationYear, qint16 declarationMonth,
                       qint16 declarationSequence) {
    return db::runWriteStep([&](db::Database& d) {
        deed_store::HeaderCursor header(d);
        if (!header.isOpen()) return DeedWriteState::from(header.error());
        deed_store::addHeader(header, key, declarationYear, declarationMonth, declarationSequence);
        header.update();
        return DeedWriteState::from(header.error());
    });
}

DeedWriteState ExecuteNumbered(DeedKey& key, qint16 declarationYear, qint16 declarationMonth,
                               qint16 declarationSequence) {
    DeedKey numbered = key;
    const DeedWriteState state = db::runWriteStep([&](db::Database& d) {
        db::Error error;
        const auto next = deed_store::nextNumber(d, key.agent, key.year, key.protocol, error);
        if (!next) return DeedWriteState::from(error);
        numbered.number = *next;
        deed_store::HeaderCursor header(d);
        if (!header.isOpen()) return DeedWriteState::from(header.error());
        deed_store::addHeader(header, numbered, declarationYear, declarationMonth, declarationSequence);
        header.update();
        return DeedWriteState::from(header.error());
    });
    if (state.ok()) key = numbered;
    return state;
}

} // namespace PGRABACABECERA_MOD

namespace PACTUALCABECERA_MOD {

DeedWriteState Execute(const DeedKey& key, const SaveData& data, qint16 deleteFlag) {
    bool noLines = false;
    const DeedWriteState state =
        deed_store::runHeaderStep(key, [&](deed_store::HeaderCursor& header, bool found, int lineCount) {
            noLines = lineCount == 0;
            if (noLines) {
                if (!found) return DeedWriteState::done();
                if (deleteFlag == 1)
                    return header.deleteRow() ? DeedWriteState::done() : DeedWriteState::from(header.error());
                // Kept: it counts and totals the lines it has, none, so no declaration
                // counts the total of the lines it held.
                if (!header.edit()) return DeedWriteState::from(header.error());
                deed_store::setLinesAndTotal(header, 0, Money());
                header.update();
                return DeedWriteState::from(header.error());
            }
            if (!found) return DeedWriteState::refused(db::ErrNoCurrentRecord);
            // The taxpayer was picked when the panel opened; another user may have removed
            // it since. Asked under this step's write lock, so the removal cannot come after.
            if (data.taxpayer != 0) {
                db::Error error;
                const auto stored = taxpayer_store::isStored(deed_store::database(), data.taxpayer, error);
                if (!stored) return DeedWriteState::from(error);
                if (!*stored) return agents::taxpayerGone(data.taxpayer);
            }
            db::Error error;
            const auto total = line_store::collectedTotal(deed_store::database(), key, error);
            if (!total) return DeedWriteState::from(error);
            if (!header.edit()) return DeedWriteState::from(header.error());
            deed_store::setDeedDate(header, data.date, lineCount);
            deed_store::setTaxpayerAndTotal(header, {data.taxpayer, data.cuit, data.name}, *total);
            header.update();
            return DeedWriteState::from(header.error());
        });
    // Shown once the write lock is given back, so other users do not wait on the box; only
    // when the write was made (a failure is the caller's to tell).
    if (noLines && state.ok()) Msg::box(QStringLiteral("No tiene Operaciones Grabadas!"), Msg::Information);
    return state;
}

} // namespace PACTUALCABECERA_MOD

namespace deed_header {

DeedWriteState storeLineCountAndTotal(const DeedKey& key) {
    return deed_store::runHeaderStep(key, [&](deed_store::HeaderCursor& header, bool found, int lineCount) {
        if (!found) return DeedWriteState::refused(db::ErrNoCurrentRecord);
        db::Error error;
        const auto total = line_store::collectedTotal(deed_store::database(), key, error);
        if (!total) return DeedWriteState::from(error);
        if (!header.edit()) return DeedWriteState::from(header.error());
        deed_store::setLinesAndTotal(header, lineCount, *total);
        header.update();
        return DeedWriteState::from(header.error());
    });
}

} // namespace deed_header
