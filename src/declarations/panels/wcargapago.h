#pragma once
// WCARGAPAGO, "Carga Datos del Pago": the payment of a deed's advance-payment voucher
// (payment date, settlement number and year). Saving ("Grabo", menu "Grabar") checks the
// values, stores them on the deed and closes; a refusal or a failed store is told and the
// panel stays open with the values entered. Cancel closes without storing.
//
//     WCARGAPAGO::QZObjDsp(agent, deedYear, bis, deedNumber, protocol, sequence, voucher);
//
// Modal; every value is handed back unchanged. The rules are vouchers::PaymentEntry (no
// widgets).

#include "declarations/vouchers/payment_entry.h"
#include "ui/runtime/panel.h"

#include <QString>
#include <optional>

class WCARGAPAGO : public QzPanelOf<WCARGAPAGO, QString, qint16, qint16, qint32, QString, qint16, qint32> {
public:
    WCARGAPAGO();

protected:
    void afterLoad() override;
    void startEvent() override;
    void displayStep() override;
    // A pop-up's result, read as the field's exit reads it (the date without its exit event).
    void readBackField(QWidget* field) override;

private:
    // The field exits; each shows the field's value again through its picture.
    bool leaveDate(); // U12V132; false when the date did not read (the focus goes back)
    bool readDate(const vouchers::PaymentEntry::Exit& exit); // shows a date read; false: refused
    void leaveNumber();
    void leaveYear();
    void save(); // U11V132

    std::optional<vouchers::PaymentEntry> rules_;
};
