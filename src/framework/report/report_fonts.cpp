#include "report_fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace Report {

namespace {
const QString kFallback = QStringLiteral("DejaVu Sans");

bool installed(const QString& family) {
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}
} // namespace

QString fontFamily(const QString& name) {
    static const QHash<QString, QString> substitutes = {
        {"calibri", "Carlito"},
        {"arial", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},
        {"taho", "Liberation Sans"}, // a short form some documents carry
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"times new roman", "Liberation Serif"},
    };
    const QString key = name.trimmed().toLower();
    const QString wanted = substitutes.value(key, name.trimmed());
    if (!wanted.isEmpty() && installed(wanted)) return wanted;
    return kFallback;
}

QFont makeFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strike) {
    QFont f(fontFamily(name));
    f.setPointSizeF(points > 0 ? points : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    return f;
}

} // namespace Report
