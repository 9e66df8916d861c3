/*
 * Registers the parcel list and the parcel view under their names in the named-entry dispatcher,
 * so other code can open them by passing a DeedKey. Each entry unpacks the key into the separate
 * arguments that the panel's QZObjDsp takes.
 */
#include "parcels/panels/parcels_objects.h"

#include "parcels/panels/wpartidainmobi2.h"
#include "parcels/panels/wpartidainmobiliaria.h"
#include "ui/runtime/named_entries.h"

#include "deeds/deed_key.h"

namespace parcels {

void registerObjects() {
    // Other subsystems pass the deed's key; the panels take its parts, as they are called.
    QZ_DISP_MOD::installEntry<DeedKey, QString, qint16, Money, Money>(
        QStringLiteral("WPARTIDAINMOBILIARIA"),
        [](DeedKey& deed, QString& description, qint16& code, Money& total, Money& base) {
            // The key's parts go in the panel's argument order, with description and code between
            // the agent and the year, bis and number.
            WPARTIDAINMOBILIARIA::QZObjDsp(deed.agent, description, code, deed.year, deed.bis, deed.number,
                                           deed.protocol, deed.sequence, total, base);
        });
    QZ_DISP_MOD::installEntry<DeedKey, QString, qint16>(
        QStringLiteral("WPARTIDAINMOBI2"), [](DeedKey& deed, QString& description, qint16& code) {
            // Same order as above, without the total and the base percentage that only the list
            // takes.
            WPARTIDAINMOBI2::QZObjDsp(deed.agent, description, code, deed.year, deed.bis, deed.number,
                                      deed.protocol, deed.sequence);
        });
}

} // namespace parcels
