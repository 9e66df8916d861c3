#include "ui/runtime/binding_section.h"

#include "core/messages.h"
#include "ui/lists/qzdcjet.h"
#include "ui/runtime/controls.h"

#include <QApplication>
#include <QLineEdit>

BindingSection::BindingSection(QzPanel& panel, ExitOptions options) : FieldExitSection(panel, options) {}

void BindingSection::afterLoad() {
    widgets_.clear();
    for (const BoundField& f : fields_) {
        QWidget* w = panel().findChild<QWidget*>(f.control);
        // A name the control table does not have is a programming error.
        if (!w) qCritical("%s: no field named %s", qPrintable(panel().panelName()), qPrintable(f.control));
        Q_ASSERT(w);
        widgets_.push_back(w);
        if (!w) continue;
        watchField(w);
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && f.type == WorkType::Text && f.length > 0)
            edit->setMaxLength(f.length);
        // The calendar of a date field writes the day as the field reads it.
        if (f.type == WorkType::Date && controlKind(w) == ControlKind::DateEdit)
            setDatePicture(w, f.datePicture);
    }
    shown_.assign(fields_.size(), QString());
}

// ---- Showing and reading fields ---------------------------------------------------------

void BindingSection::display() {
    for (int i = 0; i < int(fields_.size()); ++i)
        showField(i);
}

void BindingSection::showField(int i) {
    const BoundField& f = fields_[size_t(i)];
    QWidget* w = widgets_[size_t(i)];
    if (f.readText) { // the text of its last reading
        field_binding::showText(w, shown_[size_t(i)]);
        return;
    }
    field_binding::showValue(f, w, comboOf(f.control));
    if (qobject_cast<QLineEdit*>(w)) shown_[size_t(i)] = field_binding::shownText(f);
}

int BindingSection::fieldIndex(const QWidget* control) const {
    for (int i = 0; i < int(widgets_.size()); ++i)
        if (widgets_[size_t(i)] == control) return i;
    return -1;
}

int BindingSection::focusedField() const {
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < int(widgets_.size()); ++i) {
        const QWidget* w = widgets_[size_t(i)];
        if (w && (focus == w || w->isAncestorOf(focus))) return i;
    }
    return -1;
}

QWidget* BindingSection::fieldControl(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].control == name) return widgets_[i];
    return nullptr;
}

ExitVerdict BindingSection::verdictOf(int i) {
    if (!readField(i, true)) return ExitVerdict::refused(); // told already
    const BoundField& f = fields_[size_t(i)];
    QString refusal = field_binding::rangeRefusal(f);
    if (refusal.isEmpty() && f.exitRule) refusal = f.exitRule();
    const bool toldRefusal = refusal.isEmpty() && f.toldRule && !f.toldRule();
    // The exit rule may have changed other members.
    showVariables();
    if (toldRefusal) return ExitVerdict::refused();
    return refusal.isEmpty() ? ExitVerdict::accepted() : ExitVerdict::refused(refusal);
}

ExitVerdict BindingSection::fieldLeft(QWidget* field) {
    const int i = fieldIndex(field);
    return i < 0 ? ExitVerdict::accepted() : verdictOf(i);
}

bool BindingSection::exitField(int i) {
    return leaveField(widgets_[size_t(i)]);
}

bool BindingSection::readBack(QWidget* field) {
    const int i = fieldIndex(field);
    if (i < 0) return false;
    Quiet quiet(*this);
    if (!readField(i)) apply(ExitVerdict::refused(), field);
    return true;
}

bool BindingSection::readField(int i, bool leaving) {
    const BoundField& f = fields_[size_t(i)];
    if (f.readText) {
        const TextReading read = f.readText(field_binding::controlText(widgets_[size_t(i)]), leaving);
        shown_[size_t(i)] = read.shown;
        showField(i);
        if (!read.message.isEmpty()) Msg::box(read.message, read.style, read.title);
        return !read.refused;
    }
    const std::optional<WorkValue> value =
        field_binding::readValue(f, widgets_[size_t(i)], comboOf(f.control));
    if (!value) {
        // The text stays for the user to mend and the member keeps its value; or the member
        // becomes the empty date, shown blank.
        if (f.invalidEmpties) {
            f.set(WorkValue(QzDate()));
            showField(i);
        }
        Msg::box(f.invalidMessage, Msg::OkOnly, f.invalidTitle);
        return false;
    }
    f.set(*value);
    showField(i);
    return true;
}
