#pragma once
// The connection to one SQLite database file and its statements. Its transactions are
// the data layer's own (transaction.h); the rest of the program writes through the one
// unit of work (write_step.h).
//
// Every statement of the program takes its values as bound parameters; SQL text is
// only ever made of the program's own table, field and index names.
//
// Errors carry the numbers the error mapper knows (QZ_LOCFU_MOD::HandleError), so a
// failed write reaches the user with the usual messages: 3022 for a duplicate key,
// 3260 when another user holds the database for writing, and so on. Their texts are
// Spanish and say what happened (the disk full, the file read-only, the folder missing);
// the engine's own words follow only where no Spanish text names the failure.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Money;
class QzDate;

namespace db {

class FolderLock;
class Transaction;

// Error numbers of the record-access conventions and of the error mapper.
enum ErrorNumber : int {
    ErrNone = 0,
    ErrPathNotFound = 76,         // a folder that is not there (the mapper steps over it)
    ErrBadPicture = 481,          // a file that is no picture (the mapper steps over it)
    ErrOwnFirst = 1001,           // 1001..1200: the program's own errors, shown with their text
    ErrEndProgram = 1060,         // the program's own error that ends it after its message
    ErrAmountOutOfRange = 1100,   // an amount or a total beyond what the system holds (a SUM too)
    ErrWriteOnDamagedFile = 1190, // a write refused: the full check found the file damaged
    ErrOwnLast = 1200,
    ErrLogFull = 2004,         // "Transaction Log Is Full, must commit or rollback"
    ErrEngine = 3000,          // any other engine failure; the text says what
    ErrNotInEdit = 3020,       // update or set without addNew/edit
    ErrNoCurrentRecord = 3021, // no current row
    ErrDuplicateKey = 3022,    // the row would repeat a unique key
    ErrCannotOpen = 3024,      // the database file cannot be opened
    ErrDiskFull = 3026,        // no room left on the disk
    ErrReadOnly = 3027,        // the database cannot be written (read-only file or folder)
    ErrDiskIo = 3043,          // the disk failed to read or write
    ErrDamaged = 3049,         // the file is damaged (or no database at all)
    ErrTableNotFound = 3078,   // no table of that name
    ErrRecordDeleted = 3167,   // the current row was deleted meanwhile
    ErrChangedByOther = 3197,  // the data was changed by another user meanwhile
    ErrItemNotFound = 3265,    // no field of that name
    ErrRecordLocked = 3260,    // another user holds the data (a lock error: wait and retry)
    ErrNotAnIndex = 3800,      // no index of that name on the table
};

// The message text of the conventions for `number` ("Ya existe el registro" for 3022).
QString errorText(int number);

// A table, field or index name as SQL text: between double quotes, a quote inside
// doubled. The one way every name goes into a statement, also a name read from a file.
QString quoteName(const QString& name);

// Whether a value holds a whole number of any width (stored as an SQLite INTEGER).
bool isIntegral(const QVariant& v);

struct Error {
    int number = ErrNone;
    QString text;
    explicit operator bool() const { return number != ErrNone; }
    void clear() {
        number = ErrNone;
        text.clear();
    }
};

// The error `number` with its text, followed by `detail` when given.
Error makeError(int number, const QString& detail = QString());

// The error of SQLite's result code `rc` (primary or extended), with the engine's own
// text `engineText` kept only where the Spanish text does not name the failure. A failed
// read or write of the disk is named by the system's error number `systemErrno` that the
// engine noted (sqlite3_system_errno): a full disk, a file that may not be written.
Error engineError(int rc, const QString& engineText = QString(), int systemErrno = 0);

// Values as stored: Money as its ten-thousandths, dates as 'YYYY-MM-DD[ hh:mm:ss]'.
QVariant toStorage(Money m);
QVariant toStorage(const QzDate& d);

class Database;

// What lives on one connection and points to it: a statement, a transaction. The
// connection knows each of them while it is open; when it closes (or is destroyed) first,
// it lets each go: a statement is finalized and fails from then on with error 3024, a
// transaction ends (the engine rolls back what it had not committed). So an object that
// outlives its connection never touches it again.
class Attachment {
public:
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

protected:
    Attachment() = default;
    ~Attachment() { unlink(); }
    // Joins the open connection `db`.
    void attach(Database& db);
    // The connection is closing: give up what is held on it (db_ is still set).
    virtual void onClose() = 0;
    // The connection, or null when there is none (never attached, or let go).
    Database* db_ = nullptr;

private:
    friend class Database;
    void unlink();
    Attachment* prev_ = nullptr;
    Attachment* next_ = nullptr;
};

// A connection, with its statements and transactions, belongs to the thread that
// uses it: two threads never use one connection at the same time (each opens its own).
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file at `path` (closing the file open before, if any). ReadWrite and
    // ReadOnly never create a file; Create makes
    // a new empty database (failing when the file exists). The connection uses a
    // rollback journal and waits up to `busyTimeout()` ms for another process's lock,
    // trying again every millisecond or so: a waiter gets the lock in the short gap
    // between two transactions of a user who writes all the time.
    bool open(const QString& path, Mode mode = Mode::ReadWrite);
    // Closes the file. Statements and transactions still alive on it are let go first
    // (see Attachment), so the file is closed at once and its locks are released.
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    QString path() const { return path_; }
    bool isReadOnly() const { return readOnly_; }

