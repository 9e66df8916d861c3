#pragma once
// A table cursor: the record-access conventions of the program on one table.
//
//   db::Cursor c(db::appDb(), "SISTEMA", "ISISTEMA");
//   if (c.find({1})) { ... c.text("SistemaDescrip") ... }
//
// - A cursor is opened on a table and a named index; it walks that index's order
//   (rows with equal keys in insertion order). It walks by key: the next row is the
//   first one after the current key, so deleting or updating the current row keeps
//   the place.
// - A walk (moveNext / movePrevious in one direction) steps one statement through the
//   index range from its place, inside one read transaction: while it runs, other users'
//   writes wait at their commit and it sees none of them. The statement, and with it the
//   read lock, is let go when the walk reaches its end, at any other call that positions
//   or writes, at releaseRead(), when the cursor closes, after 100 ms (the next move then
//   goes on from the place, seeing what others wrote meanwhile), and at the latest when
//   the event loop runs again: a cursor left standing in a walk never holds the lock
//   while the user looks at a panel. A positioning call (seek, find, moveFirst,
//   moveLast) holds no lock after it returns. After a write on this connection (by any
//   cursor or statement) the next move goes on from the place by key, so a walk sees
//   this user's own changes, a deleted or re-keyed current row included.
// - seek(op, key) positions on the first row >= / > the key (or the last <= / < it);
//   "=" positions on the first row whose leading key fields equal the given ones.
//   The key may name fewer fields than the index (a leading part). Key values are
//   texts and whole numbers as they are; a date key is given as db::toStorage(date),
//   a Money key as db::toStorage(money).
//   find(key) is the lookup of the conventions: seek ">=" and then compare every given
//   key field (texts without trailing blanks, numbers exactly); a ">=" seek that lands
//   on the next larger key counts as not found (noMatch() true; the cursor stands on
//   that next row, so a walk can go on from there).
// - noMatch() is true after a seek or find that found nothing; eof()/bof() after moving
//   past the last/first row. Without a current row every field reads as its empty value.
// - Reads: a NULL reads as 0, the empty text or the empty date, by the field's kind
//   (from the table layout; fields the layout does not know are read as stored).
// - Writes: addNew() or edit(), then set(...) per field, then update(). Texts are cut
//   to their width. A whole number set on a Money field means whole units (set(f, 5)
//   stores 5.0000); a double is rounded to the field's kind. edit() takes the write
//   lock of the database (held until update() or cancelUpdate()); when another user
//   holds it, edit() fails at once with error 3260 (use qz_stdfu_mod::EditWithRetry to
//   wait). edit() reads the row again under the lock and refuses it (3167) when it no
//   longer holds the key it was found by (deleted, or given another key, by another
//   user); deleteRow() likewise deletes only a row that still holds that key.
//   update() outside a write step (db::runWriteStep) commits the one row on its own;
//   inside a step it belongs to the step (kept or rolled back with it), also when edit()
//   came before the step.
// - Error state: every positioning and write call clears it first. A failed write sets
//   errorFlag() 1, errorNumber() (3022 duplicate key, 3260 locked, ...) and errorText()
//   ("Ya existe el registro" for a duplicate) and writes nothing.

