#pragma once
// The one binding of a panel's controls to values: a field table whose entries (FormField,
// field_binding.h) hold members of a struct of the panel's own (a record it saves) or of a
// widget-free model's values, and whose shown controls (ShownField) show a value the panel
// computes and take none. Every form binds its fields through it: the record forms, the
// panels over a model, the filters above a list and the operation entry.
//
//     struct TaxpayerRecord {
//         qint16 number = 0;
//         QString name;
//         qint16 kind = 0;
//         Money cuit;
//         bool operator==(const TaxpayerRecord&) const = default; // what "changed" means
//     };
//
//     class WCARGAPADRON : public RecordFormOf<WCARGAPADRON, TaxpayerRecord, qint16> {
//     public:
//         WCARGAPADRON()
//             : RecordFormOf(panelSetup("WCARGAPADRON", "Padrón", {45, 360, 6000, 2400}, controls()),
//                            BindingSetup<TaxpayerRecord>{
//                                .fields = {
//                                    entry(&TaxpayerRecord::name, "edtQZVPadronnomcont")
//                                        .length(40).upperCase().required("Debe Ingresar el Nombre!"),
//                                    entry(&TaxpayerRecord::kind, "cmbQZVPadrontipo"),
//                                    entry(&TaxpayerRecord::cuit, "edtQZVPadroncuitcont").length(11)
//                                        .check([](const TaxpayerRecord& r) {
//                                            return cuitIsSound(r.cuit) ? QString() : "Cuit Inválido";
//                                        }),
//                                },
//                                .shown = {shown("edtQZVCantidad", [this] { return count_;
//                                }).picture("###0")}, .saveButton = "Btn_graba", .save =
//                                [this](TaxpayerRecord& r) { return storeTaxpayer(r); }, .leaving =
//                                Leaving::AskWhileUnsaved,
//                            }) {}
//     protected:
//         void startEvent() override { form().record() = readTaxpayer(arg<0>()); }
//     };
//
//     // Over a model's values: the model's events are the fields' exit rules.
//     BindingSection<CollectionModel> fields_{*this, [this]() -> CollectionModel& { return model_; },
//         {.fields = {entry(&CollectionModel::amount, "edtQZVPdetimpdeu").length(10).decimals(2)
//                         .onExit([](CollectionModel& m) { return m.amountLeft(), QString(); })},
//          .reading = Reading::Focused}};
//
// What the section does for the panel:
// - Display (the panel's display step): every field shows its member (numbers through their
//   picture, dates through theirs with the empty date blank, texts without trailing blanks,
//   combo boxes by key, check boxes ticked for 1), every shown control its value.
// - Entry pop-ups (panel.h): a number field's calculator result and a date field's calendar
//   day are read with the field's conversion (a date field's calendar writes and reads with
//   the field's date picture); the range and exit rule wait for the field's exit.
// - Field exit (the one exit rule, field_exit.h): the text is read back with the entry
//   conversion of the member's kind: whole numbers clamped to the field's length with a
//   beep, amounts cut to the field's decimals, a text that is no number 0, a date read by its
//   picture (a date that does not read: `invalid` is told and the member keeps its value, or
//   becomes the empty date where the field says so); texts cut to their length, upper-cased
//   when asked. A field whose model reads its text (readsText) is read by that rule instead.
//   Then the field's range and its exit rule (`onExit`, which may change other members) run;
//   a refusal is told and the focus goes back to the field. A rule that tells its own
//   refusals (`onExitTelling`, `onExitStep`) may also send the focus on to another control;
//   a field whose model reads the typed text at its exit (`readAtExitBy`) goes to that rule
//   alone there.
// - Choices and clicks: choosing an entry in a combo box with a choice rule (`onChoice`)
//   reads it and runs the rule at once; a check box read as clicked (`readAsClicked`) takes
//   its value at the click.
// - The changed control (the panel's ReadChangedControl, before an action, a refresh, a
//   called panel): `reading` says what is read of the section, without the exit rules: the
//   field holding the focus, or every field (with `readAtExit` false, the only reading of a
//   filter whose change waits for the refresh). Nothing is read before the display step has
//   shown the fields: until then they hold nothing the user typed. After every reading that
//   changes the values, `changed` runs (a filter asks its list to reload).
// - Save (the save button, or save()): the field being left is read (from the menu, the
//   field holding the focus is read without its exit rule: saveFromMenu()), then every field's
//   required, range and `check` rules run in field order; each refusal is told, then "No
//   Graba!" (`refusal`) and the focus goes to the first field refused. When all pass, `save`
//   (the panel's procedure) runs with the waiting flag set; true keeps the values as saved
//   and closes the panel (`closeAfterSave`), false leaves it open as it is.
// - Leaving, by `leaving`: none asks and the panel closes storing nothing (CloseAtOnce);
//   every way of closing (the cancel button, Esc, the close box, the main window closing)
//   asks `leaveQuestion` (Yes/No, No by default) while the values differ from those last
//   saved or loaded (AskWhileUnsaved); or the cancel button asks every time, changed or not,
//   and the other ways close at once (CancelAsks). No keeps the panel open, Yes runs
//   `discard` and closes.
//
// A record form may also hold a grid of lines: a ListSection member (list_section.h) made
// in the constructor takes part in the same cycle.

