#pragma once
// The rules of the taxpayer form, apart from its widgets: its title by mode, the
// exit of the identification number and the checks of the save. Every function
// returns the messages to show, in order, one information box each.

#include "agents/taxpayer_record.h"

#include <QString>
#include <QStringList>

namespace taxpayer_form_rules {

// "NUEVOS DATOS", "MODIFICA DATOS", "ELIMINA DATOS" for the modes 1, 2, 3 (the
// record procedure's insert, update and delete); empty for another mode.
QString title(qint16 mode);

// The identification number, when left: unless the type is "CDI" or the number is
// 0, a number that fails its check digit is told (the check's message) and set to 0.
// Type 0 (none chosen yet) is tested like "CUIT" and "CUIL".
QStringList identificationExit(qint16 type, Cuit& number);

// The checks of the save, in their order, the message of every failing one: the
// name, the type, the number (not 0). The check digit is not tested again: a type
// chosen after the number was left leaves the number as it is. The taxpayer is saved
// only when the list is empty.
QStringList saveChecks(const PGRABAPADRON_MOD::TaxpayerRecord& r);

} // namespace taxpayer_form_rules
