/*
 * Installs Qt's Spanish qtbase translation from the Qt installation's translations folder into the
 * application.
 */
#include "ui/runtime/spanish_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace SpanishTexts {

bool install(QCoreApplication& app) {
    auto* translator = new QTranslator(&app); // lives as long as the program
    if (!translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // When the file does not load, the translator is deleted and nothing is installed.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace SpanishTexts
