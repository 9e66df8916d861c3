#include "deeds/panels/deed_list_calls.h"

#include "framework/base/messages.h"

#include <QStringList>

namespace deed_list {

Calls& calls() {
    static Calls c;
    return c;
}

QStringList missingCalls() {
    const Calls& c = calls();
    QStringList names;
    if (!c.newDeed) names << QStringLiteral("WNUEVAPERCEPCION");
    if (!c.newForeignDeed) names << QStringLiteral("WNUEVAPERCEPCIONEXTRA");
    if (!c.modifyDeed) names << QStringLiteral("WMODFICAPERCEPCION");
    if (!c.printCertificate) names << QStringLiteral("RCONSTANCIA");
    if (!c.markCertificatePrinted) names << QStringLiteral("PACTUALCONSTANCIA");
    if (!c.advancePayment) names << QStringLiteral("WPAGOSADELANTADOS");
    if (!c.recomputeDeclaration) names << QStringLiteral("PACTUALDECLARA");
    return names;
}

void notAvailable() {
    Msg::box(QStringLiteral("Opcion no disponible"));
}

} // namespace deed_list
