#include "app_objects.h"

#include "about_panels.h"
#include "report_entries.h"
#include "unoval.h"

#include "agents/panels/agents_objects.h"
#include "catalogue/panels/catalogue_objects.h"
#include "data/app_database.h"
#include "data/schema_upgrade.h"
#include "data/work_database.h"
#include "declarations/panels/declarations_objects.h"
#include "deeds/panels/deeds_objects.h"
#include "operations/panels/operations_objects.h"
#include "parcels/panels/parcels_objects.h"
#include "perceptions/panels/perceptions_objects.h"
#include "reference/panels/locality_objects.h"
#include "reference/panels/reference_objects.h"
#include "ui/runtime/app_state.h"

namespace AppObjects {

void registerAll() {
    QZ_DISP_MOD::registerObject(QStringLiteral("UNOVAL"), [] { UNOVAL::QZObjDsp(); });
    QZ_DISP_MOD::registerObject(QStringLiteral("WACERCA"), [] { WACERCA::QZObjDsp(); });
    QZ_DISP_MOD::registerObject(QStringLiteral("WQZABOUT"), [] { WQZABOUT::QZObjDsp(); });
    QZ_DISP_MOD::registerObject(QStringLiteral("PINICIO"), [] {
        if (db::hasAppDb()) PINICIO_MOD::Execute();
    });
    // One line per subsystem: each installs the names and typed entries of its panels.
    deeds::registerObjects();
    catalogue::registerObjects();
    declarations::registerObjects();
    ReportEntries::install();
    perceptions::registerObjects();
    reference::registerObjects();
    parcels::registerObjects();
    operations::registerObjects();
    agents::registerObjects();
    reference::registerLocalityObjects();
}

void registerShutdownSteps() {
    // The temporary work database of the lists is closed, and its file removed, when the
    // last panel closes.
    QZ_DISP_MOD::onShutdown([] { qz_stdfu_mod::TempDatabase(0); });
}

void registerAtStart() {
    registerAll();
    registerShutdownSteps();
}

} // namespace AppObjects
