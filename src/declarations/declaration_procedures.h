#pragma once
// The presentation mark, the deletion of a declaration without deeds, and the check
// for advance-payment vouchers issued without a recorded payment.

#include "data/database.h"
#include "data/write_step.h"
#include "declarations/declaration_key.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace PMARCAPRESEN_MOD {

// Toggles DecPresentada: 0 when it was 1, 1 for any other value, in one write
// transaction. A declaration that does not exist changes nothing and is no failure.
// Shows no message: the caller tells a failure (db::reportWriteFailure).
db::WriteState Execute(const declarations::DeclarationKey& key);

} // namespace PMARCAPRESEN_MOD

namespace PELIMINADDJJ_MOD {

enum class Deletion {
    Deleted,  // "Eliminada!"
    HasDeeds, // "Tiene Operaciones Cargadas. No puede Eliminar!"; nothing deleted
    NotFound, // no such declaration (deleted by another user meanwhile); nothing deleted
    Failed,   // the read or the deletion failed (told by the error mapper); nothing deleted
};

struct Outcome {
    Deletion deletion = Deletion::Failed;
    db::WriteState state; // the failure of Failed
};

// Deletes the declaration when no deed belongs to it (annulled deeds count), the
// check and the deletion in one write transaction, so a deed another user stores
// meanwhile either is counted or waits until the declaration is gone. Tells the
// outcome in an information box ("Eliminada!" only when the row was deleted); a
// failure goes to the error mapper.
Outcome Execute(const declarations::DeclarationKey& key);

// The message of a declaration that no longer exists.
QString notFoundMessage();

} // namespace PELIMINADDJJ_MOD

namespace PCHEQUEAPAGOS_MOD {

// `flag` becomes 1 when a deed of the declaration (annulled ones included) has a
// voucher number above 0 and no payment date, else 0. False (flag 0), with `error`
// set when given, when the deeds cannot be read. Shows no message.
bool Execute(const declarations::DeclarationKey& key, qint16& flag, db::Error* error = nullptr);

} // namespace PCHEQUEAPAGOS_MOD
