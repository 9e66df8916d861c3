#include "data/cursor.h"

#include "core/clock.h"
#include "data/table_keys.h"
#include "data/transaction.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <QtGlobal>

#include <cmath>
#include <sqlite3.h>
#include <utility>

namespace db {

// What a cursor needs to know of a table: read from the file once per connection (and
// again after a change of the schema), shared by every cursor on that table.
struct Cursor::TableFacts {
    QString name; // as the file spells it
    const TableDef* def = nullptr;
    QStringList columns;     // stored spelling, in file order
    QHash<QString, int> pos; // stored spelling, layout spelling and lower case -> column
    std::vector<FieldKind> kinds;
    std::vector<int> widths;     // texts: the most characters kept on write (0: no limit)
    std::vector<int> keyColumns; // the columns of the layout's indexes: never NULL on insert
    QString selectList;          // rowid, "A", "B", ...
    QString selectSql;           // SELECT <list> FROM "T" WHERE
    QString returning;           // RETURNING <list>
};

// What a cursor needs to know of an index, likewise kept per connection.
struct Cursor::IndexFacts {
    struct Key {
        QString name;
        bool desc = false;
        int col = -1; // position in the row
    };
    QString name;
    std::vector<Key> keys;
};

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

// A walk's statement is let go after this long, so that other users' writes wait at
// most about this long for a walk of this one.
constexpr qint64 kWalkHoldNs = 100'000'000;

// The cursors of the application's thread whose walk holds its statement (a cursor of
// another thread is never in it: that thread's set stays empty).
QSet<Cursor*>& walksToRelease() {
    thread_local QSet<Cursor*> walks;
    return walks;
}

UnknownFieldHandler& unknownFieldHandler() {
    static UnknownFieldHandler h;
    return h;
}

void reportUnknownField(const QString& table, const QString& field) {
    if (unknownFieldHandler()) {
        unknownFieldHandler()(table, field);
        return;
    }
    if (!qEnvironmentVariableIsEmpty("NOVAL_STRICT_FIELDS"))
        qFatal("Cursor %s: no field %s (a misspelt name)", qPrintable(table), qPrintable(field));
    qWarning("Cursor %s: no field %s; value not read or written", qPrintable(table), qPrintable(field));
}

} // namespace

void setUnknownFieldHandler(UnknownFieldHandler handler) {
    unknownFieldHandler() = std::move(handler);
}

Cursor::Cursor(Database& db, const QString& table, const QString& index) : db_(db), table_(table) {
    if (!db.isOpen()) {
        error_ = unusable_ = makeError(ErrCannotOpen);
        return;
    }
    const QString key = QStringLiteral("cursor:") + table.toLower();
    facts_ = std::static_pointer_cast<const TableFacts>(db.schemaFact(key));
    if (!facts_) {
        // A layout that cannot be read (another user holds the file) is no missing table,
        // and nothing of it is kept: the next cursor reads it again.
        const QString name = db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                                      "AND name=?1 COLLATE NOCASE"),
                                       {table})
                                 .toString();
        if (db.lastError()) {
            error_ = unusable_ = db.lastError();
            return;
        }
        if (name.isEmpty()) {
            error_ = unusable_ = makeError(ErrTableNotFound, table);
            return;
        }
        auto f = std::make_shared<TableFacts>();
        f->name = name;
        f->def = findTable(table);
        QStringList types;
        Statement info(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
        info.bind(1, name);
        while (info.next()) {
            f->columns << info.text(0);
            types << info.text(1).toUpper();
        }
        if (!info.ok()) {
            error_ = unusable_ = info.error();
            return;
        }
        QStringList list{QStringLiteral("rowid")};
        for (int i = 0; i < f->columns.size(); ++i) {
            const QString& c = f->columns[i];
            const FieldDef* field = f->def ? f->def->field(c) : nullptr;
            f->pos.insert(c, i);
            f->pos.insert(c.toLower(), i);
            if (field) f->pos.insert(field->name, i);
            // A field the layout does not know is taken by its declared type.
            const FieldKind declared =
                types[i].contains(QLatin1String("INT")) ? FieldKind::Int32
                : types[i].contains(QLatin1String("CHAR")) || types[i].contains(QLatin1String("TEXT"))
                    ? FieldKind::Text
                    : FieldKind::Double;
            f->kinds.push_back(field ? field->kind : declared);
            f->widths.push_back(field && field->kind == FieldKind::Text ? field->width : 0);
            if (f->def && inAnyIndex(*f->def, c)) f->keyColumns.push_back(i);
            list << quoteName(c);
        }
        f->selectList = list.join(QStringLiteral(", "));
        f->selectSql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(f->selectList, quoteName(name));
        f->returning = QStringLiteral(" RETURNING ") + f->selectList;
        db.keepSchemaFact(key, f);
        facts_ = std::move(f);
    }
    def_ = facts_->def;
    pending_.resize(size_t(facts_->columns.size()));
    isPending_.assign(size_t(facts_->columns.size()), 0);
    open_ = true;
    if (!index.isEmpty()) setIndex(index);
}

