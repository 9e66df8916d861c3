#pragma once
// WPAGOSADELANTADOS, "Pagos Anticipados": the advance-payment voucher of one deed. "Genera
// Nro Boleta" (menu "Boleta") issues the deed's voucher and prints it (F-3512); "Imprime
// Boleta" (menu "Imprimir") prints it again; "Carga Datos del Pago" (menu "CargaPago")
// opens the payment entry (WCARGAPAGO) and then closes the panel. Issue and reprint are
// allowed up to the day before the period's due date.
//
//     WPAGOSADELANTADOS::QZObjDsp(agent, deedYear, bis, deedNumber, protocol, sequence,
//                                 dueDate, voucher, total, paymentDate);
//
// Modal; every value is handed back unchanged. The rules are vouchers::AdvancePayments
// (no widgets).

#include "core/money.h"
#include "core/qzdate.h"
#include "declarations/vouchers/advance_payments.h"
#include "ui/runtime/binding_section.h"

#include <QString>
#include <optional>

class WPAGOSADELANTADOS : public QzPanelOf<WPAGOSADELANTADOS, QString, qint16, qint16, qint32, QString,
                                           qint16, QzDate, qint32, Money, QzDate> {
public:
    WPAGOSADELANTADOS();

protected:
    void afterLoad() override;
    void startEvent() override; // U14V162

private:
    void issue();        // U11V162
    void reprint();      // U12V162
    void paymentEntry(); // U13V162
    void print(const vouchers::AdvancePayments::Printing& printing);

    BindingSetup<> shownValues();

    std::optional<vouchers::AdvancePayments> rules_;
    BindingSection<> shown_{*this, shownValues()};
};