    // The last error of this connection's own calls (exec, scalar, open, transactions).
    const Error& lastError() const { return lastError_; }

    // How long a statement waits for another process's lock, in ms (default 5000).
    void setBusyTimeout(int ms);
    int busyTimeout() const { return busyTimeout_; }

    // Runs one statement with bound parameters; false and lastError() on failure.
    bool exec(const QString& sql, const QVariantList& params = {});
    // The first column of the first row (invalid QVariant when no row or on failure).
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Schema questions, answered from the file itself (names compared without case). A read
    // that fails (another user holding the file while committing, a damaged file, the disk
    // failing) answers nothing, with `error` set: never "no such table, field or index".
    std::optional<bool> hasTable(const QString& table, Error& error);
    std::optional<QStringList> tables(Error& error);
    // Column names of `table` in their stored spelling (empty when no such table).
    std::optional<QStringList> columns(const QString& table, Error& error);
    std::optional<bool> hasColumn(const QString& table, const QString& column, Error& error);
    // Index names of `table` (SQLite's automatic indexes left out).
    std::optional<QStringList> indexes(const QString& table, Error& error);
    // Forget cached schema facts after the program changed tables or indexes. Statements
    // that create, alter or drop call it by themselves, and so does a rolled-back step.
    void schemaChanged();
    // Facts the layers above derive from the schema (a cursor's view of a table or an
    // index), kept with the connection under `key` until the schema changes (here or, as
    // far as this connection has seen, in another process); nullptr when none is kept.
    std::shared_ptr<const void> schemaFact(const QString& key);
    void keepSchemaFact(const QString& key, std::shared_ptr<const void> fact);

    bool inTransaction() const { return !levels_.empty(); }
    // The rows this connection has inserted, changed or deleted since the file was opened
    // (those of writes rolled back too): two counts tell whether the program wrote meanwhile.
    qint64 changesMade() const;

    // What every write on this connection passes first: it is asked before a write
    // transaction begins and before a statement that writes outside one, and an error it
    // gives refuses the write (nothing is written; the error is the write's). It may wait;
    // `keepInterfaceAlive` says whether the program's windows run meanwhile. None by
    // default; kept across close() and open().
    using WriteGate = std::function<Error(bool keepInterfaceAlive)>;
    void setWriteGate(WriteGate gate);
    // Passes the gate now, before a write that is to follow.
    Error admitWrite(bool keepInterfaceAlive = true);

    // Marks, while it lives, a wait of a write on this connection with the program's
    // windows running (for the gate, for another user's lock). What runs meanwhile may end
    // the program, whose shutdown then closes the connection but keeps this object until
    // no such wait is left (closeAppDatabase): the write finds it closed and fails (3024).
    class WaitWithWindows {
    public:
        explicit WaitWithWindows(Database& db) : db_(db) { ++db_.waitsWithWindows_; }
        ~WaitWithWindows() { --db_.waitsWithWindows_; }
        WaitWithWindows(const WaitWithWindows&) = delete;
        WaitWithWindows& operator=(const WaitWithWindows&) = delete;

    private:
        Database& db_;
    };
    bool waitingWithWindows() const { return waitsWithWindows_ > 0; }

    // The locks between the program's instances on the folder of this connection's file
    // (FolderLock), held while this object lives, across close() and open() of the file.
    void setFolderLock(std::shared_ptr<FolderLock> lock) { folderLock_ = std::move(lock); }
    const std::shared_ptr<FolderLock>& folderLock() const { return folderLock_; }

    sqlite3* handle() const { return handle_; }

