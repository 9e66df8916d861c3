/*
 * Puts the deed panels behind named entries. The deed list's three entries for new, foreign and
 * reopened deeds open their panels, and WBIS is registered under its own name with its eight
 * argument types. Every lambda passes its reference arguments straight through, so whatever a
 * panel writes back reaches the caller's variables.
 */
#include "perceptions/panels/perceptions_objects.h"

#include "deeds/panels/deed_list_calls.h"
#include "perceptions/panels/deed_panel.h"
#include "perceptions/panels/wbis.h"

namespace perceptions {

void registerObjects() {
    deed_list::newDeed.install([](QString& agent, qint16& year, qint16& month, qint16& sequence) {
        WNUEVAPERCEPCION::QZObjDsp(agent, year, month, sequence);
    });
    deed_list::newForeignDeed.install([](QString& agent, qint16& year, qint16& month, qint16& sequence) {
        WNUEVAPERCEPCIONEXTRA::QZObjDsp(agent, year, month, sequence);
    });
    // The DeedKey is split into its six fields in the order WMODFICAPERCEPCION declares them
    // (agent, year, bis, number, protocol, sequence), which is not the struct's column order
    // elsewhere.
    deed_list::modifyDeed.install([](DeedKey& deed, qint16& decYear, qint16& decMonth, qint16& decSequence) {
        WMODFICAPERCEPCION::QZObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol,
                                     deed.sequence, decYear, decMonth, decSequence);
    });
    // These template types must follow WBIS's own argument order: the three query inputs first,
    // then the five key fields it writes back.
    QZ_DISP_MOD::installEntry<QString, qint16, qint16, QString, qint32, qint16, qint16, qint16>(
        QStringLiteral("WBIS"), [](QString& agent, qint16& decYear, qint16& decMonth, QString& protocol,
                                   qint32& number, qint16& year, qint16& bis, qint16& sequence) {
            WBIS::QZObjDsp(agent, decYear, decMonth, protocol, number, year, bis, sequence);
        });
}

} // namespace perceptions
