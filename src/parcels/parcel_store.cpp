/*
 * Reads and writes the parcel tables. PERPADRON holds one row per block, keyed by block number and
 * deed key, carrying the operation code, the total and the confirmation mark; PERPADRON1 holds the
 * lines, keyed by block, deed key and line number. PGRABADATOSPADRON_MOD stores a line, making a
 * new block when the block passed is missing and numbering a new line one past the block's
 * highest. PGRABAINMUE_MOD either stores one block's code and total or marks the deed's blocks
 * confirmed, and the PELIMINA namespaces delete blocks or single lines, each inside
 * db::runWriteStep. The parcels functions at the end work on a database the caller hands in or on
 * deed_store::database().
 */
#include "parcels/parcel_store.h"

#include "data/cursor.h"
#include "data/layout_columns.h"
#include "data/row_columns.h"
#include "data/write_step.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"

namespace {

const QString kBlocks = QStringLiteral("PERPADRON");
const QString kBlockIndex = QStringLiteral("IPERPADRON");
const QString kLines = QStringLiteral("PERPADRON1");
const QString kLineIndex = QStringLiteral("IPERPADRON11");

// The key of IPERPADRON: block number, then the deed key in table order.
QVariantList blockKey(const DeedKey& key, qint16 block) {
    // Block number first, then the deed key values, matching the column order of IPERPADRON;
    // lineKey appends the line number for IPERPADRON11.
    return QVariantList{block} + key.values();
}

// The key of IPERPADRON11: block number, deed key, line number.
QVariantList lineKey(const DeedKey& key, qint16 block, qint16 line) {
    return blockKey(key, block) << line;
}

// Sets the block number and the deed key of a new row of either table.
void setBlockKey(db::Cursor& c, const DeedKey& key, qint16 block) {
    // Both tables start their key with the block number and the deed key, so this one setter
    // serves new blocks and new lines alike.
    c.set(parcels::field::kBlock, int(block));
    deed_store::setKey(c, key);
}

// Every value column of a parcel line, for reading and writing alike.
const RowColumns<parcels::ParcelLine>& lineColumns() {
    using R = parcels::ParcelLine;
    using namespace parcels::field;
    // Built once on first use; the same list drives readFrom in lineValues and writeTo in the line
    // save, so a column added here is both read and stored.
    static const RowColumns<R> columns{
        column(&R::certificate, kCertificate, "", 0),
        column(&R::certificateDate, kCertificateDate, "", 0),
        column(&R::letter, kLetter, "", 0),
        column(&R::registerDigit, kRegisterDigit, "", 0),
        column(&R::parcelNumber, kParcelNumber, "", 0),
        column(&R::unit, kUnit, "", 0),
        column(&R::propertyType, kPropertyType, "", 0),
        column(&R::valuation, kValuation, "", 0),
        column(&R::vir, kVir, "", 0),
        column(&R::price, kPrice, "", 0),
        column(&R::share, kShare, "", 0),
        column(&R::amount, kAmount, "", 0),
    };
    return columns;
}

// The highest number in `column` of the deed's rows of `table` that pass
// `condition` (bound from ?7 on with `extra`); 0 when there is none.
std::optional<int> highest(db::Database& d, const QString& table, const QString& column, const DeedKey& key,
                           const QString& condition, const QVariantList& extra, db::Error& error) {
    // `condition` is appended straight after the key condition, so callers pass it starting with "
    // AND"; `extra` follows the key values, so it binds from ?7 on.
    const auto top =
        db::singleNumber(d,
                         QStringLiteral("SELECT MAX(") + column + QStringLiteral(") FROM ") + table +
                             QStringLiteral(" WHERE ") + deed_store::kKeyCondition + condition,
                         key.values() + extra, error);
    if (!top) return std::nullopt;
    return int(*top);
}

parcels::ParcelLine lineValues(const db::Cursor& c) {
    parcels::ParcelLine l;
    lineColumns().readFrom(c, l);
    return l;
}

DeedWriteState noFurtherNumber(const QString& what) {
    // The refusal message names the limit, kHighestNumber, that was reached.
    return {1, db::ErrEngine,
            QStringLiteral("No se pueden agregar más ") + what +
                QStringLiteral(" (máximo %1).").arg(parcels::kHighestNumber)};
}

// The block to store a line in: `block` when the deed has it, otherwise a new
// block tagged with `code` (its number goes to `block`).
DeedWriteState useOrMakeBlock(db::Database& d, const DeedKey& key, qint16& block, qint16 code) {
    db::Cursor blocks(d, kBlocks, kBlockIndex);
    if (!blocks.isOpen()) return DeedWriteState::from(blocks.error());
    // An existing block is used as it is, with no write; block 0, passed before an opening has
    // made its block, normally finds nothing and leads on to a new block.
    if (blocks.find(blockKey(key, block))) return DeedWriteState::done();
    // A failed find without an error means the block is absent; with an error the lookup itself
    // failed and nothing is made.
    if (blocks.error()) return DeedWriteState::from(blocks.error());
    db::Error error;
    const auto top = highest(d, kBlocks, parcels::field::kBlock, key, QString(), {}, error);
    if (!top) return DeedWriteState::from(error);
    // Refusing at 32767 keeps qint16(*top + 1) from wrapping. Example: a deed whose highest block
    // is 3 gets block 4, tagged with `code`.
    if (*top >= parcels::kHighestNumber)
        return noFurtherNumber(QStringLiteral("bloques de partidas a la escritura"));
    const qint16 made = qint16(*top + 1);
    blocks.addNew();
    setBlockKey(blocks, key, made);
    blocks.set(parcels::field::kOperationCode, int(code));
    // `block` takes the new number only after the row has been stored.
    if (!blocks.update()) return DeedWriteState::from(blocks.error());
    block = made;
    return DeedWriteState::done();
}

} // namespace

