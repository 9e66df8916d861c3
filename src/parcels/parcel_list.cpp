/*
 * Builds the parcel list of one operation and carries out the list's actions on the block table
 * PERPADRON and the line table PERPADRON1. loadList reads the operation's lines through
 * linesOfOperation and sums their amounts. A ParcelEntry keeps, for one opening, the block its
 * additions go into (block_), the blocks it made (made_) and the earlier blocks it changed
 * (changed_). save, cancel and close each run in one write step and act on those lists: save
 * totals every block of the operation, cancel deletes made_ and retotals changed_, and close
 * retotals both.
 */
#include "parcels/parcel_list.h"

#include "data/write_step.h"
#include "deeds/deed_store.h"

namespace parcels {

namespace {

// The modes the line form is called with: INS for a new line, UPD for an existing one.
const QString kInsertMode = QStringLiteral("INS");
const QString kUpdateMode = QStringLiteral("UPD");

// Stores on the deed's blocks that pass `blocks` (bound from ?7 on with `extra`)
// the total of each block's own lines.
bool storeOwnTotals(db::Database& d, const DeedKey& key, const QString& blocks, const QVariantList& extra,
                    db::Error& error) {
    const QString& where = deed_store::kKeyCondition;
    return deed_store::execForKey(
        d,
        QStringLiteral("UPDATE PERPADRON SET %1 = (SELECT COALESCE(SUM(%2), 0) FROM PERPADRON1 WHERE ")
                .arg(field::kTotal, field::kAmount) +
            where + QStringLiteral(" AND PERPADRON1.%1 = PERPADRON.%1) WHERE ").arg(field::kBlock) + where +
            QStringLiteral(" AND ") + blocks,
        key, error, extra);
}

// Stores on each of the deed's `blocks` the total of its own lines.
bool storeOwnTotalsOf(db::Database& d, const DeedKey& key, const QList<qint16>& blocks, db::Error& error) {
    // One UPDATE per block, stopping at the first failure with `error` set; an empty list stores
    // nothing and returns true.
    for (const qint16 block : blocks)
        if (!storeOwnTotals(d, key, QStringLiteral("%1 = ?7").arg(field::kBlock), {block}, error))
            return false;
    return true;
}

} // namespace

std::optional<ParcelList> loadList(const DeedKey& key, qint16 operationCode, db::Error* error) {
    auto rows = linesOfOperation(key, operationCode, error);
    if (!rows) return std::nullopt;
    ParcelList list;
    list.rows = std::move(*rows);
    // The |= keeps totalOutOfRange set once addInto fails for any row, even if later rows add
    // without failing.
    list.count = int(list.rows.size());
    for (const ParcelRow& row : list.rows)
        list.totalOutOfRange |= !addInto(list.total, row.values.amount);
    return list;
}

QString operationLinesSql() {
    // The deed key is bound once and compared in both tables: inside the sub-query the
    // names are PERPADRON's.
    const QString& where = deed_store::kKeyCondition;
    return QStringLiteral("SELECT *, ?7 AS %1 FROM PERPADRON1 WHERE ").arg(field::kOperationCode) + where +
           QStringLiteral(" AND %1 IN (SELECT %1 FROM PERPADRON WHERE ").arg(field::kBlock) + where +
           QStringLiteral(" AND %1 = ?7) ORDER BY %2, %3")
               .arg(field::kOperationCode, field::kBlock, field::kLine);
}

QVariantList operationLinesParameters(const DeedKey& key, qint16 operationCode) {
    // The key values fill the parameters before ?7, and the operation code takes ?7, which the
    // query uses both as the output column and as the block filter.
    return key.values() << operationCode;
}

ParcelEntry::ParcelEntry(const DeedKey& key, qint16 operationCode, Money totalPassed, Money basePercentage)
    : key_(key), code_(operationCode), totalPassed_(totalPassed), base_(basePercentage) {}

LineFormCall ParcelEntry::addCall() const {
    return {key_, block_, 0, kInsertMode, base_, code_};
}

void ParcelEntry::added(const LineFormCall& call) {
    // Example: the first addition hands back block 5 while block_ is 0, so block_ becomes 5 and 5
    // joins made_. A later addition that hands back 5 changes nothing.
    if (call.block == 0 || call.block == block_) return;
    // The block of this opening was missing (removed meanwhile) or not made yet:
    // the form's store made the one it hands back.
    block_ = call.block;
    if (!made_.contains(block_)) made_ << block_;
}

void ParcelEntry::changed(qint16 block) {
    // A block made in this opening stays out of changed_, because cancel deletes it rather than
    // retotalling it; the contains checks keep both lists free of duplicates.
    if (!made_.contains(block) && !changed_.contains(block)) changed_ << block;
}

std::optional<LineFormCall> ParcelEntry::modifyCall(const ParcelRow* current) {
    if (!current) return std::nullopt;
    // The block counts as changed before the form runs, so it is retotalled on leaving even if the
    // form stores nothing.
    changed(current->block);
    return LineFormCall{key_, current->block, current->line, kUpdateMode, base_, code_};
}

DeedWriteState ParcelEntry::removeLine(const ParcelRow* current) {
    if (!current) return DeedWriteState::done();
    const DeedWriteState state = PELIMINALINEAINMUE_MOD::Execute(key_, current->block, current->line);
    // Only a removal that succeeded marks the block as changed.
    if (state.ok()) changed(current->block);
    return state;
}

DeedWriteState ParcelEntry::save(Money& parcelTotal) const {
    Money total;
    // Retotalling and summing share one write step, and parcelTotal is assigned only when the
    // whole step succeeded.
    const DeedWriteState state = db::runWriteStep([&](db::Database& d) {
        db::Error error;
        if (!storeOwnTotals(d, key_, QStringLiteral("%1 = ?7").arg(field::kOperationCode), {code_}, error))
            return DeedWriteState::from(error);
        db::Statement sum(
            d, QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM PERPADRON WHERE ").arg(field::kTotal) +
                   deed_store::kKeyCondition + QStringLiteral(" AND %1 = ?7").arg(field::kOperationCode));
        sum.bindAll(key_.values() << code_);
        if (!sum.next()) return DeedWriteState::from(sum.error());
        total = Money::fromRaw(sum.int64(0));
        return DeedWriteState::done();
    });
    if (state.ok()) parcelTotal = total;
    return state;
}

DeedWriteState ParcelEntry::cancel(Money& parcelTotal) const {
    // parcelTotal goes back to the value passed even when the write step below fails.
    parcelTotal = totalPassed_;
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        // The totals of changed_ are stored only when every made block was deleted; the error of
        // whichever step failed is returned.
        if (deleteBlocks(d, key_, made_, error)) storeOwnTotalsOf(d, key_, changed_, error);
        return DeedWriteState::from(error);
    });
}

DeedWriteState ParcelEntry::close(Money& parcelTotal) const {
    parcelTotal = totalPassed_;
    // When nothing was made or changed, no write step is opened at all.
    if (made_.isEmpty() && changed_.isEmpty()) return DeedWriteState::done();
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        storeOwnTotalsOf(d, key_, made_ + changed_, error);
        return DeedWriteState::from(error);
    });
}

} // namespace parcels
