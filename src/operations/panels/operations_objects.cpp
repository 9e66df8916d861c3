/*
 * Registers four operation panels under their names so that other subsystems can open them by
 * name. Each entry is a lambda whose parameter types are the ones given to installEntry. The three
 * deed panels receive one DeedKey and spread it into the six separate key arguments their QZObjDsp
 * takes. WPERCIBE passes its seven values straight on.
 */
#include "operations/panels/operations_objects.h"

#include "deeds/deed_key.h"
#include "operations/panels/wnuevaopera.h"
#include "operations/panels/wpercibe.h"
#include "operations/panels/wvisualizaopera.h"
#include "ui/runtime/named_entries.h"

namespace operations {

void registerObjects() {
    using namespace operations::panels;
    // The deed entry's calls: the deed travels as its key.
    QZ_DISP_MOD::installEntry<DeedKey, QzDate, QString>(
        QStringLiteral("WNUEVAOPERA"), [](DeedKey& deed, QzDate& deedDate, QString& realEstate) {
            // The key's members go in the order agent, year, bis, number, protocol, sequence, and
            // both entry panels share that order.
            WNUEVAOPERA::QZObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol, deed.sequence,
                                  deedDate, realEstate);
        });
    QZ_DISP_MOD::installEntry<DeedKey, QzDate, QString>(
        QStringLiteral("WNUEVAOPERAEXTRA"), [](DeedKey& deed, QzDate& deedDate, QString& realEstate) {
            WNUEVAOPERAEXTRA::QZObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol,
                                       deed.sequence, deedDate, realEstate);
        });
    // The view takes the line number between the key and the deed date, and it has no real-estate
    // text.
    QZ_DISP_MOD::installEntry<DeedKey, qint32, QzDate>(
        QStringLiteral("WVISUALIZAOPERA"), [](DeedKey& deed, qint32& lineNumber, QzDate& deedDate) {
            WVISUALIZAOPERA::QZObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol,
                                      deed.sequence, lineNumber, deedDate);
        });
    QZ_DISP_MOD::installEntry<qint16, QString, qint16, qint32, qint16, Money, Money>(
        QStringLiteral("WPERCIBE"),
        [](qint16& accepted, QString& answer, qint16& reason, qint32& number, qint16& year, Money& amount,
           Money& lineTax) { WPERCIBE::QZObjDsp(accepted, answer, reason, number, year, amount, lineTax); });
}

} // namespace operations
