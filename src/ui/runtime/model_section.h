#pragma once
// The fields of a panel whose rules live in a widget-free model (a question, a form of its
// own): a field table of FormField entries over the model's values, with the one binding
// and field-exit rule (binding_section.h). A field's exit rule runs the model's event for
// it; the panel shows what the model decides in its display step.
//
//     ModelSection<CollectionModel> fields_{*this, [this]() -> CollectionModel& { return model_; },
//         {entry(&CollectionModel::amount, "edtQZVPdetimpdeu").length(10).decimals(2)
//              .onExit([](CollectionModel& m) { return m.amountLeft(), QString(); })}};

#include "ui/runtime/binding_section.h"

#include <QList>
#include <functional>

template <class Values> class ModelSection : public BindingSection {
public:
    ModelSection(QzPanel& panel, const std::function<Values&()>& values,
                 const QList<FormField<Values>>& fields, ExitOptions options = {})
        : BindingSection(panel, options) {
        for (const FormField<Values>& f : fields)
            addField(bindField<Values>(f, values));
    }

    // Reads the field holding the focus into its value, without its exit rule (a button or
    // a choice reads the field being left first).
    void readFocused() {
        if (const int i = focusedField(); i >= 0) readField(i);
    }
    // Reads every field into its value, without the exit rules (a list reads its filters at
    // its refresh); a field that does not read is told and takes the focus back.
    void readAll() {
        Quiet quiet(*this);
        for (int i = 0; i < int(widgets_.size()); ++i)
            if (!readField(i)) apply(ExitVerdict::refused(), widgets_[size_t(i)]);
    }
    // Runs the exit of the field holding the focus, rules and all (a save that reads the
    // field being left as leaving it would); false when refused (told, the focus goes back).
    bool leaveFocused() {
        const int i = focusedField();
        return i < 0 || exitField(i);
    }
    // Runs `body` with no focus change counting as a field's exit (a save and its messages).
    void quietly(const std::function<void()>& body) {
        Quiet quiet(*this);
        body();
    }
};
