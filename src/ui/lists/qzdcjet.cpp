/*
 * Keeps a list of key and description pairs beside the control that shows the descriptions. Each
 * change goes both to keys_/descriptions_ and, through the QZDC routines, to the control, so
 * positions in both match. FillControl replaces the entries with a table's rows, sorted when
 * asked. The lookups search the two tables, while the selection is read from or written to
 * whichever of a combo box, a list widget or a grid column list the control is. emptyMark_ makes
 * lookups and GetIdx answer as for an empty list until an entry is added.
 */
#include "ui/lists/qzdcjet.h"

#include "core/messages.h"
#include "core/texts.h"
#include "data/error_mapper.h"
#include "data/reading_order.h"
#include "data/sql_names.h"
#include "ui/lists/grid_routines.h"

#include <QComboBox>
#include <QListWidget>
#include <algorithm>
#include <numeric>

namespace {

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

bool isReal(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// A whole number of any width (not a truth value) or a real one.
bool isNumber(const QVariant& v) {
    // Bool is left out so that a truth value never matches a number key in sameKey.
    return (db::isIntegral(v) && v.typeId() != QMetaType::Bool) || isReal(v);
}

// A key as the tables keep it: texts without trailing blanks.
QVariant storedKey(const QVariant& key) {
    // Used both on keys being stored and on keys being looked up, so "AB  " finds an entry kept as
    // "AB".
    return isText(key) ? QVariant(withoutTrailingBlanks(key.toString())) : key;
}

// A fill's error: its number, a blank and its description; the fill's result.
int fillFailed(const db::Error& error) {
    QZ_LOCFU_MOD::noteFailureTold();
    Msg::box(QStringLiteral("%1 %2").arg(error.number).arg(error.text), Msg::OkOnly);
    // The same -100 that FillControl gives for a control of no known kind.
    return -100;
}

} // namespace

bool QZDCJET::sameKey(const QVariant& a, const QVariant& b) {
    // A text matches only a text, so the text "5" and the number 5 are different keys.
    if (isText(a) || isText(b)) return isText(a) && isText(b) && a.toString() == b.toString();
    if (!isNumber(a) || !isNumber(b)) return false;
    // With a real on either side both compare as doubles, so 2 matches 2.0. Otherwise both compare
    // as 64-bit integers, so a qint16 7 matches a qint64 7.
    if (isReal(a) || isReal(b)) return a.toDouble() == b.toDouble();
    return a.toLongLong() == b.toLongLong();
}

void QZDCJET::SourceControl(QObject* control) {
    control_ = control;
    // ControlKind writes kind_ through its reference. A kind_ of 0 makes FillControl give -100,
    // and 3 makes control_ be taken as a GridColumnList.
    QZDCTYPE_MOD::ControlKind(control, kind_);
}

int QZDCJET::FillControl() {
    // The entry tables are emptied even when the fill then fails, while the control is cleared
    // only once rows have been read.
    keys_.clear();
    descriptions_.clear();
    if (kind_ == 0) return -100;
    // Names are checked before being quoted into the query. Without a database the error is
    // ErrCannotOpen, and with an unusable name it is ErrItemNotFound.
    if (!db_ || !sqlnames::plain(sourceTable_) || !sqlnames::plain(sourceKey_) ||
        !sqlnames::plain(sourceField_)) {
        return fillFailed(db::makeError(db_ ? db::ErrItemNotFound : db::ErrCannotOpen));
    }
    db::Statement st(*db_, QStringLiteral("SELECT %1, %2 FROM %3")
                               .arg(sqlnames::quote(sourceKey_), sqlnames::quote(sourceField_),
                                    sqlnames::quote(sourceTable_)));
    QVector<QVariant> keys;
    QVector<QString> descriptions;
    // Rows go into local vectors first, so an empty or unreadable result leaves the control as it
    // was. A null description becomes an empty text.
    while (st.next()) {
        keys << storedKey(st.value(0));
        descriptions << (st.isNull(1) ? QString() : st.value(1).toString());
    }
    const db::Error error = st.error();
    // No rows and no error means the table really is empty: the list is marked empty and the fill
    // succeeds.
    if (keys.isEmpty()) {
        if (!error) {
            emptyMark_ = true;
            return 0;
        }
        // The query could not be read at all: the control keeps what it showed.
        return fillFailed(error);
    }
    // order holds row positions 0 to n-1. stable_sort keeps equal descriptions in read order:
    // descriptions b, a, b give order 1, 0, 2.
    std::vector<int> order(size_t(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    if (sorted_) {
        const QCollator collator = readingCollator();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(descriptions[a], descriptions[b]) < 0;
        });
    }
    QZDCRemoveAll();
    for (int i : order) {
        // At most 32767 entries are added, and later rows are left out.
        if (keys_.size() >= 32767) break;
        QZDCAddItem(keys[i], descriptions[i]);
        keys_ << keys[i];
        descriptions_ << descriptions[i];
        emptyMark_ = false;
    }
    // An error after some rows were read is still reported, and the entries already added stay.
    return error ? fillFailed(error) : 0;
}

void QZDCJET::AddItem(const QVariant& key, const QVariant& description, int position) {
    const QVariant k = storedKey(key);
    const QString d = description.toString();
    // position is 1-based and clamped to the end. Position 1 inserts first, and 10 on a list of 3
    // entries appends as the fourth.
    if (position > 0) {
        const int at = std::min(position - 1, Count());
        QZDCAddItem(k, d, at);
        keys_.insert(at, k);
        descriptions_.insert(at, d);
    } else {
        QZDCAddItem(k, d);
        keys_ << k;
        descriptions_ << d;
    }
    emptyMark_ = false;
}

void QZDCJET::Clear() {
    keys_.clear();
    descriptions_.clear();
    QZDCRemoveAll();
    emptyMark_ = true;
}

void QZDCJET::RemoveItem(const QVariant& key) {
    // GetOrd gives -1 both for an absent key and while the list is marked empty, so either case
    // shows the message.
    const int at = GetOrd(key);
    if (at < 0 || at >= Count()) {
        Msg::box(QStringLiteral("Invalid Combo Key"), Msg::OkOnly);
        return;
    }
    QZDCRemoveItem(at);
    keys_.removeAt(at);
    descriptions_.removeAt(at);
}

QVariant QZDCJET::GetIdx(qint32 position) const {
    if (emptyMark_ || position < 0 || position >= Count()) return {};
    return keys_[position];
}

QVariant QZDCJET::Value() const {
    // selectedIndex is -1 when nothing is selected, and GetIdx turns that into null.
    return GetIdx(selectedIndex());
}

QString QZDCJET::GetText(const QVariant& key) const {
    const int at = GetOrd(key);
    return at < 0 ? QString() : descriptions_[at];
}

QVariant QZDCJET::GetValue(const QVariant& description) const {
    const int at = GetOrdText(description);
    return at < 0 ? QVariant::fromValue<qint16>(0) : keys_[at];
}

QString QZDCJET::iText(const QVariant& position) const {
    bool ok = false;
    const qint64 p = position.toLongLong(&ok);
    // Any variant that converts to a whole number works: the text "2" gives the second
    // description, while 0 or "x" gives an empty text.
    return ok && p >= 1 && p <= Count() ? descriptions_[p - 1] : QString();
}

QVariant QZDCJET::iValue(const QVariant& position) const {
    bool ok = false;
    const qint64 p = position.toLongLong(&ok);
    // Outside the range the answer is an empty text, not the null that GetIdx gives.
    return ok && p >= 1 && p <= Count() ? keys_[p - 1] : QVariant(QString());
}

int QZDCJET::GetOrdText(const QVariant& description) const {
    if (emptyMark_) return -1;
    // Both sides lose their trailing blanks, so "Red " matches "Red"; case still counts.
    const QString wanted = withoutTrailingBlanks(description.toString());
    for (int i = 0; i < Count(); ++i)
        if (withoutTrailingBlanks(descriptions_[i]) == wanted) return i;
    return -1;
}

int QZDCJET::GetOrd(const QVariant& key) const {
    if (emptyMark_) return -1;
    const QVariant wanted = storedKey(key);
    for (int i = 0; i < Count(); ++i)
        if (sameKey(keys_[i], wanted)) return i;
    return -1;
}

void QZDCJET::SetIdx(QVariant key) {
    const int at = GetOrd(key);
    InSet = true;
    // For a grid column the shown value becomes the item at the key's position, or null when the
    // key is absent. For a combo box or list widget, -1 clears the selection.
    if (kind_ == 3) {
        auto* column = static_cast<GridColumnList*>(control_);
        column->value = at >= 0 && at < column->items.size() ? QVariant(column->items[at]) : QVariant();
    } else if (auto* combo = qobject_cast<QComboBox*>(control_)) {
        combo->setCurrentIndex(at);
    } else if (auto* list = qobject_cast<QListWidget*>(control_)) {
        list->setCurrentRow(at);
    }
    InSet = false;
}

int QZDCJET::selectedIndex() const {
    // Combo and list widgets are tested before kind_, so a control is read as a GridColumnList
    // only when it is neither.
    if (auto* combo = qobject_cast<QComboBox*>(control_)) return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(control_)) return list->currentRow();
    if (kind_ == 3) {
        auto* column = static_cast<GridColumnList*>(control_);
        // The position of the shown value among the items, or -1 when the value is null or not
        // listed.
        return column->value.isNull() ? -1 : int(column->items.indexOf(column->value.toString()));
    }
    return -1;
}

