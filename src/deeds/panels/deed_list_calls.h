#pragma once
// What the deed list calls in other subsystems that are built apart from it: the deed
// entry panels, the certificate print, the advance-payment panel and the recomputation
// of the declaration. Each is a named entry (ui/runtime/named_entries.h) that its
// subsystem installs under this name with this signature; an entry not installed yet
// answers "Opcion no disponible" when the user asks for it (the recomputation, which never
// shows a message, is then left out silently). Every argument is passed by reference, in
// the order of the entry's own signature. And what the list reads of the declarations
// (DeclarationReads).

#include "core/money.h"
#include "core/qzdate.h"
#include "deeds/deed_key.h"
#include "drawing/report_outcome.h"
#include "ui/runtime/named_entries.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace deed_list {

// WNUEVAPERCEPCION.QZObjDsp: agent, declaration year, month, sequence.
inline const NamedEntry<QString, qint16, qint16, qint16> newDeed{"WNUEVAPERCEPCION"};
// WNUEVAPERCEPCIONEXTRA.QZObjDsp: the same for a deed of another jurisdiction.
inline const NamedEntry<QString, qint16, qint16, qint16> newForeignDeed{"WNUEVAPERCEPCIONEXTRA"};
// WMODFICAPERCEPCION.QZObjDsp: the deed, then the declaration year, month and sequence.
inline const NamedEntry<DeedKey, qint16, qint16, qint16> modifyDeed{"WMODFICAPERCEPCION"};
// RCONSTANCIA_MOD.Execute: agent, certificate number, certificate year, deed sequence, then
// what came of it: output, not output (the user gave up at the output dialog, the printer or
// the file choice, or the output failed), or a read that failed (told, nothing printed).
inline const NamedEntry<QString, qint32, qint16, qint16, Report::Outcome> printCertificate{"RCONSTANCIA_MOD"};
// PACTUALCONSTANCIA_MOD.Execute: the deed whose certificate was printed.
inline const NamedEntry<DeedKey> markCertificatePrinted{"PACTUALCONSTANCIA_MOD"};
// WPAGOSADELANTADOS.QZObjDsp: the deed, the declaration's due date, voucher number, amount,
// payment date.
inline const NamedEntry<DeedKey, QzDate, qint32, Money, QzDate> advancePayment{"WPAGOSADELANTADOS"};
// PACTUALDECLARA_MOD.Execute: agent, year, month, sequence.
inline const NamedEntry<QString, qint16, qint16, qint16> recomputeDeclaration{"PACTUALDECLARA_MOD"};

// What the list reads of the declarations, which stand above the deeds. The declarations'
// subsystem installs it with its entries (declarations::registerObjects), before the list
// first opens.
struct DeclarationReads {
    // The period combo's list: the declarations' table, the field of the period number
    // (yyyymms) and the field of the period text.
    QString table, periodNumber, period;
    // The due date of the declaration of agent, year, month and sequence (the empty date when
    // the declaration is not stored); nothing when it cannot be read, which the read tells.
    std::function<std::optional<QzDate>(const QString&, qint16, qint16, qint16)> dueDate;
    // Hands the period number and text of each declaration of the agent to `visit`, in the
    // order of the declarations' key.
    using PeriodVisit = std::function<void(qint32 periodNumber, const QString& period)>;
    std::function<void(const QString& agent, const PeriodVisit& visit)> periodsOf;
};
void installDeclarationReads(DeclarationReads reads);
const DeclarationReads& declarationReads();

// The names of the entries the list calls.
QStringList calleeNames();
// Those not installed yet.
QStringList missingCalls();

} // namespace deed_list
