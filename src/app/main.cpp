#include "app_objects.h"

#include "drawing/qzrview.h"
#include "ui/report/askdia2.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/message_window.h"
#include "ui/runtime/spanish_texts.h"
#include "ui/runtime/startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NOVAL"));
    // The standard dialogs speak Spanish, as the program does.
    SpanishTexts::install(app);
    installWindowServices();
    // Reports ask their parameters in the dialog.
    qz_askm_mod::installDialog();
    // Printed documents find their pictures in the pictures folder, and the program's end
    // waits while a preview window is still open.
    QZRView::instance().setPictureResolver(qz_stdfu_mod::ImagePath);
    QZ_DISP_MOD::setViewerAlive([] { return QZRView::instance().IsAlive() > 0; });
    // The main menu, the upgrade, the about windows and the deed list, opened by name.
    AppObjects::registerAtStart();
    auto mainForm = QZ_DISP_MOD::Main();
    if (!mainForm) return 1;
    // The start-up benchmark (bench/startup.cpp) starts the program with this variable:
    // once the main menu is shown the program says so and ends as from its main window.
    if (qEnvironmentVariableIsSet("NOVAL_EXIT_AT_MAIN_MENU")) {
        QTimer::singleShot(0, &app, [] {
            std::fputs("main menu shown\n", stdout);
            std::fflush(stdout);
            QZ_DISP_MOD::setShutdownPause(0);
            QZ_DISP_MOD::ExitOrHelp(0);
        });
    }
    return app.exec();
}
