#pragma once
// The collection certificate of a deed on the agency's form "F-3511": two copies side by
// side ("Para el Contribuyente", "Para el Agente") with the deed, the agent, the taxpayer,
// every operation line on which the tax was perceived, and the total perceived. Its figures
// are read apart from its pages.

#include "core/cuit.h"
#include "core/money.h"
#include "core/procedure_host.h"
#include "core/qzdate.h"
#include "data/database.h"
#include "drawing/report_outcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace RCONSTANCIA_MOD {

// The agency's name at the top of each copy.
inline const QString kAgencyName = QStringLiteral("AGENCIA DE RECAUDACIÓN");

// An operation line on which the tax was perceived (PDetPercibe "S").
struct PerceivedLine {
    qint16 code = 0;
    QString description1; // characters 1 to 50
    QString description2; // characters 51 to 100
    QzDate instrumentDate;
    QzDate dueDate;
    Money base;
    Money tax;
};

// A deed header carrying the certificate, with what its copies print.
struct CertificateDeed {
    QString agent; // the agent's number as the agent record has it
    Cuit agentCuit;
    QString agentName;
    QzDate deedDate;
    QString taxpayerName; // first 38 characters
    Cuit taxpayerCuit;
    QString address; // street, door number, floor, flat, office
    QString locality;
    QString protocol;
    qint32 number = 0;
    qint16 year = 0, bis = 0;
    qint16 declarationMonth = 0, declarationYear = 0, declarationSequence = 0;
    qint16 operationCount = 0; // as stored (PCabCantOper), not the lines printed
    Money total;               // as stored (PCabTotalSel)
    QString annulledMark;      // "ANULADA" or empty
    QString printMark;         // "Original" or "ReImpresión"
    QList<PerceivedLine> lines;
};

struct Figures {
    QString certificate;          // "000123/2023"
    QList<CertificateDeed> deeds; // normally one; none when no header carries the certificate

    // The read that failed: the figures stop there and the certificate is not printed.
    db::Error readError;
};

// The headers of the agent that carry certificate `number` of `year` in sequence `sequence`,
// in key order. Reads only.
Figures ReadFigures(db::Database& db, const QString& agent, qint32 number, qint16 year, qint16 sequence);

// "Calle 455   " from street, door number, floor, flat and office.
QString addressText(const QString& street, qint32 door, const QString& floor, const QString& flat,
                    const QString& office);

// Prints the certificate on the device the user chooses. Output when it was output (also to
// the screen); NotOutput when the user gave up (output dialog, printer or file choice) or the
// output failed; ReadFailed when a read failed, told before anything was drawn. The caller
// marks the certificate printed only on Output.
Report::Outcome Execute(const QString& agent, const qint32& number, const qint16& year,
                        const qint16& sequence, ProcedureHost& host = ProcedureHost::silent());

} // namespace RCONSTANCIA_MOD
