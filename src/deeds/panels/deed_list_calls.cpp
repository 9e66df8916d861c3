/*
 * Keeps the installed declaration reads in one function-local static that each install replaces
 * whole. Also lists the named entries the deed list calls, so that missingCalls can name those
 * QZ_DISP_MOD does not have registered.
 */
#include "deeds/panels/deed_list_calls.h"

#include "ui/runtime/app_state.h"

namespace deed_list {

namespace {

DeclarationReads& installedReads() {
    static DeclarationReads reads;
    return reads;
}

} // namespace

void installDeclarationReads(DeclarationReads reads) {
    installedReads() = std::move(reads);
}

const DeclarationReads& declarationReads() {
    return installedReads();
}

QStringList calleeNames() {
    return {newDeed.name(),
            newForeignDeed.name(),
            modifyDeed.name(),
            printCertificate.name(),
            markCertificatePrinted.name(),
            advancePayment.name(),
            recomputeDeclaration.name()};
}

QStringList missingCalls() {
    QStringList names;
    for (const QString& name : calleeNames())
        if (!QZ_DISP_MOD::isRegistered(name)) names << name;
    return names;
}

} // namespace deed_list
