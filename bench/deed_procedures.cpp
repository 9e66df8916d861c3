// Deed procedures on a register of 5,000 deeds (4 lines and a certificate each, a parcel
// block on every fifth): the next number, the numbered insert, the save of a header, the
// annulment with its re-activation and the deletion, one call at a time as the panels make
// them; beside each, libsqlite3 alone doing the same reads and writes with prepared
// statements (one write transaction where the procedure has one). Program and plain calls
// alternate, one call each a pair, each checked; a write call follows the last write by a
// few milliseconds, as calls a user makes do (bench::betweenCalls; a connection that writes
// without pause steps aside between its writes for other users, which bench_lock_waits
// measures).
//
//   build-rel/bench/bench_deed_procedures [-n pairs]

#include "core/clock.h"
#include "core/messages.h"
#include "deeds/deed_annulment.h"
#include "deeds/deed_deletion.h"
#include "deeds/deed_header.h"
#include "deeds/deed_numbering.h"
#include "harness/harness.h"

#include <QCoreApplication>
#include <sqlite3.h>

#include <functional>

namespace {

// The agent of every deed here; fill() and the plain statements write it out as 'S-0001', so the
// two spellings must stay equal.
const QString kAgent = QStringLiteral("S-0001");
constexpr int kDeeds = 5000;
constexpr int kCalls = 200;      // pairs of single calls per figure, unless -n says
// With n pairs the program works on deeds 1..n and the plain statements on 2,501..2,500+n, so any
// n up to this bound keeps the two ranges apart and inside the 5,000 seeded deeds. Each figure
// starts both counters again.
constexpr int kMostCalls = 2500; // the program works on deeds from 1 on, the plain ones from 2,501 on

// Seeds everything in one transaction on the plain connection: the agent's numbering floor of year
// 2023 and number 10, one taxpayer, then the deeds and their rows.
void fill(bench::DataFolder& data) {
    data.exec("BEGIN");
    data.exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeEscAno, MaeEscNro) VALUES ('S-0001', "
              "'ESCRIBANO', 2023, 10)");
    data.exec("INSERT INTO PADRON (PadronNro, PadronNomCont) VALUES (1, 'PEREZ')"); // the deeds' taxpayer
    // Headers 1..5,000 of series 'A', year 2023, each counting 4 operations.
    data.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, DecAno, "
        "DecMes, DecSec, PCabCantOper, PCabTotalSel) SELECT 'S-0001', 'A', i, 2023, 0, 0, 2023, 5, 0, 4, "
        "1000000 FROM n");
    data.exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 20000) "
        "INSERT INTO PERDETA (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, PDetNro, "
        "PDetImpSel) SELECT 'S-0001', 'A', 1 + i / 4, 2023, 0, 0, 1 + i % 4, 250000 FROM n");
    // One certificate per deed, numbered as the deed and with ConstaAnu 0; the plain marks() sets
    // and clears that column.
    data.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
              "INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro, ConstaAnu, PCabEsPro, PCabEsNro, "
              "PCabEsAno, PCabEsBis, PCABESSEC) SELECT 'S-0001', 2023, i, 0, 'A', i, 2023, 0, 0 FROM n");
    data.exec(
        "WITH RECURSIVE n(i) AS (SELECT 5 UNION ALL SELECT i + 5 FROM n WHERE i < 5000) "
        "INSERT INTO PERPADRON (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC) "
        "SELECT 1, 'S-0001', 'A', i, 2023, 0, 0 FROM n");
    data.exec(
        "WITH RECURSIVE n(i) AS (SELECT 5 UNION ALL SELECT i + 5 FROM n WHERE i < 5000), l(j) AS "
        "(VALUES (1), (2), (3)) INSERT INTO PERPADRON1 (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, "
        "PCABESBIS, PCABESSEC, PPADLIN) SELECT 1, 'S-0001', 'A', i, 2023, 0, 0, j FROM n, l");
    data.exec("COMMIT");
}

// Key of deed `number` in series 'A' of 2023. Number 0 goes to the numbered insert, and the check
// then reads the assigned number back from the key.
DeedKey deed(int number) {
    return DeedKey::inTableOrder(kAgent, "A", number, 2023, 0, 0);
}

