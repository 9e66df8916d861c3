#pragma once
// The register's tables that name a locality, handed to the reference tables below it so
// that a locality in use is not deleted.

namespace agents {

// Adds the taxpayers (PADRON, told as "Padron") and then the agents (MAESTRO, "Maestro")
// to the tables that name a locality (reference/locality_users.h). The program does it at
// start, with the agents' panels (agents::registerObjects); once is enough, again is
// harmless.
void addLocalityUsers();

} // namespace agents
