#pragma once
// WPERCIBE without widgets: whether the stamp tax of a line was collected ("Percibe
// el Impuesto?"), and when not, why and against which liquidation or payment plan.
// The dialog moves values between its controls and this model, runs the events
// below and reads back what to show; messages go through the message service.

#include "core/money.h"

#include <QString>
#include <QtGlobal>

namespace operation_model {

// What the dialog hands back to the operation's save.
struct CollectionAnswer {
    qint16 accepted = 0;   // frAV12Avisa: 1 when the dialog was accepted
    QString PDetPercibe;   // "S" or "N"
    qint16 PDetNoPerc = 0; // reason 1 to 4; 0 when none was chosen (kept with "S")
    qint32 LiqOrPlanNro = 0;
    qint16 LiqOrPlanAno = 0;
    Money PDetImpDeu;
};

class CollectionModel {
public:
    // Reasons under "REPUESTO POR:".
    enum Reason : qint16 {
        NoReason = 0,
        PurchaseContract = 1, // "Boleto CompraVenta"
        PaymentPlan = 2,      // "Fac. de Pago"
        Cash = 3,             // "Contado"
        OtherCauses = 4,      // "Otras Causas"
    };

    // Opens on the line's stamp tax with "Sí" and empty fields.
    explicit CollectionModel(Money lineTax);

    // Values the dialog's controls write before running an event.
    QString answer = QStringLiteral("S"); // radQZVXpercibe: "S" or "N"
    qint16 reason = NoReason;             // radQZVXrepu
    qint32 number = 0;                    // edtQZVPdetliqnro
    qint16 year = 0;                      // edtQZVPdetliqano
    Money amount;                         // edtQZVPdetimpdeu
    QString observations;                 // edtQZVPdetobs

    // Events.
    void answerChanged();    // U14V0M2
    void reasonChanged();    // U13V0M2
    void amountLeft();       // U15V0M2
    void observationsLeft(); // U16V0M2
    // U11V0M2: true when accepted (the dialog then closes); refusals are told.
    bool save();

    // What the dialog shows.
    bool notCollectedBlockVisible() const; // Cuad_1, Tit1, Tit2, Tit3, reasons, number, year, amount
    bool observationsVisible() const;      // Obs, edtQZVPdetobs: with reason 4
    // Tit2 and Tit3: "Nro. Liquidación" and "Importe Pagado" until a reason is chosen; then
    // the plan's captions for reason 2, the liquidation's for the others.
    const QString& numberCaption() const { return numberCaption_; }
    const QString& amountCaption() const { return amountCaption_; }
    bool amountBelowTaxFlagged() const { return amountErrorFlag_; }

    // The answer to hand back: the accepted values, or not accepted.
    CollectionAnswer result() const { return result_; }
    Money lineTax() const { return lineTax_; }

private:
    bool isNo() const;

    Money lineTax_;
    bool amountErrorFlag_ = false; // AmountErrorFlag
    QString numberCaption_ = QStringLiteral("Nro. Liquidación");
    QString amountCaption_ = QStringLiteral("Importe Pagado");
    CollectionAnswer result_;
};

} // namespace operation_model
