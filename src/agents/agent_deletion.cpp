#include "agents/agent_deletion.h"

#include "agents/agent_store.h"

namespace PBORRAAGENTE_MOD {

db::WriteState Execute(const QString& agent) {
    // Parcel lines go before the blocks that hold them, as the deed register
    // deletes them. The lines kept of the agent's declaration files go too; the
    // master record goes last.
    static const char* const kTables[] = {"CONSTANCIA", "DECLARA",   "PERCABE", "PERDETA",
                                          "PERPADRON1", "PERPADRON", "ARCHIVO"};
    return db::runWriteStep([&](db::Database& d) {
        for (const char* table : kTables)
            if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1")
                            .arg(QLatin1String(table), db::agent_fields::kAgent),
                        {agent}))
                return db::WriteState::from(d.lastError());
        return db::WriteState::from(agent_store::deleteAgent(d, agent));
    });
}

} // namespace PBORRAAGENTE_MOD
