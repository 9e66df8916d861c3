/*
 * Keeps the state of one due-date form over the VENAGENTE cursor. The constructor and checkKey
 * load the row of the screen's key and choose mode "UPD" or "INS". remember() records what was
 * read, and changeAsRead uses that record to refuse a write when the stored row no longer matches.
 * confirm() goes to insert() or update(), while deleteRow() asks first and then deletes through
 * the same comparison. keyChecked_ is set by each successful read and cleared after a failed
 * comparison, so the key is read again before the next confirm or delete.
 */
#include "reference/due_date_entry.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/texts.h"
#include "data/app_database.h"
#include "data/write_step.h"

namespace reference {

namespace {

const QString kTitle = QStringLiteral("VenAgente");
const QString kChanged = QStringLiteral("VENAGENTE fue modificada.");
const QString kDatePicture = QStringLiteral("dd/mm/yyyy");

} // namespace

// keyChecked_ stays false after construction, so the first confirm or delete runs checkKey and
// remembers the row before any comparison.
DueDateEntry::DueDateEntry(qint16 year, qint16 month, qint16 day)
    : table_(db::appDb()), mode_(QStringLiteral("UPD")), initialMode_(mode_) {
    screen_.year = year;
    screen_.month = month;
    screen_.day = day;
    // The key's own row, or empty fields to add it: never the values of another row (a key
    // not found leaves the table on the row after it).
    if (table_.find({year, month, day})) {
        const DueDateRow stored = dueDateAt(table_);
        screen_.dueDate = stored.dueDate;
        screen_.text = stored.text;
    } else if (table_.errorFlag()) {
        // Nothing is shown of a table that cannot be read: told, and the form closes.
        db::tellError(table_.error());
        unread_ = true;
    } else {
        mode_ = initialMode_ = QStringLiteral("INS");
    }
}

QString DueDateEntry::dueDateText() const {
    // A refused text is shown exactly as typed so the user can correct it; otherwise the screen's
    // date is formatted with kDatePicture.
    return dueDateRefused_ ? refusedDueDate_ : qzdtfun_mod::FormatDate(screen_.dueDate, kDatePicture);
}

void DueDateEntry::remember() {
    // These are the values changeAsRead compares against. Clearing dueDateRefused_ drops any
    // refused text, because the screen now shows a row that was read.
    readDate_ = screen_.dueDate;
    readText_ = screen_.text;
    keyChecked_ = true;
    dueDateRefused_ = false;
}

bool DueDateEntry::showRow(bool found) {
    if (!found) {
        if (table_.errorFlag()) db::tellError(table_.error());
        return false;
    }
    // The whole row, key included, replaces the screen, so a move also changes the key that later
    // checks and writes use.
    screen_ = dueDateAt(table_);
    mode_ = initialMode_ = QStringLiteral("UPD");
    remember();
    return true;
}

bool DueDateEntry::checkKey() {
    if (showRow(table_.find({screen_.year, screen_.month, screen_.day}))) return true;
    // keyChecked_ stays false here, so confirm and deleteRow keep returning Stay until a read
    // succeeds.
    if (table_.errorFlag()) return false; // told; the check stays pending
    mode_ = initialMode_ = QStringLiteral("INS");
    // The empty date and text also become the remembered values through remember().
    screen_.dueDate = QzDate();
    screen_.text.clear();
    remember();
    return true;
}

void DueDateEntry::readDueDate(const QString& typed) {
    qint16 error = 0;
    // Any error code other than 0 means the reader refused the text; the parsed date is stored
    // only when the code is 0.
    const QzDate date = qz_stdfu_mod::ParseDateTime(typed, kDatePicture, QzDate(), error);
    dueDateRefused_ = error != 0;
    if (dueDateRefused_)
        refusedDueDate_ = typed;
    else
        screen_.dueDate = date;
}

bool DueDateEntry::checkDueDate() const {
    if (!dueDateRefused_) return true;
    Msg::box(QStringLiteral("Fecha inválida"), Msg::OkOnly, kTitle);
    return false;
}

bool DueDateEntry::checkDueDate(const QString& typed) {
    readDueDate(typed);
    return checkDueDate();
}

bool DueDateEntry::move(Move where) {
    // The screen's key is the starting point for the relative seeks: ">" gives the row strictly
    // after it in key order and "<" the row strictly before it.
    const QVariantList key{screen_.year, screen_.month, screen_.day};
    switch (where) {
    case Move::First:
        return showRow(table_.moveFirst());
    case Move::Last:
        return showRow(table_.moveLast());
    case Move::Next:
        return showRow(table_.seek(QStringLiteral(">"), key));
    case Move::Previous:
        return showRow(table_.seek(QStringLiteral("<"), key));
    }
    // This is reached only for a value outside the four enumerators.
    return false;
}

bool DueDateEntry::standOnOrAfter(qint16 year, qint16 month, qint16 day) {
    return showRow(table_.seek(QStringLiteral(">="), {year, month, day}));
}

DueDateEntry::Next DueDateEntry::confirm() {
    // A pending key check runs first; a table that cannot be read there keeps the form open.
    if (!keyChecked_ && !checkKey()) return Next::Stay;
    return mode_ == QLatin1String("INS") ? insert() : update();
}

DueDateEntry::Next DueDateEntry::insert() {
    // For example, a form started on key 0/0/0 with no stored row is in mode "INS", and this test
    // stops it before any write.
    if (screen_.year == 0 && screen_.month == 0 && screen_.day == 0) {
        Msg::box(QStringLiteral("No hay un vencimiento elegido (año, mes y día en 0). No Graba!"),
                 Msg::OkOnly | Msg::Exclamation, kTitle);
        return Next::Stay;
    }
    // The new row is written on its own cursor inside the write step, not through table_, and
    // waits for the lock once.
    const db::WriteState state = db::runWriteStep(
        [&](db::Database& d) {
            DueDateCursor c(d);
            c.addNew();
            setDueDate(c, screen_, true);
            return c.update() ? db::WriteState::done() : db::WriteState::from(c.error());
        },
        db::LockWait::Once);
    if (!state.ok()) {
        db::reportWriteFailure(state);
        return Next::Stay;
    }
    // initialMode_ holds the mode chosen at the last read.
    mode_ = initialMode_;
    return Next::Close;
}

db::RowChange DueDateEntry::changeAsRead(const db::RowStep& change) {
    DueDateCursor c(db::appDb());
    // The stored row is compared with the remembered date and text, with trailing blanks ignored
    // on the text. Any difference refuses the step with ErrChangedByOther before the change runs.
    const db::RowChange done =
        db::changeRow(c, {screen_.year, screen_.month, screen_.day}, kChanged, [&](db::Cursor& row) {
            const DueDateRow stored = dueDateAt(row);
            if (stored.dueDate != readDate_ ||
                withoutTrailingBlanks(stored.text) != withoutTrailingBlanks(readText_))
                return db::WriteState::refused(db::ErrChangedByOther);
            return change(row);
        });
    // On RowChange::Changed the key check becomes pending again, so the next confirm or delete
    // rereads the row first.
    if (done == db::RowChange::Changed) keyChecked_ = false;
    return done;
}

DueDateEntry::Next DueDateEntry::update() {
    const db::RowChange done = changeAsRead([&](db::Cursor& row) {
        setDueDate(row, screen_, false);
        return row.update() ? db::WriteState::done() : db::WriteState::from(row.error());
    });
    // Only Written closes the form; any other outcome leaves it open with the screen as typed.
    if (done != db::RowChange::Written) return Next::Stay;
    mode_ = initialMode_;
    return Next::Close;
}

DueDateEntry::Next DueDateEntry::deleteRow() {
    if (!keyChecked_ && !checkKey()) return Next::Stay;
    // The earlier mode is restored if the delete does not go through.
    const QString before = mode_;
    mode_ = QStringLiteral("DLT");
    // The screen goes back to the row last read, dropping unsaved edits, so the question concerns
    // the stored values.
    screen_.dueDate = readDate_;
    screen_.text = readText_;
    dueDateRefused_ = false;
    if (Msg::box(QStringLiteral("¿Realmente desea eliminar estos datos? "), Msg::YesNo | Msg::Question) !=
        Msg::Yes) {
        // Declined: the row read last stays on the screen, in mode "UPD" whatever the mode
        // before (a key the table lacks then finds no row to change at the confirm, and the
        // due-day check reads it again).
        mode_ = QStringLiteral("UPD");
        return Next::Stay;
    }
    // The delete uses the same comparison as an update, so a row changed by another user is not
    // deleted.
    const db::RowChange done = changeAsRead([](db::Cursor& row) {
        return row.deleteRow() ? db::WriteState::done() : db::WriteState::from(row.error());
    });
    if (done != db::RowChange::Written) {
        mode_ = before;
        return Next::Stay;
    }
    return Next::Close;
}

} // namespace reference
