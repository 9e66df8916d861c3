#include "data/schema_upgrade.h"

#include "core/clock.h"
#include "data/app_database.h"
#include "data/layout.h"
#include "data/transaction.h"

#include <QDir>

#include <optional>

namespace PINICIO_MOD {

namespace {

struct State {
    db::VersionRow row;
    int errorFlag = 0;
    QString errorText;
    QStringList changes;
    QStringList failures;
    // The step whose failure undid the upgrade, and why (none when nothing did); for a read
    // of the file that failed, what could not be read.
    QString failedStep;
    db::Error failure;
    bool failedReading = false;
    bool undone = false;
    QString path;
    std::function<void(const QString&)> observer;
};

// One pass over the file: the first only looks (and counts what it would change), the
// second changes, inside the upgrade's one transaction.
struct Pass {
    bool apply = false;
    int pending = 0;
    // True when the step is to be carried out now; a looking pass only counts it. After a
    // failure that undoes the upgrade nothing more is done: the engine may have ended its
    // transaction already (a full disk), so a later step would stand alone.
    bool act();
};

State& state() {
    static State s;
    return s;
}

// The keys that must match their definitions, in the order they are checked.
const char* const kRebuiltKeys[][2] = {
    {"PERCABE", "IPERCABE"},    {"PERDETA", "IPERDETA"},    {"CONSTANCIA", "ICONSTANCIA1"},
    {"PERCABE", "IPERCABUSU1"}, {"PERCABE", "IPERCABUSU2"}, {"PERDETA", "IPERDETA1"},
};

bool Pass::act() {
    ++pending;
    return apply && !state().undone;
}

// A step refused by the file's own rows (duplicate rows that keep a key from being made
// unique) is undone alone: the old key stays, the other steps go on, the start goes on,
// and the step is tried again at the next start. The user could do nothing about those
// rows, so ending there would end every start. Any other failure (the disk full, the file
// read-only or damaged, the file locked) undoes the whole upgrade.
void failed(const QString& what, const db::Error& e) {
    State& s = state();
    s.failures << QStringLiteral("%1: %2 %3").arg(what).arg(e.number).arg(e.text);
    if (s.undone || e.number == db::ErrDuplicateKey) return;
    s.undone = true;
    s.failedStep = what;
    s.failure = e;
}

// A read of the file that failed (another user holding it while committing, a damaged page,
// the disk failing) undoes the upgrade as a failed step does, and the pass stops there: what
// could not be read is never taken for a table, field or index that is missing, to be made.
// In the looking pass nothing has been written yet, so the file stays as it was.
void unread(const QString& what, const db::Error& e) {
    const bool first = !state().undone;
    failed(what, e);
    if (first) state().failedReading = true;
}

void changed(const QString& what) {
    state().changes << what;
    if (state().observer) state().observer(what);
}

// The tables of the file.
std::optional<QStringList> storedTables(db::Database& db) {
    db::Error error;
    std::optional<QStringList> tables = db.tables(error);
    if (!tables) unread(QStringLiteral("las tablas"), error);
    return tables;
}

// The table's name as the file spells it (empty when the file has no such table).
std::optional<QString> storedName(db::Database& db, const QString& table) {
    const std::optional<QStringList> tables = storedTables(db);
    if (!tables) return std::nullopt;
    for (const QString& t : *tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0) return t;
    return QString();
}

// The indexes of `table` (stored spelling) in the file.
std::optional<QStringList> storedIndexes(db::Database& db, const QString& table) {
    db::Error error;
    std::optional<QStringList> indexes = db.indexes(table, error);
    if (!indexes) unread(QStringLiteral("los índices de %1").arg(table), error);
    return indexes;
}

void appendFields(db::Database& db, const QString& table, const db::FieldGroup& g, Pass& pass) {
    db::Error error;
    const std::optional<bool> there = db.hasColumn(table, g.fields.first(), error);
    if (!there) return unread(QStringLiteral("los campos de %1").arg(table), error);
    if (*there || !pass.act()) return;
    db::Transaction tx(db);
    bool ok = tx.ok();
    for (const QString& name : g.fields) {
        if (!ok) break;
        const db::FieldDef* f = db::findField(QString::fromLatin1(g.table), name);
        if (!f) continue;
        ok = db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                         .arg(db::quoteName(table),
                              db::columnSql(*f, g.zeroDefault ? QStringLiteral("0") : QString())));
        // Existing rows read the default; stored explicitly too, so no row holds NULL.
        if (ok && g.zeroDefault)
            ok = db.exec(
                QStringLiteral("UPDATE %1 SET %2 = 0").arg(db::quoteName(table), db::quoteName(name)));
    }
    if (ok && tx.commit()) {
        for (const QString& name : g.fields)
            changed(table + QLatin1Char('.') + name);
    } else {
        failed(table + QLatin1Char('.') + g.fields.first(), tx.ok() ? db.lastError() : tx.error());
    }
    db.schemaChanged();
}

// "U:COL,-COL2" of an index as the file holds it (empty when there is none).
std::optional<QString> indexShape(db::Database& db, const QString& table, const QString& index) {
    const auto unreadIndex = [&](const db::Error& e) -> std::optional<QString> {
        unread(QStringLiteral("el índice %1").arg(index), e);
        return std::nullopt;
    };
    db::Statement list(db, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1)"));
    list.bind(1, table);
    QString name;
    bool unique = false;
    while (list.next()) {
        if (list.text(0).compare(index, Qt::CaseInsensitive) == 0) {
            name = list.text(0);
            unique = list.int64(1) != 0;
        }
    }
    if (!list.ok()) return unreadIndex(list.error());
    if (name.isEmpty()) return QString();
    db::Statement cols(
        db, QStringLiteral("SELECT name, desc FROM pragma_index_xinfo(?1) WHERE key=1 ORDER BY seqno"));
    cols.bind(1, name);
    QStringList parts;
    while (cols.next())
        parts << (cols.int64(1) ? QStringLiteral("-") : QString()) + cols.text(0).toUpper();
    if (!cols.ok()) return unreadIndex(cols.error());
    return (unique ? QStringLiteral("U:") : QStringLiteral("N:")) + parts.join(QLatin1Char(','));
}

// The same for the definition (collations belong to the columns, not to the keys).
QString requiredShape(const db::IndexDef& def) {
    QStringList parts;
    for (const db::IndexColumn& c : def.columns)
        parts << (c.descending ? QStringLiteral("-") : QString()) + c.name.toUpper();
    return (def.unique ? QStringLiteral("U:") : QStringLiteral("N:")) + parts.join(QLatin1Char(','));
}

// Drops and creates `index` in one transaction, only when it differs from its definition.
void ensureIndex(db::Database& db, const QString& layoutTable, const QString& indexName, Pass& pass) {
    const std::optional<QString> table = storedName(db, layoutTable);
    const db::TableDef* t = db::findTable(layoutTable);
    const db::IndexDef* def = t ? t->index(indexName) : nullptr;
    if (!table || table->isEmpty() || !def) return;
    const std::optional<QString> have = indexShape(db, *table, indexName);
    if (!have || *have == requiredShape(*def) || !pass.act()) return;
    db::Transaction tx(db);
    bool ok = tx.ok();
    if (ok && !have->isEmpty()) ok = db.exec(QStringLiteral("DROP INDEX %1").arg(db::quoteName(indexName)));
    if (ok) ok = db.exec(db::createIndexSql(*table, *def));
    if (ok && tx.commit()) {
        changed(indexName);
    } else {
        failed(indexName, tx.ok() ? db.lastError() : tx.error());
    }
    db.schemaChanged();
}

void createParcelTables(db::Database& db, Pass& pass) {
    if (!pass.act()) return;
    db::Transaction tx(db);
    bool ok = tx.ok();
    for (const char* name : {"PERPADRON", "PERPADRON1"}) {
        const db::TableDef* t = db::findTable(QString::fromLatin1(name));
        if (ok) ok = db.exec(db::createTableSql(*t));
        for (const db::IndexDef& i : t->indexes)
            if (ok) ok = db.exec(db::createIndexSql(t->name, i));
    }
    if (ok && tx.commit()) {
        changed(QStringLiteral("PERPADRON"));
        changed(QStringLiteral("PERPADRON1"));
    } else {
        failed(QStringLiteral("PERPADRON"), tx.ok() ? db.lastError() : tx.error());
    }
    db.schemaChanged();
}

// Creates `index` of the layout on `table` (stored spelling) when the file lacks it.
void createMissingIndex(db::Database& db, const QString& table, const db::IndexDef& index, Pass& pass) {
    if (!pass.act()) return;
    if (db.exec(db::createIndexSql(table, index)))
        changed(index.name);
    else
        failed(index.name, db.lastError());
}

// Every step of the upgrade, in order; in a looking pass nothing is written. A read that
// fails ends the pass there (unread()).
void runSteps(db::Database& db, Pass& pass) {
    State& s = state();

    // Version row 11; a duplicate only sets the error state.
    if (pass.apply) {
        const db::Error e = db::insertVersionRow(db);
        s.errorFlag = e ? 1 : 0;
        s.errorText = e.number == db::ErrDuplicateKey ? e.text : QString();
        if (e && e.number != db::ErrDuplicateKey) failed(QStringLiteral("SISTEMA"), e);
    } else {
        db::Error error;
        const std::optional<bool> there = db::hasVersionRow(db, error);
        if (!there) return unread(QStringLiteral("la tabla %1").arg(db::system_table::kTable), error);
        if (!*there) pass.act();
    }

    // Table pass: fields and IOPER1.
    const std::optional<QStringList> tables = storedTables(db);
    if (!tables) return;
    bool parcelsExist = false;
    for (const QString& table : *tables) {
        const QString upper = table.toUpper();
        if (upper == QLatin1String("PERPADRON")) parcelsExist = true;
        if (upper == QLatin1String("OPERA")) {
            const std::optional<QStringList> have = storedIndexes(db, table);
            if (!have) return;
            if (!have->contains(QStringLiteral("IOPER1"), Qt::CaseInsensitive))
                createMissingIndex(db, table,
                                   *db::findTable(QStringLiteral("OPERA"))->index(QStringLiteral("IOPER1")),
                                   pass);
        }
        for (const db::FieldGroup& g : db::appendedFieldGroups())
            if (upper == QLatin1String(g.table)) appendFields(db, table, g, pass);
        if (s.undone) return;
    }

    // Keys.
    for (const auto& k : kRebuiltKeys) {
        ensureIndex(db, QString::fromLatin1(k[0]), QString::fromLatin1(k[1]), pass);
        if (s.undone) return;
    }

    // Parcel tables, created together when PERPADRON is missing.
    if (!parcelsExist) createParcelTables(db, pass);

    // Any other index of the layout that the file lacks (one an older file never had,
    // such as IPERCABE1 over the sequence field) is created; existing ones are kept.
    for (const db::TableDef& t : db::appLayout()) {
        if (s.undone) return;
        const std::optional<QString> table = storedName(db, t.name);
        if (!table) return;
        if (table->isEmpty()) continue;
        const std::optional<QStringList> have = storedIndexes(db, *table);
        if (!have) return;
        for (const db::IndexDef& i : t.indexes)
            if (!have->contains(i.name, Qt::CaseInsensitive)) createMissingIndex(db, *table, i, pass);
    }
}

} // namespace

