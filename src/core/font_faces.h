#pragma once
// The faces that forms and printed documents name, and the free faces installed with the
// program that stand for them (same metrics). No font database is read here: callers pass
// the families installed, so this stays free of the windowing libraries.

#include <QString>
#include <QStringList>

namespace FontFaces {

// The face that stands for `name`: "Calibri" gives "Carlito"; "Arial", "Tahoma" (also its
// short form "taho"), "MS Sans Serif" and "Microsoft Sans Serif" give "Liberation Sans";
// "Courier New" and "Courier" give "Liberation Mono"; "Times New Roman" gives
// "Liberation Serif" (any letter case). Any other name comes back trimmed.
QString standIn(const QString& name);

// The face used when the wanted one is not installed.
inline const QString kFallback = QStringLiteral("DejaVu Sans");

// True when the stand-in of `name` is among `installed` (any letter case).
bool isInstalled(const QString& name, const QStringList& installed);

// The stand-in of `name` when it is installed, otherwise the fallback.
QString family(const QString& name, const QStringList& installed);

} // namespace FontFaces
