#pragma once
// The advance-payment voucher of a deed: its number (PCabBoleta) and its payment
// (PCabBolFPago, PCabBolNLiq, PCabBolALiq) on the deed header. Voucher numbers run
// per agent across all years, declarations and protocols: the next one is one above
// the greater of the agent's floor (MaeBolPago) and the agent's highest stored number.
// Both procedures take the deed key in table order (agent, protocol, number, year,
// bis, sequence), run in one write transaction, show no message and tell the caller
// what happened; on any refusal or failure nothing is written.

#include "core/money.h"
#include "core/qzdate.h"
#include "data/database.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vouchers {

// The agent's next voucher number: one above the greater of MaeBolPago (0 without an
// agent row) and the agent's highest PCabBoleta (first row of IPERCABUSU2 for the
// agent); nothing, with `error` set, when the tables cannot be read.
std::optional<qint32> nextNumber(db::Database& d, const QString& agent, db::Error& error);

} // namespace vouchers

namespace PGENERABOLETA_MOD {

struct Issue {
    DeedWriteState state;    // ok: the deed holds voucher `number`
    qint32 number = 0;       // the deed's voucher number; 0 whenever the state is not ok
    Money amount;            // the deed's total (PCabTotalSel), the amount of the voucher
    bool alreadyHad = false; // the deed had a voucher: it keeps it, nothing was written

    bool ok() const { return state.ok(); }
};

// Gives the deed the agent's next voucher number, taken and stored in one write
// transaction, so two users never receive the same one. A deed that has a voucher
// keeps it (alreadyHad, its number). Whether the deed is annulled plays no part.
// Refused: a deed that does not exist (3021).
Issue Execute(const DeedKey& key);

} // namespace PGENERABOLETA_MOD

namespace PGRABAPAGOBOLETA_MOD {

// Stores the payment of the deed's voucher as given: payment date, settlement year and
// settlement number (the payment entry checks them first). A deed that does not exist
// is refused (3021).
DeedWriteState Execute(const DeedKey& key, const qint16& settlementYear, const QzDate& paymentDate,
                       const qint32& settlementNumber);

} // namespace PGRABAPAGOBOLETA_MOD
