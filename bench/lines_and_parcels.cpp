// Operation line and parcel figures on a register of 5000 deeds (4 lines each, a parcel
// block of 3 lines on every fifth deed): storing, reading and deleting lines, storing parcel
// lines, loading and saving a parcel list of 150 lines, and the confirmation of a deed's
// blocks, one call at a time as the panels make them; beside each, libsqlite3 alone doing
// the same reads and writes with prepared statements (one write transaction where the
// procedure has one) on deeds of its own. Program and plain calls alternate, one call each a
// pair, each checked; a write call follows the last write by a pause (bench::betweenCalls).
//
//   build/bench/bench_lines_and_parcels [-n pairs, at most 250]

#include "core/messages.h"
#include "data/cursor.h"
#include "data/transaction.h"
#include "harness/harness.h"
#include "operations/operation_lines.h"
#include "parcels/parcel_list.h"
#include "parcels/parcel_store.h"
#include "perceptions/line_deletion.h"

#include <QCoreApplication>
#include <sqlite3.h>

#include <optional>

namespace {

// The agent of every deed of the register; the plain statements bind the same text as a literal
// for ?1, so the two must match.
const QString kAgent = QStringLiteral("S-0001");
// 5,000 deeds of 4 lines each give the 20,000 PERDETA rows checked after filling; every fifth
// deed's block of 3 lines gives 1,000 blocks and 3,000 parcel lines.
constexpr int kDeeds = 5000;
constexpr int kParcelLines = 150;
// The deletions and the confirmations each take every fifth deed, two of them a pair (the
// program's and the plain one's): four fifths of the register at the most.
constexpr int kMostPairs = kDeeds / 20;

// The key year, suffix and section (2023, 0, 0) are the values setKey writes and the plain
// statements bind as ?4 to ?6, so a deed number names the same deed on both sides.
DeedKey deed(int number) {
    return DeedKey::inTableOrder(kAgent, "A", number, 2023, 0, 0);
}

// The six key columns, in the order that PARCEL_DEED_COLS lists them.
void setKey(db::Cursor& c, int number) {
    c.set("MaeAgente", kAgent);
    c.set("PCabEsPro", "A");
    c.set("PCabEsNro", number);
    c.set("PCabEsAno", 2023);
    c.set("PCabEsBis", 0);
    c.set("PCabEsSec", 0);
}

void fill(db::Database& d) {
    db::Transaction tx(d);
    db::Cursor opera(d, "OPERA", "IOPERA");
    opera.addNew();
    opera.set("OperaNro", 13);
    opera.set("OperaInmue", 1);
    opera.update();
    db::Cursor l(d, "PERDETA", "IPERDETA");
    db::Cursor b(d, "PERPADRON", "IPERPADRON");
    db::Cursor p(d, "PERPADRON1", "IPERPADRON11");
    for (int n = 1; n <= kDeeds; ++n) {
        for (int line = 1; line <= 4; ++line) {
            l.addNew();
            setKey(l, n);
            l.set("PDetNro", line);
            l.set("PDetOperaNro", 13);
            l.update();
        }
        // Only deeds 5, 10, ..., 5000 get a parcel block; the deletions and confirmations pick
        // their deeds from these multiples of five.
        if (n % 5 != 0) continue;
        b.addNew();
        setKey(b, n);
        b.set("PPadNro", 1);
        b.set("PPadOperaNro", 13);
        b.update();
        for (int line = 1; line <= 3; ++line) {
            p.addNew();
            setKey(p, n);
            p.set("PPadNro", 1);
            p.set("PPadLin", line);
            p.set("PPadImporte", Money::fromInt(1000));
            p.update();
        }
    }
    tx.commit();
}

// Each plain statement binds the deed key as ?1 to ?6 in this order; its own values start at ?7.
#define PARCEL_DEED_KEY                                                                                      \
    "MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND "        \
    "PCabEsSec = ?6"
// The key columns in the order of ?1 to ?6, so an INSERT can take its key values from those same
// parameters.
#define PARCEL_DEED_COLS "MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec"

// The same work on libsqlite3 alone; the deed key of `n` is ?1..?6 of every statement.
class PlainLines {
public:
    // Every statement goes through one Plain, so each SQL text is prepared once and reused for
    // every pair.
    explicit PlainLines(sqlite3* h) : p_(h) {}

