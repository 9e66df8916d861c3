#pragma once
// The record form base: the panels that edit one record (a taxpayer, a locality, a deed
// header, an operation line) keep it in a struct of their own, and a field table binds
// each entry control to a member (and, where given, to a column of the record's table).
// The form converts and checks at every field exit, saves through the panel's procedure,
// and asks before a change is left unsaved:
//
//     struct TaxpayerRecord {
//         qint16 number = 0;
//         QString name;
//         qint16 kind = 0;
//         Cuit cuit;
//         bool operator==(const TaxpayerRecord&) const = default; // what "changed" means
//     };
//
//     class WCARGAPADRON : public RecordFormOf<WCARGAPADRON, TaxpayerRecord, qint16> {
//     public:
//         WCARGAPADRON()
//             : RecordFormOf(PanelSetup{.name = "WCARGAPADRON", .controls = controls(), ...},
//                            RecordSetup<TaxpayerRecord>{
//                                .fields = {
//                                    entry(&TaxpayerRecord::name, "edtQZVPadronnomcont")
//                                        .column("PadronNomCont").length(40).upperCase()
//                                        .required("Debe Ingresar el Nombre!"),
//                                    entry(&TaxpayerRecord::kind, "cmbQZVPadrontipo").column("PadronTipo"),
//                                    entry(&TaxpayerRecord::cuit, "edtQZVPadroncuitcont")
//                                        .column("PadronCuitCont").length(11)
//                                        .check([](const TaxpayerRecord& r) {
//                                            return cuitIsSound(r.cuit) ? QString() : "Cuit Inválido";
//                                        }),
//                                },
//                                .saveButton = "Btn_graba",
//                                .save = [this](TaxpayerRecord& r) { return storeTaxpayer(r); },
//                            }) {}
//     protected:
//         void startEvent() override { form().record() = readTaxpayer(arg<0>()); }
//     };
//
// What the section does for the panel:
// - Display: every field shows its member (numbers through their picture, dates through
//   theirs with the empty date blank, texts without trailing blanks, combo boxes by key,
//   check boxes ticked for 1).
// - Entry pop-ups (panel.h): a number field's calculator result and a date field's calendar
//   day are read with the field's conversion below (a date field's calendar writes and reads
//   with the field's date picture); the range and exit rule wait for the field's exit.
// - Field exit (the control loses the focus to another control of the panel): the text is
//   read back with the entry conversion of the member's kind: whole numbers clamped to the
//   field's length with a beep, amounts cut to the field's decimals, a text that is no
//   number 0, a date read by its picture (a date that does not read: `invalid` is told, the
//   member keeps its value); texts cut to their length, upper-cased when asked. Then the
//   field's range and its exit rule (`onExit`, which may change other members) run; a
//   refusal is told and the focus goes back to the field.
// - Save (the save button): the field being left is read, then every field's required,
//   range and `check` rules run in field order; each refusal is told, then "No Graba!"
//   (`refusal`) and the focus goes to the first field refused. When all pass, `save` (the
//   panel's procedure) runs with the waiting flag set; true stores the record as saved and
//   closes the panel (`closeAfterSave`), false leaves it open as it is.
// - Leaving, by `leaving`: every way of closing (the cancel button, Esc, the close box, the
//   main window closing) asks `leaveQuestion` (Yes/No, No by default) while the record
//   differs from the one last saved or loaded (AskWhileUnsaved); or none asks and the panel
//   closes storing nothing (CloseAtOnce); or the cancel button asks every time, changed or
//   not, and the other ways close at once (CancelAsks). No keeps the panel open, Yes runs
//   `discard` and closes.
// - storeRow(cursor) writes the record's columns into a table row in one write step
//   (db::runWriteStep): an update waits (bounded, with the interface alive) while another
//   user holds the record, and tells the user when the wait ends without it; a failed
//   write goes through the error mapper.
//
// A record form may also hold a grid of lines: a ListSection member (list_section.h) made
// in the constructor takes part in the same cycle.

#include "data/row_columns.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/panel.h"

#include <QString>
#include <functional>
#include <vector>

namespace db {
class Cursor;
}

