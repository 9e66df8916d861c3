/*
 * Values become SQL literal text here. BindParameter puts one value in place of the first "?", and
 * SqlValueList joins many values behind one form chosen by the first value. Both double single
 * quotes in text and write dates between # signs.
 */
#include "data/sql_literals.h"

#include <cmath>
#include <limits>

namespace qz_stdfu_mod {

namespace {

// For example, it's becomes 'it''s'.
QString quotedText(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString dateLiteral(const QzDate& d, const QString& picture) {
    return QLatin1Char('#') + d.date().toString(picture) + QLatin1Char('#');
}

qint32 roundedInt32(double x) {
    const double r = std::nearbyint(x); // half to even, as the whole-number conversion does
    // Values beyond the 32-bit range are clamped, not wrapped: 3e9 gives 2147483647.
    if (r > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (r < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return qint32(r);
}

double numberOf(const QzValue& v) {
    if (v.isNumber()) return v.number();
    if (v.isMoney()) return v.money().toDouble();
    // True counts as -1.
    if (v.isBool()) return v.boolean() ? -1 : 0;
    // The text " 12.5 " gives 12.5; text that is not a number gives 0.
    if (v.isText()) return v.text().trimmed().toDouble();
    return 0;
}

} // namespace

QString BindParameter(const QString& sql, const QzValue& value) {
    const qsizetype at = sql.indexOf(QLatin1Char('?'));
    if (at < 0) return sql;
    QString literal;
    if (value.isNumber() || value.isMoney())
        literal = value.toText();
    else if (value.isDate())
        literal = dateLiteral(value.date(), QStringLiteral("MM/dd/yyyy"));
    else
        literal = quotedText(value.toText());
    // With "a = ?" and the text O'Hara, the result is a = 'O''Hara'.
    return sql.left(at) + literal + sql.mid(at + 1);
}

QString SqlValueList(const std::vector<QzValue>& values, const QString& prefix, const QString& suffix) {
    if (values.empty()) return prefix + suffix;
    const QzValue& first = values.front();
    QStringList parts;
    for (const QzValue& v : values) {
        // The form comes from the first value only. After a number, the text "7" gives 7; after a
        // date, a value that is not a date gives an empty QzDate formatted.
        if (first.isNumber() || first.isMoney())
            parts << QString::number(roundedInt32(numberOf(v)));
        else if (first.isDate())
            parts << dateLiteral(v.isDate() ? v.date() : QzDate(), QStringLiteral("MM/dd/yy"));
        else if (first.isText())
            parts << quotedText(v.toText());
        else
            return prefix + suffix;
    }
    // The parts built so far are only used when the loop ends without returning early.
    return prefix + parts.join(QStringLiteral(", ")) + suffix;
}

} // namespace qz_stdfu_mod
