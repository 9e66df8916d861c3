#pragma once
// Why a file could not be written, read, renamed or removed, told in Spanish as the user
// understands it (the disk full, no permission, the folder missing), for the messages of
// the files the program writes. The system's error number is noted right after the call
// that failed: Qt's own text of a short write is "Unknown error".

#include <QString>

#include <cerrno>

class QFileDevice;

namespace file_errors {

// The reason for the system's error number `err` (errno), as a phrase that follows a
// colon: "el disco está lleno: no hay espacio para el archivo". Unknown numbers give the
// system's own text after a Spanish phrase.
QString reason(int err);

// The reason of the failure of `file`: `err` when the system gave one (not 0), else what
// the file's error kind says.
QString reason(const QFileDevice& file, int err);

// Runs `call`, which returns true when it succeeded; on failure the system's error number
// it left is kept in `err`. Returns what `call` returned.
template <class Call> bool attempt(int& err, const Call& call) {
    errno = 0;
    const bool ok = call();
    if (!ok) err = errno;
    return ok;
}

} // namespace file_errors
