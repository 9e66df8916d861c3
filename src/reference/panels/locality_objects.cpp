/*
 * Registers the locality list WLOCALIDAD twice, with no arguments and with its five by-reference
 * arguments, and the locality form TLOCALIDAD with its mode and code.
 */
#include "reference/panels/locality_objects.h"

#include "reference/panels/tlocalidad.h"
#include "reference/panels/wlocalidad.h"
#include "ui/runtime/named_entries.h"

namespace reference {

void registerLocalityObjects() {
    // The main menu keeps the table: nothing to pick, nothing taken back.
    QZ_DISP_MOD::installEntry<>(QStringLiteral("WLOCALIDAD"), [] {
        // The no-argument entry passes blank locals, and whatever the list writes back into them
        // is dropped.
        QString postalCode, name;
        qint16 selection = 0, code = 0, province = 0;
        WLOCALIDAD::QZObjDsp(postalCode, selection, code, name, province);
    });
    QZ_DISP_MOD::installEntry<QString, qint16, qint16, QString, qint16>(
        QStringLiteral("WLOCALIDAD"),
        [](QString& postalCode, qint16& selection, qint16& code, QString& name, qint16& province) {
            WLOCALIDAD::QZObjDsp(postalCode, selection, code, name, province);
        });
    QZ_DISP_MOD::installEntry<QString, qint16>(
        QStringLiteral("TLOCALIDAD"), [](QString& mode, qint16& code) { TLOCALIDAD::QZObjDsp(mode, code); });
}

} // namespace reference
