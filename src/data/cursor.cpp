#include "data/cursor.h"

#include <cmath>
#include <sqlite3.h>

namespace db {

namespace {

// A stored text without its trailing blanks (the key comparison of the conventions).
QString rtrimmed(const QString& s) {
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

qint64 toInt64(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::Double) return std::llround(v.toDouble());
    if (isIntegral(v)) return v.toLongLong();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::llround(d) : 0;
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

constexpr int kEditLockWaitMs = 100;

} // namespace

Cursor::Cursor(Database& db, const QString& table, const QString& index) : db_(db), table_(table) {
    if (!db.isOpen()) {
        error_ = makeError(ErrCannotOpen);
        return;
    }
    if (!db.hasTable(table)) {
        error_ = makeError(ErrTableNotFound, table);
        return;
    }
    def_ = findTable(table);
    columns_ = db.columns(table);
    for (int i = 0; i < columns_.size(); ++i) {
        columnPos_.insert(columns_[i].toLower(), i);
        const FieldDef* f = def_ ? def_->field(columns_[i]) : nullptr;
        kinds_.push_back(f ? f->kind : FieldKind::Double);
    }
    open_ = true;
    if (!index.isEmpty()) setIndex(index);
}

Cursor::~Cursor() {
    cancelUpdate();
}

bool Cursor::setIndex(const QString& index) {
    error_.clear();
    cancelUpdate();
    clearRow();
    placeKey_.reset();
    key_.clear();
    index_.clear();
    orderSql_[0].clear();
    orderSql_[1].clear();
    if (!open_) return false;
    if (index.isEmpty()) return true;
    const QString owner = db_.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' "
                                                    "AND name=?1 COLLATE NOCASE"),
                                     {index})
                              .toString();
    if (owner.compare(table_, Qt::CaseInsensitive) != 0) {
        error_ = makeError(ErrNotAnIndex, index);
        return false;
    }
    Statement st(db_,
                 QStringLiteral("SELECT name, desc FROM pragma_index_xinfo(?1) WHERE key=1 ORDER BY seqno"));
    st.bind(1, index);
    while (st.next()) {
        KeyCol k{st.text(0), st.int64(1) != 0, columnOf(st.text(0))};
        key_.push_back(k);
    }
    index_ = index;
    return true;
}

QStringList Cursor::keyFields() const {
    QStringList out;
    for (const KeyCol& k : key_)
        out << k.name;
    return out;
}

int Cursor::columnOf(const QString& field) const {
    return columnPos_.value(field.toLower(), -1);
}

FieldKind Cursor::kindOf(int col) const {
    return col >= 0 && col < int(kinds_.size()) ? kinds_[size_t(col)] : FieldKind::Double;
}

void Cursor::clearRow() {
    row_.reset();
    rowid_ = 0;
}

void Cursor::begin() {
    error_.clear();
    noMatch_ = false;
}

QString Cursor::selectList() const {
    QStringList cols{QStringLiteral("rowid")};
    for (const QString& c : columns_)
        cols << quoted(c);
    return cols.join(QStringLiteral(", "));
}

