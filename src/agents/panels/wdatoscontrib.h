#pragma once
// WDATOSCONTRIB, "Datos del Contribuyente": one taxpayer of the register entered (mode 1),
// changed (2) or deleted (3).
//
//     WDATOSCONTRIB::QZObjDsp(number, mode);
//
// Modal; both values come back unchanged. A new taxpayer takes its number when it is
// stored (the number passed in is only the list's proposal). The save tells every failing
// check in order; a store the record procedure refuses (a CUIT that fails its check digit,
// a taxpayer that deeds name, a number no longer there, no number left) is told and the
// form stays open. A taxpayer to change or delete that cannot be read is told, and the
// form closes; so does the form whose list of agents cannot be read (told by the list, in
// every mode).

#include "agents/taxpayer_record.h"
#include "ui/runtime/binding_section.h"

#include <QString>

class WDATOSCONTRIB : public RecordFormOf<WDATOSCONTRIB, PGRABAPADRON_MOD::TaxpayerRecord, qint16, qint16> {
public:
    WDATOSCONTRIB();
    using RecordFormOf::form;

protected:
    void startEvent() override;

private:
    bool store(PGRABAPADRON_MOD::TaxpayerRecord& r);

    QString title_;
};
