#pragma once
// What the benchmarks share.
//
// - A data folder whose database the program itself made (db::openDataFolder, the create
//   path of every first start), installed as the application database, with a second,
//   plain connection of libsqlite3 to the same file for the plain versions.
// - Paired runs: the program's version (A) and a plain version on libsqlite3 doing the same
//   reads and writes with prepared statements (B) run alternately, A B A B ..., at least
//   five pairs; printed are both medians, their ratio, and the lowest and highest ratio of
//   one pair (a wide spread means the machine was busy: run again).
//
//   int main(int argc, char** argv) {
//       QApplication app(argc, argv);
//       bench::start(argc, argv, "Lists at 10,000 rows");
//       bench::DataFolder data;
//       ...fill data.plain() with SQL...
//       bench::paired("agents", [&] { ...the panel... }, [&] { ...plain... });
//   }
//
// Options: "-n N" runs N pairs (never fewer than five; five, or the count the benchmark
// gives start(), without it).
//
// A benchmark checks that its work succeeded (the rows stored, the file written with its
// pages) before it prints a time; when it did not, it ends with fail(), which says so and
// exits with status 1.

#include "data/database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// Reads the options and prints the title and the heads of the columns. Without "-n" a
// paired figure runs `pairs` pairs (at least five).
void start(int argc, char** argv, const char* title, int pairs = 5);
int pairCount();

// "-n N" of the command line (N at least `least`), or `fallback` without it. A benchmark that
// takes words of its own (a program's path, a count) names how many in `words`: they go to
// `rest`, in order. Anything else ends the program with `usage` and status 2.
int countOption(int argc, char** argv, int fallback, int least, const char* usage,
                QStringList* rest = nullptr, int words = 0);

// Ends the program with status 1, saying that the benchmark's work failed and why: no time
// of work that failed is printed.
[[noreturn]] void fail(const QString& text);
// fail(text) unless `ok`.
void require(bool ok, const QString& text);

// A temporary folder that goes also when the benchmark fails (fail() ends the program
// without unwinding).
class TempFolder : public QTemporaryDir {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// Before a call that writes: the moment a user takes between two calls. The data layer
// steps aside for 2 ms before a write transaction that follows its own last one closer
// than that (so another process waiting for the lock finds it free); calls made back to
// back would each include that pause, which calls a user makes never meet.
void betweenCalls();

// Milliseconds of each of `count` calls of `call` (given the call's index), each after
// betweenCalls() (not timed).
std::vector<double> pacedCalls(int count, const std::function<void(int)>& call);

struct Figures {
    double programMs = 0;
    double plainMs = 0;
    double ratio() const { return plainMs > 0 ? programMs / plainMs : 0; }
};

// Runs `program` and `plain` alternately, pairCount() pairs (exactly `pairs` when given: a
// figure whose work has a size of its own);
// `prepare` runs untimed before every run of either (an emptied table, a file put back).
// Prints one line under `what`.
Figures paired(const QString& what, const std::function<void()>& program, const std::function<void()>& plain,
               const std::function<void()>& prepare = {}, int pairs = 0);
// The same for runs that time themselves (the time to a panel's first page, not to its
// close): each gives back its milliseconds.
using TimedRun = std::function<double()>;
Figures pairedTimed(const QString& what, const TimedRun& program, const TimedRun& plain,
                    const std::function<void()>& prepare = {}, int pairs = 0);

// A run for pairedTimed(): `run` timed, then `check` (not timed), which ends the program with
// fail() when the run's work did not succeed.
TimedRun checkedRun(const std::function<void()>& run, const std::function<void()>& check);

double median(std::vector<double> values);

// Prints a line of its own (a figure that is no pair, a note).
void note(const QString& text);

// Milliseconds taken by `work`.
double timeMs(const std::function<void()>& work);

// A fresh data folder in a temporary folder, its database made by the program's start-up,
// installed as the application database for the life of this object.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    QString folder() const { return dir_.path(); }
    db::Database& db() { return *db_; }
    // The plain connection (libsqlite3 alone, the same file).
    sqlite3* plain() const { return plain_; }
    // Runs SQL on the plain connection; a failure ends the program with the message.
    void exec(const char* sql) const;
    // The first column of the first row of `sql` on the plain connection (0 without a row).
    qint64 count(const char* sql) const;

private:
    TempFolder dir_;
    std::unique_ptr<db::Database> db_;
    sqlite3* plain_ = nullptr;
};

