#pragma once
// The rules of the payment entry panel (WCARGAPAGO) without widgets: the field exits
// of the payment date, settlement number and settlement year, the checks of the save
// and the save itself (PGRABAPAGOBOLETA_MOD). The panel moves texts between its fields
// and these members and shows the messages it gets back.

#include "core/qzdate.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vouchers {

inline const QString kDatePicture = QStringLiteral("dd/mm/yyyy");

class PaymentEntry {
public:
    // The deed and its voucher; the entry starts empty.
    PaymentEntry(const DeedKey& deed, qint32 voucher);

    // What a field exit tells the panel.
    struct Exit {
        QString shown;          // the field's text from now on
        QString message;        // a message to show ("" for none)
        QString title;          // its title ("" for the application's)
        int style = 0;          // its Msg style
        bool focusBack = false; // the focus goes back to the field
    };

    // Payment date, typed as dd/mm/yyyy (a two-digit year by the program's rule, with
    // the previous date as reference): an empty field is told "Ingrese Fecha de Pago"
    // and the focus moves on; an unreadable date is told "Fecha inválida" (title
    // "CargaPago"), empties the date and keeps the focus.
    Exit leavePaymentDate(const QString& typed);
    // The same reading without the exit's message on an empty date (a calendar's day).
    Exit readPaymentDate(const QString& typed);
    // Settlement number (6 digits) and year (4 digits), shown again with their pictures.
    QString leaveSettlementNumber(const QString& typed);
    QString leaveSettlementYear(const QString& typed);

    // The refusals of the save, in the order they are shown (all of them, one after
    // the other): no payment date, a settlement number of 0, a settlement year of 0.
    // Only these: any readable date, past or future, and any other number pass.
    QStringList checkForSave() const;

    // Checks and, when nothing is refused, stores the payment. With refusals nothing
    // is stored and the result is refused with no text of its own (the panel shows
    // each refusal and stays open); a failed store is refused with its text (the panel
    // shows it and stays open). Only a stored payment closes the panel.
    DeedWriteState save(QStringList& refusals) const;

    const DeedKey& deed() const { return deed_; }
    qint32 voucher() const { return voucher_; }

    QzDate paymentDate;
    qint32 settlementNumber = 0;
    qint16 settlementYear = 0;

private:
    DeedKey deed_;
    qint32 voucher_ = 0;
};

} // namespace vouchers
