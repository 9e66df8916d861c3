#pragma once
// What the declarations' panels call in other subsystems that are built apart from them:
// the deed list of a declaration and the three printed documents. Each is a named entry
// (ui/runtime/named_entries.h) that its subsystem installs under this name with
// this signature; an entry not installed yet answers "Opcion no disponible". Every
// argument is passed by reference, in the order of the entry's own signature.

#include "declarations/declaration_key.h"
#include "deeds/deed_key.h"
#include "drawing/report_outcome.h"
#include "ui/runtime/named_entries.h"

#include <QString>
#include <QtGlobal>

namespace declaration_calls {

// WOPERACIONES.QZObjDsp: form (0: the declaration given, fixed), agent, year, month,
// sequence.
inline const NamedEntry<qint16, QString, qint16, qint16, qint16> deedList{"WOPERACIONES"};
// RDETALLE_MOD.Execute: the operations detail of a declaration, then what came of it; asks
// for the output device itself.
inline const NamedEntry<declarations::DeclarationKey, Report::Outcome> operationsDetail{"RDETALLE_MOD"};
// RDDJJ_MOD.Execute: the sworn declaration form F-3510 of a declaration.
inline const NamedEntry<declarations::DeclarationKey> swornDeclaration{"RDDJJ_MOD"};
// RPAGOADELANTADO_MOD.Execute: the advance-payment voucher F-3512 of a deed as stored.
inline const NamedEntry<DeedKey> advancePaymentVoucher{"RPAGOADELANTADO_MOD"};

} // namespace declaration_calls