    // A line of operation 13 stored after the deed's last: its number.
    qint64 storeLine(qint64 n) {
        // BEGIN IMMEDIATE takes the write lock before the MAX is read, so no other writer can take
        // the same number between the read and the INSERT.
        p_.exec("BEGIN IMMEDIATE");
        const qint64 number = p_.run("SELECT MAX(PDetNro) FROM PERDETA WHERE " PARCEL_DEED_KEY,
                                     {"S-0001", "A", n, 2023, 0, 0}) +
                              1;
        p_.run("INSERT INTO PERDETA (" PARCEL_DEED_COLS
               ", PDetNro, PDetOperaNro, PDetOperaCalc, PDetImpSel) VALUES "
               "(?1, ?2, ?3, ?4, ?5, ?6, ?7, 13, ' ', 1000000)",
               {"S-0001", "A", n, 2023, 0, 0, number});
        p_.exec("COMMIT");
        return number;
    }
    // Every column of line `line`: whether it was there.
    bool readLine(qint64 n, qint64 line) {
        qint64 sink = 0;
        // Reads every column of the line, text by its length and anything else as a whole number,
        // so the plain side fetches each value much as the program's reading does.
        const int rows = p_.rows("SELECT * FROM PERDETA WHERE " PARCEL_DEED_KEY " AND PDetNro = ?7",
                                 {"S-0001", "A", n, 2023, 0, 0, line}, [&](sqlite3_stmt* st) {
                                     for (int i = 0; i < sqlite3_column_count(st); ++i)
                                         sink += sqlite3_column_type(st, i) == SQLITE_TEXT
                                                     ? sqlite3_column_bytes(st, i)
                                                     : sqlite3_column_int64(st, i);
                                 });
        // True only when exactly one row matched the key and the line number.
        return rows == 1 && sink != -1;
    }
    // Line `line` deleted with the parcel blocks of its operation: the lines deleted.
    int deleteLine(qint64 n, qint64 line) {
        p_.exec("BEGIN IMMEDIATE");
        // The line's operation is read before the line is deleted, because the blocks to delete
        // are found by that code and the row is gone afterwards.
        const qint64 code =
            p_.run("SELECT PDetOperaNro FROM PERDETA WHERE " PARCEL_DEED_KEY " AND PDetNro = ?7",
                   {"S-0001", "A", n, 2023, 0, 0, line});
        p_.run("DELETE FROM PERDETA WHERE " PARCEL_DEED_KEY " AND PDetNro = ?7",
               {"S-0001", "A", n, 2023, 0, 0, line});
        // Read right after the line's DELETE, before the parcel deletes replace the change count.
        const int deleted = sqlite3_changes(p_.handle());
        // The parcel lines go before their blocks: the subquery finds the block numbers in
        // PERPADRON, so deleting the blocks first would leave these lines behind.
        p_.run("DELETE FROM PERPADRON1 WHERE " PARCEL_DEED_KEY
               " AND PPadLin > 0 AND PPadNro IN (SELECT PPadNro FROM "
               "PERPADRON WHERE " PARCEL_DEED_KEY " AND PPadOperaNro = ?7)",
               {"S-0001", "A", n, 2023, 0, 0, code});
        p_.run("DELETE FROM PERPADRON WHERE " PARCEL_DEED_KEY " AND PPadOperaNro = ?7",
               {"S-0001", "A", n, 2023, 0, 0, code});
        p_.exec("COMMIT");
        return deleted;
    }
    // A parcel line added to block `block` of the deed (the block made when missing): its
    // line number.
    qint64 storeParcelLine(qint64 n, qint64& block) {
        // `block` carries the block number from one call to the next. The first call passes 0;
        // when no block has that number, the next number is taken (1 on deed 6002, which has none)
        // and every later call adds to that block.
        p_.exec("BEGIN IMMEDIATE");
        if (p_.run("SELECT count(*) FROM PERPADRON WHERE PPadNro = ?7 AND " PARCEL_DEED_KEY,
                   {"S-0001", "A", n, 2023, 0, 0, block}) == 0) {
            block = p_.run("SELECT MAX(PPadNro) FROM PERPADRON WHERE " PARCEL_DEED_KEY,
                           {"S-0001", "A", n, 2023, 0, 0}) +
                    1;
            // Numbered parameters let the block number (?7) come first in the VALUES even though
            // it is bound after the key.
            p_.run("INSERT INTO PERPADRON (PPadNro, " PARCEL_DEED_COLS
                   ", PPadOperaNro) VALUES (?7, ?1, ?2, ?3, ?4, ?5, ?6, 13)",
                   {"S-0001", "A", n, 2023, 0, 0, block});
        }
        const qint64 line =
            p_.run("SELECT MAX(PPadLin) FROM PERPADRON1 WHERE " PARCEL_DEED_KEY " AND PPadNro = ?7 AND "
                   "PPadLin > 0",
                   {"S-0001", "A", n, 2023, 0, 0, block}) +
            1;
        // Each line's amount is 100000, so 150 lines come to 15,000,000, the total that both the
        // list check and the save check expect.
        p_.run(
            "INSERT INTO PERPADRON1 (PPadNro, " PARCEL_DEED_COLS
            ", PPadLin, PPadCert, PPadFecReg, PPadPadLet, "
            "PPadPadReg, PPadPadPad, PPadPadPH, PPadTInmue, PPadValFis, PPadVIR, PPadPrecCon, PPadParteInd, "
            "PPadImporte) VALUES (?7, ?1, ?2, ?3, ?4, ?5, ?6, ?8, 0, '0100-01-01', '', 0, 0, 0, '', 0, 0, 0, "
            "0, "
            "100000)",
            {"S-0001", "A", n, 2023, 0, 0, block, line});
        p_.exec("COMMIT");
        return line;
    }
    // The parcel lines of operation 13, every column: the rows read, their amounts in `total`.
    int parcelList(qint64 n, qint64& total) {
        total = 0;
        // ?7 is bound to 13 and read back as a column of every row; the key is bound twice, once
        // for the lines and once for the subquery on their blocks.
        return p_.rows(
            "SELECT *, ?7 AS PPadOperaNro FROM PERPADRON1 WHERE " PARCEL_DEED_KEY " AND PPadNro IN (SELECT "
            "PPadNro FROM PERPADRON WHERE " PARCEL_DEED_KEY " AND PPadOperaNro = ?7) ORDER BY PPadOperaNro, "
            "PPadNro, PPadLin",
            {"S-0001", "A", n, 2023, 0, 0, 13}, [&](sqlite3_stmt* st) {
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    const char* name = sqlite3_column_name(st, i);
                    // Columns are matched by name, ignoring case, on every row; only the amount is
                    // summed, and text columns are fetched by their length.
                    if (sqlite3_stricmp(name, "PPadImporte") == 0)
                        total += sqlite3_column_int64(st, i);
                    else if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                        sqlite3_column_bytes(st, i);
                }
            });
    }
    // Each block of operation 13 gets the total of its lines: the deed's parcel total.
    qint64 saveParcelList(qint64 n) {
        p_.exec("BEGIN IMMEDIATE");
        // One UPDATE gives each block of operation 13 the sum of its own lines; COALESCE keeps the
        // sum at 0 for a block without lines rather than NULL.
        p_.run("UPDATE PERPADRON SET PPadTotal = (SELECT COALESCE(SUM(PPadImporte), 0) FROM PERPADRON1 "
               "WHERE " PARCEL_DEED_KEY " AND PERPADRON1.PPadNro = PERPADRON.PPadNro) WHERE " PARCEL_DEED_KEY
               " AND PPadOperaNro = ?7",
               {"S-0001", "A", n, 2023, 0, 0, 13});
        // The deed's total is the sum over its blocks; for deed 6002, one block of 150 × 100000
        // gives 15,000,000.
        const qint64 total = p_.run("SELECT COALESCE(SUM(PPadTotal), 0) FROM PERPADRON WHERE " PARCEL_DEED_KEY
                                    " AND PPadOperaNro = ?7",
                                    {"S-0001", "A", n, 2023, 0, 0, 13});
        p_.exec("COMMIT");
        return total;
    }
    // The deed's blocks marked confirmed when operation 13 is one of real estate: the blocks
    // marked.
    int confirm(qint64 n) {
        p_.exec("BEGIN IMMEDIATE");
        int marked = 0;
        // Operation 13 was stored with OperaInmue 1, so on this register the UPDATE always runs.
        if (p_.run("SELECT OperaInmue FROM OPERA WHERE OperaNro = ?1", {13}) == 1) {
            // Marks every block of the deed whatever its operation; the deeds chosen each hold the
            // single block that fill made, so the check expects 1.
            p_.run("UPDATE PERPADRON SET PPadConfir = 'S' WHERE " PARCEL_DEED_KEY,
                   {"S-0001", "A", n, 2023, 0, 0});
            // The change count of this UPDATE, before COMMIT.
            marked = sqlite3_changes(p_.handle());
        }
        p_.exec("COMMIT");
        return marked;
    }

private:
    bench::Plain p_;
};

