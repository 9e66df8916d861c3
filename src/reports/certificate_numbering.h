#pragma once
// Numbering of collection certificates (CONSTANCIA): a deed on which stamp tax was perceived
// receives the next certificate number of its agent and year when it is saved, unless one of
// its header rows (in any sequence) already carries a live certificate. No widgets.

#include "data/database.h"
#include "data/write_step.h"
#include "deeds/deed_key.h"

#include <QString>
#include <QtGlobal>

namespace PGENERACONSTANCIA_MOD {

enum class Outcome {
    Issued,        // a new number was taken, the certificate stored and the deed stamped
    AlreadyIssued, // the deed holds a live certificate: told, nothing written
    Failed,        // nothing written (see the error)
};

struct Result {
    Outcome outcome = Outcome::Failed;
    db::Error error;   // why it failed: 3021 no such deed header, 3260 held by another user, ...
    bool told = false; // the user was told of it already (the wait for another user gave up)
    bool ok() const { return outcome != Outcome::Failed; }
    // As the state of a write, for the caller to tell (db::reportWriteFailure).
    db::WriteState writeState() const;
};

// For the deed (agent, deed year, bis, number, protocol, sequence: the deed procedures'
// order): walks the deed's header rows in every sequence, lowest first; the first one
// carrying a certificate that is not annulled (its CONSTANCIA row missing or ConstaAnu not 1)
// gives "Ya tiene Nro Constancia Generada!. Nro   123/2023" and comes back in `number` and
// `year`. Otherwise the certificate year is the deed year and the number one above the
// highest of the agent in that year, or above the agent's floor (MaeConsNro) when the year
// is MaeConsAno and the floor is higher; the CONSTANCIA row is inserted and the header of
// this sequence stamped with it (PCabAnoCons, PCabNroCons; its printed mark kept), all in one write
// transaction, so two users never take one number and no certificate exists for an
// unstamped deed. `number` and `year` carry the number taken also when the deed could not
// be stamped with it (no header of this sequence, a failed write: nothing is written); they
// are 0 only when no number could be read (the data held by another user).
Result Execute(const DeedKey& key, qint32& number, qint16& year);

// The message for a deed that already holds certificate `number` of `year`.
QString alreadyIssuedMessage(qint32 number, qint16 year);

} // namespace PGENERACONSTANCIA_MOD
