/*
 * Forwards family and availability questions to FontLookup, and builds styled QFonts on the family
 * it resolves.
 */
#include "drawing/report_fonts.h"

#include "drawing/font_lookup.h"

namespace Report {

bool fontAvailable(const QString& name) {
    return FontLookup::available(name);
}

QString fontFamily(const QString& name) {
    return FontLookup::family(name);
}

QFont makeFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strike) {
    QFont f(fontFamily(name));
    // Zero, negative and NaN sizes all fall back to 10 points, because the comparison is false for
    // each.
    f.setPointSizeF(points > 0 ? points : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    return f;
}

} // namespace Report