QString Cursor::orderBy(bool backward) const {
    QStringList parts;
    for (const KeyCol& k : key_)
        parts << quoted(k.name) + ((k.desc != backward) ? QStringLiteral(" DESC") : QString());
    parts << (backward ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return parts.join(QStringLiteral(", "));
}

bool Cursor::fetch(const QString& where, const QVariantList& params, bool backward) {
    if (selectSql_.isEmpty())
        selectSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(selectList(), quoted(table_));
    QString& order = orderSql_[backward ? 1 : 0];
    if (order.isEmpty())
        order = QStringLiteral(" ORDER BY ") + orderBy(backward) + QStringLiteral(" LIMIT 1");
    const QString sql = selectSql_ + (where.isEmpty() ? QStringLiteral("1") : where) + order;
    Statement& st = prepared(sql);
    st.bindAll(params);
    if (!st.next()) {
        if (!st.ok()) error_ = st.error();
        st.reset();
        return false;
    }
    std::vector<QVariant> row;
    row.reserve(size_t(columns_.size()));
    rowid_ = st.int64(0);
    for (int i = 0; i < columns_.size(); ++i)
        row.push_back(st.value(i + 1));
    row_ = std::move(row);
    std::vector<QVariant> place;
    for (const KeyCol& k : key_)
        place.push_back(k.col >= 0 ? (*row_)[size_t(k.col)] : QVariant());
    placeKey_ = std::move(place);
    placeRowid_ = rowid_;
    eof_ = bof_ = false;
    st.reset(); // no statement stays open: no read lock is kept
    return true;
}

// Statements are kept per cursor and prepared once; each is reset after use.
Statement& Cursor::prepared(const QString& sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.emplace(sql, std::make_unique<Statement>(db_, sql)).first;
    Statement& st = *it->second;
    st.reset();
    return st;
}

// Positions on the first row (in walking direction) at or after `key` (a leading part of
// the index key, optionally followed by the rowid). Each try is an equality on a leading
// part plus one range, which the index answers directly.
bool Cursor::fetchFrom(bool forward, bool strict, const QVariantList& key, bool withRowid) {
    struct Col {
        QString name;
        bool desc;
    };
    std::vector<Col> cols;
    for (int i = 0; i < key.size(); ++i) {
        if (withRowid && i == key.size() - 1)
            cols.push_back({QStringLiteral("rowid"), false});
        else
            cols.push_back({quoted(key_[size_t(i)].name), key_[size_t(i)].desc});
    }
    const int n = int(cols.size());
    if (n == 0) return fetch(QString(), {}, !forward);

    auto equalities = [&](int count) {
        QStringList parts;
        for (int j = 0; j < count; ++j)
            parts << QStringLiteral("%1 = ?%2").arg(cols[size_t(j)].name).arg(j + 1);
        return parts;
    };
    if (!strict) {
        const QStringList eq = equalities(n);
        if (fetch(eq.join(QStringLiteral(" AND ")), key, !forward)) return true;
        if (error_) return false;
    }
    for (int p = n - 1; p >= 0; --p) {
        QStringList parts = equalities(p);
        const bool greater = forward != cols[size_t(p)].desc;
        parts << QStringLiteral("%1 %2 ?%3")
                     .arg(cols[size_t(p)].name, greater ? QStringLiteral(">") : QStringLiteral("<"))
                     .arg(p + 1);
        if (fetch(parts.join(QStringLiteral(" AND ")), key.mid(0, p + 1), !forward)) return true;
        if (error_) return false;
    }
    return false;
}

bool Cursor::loadRowid(qint64 rowid) {
    return fetch(QStringLiteral("rowid = ?1"), {rowid}, false);
}

bool Cursor::seek(const QString& op, const QVariantList& key) {
    begin();
    cancelUpdate();
    if (!open_) {
        error_ = makeError(ErrTableNotFound);
        noMatch_ = true;
        return false;
    }
    if (key.size() > int(key_.size()) ||
        (key.isEmpty() && op != QLatin1String(">=") && op != QLatin1String("<="))) {
        error_ = makeError(ErrNotAnIndex);
        noMatch_ = true;
        clearRow();
        return false;
    }
    bool found = false;
    const bool forward = op == QLatin1String("=") || op == QLatin1String(">=") || op == QLatin1String(">");
    if (op == QLatin1String("=")) {
        found = fetchFrom(true, false, key, false) && keyEquals(key);
    } else if (op == QLatin1String(">=")) {
        found = fetchFrom(true, false, key, false);
    } else if (op == QLatin1String(">")) {
        found = fetchFrom(true, true, key, false);
    } else if (op == QLatin1String("<=")) {
        found = fetchFrom(false, false, key, false);
    } else if (op == QLatin1String("<")) {
        found = fetchFrom(false, true, key, false);
    } else {
        error_ = {ErrEngine, QStringLiteral("Operador de búsqueda no válido: ") + op};
    }
    if (!found) {
        noMatch_ = true;
        clearRow();
        placeKey_.reset();
        eof_ = forward;
        bof_ = !forward;
    }
    return found;
}

bool Cursor::find(const QVariantList& key) {
    if (!seek(QStringLiteral(">="), key)) return false;
    if (keyEquals(key)) return true;
    noMatch_ = true; // landed on a larger key: not the row sought
    return false;
}

bool Cursor::moveToEnd(bool last) {
    begin();
    cancelUpdate();
    if (open_ && fetch(QString(), {}, last)) return true;
    clearRow();
    placeKey_.reset();
    eof_ = bof_ = true; // an empty table
    return false;
}

bool Cursor::moveFirst() {
    return moveToEnd(false);
}

bool Cursor::moveLast() {
    return moveToEnd(true);
}

bool Cursor::moveNext() {
    if (!placeKey_) {
        if (bof_ && !eof_) return moveFirst();
        begin();
        clearRow();
        eof_ = true;
        return false;
    }
    if (eof_) {
        begin();
        return false;
    }
    begin();
    cancelUpdate();
    QVariantList from(placeKey_->begin(), placeKey_->end());
    from << placeRowid_;
    if (fetchFrom(true, true, from, true)) return true;
    clearRow();
    eof_ = true;
    return false;
}

bool Cursor::movePrevious() {
    if (!placeKey_) {
        if (eof_ && !bof_) return moveLast();
        begin();
        clearRow();
        bof_ = true;
        return false;
    }
    if (bof_) {
        begin();
        return false;
    }
    begin();
    cancelUpdate();
    if (eof_) return moveLast();
    QVariantList from(placeKey_->begin(), placeKey_->end());
    from << placeRowid_;
    if (fetchFrom(false, true, from, true)) return true;
    clearRow();
    bof_ = true;
    return false;
}

bool Cursor::keyEquals(const QVariantList& key) const {
    if (!row_ || key.size() > int(key_.size())) return false;
    for (int i = 0; i < key.size(); ++i) {
        const KeyCol& k = key_[size_t(i)];
        const QVariant stored = k.col >= 0 ? (*row_)[size_t(k.col)] : QVariant();
        const FieldKind kind = kindOf(k.col);
        if (kind == FieldKind::Text || kind == FieldKind::Date) {
            if (rtrimmed(stored.toString()) != rtrimmed(key[i].toString())) return false;
        } else if (kind == FieldKind::Double) {
            if (stored.toDouble() != key[i].toDouble()) return false;
        } else if (toInt64(stored) != toInt64(key[i])) {
            return false;
        }
    }
    return true;
}

bool Cursor::refresh() {
    if (!row_) return false;
    const qint64 id = rowid_;
    if (loadRowid(id)) return true;
    clearRow();
    return false;
}

// --- reading ---------------------------------------------------------------------

QVariant Cursor::stored(const QString& field) const {
    if (!row_) return QVariant();
    const int c = columnOf(field);
    return c >= 0 ? (*row_)[size_t(c)] : QVariant();
}

QVariant Cursor::value(const QString& field) const {
    return stored(field);
}

bool Cursor::isNull(const QString& field) const {
    return stored(field).isNull();
}

QString Cursor::text(const QString& field) const {
    const QVariant v = stored(field);
    return v.isNull() ? QString() : v.toString();
}

int16_t Cursor::int16(const QString& field) const {
    return int16_t(toInt64(stored(field)));
}

int32_t Cursor::int32(const QString& field) const {
    return int32_t(toInt64(stored(field)));
}

Money Cursor::money(const QString& field) const {
    const QVariant v = stored(field);
    if (v.isNull()) return Money();
    if (v.typeId() == QMetaType::Double) return Money::fromRaw(std::llround(v.toDouble() * Money::kScale));
    if (isIntegral(v)) return Money::fromRaw(v.toLongLong());
    return Money::parse(v.toString().trimmed()).value_or(Money());
}

QzDate Cursor::date(const QString& field) const {
    const QVariant v = stored(field);
    return v.isNull() ? QzDate() : QzDate::fromStorage(v.toString());
}

double Cursor::real(const QString& field) const {
    const QVariant v = stored(field);
    if (v.isNull()) return 0.0;
    if (kindOf(columnOf(field)) == FieldKind::Money && isIntegral(v))
        return double(v.toLongLong()) / Money::kScale;
    return v.toDouble();
}

// --- writing ---------------------------------------------------------------------

void Cursor::addNew() {
    error_.clear();
    cancelUpdate();
    if (!open_) {
        error_ = makeError(ErrTableNotFound);
        return;
    }
    mode_ = EditMode::Add;
}

bool Cursor::edit() {
    error_.clear();
    cancelUpdate();
    if (!row_) {
        error_ = makeError(ErrNoCurrentRecord);
        return false;
    }
    hold_ = std::make_unique<Transaction>(db_, kEditLockWaitMs);
    if (!hold_->ok()) {
        error_ = hold_->error();
        hold_.reset();
        return false;
    }
    // Read the row again under the lock. It must still hold the key it was found by:
    // another user may have deleted it, changed its key, or deleted it and added another
    // row that took over its rowid; none of these may receive this cursor's change.
    const qint64 id = rowid_;
    const std::optional<std::vector<QVariant>> before = placeKey_;
    if (!loadRowid(id) || (before && !keyEquals(QVariantList(before->begin(), before->end())))) {
        releaseHold();
        clearRow();
        placeKey_ = before; // the walk goes on from where it stood
        placeRowid_ = id;
        if (!error_) error_ = makeError(ErrRecordDeleted);
        return false;
    }
    mode_ = EditMode::Edit;
    return true;
}

void Cursor::setStored(const QString& field, const QVariant& value) {
    if (mode_ == EditMode::None) {
        error_ = makeError(ErrNotInEdit);
        return;
    }
    const int c = columnOf(field);
    if (c < 0) {
        error_ = makeError(ErrItemNotFound, field);
        // A field an older file lacks is skipped quietly; one the layout does not know
        // either is a misspelt name, whose value would be lost without a trace.
        if (!(def_ && def_->field(field)))
            qWarning("Cursor %s: no field %s; value not written", qPrintable(table_), qPrintable(field));
        return;
    }
    QVariant v = value;
    if (!v.isNull()) {
        switch (kindOf(c)) {
        case FieldKind::Text: {
            const FieldDef* f = def_ ? def_->field(field) : nullptr;
            QString s = v.toString();
            if (f && f->width > 0 && s.size() > f->width) s.truncate(f->width);
            v = s;
            break;
        }
        case FieldKind::Int16:
        case FieldKind::Int32:
            if (!isIntegral(v)) v = qlonglong(toInt64(v));
            break;
        case FieldKind::Money:
            if (isIntegral(v))
                v = qlonglong(Money::fromInt(v.toLongLong()).raw());
            else if (v.typeId() == QMetaType::Double)
                v = qlonglong(std::llround(v.toDouble() * Money::kScale));
            break;
        case FieldKind::Double:
            if (isIntegral(v)) v = double(v.toLongLong());
            break;
        case FieldKind::Date:
            break;
        }
    }
    pending_.insert(c, v);
}

void Cursor::set(const QString& field, const QString& value) {
    setStored(field, value);
}

void Cursor::set(const QString& field, Money value) {
    const FieldKind k = kindOf(columnOf(field));
    if (k == FieldKind::Money) {
        // Stored as ten-thousandths; passed through as an integer tagged raw.
        if (mode_ == EditMode::None) {
            error_ = makeError(ErrNotInEdit);
            return;
        }
        const int c = columnOf(field);
        if (c < 0) {
            error_ = makeError(ErrItemNotFound, field);
            return;
        }
        pending_.insert(c, qlonglong(value.raw()));
    } else if (k == FieldKind::Double) {
        setStored(field, value.toDouble());
    } else if (k == FieldKind::Text) {
        setStored(field, value.toString(4));
    } else {
        setStored(field, qlonglong(value.rounded(0).truncated()));
    }
}

void Cursor::set(const QString& field, const QzDate& value) {
    setStored(field, value.toStorage());
}

void Cursor::set(const QString& field, double value) {
    setStored(field, value);
}

void Cursor::setNull(const QString& field) {
    setStored(field, QVariant());
}

bool Cursor::update() {
    error_.clear();
    if (mode_ == EditMode::None) {
        error_ = makeError(ErrNotInEdit);
        return false;
    }
    const EditMode mode = mode_;
    QHash<int, QVariant> values = pending_;
    mode_ = EditMode::None;
    pending_.clear();

    if (mode == EditMode::Add) {
        // Key fields never stay NULL: an unset key field is written as its empty value.
        if (def_) {
            for (const IndexDef& i : def_->indexes)
                for (const IndexColumn& k : i.columns) {
                    const int c = columnOf(k.name);
                    if (c < 0 || values.contains(c)) continue;
                    const FieldKind kind = kindOf(c);
                    values.insert(c, kind == FieldKind::Text   ? QVariant(QString(""))
                                     : kind == FieldKind::Date ? QVariant(QzDate().toStorage())
                                                               : QVariant(qlonglong(0)));
                }
        }
        QStringList names, marks;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << quoted(columns_[it.key()]);
            params << it.value();
            marks << QStringLiteral("?%1").arg(params.size());
        }
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(table_), names.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        Statement& st = prepared(sql);
        st.bindAll(params);
        const bool ok = st.exec();
        if (!ok) error_ = st.error();
        st.reset();
        if (!ok) return false;
        loadRowid(sqlite3_last_insert_rowid(db_.handle()));
        return true;
    }

    // Edit: write within the lock taken by edit().
    bool ok = true;
    if (!values.isEmpty()) {
        QStringList sets;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            params << it.value();
            sets << QStringLiteral("%1 = ?%2").arg(quoted(columns_[it.key()])).arg(params.size());
        }
        params << rowid_;
        Statement st(db_, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                              .arg(quoted(table_), sets.join(QStringLiteral(", ")))
                              .arg(params.size()));
        st.bindAll(params);
        ok = st.exec();
        if (!ok) error_ = st.error();
    }
    if (!releaseHold() && ok) {
        ok = false;
        error_ = makeError(ErrEngine, db_.lastError().text);
    }
    refresh();
    return ok;
}

