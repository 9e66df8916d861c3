/*
 * Keeps the taxpayer form's rules as plain functions over a mode, a type and a record, so they can
 * be checked without widgets. They give the title for a mode, the check made when the
 * identification number is left, and the checks before a save.
 */
#include "agents/taxpayer_form_rules.h"

#include "agents/cuit.h"

namespace taxpayer_form_rules {

namespace {

// The check digit's message for a number that is tested and fails; empty otherwise.
QString checkDigitMessage(qint16 type, Cuit number) {
    if (type == agents::ByCdi || number.isZero()) return QString();
    return agents::checkCuit(number).message;
}

} // namespace

QString title(qint16 mode) {
    switch (mode) {
    case PGRABAPADRON_MOD::Insert:
        return QStringLiteral("NUEVOS DATOS");
    case PGRABAPADRON_MOD::Update:
        return QStringLiteral("MODIFICA DATOS");
    case PGRABAPADRON_MOD::Delete:
        return QStringLiteral("ELIMINA DATOS");
    default:
        return QString();
    }
}

QStringList identificationExit(qint16 type, Cuit& number) {
    const QString message = checkDigitMessage(type, number);
    if (message.isEmpty()) return {};
    // A number cleared to 0 here is then refused by saveChecks ("Ingrese Nro de Identificación!")
    // until a valid one is typed.
    number = Cuit();
    return {message};
}

QStringList saveChecks(const PGRABAPADRON_MOD::TaxpayerRecord& r) {
    QStringList messages;
    // The name is trimmed first, so a name made only of spaces counts as empty.
    if (r.name.trimmed().isEmpty()) messages << QStringLiteral("Ingrese Nombre de Contribuyente!");
    if (r.type == agents::NoIdentification) messages << QStringLiteral("Ingrese Tipo de Identificación!");
    if (r.cuit.isZero()) messages << QStringLiteral("Ingrese Nro de Identificación!");
    return messages;
}

} // namespace taxpayer_form_rules
