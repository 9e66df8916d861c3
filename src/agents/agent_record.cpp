/*
 * Runs one agent's insert, update or read on MAESTRO through agent_store, by mode. Both writes run
 * inside db::runWriteStep, while the read goes straight to the application database without a
 * write step.
 */
#include "agents/agent_record.h"

#include "agents/cuit.h"
#include "agents/refusals.h"
#include "data/app_database.h"

namespace PGRABAMAE_MOD {

namespace {

db::WriteState insert(const AgentRecord& r) {
    return db::runWriteStep([&](db::Database& d) {
        // The due day is worked out from the CUIT only here; an update keeps the stored one.
        return db::WriteState::from(agent_store::insertAgent(d, r, agents::dueDay(r.maeCuit)));
    });
}

db::WriteState update(const AgentRecord& r) {
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        // False with no error means the agent is not stored; a failed read or write passes its own
        // error instead.
        if (!agent_store::updateAgent(d, r, error) && !error) return agents::notFound();
        return db::WriteState::from(error);
    });
}

db::WriteState read(AgentRecord& r) {
    db::Error error;
    const auto stored = agent_store::readAgent(db::appDb(), r.maeAgente, error);
    if (!stored) return error ? db::WriteState::from(error) : agents::notFound();
    // The number as the caller wrote it stays (the lookup ignores trailing blanks).
    const QString agent = r.maeAgente;
    r = *stored;
    r.maeAgente = agent;
    return db::WriteState::done();
}

} // namespace

db::WriteState Execute(const qint16& mode, AgentRecord& record) {
    switch (mode) {
    case Insert:
        return insert(record);
    case Update:
        return update(record);
    case Read:
        return read(record);
    default:
        return db::WriteState::done();
    }
}

} // namespace PGRABAMAE_MOD
