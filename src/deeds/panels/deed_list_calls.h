#pragma once
// What the deed list calls in other subsystems that are built apart from it: the deed
// entry panels, the certificate print, the advance-payment panel and the recomputation
// of the declaration. Each subsystem (or the program's start-up, which links them all)
// installs its entry here under its name; an entry not installed yet answers "Opcion no
// disponible" when the user asks for it (the recomputation, which never shows a message,
// is then left out silently).
//
//     deed_list::calls().newDeed = [](QString& a, qint16& y, qint16& m, qint16& s) {
//         WNUEVAPERCEPCION::QZObjDsp(a, y, m, s);
//     };
//
// Every argument is passed by reference, in the order of the entry's own signature.

#include "framework/base/money.h"
#include "framework/base/qzdate.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace deed_list {

struct Calls {
    // WNUEVAPERCEPCION.QZObjDsp: agent, declaration year, month, sequence.
    std::function<void(QString&, qint16&, qint16&, qint16&)> newDeed;
    // WNUEVAPERCEPCIONEXTRA.QZObjDsp: the same for a deed of another jurisdiction.
    std::function<void(QString&, qint16&, qint16&, qint16&)> newForeignDeed;
    // WMODFICAPERCEPCION.QZObjDsp: agent, deed year, bis, deed number, protocol, deed
    // sequence, then the declaration year, month and sequence.
    std::function<void(QString&, qint16&, qint16&, qint32&, QString&, qint16&, qint16&, qint16&, qint16&)>
        modifyDeed;
    // RCONSTANCIA_MOD.Execute: agent, certificate number, certificate year, deed sequence,
    // then whether the certificate was output (false when the user gave up at the output
    // dialog, the printer or the file choice, or the output failed).
    std::function<void(QString&, qint32&, qint16&, qint16&, bool&)> printCertificate;
    // PACTUALCONSTANCIA_MOD.Execute: agent, deed year, bis, deed number, protocol, deed
    // sequence: the deed's certificate was printed.
    std::function<void(QString&, qint16&, qint16&, qint32&, QString&, qint16&)> markCertificatePrinted;
    // WPAGOSADELANTADOS.QZObjDsp: agent, deed year, bis, deed number, protocol, deed
    // sequence, the declaration's due date, voucher number, amount, payment date.
    std::function<void(QString&, qint16&, qint16&, qint32&, QString&, qint16&, QzDate&, qint32&, Money&,
                       QzDate&)>
        advancePayment;
    // PACTUALDECLARA_MOD.Execute: agent, year, month, sequence.
    std::function<void(QString&, qint16&, qint16&, qint16&)> recomputeDeclaration;
};

// The installed entries (one set for the process).
Calls& calls();

// The names of the entries not installed yet ("WNUEVAPERCEPCION", "RCONSTANCIA", ...).
QStringList missingCalls();

// The answer to an entry that is not installed.
void notAvailable();

} // namespace deed_list