// A failed write ends the run with the step's name and the state's own text.
void require(const DeedWriteState& state, const char* what) {
    bench::require(state.ok(), QStringLiteral("%1: %2").arg(QLatin1String(what), state.text));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Msg::Scripted quiet;
    // 200 pairs unless "-n" asks for another count.
    bench::start(
        argc, argv,
        "Lines and parcels on 5,000 deeds, one call at a time, beside libsqlite3 alone (ms per call)", 200);
    const int pairs = bench::pairCount();
    // Up to 250 pairs the deeds stay inside the register: with p pairs the deletions use deeds 5
    // to 10p and the confirmations 10p + 5 to 20p, and at p = 250 that ends at deed 5000.
    bench::require(
        pairs <= kMostPairs,
        QStringLiteral("-n: at most %1 pairs (the register holds %2 deeds)").arg(kMostPairs).arg(kDeeds));
    bench::DataFolder data;
    fill(data.db());
    const auto count = [&](const char* sql) { return data.count(sql); };
    bench::require(count("SELECT count(*) FROM PERDETA") == 20000 &&
                       count("SELECT count(*) FROM PERPADRON1") == 3000,
                   QStringLiteral("the register was not stored"));
    // The plain side writes the same file through its own connection, so the program's calls and
    // the plain calls share each table.
    PlainLines plain(data.plain());
    // The runs of a figure so far, the program's and the plain ones', each on deeds of its own.
    int ours = 0, bare = 0;
    // Called before each figure so both counters start at deed 1 of that figure's range.
    const auto fromStart = [&] { ours = bare = 0; };

    operation_model::OperationLine line;
    line.PDetOperaNro = 13;
    line.PDetImpSel = Money::fromInt(100);
    qint32 number = 0;
    qint64 plainNumber = 0;
    DeedWriteState state;
    // Deeds 1.. and 2,501..: a fifth line each.
    bench::pairedTimed(
        QStringLiteral("PGRABADETALLE_MOD (store a line)"),
        bench::checkedRun(
            [&] {
                line.deed = deed(++ours);
                state = PGRABADETALLE_MOD::Execute(line, number);
            },
            [&] {
                require(state, "store a line");
                bench::require(number == 5, QStringLiteral("the line stored took number %1").arg(number));
            }),
        bench::checkedRun([&] { plainNumber = plain.storeLine(2500 + ++bare); },
                          [&] {
                              bench::require(
                                  plainNumber == 5,
                                  QStringLiteral("plain: the line stored took number %1").arg(plainNumber));
                          }),
        bench::betweenCalls);
    // Each pair stored two lines, one per side.
    bench::require(count("SELECT count(*) FROM PERDETA") == 20000 + 2 * pairs,
                   QStringLiteral("the lines stored do not add up"));

    fromStart();
    bool read = false, plainRead = false;
    bench::pairedTimed(
        QStringLiteral("PTRAEPERCEDETA_MOD (read a line)"),
        bench::checkedRun(
            [&] {
                operation_model::OperationLine got;
                read = PTRAEPERCEDETA_MOD::Execute(deed(++ours), 2, got);
            },
            [&] { bench::require(read, QStringLiteral("a line was not read")); }),
        bench::checkedRun([&] { plainRead = plain.readLine(2500 + ++bare, 2); },
                          [&] { bench::require(plainRead, QStringLiteral("plain: a line was not read")); }));

    // Line 1 of deeds 5, 10, ...: the line and the deed's parcel block go.
    fromStart();
    // 1,000 blocks at this point; the store and read figures left the blocks alone.
    qint64 blocks = count("SELECT count(*) FROM PERPADRON");
    const auto oneBlockLess = [&](const QString& who) {
        // Each deletion on either side must take exactly one block, so the expected count falls by
        // one per check.
        bench::require(count("SELECT count(*) FROM PERPADRON") == --blocks,
                       QStringLiteral("%1: the line's parcel block was not deleted").arg(who));
    };
    int deleted = 0;
    // With 200 pairs the program deletes on deeds 5 to 1000 and the plain side on 1005 to 2000,
    // each a deed with a block.
    bench::pairedTimed(QStringLiteral("PELIMINADETALLE_MOD (line with parcels)"),
                       bench::checkedRun([&] { state = PELIMINADETALLE_MOD::Execute(deed(5 * ++ours), 1); },
                                         [&] {
                                             require(state, "delete a line");
                                             oneBlockLess(QStringLiteral("the program"));
                                         }),
                       bench::checkedRun([&] { deleted = plain.deleteLine(5 * (pairs + ++bare), 1); },
                                         [&] {
                                             bench::require(deleted == 1,
                                                            QStringLiteral("plain: no line deleted"));
                                             oneBlockLess(QStringLiteral("plain"));
                                         }),
                       bench::betweenCalls);
    // The 2p lines stored earlier and the 2p lines deleted cancel out.
    bench::require(count("SELECT count(*) FROM PERDETA") == 20000,
                   QStringLiteral("the lines stored and deleted do not add up"));

    // Deeds 6,001 and 6,002 (beyond the register): a block of 150 parcel lines each.
    fromStart();
    parcels::ParcelLine parcel;
    parcel.amount = Money::fromInt(10);
    // Deed 6001 lies beyond the register, so it starts without any block; the plain side uses 6002
    // the same way.
    const DeedKey big = deed(6001);
    qint16 block = 0, lineNumber = 0;
    qint64 plainBlock = 0, plainLine = 0;
    bench::pairedTimed(
        QStringLiteral("PGRABADATOSPADRON_MOD (150 lines, one block)"),
        bench::checkedRun(
            [&] {
                // Reset before every call; the check then expects the call to have set it to the
                // run's number, 1 to 150.
                lineNumber = 0;
                state = PGRABADATOSPADRON_MOD::Execute(big, block, lineNumber, parcel, 13);
            },
            [&] {
                require(state, "store a parcel line");
                bench::require(lineNumber == ++ours,
                               QStringLiteral("the parcel line took number %1").arg(lineNumber));
            }),
        bench::checkedRun([&] { plainLine = plain.storeParcelLine(6002, plainBlock); },
                          [&] {
                              bench::require(
                                  plainLine == ++bare,
                                  QStringLiteral("plain: the parcel line took number %1").arg(plainLine));
                          }),
        bench::betweenCalls, kParcelLines);

    std::optional<parcels::ParcelList> list;
    int plainRows = 0;
    qint64 plainTotal = 0;
    bench::pairedTimed(
        QStringLiteral("parcels::loadList (150 lines)"),
        bench::checkedRun([&] { list = parcels::loadList(big, 13); },
                          [&] {
                              // The list must hold all 150 lines stored by the figure before.
                              bench::require(list && list->rows.size() == kParcelLines,
                                             QStringLiteral("the parcel list was not read whole"));
                          }),
        bench::checkedRun([&] { plainRows = plain.parcelList(6002, plainTotal); },
                          [&] {
                              bench::require(plainRows == kParcelLines &&
                                                 plainTotal == kParcelLines * 100000LL,
                                             QStringLiteral("plain: the parcel list was not read whole"));
                          }));

    Money total;
    bench::pairedTimed(
        QStringLiteral("ParcelEntry::save (150 lines)"),
        bench::checkedRun([&] { state = parcels::ParcelEntry(big, 13, Money(), Money()).save(total); },
                          [&] {
                              require(state, "save the parcel list");
                              // 150 lines of amount 10 make 1500; the plain side expects 1500 ×
                              // 10000, the same 15,000,000 its list check used.
                              bench::require(total == Money::fromInt(1500),
                                             QStringLiteral("the parcel total is %1").arg(total.toString()));
                          }),
        bench::checkedRun([&] { plainTotal = plain.saveParcelList(6002); },
                          [&] {
                              bench::require(plainTotal == 1500 * 10000LL,
                                             QStringLiteral("plain: the parcel total is %1").arg(plainTotal));
                          }),
        bench::betweenCalls);

    // The blocks of deeds beyond those whose lines were deleted.
    fromStart();
    int marked = 0;
    // Program deeds 10p + 5 to 15p and plain deeds 15p + 5 to 20p: multiples of five past those
    // whose blocks the deletions took, so each still has its block.
    bench::pairedTimed(
        QStringLiteral("PGRABAINMUE_MOD confirm (mode 1)"),
        bench::checkedRun(
            [&] { state = PGRABAINMUE_MOD::Execute(deed(5 * (2 * pairs + ++ours)), 0, 13, Money(), 1); },
            [&] { require(state, "confirm the blocks"); }),
        bench::checkedRun([&] { marked = plain.confirm(5 * (3 * pairs + ++bare)); },
                          [&] { bench::require(marked == 1, QStringLiteral("plain: no block confirmed")); }),
        bench::betweenCalls);
    // One block per confirmation on each side, both sides counted together.
    bench::require(count("SELECT count(*) FROM PERPADRON WHERE PPadConfir = 'S'") == 2 * pairs,
                   QStringLiteral("the confirmations did not mark every block"));
    return 0;
}
