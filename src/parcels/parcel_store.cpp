#include "parcels/parcel_store.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"

namespace {

const QString kBlocks = QStringLiteral("PERPADRON");
const QString kBlockIndex = QStringLiteral("IPERPADRON");
const QString kLines = QStringLiteral("PERPADRON1");
const QString kLineIndex = QStringLiteral("IPERPADRON11");

// The key of IPERPADRON: block number, then the deed key in table order.
QVariantList blockKey(const DeedKey& key, qint16 block) {
    return QVariantList{block} + key.values();
}

// The key of IPERPADRON11: block number, deed key, line number.
QVariantList lineKey(const DeedKey& key, qint16 block, qint16 line) {
    return blockKey(key, block) << line;
}

// Sets the block number and the deed key of a new row of either table.
void setBlockKey(db::Cursor& c, const DeedKey& key, qint16 block) {
    c.set(QStringLiteral("PPadNro"), int(block));
    deed_store::setKey(c, key);
}

// Every value column of a parcel line.
void setLineValues(db::Cursor& c, const parcels::ParcelLine& l) {
    c.set(QStringLiteral("PPadCert"), int(l.certificate));
    c.set(QStringLiteral("PPadFecReg"), l.certificateDate);
    c.set(QStringLiteral("PPadPadLet"), l.letter);
    c.set(QStringLiteral("PPadPadReg"), int(l.registerDigit));
    c.set(QStringLiteral("PPadPadPad"), int(l.parcelNumber));
    c.set(QStringLiteral("PPadPadPH"), int(l.unit));
    c.set(QStringLiteral("PPadTInmue"), l.propertyType);
    c.set(QStringLiteral("PPadValFis"), l.valuation);
    c.set(QStringLiteral("PPadVIR"), l.vir);
    c.set(QStringLiteral("PPadPrecCon"), l.price);
    c.set(QStringLiteral("PPadParteInd"), l.share);
    c.set(QStringLiteral("PPadImporte"), l.amount);
}

// The highest number in `column` of the deed's rows of `table` that pass
// `condition` (bound from ?7 on with `extra`); 0 when there is none.
std::optional<int> highest(db::Database& d, const QString& table, const QString& column, const DeedKey& key,
                           const QString& condition, const QVariantList& extra, db::Error& error) {
    db::Statement st(d, QStringLiteral("SELECT MAX(") + column + QStringLiteral(") FROM ") + table +
                            QStringLiteral(" WHERE ") + deed_store::kKeyCondition + condition);
    st.bindAll(key.values() + extra);
    if (!st.next()) {
        error = st.error();
        return std::nullopt;
    }
    return int(st.int64(0));
}

parcels::ParcelLine lineValues(const db::Cursor& c) {
    parcels::ParcelLine l;
    l.certificate = c.int32(QStringLiteral("PPadCert"));
    l.certificateDate = c.date(QStringLiteral("PPadFecReg"));
    l.letter = c.text(QStringLiteral("PPadPadLet"));
    l.registerDigit = c.int16(QStringLiteral("PPadPadReg"));
    l.parcelNumber = c.int32(QStringLiteral("PPadPadPad"));
    l.unit = c.int16(QStringLiteral("PPadPadPH"));
    l.propertyType = c.text(QStringLiteral("PPadTInmue"));
    l.valuation = c.money(QStringLiteral("PPadValFis"));
    l.vir = c.money(QStringLiteral("PPadVIR"));
    l.price = c.money(QStringLiteral("PPadPrecCon"));
    l.share = c.money(QStringLiteral("PPadParteInd"));
    l.amount = c.money(QStringLiteral("PPadImporte"));
    return l;
}

DeedWriteState noFurtherNumber(const QString& what) {
    return {1, db::ErrEngine,
            QStringLiteral("No se pueden agregar más ") + what +
                QStringLiteral(" (máximo %1).").arg(parcels::kHighestNumber)};
}

// The block to store a line in: `block` when the deed has it, otherwise a new
// block tagged with `code` (its number goes to `block`).
DeedWriteState useOrMakeBlock(db::Database& d, const DeedKey& key, qint16& block, qint16 code) {
    db::Cursor blocks(d, kBlocks, kBlockIndex);
    if (!blocks.isOpen()) return DeedWriteState::from(blocks.error());
    if (blocks.find(blockKey(key, block))) return DeedWriteState::done();
    if (blocks.error()) return DeedWriteState::from(blocks.error());
    db::Error error;
    const auto top = highest(d, kBlocks, QStringLiteral("PPadNro"), key, QString(), {}, error);
    if (!top) return DeedWriteState::from(error);
    if (*top >= parcels::kHighestNumber)
        return noFurtherNumber(QStringLiteral("bloques de partidas a la escritura"));
    const qint16 made = qint16(*top + 1);
    blocks.addNew();
    setBlockKey(blocks, key, made);
    blocks.set(QStringLiteral("PPadOperaNro"), int(code));
    if (!blocks.update()) return DeedWriteState::from(blocks.error());
    block = made;
    return DeedWriteState::done();
}

} // namespace

