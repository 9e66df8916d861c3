/*
 * Runs the locality form's modes from start to confirm. start() reads the stored row for DSP and
 * DLT, and checkCode() reads it for the other modes. Both keep the row in read_ as the base of the
 * changed-record check, while screen_ holds what the form shows and edits. codeChecked_ says
 * whether read_ still stands, and confirm() runs a pending code check before it routes to insert,
 * update or deleteLocality. Updates and deletes go through changeAsRead, which writes only while
 * the locked row still matches read_.
 */
#include "reference/locality_entry.h"

#include "core/messages.h"
#include "core/texts.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "data/write_step.h"
#include "reference/locality_users.h"

namespace reference {

namespace {

constexpr int kErrNotFound = 1051; // raised by the form itself, told by the error mapper
const QString kNotFound = QStringLiteral("No se encontro el registro");
const QString kChanged = QStringLiteral("LOCALIDAD fue modificada.");

} // namespace

LocalityEntry::LocalityEntry(const QString& mode, qint16 code)
    : mode_(mode.trimmed().toUpper()), initialMode_(mode_), code_(code) {
    screen_.code = code;
}

void LocalityEntry::setName(const QString& name) {
    screen_.name = name.toUpper();
}

bool LocalityEntry::readStored(Locality& row, db::Error* error) const {
    LocalityCursor c(db::appDb());
    // A cursor that did not open counts as not found; its error is copied only when a target was
    // given, and `row` is filled only on a find.
    const bool found = c.isOpen() && c.find({code_});
    if (error && c.errorFlag()) *error = c.error();
    if (found) row = localityAt(c);
    return found;
}

LocalityEntry::Next LocalityEntry::start() {
    const bool display = mode_ == QLatin1String("DSP");
    // INS and UPD read nothing here; their row comes from checkCode when a later field gets the
    // focus.
    if (!display && mode_ != QLatin1String("DLT")) return Next::Stay;
    Locality row;
    db::Error error;
    if (!readStored(row, &error)) {
        // A set error tells a read failure apart from a code that is simply not there.
        if (error)
            db::tellError(error);
        else
            Msg::warn(kNotFound);
        return Next::Close;
    }
    // Both copies take the stored row, so the delete compares against what was shown, and the code
    // check is marked done.
    screen_ = read_ = row;
    codeChecked_ = true;
    if (display) return Next::Stay;
    // The delete's own result is not looked at: a DLT start closes the form whatever happened.
    deleteLocality();
    return Next::Close;
}

LocalityEntry::Check LocalityEntry::checkCode() {
    screen_.code = code_;
    Locality row;
    db::Error error;
    const bool found = readStored(row, &error);
    if (error) {
        db::tellError(error);
        // Not valid and not closing: the form stays and the user can retry.
        return {false, false};
    }
    const bool inserting = mode_ == QLatin1String("INS");
    if (!found) {
        // read_ becomes a blank row under the code, so that after this only the code stands for
        // what was read.
        read_ = Locality{code_, 0, QString(), QString()};
        if (!inserting) {
            int out = 0;
            // The out value is not used; the error mapper tells the missing record, and the form
            // closes.
            QZ_LOCFU_MOD::HandleError(out, kErrNotFound, kNotFound);
            return {false, true};
        }
        screen_ = read_;
        codeChecked_ = true;
        return {true, false};
    }
    read_ = row;
    // In INS the existing row is shown with the warning, and codeChecked_ stays false, so every
    // confirm checks again and is refused again.
    screen_ = row;
    if (inserting) {
        Msg::warn(QStringLiteral("Ya existe el registro"));
        return {false, false};
    }
    codeChecked_ = true;
    return {true, false};
}

bool LocalityEntry::postalCodeChanged() const {
    // Trailing blanks are ignored: "1000  " and "1000" count as the same postal code.
    return withoutTrailingBlanks(screen_.postalCode) != withoutTrailingBlanks(read_.postalCode);
}

bool LocalityEntry::postalCodeFree(db::Error& error) {
    if (postalCodeInUse(screen_.postalCode, error)) {
        Msg::warn(QStringLiteral("Ya existe Código Postal"));
        return false;
    }
    // postalCodeInUse also returns false on a read failure, so the error decides between free and
    // failed.
    return !error;
}

bool LocalityEntry::checkPostalCode() {
    // An unchanged postal code in UPD or DLT is not looked up, because the locality's own row
    // would count as using it.
    if (mode_ != QLatin1String("INS") && !postalCodeChanged()) return true;
    db::Error error;
    if (postalCodeFree(error)) return true;
    if (error) db::tellError(error);
    return false;
}

bool LocalityEntry::sameAsRead(const Locality& row) const {
    // The code is not compared, because changeRow finds the row by code_ itself.
    return row.province == read_.province &&
           withoutTrailingBlanks(row.name) == withoutTrailingBlanks(read_.name) &&
           withoutTrailingBlanks(row.postalCode) == withoutTrailingBlanks(read_.postalCode);
}

db::RowChange LocalityEntry::changeAsRead(const db::RowStep& change) {
    LocalityCursor c(db::appDb());
    const db::RowChange done = db::changeRow(c, {code_}, kChanged, [&](db::Cursor& row) {
        if (!sameAsRead(localityAt(row))) return db::WriteState::refused(db::ErrChangedByOther);
        return change(row);
    });
    // Changed means the row no longer held what was read. The next confirm then reads it again
    // instead of trusting read_.
    if (done == db::RowChange::Changed) codeChecked_ = false;
    return done;
}

LocalityEntry::Next LocalityEntry::confirm() {
    if (!codeChecked_) {
        const Check c = checkCode();
        // Closing wins over validity; an invalid code check keeps the form open.
        if (c.close) return Next::Close;
        if (!c.valid) return Next::Stay;
    }
    if (mode_ == QLatin1String("INS")) return insert();
    if (mode_ == QLatin1String("UPD")) return update();
    if (mode_ == QLatin1String("DLT")) return deleteLocality();
    return Next::Stay;
}

LocalityEntry::Next LocalityEntry::insert() {
    // taken is captured by reference, so the code chosen inside the write step is still there at
    // the end.
    qint16 taken = code_;
    const db::WriteState outcome = db::runWriteStep([&](db::Database& d) {
        db::Error error;
        // A refusal is told here; a failure goes to the caller.
        const auto refused = [&] {
            // A set error is a failure for the caller to report; no error means the refusal was
            // already told here.
            return error ? db::WriteState::from(error) : db::WriteState::toldRefusal();
        };
        LocalityCursor c(d);
        if (!c.isOpen()) return db::WriteState::from(c.error());
        // The code passed in; one that another user added meanwhile is refused. A code that
        // is none (0 or below) takes the next free one.
        taken = code_;
        if (taken > 0) {
            const bool exists = c.find({taken});
            if (c.errorFlag()) return db::WriteState::from(c.error());
            if (exists) {
                Msg::warn(QStringLiteral("Ya existe el registro"));
                return db::WriteState::toldRefusal();
            }
        } else if (!PLOCALTRAE_MOD::Execute(taken, error)) {
            // The no-code-left message is shown only when the table was read; a read failure goes
            // back as a failure.
            if (!error) Msg::box(PLOCALTRAE_MOD::noCodeLeftMessage(), Msg::OkOnly | Msg::Exclamation);
            return refused();
        }
        // In INS the postal code is always tested again here, inside the same transaction as the
        // add.
        if (!postalCodeFree(error)) return refused();
        c.addNew();
        // The new row takes the chosen code rather than screen_.code, which may still hold 0.
        setLocality(c, Locality{qint16(taken), screen_.province, screen_.name, screen_.postalCode});
        if (!c.update()) return db::WriteState::from(c.error());
        return db::WriteState::done();
    });
    if (!outcome.ok()) {
        db::reportWriteFailure(outcome);
        return Next::Stay;
    }
    // The form's code and screen take the code actually stored.
    code_ = screen_.code = taken;
    mode_ = initialMode_;
    return Next::Close;
}

LocalityEntry::Next LocalityEntry::update() {
    const db::RowChange done = changeAsRead([&](db::Cursor& row) {
        db::Error error;
        // As in checkPostalCode, the postal code is tested only when it differs from what was
        // read.
        if (postalCodeChanged() && !postalCodeFree(error))
            return error ? db::WriteState::from(error) : db::WriteState::toldRefusal();
        // withCode false: the locked row keeps its code.
        setLocality(row, screen_, false);
        return row.update() ? db::WriteState::done() : db::WriteState::from(row.error());
    });
    // Anything but a written row keeps the form open with what was typed.
    if (done != db::RowChange::Written) return Next::Stay;
    mode_ = initialMode_;
    return Next::Close;
}

QString LocalityEntry::referencesRefusal(db::Error& error) const {
    // The tables are asked in the order they were added, and the first that names the locality
    // gives the refusal. A read failure returns an empty refusal with `error` set, so callers test
    // the error first.
    for (const LocalityUser& user : localityUsers()) {
        const std::optional<bool> used = user.inLocality(db::appDb(), code_, error);
        if (!used) return {};
        if (*used) return QStringLiteral("Eliminación inválida, hay información en \"%1\".").arg(user.table);
    }
    return {};
}

LocalityEntry::Next LocalityEntry::deleteLocality() {
    // Both modes become DLT, because this can be reached from start() as well as from confirm().
    mode_ = initialMode_ = QStringLiteral("DLT");
    // An invalid code check here means the row is missing, which checkCode has already told.
    if (!codeChecked_ && !checkCode().valid) return Next::Close;
    screen_ = read_;
    db::Error error;
    QString refusal = referencesRefusal(error);
    if (error) {
        db::tellError(error);
        return Next::Close;
    }
    if (!refusal.isEmpty()) {
        Msg::warn(refusal);
        return Next::Close;
    }
    if (Msg::box(QStringLiteral("¿Realmente desea eliminar estos datos? "), Msg::YesNo | Msg::Question) !=
        Msg::Yes)
        return Next::Close;

    bool referenced = false;
    const db::RowChange done = changeAsRead([&](db::Cursor& row) {
        // Under the lock: a taxpayer or agent given this locality meanwhile still refuses it.
        refusal = referencesRefusal(error);
        referenced = error || !refusal.isEmpty();
        if (error) return db::WriteState::from(error);
        if (!refusal.isEmpty()) return db::WriteState::toldRefusal(); // told below, once free
        return row.deleteRow() ? db::WriteState::done() : db::WriteState::from(row.error());
    });
    if (!refusal.isEmpty()) Msg::warn(refusal);
    // A read failure under the lock sets `referenced` too, so it closes the form like a refusal
    // does.
    return done == db::RowChange::Written || referenced ? Next::Close : Next::Stay;
}

} // namespace reference
