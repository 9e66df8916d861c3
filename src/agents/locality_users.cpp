/*
 * Registers the taxpayer and agent registers as users of localities, each under the name shown and
 * with the function that tells whether it names a locality code.
 */
#include "agents/locality_users.h"

#include "agents/agent_store.h"
#include "agents/taxpayer_store.h"
#include "reference/locality_users.h"

namespace agents {

void addLocalityUsers() {
    reference::addLocalityUser(QStringLiteral("Padron"), taxpayer_store::anyInLocality);
    reference::addLocalityUser(QStringLiteral("Maestro"), agent_store::anyInLocality);
}

} // namespace agents
