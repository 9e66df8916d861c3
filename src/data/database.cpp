#include "data/database.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/qzdate.h"
#include "data/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

namespace db {

QString errorText(int number) {
    switch (number) {
    case ErrNone:
        return QString();
    case ErrDuplicateKey:
        return QStringLiteral("Ya existe el registro");
    case ErrRecordLocked:
        return QStringLiteral("El registro está siendo usado por otro usuario");
    case ErrNoCurrentRecord:
        return QStringLiteral("No hay registro actual");
    case ErrNotInEdit:
        return QStringLiteral("Actualizar sin Agregar o Editar");
    case ErrRecordDeleted:
        return QStringLiteral("El registro fue eliminado por otro usuario");
    case ErrItemNotFound:
        return QStringLiteral("Elemento no encontrado en esta colección");
    case ErrTableNotFound:
        return QStringLiteral("No se encuentra la tabla");
    case ErrNotAnIndex:
        return QStringLiteral("No es un índice de esta tabla");
    case ErrCannotOpen:
        return QStringLiteral("No se puede abrir la base de datos");
    case ErrDiskFull:
        return QStringLiteral("El disco está lleno: no hay espacio para grabar los datos");
    case ErrReadOnly:
        return QStringLiteral("No se pueden grabar los datos: la base de datos o su carpeta son de solo "
                              "lectura");
    case ErrDiskIo:
        return QStringLiteral("Error de lectura o escritura en el disco");
    case ErrDamaged:
        return QStringLiteral("El archivo de la base de datos está dañado");
    case ErrEngine:
        return QStringLiteral("Error de la base de datos");
    case ErrAmountOutOfRange:
        return Money::outOfRangeMessage();
    default:
        return errorText(ErrEngine);
    }
}

Error makeError(int number, const QString& detail) {
    Error e{number, errorText(number)};
    if (!detail.isEmpty()) e.text += QStringLiteral(" ") + detail;
    return e;
}

Error engineError(int rc, const QString& engineText, int systemErrno) {
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return {ErrDuplicateKey, errorText(ErrDuplicateKey)};
    case SQLITE_READONLY_DBMOVED:
        return {ErrReadOnly, QStringLiteral("No se pueden grabar los datos: el archivo de la base de datos "
                                            "fue reemplazado o movido mientras estaba en uso")};
    default:
        break;
    }
    // A SUM of amounts beyond 64 bits: the engine stops it rather than wrap.
    if (rc == SQLITE_ERROR && engineText == QLatin1String("integer overflow"))
        return {ErrAmountOutOfRange, errorText(ErrAmountOutOfRange)};
    // The engine's own words, where the Spanish text does not name the failure itself.
    const auto withDetail = [&](const QString& text) {
        return engineText.isEmpty() ? text : text + QStringLiteral(" (") + engineText + QStringLiteral(")");
    };
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {ErrRecordLocked, errorText(ErrRecordLocked)};
    case SQLITE_CANTOPEN:
        return {ErrCannotOpen, errorText(ErrCannotOpen) +
                                   QStringLiteral(": no se encuentra el archivo o su carpeta, o no se tiene "
                                                  "permiso sobre ellos")};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {ErrDamaged, errorText(ErrDamaged)};
    case SQLITE_FULL:
        return {ErrDiskFull, errorText(ErrDiskFull)};
    case SQLITE_READONLY:
        return {ErrReadOnly, errorText(ErrReadOnly)};
    case SQLITE_IOERR:
        switch (systemErrno) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {ErrDiskFull, errorText(ErrDiskFull)};
        case EACCES:
        case EPERM:
        case EROFS:
            return {ErrReadOnly, errorText(ErrReadOnly)};
        default:
            return {ErrDiskIo, errorText(ErrDiskIo)};
        }
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {ErrEngine, QStringLiteral("No se tiene permiso para esta operación en la base de datos")};
    case SQLITE_NOMEM:
        return {ErrEngine, QStringLiteral("No hay memoria suficiente para la operación")};
    case SQLITE_INTERRUPT:
        return {ErrEngine, QStringLiteral("La operación fue interrumpida")};
    case SQLITE_TOOBIG:
        return {ErrEngine, QStringLiteral("El dato es demasiado grande para la base de datos")};
    case SQLITE_CONSTRAINT:
        return {ErrEngine, withDetail(QStringLiteral("El dato no cumple una regla de la tabla"))};
    default:
        return {ErrEngine, withDetail(errorText(ErrEngine))};
    }
}

