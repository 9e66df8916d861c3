/*
 * Converts between a bound field's work value and what its Qt control shows: line edits through
 * number and date pictures, combo boxes by key, check boxes by tri-state. Every conversion reaches
 * the value through the BoundField's get closure, so the record is read at the moment of each
 * call. The range and emptiness tests behind the exit and save rules use the same get. The free
 * helpers at the end convert values for panels that show them by hand.
 */
#include "ui/runtime/field_binding.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "ui/lists/qzdcjet.h"
#include "ui/runtime/form_routines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace field_binding {

namespace {

QString numberPicture(const QString& picture, int length, int decimals) {
    // An explicit picture wins; otherwise one is built from the length (at least 1) and decimals.
    return picture.isEmpty() ? qz_stdfu_mod::NumberPicture(std::max(length, 1), decimals) : picture;
}

WorkValue comboValue(WorkType type, const QVariant& key) {
    // Non-text keys become whole numbers; a key that is not numeric reads as 0.
    return type == WorkType::Text ? WorkValue(key.toString()) : WorkValue(qint64(key.toLongLong()));
}

} // namespace

QString shownText(const BoundField& f) {
    const WorkValue v = f.get();
    switch (f.type) {
    case WorkType::Int16:
    case WorkType::Int32:
        // Whole numbers always use zero decimals, whatever the field's decimals hold.
        return qz_stdfu_mod::FormatNumber(QzValue(work::toInt(v)), numberPicture(f.picture, f.length, 0));
    case WorkType::Money:
        return qz_stdfu_mod::FormatNumber(work::toMoney(v), numberPicture(f.picture, f.length, f.decimals));
    case WorkType::Date:
        return qzdtfun_mod::FormatDateBlank(work::toDate(v), f.datePicture);
    default: {
        // A shown text is shown as the panel gives it.
        const QString t = f.shownOnly ? work::toText(v) : withoutTrailingBlanks(work::toText(v));
        // Display upper-casing follows shownUpper only; upper alone affects reading.
        return f.shownUpper ? t.toUpper() : t;
    }
    }
}

void showValue(const BoundField& f, QWidget* control, QZDCJET* tableCombo) {
    if (qobject_cast<QLineEdit*>(control)) {
        showText(control, shownText(f));
    } else if (qobject_cast<QComboBox*>(control)) {
        const WorkValue v = f.get();
        // Text fields select by string, all others by integer; selectKey matches through the key's
        // string form, so 7 finds item data "7".
        const QVariant key = f.type == WorkType::Text ? QVariant(work::toText(v)) : QVariant(work::toInt(v));
        if (tableCombo)
            tableCombo->SetIdx(key);
        else
            selectKey(control, key);
    } else if (qobject_cast<QCheckBox*>(control)) {
        // Any value other than 0 or 1 shows greyed.
        showCheck(control, qint16(work::toInt(f.get())));
    }
}

std::optional<WorkValue> readValue(const BoundField& f, const QWidget* control, QZDCJET* tableCombo) {
    const WorkValue old = f.get();
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
        // A text typed in a picture's shape is first reduced to a digit string with no decimals
        // ('f', 0), then read like plain typed text; text and date fields never use the entry
        // picture.
        const QString text =
            f.entryPicture.isEmpty() || f.type == WorkType::Text || f.type == WorkType::Date
                ? edit->text()
                : QString::number(QZ_AXFUN::ValueFromPicture(edit->text(), f.entryPicture), 'f', 0);
        switch (f.type) {
        case WorkType::Int16:
            // A length of 0 is read as 1, so the conversion always has a width.
            return qint64(QZ_AXFUN::EditToInteger(text, std::max(f.length, 1)));
        case WorkType::Int32:
            return qint64(QZ_AXFUN::EditToLong(text, std::max(f.length, 1)));
        case WorkType::Money:
            return QZ_AXFUN::EditToDecimal(text, std::max(f.length, 1), f.decimals);
        case WorkType::Date: {
            qint16 error = 0;
            // The member's current date goes in with the picture; a nonzero error yields no value,
            // so the member stays untouched.
            const QzDate d = qz_stdfu_mod::ParseDateTime(text, f.datePicture, work::toDate(old), error);
            if (error != 0) return std::nullopt;
            return d;
        }
        default: {
            // Length 0 means no limit; with length 4 and upper, "abcdef" reads as "ABCD".
            const QString t = f.length > 0 ? text.left(f.length) : text;
            return f.upper ? t.toUpper() : t;
        }
        }
    }
    if (qobject_cast<const QComboBox*>(control))
        return comboValue(f.type, tableCombo ? tableCombo->Value() : selectedKey(control));
    if (qobject_cast<const QCheckBox*>(control)) return qint64(checkValue(control, qint16(work::toInt(old))));
    // Any other control reads back the current value, so writing it changes nothing.
    return old;
}