Cursor::~Cursor() {
    releaseRead();
    cancelUpdate();
}

bool Cursor::setIndex(const QString& index) {
    indexWanted_ = index;
    error_.clear();
    releaseRead();
    cancelUpdate();
    clearRow();
    placeKey_.reset();
    indexFacts_.reset();
    index_.clear();
    lastWrite_ = nullptr;
    statements_.clear();
    limitedSelect_.clear();
    readFields_.clear();
    if (!open_) {
        error_ = unusable_;
        return false;
    }
    unusable_.clear();
    if (index.isEmpty()) return true;
    const QString key = QStringLiteral("cursor:%1/%2").arg(table_.toLower(), index.toLower());
    indexFacts_ = std::static_pointer_cast<const IndexFacts>(db_.schemaFact(key));
    if (!indexFacts_) {
        const QString owner =
            db_.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' "
                                      "AND name=?1 COLLATE NOCASE"),
                       {index})
                .toString();
        if (db_.lastError()) {
            error_ = unusable_ = db_.lastError();
            return false;
        }
        if (owner.compare(table_, Qt::CaseInsensitive) != 0) {
            error_ = makeError(ErrNotAnIndex, index);
            return false;
        }
        auto f = std::make_shared<IndexFacts>();
        f->name = index;
        Statement st(
            db_, QStringLiteral("SELECT name, desc FROM pragma_index_xinfo(?1) WHERE key=1 ORDER BY seqno"));
        st.bind(1, index);
        while (st.next())
            f->keys.push_back({st.text(0), st.int64(1) != 0, columnOf(st.text(0))});
        if (!st.ok()) {
            error_ = unusable_ = st.error();
            return false;
        }
        db_.keepSchemaFact(key, f);
        indexFacts_ = std::move(f);
    }
    index_ = index;
    return true;
}

void Cursor::readOnly(const QStringList& fields) {
    readFields_ = fields;
    releaseRead();
    statements_.clear();
    lastWrite_ = nullptr;
    limitedSelect_.clear();
    if (!open_ || fields.isEmpty()) return;
    std::vector<char> read(size_t(facts_->columns.size()), 0);
    for (const QString& f : fields)
        if (const int c = columnOf(f); c >= 0) read[size_t(c)] = 1;
    if (indexFacts_)
        for (const IndexFacts::Key& k : indexFacts_->keys)
            if (k.col >= 0) read[size_t(k.col)] = 1;
    // The other fields stay in their places as NULL, which the engine gives without
    // reading the row's record that far.
    QStringList list{QStringLiteral("rowid")};
    for (int c = 0; c < facts_->columns.size(); ++c)
        list << (read[size_t(c)] ? quoteName(facts_->columns[c]) : QStringLiteral("NULL"));
    limitedSelect_ = QStringLiteral("SELECT %1 FROM %2 WHERE ")
                         .arg(list.join(QStringLiteral(", ")), quoteName(facts_->name));
}

