#pragma once
// TLOCALIDAD, "Localidad": one locality entered ("INS", on the code the caller offers),
// changed ("UPD"), shown ("DSP") or deleted ("DLT"). The code is never typed: its check runs
// when the focus first enters a later field (in "UPD" it fills the screen with the stored
// row), at the latest at the confirm; the postal code, the last field, is checked at every
// confirm. Its rules are reference::LocalityEntry (reference/locality_entry.h); the form
// shows the entry's screen values and hands the user's changes to it.
//
//     TLOCALIDAD::QZObjDsp(mode, code);
//
// Modal; mode and code come back as passed.

#include "reference/locality_entry.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/panel.h"

#include <QString>
#include <memory>

class TLOCALIDAD : public QzPanelOf<TLOCALIDAD, QString, qint16> {
public:
    TLOCALIDAD();
    ~TLOCALIDAD() override;
    // Command 7 ("Confirmar") confirms as Btn_enter does; every other command does nothing.
    CommandResult QZMoveMnu(int command) override;
    const reference::LocalityEntry* entry() const { return entry_.get(); }

protected:
    void afterLoad() override;
    void startEvent() override;
    void activateEvent() override; // the mode word itself ("INS", "UPD") in the status bar
    void exitEvent() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();      // Btn_enter (run under the handler guard)
    void fieldEntered(); // the focus enters the province, the name or the postal code
    bool isEntryField(const QObject* w) const;
    void showMode();

    std::unique_ptr<reference::LocalityEntry> entry_;
    reference::Locality blank_; // shown before the start
    BindingSection<reference::Locality> fields_;
};
