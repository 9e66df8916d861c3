#pragma once
// Whether a folder lies on a network file system. The database's locking rests on the file
// system's locks, which network file systems (NFS, SMB, CIFS, SSHFS) do not keep reliably:
// two workstations writing one database there can damage it. The data folder belongs on a
// local disk, where several users share it on one machine.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace file_systems {

// What the system says of the file system a folder lies on: its type number (statfs's
// f_type; 0 when it could not be read) and the type's name in the mount table ("ext4",
// "nfs4", "fuse.sshfs"; empty when unknown).
struct FileSystemType {
    quint64 magic = 0;
    QString name;
};

// Type numbers of the network file systems, as the system gives them.
inline constexpr quint64 kNfsMagic = 0x6969;
inline constexpr quint64 kSmbMagic = 0x517B;
inline constexpr quint64 kSmb2Magic = 0xFE534D42;
inline constexpr quint64 kCifsMagic = 0xFF534D42;
inline constexpr quint64 kFuseMagic = 0x65735546; // any FUSE file system: its name tells which

// The file system of `folder` as the system reports it.
FileSystemType typeOf(const QString& folder);

// The name of the network file system `type` is ("NFS", "SMB", "SMB2", "CIFS", "SSHFS");
// empty for a local one.
QString networkName(const FileSystemType& type);

// The check the start makes: typeOf unless a test gave its own (nullptr: typeOf again).
using Probe = std::function<FileSystemType(const QString& folder)>;
void setProbe(Probe probe);

// The note the start shows when `dataFolder` lies on a network file system; empty otherwise.
QString networkShareNote(const QString& dataFolder);

} // namespace file_systems
