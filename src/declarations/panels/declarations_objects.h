#pragma once
// What the declarations install for the rest of the program, by name:
// - WDECLARACIONMENSUAL: with no arguments (the main menu: form 1, the agent chosen in
//   the panel) and with (qint16 form, QString agent) (the agent list: form 0);
// - WNUEVADECLA (QString agent); WGENERAR (QString agent, qint16 year, qint16 month,
//   qint16 sequence, Money amount); WCARGAPAGO (QString agent, qint16 deed year, qint16 bis,
//   qint32 deed number, QString protocol, qint16 sequence, qint32 voucher);
// - for the deed list: WPAGOSADELANTADOS (deed_list::advancePayment) and PACTUALDECLARA_MOD
//   as its recomputation of the declaration when it closes (a failed write told, the last
//   deed counted shown in panel 3 of the status bar), and what the list reads of the
//   declarations (installDeedListReads).

namespace declarations {
void registerObjects();
// The deed list's period list and due date, read from the declarations
// (deed_list::DeclarationReads); registerObjects installs them too.
void installDeedListReads();
} // namespace declarations