void Initialize() {
    std::function<void(const QString&)> observer = std::move(state().observer);
    state() = State();
    state().observer = std::move(observer);
}

void Execute() {
    if (db::hasAppDb()) Execute(db::appDb());
}

void Execute(db::Database& db) {
    Initialize();
    State& s = state();
    s.path = db.path();
    s.row = {db::kVersionRowNumber, db::versionNumber(), QzDate::fromQDate(Clock::today()),
             db::versionDescription()};

    // A current file needs nothing: it is only read, so a start never waits for another
    // user's write lock.
    Pass look;
    runSteps(db, look);
    if (s.undone) return; // a read that failed: nothing was written
    if (look.pending == 0) {
        s.errorFlag = 1; // version row 11 is there
        s.errorText = db::errorText(db::ErrDuplicateKey);
        return;
    }

    // The whole upgrade is one transaction (the engine changes its schema in
    // transactions too): a file is either as it was or wholly upgraded, also when the
    // program or the machine stops half way. A step that fails undoes the whole upgrade
    // (but for a key that the file's rows keep from being made, see failed()): the program
    // does not run on a layout it does not expect (FailureMessage()).
    // Nothing is written before the whole file has passed the check of the first write
    // (the start waits for it here, before the user can act).
    if (const db::Error refused = db.admitWrite(false)) {
        failed(QStringLiteral("BEGIN"), refused);
        return;
    }
    db::Transaction tx(db);
    if (!tx.ok()) {
        failed(QStringLiteral("BEGIN"), tx.error());
        return;
    }
    db.schemaChanged(); // another user may have upgraded the file before the lock was ours
    Pass apply{true};
    runSteps(db, apply);
    if (s.undone) {
        tx.rollback();
        s.changes.clear();
    } else if (!tx.commit()) {
        failed(QStringLiteral("COMMIT"), tx.error());
        s.changes.clear();
    }
    db.schemaChanged();
}

