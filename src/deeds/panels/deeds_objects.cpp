/*
 * Registers two named entries under the same name, one taking no arguments and one taking five;
 * both end in WOPERACIONES::QZObjDsp with the same five values.
 */
#include "deeds/panels/deeds_objects.h"

#include "deeds/panels/woperaciones.h"
#include "ui/runtime/named_entries.h"

namespace deeds {

void registerObjects() {
    QZ_DISP_MOD::installEntry<>(QStringLiteral("WOPERACIONES"), [] {
        // Form 1 is non-zero, so the list opens in free mode, starting with a blank agent and a
        // zero period.
        qint16 form = 1, year = 0, month = 0, sequence = 0;
        QString agent;
        WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);
    });
    QZ_DISP_MOD::installEntry<qint16, QString, qint16, qint16, qint16>(
        QStringLiteral("WOPERACIONES"),
        [](qint16& form, QString& agent, qint16& year, qint16& month, qint16& sequence) {
            WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);
        });
}

} // namespace deeds