// The six key columns in the order run() binds them: ?1 agent, ?2 'A', ?3 number, ?4 2023, ?5 and
// ?6 zero. Any further parameter starts at ?7.
#define KEY_COLS "MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC"
#define KEY_COND                                                                                             \
    "MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND "        \
    "PCABESSEC = ?6"

// The same work on libsqlite3 alone.
class PlainDeeds {
public:
    explicit PlainDeeds(sqlite3* h) : p_(h) {}

    // Runs `sql` with the deed key of `number` as ?1..?6 (none when `number` < 0), then
    // `extra` and `text`; the first column of the first row (0 without one).
    qint64 run(const char* sql, int number, std::initializer_list<qint64> extra = {},
               const char* text = nullptr) {
        // p_ returns the cached statement for this text, reset and with its bindings cleared, so
        // nothing an earlier call bound carries over.
        sqlite3_stmt* st = p_(sql);
        int i = 1;
        if (number >= 0) {
            sqlite3_bind_text(st, i++, "S-0001", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, i++, "A", -1, SQLITE_STATIC);
            sqlite3_bind_int64(st, i++, number);
            sqlite3_bind_int64(st, i++, 2023);
            sqlite3_bind_int64(st, i++, 0);
            sqlite3_bind_int64(st, i++, 0);
        }
        // marks(n, 1, ...) binds the key as ?1..?6 and the mark as ?7. save() passes -1, so its
        // seven values take ?1..?7 and the name takes ?8.
        for (qint64 v : extra)
            sqlite3_bind_int64(st, i++, v);
        if (text) sqlite3_bind_text(st, i++, text, -1, SQLITE_STATIC);
        qint64 out = 0;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        // Steps through every row so an UPDATE or DELETE runs to its end; any result but
        // SQLITE_DONE ends the program through check().
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(st);
        bench::check(p_.handle(), rc, SQLITE_DONE, sql);
        sqlite3_reset(st);
        return out;
    }
    void exec(const char* sql) { p_.exec(sql); }

