#include "app_objects.h"

#include "about_panels.h"
#include "unoval.h"

#include "data/app_database.h"
#include "data/schema_upgrade.h"
#include "framework/runtime/app_state.h"

namespace AppObjects {

void registerAll() {
    QZ_DISP_MOD::registerObject(QStringLiteral("UNOVAL"), [] { UNOVAL::QZObjDsp(); });
    QZ_DISP_MOD::registerObject(QStringLiteral("WACERCA"), [] { WACERCA::QZObjDsp(); });
    QZ_DISP_MOD::registerObject(QStringLiteral("WQZABOUT"), [] { WQZABOUT::QZObjDsp(); });
    QZ_DISP_MOD::registerObject(QStringLiteral("PINICIO"), [] {
        if (db::hasAppDb()) PINICIO_MOD::Execute();
    });
}

} // namespace AppObjects
