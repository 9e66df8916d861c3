/*
 * Writes rows into the reference tables and Windows-1252 import files for tests: each insert opens
 * a cursor on its table and index, adds a new row, sets its fields by column name and hands the
 * cursor to finish, which commits it and logs a warning on failure.
 */
#include "support/reference_rows.h"

#include "data/cursor.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QtDebug>

namespace support {

namespace {
// Shared by every insert: true when update stores the new row; otherwise it logs `what` with the
// cursor's error text and gives false, so the test must check the result.
bool finish(db::Cursor& c, const char* what) {
    if (c.update()) return true;
    qWarning() << "could not insert" << what << c.errorText();
    return false;
}
} // namespace

bool insertHoliday(db::Database& db, const QDate& day, const QString& description) {
    db::Cursor c(db, QStringLiteral("FERIADO"), QStringLiteral("IFERIADO"));
    c.addNew();
    c.set(QStringLiteral("FeriadoFecha"), QzDate::fromQDate(day));
    c.set(QStringLiteral("FeriadoDesc"), description);
    return finish(c, "holiday");
}

bool insertDueDate(db::Database& db, const DueDate& d) {
    db::Cursor c(db, QStringLiteral("VENAGENTE"), QStringLiteral("IVENAGENTE"));
    c.addNew();
    c.set(QStringLiteral("VenAno"), d.venAno);
    c.set(QStringLiteral("VenMes"), d.venMes);
    c.set(QStringLiteral("VenDia"), d.venDia);
    c.set(QStringLiteral("VenFecha"), d.venFecha);
    c.set(QStringLiteral("VenDesc"), d.venDesc);
    return finish(c, "due date");
}

bool insertLocality(db::Database& db, const Locality& l) {
    db::Cursor c(db, QStringLiteral("LOCALIDAD"), QStringLiteral("ILOCALIDAD"));
    c.addNew();
    c.set(QStringLiteral("LocCod"), l.locCod);
    c.set(QStringLiteral("LocProv"), l.locProv);
    c.set(QStringLiteral("LocDes"), l.locDes);
    c.set(QStringLiteral("LocPos"), l.locPos);
    return finish(c, "locality");
}

QString writeTextFile(const QString& folder, const QString& name, const QStringList& lines) {
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    // A file that cannot be opened only logs a warning; its path still comes back, so a caller
    // sees the failure only by checking the file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "could not write" << path;
        return path;
    }
    // Each line gets CR LF appended before it is encoded; an empty list leaves an empty, truncated
    // file.
    QStringEncoder encode("windows-1252");
    for (const QString& line : lines)
        f.write(encode(line + QStringLiteral("\r\n")));
    return path;
}

} // namespace support
