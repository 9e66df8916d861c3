// Declaration figures on an agent with 24 months of 400 deeds each (3 lines and a
// certificate each): the recomputation of one month's totals, the list of the agent's
// declarations, and the rectifying copy of a month with its lines; beside each, libsqlite3
// alone doing the same reads and writes with prepared statements (one write transaction
// where the procedure has one). Program and plain calls alternate, one call each a pair, each
// checked; a write call follows the last write by a pause (bench::betweenCalls). Each
// rectifying copy is removed again after its check, by the connection that made it, so that
// every run copies the same month.
//
//   build/bench/bench_declarations [-n pairs]

#include "core/messages.h"
#include "data/cursor.h"
#include "data/transaction.h"
#include "declarations/declaration_creation.h"
#include "declarations/declaration_list.h"
#include "declarations/declaration_totals.h"
#include "harness/harness.h"

#include <QCoreApplication>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

// Every row that fill writes belongs to this agent, but the plain SQL and the checks in main spell
// "S-0001" as a literal, so a new value here must be made in those strings too.
const QString kAgent = QStringLiteral("S-0001");
constexpr int kMonths = 24;
constexpr int kDeeds = 400; // a month's
// This is the raw money of each deed. No deed is annulled, so a month's collected total is
// expected to be 400 × 1,000,000 = 400,000,000, which is what storedTotals checks.
constexpr qint64 kDeedTotal = 100 * 10000;

// Writes the deed key that the header, its three lines and its certificate share. Every third
// number goes to protocol "B" and the rest to "A" (3 → "B", 4 → "A"). Bis and sequence stay 0, so
// every row belongs to the original declaration.
void setKey(db::Cursor& c, int number, int year) {
    c.set("MaeAgente", kAgent);
    c.set("PCabEsPro", number % 3 == 0 ? "B" : "A");
    c.set("PCabEsNro", number);
    c.set("PCabEsAno", year);
    c.set("PCabEsBis", 0);
    c.set("PCabEsSec", 0);
}

// All 24 months are written in one transaction. Month index m maps to year 2022 + m / 12 and month
// m % 12 + 1, so m = 17 is 2023/6, the month that main times.
void fill(db::Database& d) {
    db::Transaction tx(d);
    db::Cursor dec(d, "DECLARA", "IDECLARA");
    db::Cursor h(d, "PERCABE", "IPERCABE");
    db::Cursor l(d, "PERDETA", "IPERDETA");
    db::Cursor c(d, "CONSTANCIA", "ICONSTANCIA");
    // The number is not reset per month, so month m holds deeds m × 400 + 1 through (m + 1) × 400;
    // for 2023/6 that is 6801 to 7200.
    int number = 0;
    for (int m = 0; m < kMonths; ++m) {
        const int year = 2022 + m / 12, month = m % 12 + 1;
        dec.addNew();
        dec.set("MaeAgente", kAgent);
        dec.set("DecAno", year);
        dec.set("DecMes", month);
        dec.set("DecSec", 0);
        dec.update();
        for (int i = 0; i < kDeeds; ++i) {
            ++number;
            h.addNew();
            setKey(h, number, year);
            h.set("DecAno", year);
            h.set("DecMes", month);
            h.set("DecSec", 0);
            h.set("PCabTotalSel", Money::fromRaw(kDeedTotal));
            // The certificate number and year repeat the deed's own, so the LEFT JOIN in recompute
            // finds each header's CONSTANCIA row through ConstaAno and ConstaNro.
            h.set("PCabNroCons", number);
            h.set("PCabAnoCons", year);
            h.update();
            // Three lines per deed give 24 × 400 × 3 = 28,800 PERDETA rows, the count that main
            // requires after the fill.
            for (int line = 1; line <= 3; ++line) {
                l.addNew();
                setKey(l, number, year);
                l.set("PDetNro", line);
                l.update();
            }
            c.addNew();
            setKey(c, number, year);
            c.set("ConstaAno", year);
            c.set("ConstaNro", number);
            c.update();
        }
    }
    tx.commit();
}

