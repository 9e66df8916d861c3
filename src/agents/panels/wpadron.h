#pragma once
// WPADRON, "Padron de Contribuyentes": the taxpayer register with a name filter, from
// which taxpayers are added, changed and deleted (WDATOSCONTRIB), and from which the deed
// panels pick the taxpayer of a deed.
//
//     WPADRON::QZObjDsp(number, option);
//
// Option 0 is the register's upkeep (the button "Seleccionar" is disabled, the menu
// action still selects); any other option picks: "Seleccionar" puts the current row's
// number into `number` and closes (0 on an empty list). Closed otherwise, `number` comes
// back as it was passed. Modal; the option comes back unchanged.

#include "core/cuit.h"
#include "ui/runtime/list_section.h"

#include <QString>

namespace taxpayer_list {

// One taxpayer of the list.
struct TaxpayerRow {
    qint16 number = 0; // PadronNro
    QString name;      // PadronNomCont
    Cuit cuit;         // PadronCuitCont
    qint16 type = 0;   // PadronTipo: 1 "CUIT", 2 "CUIL", 3 "CDI"
};

const RowColumns<TaxpayerRow>& taxpayerColumns();

} // namespace taxpayer_list

class WPADRON : public ListPanelOf<WPADRON, taxpayer_list::TaxpayerRow, qint16, qint16> {
public:
    WPADRON();
    using ListPanelOf::list;

protected:
    void startEvent() override;

private:
    bool newTaxpayer();
    bool openForm(qint16 number, qint16 mode);
};
