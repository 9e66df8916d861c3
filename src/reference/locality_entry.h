#pragma once
// The rules of the locality form (TLOCALIDAD) without its window: its modes, the code
// check, the postal-code check, the confirm with the changed-record check, the delete
// with its refusals, and the messages of each.
//
// The form holds one LocalityEntry from its start to its unload:
//
//   reference::LocalityEntry entry(mode, code);       // "INS", "UPD", "DSP" or "DLT"
//   if (entry.start() == Next::Close) -> unload        // DSP of a missing code, every DLT
//   focus enters a later field:  checkCode()          // fills the screen in UPD
//   Grabar:                      checkPostalCode(),    // the last field: at every confirm
//                                then confirm()        // Close after a write
//
// The screen values (province, name, postal code) are the entry's; the form shows them
// and sets them as the user types. The code comes from the caller and is never typed.
// Locality codes are 16-bit and kept whole.
//
// A new locality is added under the code passed in, in the same write transaction that
// tests that the code is still free and its postal code unused: a code another user added
// meanwhile is refused with "Ya existe el registro" and nothing is written.

#include "data/cursor.h"
#include "data/database.h"
#include "data/write_step.h"
#include "reference/localities.h"

#include <QString>

namespace reference {

class LocalityEntry {
public:
    enum class Next { Stay, Close };
    struct Check {
        bool valid = true;  // the field passes
        bool close = false; // the form closes (a modify or delete of a code that is not there)
    };

    LocalityEntry(const QString& mode, qint16 code);

    // "INS", "UPD", "DSP" or "DLT": the mode the form is in now (panel 1 of the status
    // bar shows QZ_AXFUN::ModeText(2, mode())).
    QString mode() const { return mode_; }
    qint16 code() const { return code_; }
    const Locality& screen() const { return screen_; }
    // The same, for the form's fields to show and read back.
    Locality& screen() { return screen_; }
    void setProvince(qint16 province) { screen_.province = province; }
    // Names are upper case, as the form turns typed letters.
    void setName(const QString& name);
    void setPostalCode(const QString& postalCode) { screen_.postalCode = postalCode; }
    // True while the code check has to run (again) before a confirm.
    bool codeCheckPending() const { return !codeChecked_; }

    // The start routine. DSP: the stored row on the screen (Stay; the form locks its
    // controls), or "No se encontro el registro" and Close. DLT: the delete runs at once
    // (deleteLocality) and the form closes whatever happened. INS and UPD: Stay. A table
    // that cannot be read is told through the error mapper, and the form closes (DSP and
    // DLT: nothing shown, nothing deleted).
    Next start();

    // Field 1, the code. Not found: in INS a blank screen (valid); in the other modes
    // "No se encontro el registro" and the form closes. Found: in INS the stored row is
    // shown with "Ya existe el registro" (not valid: the user can only cancel); in UPD
    // and DLT the stored row fills the screen. Keeps the row for the changed-record check.
    Check checkCode();

    // Field 4, the postal code: in INS, and in UPD and DLT when it differs (trailing
    // blanks aside) from the postal code the code check read, some locality already
    // having it gives "Ya existe Código Postal" (not valid; focus back to the field).
    bool checkPostalCode();

    // The confirm (Grabar, command 7), after the form's pending checks passed. Runs the
    // code check first when it is pending.
    // INS: in one write transaction the code and the postal code are tested again and the
    //   row added; "Ya existe el registro" (the code added meanwhile by another user), "Ya
    //   existe Código Postal", or a failed write: Stay, with what was typed.
    // UPD: the row is locked ("Registro reservado por otro": Stay), compared with the row
    //   the code check read ("LOCALIDAD fue modificada.": Stay, the code check pending
    //   again), its postal code tested when it changed, and province, name and postal code
    //   written; a failed write is told: Stay.
    // DLT: deleteLocality().
    // Close after every write made.
    Next confirm();

    // The delete: refused when a row of a table that names localities (locality_users.h,
    // asked in their order) refers to the locality: a taxpayer ("Eliminación inválida, hay
    // información en \"Padron\".") or else an agent ("... \"Maestro\"."); then the question
    // "¿Realmente desea eliminar estos datos? " (default Yes); on Yes the row is locked,
    // compared and deleted, in one transaction with a last look at the references. Close
    // after a refusal, a No, and the delete; Stay when the row is held by another user,
    // changed meanwhile or the delete failed.
    Next deleteLocality();

private:
    // The row now stored under code_ into `row`; false when there is none (or on a read
    // failure, with `error` set).
    bool readStored(Locality& row, db::Error* error = nullptr) const;
    // Whether the postal code on the screen may be stored; false after "Ya existe Código
    // Postal", or with `error` set when the table cannot be read.
    bool postalCodeFree(db::Error& error);
    bool postalCodeChanged() const;
    bool sameAsRead(const Locality& row) const;
    // The change of the row of the code, made only while it still holds what the code
    // check read (db::changeRow; "LOCALIDAD fue modificada." otherwise, and the code check
    // pending again).
    db::RowChange changeAsRead(const db::RowStep& change);
    Next insert();
    Next update();
    QString referencesRefusal(db::Error& error) const;

    QString mode_;
    QString initialMode_;
    qint16 code_ = 0;
    Locality screen_;
    Locality read_; // the row the code check read (blank when none)
    bool codeChecked_ = false;
};

} // namespace reference