    // Maps the connection's last SQLite failure (code `rc`) to an Error.
    Error errorFrom(int rc) const;

private:
    friend class Attachment;
    friend class Transaction;
    friend class Statement;
    void setError(const Error& e) { lastError_ = e; }
    // Prepared statements are kept per connection: a statement ending gives its prepared
    // form back (reset), the next one of the same SQL takes it again.
    sqlite3_stmt* takeStatement(const QString& sql, Error& error);
    void giveBack(const QString& sql, sqlite3_stmt* stmt);
    void dropStatements();
    // Drops the schema facts when another process changed the schema since they were kept.
    void checkSchema();
    // The engine's busy handler: waits in short steps up to the bound of the current wait.
    static int onBusy(void* self, int count);
    void setBusyBound(int ms);
    // The open transaction levels, outermost first: BEGIN IMMEDIATE, then savepoints.
    // A level committed while later ones are still open stays (committed) until they
    // have ended; a level rolled back takes the later ones with it.
    struct Level {
        int id = 0;
        QString savepoint; // empty for the outermost
        bool committed = false;
    };
    int levelOf(int id) const;
    // Ends the innermost level: committed (RELEASE / COMMIT) or rolled back.
    bool endInnermost(bool commit);
    // Ends the levels at the top that were committed while later ones were open.
    bool endCommittedLevels();

    sqlite3* handle_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    int busyTimeout_ = 5000;
    int busyBound_ = 5000; // the bound of the wait under way (a transaction's own start)
    qint64 busySinceNs_ = 0;
    qint64 lastWriteEndNs_ = 0; // when this connection last ended a write transaction
    std::vector<Level> levels_;
    int nextLevelId_ = 0;
    Error lastError_;
    struct Cache;
    std::unique_ptr<Cache> cache_;
    Attachment* attached_ = nullptr; // the statements and transactions alive on it
    WriteGate writeGate_;
    std::shared_ptr<FolderLock> folderLock_;
    int waitsWithWindows_ = 0;
};

// One prepared statement. Parameters are numbered from 1, as "?" or "?N" in the SQL.
// Once its connection has closed it holds nothing and fails with error 3024.
class Statement final : public Attachment {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return !error_; }
    const Error& error() const { return error_; }
    // Whether it holds its prepared form (false after a failed prepare, or once its
    // connection has closed).
    bool isPrepared() const { return stmt_ != nullptr; }

    // Binds QString (text), integers, double, bool, QByteArray (blob) or a null QVariant.
    Statement& bind(int index, const QVariant& value);
    Statement& bindAll(const QVariantList& values);
    // The same for a whole number (bool included) or a text, without a QVariant on the
    // way: for statements run once a row over many rows.
    template <std::integral T> Statement& bind(int index, T value) {
        return bindInt64(index, static_cast<std::int64_t>(value));
    }
    Statement& bind(int index, const QString& value);

    // Advances to the next row: true when a row is there; false at the end or on
    // failure (see error()).
    bool next();
    // Runs the statement to its end; false on failure.
    bool exec();
    // Ready to run again; frees the statement's read lock. The parameters are cleared,
    // or keep their values (Keep) so that a run over many rows binds again only those
    // that change.
    enum class Bindings { Clear, Keep };
    void reset(Bindings bindings = Bindings::Clear);

    enum class ColumnType { Null, Integer, Real, Text, Blob };
    int columnCount() const;
    QString columnName(int col) const;
    // What the current row holds in `col`, as stored.
    ColumnType columnType(int col) const;
    bool isNull(int col) const;
    QVariant value(int col) const; // integer, double, text or null
    qint64 int64(int col) const;
    double real(int col) const;
    QString text(int col) const;
    // The text of `col` as the engine keeps it (UTF-8), valid until the statement moves
    // on: for rows rendered without a QString of each value.
    QByteArrayView utf8(int col) const;

private:
    Statement& bindInt64(int index, std::int64_t value);
    void noteBindResult(int rc);
    void onClose() override;

    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    bool changesSchema_ = false; // CREATE, ALTER or DROP
    Error error_;
};

// The first column of the first row `sql` gives with `values` bound from ?1 on, as a
// whole number (NULL reads as 0): for a count or a highest number. Nothing, with `error`
// set, when the statement fails (or, with no error, gives no row).
std::optional<qint64> singleNumber(Database& db, const QString& sql, const QVariantList& values,
                                   Error& error);
// Whether `sql` gives a row with `values` bound; nothing, with `error` set, when it fails.
std::optional<bool> anyRow(Database& db, const QString& sql, const QVariantList& values, Error& error);

} // namespace db