#include "ui/runtime/field_binding.h"
#include "ui/runtime/field_exit.h"
#include "ui/runtime/panel.h"

#include <QList>
#include <QString>
#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

// Which ways of closing ask before the values are left without saving.
enum class Leaving {
    CloseAtOnce,     // none asks: the cancel button, Esc and the close box close storing nothing
    AskWhileUnsaved, // every way asks while the values are unsaved
    CancelAsks,      // the cancel button always asks; Esc, the close box and the main window
                     // closing close at once
};

// What the panel's reading of its changed control reads of a section.
enum class Reading {
    None,    // nothing: the fields are read as they are left
    Focused, // the field holding the focus
    All,     // every field (a filter read whole before its list reloads)
};

// A control that shows a value the panel computes (a figure, a key, a name from elsewhere)
// and is never read: `value` gives it at every display step, a number through its picture,
// a date through its picture with the empty date blank, a text as given.
struct ShownField {
    BoundField field;

    ShownField& picture(const QString& p) { return field.picture = p, *this; }
    ShownField& dates(const QString& p) { return field.datePicture = p, *this; }
    // Texts: shown in upper case.
    ShownField& upperCase() { return field.shownUpper = true, *this; }
};

template <class F> ShownField shown(const QString& control, F value) {
    using T = std::decay_t<std::invoke_result_t<F>>;
    ShownField s;
    s.field.control = control;
    s.field.type = work::typeOf<T>();
    s.field.length = s.field.type == WorkType::Money ? 15 : s.field.type == WorkType::Text ? 0 : 10;
    s.field.decimals = s.field.type == WorkType::Money ? 2 : 0;
    s.field.datePicture = QStringLiteral("dd/mm/yyyy");
    s.field.shownOnly = true;
    s.field.get = [value] { return work::valueOf(value()); };
    return s;
}

// The values of a section that only shows (ShownField): BindingSection<>.
struct NoValues {
    bool operator==(const NoValues&) const = default;
};

template <class Values = NoValues> struct BindingSetup {
    QList<FormField<Values>> fields = {};
    QList<ShownField> shown = {};
    Reading reading = Reading::None;
    std::function<void()> changed = {}; // the values read differ from those read before
    bool readAtExit = true;             // false: the fields are read by `reading` only
    ExitOptions exits = {};
    QString saveButton = {};                   // the button that saves
    QString saveMenu = {};                     // its caption under "A&cciones"; empty: none
    std::function<bool(Values&)> save = {};    // the save procedure: true when stored
    std::function<void(Values&)> discard = {}; // leaving without saving, after Yes
    QString leaveQuestion = QStringLiteral("Esta seguro de Salir sin Grabar?");
    QString refusal = QStringLiteral("No Graba!");
    bool closeAfterSave = true;
    Leaving leaving = Leaving::CloseAtOnce;
};

// The untyped part of a binding section.
class BindingSectionBase : public FieldExitSection {
    Q_OBJECT
public:
    // What of a BindingSetup does not depend on the values' type.
    struct Options {
        Reading reading = Reading::None;
        bool readAtExit = true;
        ExitOptions exits = {};
        QString saveButton, saveMenu, leaveQuestion, refusal;
        bool closeAfterSave = true;
        Leaving leaving = Leaving::CloseAtOnce;
    };

    // Reads the control of field `index` back into its value with the field's conversion
    // and exit rules; false when refused (told, the focus goes back).
    bool exitField(int index);
    // The control of the field of member control `name`, or nullptr.
    QWidget* fieldControl(const QString& name) const;

    // Reads the field holding the focus into its value, without its exit rule (a button or
    // a choice reads the field being left first).
    void readFocused();
    // Reads every field into its value, without the exit rules; a field that does not read
    // is told and takes the focus back.
    void readAll();
    // Runs the exit of the field holding the focus, rules and all (a save that reads the
    // field being left as leaving it would); false when refused (told, the focus goes back).
    bool leaveFocused();
    // Runs `body` with no focus change counting as a field's exit (a save and its messages).
    void quietly(const std::function<void()>& body);
    // Shows every field and shown control now, outside the display step (figures set to 0
    // before a reload).
    void showFields() { display(); }

    // The values differ from those last saved or loaded, or a field shows a text not read yet.
    bool isDirty() const;
    // The values and the fields as they stand are the saved state (after a load; a save does
    // it itself; before a close that must not ask).
    void markSaved();
    // Saves as the save button does: the field being left runs its exit first.
    void save();
    // Saves as the panel's menu or toolbar does: the field holding the focus is read into its
    // value without its exit rule (the focus stays where it is), then the checks and the save.
    void saveFromMenu();

protected:
    BindingSectionBase(QzPanel& panel, Options options);
    void addField(BoundField field) { fields_.push_back(std::move(field)); }

