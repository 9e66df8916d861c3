/*
 * Registers the catalogue listing and the catalogue import with the dispatcher under their names,
 * so the program can open them by name.
 */
#include "catalogue/catalogue_objects.h"

#include "catalogue/catalogue_import.h"
#include "catalogue/catalogue_listing.h"
#include "framework/runtime/app_state.h"

namespace catalogue {

void registerObjects() {
    QZ_DISP_MOD::registerObject(QStringLiteral("RNOMENCLA"), [] { RNOMENCLA_MOD::Execute(); });
    QZ_DISP_MOD::registerObject(QStringLiteral("PIMPORTANOMEN"), [] { PIMPORTANOMEN_MOD::Execute(); });
}

} // namespace catalogue
