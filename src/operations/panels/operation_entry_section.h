#pragma once
// The part of the two operation entry panels (WNUEVAOPERA, WNUEVAOPERAEXTRA) that moves
// values between their controls and the operation model (operation_model::OperationModel)
// and runs the model's events as the user leaves a field or chooses an entry:
//   - an entry field or combo box left (its focus goes to another control of the panel):
//     its text or key into the model's variable, then the field's exit event;
//   - an entry chosen in the subject, exemption-type or calculation-type combo box: its
//     choice event;
//   - after every event: the variables shown again with their pictures, the controls laid
//     out by the model's layout, the status bar's text, and the focus sent where the event
//     asks (after the focus change under way).
// The panels' buttons run search(), save() and refresh().

#include "operations/model/operation_model.h"
#include "ui/runtime/field_binding.h"
#include "ui/runtime/field_exit.h"

#include <optional>
#include <vector>

namespace operations::panels {

class OperationEntrySection : public FieldExitSection {
    Q_OBJECT
public:
    OperationEntrySection(QzPanel& panel, operation_model::PanelKind kind);

    // The Start event: a new line of the deed.
    void start(const DeedKey& deed, QzDate deedDate);
    // The catalogue search button (Btn_bactividad).
    void search();
    // The save button (Grabo).
    void save();
    // The refresh button (Btn_refresh): the field being left is read, the values shown again.
    void refresh();
    // Reads the focused entry control into its variable (no exit event).
    void readFocused();

    operation_model::OperationModel* model() { return model_ ? &*model_ : nullptr; }

protected:
    void afterLoad() override;
    void display() override;
    // A pop-up's result: read into its variable without the field's exit event.
    bool readBack(QWidget* field) override;
    void close() override;
    ExitVerdict fieldLeft(QWidget* field) override;

private:
    using Values = operation_model::OperationValues;
    using Field = operation_model::Field;

    // A field of the entry: the model's field and its binding.
    struct EntryField {
        Field field;
        BoundField bound;
    };

    const EntryField* fieldOf(const QObject* control) const;
    // Reads the control into its variable (a date that does not read keeps the variable).
    void read(const EntryField& f, const QWidget* control);
    void choiceMade(const EntryField& f);
    // The model's reaction to an event as the verdict of the field: the focus stays or moves on.
    ExitVerdict verdictOf(const operation_model::Reaction& reaction);
    void applyLayout();
    void setShown(const QString& name, bool shown);
    void setLocked(const QString& name, bool locked);
    QWidget* widget(const QString& name) const;
    operation_model::OperationServices services();

    operation_model::PanelKind kind_;
    std::vector<EntryField> fields_;
    std::optional<operation_model::OperationModel> model_;
};

} // namespace operations::panels
