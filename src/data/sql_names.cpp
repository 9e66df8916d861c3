/*
 * Names are quoted through db::quoteName, and whole names are matched against one pattern compiled
 * once as a function-local static.
 */
#include "data/sql_names.h"

#include "data/database.h"

#include <QRegularExpression>

namespace sqlnames {

QString quote(const QString& name) {
    return db::quoteName(name);
}

bool plain(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    return re.match(name).hasMatch();
}

} // namespace sqlnames