// The columns of `table` as "a, b, c", and the same with the columns of `renumbered` read
// from ?5 and the others from `alias`.
std::string columnsOf(sqlite3* h, const char* table, const std::string& alias, std::string& values,
                      const std::initializer_list<const char*>& renumbered) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("PRAGMA table_info(") + table + ")";
    bench::check(h, sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK, sql.c_str());
    std::string names;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const bool renumber = std::any_of(renumbered.begin(), renumbered.end(), [&](const char* r) {
            return sqlite3_stricmp(r, name.c_str()) == 0;
        });
        names += (names.empty() ? "" : ", ") + name;
        values += (values.empty() ? "" : ", ") + (renumber ? std::string("?5") : alias + "." + name);
    }
    sqlite3_finalize(st);
    return names;
}

// These are string-literal macros, so they join the adjacent literals at compile time. ?1 to ?4
// are bound as agent, year, month and sequence in every statement that uses them.
#define DECLARATION_COND "MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 AND DecSec = ?4"
#define HEADER_DECLARATION "h.MaeAgente = ?1 AND h.DecAno = ?2 AND h.DecMes = ?3 AND h.DecSec = ?4"

// The same work on libsqlite3 alone.
class PlainDeclarations {
public:
    // Both copy statements are built once per object. The header copy sets both PCABESSEC and
    // DecSec to ?5, the new sequence; the line copy sets only PCABESSEC. INSERT OR IGNORE skips
    // rows whose key already exists instead of failing, which lowers the count that rectify
    // returns.
    explicit PlainDeclarations(sqlite3* h) : p_(h) {
        std::string headerValues, lineValues;
        const std::string headers = columnsOf(h, "PERCABE", "h", headerValues, {"PCABESSEC", "DecSec"});
        const std::string lines = columnsOf(h, "PERDETA", "l", lineValues, {"PCABESSEC"});
        copyHeaders_ = "INSERT OR IGNORE INTO PERCABE (" + headers + ") SELECT " + headerValues +
                       " FROM PERCABE h WHERE " HEADER_DECLARATION
                       " ORDER BY h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, h.PCABESSEC";
        // The join on the full deed key copies only the lines of headers in the source
        // declaration. `h.PCABESSEC = ?4` further limits them to headers of the source sequence.
        copyLines_ = "INSERT OR IGNORE INTO PERDETA (" + lines + ") SELECT " + lineValues +
                     " FROM PERDETA l JOIN PERCABE h ON l.MaeAgente = h.MaeAgente AND l.PCabEsPro = "
                     "h.PCabEsPro AND l.PCabEsNro = h.PCabEsNro AND l.PCabEsAno = h.PCabEsAno AND "
                     "l.PCabEsBis = h.PCabEsBis AND l.PCABESSEC = h.PCABESSEC WHERE " HEADER_DECLARATION
                     " AND h.PCABESSEC = ?4 ORDER BY h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, "
                     "l.rowid";
    }

