#pragma once
// The rules of the due-date form (TVENAGENTE) without its window: one row of VENAGENTE
// shown by its key (year, month, due day), its due date typed by the user; the due-day
// check choosing between adding and changing the row, the due-date check, the confirm
// with the changed-record check, the delete, and the moves through the table.
//
// The form holds one DueDateEntry from its start to its unload:
//
//   reference::DueDateEntry entry(year, month, day);  // start(): the key's row, or empty
//   focus enters the due date:  checkKey()            // mode "UPD" or "INS", the row shown
//   due date left (calendar):   readDueDate(text)     // read back, nothing told
//   Grabar or command 7:        checkDueDate(),       // the last field: at every confirm,
//                               then confirm()        // "Fecha inválida"; Close after a write
//   command 6:                  deleteRow()
//   commands 0-3, 5:            move(...), standOnOrAfter(picked key)
//
// Key 0/0/0 (the due-date panel had no row) is never added: the confirm refuses it.

#include "core/qzdate.h"
#include "data/cursor.h"
#include "data/write_step.h"
#include "reference/calendar_store.h"

#include <QString>
#include <QtGlobal>

namespace reference {

class DueDateEntry {
public:
    enum class Next { Stay, Close };
    enum class Move { Previous = 0, Next = 1, First = 2, Last = 3 };

    // The start routine: shows the row of the given key (mode "UPD"), or, when the table
    // has no row of that key, empty fields in mode "INS". The due-day check still runs as
    // the focus moves on (and reads the row again). A table that cannot be read is told
    // through the error mapper (unread(): the form closes).
    DueDateEntry(qint16 year, qint16 month, qint16 day);
    bool unread() const { return unread_; }

    QString mode() const { return mode_; } // "UPD", "INS" or "DLT"
    const DueDateRow& screen() const { return screen_; }
    // The same, for the form's fields to show and read back.
    DueDateRow& screen() { return screen_; }
    // The due date as the form shows it: "dd/mm/yyyy", empty for the empty date; a text
    // the date reader refused, as typed, until a row replaces it.
    QString dueDateText() const;
    // True while the due-day check has to run (again) before a confirm.
    bool keyCheckPending() const { return !keyChecked_; }

    // Field 3, the due day: reads the row of the key on the screen. Found: mode "UPD" and
    // the row on the screen; otherwise mode "INS", an empty due date and text; true either
    // way. A table that cannot be read is told and changes nothing: false, the check still
    // pending (a confirm or a delete then stops there).
    bool checkKey();

    // The due date as typed, read back by the date reader as its field is left (or the
    // calendar's day is put in it): an empty text is the empty date; a text the reader
    // refuses leaves the due date as it was and is kept for the check to tell. Tells nothing.
    void readDueDate(const QString& typed);
    // Field 4's check, on the last reading: a text the date reader refused gives "Fecha
    // inválida" (title "VenAgente") and false. The due date is the last field: no later
    // field takes the focus, so the check runs at each confirm.
    bool checkDueDate() const;
    // Both at once: the text read, then checked.
    bool checkDueDate(const QString& typed);

    // The confirm, after the pending checks passed (the due-day check runs here when it
    // is pending). INS: adds the row (key 0/0/0 refused with a message). UPD: locks the
    // row ("Registro reservado por otro"), compares it with the row the due-day check read
    // ("VENAGENTE fue modificada.", the check then pending again) and writes its due date
    // and text. A failed write is told through the error mapper and nothing is kept.
    // Close after a write; Stay otherwise.
    Next confirm();

    // Command 6: the question "¿Realmente desea eliminar estos datos? " (default Yes);
    // No shows the row read last again in mode "UPD", also after mode "INS" (Stay); Yes
    // locks, compares and deletes the row shown (Close), or tells why not (Stay).
    Next deleteRow();

    // Commands 0 to 3: the previous, next, first or last row in key order, shown in mode
    // "UPD". Moving before the first or past the last row changes nothing (false); so does
    // a table that cannot be read, told through the error mapper.
    bool move(Move where);
    // Command 5, after the picker: the first row at or after the key (0/0/0 when the
    // picker was closed without a choice: the first row), shown in mode "UPD"; false and
    // nothing changed when there is none.
    bool standOnOrAfter(qint16 year, qint16 month, qint16 day);

private:
    bool showRow(bool found);
    void remember();
    // The change of the row of the key on the screen, made only while it still holds the
    // due date and text the due-day check read (db::changeRow; "VENAGENTE fue modificada."
    // otherwise, and the check pending again).
    db::RowChange changeAsRead(const db::RowStep& change);
    Next insert();
    Next update();

    DueDateCursor table_; // VENAGENTE on IVENAGENTE, for the moves
    QString mode_;
    QString initialMode_;
    DueDateRow screen_;
    QzDate readDate_; // the due date and text the due-day check read
    QString readText_;
    bool keyChecked_ = false;
    QString refusedDueDate_; // the text the date reader refused last, as typed
    bool dueDateRefused_ = false;
    bool unread_ = false; // the start could not read the table
};

} // namespace reference
