// The table cursor (db::Cursor) on 20,000 operation lines: a walk of the whole table by an
// index, a walk of one deed's lines after a seek, and keyed lookups; beside each,
// libsqlite3 alone reading the same rows in the same order with prepared statements. Each
// run's sum is checked against the table's.
//
//   build-rel/bench/bench_cursor_walk [-n pairs]

#include "data/cursor.h"
#include "harness/harness.h"

#include <QCoreApplication>
#include <sqlite3.h>

#include <functional>

// Fills PERDETA with 20,000 lines, then times three pairs of reads, each checked against a sum
// taken from the table beforehand.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::start(argc, argv, "Table cursor walks and lookups, beside libsqlite3 alone");
    bench::DataFolder data;
    // Row i goes to deed i / 5 as line i % 5 + 1, so deeds 0 to 3999 have five lines each; the
    // amount is 10000 × i and every description is the same 24 ASCII characters.
    data.exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 20000) "
        "INSERT INTO PERDETA (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, PDetNro, "
        "PDetImpSel, PDetOperaDesc) SELECT 'S-0001', 'A', i / 5, 2023, 0, 0, i % 5 + 1, 10000 * i, "
        "'COMPRAVENTA DE INMUEBLES' FROM n");
    bench::Plain p(data.plain());
    qint64 ours = 0, plain = 0;
    // Each walk's sum, known before: a walk that misses a row or reads a wrong one ends the
    // benchmark.
    qint64 expected = 0;
    // Times one walk through the cursor beside its libsqlite3 twin, and checks each run's total
    // against `expected` as it stands when the walk is called.
    const auto walk = [&](const char* what, const std::function<void()>& program,
                          const std::function<void()>& bare) {
        // The check reads the total through a pointer after the run and takes `expected` by
        // reference, so each walk must set it before calling `walk`.
        const auto sum = [&expected, what](const qint64* got) {
            return [&expected, what, got] {
                bench::require(*got == expected, QStringLiteral("%1: the sum %2, not %3")
                                                     .arg(QLatin1String(what))
                                                     .arg(*got)
                                                     .arg(expected));
            };
        };
        bench::pairedTimed(QString::fromLatin1(what), bench::checkedRun(program, sum(&ours)),
                           bench::checkedRun(bare, sum(&plain)));
    };

    // The amounts 10000 × (0 + … + 19,999) = 1,999,900,000,000, plus 24 × 20,000 = 480,000
    // description bytes.
    expected = data.count("SELECT sum(PDetImpSel) + sum(length(PDetOperaDesc)) FROM PERDETA");
    walk(
        "walk of 20,000 lines by IPERDETA1",
        [&] {
            ours = 0;
            // The plain query orders by the deed key columns and then rowid, so both sides read
            // the rows in one order.
            db::Cursor c(data.db(), "PERDETA", "IPERDETA1");
            for (c.moveFirst(); !c.eof(); c.moveNext())
                ours += c.money("PDetImpSel").raw() + c.text("PDetOperaDesc").size();
        },
        [&] {
            plain = 0;
            sqlite3_stmt* st =
                p("SELECT PDetImpSel, PDetOperaDesc FROM PERDETA ORDER BY MaeAgente, PCabEsPro, "
                  "PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, rowid");
            while (sqlite3_step(st) == SQLITE_ROW)
                plain += sqlite3_column_int64(st, 0) + sqlite3_column_bytes(st, 1);
        });

    expected = data.count("SELECT sum(PDetImpSel) FROM PERDETA WHERE PCabEsNro < 2000");
    walk(
        "2,000 walks of one deed's 5 lines",
        [&] {
            ours = 0;
            db::Cursor c(data.db(), "PERDETA", "IPERDETA1");
            // A seek on a three-column prefix of the key lands on the deed's first line; the walk
            // stops at the first row of another deed or at the end.
            for (int i = 0; i < 2000; ++i)
                for (c.seek(">=", {"S-0001", "A", i}); c.hasRow() && c.int32("PCabEsNro") == i; c.moveNext())
                    ours += c.money("PDetImpSel").raw();
        },
        [&] {
            plain = 0;
            for (int i = 0; i < 2000; ++i) {
                sqlite3_stmt* st =
                    p("SELECT PDetImpSel FROM PERDETA WHERE MaeAgente = 'S-0001' AND PCabEsPro = 'A' "
                      "AND PCabEsNro = ?1 ORDER BY PCabEsAno, PCabEsBis, PCABESSEC, rowid");
                sqlite3_bind_int(st, 1, i);
                while (sqlite3_step(st) == SQLITE_ROW)
                    plain += sqlite3_column_int64(st, 0);
            }
        });

    // PDetNro 3 is row i = 5k + 2, one line in each of the first 2000 deeds.
    expected = data.count("SELECT sum(PDetImpSel) FROM PERDETA WHERE PDetNro = 3 AND PCabEsNro < 2000");
    walk(
        "2,000 keyed lookups on IPERDETA",
        [&] {
            ours = 0;
            db::Cursor c(data.db(), "PERDETA", "IPERDETA");
            for (int i = 0; i < 2000; ++i)
                if (c.find({3, "S-0001", "A", i, 2023, 0, 0})) ours += c.money("PDetImpSel").raw();
        },
        [&] {
            plain = 0;
            for (int i = 0; i < 2000; ++i) {
                sqlite3_stmt* st =
                    p("SELECT PDetImpSel FROM PERDETA WHERE PDetNro = 3 AND MaeAgente = 'S-0001' AND "
                      "PCabEsPro = 'A' AND PCabEsNro = ?1 AND PCabEsAno = 2023 AND PCabEsBis = 0 AND "
                      "PCABESSEC = 0 ORDER BY rowid LIMIT 1");
                sqlite3_bind_int(st, 1, i);
                if (sqlite3_step(st) == SQLITE_ROW) plain += sqlite3_column_int64(st, 0);
                // Only the first row is stepped, so the statement is reset before it is bound
                // again.
                sqlite3_reset(st);
            }
        });
    return 0;
}
