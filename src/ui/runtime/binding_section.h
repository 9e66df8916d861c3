#pragma once
// The one binding of entry fields to values: a field table (FormField, field_binding.h)
// whose members live in a record or in a widget-free model. The display step shows every
// field; leaving a field (the one exit rule, field_exit.h) reads its control with the
// field's entry conversion (a date that does not read is told with the field's message and
// the value kept, or emptied where the field says so), shows it again, and runs its range
// and its exit rule: a refusal is told and the focus goes back. An entry pop-up's result is
// read the same way, without the rules. A field whose model reads its text
// (FormField::readsText) is read by that rule instead.
//
// The record form (record_section.h) adds the save and the leave question to it; a panel
// over a model binds its fields with a ModelSection (model_section.h).

#include "ui/runtime/field_binding.h"
#include "ui/runtime/field_exit.h"

#include <QString>
#include <vector>

class BindingSection : public FieldExitSection {
public:
    // Reads the control of field `index` back into its value with the field's conversion
    // and exit rules; false when refused (told, the focus goes back).
    bool exitField(int index);
    // The control of the field of member control `name`, or nullptr.
    QWidget* fieldControl(const QString& name) const;

protected:
    BindingSection(QzPanel& panel, ExitOptions options);
    void addField(BoundField field) { fields_.push_back(std::move(field)); }

    void afterLoad() override;
    void display() override;
    bool readBack(QWidget* field) override;
    ExitVerdict fieldLeft(QWidget* field) override;

    // The control of field `index` into its value with the field's entry conversion, shown
    // again; false when a date does not read (told, the focus goes back). `leaving`: read
    // at the field's exit (for a field whose model reads its text).
    bool readField(int index, bool leaving = false);
    int fieldIndex(const QWidget* control) const;
    // The field holding the focus, or -1.
    int focusedField() const;

    std::vector<BoundField> fields_;
    std::vector<QWidget*> widgets_;
    std::vector<QString> shown_; // the text each entry field was given last

private:
    void showField(int index);
    // The exit of field `index`: its conversion, range and exit rule.
    ExitVerdict verdictOf(int index);
};
