#pragma once
// How a panel binds an entry control to a value of its record or model: a field table of
// FormField entries, one per control, each naming the member it holds, its kind (from the
// member's type), its length, decimals and pictures, and its rules:
//
//     entry(&Values::OperaNro, "edtQZVOperanro").length(4).picture("###0;-##0")
//     entry(&Record::name, "edtName").length(40).upperCase()
//
// Every form binds its fields this way, through its binding section (binding_section.h);
// field_binding::showValue and field_binding::readValue are the one display and the one
// entry conversion of a bound value:
// - shown: numbers through their picture (or one of the field's length and decimals),
//   dates through theirs with the empty date blank, texts without trailing blanks
//   (upper-cased where the field shows them so), combo boxes by key (none selected for a
//   key of no entry), check boxes ticked for 1, unticked for 0, greyed otherwise;
// - read: whole numbers clamped to the field's length with a beep, amounts cut to the
//   field's decimals, a text that is no number 0, a number typed in the shape of a picture
//   read through it, a date read by its picture (a date that does not read is no value, or
//   the empty date where the field says so),
//   texts cut to their length and upper-cased when asked, combo boxes by key, check boxes
//   ticked 1 and unticked 0 (a greyed box keeps the value).
// A field whose text its model reads itself (readsText) takes neither: the model's rule
// reads the text and answers what the field shows and what is told. A field may hold a
// member of the record, or a value the record keeps behind functions of its own (a model's
// value and the event that takes it).
// The small helpers below serve panels that show values by hand (a view, a question).

#include "core/cuit.h"
#include "core/money.h"
#include "core/qzdate.h"
#include "data/row_columns.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QComboBox;
class QWidget;
class QZDCJET;

// What a rule that tells its own refusals decided (FormField::onExitStep, onChoice,
// readAtExitBy): the focus goes back to the field, or on to another control, or where the
// user sent it.
struct FieldStep {
    bool refused = false; // the focus goes back to the field, nothing more told
    QString focus{};      // else the control the focus moves on to ("": where the user sent it)
};

// What a field's own reading of its text decided (FormField::readsText).
struct TextReading {
    QString shown{};      // the field's text from now on
    QString message{};    // told in a box as the field is read ("" for none)
    QString title{};      // the box's title ("" for the application's)
    int style = 0;        // the box's Msg style
    bool refused = false; // the focus goes back to the field; its range and exit rule do not run
};