const QString& Cursor::selectSql() const {
    return limitedSelect_.isEmpty() ? facts_->selectSql : limitedSelect_;
}

QStringList Cursor::keyFields() const {
    QStringList out;
    if (indexFacts_)
        for (const IndexFacts::Key& k : indexFacts_->keys)
            out << k.name;
    return out;
}

int Cursor::columnOf(const QString& field) const {
    if (!facts_) return -1;
    const int c = facts_->pos.value(field, -1);
    return c >= 0 ? c : facts_->pos.value(field.toLower(), -1);
}

FieldKind Cursor::kindOf(int col) const {
    return facts_ && col >= 0 && col < int(facts_->kinds.size()) ? facts_->kinds[size_t(col)]
                                                                 : FieldKind::Double;
}

void Cursor::clearRow() {
    deferred_ = nullptr;
    row_.reset();
    rowid_ = 0;
    rowToRead_ = false;
}

void Cursor::readDeferredRow() {
    if (!deferred_) return;
    const Statement& st = *deferred_;
    deferred_ = nullptr;
    // A statement its closed connection let go holds nothing more: the fields read empty.
    const bool held = st.isPrepared();
    for (size_t i = 0; i < row_->size(); ++i) {
        QVariant& value = (*row_)[i];
        // NULL, the fields a limited read leaves out among them, needs no value made.
        if (!held || st.isNull(int(i) + 1)) {
            if (value.isValid()) value = QVariant();
        } else {
            value = st.value(int(i) + 1);
        }
    }
    // The key fields were read with the row: they stay what they were.
    if (held || !indexFacts_ || !placeKey_) return;
    for (size_t i = 0; i < indexFacts_->keys.size() && i < placeKey_->size(); ++i)
        if (const int col = indexFacts_->keys[i].col; col >= 0) (*row_)[size_t(col)] = (*placeKey_)[i];
}

void Cursor::readInsertedRow() {
    readDeferredRow();
    if (!rowToRead_) return;
    rowToRead_ = false;
    const Error kept = error_; // reading it back is no call of the caller's
    if (!loadRowid(rowid_)) clearRow();
    error_ = kept;
}

void Cursor::clearPending() {
    for (size_t c = 0; c < isPending_.size(); ++c) {
        if (!isPending_[c]) continue;
        isPending_[c] = 0;
        pending_[c] = QVariant();
    }
}

// Binds the pending values in column order from ?1; the number bound.
int Cursor::bindPending(Statement& st) {
    int n = 0;
    for (size_t c = 0; c < isPending_.size(); ++c)
        if (isPending_[c]) st.bind(++n, pending_[c]);
    return n;
}

void Cursor::begin() {
    error_.clear();
    noMatch_ = false;
}

template <class Sql> Statement& Cursor::statement(const QByteArray& shape, const Sql& sql) {
    readDeferredRow(); // the statement reset below may be the one the row stands on
    auto it = statements_.find(shape);
    // Prepared again when its connection was closed and opened again meanwhile.
    if (it == statements_.end() || !(*it)->isPrepared())
        it = statements_.insert(shape, std::make_shared<Statement>(db_, sql()));
    Statement& st = **it;
    st.reset();
    return st;
}

// The row the statement stands on (rowid first).
std::vector<QVariant> Cursor::readRow(Statement& st, qint64& rowid) const {
    std::vector<QVariant> row;
    row.reserve(size_t(facts_->columns.size()));
    rowid = st.int64(0);
    for (int i = 0; i < facts_->columns.size(); ++i)
        row.push_back(st.value(i + 1));
    return row;
}