// Which ways of closing ask before the record is left without saving.
enum class Leaving {
    AskWhileUnsaved, // every way asks while the record is unsaved
    CloseAtOnce,     // none asks: the cancel button, Esc and the close box close storing nothing
    CancelAsks,      // the cancel button always asks; Esc, the close box and the main window
                     // closing close at once
};

template <class Record> struct RecordSetup {
    QList<FormField<Record>> fields;
    QString saveButton = {};                   // the button that saves
    QString saveMenu = {};                     // its caption under "A&cciones"; empty: none
    std::function<bool(Record&)> save = {};    // the save procedure: true when stored
    std::function<void(Record&)> discard = {}; // leaving without saving, after Yes
    QString leaveQuestion = QStringLiteral("Esta seguro de Salir sin Grabar?");
    QString refusal = QStringLiteral("No Graba!");
    bool closeAfterSave = true;
    Leaving leaving = Leaving::AskWhileUnsaved;
};

// The untyped part of a record section.
class RecordSectionBase : public BindingSection {
    Q_OBJECT
public:
    // The record differs from the one last saved or loaded, or a field shows a text not
    // read yet.
    bool isDirty() const;
    // The record and the fields as they stand are the saved state (after a load; a save does
    // it itself; before a close that must not ask).
    void markSaved();
    // Saves as the save button does.
    void save();
    // Writes the record's columns into the cursor's row: a new row (the caller ran addNew()
    // and set its key fields), or else the current row, put into edit mode after a bounded
    // wait for another user's lock. False (the user told) when nothing was written.
    bool storeRow(db::Cursor& cursor);

protected:
    RecordSectionBase(QzPanel& panel, QString saveButton, QString saveMenu, QString leaveQuestion,
                      QString refusal, bool closeAfterSave, Leaving leaving);
    virtual bool recordChanged() const = 0;
    virtual void keepAsSaved() = 0;
    virtual bool runSave() = 0;
    virtual void runDiscard() = 0;
    virtual void writeColumns(db::Cursor& cursor) const = 0;

    void afterLoad() override;
    void started() override { markSaved(); }
    bool mayClose(CloseReason reason) override;

private:
    void saveStep(); // the save, under the handler guard
    QString refusalAtSave(int index) const;

    QString saveButton_, leaveQuestion_, refusal_;
    bool closeAfterSave_;
    Leaving leaving_;
};

template <class Record> class RecordSection : public RecordSectionBase {
public:
    RecordSection(QzPanel& panel, RecordSetup<Record> setup)
        : RecordSectionBase(panel, setup.saveButton, setup.saveMenu, setup.leaveQuestion, setup.refusal,
                            setup.closeAfterSave, setup.leaving),
          save_(std::move(setup.save)), discard_(std::move(setup.discard)) {
        for (const FormField<Record>& f : setup.fields) {
            addField(bindField<Record>(f, [this]() -> Record& { return record_; }));
            if (f.value.fromBase) columns_.append(f.value);
        }
    }

    // The record variables.
    Record& record() { return record_; }
    const Record& record() const { return record_; }
    // The columns of the record's table that the fields name.
    const RowColumns<Record>& columns() const { return columns_; }
    // The current row of a cursor on the record's table into the record.
    void readFrom(const db::Cursor& cursor) { columns_.readFrom(cursor, record_); }

protected:
    bool recordChanged() const override { return !(record_ == saved_); }
    void keepAsSaved() override { saved_ = record_; }
    bool runSave() override { return save_ ? save_(record_) : false; }
    void runDiscard() override {
        if (discard_) discard_(record_);
    }
    void writeColumns(db::Cursor& cursor) const override { columns_.writeTo(cursor, record_); }

private:
    Record record_{};
    Record saved_{};
    RowColumns<Record> columns_;
    std::function<bool(Record&)> save_;
    std::function<void(Record&)> discard_;
};

// A panel whose body is one record: QzPanelOf with one RecordSection, form().
template <class Derived, class Record, class... Args>
class RecordFormOf : public QzPanelOf<Derived, Args...> {
protected:
    RecordFormOf(PanelSetup setup, RecordSetup<Record> record)
        : QzPanelOf<Derived, Args...>(std::move(setup)), form_(*this, std::move(record)) {}
    RecordSection<Record>& form() { return form_; }
    const RecordSection<Record>& form() const { return form_; }

private:
    RecordSection<Record> form_;
};
