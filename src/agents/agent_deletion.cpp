#include "agents/agent_deletion.h"

namespace PBORRAAGENTE_MOD {

db::WriteState Execute(const QString& agent) {
    // Parcel lines go before the blocks that hold them, as the deed register
    // deletes them. The lines kept of the agent's declaration files go too.
    static const QString kStatements[] = {
        QStringLiteral("DELETE FROM CONSTANCIA WHERE MaeAgente = ?1"),
        QStringLiteral("DELETE FROM DECLARA WHERE MaeAgente = ?1"),
        QStringLiteral("DELETE FROM PERCABE WHERE MaeAgente = ?1"),
        QStringLiteral("DELETE FROM PERDETA WHERE MaeAgente = ?1"),
        QStringLiteral("DELETE FROM PERPADRON1 WHERE MaeAgente = ?1"),
        QStringLiteral("DELETE FROM PERPADRON WHERE MaeAgente = ?1"),
        QStringLiteral("DELETE FROM ARCHIVO WHERE MaeAgente = ?1"),
        QStringLiteral("DELETE FROM MAESTRO WHERE MaeAgente = ?1"),
    };
    return db::runWriteStep([&](db::Database& d) {
        for (const QString& sql : kStatements)
            if (!d.exec(sql, {agent})) return db::WriteState::from(d.lastError());
        return db::WriteState::done();
    });
}

} // namespace PBORRAAGENTE_MOD