// Makes `row` the current row and the place of the walk.
void Cursor::standOn(qint64 rowid, std::vector<QVariant> row) {
    rowToRead_ = false;
    deferred_ = nullptr;
    rowid_ = rowid;
    row_ = std::move(row);
    placeOnRow();
}

// The same for the row a statement stands on, kept in the storage of the last row: a
// walk reads row after row into it.
void Cursor::standOnRowOf(const Statement& st) {
    rowToRead_ = false;
    rowid_ = st.int64(0);
    if (!row_) row_.emplace();
    row_->resize(size_t(facts_->columns.size()));
    // The key fields now (they are the place of the walk), the others when first needed.
    if (indexFacts_)
        for (const IndexFacts::Key& k : indexFacts_->keys)
            if (k.col >= 0) (*row_)[size_t(k.col)] = st.value(k.col + 1);
    deferred_ = &st;
    placeOnRow();
}

// The current row becomes the place of the walk (its index key and rowid).
void Cursor::placeOnRow() {
    if (!placeKey_) placeKey_.emplace();
    placeKey_->resize(indexFacts_ ? indexFacts_->keys.size() : 0);
    for (size_t i = 0; i < placeKey_->size(); ++i) {
        const int col = indexFacts_->keys[i].col;
        (*placeKey_)[i] = col >= 0 ? (*row_)[size_t(col)] : QVariant();
    }
    placeRowid_ = rowid_;
    eof_ = bof_ = false;
}

template <class Sql> bool Cursor::fetch(const QByteArray& shape, const Sql& sql, const QVariantList& params) {
    Statement& st = statement(shape, sql);
    st.bindAll(params);
    const bool found = st.next();
    if (found) {
        standOnRowOf(st);
        readDeferredRow();
    } else if (!st.ok()) {
        error_ = st.error();
    }
    st.reset(); // no statement stays open: no read lock is kept
    return found;
}

