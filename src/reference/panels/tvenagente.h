#pragma once
// TVENAGENTE, "Vencimiento de Presentaciones": one row of VENAGENTE by its key (year,
// month, due day), shown with its period text; the user types its due date (or picks it
// in the calendar with the right mouse button) and confirms. A key the table holds is
// changed, any other key is added. The default menu moves through the table (commands 0
// to 3), picks a key in the due-date picker WQZ00J0 (5) and deletes the row shown (6).
// Modal; the three arguments come back unchanged. A table it cannot read is told, and
// nothing is decided from it: at the start the form closes; a due-day check stays pending.
//
//     TVENAGENTE::QZObjDsp(year, month, day);
//
// The rules are reference::DueDateEntry (due_date_entry.h); this is its window.

#include "reference/due_date_entry.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/panel.h"

#include <memory>

class QLineEdit;

class TVENAGENTE : public QzPanelOf<TVENAGENTE, qint16, qint16, qint16> {
public:
    TVENAGENTE();
    ~TVENAGENTE() override;

    const reference::DueDateEntry& entry() const { return *entry_; }

    // The standard commands of the default menu: 0-3 moves, 5 the picker, 6 delete,
    // 7 confirm; 4 does nothing.
    CommandResult QZMoveMnu(int command) override;

protected:
    void afterLoad() override;
    void startEvent() override;    // UP0C19: the form on the first row, then the key
    void activateEvent() override; // the mode word itself ("UPD", "INS") in the status bar
    void Form_KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void displayStep() override;        // the due date as the entry shows it
    void ReadChangedControl() override; // the due date typed, read back by the entry

private:
    void dueDateEntered();  // the focus enters the due date: the due-day check
    void confirm();         // Grabo, command 7 (PR0C19), with the due-date check
    void deleteRow();       // command 6
    void move(int command); // commands 0-3
    void pickKey();         // command 5: WQZ00J0
    void afterWrite(reference::DueDateEntry::Next next);
    void showMode();

    std::unique_ptr<reference::DueDateEntry> entry_;
    reference::DueDateRow blank_; // shown before the start
    // The text is shown only (a read-only field); the key is shown.
    BindingSection<reference::DueDateRow> fields_;
    QLineEdit* dueDate_ = nullptr;
    QString shownDueDate_; // the due date's text as shown last
    // The last due-day check could not read the table (told): the focus coming back from
    // that message does not read again; the next entry by the user, or the confirm, does.
    bool checkUnread_ = false;
};