void Cursor::cancelUpdate() {
    mode_ = EditMode::None;
    pending_.clear();
    releaseHold();
}

// The lock of edit() ends with a commit: this cursor writes only in update() or
// deleteRow(), each statement whole or not at all, so a commit keeps exactly what was
// written meanwhile on this connection (by other cursors too) and never loses it.
bool Cursor::releaseHold() {
    if (!hold_) return true;
    const bool ok = hold_->commit();
    hold_.reset();
    return ok;
}

bool Cursor::deleteRow() {
    error_.clear();
    if (!row_) {
        cancelUpdate();
        error_ = makeError(ErrNoCurrentRecord);
        return false;
    }
    mode_ = EditMode::None;
    pending_.clear();
    // Only the row this cursor stands on: the same rowid with the same key (a row another
    // user added under a freed rowid is not touched).
    QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoted(table_));
    QVariantList params{rowid_};
    for (const KeyCol& k : key_) {
        if (k.col < 0) continue;
        params << (*row_)[size_t(k.col)];
        sql += QStringLiteral(" AND %1 IS ?%2").arg(quoted(k.name)).arg(params.size());
    }
    Statement& st = prepared(sql);
    st.bindAll(params);
    bool ok = st.exec();
    if (!ok) error_ = st.error();
    st.reset();
    if (ok && sqlite3_changes(db_.handle()) == 0) {
        ok = false;
        error_ = makeError(ErrRecordDeleted);
    }
    if (!releaseHold() && ok) {
        ok = false;
        error_ = makeError(ErrEngine, db_.lastError().text);
    }
    if (ok) clearRow(); // the place stays: the next row is the one after the deleted key
    return ok;
}

} // namespace db
