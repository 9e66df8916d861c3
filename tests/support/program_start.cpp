/*
 * Starts the program under test: startProgram resets the dispatcher, registers the panels, builds
 * the main window and checks it is active with UNOVAL loaded; StartedProgram::start writes the INI
 * file, fixes the clock and scripts the messages before calling it, and end undoes this in reverse
 * order.
 */
#include "support/program_start.h"

#include "core/clock.h"
#include "core/utilities.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"
#include "ui/runtime/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace support {

std::unique_ptr<MainForm> startProgram(const std::function<void()>& registerPanels,
                                       std::function<void()> ended) {
    QZ_DISP_MOD::resetForTests();
    QZ_DISP_MOD::setShutdownPause(0);
    QZ_DISP_MOD::setEndAction(std::move(ended));
    registerPanels();
    std::unique_ptr<MainForm> main = QZ_DISP_MOD::Main();
    // QVERIFY returns only from this lambda, not from startProgram, so after a failed check the
    // window is still dropped below and nothing half-started is handed back.
    [&] {
        QVERIFY(main);
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QVERIFY(QzPanel::loadedPanel(QStringLiteral("UNOVAL")));
    }();
    if (QTest::currentTestFailed()) main.reset();
    return main;
}

void StartedProgram::start(const std::function<void()>& registerPanels, const QByteArray& moreIni) {
    QFile ini(QDir(program.path()).filePath(QStringLiteral("noval.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[QZFiles]\r\nDataPath=" + QFile::encodeName(notary.filePath(QStringLiteral("datos"))) +
              "\r\n");
    ini.write(moreIni);
    ini.close();
    qz_stdfu_mod::setProgramFolder(program.path());
    Clock::setFixed(QDateTime(QDate(2023, 5, 10), QTime(9, 0)));
    messages = std::make_unique<Msg::Scripted>();
    main = startProgram(registerPanels, [] {});
}

void StartedProgram::end() {
    for (QzPanel* p : QzPanel::loadedPanels())
        p->unloadWithoutQuestion(CloseReason::MainWindow);
    main.reset();
    // Runs the deferred deletions still queued, so objects the unloads scheduled for deletion go
    // before the scripted messages and the fixed clock are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    messages.reset();
    Clock::reset();
}

} // namespace support
