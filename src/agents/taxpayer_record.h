#pragma once
// The register of taxpayers (PADRON): the record procedure, the next taxpayer
// number and the lookup of a taxpayer's identification number and name.

#include "agents/taxpayer_store.h"
#include "data/write_step.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace agents {

// Identification types of a taxpayer (PadronTipo); 0 means none chosen.
enum IdentificationType : qint16 { NoIdentification = 0, ByCuit = 1, ByCuil = 2, ByCdi = 3 };

// "CUIT", "CUIL", "CDI"; empty for any other value.
QString identificationTypeText(qint16 type);

// The highest taxpayer number the register can hold (16 bits).
inline constexpr qint16 kLastTaxpayerNumber = 32767;

} // namespace agents

namespace PGRABAPADRON_MOD {

enum Mode : qint16 { Insert = 1, Update = 2, Delete = 3, Read = 4 };

// The values of a taxpayer that the record procedure reads and writes. The address
// fields of the register are neither written nor read by it: an inserted row keeps
// their defaults and an updated one keeps what it holds.
using TaxpayerRecord = taxpayer_store::TaxpayerEntry;

// Insert: stores the taxpayer under its number; a number that is stored already is
// refused (3022, "Ya existe el registro").
// Update: writes agent, identification number, name and type of the stored number.
// Delete: removes the stored number, unless a deed header names the taxpayer
// (PCabPadNro): then it is refused (agents::ErrTaxpayerInDeeds) with a message that
// says so, since a certificate or a declaration file would otherwise name whoever
// takes the number next.
// Read: fills agent, identification number, name and type of the stored number.
// Update, delete and read of a number that is not stored are refused
// (agents::ErrRecordNotFound, "No se encontro el registro"); a read then leaves the
// record as it came.
// Insert and update store the identification number as given (the form checks it as
// it is typed). Each write runs in one write transaction whose wait for another user is
// bounded (3260, the user told by the wait). Another mode does nothing. Shows no
// message.
db::WriteState Execute(const qint16& mode, TaxpayerRecord& record);

// Takes the next taxpayer number (PTRAEULTPADRON_MOD) and inserts the taxpayer under
// it in one write transaction, so two users never receive the same number; on
// success `record.number` is the number taken. When the numbers are used up
// (agents::kLastTaxpayerNumber is stored) the insert is refused
// (agents::ErrNoTaxpayerNumberLeft) and nothing is stored.
db::WriteState ExecuteNumbered(TaxpayerRecord& record);

} // namespace PGRABAPADRON_MOD

namespace PTRAEULTPADRON_MOD {

// `next` becomes the highest stored taxpayer number above 0 plus 1 (1 for an empty
// register). The number is only proposed, not reserved: PGRABAPADRON_MOD::
// ExecuteNumbered takes and stores one in one step. When the numbers are used up,
// or the register cannot be read, `next` is 0 and the state says why.
db::WriteState Execute(qint16& next);

} // namespace PTRAEULTPADRON_MOD

namespace PTRAECUITPADRON_MOD {

// When the taxpayer `number` is stored, `cuit` and `name` become its identification
// number and name and the result is true; otherwise both keep what the caller passed.
// A register that cannot be read is told through the error mapper (false, both kept).
bool Execute(const qint16& number, Cuit& cuit, QString& name);
// The same, handing back a register that cannot be read in `error` untold, for a caller
// that undoes the choice of the taxpayer as well.
bool Execute(const qint16& number, Cuit& cuit, QString& name, db::Error& error);

} // namespace PTRAECUITPADRON_MOD
