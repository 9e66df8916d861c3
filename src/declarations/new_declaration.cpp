#include "declarations/new_declaration.h"

#include "agents/agent_store.h"
#include "agents/period_due_date.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "data/app_database.h"
#include "data/write_step.h"
#include "declarations/declaration_creation.h"
#include "declarations/declaration_key.h"

#include <utility>

namespace new_declaration {

using declarations::DeclarationKey;

NewDeclaration::NewDeclaration(QString agent) : agent_(std::move(agent)) {}

void NewDeclaration::start() {
    db::Error error;
    if (const auto stored = agent_store::readAgent(db::appDb(), agent_, error)) {
        agentNumber_ = stored->maeAgente;
        agentName_ = stored->maeNombre;
    }
    if (!error) return;
    // Not shown without its agent: told, and the panel closes.
    db::tellError(error);
    close_ = true;
}

void NewDeclaration::setYearText(const QString& text) {
    period_.year = QZ_AXFUN::EditToInteger(text, 4);
}

void NewDeclaration::setMonthText(const QString& text) {
    period_.month = QZ_AXFUN::EditToInteger(text, 2);
}

void NewDeclaration::monthLeft() {
    decide();
}

bool NewDeclaration::decide() {
    decision_ = {Choice::None, period_.year, period_.month};
    qint16 exists = 0;
    db::Error error;
    if (!PVALIDAPERIODO_MOD::Execute(DeclarationKey::of(agent_, period_, 0), exists, &error)) {
        db::tellError(error);
        return false;
    }
    if (exists == 1) {
        rectifying();
        return true;
    }
    qint16 failed = 0;
    bool readFailed = false;
    PTRAEVENC_MOD::Execute(agent_, period_.year, period_.month, dueDate_, failed, readFailed);
    if (readFailed) return false; // told; nothing decided
    if (failed == 1) {
        // A new period needs its due date: the user is sent to the due-date table.
        Msg::inform(kUpdateDueDates);
        close_ = true;
        return true;
    }
    sequence_ = 0;
    decision_.choice = Choice::First;
    return true;
}

void NewDeclaration::rectifying() {
    // Yes/No with No by default, without an icon.
    if (Msg::box(kPeriodExistsQuestion, Msg::YesNo | Msg::DefaultButton2) != Msg::Yes) {
        decision_.choice = Choice::Declined;
        return;
    }
    qint16 next = sequence_;
    qint16 found = 0;
    db::Error error;
    if (!PBUSCAPERIODO_MOD::Execute(agent_, period_, next, found, &error)) {
        db::tellError(error);
        return;
    }
    if (found == 1 && next > declarations::kHighestSequence) {
        Msg::inform(declarations::refusalOfSequence(next)->text);
        return;
    }
    // A rectifying declaration goes on without its due date when the period has none
    // (told); not when the tables could not be read (told too).
    qint16 failed = 0;
    bool readFailed = false;
    PTRAEVENC_MOD::Execute(agent_, period_.year, period_.month, dueDate_, failed, readFailed);
    if (readFailed) return;
    if (found != 1) {
        Msg::inform(kPeriodMissing);
        return;
    }
    sequence_ = next;
    decision_.choice = Choice::Rectifying;
}

SaveResult NewDeclaration::save() {
    const bool decidedForThisPeriod = decision_.year == period_.year && decision_.month == period_.month;
    if (!decidedForThisPeriod || decision_.choice == Choice::None) {
        if (!decide()) return SaveResult::Refused;
        if (close_) return SaveResult::Closed;
    }
    switch (decision_.choice) {
    case Choice::Declined:
        Msg::inform(kPeriodExists);
        close_ = true;
        return SaveResult::Closed;
    case Choice::None:
        return SaveResult::Refused; // told by the decision
    case Choice::First:
    case Choice::Rectifying:
        break;
    }

    const DeclarationKey key = DeclarationKey::of(agent_, period_, sequence_);
    const db::WriteState state = decision_.choice == Choice::Rectifying
                                     ? PGENERARECTIF_MOD::Execute(key, dueDate_)
                                     : PGRABANUEVADDJJ_MOD::Execute(key, dueDate_);
    if (state.ok()) {
        close_ = true;
        return SaveResult::Saved;
    }
    // Nothing was stored; the next save decides again from what is stored then.
    decision_ = {};
    db::reportWriteFailure(state);
    return SaveResult::Refused;
}

} // namespace new_declaration