bool Failed() {
    return state().undone;
}

QString FailureMessage() {
    const State& s = state();
    if (!s.undone) return QString();
    QString step;
    if (s.failedReading)
        step = QStringLiteral(" (al leer %1)").arg(s.failedStep);
    else if (s.failedStep != QLatin1String("BEGIN") && s.failedStep != QLatin1String("COMMIT"))
        step = QStringLiteral(" (al actualizar %1)").arg(s.failedStep);
    QString cause = s.failure.text.isEmpty() ? db::errorText(s.failure.number) : s.failure.text;
    if (cause.endsWith(u'.')) cause.chop(1);
    // It follows a colon: in small letters.
    if (!cause.isEmpty()) cause[0] = cause[0].toLower();
    return QStringLiteral(
               "No se pudo actualizar la base de datos %1 a la versión %2%3: %4.\nLa base de datos "
               "quedó como estaba.")
        .arg(QDir::toNativeSeparators(s.path), db::versionNumber().toString(2), step, cause);
}

void setChangeObserver(std::function<void(const QString& change)> observer) {
    state().observer = std::move(observer);
}

int ErrorFlag() {
    return state().errorFlag;
}

QString ErrorText() {
    return state().errorText;
}

const db::VersionRow& VersionRow() {
    return state().row;
}

const QStringList& Changes() {
    return state().changes;
}

const QStringList& Failures() {
    return state().failures;
}

} // namespace PINICIO_MOD