void QZDCJET::QZDCRemoveAll() {
    if (auto* combo = qobject_cast<QComboBox*>(control_))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(control_))
        list->clear();
    else if (kind_ == 3)
        static_cast<GridColumnList*>(control_)->items.clear();
}

// The key is not shown. Only the description goes into the control, at position, or at the end
// when position is negative.
void QZDCJET::QZDCAddItem(const QVariant&, const QVariant& description, int position) {
    const QString text = description.toString();
    if (auto* combo = qobject_cast<QComboBox*>(control_)) {
        combo->insertItem(position < 0 ? combo->count() : position, text);
    } else if (auto* list = qobject_cast<QListWidget*>(control_)) {
        list->insertItem(position < 0 ? list->count() : position, text);
    } else if (kind_ == 3) {
        auto& items = static_cast<GridColumnList*>(control_)->items;
        items.insert(position < 0 ? items.size() : std::min<qsizetype>(position, items.size()), text);
    }
}

void QZDCJET::QZDCRemoveItem(qint32 position) {
    if (auto* combo = qobject_cast<QComboBox*>(control_))
        combo->removeItem(position);
    else if (auto* list = qobject_cast<QListWidget*>(control_))
        delete list->takeItem(position);
    else if (kind_ == 3) {
        auto& items = static_cast<GridColumnList*>(control_)->items;
        if (position >= 0 && position < items.size()) items.removeAt(position);
    }
}

QString QZDCJET::QZDCGetText() const {
    const int at = selectedIndex();
    if (auto* combo = qobject_cast<QComboBox*>(control_)) return at < 0 ? QString() : combo->itemText(at);
    if (auto* list = qobject_cast<QListWidget*>(control_)) return at < 0 ? QString() : list->item(at)->text();
    if (kind_ == 3) return at < 0 ? QString() : static_cast<GridColumnList*>(control_)->items[at];
    return QString();
}

void QZDCJET::QZDCSetText(const QString& text) {
    const int at = selectedIndex();
    // Only the selected entry's description changes, both in the table and in the control. With no
    // selection nothing happens.
    if (at < 0 || at >= Count()) return;
    descriptions_[at] = text;
    if (auto* combo = qobject_cast<QComboBox*>(control_))
        combo->setItemText(at, text);
    else if (auto* list = qobject_cast<QListWidget*>(control_))
        list->item(at)->setText(text);
    else if (kind_ == 3) {
        auto* column = static_cast<GridColumnList*>(control_);
        if (at < column->items.size()) column->items[at] = text;
        // The grid column's shown value becomes the new text too, so the entry stays selected.
        column->value = text;
    }
}
