#pragma once
// The monthly sworn declaration of a collection agent on the agency's form "F-3510":
// its figures, read apart from its pages, and the form itself.

#include "core/cuit.h"
#include "core/money.h"
#include "core/procedure_host.h"
#include "core/qzdate.h"
#include "data/database.h"
#include "declarations/declaration_key.h"
#include "drawing/report_outcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

namespace RDDJJ_MOD {

// The deed figures of one protocol in the declaration.
struct ProtocolFigures {
    qint32 first = 0;
    qint32 last = 0;
    qint32 count = 0;
    qint16 annulled = 0; // annulled or desisted
    bool operator==(const ProtocolFigures&) const = default;
};

// One deed of the declaration with an advance-payment voucher.
struct AdvancePayment {
    QString deed; // "A-123-2023-0"
    qint32 voucher = 0;
    Money amount;
    QzDate paid; // the empty date while unpaid
    qint32 settlementNumber = 0;
    qint16 settlementYear = 0;
};

// Protocols in the order of the form.
inline const std::array<QString, 3> kProtocols = {QStringLiteral("A"), QStringLiteral("B"),
                                                  QStringLiteral("E")};

struct Figures {
    declarations::DeclarationKey key; // from the parameters

    bool found = false; // the declaration exists with this very key
    // The bands printed besides the page header and the totals.
    bool identification = false; // identification and the period, certificates and deeds band
    bool noMovement = false;     // "SIN MOVIMIENTO"
    bool advanceHeading = false; // "Detalle de Pagos Anticipados" (with the lines below, if any)

    QString presentation; // "Original" or "Rectificativa"
    QString sequenceText; // empty on a first declaration
    Cuit cuit;
    QString name;
    qint16 registry = 0;
    QString holderMark; // "T" or "A"
    QzDate dueDate;

    qint32 firstCertificate = 0, lastCertificate = 0;
    qint16 certificatesIssued = 0, certificatesAnnulled = 0;
    std::array<ProtocolFigures, 3> protocols; // A, B, E

    QList<AdvancePayment> advancePayments;
    Money totalPerceived, advanceTotal, amountToDeposit;
    QString placeAndDate; // "CENTRO, 05/06/23"

    // The read that failed: the figures stop there and the form is not printed.
    db::Error readError;
};

// The figures of the declaration `key` as the form prints them on `today`. Reads only.
Figures ReadFigures(db::Database& db, const declarations::DeclarationKey& key, const QzDate& today);

// The deed figures of the three protocols, counted from the agent's deed headers of the
// declaration (every state, annulled ones included); with `error` set when they cannot be read.
std::array<ProtocolFigures, 3> CountProtocols(db::Database& db, const declarations::DeclarationKey& key,
                                              db::Error& error);

// Prints the form of the declaration on the device the user chooses. Output when it went to
// that device; NotOutput when the user gave up (output dialog, printer or file choice) or
// the output failed; ReadFailed when a read failed, told before anything was drawn.
Report::Outcome Execute(const declarations::DeclarationKey& key,
                        ProcedureHost& host = ProcedureHost::silent());

} // namespace RDDJJ_MOD
