/*
 * Installs each panel under its name with a lambda that forwards the typed arguments by reference,
 * so that a called panel can write them back. It then hands the reference tables the locality
 * users and MAESTRO's table, key index and three column names.
 */
#include "agents/panels/agents_objects.h"

#include "agents/agent_store.h"
#include "agents/locality_users.h"
#include "agents/panels/wagentes.h"
#include "agents/panels/wdatos.h"
#include "agents/panels/wdatoscontrib.h"
#include "agents/panels/weliminaagente.h"
#include "agents/panels/wpadron.h"
#include "reference/panels/reference_rows.h"
#include "ui/runtime/named_entries.h"

namespace agents {

void registerObjects() {
    QZ_DISP_MOD::installEntry<>(QStringLiteral("WAGENTES"), [] { WAGENTES::QZObjDsp(); });
    QZ_DISP_MOD::installEntry<QString, qint16>(
        QStringLiteral("WDATOS"), [](QString& agent, qint16& mode) { WDATOS::QZObjDsp(agent, mode); });
    QZ_DISP_MOD::installEntry<QString, Cuit, QString>(
        QStringLiteral("WELIMINAAGENTE"),
        [](QString& agent, Cuit& cuit, QString& name) { WELIMINAAGENTE::QZObjDsp(agent, cuit, name); });
    // The main menu keeps the register: number 0, option 0.
    QZ_DISP_MOD::installEntry<>(QStringLiteral("WPADRON"), [] {
        qint16 number = 0, option = 0;
        WPADRON::QZObjDsp(number, option);
    });
    // A second WPADRON entry, told apart from the one above by its two typed arguments; callers
    // with a number and option reach this one.
    QZ_DISP_MOD::installEntry<qint16, qint16>(
        QStringLiteral("WPADRON"), [](qint16& number, qint16& option) { WPADRON::QZObjDsp(number, option); });
    QZ_DISP_MOD::installEntry<qint16, qint16>(
        QStringLiteral("WDATOSCONTRIB"),
        [](qint16& number, qint16& mode) { WDATOSCONTRIB::QZObjDsp(number, mode); });
    addLocalityUsers();
    using namespace agent_store;
    // The register goes over as names only, so the reference tables can read MAESTRO without
    // including agent_store.
    reference::installAgentRegister({kTable, kKeyIndex, field::kName, field::kAgent, field::kDueDay});
}

} // namespace agents