QString Cursor::conditionSql(int equalities, int range, bool greater, int count, bool withRowid,
                             bool backward) const {
    const auto name = [&](int i) {
        return withRowid && i == count - 1 ? QStringLiteral("rowid")
                                           : quoteName(indexFacts_->keys[size_t(i)].name);
    };
    QStringList parts;
    for (int j = 0; j < equalities; ++j)
        parts << QStringLiteral("%1 = ?%2").arg(name(j)).arg(j + 1);
    if (range >= 0)
        parts << QStringLiteral("%1 %2 ?%3")
                     .arg(name(range), greater ? QStringLiteral(">") : QStringLiteral("<"))
                     .arg(range + 1);
    QStringList order;
    if (indexFacts_)
        for (const IndexFacts::Key& k : indexFacts_->keys)
            order << quoteName(k.name) + ((k.desc != backward) ? QStringLiteral(" DESC") : QString());
    order << (backward ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return selectSql() + (parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "))) +
           QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

bool Cursor::fetchFrom(bool forward, bool strict, const QVariantList& key, bool withRowid, bool walking) {
    releaseRead();
    const int n = int(key.size());
    walk_ = Walk{nullptr, key, strict ? n - 1 : n, forward, withRowid, 0, 0};
    if (n == 0) walk_->stage = 0;
    const bool found = runStages();
    if (!walking)
        releaseRead();
    else if (found)
        releaseAtNextEvents();
    return found;
}

bool Cursor::runStages() {
    Walk& w = *walk_;
    const int n = int(w.key.size());
    for (; w.stage >= 0; --w.stage) {
        // Stage n: every field equal; stage p < n: the fields before p equal, p beyond.
        const int equalities = w.stage;
        const int range = w.stage < n ? w.stage : -1;
        const bool desc =
            range >= 0 && !(w.withRowid && range == n - 1) && indexFacts_->keys[size_t(range)].desc;
        const bool greater = w.forward != desc;
        const char shape[] = {'f',     char(equalities),  char(range + 1), char(greater),
                              char(n), char(w.withRowid), char(!w.forward)};
        Statement& st = statement(QByteArray(shape, sizeof shape), [&] {
            return conditionSql(equalities, range, greater, n, w.withRowid, !w.forward);
        });
        if (!st.isPrepared()) { // the connection is closed
            error_ = st.error();
            break;
        }
        for (int i = 0; i < std::max(equalities, range + 1); ++i)
            st.bind(i + 1, w.key[i]);
        w.statement = &st;
        w.changes = sqlite3_total_changes64(db_.handle());
        w.sinceNs = Clock::monotonicNs();
        if (stepWalk()) return true;
        if (error_) break;
    }
    releaseRead();
    return false;
}

bool Cursor::stepWalk() {
    Walk& w = *walk_;
    Statement& st = *w.statement;
    // The row the statement leaves is never read again: the move stands on the next row
    // or on none.
    if (deferred_ == &st) deferred_ = nullptr;
    if (st.next()) {
        standOnRowOf(st);
        return true;
    }
    w.statement = nullptr; // at its end the statement was reset: no lock is held
    if (!st.ok()) error_ = st.error();
    return false;
}

bool Cursor::walkGoesOn(bool forward) const {
    return walk_ && walk_->statement && walk_->forward == forward && row_ && db_.isOpen() &&
           walk_->changes == sqlite3_total_changes64(db_.handle()) &&
           Clock::monotonicNs() - walk_->sinceNs < kWalkHoldNs;
}

bool Cursor::moveFromPlace(bool forward) {
    if (walkGoesOn(forward)) {
        if (stepWalk()) return true;
        if (!error_) {
            --walk_->stage; // this stage is done: on with the next
            if (runStages()) return true;
        }
        if (!error_) return false;
        // The statement failed under way (a rollback of this connection ends it): the
        // move goes on from the place by key.
        error_.clear();
    }
    QVariantList from(placeKey_->begin(), placeKey_->end());
    from << placeRowid_;
    return fetchFrom(forward, true, from, true, true);
}

void Cursor::releaseRead() {
    walksToRelease().remove(this);
    readDeferredRow();
    if (!walk_) return;
    if (walk_->statement) walk_->statement->reset();
    walk_.reset();
}

void Cursor::releaseAtNextEvents() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    walksToRelease().insert(this);
    static bool posted = false;
    if (posted) return;
    posted = true;
    // One call for every walk of this turn; a cursor that closes first leaves the set.
    QMetaObject::invokeMethod(
        app,
        [] {
            posted = false;
            const QSet<Cursor*> walks = std::exchange(walksToRelease(), {});
            for (Cursor* c : walks)
                c->releaseRead();
        },
        Qt::QueuedConnection);
}

bool Cursor::loadRowid(qint64 rowid) {
    return fetch(QByteArrayLiteral("rowid"), [this] { return selectSql() + QStringLiteral("rowid = ?1"); },
                 {rowid});
}

bool Cursor::seek(const QString& op, const QVariantList& key) {
    return seekWith(op, key, false);
}

bool Cursor::seekToWalk(const QVariantList& key) {
    return seekWith(QStringLiteral(">="), key, true);
}

bool Cursor::seekWith(const QString& op, const QVariantList& key, bool walking) {
    begin();
    cancelUpdate();
    if (!open_ || !usable()) {
        error_ = unusable_;
        noMatch_ = true;
        clearRow();
        return false;
    }
    const int keyCount = indexFacts_ ? int(indexFacts_->keys.size()) : 0;
    if (key.size() > keyCount || (key.isEmpty() && op != QLatin1String(">=") && op != QLatin1String("<="))) {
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
        found = fetchFrom(true, false, key, false, walking);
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
    if (open_ && usable() && fetchFrom(!last, false, {}, false)) return true;
    if (!error_) error_ = unusable_;
    clearRow();
    placeKey_.reset();
    eof_ = bof_ = true; // an empty table
    return false;
}

bool Cursor::usable() {
    if (!open_ || !unusable_) return !unusable_;
    // The fields a list reads stay its fields once the keys are read.
    const QStringList fields = readFields_;
    if (setIndex(indexWanted_)) readOnly(fields);
    return !unusable_;
}

bool Cursor::moveFirst() {
    return moveToEnd(false);
}

bool Cursor::moveLast() {
    return moveToEnd(true);
}

bool Cursor::moveNext() {
    return moveOn(true);
}

bool Cursor::movePrevious() {
    return moveOn(false);
}

bool Cursor::moveOn(bool forward) {
    // The row it stands on is left: a row still in its statement needs no reading.
    if (rowToRead_) readInsertedRow();
    bool& beyond = forward ? eof_ : bof_; // the end it moves towards
    const bool before = forward ? bof_ : eof_;
    if (!placeKey_) {
        if (before && !beyond) return moveToEnd(!forward);
        begin();
        error_ = unusable_;
        clearRow();
        beyond = true;
        return false;
    }
    if (beyond) {
        begin();
        return false;
    }
    begin();
    cancelUpdate();
    if (!forward && eof_) return moveLast();
    if (moveFromPlace(forward)) return true;
    clearRow();
    beyond = true;
    return false;
}

bool Cursor::keyEquals(const QVariantList& key) const {
    const_cast<Cursor*>(this)->readInsertedRow();
    if (!row_ || key.size() > (indexFacts_ ? int(indexFacts_->keys.size()) : 0)) return false;
    for (int i = 0; i < key.size(); ++i) {
        const IndexFacts::Key& k = indexFacts_->keys[size_t(i)];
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
    readInsertedRow();
    if (!row_) return false;
    const qint64 id = rowid_;
    if (loadRowid(id)) return true;
    clearRow();
    return false;
}

// --- reading ---------------------------------------------------------------------

int Cursor::fieldIndex(const QString& field) const {
    const int c = columnOf(field);
    if (c < 0 && open_ && !(def_ && def_->field(field))) reportUnknownField(table_, field);
    return c;
}

const QVariant& Cursor::storedAt(int column) const {
    static const QVariant null;
    const_cast<Cursor*>(this)->readInsertedRow();
    return row_ && column >= 0 && column < int(row_->size()) ? (*row_)[size_t(column)] : null;
}

QVariant Cursor::stored(const QString& field) const {
    return storedAt(fieldIndex(field));
}

QVariant Cursor::value(const QString& field) const {
    return stored(field);
}

bool Cursor::isNull(const QString& field) const {
    return stored(field).isNull();
}

// A walk's row is read by the list straight from its statement, a field of the kind its
// reader wants as it is stored; any other goes through the whole row as any row's does.
std::optional<Statement::ColumnType> Cursor::deferredKind(int column) const {
    const Statement* st = deferredSource();
    if (!st || column < 0 || column >= int(row_->size())) return std::nullopt;
    return st->columnType(column + 1);
}

QString Cursor::textAt(int column) const {
    const auto kind = deferredKind(column);
    if (kind == Statement::ColumnType::Text) return deferred_->text(column + 1);
    if (kind == Statement::ColumnType::Null) return QString();
    const QVariant& v = storedAt(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 Cursor::wholeAt(int column) const {
    if (deferredKind(column) == Statement::ColumnType::Integer) return deferred_->int64(column + 1);
    return toInt64(storedAt(column));
}

Money Cursor::moneyAt(int column) const {
    const auto kind = deferredKind(column);
    if (kind == Statement::ColumnType::Integer) return Money::fromRaw(deferred_->int64(column + 1));
    if (kind == Statement::ColumnType::Null) return Money();
    const QVariant& v = storedAt(column);
    if (v.isNull()) return Money();
    if (v.typeId() == QMetaType::Double) return Money::fromRaw(std::llround(v.toDouble() * Money::kScale));
    if (isIntegral(v)) return Money::fromRaw(v.toLongLong());
    return Money::parse(v.toString().trimmed()).value_or(Money());
}

QzDate Cursor::dateAt(int column) const {
    const auto kind = deferredKind(column);
    if (kind == Statement::ColumnType::Text) return QzDate::fromStorage(deferred_->text(column + 1));
    if (kind == Statement::ColumnType::Null) return QzDate();
    const QVariant& v = storedAt(column);
    return v.isNull() ? QzDate() : QzDate::fromStorage(v.toString());
}

QString Cursor::text(const QString& field) const {
    return textAt(fieldIndex(field));
}

int16_t Cursor::int16(const QString& field) const {
    return int16_t(wholeAt(fieldIndex(field)));
}

int32_t Cursor::int32(const QString& field) const {
    return int32_t(wholeAt(fieldIndex(field)));
}

Money Cursor::money(const QString& field) const {
    return moneyAt(fieldIndex(field));
}

QzDate Cursor::date(const QString& field) const {
    return dateAt(fieldIndex(field));
}

double Cursor::real(const QString& field) const {
    const int c = fieldIndex(field);
    const QVariant& v = storedAt(c);
    if (v.isNull()) return 0.0;
    if (kindOf(c) == FieldKind::Money && isIntegral(v)) return double(v.toLongLong()) / Money::kScale;
    return v.toDouble();
}

// --- writing ---------------------------------------------------------------------

void Cursor::addNew() {
    error_.clear();
    cancelUpdate();
    if (!open_) {
        error_ = unusable_;
        return;
    }
    mode_ = EditMode::Add;
}

bool Cursor::edit() {
    error_.clear();
    cancelUpdate();
    readInsertedRow();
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

int Cursor::pendingColumn(const QString& field) {
    if (mode_ == EditMode::None) {
        error_ = makeError(ErrNotInEdit);
        return -1;
    }
    const int c = columnOf(field);
    if (c < 0) {
        error_ = makeError(ErrItemNotFound, field);
        // A field an older file lacks is skipped quietly; one the layout does not know
        // either is a misspelt name, whose value would be lost without a trace.
        if (!(def_ && def_->field(field))) reportUnknownField(table_, field);
    }
    return c;
}

void Cursor::setStored(const QString& field, const QVariant& value) {
    const int c = pendingColumn(field);
    if (c < 0) return;
    QVariant v = value;
    if (!v.isNull()) {
        switch (kindOf(c)) {
        case FieldKind::Text: {
            const int width = facts_->widths[size_t(c)];
            QString s = v.toString();
            if (width > 0 && s.size() > width) s.truncate(width);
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
    pending_[size_t(c)] = std::move(v);
    isPending_[size_t(c)] = 1;
}

void Cursor::set(const QString& field, const QString& value) {
    setStored(field, value);
}

void Cursor::set(const QString& field, Money value) {
    const FieldKind k = kindOf(columnOf(field));
    if (k == FieldKind::Money) {
        // Stored as ten-thousandths; passed through as an integer tagged raw.
        const int c = pendingColumn(field);
        if (c < 0) return;
        pending_[size_t(c)] = qlonglong(value.raw());
        isPending_[size_t(c)] = 1;
    } else if (k == FieldKind::Double) {
        setStored(field, value.toDouble());
    } else if (k == FieldKind::Text) {
        setStored(field, value.toString(4));
    } else {
        setStored(field, qlonglong(value.rounded(0)->truncated())); // whole units: never refused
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
    mode_ = EditMode::None;

    if (mode == EditMode::Add) {
        // Key fields never stay NULL: an unset key field is written as its empty value.
        for (int c : facts_->keyColumns) {
            if (isPending_[size_t(c)]) continue;
            const FieldKind kind = kindOf(c);
            pending_[size_t(c)] = kind == FieldKind::Text   ? QVariant(QString(""))
                                  : kind == FieldKind::Date ? QVariant(QzDate().toStorage())
                                                            : QVariant(qlonglong(0));
            isPending_[size_t(c)] = 1;
        }
    }
    const qint64 id = rowid_;
    // The statement is kept by the set of fields written (the last one at hand, as a
    // loop of inserts writes the same fields each time).
    if (!lastWrite_ || !lastWrite_->isPrepared() || lastWriteMode_ != mode || lastShape_ != isPending_) {
        QByteArray shape(mode == EditMode::Add ? "i" : "u");
        shape.append(isPending_.data(), qsizetype(isPending_.size()));
        lastWrite_ = &statement(shape, [&] {
            QStringList names, marks;
            int n = 0;
            for (size_t c = 0; c < isPending_.size(); ++c) {
                if (!isPending_[c]) continue;
                ++n;
                names << quoteName(facts_->columns[int(c)]);
                marks << QStringLiteral("?%1").arg(n);
            }
            if (mode == EditMode::Add)
                return names.isEmpty()
                           ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(facts_->name))
                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(quoteName(facts_->name), names.join(QStringLiteral(", ")),
                                      marks.join(QStringLiteral(", ")));
            // RETURNING reads the row as stored, so it is current without a second statement.
            QStringList sets;
            for (int i = 0; i < names.size(); ++i)
                sets << names[i] + QStringLiteral(" = ") + marks[i];
            return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3%4")
                .arg(quoteName(facts_->name), sets.join(QStringLiteral(", ")))
                .arg(n + 1)
                .arg(facts_->returning);
        });
        lastShape_ = isPending_;
        lastWriteMode_ = mode;
    }
    Statement& st = *lastWrite_;
    st.reset();
    const int bound = bindPending(st);
    const bool anyField = bound > 0;
    clearPending();

    if (mode == EditMode::Add) {
        const bool ok = st.exec();
        if (!ok) error_ = st.error();
        st.reset();
        if (!ok) return false;
        // The new row is current; it is read when first used.
        row_.reset();
        rowid_ = sqlite3_last_insert_rowid(db_.handle());
        rowToRead_ = true;
        placeKey_.reset();
        eof_ = bof_ = false;
        return true;
    }

    // Edit: written within the lock taken by edit().
    bool ok = true;
    if (anyField) {
        st.bind(bound + 1, id);
        qint64 rowid = 0;
        std::vector<QVariant> row;
        ok = st.next();
        if (ok) row = readRow(st, rowid);
        ok = st.exec() && ok; // to its end: the write is complete
        if (!st.ok()) {
            ok = false;
            error_ = st.error();
        } else if (!ok) {
            error_ = makeError(ErrRecordDeleted);
        }
        st.reset();
        if (ok) standOn(rowid, std::move(row));
    }
    if (!releaseHold() && ok) {
        ok = false;
        error_ = makeError(ErrEngine, db_.lastError().text);
    }
    if (!ok || !anyField) refresh();
    return ok;
}

void Cursor::cancelUpdate() {
    mode_ = EditMode::None;
    clearPending();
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
    readInsertedRow();
    if (!row_) {
        cancelUpdate();
        error_ = makeError(ErrNoCurrentRecord);
        return false;
    }
    mode_ = EditMode::None;
    clearPending();
    // Only the row this cursor stands on: the same rowid with the same key (a row another
    // user added under a freed rowid is not touched).
    QVariantList params{rowid_};
    if (indexFacts_)
        for (const IndexFacts::Key& k : indexFacts_->keys)
            if (k.col >= 0) params << (*row_)[size_t(k.col)];
    Statement& st = statement(QByteArrayLiteral("delete"), [this] {
        QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteName(facts_->name));
        int n = 1;
        if (indexFacts_)
            for (const IndexFacts::Key& k : indexFacts_->keys)
                if (k.col >= 0) sql += QStringLiteral(" AND %1 IS ?%2").arg(quoteName(k.name)).arg(++n);
        return sql;
    });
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
