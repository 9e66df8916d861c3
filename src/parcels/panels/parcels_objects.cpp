#include "parcels/panels/parcels_objects.h"

#include "parcels/panels/wpartidainmobi2.h"
#include "parcels/panels/wpartidainmobiliaria.h"
#include "ui/runtime/named_entries.h"

namespace parcels {

void registerObjects() {
    QZ_DISP_MOD::installEntry<QString, QString, qint16, qint16, qint16, qint32, QString, qint16, Money,
                              Money>(
        QStringLiteral("WPARTIDAINMOBILIARIA"),
        [](QString& agent, QString& description, qint16& code, qint16& year, qint16& bis, qint32& number,
           QString& protocol, qint16& sequence, Money& total, Money& base) {
            WPARTIDAINMOBILIARIA::QZObjDsp(agent, description, code, year, bis, number, protocol, sequence,
                                           total, base);
        });
    QZ_DISP_MOD::installEntry<QString, QString, qint16, qint16, qint16, qint32, QString, qint16>(
        QStringLiteral("WPARTIDAINMOBI2"),
        [](QString& agent, QString& description, qint16& code, qint16& year, qint16& bis, qint32& number,
           QString& protocol, qint16& sequence) {
            WPARTIDAINMOBI2::QZObjDsp(agent, description, code, year, bis, number, protocol, sequence);
        });
}

} // namespace parcels
