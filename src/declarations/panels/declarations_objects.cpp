#include "declarations/panels/declarations_objects.h"

#include "data/app_database.h"
#include "data/write_step.h"
#include "declarations/declaration_store.h"
#include "declarations/declaration_totals.h"
#include "declarations/panels/wcargapago.h"
#include "declarations/panels/wdeclaracionmensual.h"
#include "declarations/panels/wgenerar.h"
#include "declarations/panels/wnuevadecla.h"
#include "declarations/panels/wpagosadelantados.h"
#include "deeds/panels/deed_list_calls.h"
#include "ui/runtime/named_entries.h"

namespace declarations {

void installDeedListReads() {
    deed_list::installDeclarationReads({
        .table = store::kTable,
        .periodNumber = store::field::kPeriodNumber,
        .period = store::field::kPeriod,
        // A declaration that cannot be read is told here, and no due date comes back: the
        // list reads it again when it needs it. One not stored has the empty date.
        .dueDate = [](const QString& agent, qint16 year, qint16 month,
                      qint16 sequence) -> std::optional<QzDate> {
            db::Error error;
            if (const auto d = store::readDeclaration(db::appDb(), {agent, year, month, sequence}, error))
                return d->dueDate;
            if (!error) return QzDate();
            db::tellError(error);
            return std::nullopt;
        },
        // Periods that cannot be read are told, and none is listed: never part of them.
        .periodsOf =
            [](const QString& agent, const deed_list::DeclarationReads::PeriodVisit& visit) {
                db::Error error;
                if (!store::forEachPeriodOf(db::appDb(), agent, visit, error)) db::tellError(error);
            },
    });
}

void registerObjects() {
    // The main menu's "Declaraciones Juradas": the agent chosen in the panel.
    QZ_DISP_MOD::installEntry<>(QStringLiteral("WDECLARACIONMENSUAL"), [] {
        qint16 form = 1;
        QString agent;
        WDECLARACIONMENSUAL::QZObjDsp(form, agent);
    });
    // The agent list's "Trabajar con DDJJ del Agente": form 0 and the agent.
    QZ_DISP_MOD::installEntry<qint16, QString>(
        QStringLiteral("WDECLARACIONMENSUAL"),
        [](qint16& form, QString& agent) { WDECLARACIONMENSUAL::QZObjDsp(form, agent); });
    QZ_DISP_MOD::installEntry<QString>(QStringLiteral("WNUEVADECLA"),
                                       [](QString& agent) { WNUEVADECLA::QZObjDsp(agent); });
    QZ_DISP_MOD::installEntry<QString, qint16, qint16, qint16, Money>(
        QStringLiteral("WGENERAR"),
        [](QString& agent, qint16& year, qint16& month, qint16& sequence, Money& amount) {
            WGENERAR::QZObjDsp(agent, year, month, sequence, amount);
        });
    QZ_DISP_MOD::installEntry<QString, qint16, qint16, qint32, QString, qint16, qint32>(
        QStringLiteral("WCARGAPAGO"),
        [](QString& agent, qint16& year, qint16& bis, qint32& number, QString& protocol, qint16& sequence,
           qint32& voucher) { WCARGAPAGO::QZObjDsp(agent, year, bis, number, protocol, sequence, voucher); });
    // The deed list's "Genera Boleta de Pago".
    deed_list::advancePayment.install(
        [](DeedKey& deed, QzDate& dueDate, qint32& voucher, Money& total, QzDate& paymentDate) {
            WPAGOSADELANTADOS::QZObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol,
                                        deed.sequence, dueDate, voucher, total, paymentDate);
        });
    installDeedListReads();
    // The deed list recomputes its declaration when it closes.
    deed_list::recomputeDeclaration.install(
        [](QString& agent, qint16& year, qint16& month, qint16& sequence) {
            const auto outcome = PACTUALDECLARA_MOD::Execute({agent, year, month, sequence});
            db::reportWriteFailure(outcome.state);
            if (!outcome.progress.isEmpty()) WDECLARACIONMENSUAL::showTotalsProgress(outcome.progress);
        });
}

} // namespace declarations
