#pragma once
// The fields of the two operation entry panels (WNUEVAOPERA, WNUEVAOPERAEXTRA) over the
// operation model (operation_model::OperationModel), on the panels' binding section:
//   - an entry field or combo box left (its focus goes to another control of the panel):
//     its text or key into the model's variable, then the field's exit event (the
//     instrument date's text goes to the model as typed);
//   - an entry chosen in the subject, exemption-type or calculation-type combo box: its
//     choice event; the more-than box is read as it is clicked;
//   - after every event: the variables shown again with their pictures, the controls laid
//     out by the model's layout, the status bar's text, and the focus sent where the event
//     asks (after the focus change under way).
// The panels' buttons run search(), save() and refresh().

#include "operations/model/operation_model.h"
#include "ui/runtime/binding_section.h"

#include <optional>

namespace operations::panels {

class OperationEntry : public BindingSection<operation_model::OperationValues> {
public:
    OperationEntry(QzPanel& panel, operation_model::PanelKind kind);

    // The Start event: a new line of the deed.
    void start(const DeedKey& deed, QzDate deedDate);
    // The catalogue search button (Btn_bactividad).
    void search();
    // The save button (Grabo).
    void save();
    // The refresh button (Btn_refresh): the field being left is read, the values shown again.
    void refresh();

    operation_model::OperationModel* model() { return model_ ? &*model_ : nullptr; }

protected:
    void afterLoad() override;
    void display() override;
    // A pop-up's result: read into its variable without the field's exit event.
    bool readBack(QWidget* field) override;
    void close() override;

private:
    using Values = operation_model::OperationValues;

    BindingSetup<Values> fields(operation_model::PanelKind kind);
    // The model's reaction to an event as the field's step: the focus stays or moves on.
    FieldStep stepOf(const operation_model::Reaction& reaction) const;
    // The same after an exit event, which may ask the panel to close.
    FieldStep stepAfterExit(const operation_model::Reaction& reaction);
    void applyLayout();
    void setShown(const QString& name, bool shown);
    void setLocked(const QString& name, bool locked);
    QWidget* widget(const QString& name) const;
    operation_model::OperationServices services();

    operation_model::PanelKind kind_;
    std::optional<operation_model::OperationModel> model_;
    Values blank_; // shown before the start
};

} // namespace operations::panels
