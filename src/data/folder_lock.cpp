#include "data/folder_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {
constexpr int kInUseByte = 0;
constexpr int kCreatingByte = 1;
constexpr auto kLockPollStep = std::chrono::milliseconds(10);
} // namespace

FolderLock::FolderLock(const QString& dataFile) {
    const QFileInfo data(dataFile);
    const QByteArray path = QFile::encodeName(data.dir().filePath(QString::fromLatin1(kLockFileName)));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        // A new lock file is as open to the other users of the folder as the database is.
        struct stat st {};
        if (::stat(QFile::encodeName(data.absoluteFilePath()).constData(), &st) == 0)
            ::fchmod(fd_, st.st_mode & 0666);
    } else if (errno == EEXIST) {
        fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    }
    usable_ = fd_ >= 0;
}

FolderLock::~FolderLock() {
    // Closing the holder's one description ends its locks.
    if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::set(int byte, Kind kind) {
    if (!usable_) return true;
    struct flock fl {};
    fl.l_type = kind == Kind::Shared ? F_RDLCK : kind == Kind::Exclusive ? F_WRLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) return false;
    // No locks on this file system (or none of this kind): the instances cannot see each
    // other here, and nothing waits for what cannot be taken.
    usable_ = false;
    return true;
}

bool FolderLock::waitFor(int byte, Kind kind, int waitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!set(byte, kind)) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kLockPollStep);
    }
    return true;
}

bool FolderLock::holdShared(int waitMs) {
    return waitFor(kInUseByte, Kind::Shared, waitMs);
}

bool FolderLock::holdExclusive() {
    // The change of a held lock is one step: refused, the lock held before stays.
    return set(kInUseByte, Kind::Exclusive);
}

void FolderLock::release() {
    set(kInUseByte, Kind::None);
}

bool FolderLock::lockCreation(int waitMs) {
    return waitFor(kCreatingByte, Kind::Exclusive, waitMs);
}

void FolderLock::unlockCreation() {
    set(kCreatingByte, Kind::None);
}

} // namespace db
