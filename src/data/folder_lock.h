#pragma once
// The locks that the program's instances hold on one data folder, so that they know of
// each other across processes:
//
// - "in use": every instance holds it shared for as long as it has the folder's database
//   open; a restore takes it exclusively, which it gets only while no other instance has
//   the database open, and holds it while it replaces the file.
// - "creating": the start that finds no database holds it exclusively while it looks
//   again and creates the file, so a second start at the same moment waits for the first
//   one's file and then opens it, instead of making one of its own.
//
// Both are byte-range locks of one hidden file in the folder (kLockFileName), taken as
// open-file-description locks: each FolderLock object is a holder of its own, also two of
// one process, and a lock ends with its holder or its process, never by another file of
// the process being closed. The file holds nothing and is never removed (removing it would
// let two holders lock two different files). On a file system that keeps no locks (some
// network shares) the locks cannot be taken: usable() is false, and the instances then do
// not see each other, as they did not before.

#include <QString>

namespace db {

class FolderLock {
public:
    // The hidden file of the locks in the data folder.
    static constexpr const char* kLockFileName = ".noval.lock";

    // Opens (creating when missing) the lock file of the folder that holds `dataFile`.
    // No lock is held yet.
    explicit FolderLock(const QString& dataFile);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when the file could not be opened or the file system keeps no locks.
    bool usable() const { return usable_; }

    // "in use", shared: waits up to `waitMs` while a restore holds it. False at the bound,
    // when another holder still has it exclusively (true when the lock is not usable).
    bool holdShared(int waitMs);
    // "in use", exclusive, without waiting: false while another holder has it, shared or
    // exclusive; what this holder held before is then kept.
    bool holdExclusive();
    // Lets "in use" go.
    void release();

    // "creating", exclusive: waits up to `waitMs` while another start creates the file.
    bool lockCreation(int waitMs);
    void unlockCreation();

private:
    enum class Kind { Shared, Exclusive, None };
    // Sets the lock of `byte` to `kind`, without waiting; true when it was granted.
    bool set(int byte, Kind kind);
    bool waitFor(int byte, Kind kind, int waitMs);

    int fd_ = -1;
    bool usable_ = false;
};

} // namespace db