namespace PGRABADATOSPADRON_MOD {

DeedWriteState Execute(const DeedKey& key, qint16& blockNumber, qint16& lineNumber,
                       const parcels::ParcelLine& line, const qint16& operationCode) {
    qint16 block = blockNumber;
    qint16 lineTaken = lineNumber;
    const DeedWriteState state = deed_store::runWriteStep([&](db::Database& d) {
        const DeedWriteState blockState = useOrMakeBlock(d, key, block, operationCode);
        if (!blockState.ok()) return blockState;
        db::Cursor lines(d, kLines, kLineIndex);
        if (!lines.isOpen()) return DeedWriteState::from(lines.error());
        if (lineNumber < 1) {
            db::Error error;
            const auto top = highest(d, kLines, QStringLiteral("PPadLin"), key,
                                     QStringLiteral(" AND PPadNro = ?7 AND PPadLin > 0"), {block}, error);
            if (!top) return DeedWriteState::from(error);
            if (*top >= parcels::kHighestNumber) return noFurtherNumber(QStringLiteral("partidas al bloque"));
            lineTaken = qint16(*top + 1);
            lines.addNew();
            setBlockKey(lines, key, block);
            lines.set(QStringLiteral("PPadLin"), int(lineTaken));
        } else {
            if (!lines.find(lineKey(key, block, lineNumber)))
                return lines.error() ? DeedWriteState::from(lines.error())
                                     : DeedWriteState::refused(db::ErrNoCurrentRecord);
            if (!lines.edit()) return DeedWriteState::from(lines.error());
        }
        setLineValues(lines, line);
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

// The real-estate flag (OperaInmue) of a catalogue entry; 0 for a code that is
// not in the catalogue.
std::optional<int> realEstateFlag(db::Database& d, qint16 code, db::Error& error) {
    db::Cursor opera(d, QStringLiteral("OPERA"), QStringLiteral("IOPERA"));
    if (opera.isOpen() && opera.find({code})) return opera.int16(QStringLiteral("OperaInmue"));
    if (!opera.error()) return 0;
    error = opera.error();
    return std::nullopt;
}

} // namespace

DeedWriteState Execute(const DeedKey& key, const qint16& blockNumber, const qint16& operationCode,
                       const Money& total, const qint16& mode) {
    return deed_store::runWriteStep([&](db::Database& d) {
        if (mode == 0) {
            db::Cursor block(d, kBlocks, kBlockIndex);
            if (!block.find(blockKey(key, blockNumber)))
                return block.error() ? DeedWriteState::from(block.error())
                                     : DeedWriteState::refused(db::ErrNoCurrentRecord);
            if (!block.edit()) return DeedWriteState::from(block.error());
            block.set(QStringLiteral("PPadOperaNro"), int(operationCode));
            block.set(QStringLiteral("PPadTotal"), total);
            block.update();
            return DeedWriteState::from(block.error());
        }
        db::Error error;
        const auto flag = realEstateFlag(d, operationCode, error);
        if (flag && *flag == 1)
            deed_store::execForKey(
                d, QStringLiteral("UPDATE PERPADRON SET PPadConfir = 'S' WHERE ") + deed_store::kKeyCondition,
                key, error);
        return DeedWriteState::from(error);
    });
}

DeedWriteState confirmAfterStore(const DeedKey& key, qint16 operationCode, Money storedTax) {
    if (storedTax <= Money()) return DeedWriteState::done();
    return Execute(key, 0, operationCode, Money(), 1);
}

} // namespace PGRABAINMUE_MOD

namespace PELIMINAINMUE_MOD {

DeedWriteState Execute(const DeedKey& key, const QList<qint16>& blockNumbers) {
    const QString& where = deed_store::kKeyCondition;
    const QString statements[] = {
        QStringLiteral("DELETE FROM PERPADRON1 WHERE ") + where +
            QStringLiteral(" AND PPadNro = ?7 AND PPadLin > 0"),
        QStringLiteral("DELETE FROM PERPADRON WHERE ") + where + QStringLiteral(" AND PPadNro = ?7"),
    };
    return deed_store::runWriteStep([&](db::Database& d) {
        db::Error error;
        for (const qint16 block : blockNumbers)
            for (const QString& sql : statements)
                if (!deed_store::execForKey(d, sql, key, error, {block})) return DeedWriteState::from(error);
        return DeedWriteState::done();
    });
}

DeedWriteState ExecuteForUnstoredCode(const DeedKey& key, const qint16& operationCode) {
    return deed_store::runWriteStep([&](db::Database& d) {
        db::Error error;
        const std::optional<bool> stored = line_store::holdsLineOfCode(d, key, operationCode, error);
        if (!stored) return DeedWriteState::from(error);
        if (!*stored) parcels::deleteBlocksOfCode(d, key, operationCode, error);
        return DeedWriteState::from(error);
    });
}

} // namespace PELIMINAINMUE_MOD

namespace PELIMINALINEAINMUE_MOD {

DeedWriteState Execute(const DeedKey& key, const qint16& blockNumber, const qint16& lineNumber) {
    return deed_store::runWriteStep([&](db::Database& d) {
        db::Error error;
        deed_store::execForKey(d,
                               QStringLiteral("DELETE FROM PERPADRON1 WHERE ") + deed_store::kKeyCondition +
                                   QStringLiteral(" AND PPadNro = ?7 AND PPadLin = ?8"),
                               key, error, {blockNumber, lineNumber});
        return DeedWriteState::from(error);
    });
}

} // namespace PELIMINALINEAINMUE_MOD

namespace parcels {

std::optional<ParcelLine> readLine(const DeedKey& key, qint16 blockNumber, qint16 lineNumber,
                                   db::Error* error) {
    db::Cursor c(deed_store::database(), kLines, kLineIndex);
    if (c.isOpen() && c.find(lineKey(key, blockNumber, lineNumber))) return lineValues(c);
    if (error) *error = c.error();
    return std::nullopt;
}

bool deleteBlocksOfCode(db::Database& d, const DeedKey& key, qint16 operationCode, db::Error& error) {
    // The parcel lines first, while their blocks still tell which ones go.
    const QString& where = deed_store::kKeyCondition;
    const QString blocksOfCode = where + QStringLiteral(" AND PPadOperaNro = ?7");
    const QString statements[] = {
        QStringLiteral("DELETE FROM PERPADRON1 WHERE ") + where +
            QStringLiteral(" AND PPadLin > 0 AND PPadNro IN (SELECT PPadNro FROM PERPADRON WHERE ") +
            blocksOfCode + QStringLiteral(")"),
        QStringLiteral("DELETE FROM PERPADRON WHERE ") + blocksOfCode,
    };
    for (const QString& sql : statements)
        if (!deed_store::execForKey(d, sql, key, error, {operationCode})) return false;
    return true;
}

std::optional<std::vector<ParcelRow>> linesOfOperation(const DeedKey& key, qint16 operationCode,
                                                       db::Error* error) {
    db::Database& d = deed_store::database();
    db::Statement blocks(d, QStringLiteral("SELECT PPadNro FROM PERPADRON WHERE ") +
                                deed_store::kKeyCondition +
                                QStringLiteral(" AND PPadOperaNro = ?7 ORDER BY PPadNro"));
    blocks.bindAll(key.values() << operationCode);
    QList<qint16> numbers;
    while (blocks.next())
        numbers << qint16(blocks.int64(0));
    db::Cursor lines(d, kLines, kLineIndex);
    db::Error failed = blocks.error() ? blocks.error() : lines.error();
    std::vector<ParcelRow> rows;
    for (const qint16 block : numbers) {
        if (failed) break;
        const QVariantList ofBlock = blockKey(key, block);
        // Lines of one block of one deed stand together in the index.
        for (bool more = lines.seek(QStringLiteral(">="), ofBlock); more && lines.keyEquals(ofBlock);
             more = lines.moveNext())
            rows.push_back({block, lines.int16(QStringLiteral("PPadLin")), lineValues(lines)});
        failed = lines.error();
    }
    if (!failed) return rows;
    if (error) *error = failed;
    return std::nullopt;
}

} // namespace parcels
