#pragma once
// Binds one list control (a combo box, a list box or a grid column's value list) to a
// list of entries, each a key and a description: the control shows the descriptions,
// the panel's variables hold keys. Filled from a table (sorted by description in the
// order users read, Spanish and case-insensitive) or with fixed entries.

#include "data/database.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A grid column's list of values (its drop-down entries) and the value it shows.
class GridColumnList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QStringList items;
    QVariant value; // null when nothing is shown
};

class QZDCJET {
public:
    // True only while SetIdx changes the control's selection: click handlers of the bound
    // control return at once while it is set, so the program's selections never run the
    // user's handlers.
    bool InSet = false;

    // Reads the source table into the control (0), or -100 for a control of no known
    // kind or a read error (the user has been told; the entries read so far stay).
    int FillControl();
    // Adds an entry; with a 1-based position above 0 it is inserted there.
    void AddItem(const QVariant& key, const QVariant& description, int position = 0);
    void Clear();
    // Removes the key's entry; "Invalid Combo Key" when there is none.
    void RemoveItem(const QVariant& key);
    // The key at a 0-based position; null outside the list.
    QVariant GetIdx(qint32 position) const;
    QString Text() const { return QZDCGetText(); }
    void Text(const QString& text) { QZDCSetText(text); }
    // The key of the selected entry (null when none); writing selects a key.
    QVariant Value() const;
    void Value(const QVariant& key) { SetIdx(key); }
    int Count() const { return int(keys_.size()); }
    // The key's description; an empty text when there is none.
    QString GetText(const QVariant& key) const;
    // The key of the first entry with that description; the 16-bit integer 0 when none.
    QVariant GetValue(const QVariant& description) const;
    // 1-based position: the description / key there; an empty text outside 1 to Count.
    QString iText(const QVariant& position) const;
    QVariant iValue(const QVariant& position) const;
    // Position of the first entry with that description (trailing blanks ignored); -1 when none.
    int GetOrdText(const QVariant& description) const;
    // Position of the first entry with that key; -1 when none. Numbers match by value
    // whatever their width; texts by their characters (trailing blanks ignored, case kept);
    // a text never matches a number.
    int GetOrd(const QVariant& key) const;
    // Selects the key's entry in the control (nothing selected when it is absent), with
    // InSet true while the selection changes.
    void SetIdx(QVariant key);

    void SourceControl(QObject* control);
    void SecondaryControl(QObject* control) { secondary_ = control; }
    void SourceField(const QString& field) { sourceField_ = field; }
    void SourceKey(const QString& key) { sourceKey_ = key; }
    void SourceDB(db::Database& db) { db_ = &db; }
    void SourceTbl(const QString& table) { sourceTable_ = table; }
    void Sorted(bool sorted) { sorted_ = sorted; }

    // The control alone (the entry tables are not touched).
    void QZDCRemoveAll();
    void QZDCAddItem(const QVariant& key, const QVariant& description, int position = -1);
    void QZDCRemoveItem(qint32 position);
    QString QZDCGetText() const;
    void QZDCSetText(const QString& text);

    // Whether two keys are the same entry's key (see GetOrd).
    static bool sameKey(const QVariant& a, const QVariant& b);

private:
    int selectedIndex() const;
    QObject* control_ = nullptr;
    QObject* secondary_ = nullptr;
    int kind_ = 0;
    db::Database* db_ = nullptr;
    QString sourceTable_, sourceKey_, sourceField_;
    bool sorted_ = false;
    QVector<QVariant> keys_;
    QVector<QString> descriptions_;
    bool emptyMark_ = true;
};
