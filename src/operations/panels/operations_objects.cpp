#include "operations/panels/operations_objects.h"

#include "operations/panels/wnuevaopera.h"
#include "operations/panels/wpercibe.h"
#include "operations/panels/wvisualizaopera.h"
#include "ui/runtime/named_entries.h"

namespace operations {

void registerObjects() {
    using namespace operations::panels;
    QZ_DISP_MOD::installEntry<QString, qint16, qint16, qint32, QString, qint16, QzDate, QString>(
        QStringLiteral("WNUEVAOPERA"),
        [](QString& agent, qint16& year, qint16& bis, qint32& number, QString& protocol, qint16& sequence,
           QzDate& deedDate, QString& realEstate) {
            WNUEVAOPERA::QZObjDsp(agent, year, bis, number, protocol, sequence, deedDate, realEstate);
        });
    QZ_DISP_MOD::installEntry<QString, qint16, qint16, qint32, QString, qint16, QzDate, QString>(
        QStringLiteral("WNUEVAOPERAEXTRA"),
        [](QString& agent, qint16& year, qint16& bis, qint32& number, QString& protocol, qint16& sequence,
           QzDate& deedDate, QString& realEstate) {
            WNUEVAOPERAEXTRA::QZObjDsp(agent, year, bis, number, protocol, sequence, deedDate, realEstate);
        });
    QZ_DISP_MOD::installEntry<QString, qint16, qint16, qint32, QString, qint16, qint32, QzDate>(
        QStringLiteral("WVISUALIZAOPERA"),
        [](QString& agent, qint16& year, qint16& bis, qint32& number, QString& protocol, qint16& sequence,
           qint32& lineNumber, QzDate& deedDate) {
            WVISUALIZAOPERA::QZObjDsp(agent, year, bis, number, protocol, sequence, lineNumber, deedDate);
        });
    QZ_DISP_MOD::installEntry<qint16, QString, qint16, qint32, qint16, Money, Money>(
        QStringLiteral("WPERCIBE"),
        [](qint16& accepted, QString& answer, qint16& reason, qint32& number, qint16& year, Money& amount,
           Money& lineTax) { WPERCIBE::QZObjDsp(accepted, answer, reason, number, year, amount, lineTax); });
}

} // namespace operations
