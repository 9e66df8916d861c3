/*
 * Turns a failure into a Spanish phrase for the user. reason(int) maps the system's error number,
 * and reason(file, err) prefers that number, using the file's QFileDevice error kind only when it
 * is 0. The number itself comes from attempt() in the header, taken right after the failing call.
 */
#include "core/file_errors.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace file_errors {

// Disk-full and quota errors share one phrase. An unlisted number gives a generic phrase followed
// by std::strerror's text, decoded from the local 8-bit encoding.
QString reason(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("el disco está lleno: no hay espacio para el archivo");
    case EFBIG:
        return QStringLiteral(
            "no hay espacio para el archivo: supera el tamaño máximo que se permite grabar");
    case EACCES:
    case EPERM:
        return QStringLiteral("no se tiene permiso sobre el archivo o su carpeta");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("el archivo o su carpeta no existen");
    case EISDIR:
        return QStringLiteral("ya existe una carpeta con ese nombre");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre del archivo es demasiado largo");
    default:
        return QStringLiteral("error del sistema (%1)").arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

// A nonzero err always wins over the file's error kind. With 0 the QFileDevice kind decides, and
// any kind not listed here, NoError and WriteError among them, reads as an incomplete write.
QString reason(const QFileDevice& file, int err) {
    if (err != 0) return reason(err);
    switch (file.error()) {
    case QFileDevice::OpenError:
        return QStringLiteral("no se pudo crear el archivo");
    case QFileDevice::ReadError:
        return QStringLiteral("no se pudo leer el archivo");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("no se pudo poner el archivo en su lugar");
    case QFileDevice::PermissionsError:
        return QStringLiteral("no se tiene permiso sobre el archivo");
    case QFileDevice::RemoveError:
        return QStringLiteral("no se pudo reemplazar el archivo anterior");
    default:
        return QStringLiteral("no se pudo escribir el archivo completo");
    }
}

} // namespace file_errors
