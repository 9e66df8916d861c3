#include "data/write_check.h"

#include "data/app_database.h"
#include "data/database.h"
#include "data/error_mapper.h"

#include <QCoreApplication>
#include <QObject>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace db {

namespace {
std::function<void()>& beforeCheckHook() {
    static std::function<void()> hook;
    return hook;
}
// The check's own wait for another user's lock, between two looks at whether it is to stop.
constexpr int kCheckLockWaitMs = 100;
constexpr auto kCheckRetryPause = std::chrono::milliseconds(50);
// How long a waiting write lets the windows run, and then sleeps, between two looks.
constexpr int kWaitPauseMs = 20;
constexpr auto kWaitSleep = std::chrono::milliseconds(20);
} // namespace

struct WriteCheck::State {
    mutable std::mutex mutex;
    std::condition_variable answered;
    Result result = Result::Running;
    bool stop = false;
    sqlite3* reading = nullptr; // the check's connection while it reads
    std::function<void()> done; // on the owner's thread only
};

WriteCheck::WriteCheck(const QString& path)
    : path_(path), state_(std::make_shared<State>()), receiver_(std::make_unique<QObject>()) {
    thread_ = std::thread([this, hook = beforeCheckHook()] {
        if (hook) hook();
        run(state_, path_);
        // The answer is told on the owner's thread; a receiver gone by then takes nothing.
        if (result() != Result::Running && QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                receiver_.get(),
                [state = state_] {
                    if (auto done = std::move(state->done)) done();
                },
                Qt::QueuedConnection);
        }
    });
}

WriteCheck::~WriteCheck() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stop = true;
        if (state_->reading) sqlite3_interrupt(state_->reading);
    }
    if (thread_.joinable()) thread_.join();
}

void WriteCheck::run(const std::shared_ptr<State>& state, const QString& path) {
    const auto stopped = [&] {
        const std::lock_guard lock(state->mutex);
        return state->stop;
    };
    Result outcome = Result::Running;
    while (outcome == Result::Running && !stopped()) {
        Database d;
        // The file the program has just opened cannot be read: nothing is written to it.
        if (!d.open(path, Database::Mode::ReadOnly)) {
            outcome = Result::Damaged;
            break;
        }
        d.setBusyTimeout(kCheckLockWaitMs);
        {
            const std::lock_guard lock(state->mutex);
            if (state->stop) break;
            state->reading = d.handle();
        }
        bool sound = true;
        Error error;
        {
            Statement check(d, QStringLiteral("PRAGMA integrity_check"));
            while (check.next())
                sound = sound && check.text(0) == QLatin1String("ok");
            error = check.error();
        }
        {
            const std::lock_guard lock(state->mutex);
            state->reading = nullptr;
            if (state->stop) break;
        }
        if (!error)
            outcome = sound ? Result::Sound : Result::Damaged;
        else if (error.number == ErrRecordLocked)
            std::this_thread::sleep_for(kCheckRetryPause); // another user writes: read again
        else
            outcome = Result::Damaged; // the file cannot be read through
    }
    {
        const std::lock_guard lock(state->mutex);
        if (!state->stop) state->result = outcome;
    }
    state->answered.notify_all();
}

WriteCheck::Result WriteCheck::result() const {
    const std::lock_guard lock(state_->mutex);
    return state_->result;
}

WriteCheck::Result WriteCheck::wait(const std::function<void(int ms)>& pause) {
    std::unique_lock lock(state_->mutex);
    while (state_->result == Result::Running) {
        if (pause) {
            lock.unlock();
            pause(kWaitPauseMs);
            lock.lock();
            if (state_->result != Result::Running) break;
        }
        state_->answered.wait_for(lock, kWaitSleep);
    }
    return state_->result;
}

void WriteCheck::whenDone(std::function<void()> done) {
    if (result() != Result::Running) {
        done();
        return;
    }
    state_->done = std::move(done);
}

void WriteCheck::setBeforeCheck(std::function<void()> hook) {
    beforeCheckHook() = std::move(hook);
}

QString damagedNotice(const QString& path) {
    return damagedMessage(path) +
           QStringLiteral(
               "\nSe pueden consultar los datos y restaurar una copia guardada, pero no se grabará "
               "ningún cambio en este archivo.");
}

namespace {
struct CheckGuard {
    std::unique_ptr<WriteCheck> check;
    std::function<void(const QString&)> onDamaged;
    bool told = false;

    void tellOnce() {
        if (told) return;
        told = true;
        if (onDamaged) onDamaged(damagedNotice(check->path()));
    }
};
} // namespace

void guardWritesWithCheck(Database& db, std::function<void(const QString& notice)> onDamaged) {
    auto guard = std::make_shared<CheckGuard>();
    guard->check = std::make_unique<WriteCheck>(db.path());
    guard->onDamaged = std::move(onDamaged);
    guard->check->whenDone([weak = std::weak_ptr<CheckGuard>(guard)] {
        const auto g = weak.lock();
        if (g && g->check->result() == WriteCheck::Result::Damaged) g->tellOnce();
    });
    db.setWriteGate([guard](bool keepInterfaceAlive) -> Error {
        std::function<void(int)> pause;
        if (keepInterfaceAlive) pause = qz_stdfu_mod::lockWaitPause();
        const WriteCheck::Result result = guard->check->wait(pause);
        if (result == WriteCheck::Result::Sound) return {};
        // A write that waited with the windows stopped (the upgrade at start) tells the
        // user itself, and the program ends there.
        if (keepInterfaceAlive)
            guard->tellOnce();
        else
            guard->told = true;
        return {ErrWriteOnDamagedFile, damagedMessage(guard->check->path())};
    });
}

} // namespace db