namespace PGRABADATOSPADRON_MOD {

DeedWriteState Execute(const DeedKey& key, qint16& blockNumber, qint16& lineNumber,
                       const parcels::ParcelLine& line, const qint16& operationCode) {
    // Working copies: the caller's block and line numbers change only when the whole write step
    // succeeded.
    qint16 block = blockNumber;
    qint16 lineTaken = lineNumber;
    const DeedWriteState state = db::runWriteStep([&](db::Database& d) {
        const DeedWriteState blockState = useOrMakeBlock(d, key, block, operationCode);
        if (!blockState.ok()) return blockState;
        db::Cursor lines(d, kLines, kLineIndex);
        if (!lines.isOpen()) return DeedWriteState::from(lines.error());
        if (lineNumber < 1) {
            db::Error error;
            const auto top = highest(
                d, kLines, parcels::field::kLine, key,
                QStringLiteral(" AND %1 = ?7 AND %2 > 0").arg(parcels::field::kBlock, parcels::field::kLine),
                {block}, error);
            if (!top) return DeedWriteState::from(error);
            if (*top >= parcels::kHighestNumber) return noFurtherNumber(QStringLiteral("partidas al bloque"));
            lineTaken = qint16(*top + 1);
            lines.addNew();
            setBlockKey(lines, key, block);
            lines.set(parcels::field::kLine, int(lineTaken));
        } else {
            // An existing line that is not found is refused with ErrNoCurrentRecord, unless the
            // cursor reports a read error, which is returned instead.
            if (!lines.find(lineKey(key, block, lineNumber)))
                return lines.error() ? DeedWriteState::from(lines.error())
                                     : DeedWriteState::refused(db::ErrNoCurrentRecord);
            if (!lines.edit()) return DeedWriteState::from(lines.error());
        }
        lineColumns().writeTo(lines, line);
        // The result of update is not checked here; the cursor's error decides the returned state.
        lines.update();
        return DeedWriteState::from(lines.error());
    });
    if (state.ok()) {
        blockNumber = block;
        lineNumber = lineTaken;
    }
    return state;
}

} // namespace PGRABADATOSPADRON_MOD