    // The month's totals read from its deeds and stored on its declaration: the deeds counted.
    int recompute(qint64 year, qint64 month) {
        // IMMEDIATE takes the write lock before the reads, so the totals read and the UPDATE that
        // stores them form one write transaction.
        p_.exec("BEGIN IMMEDIATE");
        // The rowid read here is the one the UPDATE targets. If no declaration matches, the UPDATE
        // changes nothing and the check after it fails.
        const qint64 row =
            p_.run("SELECT rowid FROM DECLARA WHERE " DECLARATION_COND, {"S-0001", year, month, qint64(0)});
        qint64 deeds = 0, annulled = 0, paid = 0, certificates = 0, annulledCertificates = 0;
        qint64 collected = 0, paidInAdvance = 0, firstCertificate = 0, lastCertificate = 0, firstDeed = 0,
               lastDeed = 0;
        // Of the selected columns, the callback reads only the ones at index 1 (number), 7
        // (total), 8 (annulled mark), 10 (payment date), 13 (certificate) and 14 (the
        // certificate's annulment flag, 0 when no certificate joins).
        p_.rows("SELECT h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, h.PCABESSEC, h.PCabFecha, "
                "h.PCabAno, h.PCabTotalSel, h.PCabAnula, h.PCabBoleta, h.PCabBolFPago, h.PCabBolNLiq, "
                "h.PCabBolALiq, h.PCabNroCons, IFNULL(c.ConstaAnu, 0) FROM PERCABE h LEFT JOIN CONSTANCIA c "
                "ON c.MaeAgente = h.MaeAgente AND c.ConstaAno = IFNULL(h.PCabAnoCons, 0) AND c.ConstaNro = "
                "h.PCabNroCons WHERE " HEADER_DECLARATION
                " ORDER BY h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, h.PCABESSEC",
                {"S-0001", year, month, qint64(0)}, [&](sqlite3_stmt* st) {
                    const qint64 number = sqlite3_column_int64(st, 1);
                    const qint64 total = sqlite3_column_int64(st, 7);
                    const char* mark = reinterpret_cast<const char*>(sqlite3_column_text(st, 8));
                    const char* paidOn = reinterpret_cast<const char*>(sqlite3_column_text(st, 10));
                    const qint64 certificate = sqlite3_column_int64(st, 13);
                    ++deeds;
                    // A deed counts as paid in advance only when its payment date has at least 10
                    // characters and is not "0100-01-01". A NULL or shorter value counts as
                    // unpaid.
                    if (paidOn && std::strlen(paidOn) >= 10 && std::strncmp(paidOn, "0100-01-01", 10) != 0) {
                        ++paid;
                        paidInAdvance += total;
                    }
                    if (certificate > 0) {
                        // The first positive certificate seen sets the minimum, and later ones can
                        // only lower it; the maximum starts from 0. For 2023/6 this gives 6801 and
                        // 7200.
                        firstCertificate =
                            certificates == 0 ? certificate : std::min(firstCertificate, certificate);
                        lastCertificate = std::max(lastCertificate, certificate);
                        ++certificates;
                        annulledCertificates += sqlite3_column_int64(st, 14) == 1;
                    }
                    // A deed whose mark starts with 'S' is counted as annulled and its total is
                    // left out of collected; every other deed adds its total.
                    if (mark && mark[0] == 'S')
                        ++annulled;
                    else
                        collected += total;
                    // First and last deed follow the ORDER BY, not numeric order. "A" deeds sort
                    // before "B", so 2023/6 gives firstDeed 6802 (6801 is divisible by 3, so it is
                    // "B") and lastDeed 7200 (the last "B").
                    if (deeds == 1) firstDeed = number;
                    lastDeed = number;
                });
        // The amount to deposit is collected minus paid in advance, and the amount paid is reset
        // to 0.
        p_.run("UPDATE DECLARA SET DecCantEsc = ?1, DecCantEscAnu = ?2, DecCantPagosAdelan = ?3, "
               "DecConsEmitidas = ?4, DecEscNroP = ?5, DecEscNroU = ?6, DecMontoDepositar = ?7, "
               "DecMontoPagado = 0, DecNroConsP = ?8, DecNroConsU = ?9, DecPagosAdelan = ?10, "
               "DecTotalPercibido = ?11, DecConsAnuladas = ?12 WHERE rowid = ?13",
               {deeds, annulled, paid, certificates, firstDeed, lastDeed, collected - paidInAdvance,
                firstCertificate, lastCertificate, paidInAdvance, collected, annulledCertificates, row});
        // Exactly one declaration row must take the totals; zero changes means the rowid matched
        // nothing.
        bench::require(sqlite3_changes(p_.handle()) == 1, QStringLiteral("plain: no declaration stored"));
        p_.exec("COMMIT");
        return int(deeds);
    }

