/*
 * Registers the catalogue's objects by name with the dispatcher. RNOMENCLA and PIMPORTANOMEN run
 * their procedures with the window host. WCONSULTANOMENCLADOR is installed both as an entry that
 * takes option and code by reference and as a plain object. WVERTODOS takes one code.
 */
#include "catalogue/panels/catalogue_objects.h"

#include "catalogue/catalogue_import.h"
#include "catalogue/listing/catalogue_listing.h"
#include "catalogue/panels/wconsultanomenclador.h"
#include "catalogue/panels/wvertodos.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/named_entries.h"
#include "ui/runtime/window_host.h"

namespace catalogue {

void registerObjects() {
    QZ_DISP_MOD::registerObject(QStringLiteral("RNOMENCLA"), [] { RNOMENCLA_MOD::Execute(windowHost()); });
    QZ_DISP_MOD::registerObject(QStringLiteral("PIMPORTANOMEN"),
                                [] { PIMPORTANOMEN_MOD::Execute(windowHost()); });
    QZ_DISP_MOD::installEntry<qint16, qint16>(
        QStringLiteral("WCONSULTANOMENCLADOR"),
        [](qint16& option, qint16& code) { WCONSULTANOMENCLADOR::QZObjDsp(option, code); });
    QZ_DISP_MOD::registerObject(QStringLiteral("WCONSULTANOMENCLADOR"), [] {
        // Opened without arguments, the panel only consults.
        qint16 option = 1, code = 0;
        WCONSULTANOMENCLADOR::QZObjDsp(option, code);
    });
    QZ_DISP_MOD::installEntry<qint16>(QStringLiteral("WVERTODOS"), [](qint16& code) {
        qint16 shown = code; // by value: nothing is handed back
        WVERTODOS::QZObjDsp(shown);
    });
}

} // namespace catalogue
