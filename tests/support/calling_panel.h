#pragma once
// A panel that calls another, for the tests of pickers: WCALLER is open (not modal) with
// one button; clicking it runs `call` as a panel's action runs a modal panel (the caller
// waits, disabled, until the called panel closes).
//
//   support::WCALLER::QZObjDsp();
//   support::WCALLER::call = [&] { QZ_DISP_MOD::callEntry("WPADRON", number, option); };
//   const auto picked = support::drive::whenOpen("WPADRON", [&](QzPanel& p) { ... act on it ... });
//   support::WCALLER::press();   // returns when the picker has closed
//   QVERIFY(*picked);

#include "ui/runtime/panel.h"

#include <QAbstractButton>
#include <functional>

namespace support {

class WCALLER : public QzPanelOf<WCALLER> {
public:
    static inline std::function<void()> call;

    WCALLER()
        : QzPanelOf(PanelSetup{.name = "WCALLER",
                               .mode = CallMode::NonModal,
                               .width = 3000,
                               .height = 1500,
                               .controls = {ctl::button("Btn_call", {120, 120, 900, 400}, "Llama")}}) {}

    static WCALLER* instance() {
        return static_cast<WCALLER*>(QzPanel::loadedPanel(QStringLiteral("WCALLER")));
    }
    // Clicks the button; returns once the called panel has closed.
    static void press() {
        if (WCALLER* p = instance()) p->control<QAbstractButton>(QStringLiteral("Btn_call"))->click();
    }

protected:
    void afterLoad() override {
        onClick(QStringLiteral("Btn_call"), [this] {
            callPanel([] {
                if (call) call();
            });
        });
    }
};

} // namespace support
