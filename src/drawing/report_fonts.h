#pragma once
// The faces printed documents and dialogs name, mapped to the free faces installed
// with the program that have the same metrics.

#include <QFont>
#include <QString>

namespace Report {

// The installed family that stands for `name`: FontLookup::family over the installed
// families ("Calibri" gives "Carlito", "Tahoma" and "taho" "Liberation Sans"...; "DejaVu
// Sans" when the stand-in is not installed).
QString fontFamily(const QString& name);

// True when `name` is installed or stands for an installed face (false: the fallback is used).
bool fontAvailable(const QString& name);

// A font of that family at `points` (0 or less: 10 points) with the given styles.
QFont makeFont(const QString& name, double points, bool bold = false, bool italic = false,
               bool underline = false, bool strike = false);

} // namespace Report
