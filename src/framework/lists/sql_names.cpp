/*
 * Quotes identifiers by doubling inner double quotes, and accepts only names of ASCII letters,
 * digits, underscores and blanks that start with a letter or underscore.
 */
#include "framework/lists/sql_names.h"

#include <QRegularExpression>

namespace sqlnames {

QString quote(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool plain(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    return re.match(name).hasMatch();
}

} // namespace sqlnames
