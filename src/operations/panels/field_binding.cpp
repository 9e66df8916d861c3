/*
 * Moves one value between a panel control and a variable, and formats or parses values by a
 * field's picture and length. Line edits carry text, combo boxes carry a key kept in their item
 * data, and check boxes carry a qint16 that can also show a grey state. Each helper finds its kind
 * of control by qobject_cast. Given any other control, it does nothing or returns an empty or
 * earlier value, so one binding can be used with any widget.
 */
#include "operations/panels/field_binding.h"

#include "core/dates.h"
#include "core/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace operations::panels {

QString controlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    return {};
}

void showText(QWidget* control, const QString& text) {
    // The text is set only when it differs, so an edit that already shows the value is left
    // untouched.
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && edit->text() != text) edit->setText(text);
}

void fillCombo(QComboBox* combo, const QList<QPair<QVariant, QString>>& entries) {
    if (!combo) return;
    combo->clear();
    for (const auto& [key, text] : entries)
        combo->addItem(text, key.toString());
    // Filling leaves nothing selected; selectedKey then returns an invalid value until a key is
    // chosen or shown.
    combo->setCurrentIndex(-1);
}

void selectKey(QWidget* control, const QVariant& key) {
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo) return;
    // An invalid key, or a key not among the entries, gives index -1, so no entry is selected.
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
    // A partially checked box stands for a value other than 0 or 1 (see showCheck), so reading it
    // keeps the earlier value, for example 2, unchanged.
    default:
        return before;
    }
}

void showCheck(QWidget* box, qint16 value) {
    auto* check = qobject_cast<QCheckBox*>(box);
    if (!check) return;
    // 0 and 1 use a two-state box; any other value, for example 2, makes the box tristate and
    // shows it partially checked.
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

} // namespace operations::panels
