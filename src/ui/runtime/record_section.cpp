/*
 * Carries out the untyped half of a record section: the save button and the optional menu command
 * both lead to saveStep, which reads the focused field's exit, runs each field's save rules and
 * calls the typed runSave only when all of them pass. Dirtiness combines the typed record
 * comparison with a comparison of each line edit's text against shown_, so markSaved has to run
 * after a load and after a successful save. mayClose applies the Leaving policy before asking, and
 * storeRow wraps the cursor's edit and update in one write step.
 */
#include "ui/runtime/record_section.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "data/cursor.h"
#include "data/write_step.h"
#include "ui/lists/qzdcjet.h"
#include "ui/runtime/form_routines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

RecordSectionBase::RecordSectionBase(QzPanel& panel, QString saveButton, QString saveMenu,
                                     QString leaveQuestion, QString refusal, bool closeAfterSave,
                                     Leaving leaving)
    : BindingSection(panel, ExitOptions{}), saveButton_(std::move(saveButton)),
      leaveQuestion_(std::move(leaveQuestion)), refusal_(std::move(refusal)), closeAfterSave_(closeAfterSave),
      leaving_(leaving) {
    // The menu command runs under the handler guard already.
    if (!saveMenu.isEmpty()) addMenuAction(saveMenu, [this] { saveStep(); });
}

void RecordSectionBase::afterLoad() {
    // The save button is looked up by name after the base load; when it is missing, saving is left
    // to the menu command or to direct save() calls.
    BindingSection::afterLoad();
    if (auto* b = panel().findChild<QAbstractButton*>(saveButton_))
        QObject::connect(b, &QAbstractButton::clicked, this, [this] { save(); });
}

// ---- Checks, save, leave ----------------------------------------------------------------

QString RecordSectionBase::refusalAtSave(int i) const {
    const BoundField& f = fields_[size_t(i)];
    // The required rule comes before the range rule, so an empty required field reports its own
    // message; saveCheck runs only when both of them pass.
    if (!f.requiredMessage.isEmpty() && field_binding::isEmptyValue(f)) return f.requiredMessage;
    if (QString r = field_binding::rangeRefusal(f); !r.isEmpty()) return r;
    return f.saveCheck ? f.saveCheck() : QString();
}

void RecordSectionBase::save() {
    // Unlike the menu action, a button click arrives outside the handler guard, so the guard is
    // added here.
    guarded([this] { saveStep(); });
}

void RecordSectionBase::saveStep() {
    // The field being left is read first, with its own messages.
    const int focused = focusedField();
    if (focused >= 0) {
        // A false exit has already told its refusal and returned the focus, so the save stops
        // there.
        if (!exitField(focused)) return;
        clearRefusal();
    }
    // A field refused at its exit is mended first (its message was just told).
    if (QWidget* refused = refusedField()) return apply(ExitVerdict::refused(), refused);
    int first = -1;
    // The loop keeps going past the first refusal so that every refusal is told in field order;
    // for example, with fields 0 and 2 refused, two boxes are shown, then refusal_, and the focus
    // goes to widgets_[0].
    for (int i = 0; i < int(fields_.size()); ++i) {
        const QString refusal = refusalAtSave(i);
        if (refusal.isEmpty()) continue;
        Msg::box(refusal, Msg::OkOnly | Msg::Information);
        if (first < 0) first = i;
    }
    if (first >= 0) {
        Msg::box(refusal_, Msg::OkOnly | Msg::Information);
        showVariables();
        return apply(ExitVerdict::refused(), widgets_[size_t(first)]);
    }
    setWaiting(true);
    const bool stored = runSave();
    setWaiting(false);
    // The save procedure may leave the panel unloaded; in that case markSaved, the close and
    // showVariables are skipped.
    if (!panel().isLoaded()) return;
    // A false result keeps the old saved state, so leaving still counts the record as changed.
    if (stored) {
        markSaved();
        if (closeAfterSave_) requestClose();
    }
    showVariables();
}

bool RecordSectionBase::isDirty() const {
    if (recordChanged()) return true;
    for (size_t i = 0; i < widgets_.size(); ++i) {
        auto* edit = qobject_cast<QLineEdit*>(widgets_[i]);
        // Only line edits are compared, because their text may differ from the member until the
        // field's exit reads it.
        if (edit && edit->text() != shown_[i]) return true;
    }
    return false;
}

void RecordSectionBase::markSaved() {
    keepAsSaved();
    for (size_t i = 0; i < widgets_.size(); ++i)
        if (auto* edit = qobject_cast<QLineEdit*>(widgets_[i])) shown_[i] = edit->text();
}

bool RecordSectionBase::mayClose(CloseReason reason) {
    switch (leaving_) {
    case Leaving::AskWhileUnsaved:
        if (!isDirty()) return true;
        break;
    case Leaving::CloseAtOnce:
        return true;
    case Leaving::CancelAsks:
        // With a Cancel reason, the question is asked even when nothing changed.
        if (reason != CloseReason::Cancel) return true;
        break;
    }
    // Any answer other than Yes keeps the panel open and skips discard.
    if (Msg::box(leaveQuestion_, Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes) return false;
    runDiscard();
    return true;
}

bool RecordSectionBase::storeRow(db::Cursor& cursor) {
    // A new row is written as a statement alone waits for another user's lock; a change of
    // the current row waits with the interface running, bounded.
    const bool adding = cursor.editMode() == db::Cursor::EditMode::Add;
    const db::WriteState state = db::runWriteStep(
        cursor.database(),
        [&](db::Database&) {
            // A row being added is already in add mode from the caller's addNew, so edit() runs
            // only for an existing row.
            if (!adding && !cursor.edit()) return db::WriteState::from(cursor.error());
            writeColumns(cursor);
            return cursor.update() ? db::WriteState::done() : db::WriteState::from(cursor.error());
        },
        adding ? db::LockWait::Once : db::LockWait::Retry);
    if (state.ok()) return true;
    db::reportWriteFailure(state);
    return false;
}
