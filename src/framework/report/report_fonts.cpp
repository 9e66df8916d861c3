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

const QHash<QString, QString>& substitutes() {
    static const QHash<QString, QString> table = {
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
    return table;
}

// The face that stands for `name`, installed or not.
QString substitute(const QString& name) {
    return substitutes().value(name.trimmed().toLower(), name.trimmed());
}
} // namespace

bool fontAvailable(const QString& name) {
    const QString wanted = substitute(name);
    return !wanted.isEmpty() && installed(wanted);
}

QString fontFamily(const QString& name) {
    return fontAvailable(name) ? substitute(name) : kFallback;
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
