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
//         Money cuit;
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
// - storeRow(cursor) writes the record's columns into a table row: an update waits
//   (bounded, with the interface alive) while another user holds the record, and tells the
//   user when the wait ends without it; a failed write goes through the error mapper.
//
// A record form may also hold a grid of lines: a ListSection member (list_section.h) made
// in the constructor takes part in the same cycle.

#include "data/row_columns.h"
#include "ui/runtime/panel.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Cursor;
}

// One field of a record form: the member it holds and its control, with its rules.
template <class Record> struct FormField {
    RowColumn<Record> value; // the member, its kind, length, decimals, picture and column
    QString control;
    bool upper = false;
    QString datePicture = QStringLiteral("dd/mm/yyyy");
    QString entryPicture; // numbers typed in the shape of a picture ("20-12345678-6")
    QString invalidMessage = QStringLiteral("Fecha inválida");
    QString invalidTitle; // empty: the application's title
    QString requiredMessage;
    std::optional<Money> min, max;
    QString rangeMessage;
    std::function<QString(const Record&)> saveCheck;
    std::function<QString(Record&)> exitRule;

    // The record's table column it is read from and written to (none: a variable only).
    FormField& column(const QString& field) {
        value.column.field = field;
        value.fromBase = true;
        return *this;
    }
    FormField& length(int n) { return value.length(n), *this; }
    FormField& decimals(int d) { return value.decimals(d), *this; }
    FormField& picture(const QString& p) { return value.picture(p), *this; }
    FormField& upperCase() { return upper = true, *this; }
    // Numbers: the text is read back through `picture` first (its literal characters
    // dropped, QZ_AXFUN::ValueFromPicture), so the text shown in it reads as typed digits.
    FormField& readThrough(const QString& picture) { return entryPicture = picture, *this; }
    FormField& dates(const QString& picture) { return datePicture = picture, *this; }
    // The message for a date that does not read ("Fecha inválida" unless given), in an OK box
    // titled `title` (the application's title unless given).
    FormField& invalid(const QString& message, const QString& title = QString()) {
        invalidMessage = message, invalidTitle = title;
        return *this;
    }
    // Refused at save while empty (a blank text, 0, the empty date).
    FormField& required(const QString& message) { return requiredMessage = message, *this; }
    // Numbers: refused at exit and at save outside min..max (whole units for whole numbers).
    FormField& range(Money lowest, Money highest, const QString& message) {
        min = lowest, max = highest, rangeMessage = message;
        return *this;
    }
    // At save: a refusal message, or an empty text when the record is sound.
    FormField& check(std::function<QString(const Record&)> rule) {
        return saveCheck = std::move(rule), *this;
    }
    // At the field's exit, after the conversion: may change other members; a refusal message
    // or an empty text.
    FormField& onExit(std::function<QString(Record&)> rule) { return exitRule = std::move(rule), *this; }
};

// The field of member `member` shown in control `control`.
template <class Record, class T> FormField<Record> entry(T Record::*member, const QString& control) {
    FormField<Record> f;
    f.value = column(member, QString(), QString(), 0);
    f.value.fromBase = false;
    // Until .length says otherwise: whole numbers of their type's digits, amounts of 15
    // characters with 2 decimals, texts without limit.
    constexpr WorkType type = work::typeOf<T>();
    f.value.column.length = type == WorkType::Int16   ? 5
                            : type == WorkType::Int32 ? 10
                            : type == WorkType::Money ? 15
                                                      : 0;
    f.control = control;
    return f;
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
class RecordSectionBase : public QObject, public PanelSection {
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
    // Reads the control of field `index` back into the record with the field's conversion
    // and exit rules; false when refused (told, the focus goes back).
    bool exitField(int index);
    // The control of the field of member control `name`, or nullptr.
    QWidget* fieldControl(const QString& name) const;
    // Writes the record's columns into the cursor's row: a new row (the caller ran addNew()
    // and set its key fields), or else the current row, put into edit mode after a bounded
    // wait for another user's lock. False (the user told) when nothing was written.
    bool storeRow(db::Cursor& cursor);

protected:
    struct Field {
        QString control;
        WorkType type = WorkType::Text;
        int length = 0, decimals = 0;
        QString picture, datePicture, entryPicture, invalidMessage, invalidTitle, requiredMessage,
            rangeMessage;
        bool upper = false;
        std::optional<Money> min, max;
        std::function<WorkValue()> get;
        std::function<void(const WorkValue&)> set;
        std::function<QString()> saveCheck, exitRule;
    };
    RecordSectionBase(QzPanel& panel, QString saveButton, QString saveMenu, QString leaveQuestion,
                      QString refusal, bool closeAfterSave, Leaving leaving);
    void addField(Field field) { fields_.push_back(std::move(field)); }

    virtual bool recordChanged() const = 0;
    virtual void keepAsSaved() = 0;
    virtual bool runSave() = 0;
    virtual void runDiscard() = 0;
    virtual void writeColumns(db::Cursor& cursor) const = 0;

    void afterLoad() override;
    void started() override { markSaved(); }
    void display() override;
    bool readBack(QWidget* field) override;
    bool mayClose(CloseReason reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveStep(); // the save, under the handler guard
    void showField(int index);
    // The control of field `index` into the record with the field's entry conversion, shown
    // again; false when a date does not read (told, the focus goes back).
    bool readField(int index);
    QString refusalAtSave(int index) const;
    QString rangeRefusal(int index) const;
    void focusBack(int index);
    int focusedField() const;

    std::vector<Field> fields_;
    std::vector<QWidget*> widgets_;
    std::vector<QString> shown_; // the text each entry field was given last
    QString saveButton_, leaveQuestion_, refusal_;
    bool closeAfterSave_;
    Leaving leaving_;
    bool busy_ = false;
    bool returning_ = false; // the focus is being put back on a refused field
    int refusedField_ = -1;  // the field whose exit was refused last, until it is mended
};

template <class Record> class RecordSection : public RecordSectionBase {
public:
    RecordSection(QzPanel& panel, RecordSetup<Record> setup)
        : RecordSectionBase(panel, setup.saveButton, setup.saveMenu, setup.leaveQuestion, setup.refusal,
                            setup.closeAfterSave, setup.leaving),
          save_(std::move(setup.save)), discard_(std::move(setup.discard)) {
        for (const FormField<Record>& f : setup.fields) {
            Field field;
            field.control = f.control;
            field.type = f.value.column.type;
            field.length = f.value.column.length;
            field.decimals = f.value.column.decimals;
            field.picture = f.value.column.picture;
            field.datePicture = f.datePicture;
            field.entryPicture = f.entryPicture;
            field.invalidMessage = f.invalidMessage;
            field.invalidTitle = f.invalidTitle;
            field.requiredMessage = f.requiredMessage;
            field.rangeMessage = f.rangeMessage;
            field.upper = f.upper;
            field.min = f.min;
            field.max = f.max;
            field.get = [this, get = f.value.get] { return get(record_); };
            field.set = [this, set = f.value.set](const WorkValue& v) { set(record_, v); };
            if (f.saveCheck) field.saveCheck = [this, check = f.saveCheck] { return check(record_); };
            if (f.exitRule) field.exitRule = [this, rule = f.exitRule] { return rule(record_); };
            addField(std::move(field));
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
