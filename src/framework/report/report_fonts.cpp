/*
 * Turns report font names into installed family names and builds QFonts from them. The installed
 * family list is read once and shared by all three functions.
 */
#include "report_fonts.h"

#include "framework/base/font_faces.h"

#include <QFontDatabase>

namespace Report {

namespace {
const QStringList& installedFamilies() {
    // The list is read on the first call only, so fonts installed afterwards are not seen.
    static const QStringList families = QFontDatabase::families();
    return families;
}
} // namespace

bool fontAvailable(const QString& name) {
    return FontFaces::isInstalled(name, installedFamilies());
}

QString fontFamily(const QString& name) {
    return FontFaces::family(name, installedFamilies());
}

QFont makeFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strike) {
    QFont f(fontFamily(name));
    // A size of 0 or less falls back to 10 points.
    f.setPointSizeF(points > 0 ? points : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    return f;
}

} // namespace Report