// One field of a form: the member it holds and its control, with its rules.
template <class Record> struct FormField {
    RowColumn<Record> value; // the member, its kind, length, decimals and picture
    QString control;
    bool upper = false;
    bool shownUpper = false;
    QString datePicture = QStringLiteral("dd/mm/yyyy");
    QString entryPicture; // numbers typed in the shape of a picture ("20-12345678-6")
    QString invalidMessage = QStringLiteral("Fecha inválida");
    QString invalidTitle; // empty: the application's title
    bool invalidEmpties = false;
    QString requiredMessage;
    std::optional<Money> min, max;
    QString rangeMessage;
    std::function<QString(const Record&)> saveCheck;
    std::function<QString(Record&)> exitRule;
    std::function<TextReading(Record&, const QString&, bool)> textRule;
    std::function<FieldStep(Record&)> toldRule;
    std::function<FieldStep(Record&, const QString&)> exitReading;
    std::function<FieldStep(Record&)> choiceRule;
    bool clickRead = false;

    FormField& length(int n) { return value.length(n), *this; }
    FormField& decimals(int d) { return value.decimals(d), *this; }
    FormField& picture(const QString& p) { return value.picture(p), *this; }
    // Texts: upper-cased as they are read.
    FormField& upperCase() { return upper = true, *this; }
    // Texts: upper-cased as they are read and as they are shown.
    FormField& shownUpperCase() { return upper = shownUpper = true, *this; }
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
    // A date that does not read becomes the empty date, shown blank, in place of keeping
    // the member's value (it is told and the focus goes back all the same).
    FormField& emptyWhenInvalid() { return invalidEmpties = true, *this; }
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
    // At the field's exit, after the conversion and the exit rule: a rule that tells its own
    // refusal (a model that says why through the message service); false refuses, and the
    // focus goes back with nothing more told.
    FormField& onExitTelling(std::function<bool(Record&)> rule) {
        toldRule = [rule = std::move(rule)](Record& r) { return FieldStep{.refused = !rule(r)}; };
        return *this;
    }
    // The same for a rule that may also send the focus on to another control (a model's
    // event that says where the user goes next).
    FormField& onExitStep(std::function<FieldStep(Record&)> rule) {
        return toldRule = std::move(rule), *this;
    }
    // At the field's exit, the rule reads the text as typed in place of the entry conversion
    // (and of the range and the other exit rules), telling its own refusals; every other
    // reading (the changed control, a pop-up's result) converts the text as usual, and a
    // date that does not read there keeps the member and the text, untold: the exit tells it.
    FormField& readAtExitBy(std::function<FieldStep(Record&, const QString& text)> rule) {
        return exitReading = std::move(rule), *this;
    }
    // Combo boxes: choosing an entry in the list reads it and runs `rule` at once, under the
    // handler guard; no focus change counts as an exit meanwhile.
    FormField& onChoice(std::function<FieldStep(Record&)> rule) {
        return choiceRule = std::move(rule), *this;
    }
    // Check boxes: a click reads the box into the member at once (its exit rules wait for the
    // exit).
    FormField& readAsClicked() { return clickRead = true, *this; }
    // The model reads the field's text itself, in place of the entry conversion: `rule`
    // gets the text as typed, with `leaving` true at the field's exit and false for a
    // pop-up's result or a read in place, and answers what the field shows from now on and
    // what to tell. The field shows what its last reading answered (empty until the first
    // one), not its member; the member serves the range and the save's checks.
    FormField& readsText(std::function<TextReading(Record&, const QString& text, bool leaving)> rule) {
        return textRule = std::move(rule), *this;
    }
};

// The field of a value of type T, shown in `control`, that `get` gives from the record and
// `set` writes into it: a value a model keeps behind an event of its own.
//     entry<ViewModel, Money>("edtAmount", amountOf, [](ViewModel& m, const Money& v) { m.amountTyped(v); })
template <class Record, class T>
FormField<Record> entry(const QString& control, std::function<T(const Record&)> get,
                        std::function<void(Record&, const T&)> set) {
    FormField<Record> f;
    // Until .length says otherwise: whole numbers of their type's digits, a CUIT of its 11
    // (through its picture), amounts of 15 characters with 2 decimals, texts without limit.
    constexpr WorkType type = work::typeOf<T>();
    f.value.column = WorkColumn(QString(), type,
                                type == WorkType::Int16   ? 5
                                : type == WorkType::Int32 ? 10
                                : std::is_same_v<T, Cuit> ? Cuit::kDigits
                                : type == WorkType::Money ? 15
                                                          : 0,
                                QString(), 0, std::is_same_v<T, Money> ? 2 : 0);
    if constexpr (std::is_same_v<T, Cuit>) f.value.column.picture = Cuit::kPicture;
    f.value.fromBase = false;
    f.value.get = [get = std::move(get)](const Record& r) { return work::valueOf(get(r)); };
    f.value.set = [set = std::move(set)](Record& r, const WorkValue& v) { set(r, work::as<T>(v)); };
    f.control = control;
    return f;
}

// The field of member `member` shown in control `control`.
template <class Record, class T> FormField<Record> entry(T Record::*member, const QString& control) {
    return entry<Record, T>(
        control, [member](const Record& r) { return r.*member; },
        [member](Record& r, const T& v) { r.*member = v; });
}

// A form field with its member reached through the record it is bound to: what the
// conversions and the rules work on, whatever the record's type.
struct BoundField {
    QString control;
    WorkType type = WorkType::Text;
    int length = 0, decimals = 0;
    QString picture, datePicture, entryPicture, invalidMessage, invalidTitle, requiredMessage, rangeMessage;
    bool upper = false, shownUpper = false, invalidEmpties = false;
    bool shownOnly = false; // shown, never read (ShownField, binding_section.h)
    std::optional<Money> min, max;
    std::function<WorkValue()> get;
    std::function<void(const WorkValue&)> set;
    std::function<QString()> saveCheck, exitRule;
    std::function<TextReading(const QString&, bool)> readText; // FormField::readsText
    std::function<FieldStep()> toldRule;                       // FormField::onExitTelling, onExitStep
    std::function<FieldStep(const QString&)> exitReading;      // FormField::readAtExitBy
    std::function<FieldStep()> choiceRule;                     // FormField::onChoice
    bool clickRead = false;                                    // FormField::readAsClicked
};

