/*
 * Registers the holiday and due-date panels and the holiday import under their object names. Each
 * entry forwards its by-reference arguments to the panel's QZObjDsp, or runs the import with the
 * window host.
 */
#include "reference/panels/reference_objects.h"

#include "reference/holiday_import.h"
#include "reference/panels/tvenagente.h"
#include "reference/panels/wferiados.h"
#include "reference/panels/wqz00j0.h"
#include "reference/panels/wvencimientos.h"
#include "ui/runtime/named_entries.h"
#include "ui/runtime/window_host.h"

namespace reference {

void registerObjects() {
    QZ_DISP_MOD::installEntry<>(QStringLiteral("WFERIADOS"), [] { WFERIADOS::QZObjDsp(); });
    QZ_DISP_MOD::installEntry<>(QStringLiteral("WVENCIMIENTOS"), [] { WVENCIMIENTOS::QZObjDsp(); });
    // TVENAGENTE and WQZ00J0 both take year, month and day, in that order.
    QZ_DISP_MOD::installEntry<qint16, qint16, qint16>(
        QStringLiteral("TVENAGENTE"),
        [](qint16& year, qint16& month, qint16& day) { TVENAGENTE::QZObjDsp(year, month, day); });
    QZ_DISP_MOD::installEntry<qint16, qint16, qint16>(
        QStringLiteral("WQZ00J0"),
        [](qint16& year, qint16& month, qint16& day) { WQZ00J0::QZObjDsp(year, month, day); });
    QZ_DISP_MOD::installEntry<>(QStringLiteral("PIMPORTAFERIADOS"),
                                [] { PIMPORTAFERIADOS_MOD::Execute(windowHost()); });
}

} // namespace reference
