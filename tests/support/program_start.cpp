#include "support/program_start.h"

#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"
#include "ui/runtime/startup.h"

#include <QApplication>
#include <QtTest>

namespace support {

std::unique_ptr<MainForm> startProgram(const std::function<void()>& registerPanels,
                                       std::function<void()> ended) {
    QZ_DISP_MOD::resetForTests();
    QZ_DISP_MOD::setShutdownPause(0);
    QZ_DISP_MOD::setEndAction(std::move(ended));
    registerPanels();
    std::unique_ptr<MainForm> main = QZ_DISP_MOD::Main();
    [&] {
        QVERIFY(main);
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QVERIFY(QzPanel::loadedPanel(QStringLiteral("UNOVAL")));
    }();
    if (QTest::currentTestFailed()) main.reset();
    return main;
}

} // namespace support
