/*
 * Implements the process-wide procedure host: openFile asks the chooser dialog, busy shows or
 * restores the pointer and starts the repaint clock, and progress lets pending non-input events
 * run at most every 10 ms.
 */
#include "ui/runtime/window_host.h"

#include "ui/dialogs/qzcmddlg.h"
#include "ui/runtime/app_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {

class WindowHost : public ProcedureHost {
public:
    std::optional<QString> openFile(const OpenFileQuestion& q) override {
        QString file;
        if (QZCMDDLG_MOD::SelectFile(file, q.folder, q.extension, q.title) != 1) return std::nullopt;
        return file;
    }
    void busy(bool on) override {
        if (on) {
            QZ_DISP_MOD::showHourglass();
            sinceRepaint_.start();
        } else {
            QZ_DISP_MOD::restoreStartupPointer();
        }
    }
    void progress(int, int) override {
        if (!sinceRepaint_.isValid()) sinceRepaint_.start();
        // Calls within 10 ms of the last repaint return at once. At 11 ms the events are processed
        // and the clock starts again.
        if (sinceRepaint_.elapsed() <= 10) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceRepaint_.restart();
    }

private:
    QElapsedTimer sinceRepaint_;
};

} // namespace

ProcedureHost& windowHost() {
    static WindowHost host;
    return host;
}
