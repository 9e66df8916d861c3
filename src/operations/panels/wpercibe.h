#pragma once
// WPERCIBE, "Percibe el Impuesto?": whether the stamp tax of the line being saved was
// collected and, when not, the reason ("REPUESTO POR:") with the liquidation or payment
// plan and the amount. Modal; called by the save of the operation entry panels.
//
//   WPERCIBE::QZObjDsp(accepted, answer, reason, number, year, amount, lineTax);
//
// accepted (out) 1 when the dialog was accepted, else 0; answer "S"/"N", reason 0-4,
// number, year and amount (out) the accepted values, as passed when not accepted;
// lineTax (in) the line's stamp tax. The dialog always starts at "Sí" with empty fields.
// Its rules are operation_model::CollectionModel's.

#include "core/money.h"
#include "operations/model/collection_model.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/panel.h"

#include <QString>
#include <QtGlobal>

class QButtonGroup;

namespace operations::panels {

class WPERCIBE : public QzPanelOf<WPERCIBE, qint16, QString, qint16, qint32, qint16, Money, Money> {
public:
    WPERCIBE();

protected:
    void afterLoad() override;
    void startEvent() override;
    void displayStep() override;

private:
    void answerClicked(int id);
    void reasonClicked(int id);
    void grabar(); // U11V0M2
    void selectOption(QButtonGroup* group, int id);

    operation_model::CollectionModel model_{Money()};
    BindingSection<operation_model::CollectionModel> fields_;
    QButtonGroup* answers_ = nullptr;
    QButtonGroup* reasons_ = nullptr;
};

} // namespace operations::panels
