/*
 * Binds a panel's field table to its controls: afterLoad finds each field's control by name,
 * display shows the values, and the reading methods convert control text back into members.
 * verdictOf runs a field's exit rules and choose runs a combo box's choice rule. saveStep checks
 * every field and then stores, and mayClose decides whether closing asks first. fields_, widgets_
 * and shown_ are parallel vectors indexed by field number, so afterLoad must fill widgets_ before
 * anything indexes it. shown_ holds the last text given to each line edit, and isDirty compares
 * the current text against it.
 */
#include "ui/runtime/binding_section.h"

#include "core/messages.h"
#include "ui/lists/qzdcjet.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/filter_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The menu action is added only when a caption is given; it reads the focused field without
// running its exit rule.
BindingSectionBase::BindingSectionBase(QzPanel& panel, Options options)
    : FieldExitSection(panel, options.exits), options_(std::move(options)) {
    // The menu command runs under the handler guard already.
    if (!options_.saveMenu.isEmpty()) addMenuAction(options_.saveMenu, [this] { saveStep(false); });
}

void BindingSectionBase::afterLoad() {
    // Cleared so that a second load rebuilds the list instead of appending to it.
    widgets_.clear();
    for (const BoundField& f : fields_) {
        QWidget* w = panel().findChild<QWidget*>(f.control);
        // A name the control table does not have is a programming error.
        if (!w) qCritical("%s: no field named %s", qPrintable(panel().panelName()), qPrintable(f.control));
        Q_ASSERT(w);
        // Pushed even when the control was not found, so widgets_[i] always pairs with fields_[i].
        widgets_.push_back(w);
        // Shown-only fields are never read, so they get no exit watching, length limit or filter.
        if (!w || f.shownOnly) continue;
        if (options_.readAtExit) watchField(w);
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && f.type == WorkType::Text) {
            if (f.length > 0) edit->setMaxLength(f.length);
            // An upper-case field turns its letters to upper case as they are typed.
            if (f.upper) filter_field::upperCaseAsTyped(edit);
        }
        // The calendar of a date field writes the day as the field reads it.
        if (f.type == WorkType::Date && controlKind(w) == ControlKind::DateEdit)
            setDatePicture(w, f.datePicture);
    }
    // One empty text per field; display later fills in the line edits' texts.
    shown_.assign(fields_.size(), QString());
    // The handlers capture the field index, not the field, and look up fields_[i] when they fire.
    for (int i = 0; i < int(fields_.size()); ++i) {
        const BoundField& f = fields_[size_t(i)];
        if (auto* combo = qobject_cast<QComboBox*>(widgets_[size_t(i)]); combo && f.choiceRule)
            QObject::connect(combo, &QComboBox::activated, this, [this, i] {
                // Activations that fire while the panel is closing or still initialising are
                // ignored.
                if (!isClosing() && !isInitialising()) guarded([this, i] { choose(i); });
            });
        if (auto* box = qobject_cast<QCheckBox*>(widgets_[size_t(i)]); box && f.clickRead)
            QObject::connect(box, &QCheckBox::clicked, this, [this, i] { takeValue(i); });
    }
    // Connects only when a button name is set and a button with that name is found.
    if (auto* b = panel().findChild<QAbstractButton*>(options_.saveButton);
        b && !options_.saveButton.isEmpty())
        QObject::connect(b, &QAbstractButton::clicked, this, [this] { save(); });
}

// ---- Showing and reading fields ---------------------------------------------------------

void BindingSectionBase::display() {
    for (int i = 0; i < int(fields_.size()); ++i)
        showField(i);
    // Set after every field is shown; readChanged reads nothing until this is set.
    displayed_ = true;
}

void BindingSectionBase::showField(int i) {
    const BoundField& f = fields_[size_t(i)];
    QWidget* w = widgets_[size_t(i)];
    // A field that reads its own text shows the text of its last reading, not its member.
    if (f.readText) { // the text of its last reading
        field_binding::showText(w, shown_[size_t(i)]);
        return;
    }
    field_binding::showValue(f, w, comboOf(f.control));
    // Remembers the shown text, so a line edit whose member shows as "5" and whose user then types
    // "7" makes isDirty true.
    if (qobject_cast<QLineEdit*>(w)) shown_[size_t(i)] = field_binding::shownText(f);
}

int BindingSectionBase::fieldIndex(const QWidget* control) const {
    for (int i = 0; i < int(widgets_.size()); ++i)
        if (widgets_[size_t(i)] == control && !fields_[size_t(i)].shownOnly) return i;
    return -1;
}