    // The typed part: the values against those saved, the save and discard procedures, and
    // a reading that may have changed the values.
    virtual bool recordChanged() const { return false; }
    virtual void keepAsSaved() {}
    virtual bool runSave() { return false; }
    virtual void runDiscard() {}
    // Around each reading of a field: the values before it, then whether it changed them.
    virtual void beginReading() {}
    virtual void noteReading() {}

    void afterLoad() override;
    void started() override { markSaved(); }
    void display() override;
    void readChanged() override;
    bool readBack(QWidget* field) override;
    bool mayClose(CloseReason reason) override;
    ExitVerdict fieldLeft(QWidget* field) override;

    // The control of field `index` into its value with the field's entry conversion, shown
    // again; false when a date does not read (told, the focus goes back). `leaving`: read
    // at the field's exit (for a field whose model reads its text).
    bool readField(int index, bool leaving = false);
    // The control of field `index` into its value, neither shown again nor told: false when
    // a date does not read (the value kept).
    bool takeValue(int index);
    int fieldIndex(const QWidget* control) const;
    // The entry field holding the focus, or -1.
    int focusedField() const;

    std::vector<BoundField> fields_;
    std::vector<QWidget*> widgets_;
    std::vector<QString> shown_; // the text each entry field was given last

private:
    void showField(int index);
    // The exit of field `index`: its conversion, range and exit rule.
    ExitVerdict verdictOf(int index);
    ExitVerdict verdictOf(const FieldStep& step) const;
    // An entry chosen in combo box `index` whose field has a choice rule.
    void choose(int index);
    // The save, under the handler guard; `leaving`: the focused field runs its exit first,
    // else it is only read.
    void saveStep(bool leaving);
    QString refusalAtSave(int index) const;

    Options options_;
    bool displayed_ = false; // the display step has shown the fields
};

template <class Values = NoValues> class BindingSection : public BindingSectionBase {
    static constexpr bool kComparable = std::equality_comparable<Values> && std::copyable<Values>;

public:
    // Fields over values the section holds (the record of a record form).
    BindingSection(QzPanel& panel, BindingSetup<Values> setup)
        : BindingSection(panel, std::function<Values&()>(), std::move(setup)) {}
    // Fields over values that live elsewhere (a model's), reached through `values` at each use.
    BindingSection(QzPanel& panel, std::function<Values&()> values, BindingSetup<Values> setup)
        : BindingSectionBase(panel, Options{.reading = setup.reading,
                                            .readAtExit = setup.readAtExit,
                                            .exits = setup.exits,
                                            .saveButton = setup.saveButton,
                                            .saveMenu = setup.saveMenu,
                                            .leaveQuestion = setup.leaveQuestion,
                                            .refusal = setup.refusal,
                                            .closeAfterSave = setup.closeAfterSave,
                                            .leaving = setup.leaving}),
          values_(std::move(values)), save_(std::move(setup.save)), discard_(std::move(setup.discard)),
          changed_(std::move(setup.changed)) {
        if constexpr (std::is_default_constructible_v<Values>) {
            if (!values_) {
                own_.emplace();
                values_ = [this]() -> Values& { return *own_; };
            }
        }
        Q_ASSERT(values_);
        for (const FormField<Values>& f : setup.fields)
            addField(bindField<Values>(f, values_));
        for (const ShownField& s : setup.shown)
            addField(s.field);
    }

    // The values the fields hold.
    Values& record() { return values_(); }
    const Values& record() const { return values_(); }

protected:
    bool recordChanged() const override {
        if constexpr (kComparable)
            return !(record() == saved_);
        else
            return false;
    }
    void keepAsSaved() override {
        if constexpr (kComparable) saved_ = record();
    }
    bool runSave() override { return save_ ? save_(record()) : false; }
    void runDiscard() override {
        if (discard_) discard_(record());
    }
    void beginReading() override {
        if constexpr (kComparable)
            if (changed_) before_ = record();
    }
    void noteReading() override {
        if constexpr (kComparable)
            if (changed_ && !(record() == before_)) changed_();
    }

private:
    struct Nothing {
        bool operator==(const Nothing&) const = default;
    };
    using Kept = std::conditional_t<kComparable, Values, Nothing>;

    std::function<Values&()> values_;
    std::optional<Values> own_;
    Kept saved_{}, before_{};
    std::function<bool(Values&)> save_;
    std::function<void(Values&)> discard_;
    std::function<void()> changed_;
};

// A panel whose body is one record: QzPanelOf with one BindingSection holding it, form().
template <class Derived, class Record, class... Args>
class RecordFormOf : public QzPanelOf<Derived, Args...> {
protected:
    RecordFormOf(PanelSetup setup, BindingSetup<Record> record)
        : QzPanelOf<Derived, Args...>(std::move(setup)), form_(*this, std::move(record)) {}
    BindingSection<Record>& form() { return form_; }
    const BindingSection<Record>& form() const { return form_; }

private:
    BindingSection<Record> form_;
};
