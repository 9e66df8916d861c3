/*
 * Runs a caller's step inside one write transaction and turns its result into an outcome. It also
 * locks a cursor row for a confirmed change, writes a pending row and trims trailing blanks. Every
 * failure path reports through tellError, which hands the error to the mapper.
 */
#include "reference/write_step.h"

#include "core/messages.h"
#include "data/app_database.h"
#include "data/error_mapper.h"

namespace reference {

void tellError(const db::Error& error) {
    int code = 0;
    QZ_LOCFU_MOD::HandleError(code, error);
}

WriteOutcome runWriteStep(const WriteStep& step) {
    db::Database& d = db::appDb();
    const auto tx = qz_stdfu_mod::BeginWithRetry(d);
    if (!tx->ok()) {
        // A lock held past the bound was told by the wait itself.
        if (tx->error().number != db::ErrRecordLocked) tellError(tx->error());
        return WriteOutcome::Failed;
    }
    db::Error error;
    // The step decides the outcome. A false return with no error is a refusal the step has already
    // reported, so only the rollback is left to do.
    if (!step(d, error)) {
        // Rolled back first, so neither a refusal nor a failure leaves the transaction open.
        tx->rollback();
        if (!error) return WriteOutcome::Refused;
        tellError(error);
        return WriteOutcome::Failed;
    }
    if (!tx->commit()) {
        tellError(tx->error());
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Done;
}

LockOutcome lockForChange(db::Cursor& cursor, const QVariantList& key, const QString& changedMessage) {
    const auto failed = [&] {
        tellError(cursor.error());
        return LockOutcome::Failed;
    };
    if (!cursor.isOpen()) return failed();
    // find stands the cursor on the key and edit locks the row. When either fails, the cursor's
    // error number chooses the outcome.
    if (cursor.find(key) && cursor.edit()) return LockOutcome::Locked;
    switch (cursor.errorNumber()) {
    case db::ErrNone:
    case db::ErrRecordDeleted:
    case db::ErrNoCurrentRecord:
        Msg::box(changedMessage, Msg::OkOnly | Msg::Information);
        return LockOutcome::Changed;
    case db::ErrRecordLocked:
        Msg::box(QStringLiteral("Registro reservado por otro"), Msg::OkOnly | Msg::Exclamation);
        return LockOutcome::Held;
    default:
        return failed();
    }
}

bool updateOrTell(db::Cursor& cursor) {
    if (cursor.update()) return true;
    tellError(cursor.error());
    return false;
}

QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    // Only spaces are stripped, and only from the end: "ab  " gives "ab", while tabs and leading
    // blanks stay.
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

} // namespace reference
