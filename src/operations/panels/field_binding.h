#pragma once
// How the operation panels move one value between an entry control and its variable:
// the entry conversion when the control is left (numbers clamped to the field's
// picture, texts as typed or upper-cased, combo boxes by key, check boxes ticked for 1)
// and the display through the field's picture. The panels hold no other logic on values.

#include "core/money.h"
#include "core/qzdate.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <type_traits>

class QComboBox;
class QWidget;

namespace operations::panels {

template <class Values> struct FieldBinding {
    QString control;
    int field = 0; // the model's field, as an int (each panel has its own enum)
    std::function<void(Values&, QWidget*)> read;
    std::function<void(const Values&, QWidget*)> show;
};

// Text of a control, and showing a text in it (line edits).
QString controlText(const QWidget* control);
void showText(QWidget* control, const QString& text);
// Combo boxes filled with fixed entries (key in the item data).
void fillCombo(QComboBox* combo, const QList<QPair<QVariant, QString>>& entries);
void selectKey(QWidget* combo, const QVariant& key); // none selected when the key is absent
QVariant selectedKey(const QWidget* combo);          // invalid when none is selected

QString formatted(qint64 value, const QString& picture);
QString formatted(Money value, const QString& picture);
QString formattedDate(QzDate date); // "dd/mm/yyyy"; the empty date as an empty text

qint16 readInt16(const QWidget* control, int length);
qint32 readInt32(const QWidget* control, int length);
Money readMoney(const QWidget* control, int length, int decimals);

// Builders of the usual bindings.
template <class Values>
FieldBinding<Values> int16Field(int field, const QString& control, qint16 Values::*member, int length,
                                const QString& picture) {
    return {control, field, [member, length](Values& v, QWidget* w) { v.*member = readInt16(w, length); },
            [member, picture](const Values& v, QWidget* w) { showText(w, formatted(v.*member, picture)); }};
}

template <class Values>
FieldBinding<Values> int32Field(int field, const QString& control, qint32 Values::*member, int length,
                                const QString& picture) {
    return {control, field, [member, length](Values& v, QWidget* w) { v.*member = readInt32(w, length); },
            [member, picture](const Values& v, QWidget* w) { showText(w, formatted(v.*member, picture)); }};
}

template <class Values>
FieldBinding<Values> moneyField(int field, const QString& control, Money Values::*member, int length,
                                int decimals, const QString& picture) {
    return {control, field,
            [member, length, decimals](Values& v, QWidget* w) { v.*member = readMoney(w, length, decimals); },
            [member, picture](const Values& v, QWidget* w) { showText(w, formatted(v.*member, picture)); }};
}

// A text kept as typed (upper-cased when `upper`), shown without trailing blanks.
template <class Values>
FieldBinding<Values> textField(int field, const QString& control, QString Values::*member, bool upper) {
    return {control, field,
            [member, upper](Values& v, QWidget* w) {
                const QString t = controlText(w);
                v.*member = upper ? t.toUpper() : t;
            },
            [member, upper](const Values& v, QWidget* w) {
                QString t = v.*member;
                while (t.endsWith(u' '))
                    t.chop(1);
                showText(w, upper ? t.toUpper() : t);
            }};
}

template <class Values, class T>
FieldBinding<Values> comboField(int field, const QString& control, T Values::*member) {
    return {control, field,
            [member](Values& v, QWidget* w) {
                const QVariant key = selectedKey(w);
                if constexpr (std::is_same_v<T, QString>)
                    v.*member = key.toString();
                else
                    v.*member = T(key.toInt());
            },
            [member](const Values& v, QWidget* w) { selectKey(w, QVariant::fromValue(v.*member)); }};
}

// A check box: ticked 1, unticked 0; shown ticked for 1, unticked for 0, greyed otherwise.
qint16 checkValue(const QWidget* box, qint16 before);
void showCheck(QWidget* box, qint16 value);

template <class Values>
FieldBinding<Values> checkField(int field, const QString& control, qint16 Values::*member) {
    return {control, field, [member](Values& v, QWidget* w) { v.*member = checkValue(w, v.*member); },
            [member](const Values& v, QWidget* w) { showCheck(w, v.*member); }};
}

} // namespace operations::panels