// Field `f` bound to the record that `record` gives at the time of each use.
template <class Record> BoundField bindField(const FormField<Record>& f, std::function<Record&()> record) {
    BoundField b;
    b.control = f.control;
    b.type = f.value.column.type;
    b.length = f.value.column.length;
    b.decimals = f.value.column.decimals;
    b.picture = f.value.column.picture;
    b.datePicture = f.datePicture;
    b.entryPicture = f.entryPicture;
    b.invalidMessage = f.invalidMessage;
    b.invalidTitle = f.invalidTitle;
    b.requiredMessage = f.requiredMessage;
    b.rangeMessage = f.rangeMessage;
    b.upper = f.upper;
    b.shownUpper = f.shownUpper;
    b.invalidEmpties = f.invalidEmpties;
    b.min = f.min;
    b.max = f.max;
    b.get = [record, get = f.value.get] { return get(record()); };
    b.set = [record, set = f.value.set](const WorkValue& v) { set(record(), v); };
    if (f.saveCheck) b.saveCheck = [record, check = f.saveCheck] { return check(record()); };
    if (f.exitRule) b.exitRule = [record, rule = f.exitRule] { return rule(record()); };
    if (f.toldRule) b.toldRule = [record, rule = f.toldRule] { return rule(record()); };
    if (f.textRule)
        b.readText = [record, rule = f.textRule](const QString& text, bool leaving) {
            return rule(record(), text, leaving);
        };
    if (f.exitReading)
        b.exitReading = [record, rule = f.exitReading](const QString& text) { return rule(record(), text); };
    if (f.choiceRule) b.choiceRule = [record, rule = f.choiceRule] { return rule(record()); };
    b.clickRead = f.clickRead;
    return b;
}

namespace field_binding {

// The text field `control` shows for the field's value.
QString shownText(const BoundField& field);
// Shows the field's value in its control; `tableCombo` is the binding of a combo box filled
// from a table (nullptr: the combo box's own entries, the key in the item data).
void showValue(const BoundField& field, QWidget* control, QZDCJET* tableCombo = nullptr);
// The control's value read with the field's entry conversion; none when a date does not read.
std::optional<WorkValue> readValue(const BoundField& field, const QWidget* control,
                                   QZDCJET* tableCombo = nullptr);
// The field's range refusal, or an empty text.
QString rangeRefusal(const BoundField& field);
// The field's value is empty (a blank text, 0, the empty date).
bool isEmptyValue(const BoundField& field);

// Text of a control, and showing a text in it (line edits; the text is set only when it
// differs, so the cursor of a field shown again stays where it is).
QString controlText(const QWidget* control);
void showText(QWidget* control, const QString& text);
// Combo boxes filled with fixed entries (key in the item data).
void fillCombo(QComboBox* combo, const QList<QPair<QVariant, QString>>& entries);
void selectKey(QWidget* combo, const QVariant& key); // none selected when the key is absent
QVariant selectedKey(const QWidget* combo);          // invalid when none is selected
// A check box: ticked 1, unticked 0, greyed keeps `before`; shown ticked for 1, unticked
// for 0, greyed otherwise.
qint16 checkValue(const QWidget* box, qint16 before);
void showCheck(QWidget* box, qint16 value);

QString formatted(qint64 value, const QString& picture);
QString formatted(Money value, const QString& picture);
QString formattedDate(QzDate date); // "dd/mm/yyyy"; the empty date as an empty text

qint16 readInt16(const QWidget* control, int length);
qint32 readInt32(const QWidget* control, int length);
Money readMoney(const QWidget* control, int length, int decimals);

} // namespace field_binding