int BindingSectionBase::focusedField() const {
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < int(widgets_.size()); ++i) {
        const QWidget* w = widgets_[size_t(i)];
        // Also matches focus on a child of the control; the first field in table order wins, and
        // no match gives -1.
        if (w && !fields_[size_t(i)].shownOnly && (focus == w || w->isAncestorOf(focus))) return i;
    }
    return -1;
}

QWidget* BindingSectionBase::fieldControl(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].control == name) return widgets_[i];
    return nullptr;
}

ExitVerdict BindingSectionBase::verdictOf(int i) {
    const BoundField& f = fields_[size_t(i)];
    // The order is exitReading alone; otherwise conversion, then range, then exitRule only if the
    // range passed, then toldRule only when nothing was refused.
    if (f.exitReading) { // the rule reads the text itself
        const FieldStep step = f.exitReading(field_binding::controlText(widgets_[size_t(i)]));
        showVariables();
        return verdictOf(step);
    }
    if (!readField(i, true)) return ExitVerdict::refused(); // told already
    QString refusal = field_binding::rangeRefusal(f);
    if (refusal.isEmpty() && f.exitRule) refusal = f.exitRule();
    const std::optional<FieldStep> step =
        refusal.isEmpty() && f.toldRule ? std::optional(f.toldRule()) : std::nullopt;
    // The exit rule may have changed other members.
    showVariables();
    if (!refusal.isEmpty()) return ExitVerdict::refused(refusal);
    return step ? verdictOf(*step) : ExitVerdict::accepted();
}

ExitVerdict BindingSectionBase::verdictOf(const FieldStep& step) const {
    // No message is given here because the rule has already told its refusal.
    if (step.refused) return ExitVerdict::refused(); // told by the rule
    // A focus name makes the verdict move the focus to the control found by that name.
    if (!step.focus.isEmpty()) return ExitVerdict::movedOn(panel().findChild<QWidget*>(step.focus));
    return ExitVerdict::accepted();
}

void BindingSectionBase::choose(int i) {
    QWidget* w = widgets_[size_t(i)];
    ExitVerdict verdict;
    {
        // Inside this block, focus changes caused by reading, the rule or the redisplay do not
        // count as field exits; apply runs only after the block closes.
        Quiet quiet(*this);
        takeValue(i);
        const FieldStep step = fields_[size_t(i)].choiceRule();
        showVariables();
        verdict = verdictOf(step);
    }
    apply(verdict, w);
}

ExitVerdict BindingSectionBase::fieldLeft(QWidget* field) {
    const int i = fieldIndex(field);
    // A control that is not in the table is accepted unchecked.
    return i < 0 ? ExitVerdict::accepted() : verdictOf(i);
}

bool BindingSectionBase::exitField(int i) {
    return leaveField(widgets_[size_t(i)]);
}

bool BindingSectionBase::readBack(QWidget* field) {
    // Fields read by the changed control only are read by the panel's read routine.
    const int i = options_.readAtExit ? fieldIndex(field) : -1;
    if (i < 0) return false;
    Quiet quiet(*this);
    if (!readField(i)) apply(ExitVerdict::refused(), field);
    // true means the control was handled here, even when its reading was refused.
    return true;
}

bool BindingSectionBase::takeValue(int i) {
    const BoundField& f = fields_[size_t(i)];
    const std::optional<WorkValue> value =
        field_binding::readValue(f, widgets_[size_t(i)], comboOf(f.control));
    // When the text does not convert, the member keeps its old value.
    if (value) f.set(*value);
    return value.has_value();
}

bool BindingSectionBase::readField(int i, bool leaving) {
    const BoundField& f = fields_[size_t(i)];
    // Records the values before reading so noteReading can tell whether they changed; the failure
    // paths skip noteReading.
    beginReading();
    if (f.readText) {
        const TextReading read = f.readText(field_binding::controlText(widgets_[size_t(i)]), leaving);
        // Stored before showField so the redisplay shows the text this reading produced.
        shown_[size_t(i)] = read.shown;
        showField(i);
        noteReading();
        if (!read.message.isEmpty()) Msg::box(read.message, read.style, read.title);
        return !read.refused;
    }
    if (!takeValue(i)) {
        // A field whose exit reads its text tells there; until then the text stays as typed.
        if (f.exitReading) return true;
        // The text stays for the user to mend and the member keeps its value; or the member
        // becomes the empty date, shown blank.
        if (f.invalidEmpties) {
            f.set(WorkValue(QzDate()));
            showField(i);
        }
        Msg::box(f.invalidMessage, Msg::OkOnly, f.invalidTitle);
        return false;
    }
    showField(i);
    noteReading();
    return true;
}

void BindingSectionBase::readFocused() {
    if (const int i = focusedField(); i >= 0) readField(i);
}