namespace PGRABAINMUE_MOD {

namespace {

// The real-estate flag of a catalogue entry; 0 for a code that is not in the
// catalogue. Read here, by the layout's names, as the parcels sit beside the catalogue.
std::optional<int> realEstateFlag(db::Database& d, qint16 code, db::Error& error) {
    db::Cursor opera(d, QStringLiteral("OPERA"), QStringLiteral("IOPERA"));
    // The flag is read from the catalogue table OPERA; a code that is not found gives 0 with no
    // error.
    if (opera.isOpen() && opera.find({code})) return opera.int16(db::catalogue_fields::kRealEstate);
    if (!opera.error()) return 0;
    error = opera.error();
    return std::nullopt;
}

} // namespace

DeedWriteState Execute(const DeedKey& key, const qint16& blockNumber, const qint16& operationCode,
                       const Money& total, const qint16& mode) {
    return db::runWriteStep([&](db::Database& d) {
        // Mode 0 stores the code and total on one block; any other mode ignores the block and the
        // total and confirms.
        if (mode == 0) {
            db::Cursor block(d, kBlocks, kBlockIndex);
            if (!block.find(blockKey(key, blockNumber)))
                return block.error() ? DeedWriteState::from(block.error())
                                     : DeedWriteState::refused(db::ErrNoCurrentRecord);
            if (!block.edit()) return DeedWriteState::from(block.error());
            block.set(parcels::field::kOperationCode, int(operationCode));
            block.set(parcels::field::kTotal, total);
            block.update();
            return DeedWriteState::from(block.error());
        }
        db::Error error;
        const auto flag = realEstateFlag(d, operationCode, error);
        // Only a flag of exactly 1 marks the blocks, and the UPDATE filters by the deed key alone,
        // so every block of the deed gets S, not only those of this code.
        if (flag && *flag == 1)
            deed_store::execForKey(
                d,
                QStringLiteral("UPDATE PERPADRON SET %1 = 'S' WHERE ").arg(parcels::field::kConfirmed) +
                    deed_store::kKeyCondition,
                key, error);
        return DeedWriteState::from(error);
    });
}

DeedWriteState confirmAfterStore(const DeedKey& key, qint16 operationCode, Money storedTax) {
    // A stored tax of 0 or less confirms nothing; otherwise mode 1 runs, for which the block
    // number 0 and the zero total are unused.
    if (storedTax <= Money()) return DeedWriteState::done();
    return Execute(key, 0, operationCode, Money(), 1);
}

} // namespace PGRABAINMUE_MOD

namespace PELIMINAINMUE_MOD {

DeedWriteState Execute(const DeedKey& key, const QList<qint16>& blockNumbers) {
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        // The bool result is not used; a failure reaches the caller through `error`.
        parcels::deleteBlocks(d, key, blockNumbers, error);
        return DeedWriteState::from(error);
    });
}

DeedWriteState ExecuteForEntry(const DeedKey& key, const qint16& operationCode, const qint16& highestBefore) {
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        // When this read fails, nothing is deleted and its error is returned.
        const std::optional<bool> stored = line_store::holdsLineOfCode(d, key, operationCode, error);
        if (!stored) return DeedWriteState::from(error);
        // Beside a stored line of the code only the blocks this entry made go.
        parcels::deleteBlocksOfCode(d, key, operationCode, error,
                                    *stored ? std::optional<qint16>(highestBefore) : std::nullopt);
        return DeedWriteState::from(error);
    });
}

} // namespace PELIMINAINMUE_MOD

namespace PELIMINALINEAINMUE_MOD {

DeedWriteState Execute(const DeedKey& key, const qint16& blockNumber, const qint16& lineNumber) {
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        // Deletes one line by its full key; the block row stays, even when it has no lines left.
        deed_store::execForKey(
            d,
            QStringLiteral("DELETE FROM PERPADRON1 WHERE ") + deed_store::kKeyCondition +
                QStringLiteral(" AND %1 = ?7 AND %2 = ?8").arg(parcels::field::kBlock, parcels::field::kLine),
            key, error, {blockNumber, lineNumber});
        return DeedWriteState::from(error);
    });
}

} // namespace PELIMINALINEAINMUE_MOD