QString quoteName(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QVariant toStorage(Money m) {
    return QVariant(qlonglong(m.raw()));
}

QVariant toStorage(const QzDate& d) {
    return QVariant(d.toStorage());
}

namespace {
// At most this many prepared statements wait for reuse on one connection.
constexpr int kKeptStatements = 400;
// One step of a wait for another process's lock: short, so a waiter finds the lock free
// in the gap between two transactions of a user who writes without pause.
constexpr auto kBusyStep = std::chrono::microseconds(500);
// A connection that has just ended a write transaction waits this long before it begins
// the next one, so that another user waiting for the lock finds it free in between.
constexpr qint64 kStepAsideNs = 2000000;
} // namespace

void Attachment::attach(Database& db) {
    unlink();
    db_ = &db;
    next_ = db.attached_;
    if (next_) next_->prev_ = this;
    db.attached_ = this;
}

void Attachment::unlink() {
    if (!db_) return;
    if (prev_)
        prev_->next_ = next_;
    else
        db_->attached_ = next_;
    if (next_) next_->prev_ = prev_;
    prev_ = next_ = nullptr;
    db_ = nullptr;
}

struct Database::Cache {
    QHash<QString, QStringList> columns; // by lower-case table name
    QHash<QString, std::shared_ptr<const void>> facts;
    QHash<QString, std::vector<sqlite3_stmt*>> idle; // prepared statements by SQL
    int idleCount = 0;
    int dataVersion = -1;     // of the file, when the schema was last looked at
    qint64 schemaCookie = -1; // the file's schema version then
};

namespace {
// Why the file at `path` cannot be opened as `mode` asks, as the file system shows it.
Error cannotOpen(const QString& path, Database::Mode mode) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString shownFile = QDir::toNativeSeparators(file.absoluteFilePath());
    const QString shownFolder = QDir::toNativeSeparators(folder.absoluteFilePath());
    QString why;
    if (!folder.exists())
        why = QStringLiteral("no existe la carpeta %1").arg(shownFolder);
    else if (!folder.isDir())
        why = QStringLiteral("%1 no es una carpeta").arg(shownFolder);
    else if (mode == Database::Mode::Create && file.exists())
        why = QStringLiteral("ya existe el archivo %1").arg(shownFile);
    else if (mode == Database::Mode::Create && !folder.isWritable())
        why = QStringLiteral("no se tiene permiso de escritura en la carpeta %1").arg(shownFolder);
    else if (mode != Database::Mode::Create && !file.exists())
        why = QStringLiteral("no existe el archivo %1").arg(shownFile);
    else if (file.isDir())
        why = QStringLiteral("%1 es una carpeta").arg(shownFile);
    else if (!file.isReadable())
        why = QStringLiteral("no se tiene permiso de lectura sobre el archivo %1").arg(shownFile);
    else
        why = QStringLiteral("el sistema no permite abrir el archivo %1").arg(shownFile);
    return {ErrCannotOpen, errorText(ErrCannotOpen) + QStringLiteral(": ") + why};
}
} // namespace

Database::Database() : cache_(std::make_unique<Cache>()) {}

Database::~Database() {
    close();
}

