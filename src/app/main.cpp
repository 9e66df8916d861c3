#include "framework/runtime/main_form.h"
#include "framework/runtime/message_window.h"
#include "framework/runtime/startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NOVAL"));
    installWindowServices();
    auto mainForm = QZ_DISP_MOD::Main();
    if (!mainForm) return 1;
    return app.exec();
}
