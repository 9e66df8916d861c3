/*
 * Decides whether a data folder lies on a network file system and builds the warning the start
 * shows. networkShareNote asks the installed probe, or typeOf when none is set, for the folder's
 * type number and mount name. networkName then matches the number first and the name second. The
 * probe lives in one function-local static shared by setProbe and networkShareNote.
 */
#include "core/file_systems.h"

#include <QFile>
#include <QStorageInfo>

#include <sys/statfs.h>

namespace file_systems {

namespace {

Probe& installedProbe() {
    static Probe probe;
    return probe;
}

} // namespace

// Either source may fail alone: a failed statfs leaves magic 0, and networkName then falls back on
// the name from QStorageInfo. f_type is masked to its low 32 bits, so the comparison with the
// constants holds whatever width and sign it has.
FileSystemType typeOf(const QString& folder) {
    FileSystemType type;
    struct statfs facts {};
    if (statfs(QFile::encodeName(folder).constData(), &facts) == 0)
        type.magic = static_cast<quint64>(static_cast<unsigned long>(facts.f_type)) & 0xFFFFFFFFu;
    type.name = QString::fromLatin1(QStorageInfo(folder).fileSystemType());
    return type;
}

QString networkName(const FileSystemType& type) {
    switch (type.magic) {
    case kNfsMagic:
        return QStringLiteral("NFS");
    case kSmbMagic:
        return QStringLiteral("SMB");
    case kSmb2Magic:
        return QStringLiteral("SMB2");
    case kCifsMagic:
        return QStringLiteral("CIFS");
    default:
        break;
    }
    // A FUSE file system (or a type number not read) tells itself by its name.
    const QString name = type.name.toLower();
    // Tried in this order. For example, magic 0 with the name "nfs4" gives "NFS", and "fuse.sshfs"
    // gives "SSHFS" whatever its type number.
    if (name == QLatin1String("fuse.sshfs") || name == QLatin1String("sshfs")) return QStringLiteral("SSHFS");
    if (name.startsWith(QLatin1String("nfs"))) return QStringLiteral("NFS");
    if (name == QLatin1String("cifs")) return QStringLiteral("CIFS");
    if (name.startsWith(QLatin1String("smb"))) return QStringLiteral("SMB");
    return {};
}

void setProbe(Probe probe) {
    installedProbe() = std::move(probe);
}

QString networkShareNote(const QString& dataFolder) {
    // An empty std::function, whether the default or one set from nullptr, tests false, so typeOf
    // runs.
    const FileSystemType type = installedProbe() ? installedProbe()(dataFolder) : typeOf(dataFolder);
    const QString network = networkName(type);
    if (network.isEmpty()) return {};
    return QStringLiteral(
               "Carpeta de datos en una unidad de red (%1): la base puede dañarse; use un disco local.")
        .arg(network);
}

} // namespace file_systems