bool Database::open(const QString& path, Mode mode) {
    close();
    lastError_.clear();
    // One thread uses a connection and its statements (see the class): the engine
    // takes no lock of its own on every call.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE;
        break;
    }
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = cannotOpen(path, mode);
        if (h) sqlite3_close_v2(h);
        return false;
    }
    handle_ = h;
    path_ = path;
    readOnly_ = mode == Mode::ReadOnly;
    sqlite3_extended_result_codes(handle_, 1);
    // A double-quoted name is always a name: a misspelt field is an error, never a text.
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    busyBound_ = busyTimeout_;
    sqlite3_busy_handler(handle_, &Database::onBusy, this);
    return true;
}

void Database::close() {
    if (!handle_) return;
    while (Attachment* a = attached_) {
        a->onClose();
        a->unlink();
    }
    dropStatements();
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    levels_.clear();
    cache_->columns.clear();
    cache_->facts.clear();
    cache_->dataVersion = -1;
    cache_->schemaCookie = -1;
}

qint64 Database::changesMade() const {
    return handle_ ? qint64(sqlite3_total_changes64(handle_)) : 0;
}

void Database::setBusyTimeout(int ms) {
    busyTimeout_ = ms;
    busyBound_ = ms;
}

void Database::setBusyBound(int ms) {
    busyBound_ = ms;
}

int Database::onBusy(void* self, int count) {
    auto* d = static_cast<Database*>(self);
    const qint64 now = Clock::monotonicNs();
    if (count == 0) d->busySinceNs_ = now;
    if (now - d->busySinceNs_ >= qint64(d->busyBound_) * 1000000) return 0;
    std::this_thread::sleep_for(kBusyStep);
    return 1;
}

sqlite3_stmt* Database::takeStatement(const QString& sql, Error& error) {
    auto it = cache_->idle.find(sql);
    if (it != cache_->idle.end() && !it->empty()) {
        sqlite3_stmt* st = it->back();
        it->pop_back();
        --cache_->idleCount;
        return st;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(handle_, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        error = errorFrom(rc);
        if (st) sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

void Database::giveBack(const QString& sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cache_->idleCount >= kKeptStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    cache_->idle[sql].push_back(stmt);
    ++cache_->idleCount;
}

void Database::dropStatements() {
    for (auto& list : cache_->idle)
        for (sqlite3_stmt* st : list)
            sqlite3_finalize(st);
    cache_->idle.clear();
    cache_->idleCount = 0;
}

Error Database::errorFrom(int rc) const {
    if (!handle_) return engineError(rc);
    return engineError(rc, QString::fromUtf8(sqlite3_errmsg(handle_)), sqlite3_system_errno(handle_));
}

void Database::setWriteGate(WriteGate gate) {
    writeGate_ = std::move(gate);
}

Error Database::admitWrite(bool keepInterfaceAlive) {
    if (!writeGate_) return {};
    // A copy: the gate may wait with the windows running, and what runs meanwhile may
    // replace it.
    const WriteGate gate = writeGate_;
    std::optional<WaitWithWindows> waiting;
    if (keepInterfaceAlive) waiting.emplace(*this);
    return gate(keepInterfaceAlive);
}

bool Database::exec(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    const bool ok = st.exec();
    lastError_ = st.error();
    return ok;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    QVariant v;
    if (st.next()) v = st.value(0);
    lastError_ = st.error();
    return v;
}

namespace {
// The texts of the first column of every row `sql` gives with `values` bound; nothing, with
// `error` set, when the statement fails.
std::optional<QStringList> firstColumn(Database& db, const QString& sql, const QVariantList& values,
                                       Error& error) {
    Statement st(db, sql);
    st.bindAll(values);
    QStringList out;
    while (st.next())
        out << st.text(0);
    if (!st.ok()) {
        error = st.error();
        return std::nullopt;
    }
    return out;
}
} // namespace

std::optional<QStringList> Database::tables(Error& error) {
    return firstColumn(*this,
                       QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                      "AND name NOT LIKE 'sqlite%' ORDER BY name"),
                       {}, error);
}

std::optional<bool> Database::hasTable(const QString& table, Error& error) {
    return anyRow(*this,
                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"),
                  {table}, error);
}

std::optional<QStringList> Database::columns(const QString& table, Error& error) {
    const QString key = table.toLower();
    auto it = cache_->columns.constFind(key);
    if (it != cache_->columns.constEnd()) return *it;
    std::optional<QStringList> out =
        firstColumn(*this, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {table}, error);
    if (out && !out->isEmpty()) cache_->columns.insert(key, *out);
    return out;
}

std::optional<bool> Database::hasColumn(const QString& table, const QString& column, Error& error) {
    const std::optional<QStringList> names = columns(table, error);
    if (!names) return std::nullopt;
    return names->contains(column, Qt::CaseInsensitive);
}

std::optional<QStringList> Database::indexes(const QString& table, Error& error) {
    return firstColumn(*this,
                       QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND "
                                      "tbl_name=?1 COLLATE NOCASE AND name NOT LIKE 'sqlite_autoindex%' "
                                      "ORDER BY name"),
                       {table}, error);
}

int Database::levelOf(int id) const {
    for (size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].id == id) return int(i);
    return -1;
}

