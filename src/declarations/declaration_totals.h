#pragma once
// The totals of a declaration, recomputed from its deeds (PERCABE) and their
// certificates (CONSTANCIA) and stored in its DECLARA row.

#include "core/money.h"
#include "data/write_step.h"
#include "declarations/declaration_key.h"
#include "declarations/declaration_store.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace PACTUALDECLARA_MOD {

// The thirteen totals stored in a declaration's row.
using Totals = declarations::store::DeclarationTotals;

struct Outcome {
    db::WriteState state; // a failed read or write: nothing was stored
    bool stored = false;  // false also when the declaration does not exist (nothing to do)
    Totals totals;        // what was stored
    QString progress;     // "Nro:" and the last deed number counted, for the status bar; empty without deeds
};

// Recomputes the thirteen totals of the declaration and stores them in its row, in one
// write transaction (the row cannot change under the computation, nor can a deed be
// stored meanwhile). A declaration that does not exist changes nothing and is no
// failure. Shows no message: the caller tells a failure (db::reportWriteFailure).
Outcome Execute(const declarations::DeclarationKey& key);

// Execute's computation and store inside a write step already running on `d` (one step
// of several writes): `out` gets the totals stored, `stored` false when the declaration
// does not exist. A failed read or write comes back; the step then keeps nothing.
db::WriteState recompute(db::Database& d, const declarations::DeclarationKey& key, Outcome& out);

// The totals of the declaration's deeds as they stand; nothing, with `error` set, when
// the deeds cannot be read.
std::optional<Totals> compute(db::Database& d, const declarations::DeclarationKey& key, db::Error& error);

// The progress text of a deed number: "Nro:" and the number in 6 characters.
QString progressText(qint32 deedNumber);

} // namespace PACTUALDECLARA_MOD
