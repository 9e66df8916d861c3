#include "data/error_mapper.h"

#include "data/cursor.h"
#include "framework/base/messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>

namespace QZ_LOCFU_MOD {

namespace {
std::function<void()>& terminateHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

QString MessageFor(int number, const QString& text) {
    switch (number) {
    case 0:
    case 76:
    case 481:
        return QString();
    case 3022:
        return QStringLiteral("Ya existe el registro");
    case 2004:
        return QStringLiteral("Transaction Log Is Full, must commit or rollback");
    case 3197:
        return QStringLiteral("Los datos fueron modificados por otro usuario. Descarta modificaciones");
    default:
        break;
    }
    if (number >= 1001 && number <= 1200) return text;
    // The number as written with a sign position: a blank before 0 or more.
    const QString signed_ = number >= 0 ? QStringLiteral(" %1").arg(number) : QString::number(number);
    return QStringLiteral("Error No. ") + signed_ + QStringLiteral(" : ") + text;
}

int HandleError(int& outCode) {
    const int number = LastErrorNumber;
    const QString text = LastErrorText;
    // Handled once: a later call with no new error shows nothing.
    LastErrorNumber = 0;
    LastErrorText.clear();
    if (number == 0) {
        outCode = 0;
        return 0;
    }
    if (number == 76 || number == 481) {
        outCode = kStepOver;
        return kSteppedSilently;
    }
    outCode = number;
    Msg::box(MessageFor(number, text), Msg::OkOnly);
    if (number == 1060) Terminate();
    return number;
}

int HandleError(int& outCode, int number, const QString& description) {
    if (number != 0) {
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
constexpr int kPauseMs = 1000; // between two tries
} // namespace

int editRetryLimitMs() {
    return g_limitMs;
}

void setEditRetryLimitMs(int ms) {
    g_limitMs = ms;
}

QString recordHeldMessage() {
    return QStringLiteral("El registro está siendo usado por otro usuario. No se realizaron los cambios. "
                          "Intente nuevamente más tarde.");
}

namespace {

// Runs `attempt` until it gets the data or fails for another reason than a lock
// (`locked` tells which), waiting between tries with the interface alive; at the
// bound shows the message and gives up. True when it had to wait at least once.
template <class Attempt, class Locked> bool retryWhileLocked(Attempt attempt, Locked locked) {
    bool waited = false;
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        if (attempt()) return waited;
        if (!locked()) return waited;
        if (elapsed.elapsed() >= g_limitMs) {
            Msg::box(recordHeldMessage(), Msg::OkOnly | Msg::Exclamation);
            return waited;
        }
        // Wait with the interface alive, never past the bound.
        const qint64 until = std::min<qint64>(elapsed.elapsed() + kPauseMs, g_limitMs);
        while (elapsed.elapsed() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        waited = true;
    }
}

} // namespace

bool EditWithRetry(db::Cursor& cursor) {
    return retryWhileLocked([&] { return cursor.edit(); },
                            [&] { return cursor.errorNumber() == db::ErrRecordLocked; });
}

std::unique_ptr<db::Transaction> BeginWithRetry(db::Database& db) {
    std::unique_ptr<db::Transaction> tx;
    retryWhileLocked(
        [&] {
            tx.reset(); // a failed start holds nothing
            tx = std::make_unique<db::Transaction>(db, 0);
            return tx->ok();
        },
        [&] { return tx->error().number == db::ErrRecordLocked; });
    return tx;
}

} // namespace qz_stdfu_mod