QString rangeRefusal(const BoundField& f) {
    if (!f.min && !f.max) return {};
    const WorkValue v = f.get();
    // Whole numbers compare as whole Money units, so a range of 1..99 refuses 100; both bounds are
    // inclusive and either may be absent.
    const Money m = f.type == WorkType::Money ? work::toMoney(v) : Money::fromInt(work::toInt(v));
    return (f.min && m < *f.min) || (f.max && m > *f.max) ? f.rangeMessage : QString();
}

bool isEmptyValue(const BoundField& f) {
    const WorkValue v = f.get();
    switch (f.type) {
    case WorkType::Int16:
    case WorkType::Int32:
        return work::toInt(v) == 0;
    case WorkType::Money:
        return work::toMoney(v) == Money();
    case WorkType::Date:
        return work::toDate(v).isEmpty();
    default:
        // Text and any other kind count as empty when only blanks remain.
        return work::toText(v).trimmed().isEmpty();
    }
}

// ---- Helpers for values shown by hand ----------------------------------------------------

QString controlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    return {};
}

void showText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && edit->text() != text) edit->setText(text);
}

void fillCombo(QComboBox* combo, const QList<QPair<QVariant, QString>>& entries) {
    if (!combo) return;
    combo->clear();
    for (const auto& [key, text] : entries)
        combo->addItem(text, key.toString());
    // Filled with nothing selected, so selectedKey gives an invalid key until a choice is made.
    combo->setCurrentIndex(-1);
}

void selectKey(QWidget* control, const QVariant& key) {
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo) return;
    // An invalid key, or one findData does not find (-1), clears the selection.
    const int i = key.isValid() ? combo->findData(key.toString()) : -1;
    if (combo->currentIndex() != i) combo->setCurrentIndex(i);
}

QVariant selectedKey(const QWidget* control) {
    auto* combo = qobject_cast<const QComboBox*>(control);
    if (!combo || combo->currentIndex() < 0) return {};
    return combo->currentData();
}

qint16 checkValue(const QWidget* box, qint16 before) {
    auto* check = qobject_cast<const QCheckBox*>(box);
    if (!check) return before;
    switch (check->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::Unchecked:
        return 0;
    default:
        // A greyed box keeps the caller's prior value.
        return before;
    }
}

void showCheck(QWidget* box, qint16 value) {
    auto* check = qobject_cast<QCheckBox*>(box);
    if (!check) return;
    // Tristate only for values other than 0 and 1, so a box showing 0 or 1 cannot be clicked into
    // grey.
    check->setTristate(value != 0 && value != 1);
    check->setCheckState(value == 1 ? Qt::Checked : value == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
}

QString formatted(qint64 value, const QString& picture) {
    return qz_stdfu_mod::FormatNumber(Money::fromInt(value), picture);
}

QString formatted(Money value, const QString& picture) {
    return qz_stdfu_mod::FormatNumber(value, picture);
}

QString formattedDate(QzDate date) {
    // The picture is fixed, unlike bound fields' datePicture.
    return qzdtfun_mod::FormatDateBlank(QzValue(date), QStringLiteral("dd/mm/yyyy"));
}

qint16 readInt16(const QWidget* control, int length) {
    return QZ_AXFUN::EditToInteger(controlText(control), length);
}

qint32 readInt32(const QWidget* control, int length) {
    return QZ_AXFUN::EditToLong(controlText(control), length);
}

Money readMoney(const QWidget* control, int length, int decimals) {
    return QZ_AXFUN::EditToDecimal(controlText(control), length, decimals);
}

} // namespace field_binding