// Every field that fails is told and refused in turn, all under Quiet so the focus moves are not
// taken as exits.
void BindingSectionBase::readAll() {
    Quiet quiet(*this);
    for (int i = 0; i < int(widgets_.size()); ++i)
        if (!fields_[size_t(i)].shownOnly && !readField(i))
            apply(ExitVerdict::refused(), widgets_[size_t(i)]);
}

bool BindingSectionBase::leaveFocused() {
    const int i = focusedField();
    // true when no entry field holds the focus.
    return i < 0 || exitField(i);
}

void BindingSectionBase::quietly(const std::function<void()>& body) {
    Quiet quiet(*this);
    body();
}

void BindingSectionBase::readChanged() {
    // Until the display step has shown the fields, they hold nothing the user typed.
    if (!displayed_) return;
    switch (options_.reading) {
    case Reading::None:
        break;
    case Reading::Focused:
        readFocused();
        break;
    case Reading::All:
        readAll();
        break;
    }
}

// ---- Checks, save, leave ----------------------------------------------------------------

QString BindingSectionBase::refusalAtSave(int i) const {
    // Checks run in order: required, then range, then saveCheck; only the first refusal for a
    // field is returned.
    const BoundField& f = fields_[size_t(i)];
    if (!f.requiredMessage.isEmpty() && field_binding::isEmptyValue(f)) return f.requiredMessage;
    if (QString r = field_binding::rangeRefusal(f); !r.isEmpty()) return r;
    return f.saveCheck ? f.saveCheck() : QString();
}

void BindingSectionBase::save() {
    guarded([this] { saveStep(true); });
}

void BindingSectionBase::saveFromMenu() {
    guarded([this] { saveStep(false); });
}

void BindingSectionBase::saveStep(bool leaving) {
    // The field being left is read first, with its own messages; from the menu the focus
    // does not leave it, and it is only read into its value.
    const int focused = focusedField();
    // Only the focused field is read here; the others are checked as their members stand.
    if (focused >= 0) {
        if (leaving) {
            if (!exitField(focused)) return;
        } else {
            Quiet quiet(*this);
            if (!readField(focused)) return apply(ExitVerdict::refused(), widgets_[size_t(focused)]);
        }
        // The focused field has passed, so any earlier refusal recorded for it is cleared.
        clearRefusal();
    }
    // A field refused at its exit is mended first (its message was just told).
    if (QWidget* refused = refusedField()) return apply(ExitVerdict::refused(), refused);
    int first = -1;
    // Every refusal is told, but only the first field is remembered: if fields 2 and 5 fail, two
    // boxes appear, then the refusal box, and the focus goes to field 2.
    for (int i = 0; i < int(fields_.size()); ++i) {
        const QString refusal = refusalAtSave(i);
        if (refusal.isEmpty()) continue;
        Msg::box(refusal, Msg::OkOnly | Msg::Information);
        if (first < 0) first = i;
    }
    if (first >= 0) {
        Msg::box(options_.refusal, Msg::OkOnly | Msg::Information);
        showVariables();
        return apply(ExitVerdict::refused(), widgets_[size_t(first)]);
    }
    setWaiting(true);
    const bool stored = runSave();
    setWaiting(false);
    // The save procedure may have unloaded the panel; if so, nothing more touches it.
    if (!panel().isLoaded()) return;
    // A failed store keeps the old saved state and leaves the panel open.
    if (stored) {
        markSaved();
        if (options_.closeAfterSave) requestClose();
    }
    showVariables();
}

bool BindingSectionBase::isDirty() const {
    // Besides the record comparison, any line edit whose text differs from its last shown text
    // counts as unsaved.
    if (recordChanged()) return true;
    for (size_t i = 0; i < widgets_.size(); ++i) {
        auto* edit = qobject_cast<QLineEdit*>(widgets_[i]);
        if (edit && !fields_[i].shownOnly && edit->text() != shown_[i]) return true;
    }
    return false;
}

void BindingSectionBase::markSaved() {
    keepAsSaved();
    for (size_t i = 0; i < widgets_.size(); ++i)
        if (auto* edit = qobject_cast<QLineEdit*>(widgets_[i])) shown_[i] = edit->text();
}

bool BindingSectionBase::mayClose(CloseReason reason) {
    switch (options_.leaving) {
    case Leaving::AskWhileUnsaved:
        if (!isDirty()) return true;
        break;
    case Leaving::CloseAtOnce:
        return true;
    case Leaving::CancelAsks:
        if (reason != CloseReason::Cancel) return true;
        break;
    }
    // Any answer other than Yes keeps the panel open; Yes runs the discard procedure and allows
    // the close.
    if (Msg::box(options_.leaveQuestion, Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes)
        return false;
    runDiscard();
    return true;
}
