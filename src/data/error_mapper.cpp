#include "data/error_mapper.h"

#include "core/messages.h"
#include "data/cursor.h"
#include "data/transaction.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>

namespace QZ_LOCFU_MOD {

namespace {
std::function<void()>& terminateHandler() {
    static std::function<void()> h;
    return h;
}
int g_failuresTold = 0;
} // namespace

int failuresTold() {
    return g_failuresTold;
}

void noteFailureTold() {
    ++g_failuresTold;
}

QString MessageFor(int number, const QString& text) {
    switch (number) {
    case db::ErrNone:
    case db::ErrPathNotFound:
    case db::ErrBadPicture:
        return QString();
    case db::ErrDuplicateKey:
        return QStringLiteral("Ya existe el registro");
    case db::ErrLogFull:
        return QStringLiteral("Transaction Log Is Full, must commit or rollback");
    case db::ErrChangedByOther:
        return QStringLiteral("Los datos fueron modificados por otro usuario. Descarta modificaciones");
    default:
        break;
    }
    if (number >= db::ErrOwnFirst && number <= db::ErrOwnLast) return text;
    // The number as written with a sign position: a blank before 0 or more.
    const QString signed_ = number >= 0 ? QStringLiteral(" %1").arg(number) : QString::number(number);
    return QStringLiteral("Error No. ") + signed_ + QStringLiteral(" : ") + text;
}

int HandleError(int& outCode) {
    const int number = LastErrorNumber;
    const QString text = LastErrorText;
    // The text goes with this call; the number stays for a later call without an error.
    LastErrorText.clear();
    if (number == db::ErrNone) {
        outCode = 0;
        return 0;
    }
    if (number == db::ErrPathNotFound || number == db::ErrBadPicture) {
        outCode = kStepOver;
        return kSteppedSilently;
    }
    outCode = number;
    // A key another user took, or a row another user changed or deleted meanwhile, is no
    // failure that reading again would meet: a reload shows what the other user did.
    if (number != db::ErrDuplicateKey && number != db::ErrChangedByOther && number != db::ErrRecordDeleted)
        noteFailureTold();
    Msg::box(MessageFor(number, text), Msg::OkOnly);
    if (number == db::ErrEndProgram) Terminate();
    return number;
}

int HandleError(int& outCode, int number, const QString& description) {
    if (number != db::ErrNone) {
        LastErrorNumber = number;
        if (LastErrorText.isEmpty()) LastErrorText = description;
    }
    return HandleError(outCode);
}

int HandleError(int& outCode, const db::Error& pending) {
    return HandleError(outCode, pending.number, pending.text);
}

void ShowMessage(const QString& text, int buttons) {
    Msg::box(text, buttons);
}

void BeforeEnd() {}

void Terminate() {
    BeforeEnd();
    if (terminateHandler()) {
        terminateHandler()();
        return;
    }
    std::exit(0);
}

void setTerminateHandler(std::function<void()> handler) {
    terminateHandler() = std::move(handler);
}

} // namespace QZ_LOCFU_MOD

namespace qz_stdfu_mod {

namespace {
int g_limitMs = 30000;
std::function<void(int)> g_pause;
// One try waits this long for the lock on the engine's busy handler, which looks again
// every half millisecond, so the lock is taken in the gap between two transactions of a
// user who writes without pause; between tries the program pauses as it was told (setLockWaitPause).
constexpr int kTryMs = 100;
// The most the program's pause between two tries may take.
constexpr int kPauseMs = 20;
} // namespace

int editRetryLimitMs() {
    return g_limitMs;
}

void setEditRetryLimitMs(int ms) {
    g_limitMs = ms;
}

void setLockWaitPause(std::function<void(int ms)> pause) {
    g_pause = std::move(pause);
}

const std::function<void(int ms)>& lockWaitPause() {
    return g_pause;
}

QString recordHeldMessage() {
    return QStringLiteral("El registro está siendo usado por otro usuario. No se realizaron los cambios. "
                          "Intente nuevamente más tarde.");
}

namespace {

// Runs `attempt` (given the longest it may wait on the engine) until it gets the data
// or fails for another reason than a lock (`locked` tells which), with the interface
// alive between tries; at the bound shows the message and gives up (`told`, when given,
// says whether it did). True when it had to wait at least once.
template <class Attempt, class Locked>
bool retryWhileLocked(db::Database& db, Attempt attempt, Locked locked, bool* told = nullptr) {
    if (told) *told = false;
    bool waited = false;
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const int tryMs = int(std::clamp<qint64>(g_limitMs - elapsed.elapsed(), 0, kTryMs));
        if (attempt(tryMs)) return waited;
        if (!locked()) return waited;
        waited = true;
        if (elapsed.elapsed() >= g_limitMs) {
            QZ_LOCFU_MOD::noteFailureTold();
            Msg::box(recordHeldMessage(), Msg::OkOnly | Msg::Exclamation);
            if (told) *told = true;
            return waited;
        }
        if (g_pause) {
            const db::Database::WaitWithWindows waiting(db);
            g_pause(kPauseMs);
        }
    }
}

} // namespace

bool EditWithRetry(db::Cursor& cursor) {
    return retryWhileLocked(
        cursor.database(), [&](int /*each edit waits for its lock itself*/) { return cursor.edit(); },
        [&] { return cursor.errorNumber() == db::ErrRecordLocked; });
}

std::unique_ptr<db::Transaction> BeginWithRetry(db::Database& db, bool* told) {
    std::unique_ptr<db::Transaction> tx;
    retryWhileLocked(
        db,
        [&](int tryMs) {
            tx.reset(); // a failed start holds nothing
            tx = std::make_unique<db::Transaction>(db, tryMs);
            return tx->ok();
        },
        [&] { return tx->error().number == db::ErrRecordLocked; }, told);
    return tx;
}

} // namespace qz_stdfu_mod
