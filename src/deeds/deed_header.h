#pragma once
// Insert, and update at save, of a deed header (PERCABE).

#include "core/cuit.h"
#include "core/qzdate.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <QtGlobal>

namespace PGRABACABECERA_MOD {

// Inserts the open header of a deed: its key and the declaration it belongs to,
// nothing else. A key that already exists is refused (3022, "Ya existe el
// registro") and the stored row is left exactly as it was: the header belongs to
// whoever stored it first.
DeedWriteState Execute(const DeedKey& key, qint16 declarationYear, qint16 declarationMonth,
                       qint16 declarationSequence);

// Takes the next deed number of the agent, protocol and year
// (PTRAEULTNROESCRITURA_MOD::nextNumber) and inserts the open header under it in
// one write transaction, so two users never receive the same number. `key`
// gives agent, protocol, year, bis and sequence; its number is replaced by the
// number taken when the insert succeeds.
DeedWriteState ExecuteNumbered(DeedKey& key, qint16 declarationYear, qint16 declarationMonth,
                               qint16 declarationSequence);

} // namespace PGRABACABECERA_MOD

namespace PACTUALCABECERA_MOD {

// The deed's data written at save.
struct SaveData {
    QzDate date;         // PCabFecha, with its month (PCabMes) and year (PCabAno)
    Cuit cuit;           // PCabPadCuit
    QString name;        // PCabPadNom
    qint16 taxpayer = 0; // PCabPadNro
};

// Completes the header at save. When the deed has operation lines (PDetNro
// above 0, annulled ones included) it stores their count, the date with its
// month and year, today as the store date, the taxpayer and the total of the tax
// collected on them (PDetImpSel of the lines whose PDetPercibe is "S"), count and
// total taken from the lines in the same write transaction, so they agree whatever
// another user changed meanwhile; every other column stays as it was. A total beyond
// the amounts the system holds is refused and nothing is written. A header that does
// not exist is reported (3021) and nothing is written; so is a taxpayer number (not 0)
// that the register no longer holds (agents::ErrTaxpayerGone, with its message),
// checked in the same write transaction.
// When the deed has no line, the header is removed if `deleteFlag` is 1; otherwise it is
// kept with its line count and total 0 in the same write, every other column as it was.
// Either way "No tiene Operaciones Grabadas!" is shown, once the write was made (not after
// a failure, which comes back to the caller to tell).
DeedWriteState Execute(const DeedKey& key, const SaveData& data, qint16 deleteFlag);

} // namespace PACTUALCABECERA_MOD

namespace deed_header {

// Stores on the deed's header the count of its operation lines (PDetNro above 0,
// annulled ones included) and the total of the tax collected on them (PDetImpSel of the
// lines whose PDetPercibe is "S"), nothing else: the date, the taxpayer and the other
// columns stay as stored. A deed without lines keeps its header with 0 and 0. A header
// that does not exist is reported (3021) and nothing is written. One transaction.
DeedWriteState storeLineCountAndTotal(const DeedKey& key);

} // namespace deed_header