#include "core/cuit.h"
#include "core/money.h"
#include "core/qzdate.h"
#include "data/database.h"
#include "data/layout.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Cursor {
public:
    enum class EditMode { None, Add, Edit };

    // Opens `table` on `index` (empty: no index, rowid order). A table or index that does
    // not exist leaves isOpen() false and the error state set (3078 / 3800).
    Cursor(Database& db, const QString& table, const QString& index = QString());
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    bool isOpen() const { return open_; }
    // The connection the cursor reads and writes.
    Database& database() const { return db_; }
    QString table() const { return table_; }
    QString index() const { return index_; }
    // Chooses another index; the cursor then has no current row (and reads every field).
    bool setIndex(const QString& index);
    // For a walk that reads a few fields of a wide table (a list): only these fields (and
    // the index's key fields) are read from the rows; every other field reads as NULL,
    // its empty value. An empty list reads every field again. Write nothing through such
    // a cursor but with the fields it reads.
    void readOnly(const QStringList& fields);
    // Key field names of the current index, in order.
    QStringList keyFields() const;

    // --- positioning -------------------------------------------------------------
    // op is one of "=", ">=", ">", "<=", "<". Returns true when a row was found.
    bool seek(const QString& op, const QVariantList& key);
    // seek(">=", key) as the start of a walk forward: its statement and read stay open for
    // the moveNext calls that follow (a list's load), let go as any walk's.
    bool seekToWalk(const QVariantList& key);
    // The conventions' lookup: seek(">=", key) and compare the key fields.
    bool find(const QVariantList& key);
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool noMatch() const { return noMatch_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool hasRow() const { return row_.has_value() || rowToRead_; }
    // True when the current row's leading key fields equal `key` (texts compared
    // without trailing blanks, case kept; numbers exactly).
    bool keyEquals(const QVariantList& key) const;
    // Reads the current row again from the file (another user may have changed it).
    bool refresh();
    // Lets go of the statement of a walk (its read lock); the place stays, and the next
    // move goes on from it. A list calls it after every page it loads.
    void releaseRead();

    // --- reading the current row ---------------------------------------------------
    QString text(const QString& field) const;
    int16_t int16(const QString& field) const;
    int32_t int32(const QString& field) const;
    Money money(const QString& field) const;
    // A CUIT field (stored as a fixed-point value, Cuit::stored()).
    Cuit cuit(const QString& field) const { return Cuit::fromStored(money(field)); }
    QzDate date(const QString& field) const;
    double real(const QString& field) const;
    bool isNull(const QString& field) const;
    // The value as stored (a null QVariant for NULL or without a row).
    QVariant value(const QString& field) const;
    // For rows read many times (a list's load): the place of a field among the table's
    // columns, found once (-1 for a field the table lacks, which reads empty; a name the
    // layout does not know either is reported as above), and the readers by that place.
    int fieldIndex(const QString& field) const;
    QString textAt(int column) const;
    qint64 wholeAt(int column) const;
    Money moneyAt(int column) const;
    QzDate dateAt(int column) const;

    // --- writing ------------------------------------------------------------------
    void addNew();
    bool edit();
    void set(const QString& field, const QString& value);
    void set(const QString& field, const char* value) { set(field, QString::fromUtf8(value)); }
    void set(const QString& field, int value) { setStored(field, qlonglong(value)); }
    void set(const QString& field, qint64 value) { setStored(field, qlonglong(value)); }
    void set(const QString& field, Money value);
    void set(const QString& field, Cuit value) { set(field, value.stored()); }
    void set(const QString& field, const QzDate& value);
    void set(const QString& field, double value);
    void setNull(const QString& field);
    // Writes the pending row; true when written.
    bool update();
    // Drops the pending row and releases the write lock of edit().
    void cancelUpdate();
    // Deletes the current row (within the lock of a preceding edit() when there is one).
    bool deleteRow();
    EditMode editMode() const { return mode_; }

    // --- error state -----------------------------------------------------------------
    int errorFlag() const { return error_ ? 1 : 0; }
    int errorNumber() const { return error_.number; }
    QString errorText() const { return error_.text; }
    const Error& error() const { return error_; }

    // rowid of the current row (0 without a row).
    qint64 rowId() const { return hasRow() ? rowid_ : 0; }

private:
    struct TableFacts;
    struct IndexFacts;
    int columnOf(const QString& field) const;
    FieldKind kindOf(int col) const;
    QVariant stored(const QString& field) const;
    const QVariant& storedAt(int column) const;
    // "SELECT rowid, <the fields read> FROM <table> WHERE ".
    const QString& selectSql() const;
    void setStored(const QString& field, const QVariant& value);
    // The place of `field` in the row being written; -1, with the error set, when no row
    // is being written or the table has no such field.
    int pendingColumn(const QString& field);
    // Runs the statement kept under `shape` (made from `sql()` the first time) with
    // `params` and takes its first row as the current one.
    template <class Sql> bool fetch(const QByteArray& shape, const Sql& sql, const QVariantList& params);
    template <class Sql> Statement& statement(const QByteArray& shape, const Sql& sql);
    std::vector<QVariant> readRow(Statement& st, qint64& rowid) const;
    void standOn(qint64 rowid, std::vector<QVariant> row);
    void standOnRowOf(const Statement& st);
    void placeOnRow();
    // The first (or last) row of the index; none in an empty table.
    bool moveToEnd(bool last);
    // One step of a walk, towards the end (`forward`) or the start.
    bool moveOn(bool forward);
    // Positions on the first row (in walking direction) at or after `key` (a leading part
    // of the index key, optionally followed by the rowid). The rows from there on are the
    // stages of the key, in order: all `key` fields equal (unless `strict`), then for p
    // from the last field down to the first, fields before p equal and field p beyond its
    // value; each stage is one statement that the index answers directly. `walking`
    // keeps the statement open for the moves that follow.
    bool fetchFrom(bool forward, bool strict, const QVariantList& key, bool withRowid, bool walking = false);
    bool seekWith(const QString& op, const QVariantList& key, bool walking);
    // False, after the error state of unusable_, when the cursor cannot position: its table
    // could not be read, or the keys of its index still cannot be (they are read again here).
    bool usable();
    // Runs stages from the walk's current one until one gives a row.
    bool runStages();
    // The walk's next row: its statement's next, or the next stage's first.
    bool stepWalk();
    // Whether the walk's statement may give the next row of a move in `forward` direction:
    // open, not too old and nothing written on the connection since it began.
    bool walkGoesOn(bool forward) const;
    // A move from the place by key, and from there a walk.
    bool moveFromPlace(bool forward);
    // Makes sure the walk's statement is let go when the event loop runs again.
    void releaseAtNextEvents();
    bool loadRowid(qint64 rowid);
    void clearRow();
    // Reads the row just inserted, on its first use; and a walk's row whole.
    void readInsertedRow();
    void readDeferredRow();
    // The statement a field of the current row is read from, or none (row_ holds it).
    const Statement* deferredSource() const {
        return deferred_ && deferred_->isPrepared() ? deferred_ : nullptr;
    }
    // The stored kind of a field of such a row; none when the row is whole in row_.
    std::optional<Statement::ColumnType> deferredKind(int column) const;
    void clearPending();
    int bindPending(Statement& st);
    void begin();
    bool releaseHold();
    // "c1 = ?1 AND ... AND cE = ?E [AND cR >/< ?R]" over the key (the rowid as its
    // `count`th field when `withRowid`), then the order of the walk.
    QString conditionSql(int equalities, int range, bool greater, int count, bool withRowid,
                         bool backward) const;

    Database& db_;
    QString table_;
    QString index_;
    const TableDef* def_ = nullptr;
    bool open_ = false;
    std::shared_ptr<const TableFacts> facts_;
    std::shared_ptr<const IndexFacts> indexFacts_;

    std::optional<std::vector<QVariant>> row_;
    qint64 rowid_ = 0;
    bool rowToRead_ = false; // the current row is the one just inserted, not read yet
    // A walk's row: the statement still stands on it and holds its fields; only the key
    // fields are in row_. A list reads the fields straight from the statement; anything
    // else, and anything that moves or resets the statement, takes the whole row first.
    const Statement* deferred_ = nullptr;
    // The place of the cursor: key values and rowid of the last row stood on.
    std::optional<std::vector<QVariant>> placeKey_;
    qint64 placeRowid_ = 0;
    bool noMatch_ = false;
    bool eof_ = false;
    bool bof_ = false;

    EditMode mode_ = EditMode::None;
    std::vector<QVariant> pending_; // by column: the value to write
    std::vector<char> isPending_;   // by column: a value was set
    std::vector<char> lastShape_;   // the fields of the last write, and its statement
    Statement* lastWrite_ = nullptr;
    EditMode lastWriteMode_ = EditMode::None;
    std::unique_ptr<Transaction> hold_;
    // This cursor's statements by their shape; their prepared forms go back to the
    // connection when the cursor closes.
    QHash<QByteArray, std::shared_ptr<Statement>> statements_;
    // The walk under way: the key its stages run from and the stage whose statement is
    // open (its read lock held); none between walks.
    struct Walk {
        Statement* statement = nullptr;
        QVariantList key;
        int stage = 0;
        bool forward = true;
        bool withRowid = false;
        qint64 changes = 0; // rows the connection had changed when the statement began
        qint64 sinceNs = 0; // when the statement began
    };
    std::optional<Walk> walk_;
    // The SELECT of readOnly() (empty: every field, the table's own).
    QString limitedSelect_;
    QStringList readFields_; // the fields readOnly() was given
    Error error_;
    // Why the cursor cannot position at all: its table, or the keys of its index, could not
    // be read (or are not there); every positioning call gives it again. The keys of an
    // index are read again first.
    Error unusable_;
    QString indexWanted_;
};

// A field name that neither the table nor the layout knows is a misspelt name in the
// program: reading it gives the empty value, setting it the error 3265, and each is
// reported here. By default as a warning; when the environment variable
// NOVAL_STRICT_FIELDS is set (the test runs set it) the program stops at once with the
// table and field named, so no test passes over it. Tests may install a handler of
// their own (nullptr: the default again). A field the layout knows and an older file
// lacks is not reported: it reads empty and is not written.
using UnknownFieldHandler = std::function<void(const QString& table, const QString& field)>;
void setUnknownFieldHandler(UnknownFieldHandler handler);

} // namespace db