    // The agent's declarations, every column the list shows: the rows read.
    int list() {
        // The sum makes the result depend on every value read. The -1 test keeps that dependence
        // and otherwise returns the row count.
        qint64 sink = 0;
        // ?4 is bound to 1, and the year range runs from the smallest to the largest qint64, so
        // every declaration of the agent is returned; 24 are expected.
        const int rows = p_.rows(
            "SELECT MaeAgente, DecAno, DecMes, DecSec, DecPresentada, DecTotalPercibido, DecPagosAdelan, "
            "DecMontoPagado, DecMontoDepositar, DecCantEsc, DecCantEscAnu, DecConsEmitidas, DecConsAnuladas, "
            "DecCantPagosAdelan, DecEscNroP, DecEscNroU, DecNroConsP, DecNroConsU FROM DECLARA WHERE ?4 = 1 "
            "AND MaeAgente = ?1 AND DecAno BETWEEN ?2 AND ?3 ORDER BY MaeAgente, DecAno, DecMes, DecSec",
            {"S-0001", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), qint64(1)},
            [&](sqlite3_stmt* st) {
                sink += sqlite3_column_bytes(st, 0);
                // Column 0 is the agent text, so only its byte length is added; columns 1 through
                // 17 are read as integers.
                for (int i = 1; i < 18; ++i)
                    sink += sqlite3_column_int64(st, i);
            });
        return sink == -1 ? 0 : rows;
    }

    // The rectifying copy (sequence 1) of the month: its declaration, headers and lines. The
    // headers copied.
    int rectify(qint64 year, qint64 month) {
        // The copy insists that sequence 0 is the month's highest, so a copy left from an earlier
        // run makes the next call fail. The checks in main remove each copy for this reason.
        p_.exec("BEGIN IMMEDIATE");
        const qint64 highest =
            p_.run("SELECT MAX(DecSec) FROM DECLARA WHERE MaeAgente = ?1 AND DecAno = ?2 AND "
                   "DecMes = ?3",
                   {"S-0001", year, month});
        bench::require(highest == 0, QStringLiteral("plain: the month holds sequence %1").arg(highest));
        // For 2023/6 the period is "2023/06-1" and DecPeriNro is 2023 × 1000 + 6 × 10 + 1 =
        // 2023061.
        const std::string period =
            std::to_string(year) + "/" + (month < 10 ? "0" : "") + std::to_string(month) + "-1";
        p_.run("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecPeriodo, DecPeriNro, DecFecVenc, "
               "DecPresentada, DecCantEsc, DecCantEscAnu, DecCantPagosAdelan, DecConsEmitidas, DecEscNroP, "
               "DecEscNroU, DecMontoDepositar, DecMontoPagado, DecNroConsP, DecNroConsU, DecPagosAdelan, "
               "DecTotalPercibido, DecConsAnuladas) VALUES (?1, ?2, ?3, 1, ?4, ?5, '0100-01-01', 0, 0, 0, 0, "
               "0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
               {"S-0001", year, month, period, year * 1000 + month * 10 + 1});
        // ?1 to ?4 select the source declaration at sequence 0, and ?5 = 1 is the sequence given
        // to the copies.
        p_.run(copyHeaders_.c_str(), {"S-0001", year, month, qint64(0), qint64(1)});
        // sqlite3_changes reports only the most recent statement, so it must be read here, before
        // the line copy replaces the count.
        const int headers = sqlite3_changes(p_.handle());
        p_.run(copyLines_.c_str(), {"S-0001", year, month, qint64(0), qint64(1)});
        p_.exec("COMMIT");
        return headers;
    }

private:
    // Holds the plain connection passed to the constructor; every statement in this class runs
    // through it.
    bench::Plain p_;
    std::string copyHeaders_, copyLines_;
};