bool Database::endInnermost(bool commit) {
    const Level level = levels_.back();
    levels_.pop_back();
    bool ok = true;
    if (level.savepoint.isEmpty()) {
        ok = exec(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        lastWriteEndNs_ = Clock::monotonicNs();
        if (!ok && commit) {
            const Error e = lastError_;
            exec(QStringLiteral("ROLLBACK"));
            lastError_ = e;
        }
        if (!ok) levels_.clear(); // the whole transaction is gone
    } else {
        if (!commit) ok = exec(QStringLiteral("ROLLBACK TO ") + level.savepoint);
        const Error e = lastError_;
        ok = exec(QStringLiteral("RELEASE ") + level.savepoint) && ok;
        if (!commit) lastError_ = e;
    }
    return ok;
}

bool Database::endCommittedLevels() {
    bool ok = true;
    while (ok && !levels_.empty() && levels_.back().committed)
        ok = endInnermost(true);
    return ok;
}

void Database::schemaChanged() {
    cache_->columns.clear();
    cache_->facts.clear();
    // Looked at afresh: a schema version seen inside a step that was then undone comes
    // again with another user's change.
    cache_->dataVersion = -1;
    cache_->schemaCookie = -1;
}

void Database::checkSchema() {
    if (!handle_) return;
    // The file's data version moves when a change (of this or another connection) has
    // been seen; only then can the schema have changed.
    int version = 0;
    if (sqlite3_file_control(handle_, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) version = -2;
    if (version == cache_->dataVersion && version != -2) return;
    cache_->dataVersion = version;
    Statement st(*this, QStringLiteral("PRAGMA schema_version"));
    const qint64 cookie = st.next() ? st.int64(0) : -1;
    if (cookie != cache_->schemaCookie) {
        schemaChanged();
        cache_->dataVersion = version;
        cache_->schemaCookie = cookie;
    }
}

std::shared_ptr<const void> Database::schemaFact(const QString& key) {
    checkSchema();
    return cache_->facts.value(key);
}

void Database::keepSchemaFact(const QString& key, std::shared_ptr<const void> fact) {
    cache_->facts.insert(key, std::move(fact));
}

// ---------------------------------------------------------------------------------

namespace {
// Whether `sql` creates, alters or drops something, or undoes what may have done so
// (its first word).
bool changesSchema(const QString& sql) {
    int i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    const QStringView first = QStringView(sql).mid(i, 8);
    return first.startsWith(u"CREATE", Qt::CaseInsensitive) ||
           first.startsWith(u"ALTER", Qt::CaseInsensitive) ||
           first.startsWith(u"DROP", Qt::CaseInsensitive) ||
           first.startsWith(u"ROLLBACK", Qt::CaseInsensitive);
}
} // namespace

Statement::Statement(Database& db, const QString& sql) {
    if (!db.handle_) {
        error_ = {ErrCannotOpen, errorText(ErrCannotOpen)};
        return;
    }
    attach(db);
    sql_ = sql;
    stmt_ = db.takeStatement(sql, error_);
    changesSchema_ = stmt_ && changesSchema(sql);
}

bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

Statement::~Statement() {
    // Kept for the next statement of the same SQL (a statement whose connection has
    // closed holds nothing).
    if (stmt_) db_->giveBack(sql_, stmt_);
}

void Statement::onClose() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    error_ = {ErrCannotOpen, errorText(ErrCannotOpen)};
}

void Statement::noteBindResult(int rc) {
    if (rc != SQLITE_OK && !error_) error_ = db_->errorFrom(rc);
}

Statement& Statement::bindInt64(int index, std::int64_t value) {
    if (stmt_) noteBindResult(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
    if (!stmt_) return *this;
    // A null QString is an empty text, as through a QVariant.
    const QByteArray t = value.toUtf8();
    noteBindResult(sqlite3_bind_text64(stmt_, index, t.constData(), sqlite3_uint64(t.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bind(int index, const QVariant& v) {
    if (!stmt_) return *this;
    int rc = SQLITE_OK;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (isIntegral(v) ? int(QMetaType::LongLong) : v.typeId()) {
        case QMetaType::LongLong:
            return bindInt64(index, v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            return bind(index, v.toString());
        }
    }
    noteBindResult(rc);
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

bool Statement::next() {
    if (!stmt_ || error_) return false;
    // A statement that writes outside a transaction passes the connection's gate first
    // (within one, the transaction's start has passed it).
    if (db_->writeGate_ && !sqlite3_stmt_busy(stmt_) && !sqlite3_stmt_readonly(stmt_) &&
        sqlite3_get_autocommit(db_->handle_)) {
        const Error refused = db_->admitWrite();
        // What ran meanwhile may have closed the connection (the statement then holds nothing).
        if (!stmt_) return false;
        if (refused) {
            error_ = refused;
            return false;
        }
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) error_ = db_->errorFrom(sqlite3_extended_errcode(db_->handle_));
    sqlite3_reset(stmt_);
    if (changesSchema_) db_->schemaChanged();
    return false;
}

bool Statement::exec() {
    while (next()) {
    }
    return ok();
}

void Statement::reset(Bindings bindings) {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    if (bindings == Bindings::Clear) sqlite3_clear_bindings(stmt_);
    error_.clear();
}

int Statement::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Statement::columnName(int col) const {
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, col)) : QString();
}

Statement::ColumnType Statement::columnType(int col) const {
    switch (stmt_ ? sqlite3_column_type(stmt_, col) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Real;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

bool Statement::isNull(int col) const {
    return !stmt_ || sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

QVariant Statement::value(int col) const {
    if (!stmt_) return QVariant();
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, col));
    case SQLITE_TEXT:
        return QVariant(text(col));
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt_, col)));
    }
    default:
        return QVariant();
    }
}

qint64 Statement::int64(int col) const {
    return stmt_ ? sqlite3_column_int64(stmt_, col) : 0;
}

double Statement::real(int col) const {
    return stmt_ ? sqlite3_column_double(stmt_, col) : 0.0;
}

QString Statement::text(int col) const {
    const QByteArrayView v = utf8(col);
    return v.data() ? QString::fromUtf8(v) : QString();
}

QByteArrayView Statement::utf8(int col) const {
    if (!stmt_) return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? QByteArrayView(p, sqlite3_column_bytes(stmt_, col)) : QByteArrayView();
}

// ---------------------------------------------------------------------------------

Transaction::Transaction(Database& db, int busyTimeoutMs) {
    if (!db.isOpen()) {
        error_ = {ErrCannotOpen, errorText(ErrCannotOpen)};
        return;
    }
    attach(db);
    Database::Level level{++db.nextLevelId_, QString(), false};
    // The engine ends a transaction by itself after some failures (disk full, I/O
    // error): the levels still counted are gone, and their commit() reports it.
    if (!db.levels_.empty() && sqlite3_get_autocommit(db.handle_)) db.levels_.clear();
    if (db.levels_.empty()) {
        const Error refused = db.admitWrite();
        // The windows ran during the wait: what ran may have closed the connection (the
        // program ended; the object is kept until the wait is over) and even opened it again.
        if (!db_) {
            error_ = {ErrCannotOpen, errorText(ErrCannotOpen)};
            return;
        }
        if (refused) {
            error_ = refused;
            db.lastError_ = refused;
            return;
        }
        // Just after a write of its own, this connection steps aside for a moment: a user
        // who writes without pause would otherwise take the lock again before another
        // user's wait could see it free.
        const qint64 since = Clock::monotonicNs() - db.lastWriteEndNs_;
        if (since >= 0 && since < kStepAsideNs)
            std::this_thread::sleep_for(std::chrono::nanoseconds(kStepAsideNs - since));
        if (busyTimeoutMs >= 0) db.setBusyBound(busyTimeoutMs);
        const bool began = db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (busyTimeoutMs >= 0) db.setBusyBound(db.busyTimeout_);
        if (!began) {
            error_ = db.lastError();
            return;
        }
    } else {
        // Named by depth, so the same few statements serve every step.
        level.savepoint = QStringLiteral("sp%1").arg(db.levels_.size());
        if (!db.exec(QStringLiteral("SAVEPOINT ") + level.savepoint)) {
            error_ = db.lastError();
            return;
        }
    }
    db.levels_.push_back(level);
    id_ = level.id;
    active_ = true;
}

Transaction::~Transaction() {
    if (active_) rollback();
}

void Transaction::onClose() {
    // The engine rolls back what is still open when the connection closes.
    if (active_) error_ = {ErrCannotOpen, errorText(ErrCannotOpen)};
    active_ = false;
}

bool Transaction::commit() {
    if (!active_) return false;
    active_ = false;
    const int at = db_->levelOf(id_);
    if (at < 0) {
        // An earlier step was rolled back and took this one with it.
        error_ = makeError(ErrEngine, QStringLiteral("(deshecho con el paso que lo contenía)"));
        return false;
    }
    if (at + 1 < int(db_->levels_.size())) {
        // Later steps are still open: this one ends with them.
        db_->levels_[size_t(at)].committed = true;
        return true;
    }
    if (!db_->endInnermost(true) || !db_->endCommittedLevels()) {
        error_ = db_->lastError();
        db_->schemaChanged();
        return false;
    }
    return true;
}

void Transaction::rollback() {
    if (!active_) return;
    active_ = false;
    const int at = db_->levelOf(id_);
    if (at < 0) return; // already undone with an earlier step
    // Undoing this level undoes every later one too.
    db_->levels_.resize(size_t(at) + 1);
    db_->endInnermost(false);
    db_->endCommittedLevels();
    db_->schemaChanged();
}

std::optional<qint64> singleNumber(Database& db, const QString& sql, const QVariantList& values,
                                   Error& error) {
    Statement st(db, sql);
    st.bindAll(values);
    if (!st.next()) {
        error = st.error();
        return std::nullopt;
    }
    return st.int64(0);
}

std::optional<bool> anyRow(Database& db, const QString& sql, const QVariantList& values, Error& error) {
    Statement st(db, sql);
    st.bindAll(values);
    if (st.next()) return true;
    if (!st.ok()) {
        error = st.error();
        return std::nullopt;
    }
    return false;
}

} // namespace db
