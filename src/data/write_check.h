#pragma once
// The full integrity check that the application database gets before the first write of
// a session. The check at start reads only what every start reads (checkAtStart), so a
// large file opens at once; a damaged page elsewhere would go unseen, and a write over it
// could report success and add to the damage. So the whole file is checked from the
// start, on a connection and a thread of its own, while the user begins to work; the
// first write waits for its answer, and on a damaged file every write is refused.
//
//   db::guardWritesWithCheck(db, [](const QString& m) { Msg::box(m, Msg::Critical); });
//
// Reading goes on as before, and so does a restore (which replaces the file).

#include <QString>

#include <functional>
#include <memory>
#include <thread>

class QObject;

namespace db {

class Database;

// SQLite's full integrity check of the file at `path` (every page and record, every index
// against its table), run on a connection and a thread of its own from the moment the
// object is made. Made and used on one thread (the interface's).
class WriteCheck {
public:
    enum class Result { Running, Sound, Damaged };

    explicit WriteCheck(const QString& path);
    // A check still running is interrupted, and its thread ended, before this returns.
    ~WriteCheck();
    WriteCheck(const WriteCheck&) = delete;
    WriteCheck& operator=(const WriteCheck&) = delete;

    const QString& path() const { return path_; }
    Result result() const;
    // Waits for the answer: `pause(ms)` runs between two looks when given (the program's
    // windows stay alive), else the wait blocks.
    Result wait(const std::function<void(int ms)>& pause);
    // Runs `done` on this object's thread, through its event loop, once the check has
    // answered (at once when it has).
    void whenDone(std::function<void()> done);

    // Runs on the check's thread before it reads the file (tests hold the check there);
    // nullptr: none.
    static void setBeforeCheck(std::function<void()> hook);

private:
    struct State;
    static void run(const std::shared_ptr<State>& state, const QString& path);

    QString path_;
    std::shared_ptr<State> state_;
    std::unique_ptr<QObject> receiver_; // where the answer is told, on this object's thread
    std::thread thread_;
};

// Starts the full check of the file of `db` and makes every write on `db` wait for it
// (Database::setWriteGate): a write waits until the check has answered, the windows alive
// meanwhile as during a wait for another user's lock; on a damaged file it is refused with
// ErrWriteOnDamagedFile and damagedMessage(). `onDamaged` runs once, on this thread, with
// the notice for the user, as soon as the check finds the file damaged: before the refused
// write, or on its own through the event loop when no write is waiting; not at all when
// the first write refused waited with the windows stopped (the upgrade at start, whose
// failure is told as such).
void guardWritesWithCheck(Database& db, std::function<void(const QString& notice)> onDamaged);

// The notice of a file the check found damaged: damagedMessage() and what the user can
// still do.
QString damagedNotice(const QString& path);

} // namespace db