// The statements of a plain connection, each prepared once and kept.
class Plain {
public:
    explicit Plain(sqlite3* handle) : handle_(handle) {}
    ~Plain();
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;

    sqlite3* handle() const { return handle_; }
    // The statement of `sql`, reset with its bindings cleared; a failure to prepare ends the
    // program with the message.
    sqlite3_stmt* operator()(const char* sql);
    // Runs `sql` (no parameters) to its end.
    void exec(const char* sql);

    // A value bound to a statement: a whole number or a text.
    using Value = std::variant<qint64, std::string_view>;
    // Binds `values` to ?1, ?2, ... of `sql`, runs it to its end and gives back the first
    // column of its first row (0 without a row); a failure ends the program.
    qint64 run(const char* sql, std::initializer_list<Value> values = {});
    // Binds `values` as run() does and hands every row of `sql` to `row`; the rows read.
    int rows(const char* sql, std::initializer_list<Value> values,
             const std::function<void(sqlite3_stmt*)>& row);

private:
    sqlite3* handle_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// Ends the program with the message of the connection when `rc` is not `expected`.
void check(sqlite3* handle, int rc, int expected, const char* what);

// The main window the panels open in (offscreen), made at the first call; the dispatcher set
// as at a start with the main menu open, so closing a panel ends nothing. A program that
// opened it ends with `return bench::finish();`, which closes it while the application
// object still lives.
void openMainWindow();
int finish();
// Opens the panel `panel` with `open` (its QZObjDsp), paints the window as the screen
// shows it once the panel is open (the whole panel, the first page of its grid `grid`, or
// of its first grid, in it) and closes it: the milliseconds from the call to the painted
// page. `rows` takes the rows of its list. A list that loads the rest by itself goes on
// loading after its first page: `wholeMs` takes the milliseconds to its last row, and
// `rows` the rows then.
double firstPageMs(const QString& panel, const std::function<void()>& open, int* rows = nullptr,
                   const QString& grid = {}, double* wholeMs = nullptr);

// A plain work table: a scratch database kept as the lists keep theirs (UTF-16, no
// journal, no syncing, exclusive), one table of a line number and one field per character
// of `kinds` ('i' whole number, 't' text, 'd' a 'YYYY-MM-DD' date kept as its day number),
// indexed on the line.
class PlainWorkTable {
public:
    explicit PlainWorkTable(const char* kinds);
    ~PlainWorkTable();
    PlainWorkTable(const PlainWorkTable&) = delete;
    PlainWorkTable& operator=(const PlainWorkTable&) = delete;

    // Empties the table and copies every row of `select` (its columns in the order of the
    // kinds) with its line number, in one transaction; then reads the first page (100
    // lines) back, as a grid shows it. The rows copied.
    int load(sqlite3_stmt* select);

private:
    TempFolder dir_;
    QByteArray kinds_;
    QByteArray insertSql_;
    sqlite3* handle_ = nullptr;
    std::unique_ptr<Plain> plain_;
};

// Plain reading of the agency's files: the bytes of a whole file, and Windows-1252 text
// appended as UTF-8 (at most `limit` characters when above 0).
std::string readFile(const QString& path);
// The lines of a file's bytes, without their CR LF; empty lines left out.
std::vector<std::string_view> linesOf(const std::string& bytes);
void appendWindows1252(std::string& out, const char* text, size_t size, int limit = 0);
// A decimal number ("-12.5", "3,25", "") in ten-thousandths; false when it does not read.
bool tenThousandths(const char* text, size_t size, long long& out);

// A date 'YYYY-MM-DD' as the day number the work tables keep (days since 1899-12-30).
double daySerial(const unsigned char* text, int size);

// The pages of a PDF file as its page tree counts them; -1 when it cannot be read.
int pdfPageCount(const QString& path);

} // namespace bench
