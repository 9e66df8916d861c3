#pragma once
// The operations detail of a monthly declaration: every operation line of its live deeds,
// then the deeds left without effect ("Escrituras Desistidas") with their lines, and the
// number of lines listed. Its figures are read apart from its pages.

#include "core/money.h"
#include "core/procedure_host.h"
#include "core/qzdate.h"
#include "data/database.h"
#include "declarations/declaration_key.h"
#include "drawing/report_outcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace RDETALLE_MOD {

// One printed line: an operation line of a deed, or (for an annulled deed without lines)
// the deed alone.
struct Line {
    QString deed; // "A-123-2023-0"
    QzDate date;  // the deed date
    bool deedOnly = false;
    QString description; // with the grantor count of codes 20, 21 and 22
    Money base;
    Money aliquot;
    Money tax;
    QString perceived; // "S" or "N", as stored
};

struct Figures {
    declarations::DeclarationKey key; // from the parameters
    // From the declaration (0 and empty when it is missing).
    qint32 deedCount = 0;
    Money amountToDeposit;
    QString agentName;

    QList<Line> live;       // lines of the live deeds, in deed order
    QList<Line> annulled;   // lines (or the deed alone) of the annulled deeds
    int operationCount = 0; // operation lines listed, live and annulled; deed-only lines not counted

    // The read that failed: the figures stop there and the detail is not printed.
    db::Error readError;
};

Figures ReadFigures(db::Database& db, const declarations::DeclarationKey& key);

// The fixed amount that the stamp tax of codes 20, 21 and 22 used for a deed dated in
// `deedYear`: the base amount up to 2014, the year's own from 2015 to 2022, the 2023 one later.
// `fixed` holds the base amount and the amounts of 2015 to 2023, in this order.
Money FixedAmountFor(const QList<Money>& fixed, int deedYear);

// The number of grantors of a line whose tax is `tax` at `fixedAmount` each, rounded half to
// even; nothing when the fixed amount is 0 or the count is not a 16-bit number.
std::optional<qint16> GrantorCount(Money tax, Money fixedAmount);
// "(2 otorgantes)", "(1 otorgante)".
QString GrantorCountText(qint16 count);

// Prints the detail of the declaration on the device the user chooses: Output when it went
// to that device; NotOutput when the user gave up or the output failed; ReadFailed when a
// read failed, told before anything was drawn.
Report::Outcome Execute(const declarations::DeclarationKey& key,
                        ProcedureHost& host = ProcedureHost::silent());

} // namespace RDETALLE_MOD
