#pragma once
// The advance-payment voucher of one deed on the agency's form "F-3512": two identical
// copies, one above the other, on one page. Its figures are read apart from its page.

#include "core/cuit.h"
#include "core/money.h"
#include "core/procedure_host.h"
#include "core/qzdate.h"
#include "data/database.h"
#include "deeds/deed_key.h"
#include "drawing/report_outcome.h"

#include <QString>
#include <QtGlobal>

namespace RPAGOADELANTADO_MOD {

struct Figures {
    bool found = false; // the deed exists with this very key; otherwise nothing is printed
    qint32 voucher = 0;
    QzDate deedDate;
    QString agent;
    Cuit cuit;
    QString name;
    QString protocol;
    qint32 number = 0;
    qint16 year = 0, bis = 0;
    qint16 declarationMonth = 0, declarationYear = 0, declarationSequence = 0;
    QzDate dueDate; // of the deed's declaration; empty when it is missing
    Money amount;

    // The read that failed: the figures stop there and the voucher is not printed.
    db::Error readError;
};

// The voucher of the deed. Reads only.
Figures ReadFigures(db::Database& db, const DeedKey& key);

// Prints the voucher of the deed on the device the user chooses (a document without pages
// when the deed does not exist). Output when it went to that device; NotOutput when the user
// gave up or the output failed; ReadFailed when a read failed, told before anything was drawn.
Report::Outcome Execute(const DeedKey& key, ProcedureHost& host = ProcedureHost::silent());

} // namespace RPAGOADELANTADO_MOD
