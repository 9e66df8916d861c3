/*
 * Sets up and tears down the per-test state of panel tests around one main window kept for the
 * whole run.
 */
#include "support/panel_bench.h"

#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"

#include <QApplication>
#include <QtTest>

namespace support {

PanelBench::PanelBench() = default;

PanelBench::~PanelBench() {
    end();
}

bool PanelBench::begin() {
    // Made by the first begin() only; later tests reuse the same window.
    if (!main_) main_ = std::make_unique<MainForm>();
    QZ_DISP_MOD::resetForTests();
    QZ_DISP_MOD::setEndAction([] {});
    QZ_DISP_MOD::AddOpenPanel(+1); // the main menu stays open
    data_ = std::make_unique<TempDataFolder>();
    msgs_ = std::make_unique<Msg::Scripted>();
    main_->resize(1000, 700);
    main_->show();
    QApplication::setActiveWindow(main_.get());
    return data_->ok() && QTest::qWaitForWindowActive(main_.get());
}

void PanelBench::end() {
    for (QzPanel* p : QzPanel::loadedPanels())
        p->unloadWithoutQuestion(CloseReason::MainWindow);
    // Deferred deletes are run here, so unloaded panels go before the messages and data folder are
    // reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    msgs_.reset();
    data_.reset();
}

} // namespace support
