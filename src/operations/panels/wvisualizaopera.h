#pragma once
// WVISUALIZAOPERA, "Visualiza Operación": one stored operation line of a deed, read-only,
// laid out by its code (operation_model::OperationViewModel), with the catalogue's description and
// calculation text and the aliquot stored with the line. "Visualiza Inmue" (button and menu action) opens the
// operation's parcel list.
//
//   WVISUALIZAOPERA::QZObjDsp(agent, year, bis, number, protocol, sequence, lineNumber, deedDate);
//
// Modal; nothing is written and the eight arguments come back unchanged. A line number
// the deed does not hold (0 among them) shows an empty line.

#include "core/money.h"
#include "core/qzdate.h"
#include "operations/model/operation_view_model.h"
#include "ui/runtime/binding_section.h"

#include <QString>
#include <QtGlobal>

namespace operations::panels {

class WVISUALIZAOPERA
    : public QzPanelOf<WVISUALIZAOPERA, QString, qint16, qint16, qint32, QString, qint16, qint32, QzDate> {
public:
    WVISUALIZAOPERA();

    // What the view shows, for the tests.
    const operation_model::ViewValues& values() const { return model_.values(); }

protected:
    void afterLoad() override;
    void enableInputs() override;
    void startEvent() override;
    void displayStep() override;

private:
    void showParcels(); // U11V0P2
    BindingSetup<operation_model::OperationViewModel> fields();

    operation_model::OperationViewModel model_{operation_model::OperationLine{}, std::nullopt, QzDate()};
    BindingSection<operation_model::OperationViewModel> fields_;
};

} // namespace operations::panels
