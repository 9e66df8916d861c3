#pragma once
// The creation of a declaration: whether a key exists, the next sequence of a period,
// the first declaration of a period, and a rectifying declaration with the copy of the
// deeds of the sequence before it.
//
// Both creations check inside their write transaction that the sequence is still the
// one to create (another user may have created it since it was looked up): otherwise
// they refuse with kSequenceTaken and nothing is written. A sequence outside 0..9 (the
// period text, the period number and the declaration file give the sequence one digit)
// is refused with kPeriodRefused; the year and the month are taken as given (the
// new-declaration panel asks the due date of the period first). Neither shows a message:
// the caller tells the refusal or failure (db::reportWriteFailure shows the
// refusal's text alone).

#include "core/qzdate.h"
#include "data/database.h"
#include "data/write_step.h"
#include "declarations/declaration_key.h"

#include <QString>
#include <QtGlobal>

namespace PVALIDAPERIODO_MOD {

// `exists` becomes 1 when the declaration `key` is stored, else 0. False (exists 0),
// with `error` set when given, when DECLARA cannot be read.
bool Execute(const declarations::DeclarationKey& key, qint16& exists, db::Error* error = nullptr);

} // namespace PVALIDAPERIODO_MOD

namespace PBUSCAPERIODO_MOD {

// The sequence of the agent's next rectifying declaration of `period`: `sequence`
// becomes the highest stored sequence of the period + 1 and `found` 1; for a period
// without declarations `sequence` becomes the value passed in + 1 and `found` 0. False
// (both untouched but `found` 0), with `error` set when given, when DECLARA cannot be
// read.
bool Execute(const QString& agent, const declarations::DeclarationPeriod& period, qint16& sequence,
             qint16& found, db::Error* error = nullptr);

} // namespace PBUSCAPERIODO_MOD

namespace PGRABANUEVADDJJ_MOD {

// Inserts the declaration row with its key, period text, period number and due date
// (the empty date included); every other field stays unset (read as 0). A key that
// exists already is refused (kSequenceTaken).
db::WriteState Execute(const declarations::DeclarationKey& key, const QzDate& dueDate);

} // namespace PGRABANUEVADDJJ_MOD

namespace PGENERARECTIF_MOD {

// Creates the rectifying declaration `key` (sequence 1 to 9) of its period in one write
// transaction: the DECLARA row with its period text, period number and due date, not
// presented and with every total 0; and a copy of every deed header of the period's
// previous sequence (DecSec = sequence - 1) with PCabEsSec and DecSec set to the
// key's sequence, followed by the deed's operation lines (those under the header's own
// key, whatever its PCabEsSec) with PCabEsSec set to the key's. Every
// other field is copied as it stands (an unset one written as 0, the empty text or the
// empty date): line numbers, annulment marks, certificate numbers, the printed mark,
// vouchers and payments. Parcel blocks and lines, certificates and the agent's counters
// are not copied. A copy whose key exists already is passed over.
// The previous sequence must be the period's highest: otherwise (another user created
// this sequence or a later one, or removed the previous one) the creation is refused
// (kSequenceTaken) and nothing is written.
db::WriteState Execute(const declarations::DeclarationKey& key, const QzDate& dueDate);

} // namespace PGENERARECTIF_MOD

namespace declarations {

// The refusal of a sequence that is no longer the one to create, for the period.
db::WriteState sequenceTaken(qint16 year, qint16 month);

} // namespace declarations
