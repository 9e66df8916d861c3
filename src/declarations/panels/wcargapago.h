#pragma once
// WCARGAPAGO, "Carga Datos del Pago": the payment of a deed's advance-payment voucher
// (payment date, settlement number and year). Saving ("Grabo", menu "Grabar") checks the
// values, stores them on the deed and closes; a refusal or a failed store is told and the
// panel stays open with the values entered. Cancel closes without storing.
//
//     WCARGAPAGO::QZObjDsp(agent, deedYear, bis, deedNumber, protocol, sequence, voucher);
//
// Modal; every value is handed back unchanged. The rules are vouchers::PaymentEntry (no
// widgets); the three fields are bound to it, each read by its own text rule.

#include "declarations/vouchers/payment_entry.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/panel.h"

#include <QString>

class WCARGAPAGO : public QzPanelOf<WCARGAPAGO, QString, qint16, qint16, qint32, QString, qint16, qint32> {
public:
    WCARGAPAGO();

protected:
    void afterLoad() override;
    void startEvent() override;

private:
    // U11V132; `leaving`: the save button's click (the field being left runs its exit), else
    // the menu action (the field holding the focus is only read).
    void save(bool leaving);

    vouchers::PaymentEntry rules_{DeedKey(), 0};
    // The payment date (its exit U12V132), the settlement number and year; a pop-up's result
    // is read as the field's exit reads it, the date without its exit's message. The voucher
    // is shown.
    BindingSection<vouchers::PaymentEntry> fields_;
};
