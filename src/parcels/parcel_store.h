#pragma once
// The writes of the parcel tables: the store of a parcel line (with its block
// when new), the block total, the confirmation of a deed's blocks, and the
// removal of blocks and of one line. Each runs in one write transaction and
// reports a failure to its caller; none shows a message of its own (the wait for
// another user's lock tells the user at its bound).

#include "core/money.h"
#include "data/database.h"
#include "data/layout_keys.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"
#include "parcels/parcel_line.h"

#include <QList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace parcels {

// The parcel blocks of a deed's operations (PERPADRON) and their parcel lines
// (PERPADRON1): their columns after the deed key.
inline const QString kBlockTable = QStringLiteral("PERPADRON");
inline const QString kLineTable = QStringLiteral("PERPADRON1");
namespace field {
inline const QString& kBlock = db::parcel_fields::kBlock;
inline const QString& kLine = db::parcel_fields::kLine;
inline const QString kOperationCode = QStringLiteral("PPadOperaNro");
inline const QString kTotal = QStringLiteral("PPadTotal");
inline const QString kConfirmed = QStringLiteral("PPadConfir");
inline const QString kCertificate = QStringLiteral("PPadCert");
inline const QString kCertificateDate = QStringLiteral("PPadFecReg");
inline const QString kLetter = QStringLiteral("PPadPadLet");
inline const QString kRegisterDigit = QStringLiteral("PPadPadReg");
inline const QString kParcelNumber = QStringLiteral("PPadPadPad");
inline const QString kUnit = QStringLiteral("PPadPadPH");
inline const QString kPropertyType = QStringLiteral("PPadTInmue");
inline const QString kVir = QStringLiteral("PPadVIR");
inline const QString kValuation = QStringLiteral("PPadValFis");
inline const QString kPrice = QStringLiteral("PPadPrecCon");
inline const QString kShare = QStringLiteral("PPadParteInd");
inline const QString kAmount = QStringLiteral("PPadImporte");
} // namespace field

} // namespace parcels

namespace PGRABADATOSPADRON_MOD {

// Stores one parcel line of the deed.
// Block: when `blockNumber` names a block of this deed it is used as it is;
// otherwise (0, or a number this deed does not have) a new block is made, one
// above the deed's highest block number, tagged with `operationCode`, and
// `blockNumber` receives its number.
// Line: `lineNumber` below 1 adds a line, one above the block's highest line
// number, and `lineNumber` receives it; 1 or more rewrites that line's values
// (its block's operation code is not touched), and a line that does not exist is
// reported (3021) with nothing written, not even a new block.
// Numbers are taken and stored in the same transaction, so two users never
// receive the same one. A deed or block already at the highest number
// (parcels::kHighestNumber) takes no further one: refused with a message.
// On failure nothing is written and both numbers keep what they held.
DeedWriteState Execute(const DeedKey& key, qint16& blockNumber, qint16& lineNumber,
                       const parcels::ParcelLine& line, const qint16& operationCode);

} // namespace PGRABADATOSPADRON_MOD

namespace PGRABAINMUE_MOD {

// Mode 0: stores `operationCode` and `total` on block `blockNumber` of the deed
// as given; a block the deed does not have is reported (3021).
// Any other mode confirms: when the catalogue entry of `operationCode` is a
// real-estate entry (OperaInmue exactly 1), every block of the deed, whatever
// its operation code, is marked "S" (PPadConfir); another entry, or a code not in
// the catalogue, marks nothing. Only the deed's own blocks are touched.
DeedWriteState Execute(const DeedKey& key, const qint16& blockNumber, const qint16& operationCode,
                       const Money& total, const qint16& mode);

// The confirmation after an operation line is stored: mode 1 for the line's
// code when the tax stored on the line (PDetImpSel) is above 0; nothing
// otherwise.
DeedWriteState confirmAfterStore(const DeedKey& key, qint16 operationCode, Money storedTax);

} // namespace PGRABAINMUE_MOD

namespace PELIMINAINMUE_MOD {

// Removes exactly the given blocks of the deed with their parcel lines (PPadLin
// above 0; a stray line 0 stays), all or nothing. Numbers the deed does not have
// are passed over; blocks of other deeds are never touched.
DeedWriteState Execute(const DeedKey& key, const QList<qint16>& blockNumbers);

// Removes the parcels of an operation being entered that will not be stored (its
// entry left without saving, or given another code): the deed's blocks of
// `operationCode` numbered above `highestBefore` (the deed's highest block number when
// the operation's parcel entry first opened), with their parcel lines (PPadLin above
// 0). When the deed holds no stored operation line (PDetNro above 0) of the code,
// every block of the code goes; with one, the blocks up to `highestBefore` stay: they
// stand behind the stored lines' base. One transaction.
DeedWriteState ExecuteForEntry(const DeedKey& key, const qint16& operationCode, const qint16& highestBefore);

} // namespace PELIMINAINMUE_MOD

namespace PELIMINALINEAINMUE_MOD {

// Removes one parcel line. Its block stays, with its stored total, also when it
// has no line left; the other lines keep their numbers. A line that does not
// exist removes nothing.
DeedWriteState Execute(const DeedKey& key, const qint16& blockNumber, const qint16& lineNumber);

} // namespace PELIMINALINEAINMUE_MOD

namespace parcels {

// A parcel line as the parcel list and view show it.
struct ParcelRow {
    qint16 block = 0; // PPadNro
    qint16 line = 0;  // PPadLin
    ParcelLine values;
};

// The stored values of a parcel line; nothing when the deed's block has no such
// line or, with `error` set, when it cannot be read.
std::optional<ParcelLine> readLine(const DeedKey& key, qint16 blockNumber, qint16 lineNumber,
                                   db::Error& error);

// Inside a write step: deletes exactly the given blocks of the deed with their parcel
// lines (PPadLin above 0), as PELIMINAINMUE_MOD::Execute. False, with `error` set, on
// failure.
bool deleteBlocks(db::Database& d, const DeedKey& key, const QList<qint16>& blockNumbers, db::Error& error);

// Inside a write step: deletes the deed's blocks tagged with `operationCode` (only
// those numbered above `above` when given) with their parcel lines (PPadLin above 0).
// False, with `error` set, on failure.
bool deleteBlocksOfCode(db::Database& d, const DeedKey& key, qint16 operationCode, db::Error& error,
                        std::optional<qint16> above = std::nullopt);

// The deed's highest parcel block number, 0 without blocks; nothing, with `error` set,
// when it cannot be read.
std::optional<qint16> highestBlock(const DeedKey& key, db::Error& error);

// Every line of the deed's blocks tagged with `operationCode`, in block and line
// order, however many; nothing, with `error` set when given, when they cannot be
// read.
std::optional<std::vector<ParcelRow>> linesOfOperation(const DeedKey& key, qint16 operationCode,
                                                       db::Error* error = nullptr);

} // namespace parcels