    // Returns the number after the highest 2023 deed of series 'A', raised above the agent's
    // MAESTRO floor when that floor is for 2023. With the seeded floor 10 and highest 5,000 it
    // gives 5,001; on an empty register, where run() returns 0, it would give 11.
    qint64 nextNumber() {
        // This statement is stepped once without draining; the reset below ends it so the next
        // call starts fresh.
        sqlite3_stmt* st = p_("SELECT MaeEscAno, MaeEscNro FROM MAESTRO WHERE MaeAgente = 'S-0001'");
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        const qint64 floorYear = found ? sqlite3_column_int64(st, 0) : 0;
        const qint64 floorNumber = found ? sqlite3_column_int64(st, 1) : 0;
        sqlite3_reset(st);
        const qint64 highest =
            run("SELECT PCabEsNro FROM PERCABE WHERE MaeAgente = 'S-0001' AND PCabEsPro = 'A' "
                "AND PCabEsAno = 2023 ORDER BY PCabEsNro DESC LIMIT 1",
                -1);
        return (floorYear == 2023 && highest < floorNumber ? floorNumber : highest) + 1;
    }
    void numberedInsert() {
        // IMMEDIATE takes the write lock before the number is read, so no other writer can store
        // the same number between the read and the insert.
        exec("BEGIN IMMEDIATE");
        const qint64 n = nextNumber();
        run("INSERT INTO PERCABE (" KEY_COLS
            ", DecAno, DecMes, DecSec) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
            int(n), {2023, 5, 0});
        exec("COMMIT");
    }
    void save(int number) {
        exec("BEGIN IMMEDIATE");
        // The line count stored as PCabCantOper; every seeded deed gives 4.
        const qint64 lines = run("SELECT COUNT(*) FROM PERDETA WHERE " KEY_COND " AND PDetNro > 0", number);
        run("SELECT 1 FROM PADRON WHERE PadronNro = ?1 LIMIT 1", -1, {1}); // the taxpayer is still there
        const qint64 total = run("SELECT COALESCE(SUM(PDetImpSel), 0) FROM PERDETA WHERE " KEY_COND
                                 " AND PDetNro > 0 AND RTRIM(PDetPercibe) = 'S'",
                                 number);
        // The header's rowid, so the update below finds the row by rowid instead of by the six key
        // columns.
        const qint64 row = run("SELECT rowid FROM PERCABE WHERE " KEY_COND, number);
        // ?7 is the rowid, the seventh value of the list, and the name binds as ?8. The recording
        // date is a literal equal to the day main() fixes on the clock, so both sides store the
        // same values.
        run("UPDATE PERCABE SET PCabMes = ?1, PCabAno = ?2, PCabCantOper = ?3, PCabPadCuit = ?4, PCabPadNro "
            "= ?5, "
            "PCabTotalSel = ?6, PCabFecha = '2023-05-10', PCabFecGraba = '2024-03-15', PCabPadNom = ?8 "
            "WHERE rowid = ?7",
            -1, {5, 2023, lines, 0, 1, total, row}, "PEREZ");
        exec("COMMIT");
    }
    // Sets the lines' and certificate's mark to `mark` and the header's PCabAnula to `headerMark`,
    // all in one transaction. main() calls it with 1 and 'S', then with 0 and ''.
    void marks(int number, int mark, const char* headerMark) {
        exec("BEGIN IMMEDIATE");
        run("UPDATE PERDETA SET PDetAnula = ?7 WHERE " KEY_COND " AND PDetNro > 0", number, {mark});
        run("UPDATE PERCABE SET PCabAnula = ?7 WHERE " KEY_COND, number, {}, headerMark);
        // The key names a single header, so one changed row proves the deed exists; a missing deed
        // stops the run instead of timing an update of nothing.
        bench::require(sqlite3_changes(p_.handle()) == 1,
                       QStringLiteral("plain: the deed %1 was not marked").arg(number));
        run("UPDATE CONSTANCIA SET ConstaAnu = ?7 WHERE " KEY_COND, number, {mark});
        exec("COMMIT");
    }
    void remove(int number) {
        exec("BEGIN IMMEDIATE");
        run("DELETE FROM PERDETA WHERE " KEY_COND " AND PDetNro > 0", number);
        run("DELETE FROM PERCABE WHERE " KEY_COND, number);
        // This runs before PERPADRON's rows are deleted, because it finds the parcel numbers
        // through them. Only deeds divisible by 5 have any.
        run("DELETE FROM PERPADRON1 WHERE " KEY_COND " AND PPadLin > 0 AND PPadNro IN (SELECT PPadNro FROM "
            "PERPADRON WHERE " KEY_COND ")",
            number);
        run("DELETE FROM PERPADRON WHERE " KEY_COND, number);
        exec("COMMIT");
    }

private:
    bench::Plain p_;
};