// The rectifying copy of the month, removed on `d` (either connection's own).
const char* const kRemoveCopy[] = {"DELETE FROM PERDETA WHERE PCABESSEC = 1",
                                   "DELETE FROM PERCABE WHERE DecSec = 1",
                                   "DELETE FROM DECLARA WHERE DecSec = 1"};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Msg::Scripted quiet;
    bench::start(argc, argv,
                 "Declarations of 24 months of 400 deeds, one call at a time, beside libsqlite3 alone", 50);
    bench::DataFolder data;
    // The fill is timed once, outside the pairs, and is only reported in a note.
    const double fillMs = bench::timeMs([&] { fill(data.db()); });
    bench::require(data.count("SELECT count(*) FROM PERDETA") == kMonths * kDeeds * 3,
                   QStringLiteral("the deeds were not stored"));
    bench::note(
        QStringLiteral("fill %1 months of %2 deeds: %3 ms").arg(kMonths).arg(kDeeds).arg(fillMs, 0, 'f', 0));
    // The plain side is built after the fill, and its constructor reads the column lists of
    // PERCABE and PERDETA.
    PlainDeclarations plain(data.plain());
    // 2023/6 is month index 17 of the fill, with deeds 6801 to 7200.
    const qint16 year = 2023, month = 6;
    // Whichever side ran last, the month's declaration at sequence 0 must hold 400 deeds and
    // 400,000,000 collected.
    const auto storedTotals = [&](const QString& who) {
        bench::require(
            data.count("SELECT DecCantEsc FROM DECLARA WHERE MaeAgente = 'S-0001' AND DecAno = 2023 AND "
                       "DecMes = 6 AND DecSec = 0") == kDeeds &&
                data.count("SELECT DecTotalPercibido FROM DECLARA WHERE MaeAgente = 'S-0001' AND "
                           "DecAno = 2023 AND DecMes = 6 AND DecSec = 0") == kDeeds * kDeedTotal,
            QStringLiteral("%1 did not store the month's totals").arg(who));
    };

    // The result is kept outside the timed lambda so the untimed check can read it.
    PACTUALDECLARA_MOD::Outcome outcome;
    int plainDeeds = 0;
    bench::pairedTimed(
        QStringLiteral("recomputation of a month of %1 deeds").arg(kDeeds),
        bench::checkedRun(
            [&] {
                outcome = PACTUALDECLARA_MOD::Execute({kAgent, year, month, 0});
            },
            [&] {
                bench::require(outcome.state.ok() && outcome.stored && outcome.totals.deeds == kDeeds,
                               QStringLiteral("the totals were not stored: %1").arg(outcome.state.text));
                storedTotals(QStringLiteral("the program"));
            }),
        bench::checkedRun([&] { plainDeeds = plain.recompute(year, month); },
                          [&] {
                              bench::require(plainDeeds == kDeeds,
                                             QStringLiteral("plain: %1 deeds counted").arg(plainDeeds));
                              storedTotals(QStringLiteral("plain"));
                          }),
        bench::betweenCalls);

    // The optional stays empty until a load succeeds, so the check can tell a missing list from an
    // empty one.
    std::optional<declaration_list::Listing> listing;
    int plainRows = 0;
    bench::pairedTimed(
        QStringLiteral("load of the agent's %1 declarations").arg(kMonths),
        bench::checkedRun(
            [&] {
                listing = declaration_list::load({kAgent, false, 0});
            },
            [&] {
                bench::require(listing && int(listing->rows.size()) == kMonths,
                               QStringLiteral("the list of declarations was not read"));
            }),
        bench::checkedRun([&] { plainRows = plain.list(); },
                          [&] {
                              bench::require(plainRows == kMonths,
                                             QStringLiteral("plain: %1 declarations read").arg(plainRows));
                          }));

    // Only 2023/6 is ever copied, so whole-table counts at sequence 1 must be exactly 400 headers
    // and 1,200 lines after either side's copy.
    const auto copied = [&](const QString& who) {
        bench::require(data.count("SELECT count(*) FROM PERCABE WHERE DecSec = 1") == kDeeds &&
                           data.count("SELECT count(*) FROM PERDETA WHERE PCabEsSec = 1") == kDeeds * 3,
                       QStringLiteral("%1: the rectifying copy did not store every deed and line").arg(who));
    };
    db::WriteState state;
    int plainHeaders = 0;
    bench::pairedTimed(
        QStringLiteral("rectifying copy of %1 deeds with %2 lines").arg(kDeeds).arg(kDeeds * 3),
        bench::checkedRun(
            [&] {
                state = PGENERARECTIF_MOD::Execute({kAgent, year, month, 1}, QzDate());
            },
            [&] {
                bench::require(state.ok(), QStringLiteral("the rectifying copy failed: %1").arg(state.text));
                copied(QStringLiteral("the program"));
                // The program's copy is removed in a transaction on its own connection. Each
                // removal must succeed, or the next plain copy would find sequence 1 and fail its
                // check.
                db::Transaction tx(data.db());
                for (const char* sql : kRemoveCopy)
                    bench::require(data.db().exec(QString::fromLatin1(sql)), data.db().lastError().text);
                bench::require(tx.commit(), QStringLiteral("the copy was not removed"));
            }),
        bench::checkedRun([&] { plainHeaders = plain.rectify(year, month); },
                          [&] {
                              // A count below 400 means INSERT OR IGNORE skipped headers that
                              // already existed.
                              bench::require(plainHeaders == kDeeds,
                                             QStringLiteral("plain: %1 deeds copied").arg(plainHeaders));
                              copied(QStringLiteral("plain"));
                              // The plain copy is removed on the connection that wrote it, in one
                              // transaction, before the next pair copies the month again.
                              data.exec("BEGIN");
                              for (const char* sql : kRemoveCopy)
                                  data.exec(sql);
                              data.exec("COMMIT");
                          }),
        bench::betweenCalls);
    return 0;
}
