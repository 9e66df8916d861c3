/*
 * Maps the face names documents carry to the installed faces that stand in for them. It also picks
 * the face to use from a caller-given list of installed families. isInstalled and family both go
 * through standIn, so one table decides both.
 */
#include "core/font_faces.h"

#include <QHash>

namespace FontFaces {

QString standIn(const QString& name) {
    static const QHash<QString, QString> table = {
        {QStringLiteral("calibri"), QStringLiteral("Carlito")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("taho"), QStringLiteral("Liberation Sans")}, // a short form some documents carry
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
    };
    // The lookup uses the trimmed, lower-cased name, but an unknown name comes back trimmed in its
    // own case. " Arial " gives "Liberation Sans"; " Foo " gives "Foo".
    const QString trimmed = name.trimmed();
    return table.value(trimmed.toLower(), trimmed);
}

bool isInstalled(const QString& name, const QStringList& installed) {
    const QString wanted = standIn(name);
    // A blank name trims to empty and never counts as installed, so family gives the fallback for
    // it.
    return !wanted.isEmpty() && installed.contains(wanted, Qt::CaseInsensitive);
}

QString family(const QString& name, const QStringList& installed) {
    return isInstalled(name, installed) ? standIn(name) : kFallback;
}

} // namespace FontFaces