// Ends the program with the procedure's own text, prefixed by `what`, when its state is not ok.
void require(const DeedWriteState& state, const char* what) {
    bench::require(state.ok(), QStringLiteral("%1: %2").arg(QLatin1String(what), state.text));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Msg::Scripted quiet; // "No tiene Operaciones Grabadas!" is not shown here
    // Fixes the procedures' clock on the day the plain save writes as PCabFecGraba.
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
    bench::start(argc, argv, "Deed procedures, one call at a time, beside libsqlite3 alone (ms per call)",
                 kCalls);
    bench::require(
        bench::pairCount() <= kMostCalls,
        QStringLiteral("-n: at most %1 pairs (the register holds %2 deeds)").arg(kMostCalls).arg(kDeeds));
    bench::DataFolder data;
    fill(data);
    // A second connection on the same data file, beside the one the procedures reach through the
    // app database.
    PlainDeeds plain(data.plain());

    const auto deeds = [&] { return data.count("SELECT count(*) FROM PERCABE"); };
    bench::require(deeds() == kDeeds, QStringLiteral("the register was not stored"));

    qint32 number = 0;
    qint64 plainNumber = 0;
    DeedWriteState state;
    // Only reads and no pause between calls, so every pair must see 5,001 on both sides.
    bench::pairedTimed(
        QStringLiteral("next number"),
        bench::checkedRun([&] { state = PTRAEULTNROESCRITURA_MOD::nextNumber(kAgent, 2023, "A", number); },
                          [&] {
                              require(state, "next number");
                              bench::require(number == kDeeds + 1,
                                             QStringLiteral("next number %1").arg(number));
                          }),
        bench::checkedRun([&] { plainNumber = plain.nextNumber(); },
                          [&] {
                              bench::require(plainNumber == kDeeds + 1,
                                             QStringLiteral("plain next number %1").arg(plainNumber));
                          }),
        {});

    // Every insert, of either, adds the deed above the highest.
    qint64 stored = kDeeds;
    const auto oneMore = [&] {
        bench::require(deeds() == ++stored, QStringLiteral("a numbered insert did not store its deed"));
    };
    DeedKey inserted;
    bench::pairedTimed(QStringLiteral("numbered insert"),
                       bench::checkedRun(
                           [&] {
                               // Number 0 lets the procedure choose the number, and the check
                               // wants stored + 1.
                               inserted = deed(0);
                               state = PGRABACABECERA_MOD::ExecuteNumbered(inserted, 2023, 5, 0);
                           },
                           [&] {
                               require(state, "numbered insert");
                               bench::require(inserted.number == stored + 1,
                                              QStringLiteral("numbered insert took %1").arg(inserted.number));
                               oneMore();
                           }),
                       bench::checkedRun([&] { plain.numberedInsert(); }, oneMore), bench::betweenCalls);

    // The program works on deeds from 1 on, the plain statements on deeds from 2,501 on.
    const PACTUALCABECERA_MOD::SaveData saved{QzDate::fromYmd(2023, 5, 10), Cuit(), "PEREZ", 1};
    int ours = 0, bare = 0;
    // Each save names a different deed, so the headers named PEREZ rise by one per call on either
    // side.
    const auto savedSoFar = [&] {
        bench::require(data.count("SELECT count(*) FROM PERCABE WHERE PCabPadNom = 'PEREZ'") == ours + bare,
                       QStringLiteral("a save did not store its header"));
    };
    bench::pairedTimed(
        QStringLiteral("save of a header"),
        bench::checkedRun([&] { state = PACTUALCABECERA_MOD::Execute(deed(++ours), saved, 0); },
                          [&] {
                              require(state, "save");
                              savedSoFar();
                          }),
        bench::checkedRun([&] { plain.save(2500 + ++bare); }, savedSoFar), bench::betweenCalls);
    // Both sides start again at deeds 1 and 2,501 for the annulment figure.
    ours = bare = 0;
    // Two writes a run, the re-activation after a pause of its own.
    const auto twoCalls = [](const std::function<void()>& first, const std::function<void()>& second) {
        const double ms = bench::timeMs(first);
        bench::betweenCalls();
        return ms + bench::timeMs(second);
    };
    DeedWriteState reactivated;
    bench::pairedTimed(
        QStringLiteral("annulment and re-activation"),
        [&] {
            const double ms = twoCalls([&] { state = PANULAESCRITURA_MOD::Execute(deed(++ours)); },
                                       [&] { reactivated = PACTIVAESCRITURA_MOD::Execute(deed(ours)); });
            // These checks run after twoCalls has returned, so they stay out of the figure.
            require(state, "annulment");
            require(reactivated, "re-activation");
            return ms;
        },
        [&] { // a statement that fails ends the program
            return twoCalls([&] { plain.marks(2500 + ++bare, 1, "S"); },
                            [&] { plain.marks(2500 + bare, 0, ""); });
        },
        bench::betweenCalls);
    ours = bare = 0;
    // stored continues from the inserts (5,000 plus 2 per pair), so each deletion must bring it
    // down by one.
    const auto oneLess = [&] {
        bench::require(deeds() == --stored, QStringLiteral("a deletion did not remove its deed"));
    };
    // Deletes the deeds the save and annulment figures used, 1..n and 2,501..2,500+n.
    bench::pairedTimed(QStringLiteral("deletion of a deed"),
                       bench::checkedRun([&] { state = PELIMINAESCRITURA_MOD::Execute(deed(++ours)); },
                                         [&] {
                                             require(state, "deletion");
                                             oneLess();
                                         }),
                       bench::checkedRun([&] { plain.remove(2500 + ++bare); }, oneLess), bench::betweenCalls);
    return 0;
}