namespace parcels {

std::optional<ParcelLine> readLine(const DeedKey& key, qint16 blockNumber, qint16 lineNumber,
                                   db::Error& error) {
    db::Cursor c(deed_store::database(), kLines, kLineIndex);
    // Reads outside any write step. Not found yields nothing, with `error` copied from the cursor,
    // which stays empty when the line is merely absent.
    if (c.isOpen() && c.find(lineKey(key, blockNumber, lineNumber))) return lineValues(c);
    error = c.error();
    return std::nullopt;
}

bool deleteBlocks(db::Database& d, const DeedKey& key, const QList<qint16>& blockNumbers, db::Error& error) {
    const QString& where = deed_store::kKeyCondition;
    const QString statements[] = {
        QStringLiteral("DELETE FROM PERPADRON1 WHERE ") + where +
            QStringLiteral(" AND %1 = ?7 AND %2 > 0").arg(parcels::field::kBlock, parcels::field::kLine),
        QStringLiteral("DELETE FROM PERPADRON WHERE ") + where +
            QStringLiteral(" AND %1 = ?7").arg(parcels::field::kBlock),
    };
    // For each block its lines go first, then its row; the first failure stops the loop, and lines
    // numbered 0 or less are not deleted.
    for (const qint16 block : blockNumbers)
        for (const QString& sql : statements)
            if (!deed_store::execForKey(d, sql, key, error, {block})) return false;
    return true;
}

bool deleteBlocksOfCode(db::Database& d, const DeedKey& key, qint16 operationCode, db::Error& error,
                        std::optional<qint16> above) {
    // The parcel lines first, while their blocks still tell which ones go.
    const QString& where = deed_store::kKeyCondition;
    QString blocksOfCode = where + QStringLiteral(" AND %1 = ?7").arg(parcels::field::kOperationCode);
    QVariantList extra{operationCode};
    // With `above`, only the code's blocks numbered above it go. Example: above 3 removes blocks 4
    // and up of the code and keeps blocks 1 to 3.
    if (above) {
        blocksOfCode += QStringLiteral(" AND %1 > ?8").arg(parcels::field::kBlock);
        extra << *above;
    }
    const QString statements[] = {
        QStringLiteral("DELETE FROM PERPADRON1 WHERE ") + where +
            QStringLiteral(" AND %1 > 0 AND %2 IN (SELECT %2 FROM PERPADRON WHERE ")
                .arg(parcels::field::kLine, parcels::field::kBlock) +
            blocksOfCode + QStringLiteral(")"),
        QStringLiteral("DELETE FROM PERPADRON WHERE ") + blocksOfCode,
    };
    for (const QString& sql : statements)
        if (!deed_store::execForKey(d, sql, key, error, extra)) return false;
    return true;
}

std::optional<qint16> highestBlock(const DeedKey& key, db::Error& error) {
    // The deed's highest block number, or 0 when it has no blocks, as `highest` returns.
    const auto top = highest(deed_store::database(), kBlocks, field::kBlock, key, QString(), {}, error);
    if (!top) return std::nullopt;
    return qint16(*top);
}

std::optional<std::vector<ParcelRow>> linesOfOperation(const DeedKey& key, qint16 operationCode,
                                                       db::Error* error) {
    db::Database& d = deed_store::database();
    // First the operation's block numbers in order, then each block's lines read through the line
    // index.
    db::Statement blocks(d, QStringLiteral("SELECT %1 FROM PERPADRON WHERE ").arg(parcels::field::kBlock) +
                                deed_store::kKeyCondition +
                                QStringLiteral(" AND %1 = ?7 ORDER BY %2")
                                    .arg(parcels::field::kOperationCode, parcels::field::kBlock));
    blocks.bindAll(key.values() << operationCode);
    QList<qint16> numbers;
    while (blocks.next())
        numbers << qint16(blocks.int64(0));
    db::Cursor lines(d, kLines, kLineIndex);
    // A failure of the block query or of opening the line cursor stops the loop before any line is
    // read.
    db::Error failed = blocks.error() ? blocks.error() : lines.error();
    std::vector<ParcelRow> rows;
    for (const qint16 block : numbers) {
        if (failed) break;
        const QVariantList ofBlock = blockKey(key, block);
        // Lines of one block of one deed stand together in the index.
        for (bool more = lines.seek(QStringLiteral(">="), ofBlock); more && lines.keyEquals(ofBlock);
             more = lines.moveNext())
            rows.push_back({block, lines.int16(parcels::field::kLine), lineValues(lines)});
        // A cursor error after any block ends the loop, and the rows already gathered are dropped.
        failed = lines.error();
    }
    if (!failed) return rows;
    // `error` is optional, and the failure is written only when a pointer was given.
    if (error) *error = failed;
    return std::nullopt;
}

} // namespace parcels
