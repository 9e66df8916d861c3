#include "ui/runtime/startup.h"

#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"

#include "core/file_systems.h"
#include "core/messages.h"
#include "data/app_database.h"
#include "data/work_database.h"
#include "drawing/font_lookup.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>

namespace QZ_DISP_MOD {
namespace {

// The application database of the data folder, opened (or first created) by the data
// layer and closed by the shutdown.
QString openAppDatabase(const QString& folder) {
    QString message;
    if (!db::startAppDatabase(folder, message)) return message;
    onShutdown([] { db::closeAppDatabase(); });
    // Then the temporary work database of the lists is closed and its file deleted.
    onShutdown([] { qz_stdfu_mod::TempDatabase(0); });
    return {};
}

DatabaseOpener& opener() {
    static DatabaseOpener open = openAppDatabase;
    return open;
}

} // namespace

void setDatabaseOpener(DatabaseOpener open) {
    opener() = std::move(open);
}

QString checkDataFolder(const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QDir().mkpath(folder)) return QStringLiteral("No se puede crear la carpeta de datos %1").arg(shown);
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("noval_XXXXXX.tmp")));
    if (!probe.open() || probe.write("x", 1) != 1)
        return QStringLiteral("No se puede escribir en la carpeta de datos %1").arg(shown);
    return {};
}

std::unique_ptr<MainForm> Main() {
    const QString folder = qz_stdfu_mod::programFolder();
    setDataPath(qz_stdfu_mod::ReadIniPath(folder, QStringLiteral("DataPath")));
    setGraphPath(qz_stdfu_mod::ReadIniPath(folder, QStringLiteral("GraphPath")));
    showHourglass();

    // Without a usable data folder and database no panel can work: say so and end.
    QString problem = checkDataFolder(dataPath());
    if (problem.isEmpty() && opener()) problem = opener()(dataPath());
    if (!problem.isEmpty()) {
        restoreStartupPointer();
        Msg::box(problem + QStringLiteral("\nEl programa termina."), Msg::OkOnly | Msg::Critical);
        return nullptr;
    }

    auto main = std::make_unique<MainForm>();
    // What the user should know of this machine, said once, where it stays in sight: the
    // data at risk first.
    QStringList notes;
    for (const QString& note :
         {file_systems::networkShareNote(QDir::cleanPath(dataPath())), FontLookup::missingFacesNote()})
        if (!note.isEmpty()) notes << note;
    main->setStartNote(notes.join(QLatin1Char(' ')));
    // Maximised; the screen's working area also where no window manager maximises.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    if (isRegistered(QStringLiteral("UNOVAL"))) {
        // The count brackets the main menu's call, so that a menu that closes during its
        // own start ends the program only after the call returned.
        AddOpenPanel(+1);
        CallObject(QStringLiteral("UNOVAL"));
        AddOpenPanel(-1);
    } else {
        restoreStartupPointer();
    }
    return main;
}

} // namespace QZ_DISP_MOD
