/*
 * Shared helpers for the benchmarks. fail() ends the process with exit code 1 after removing every
 * temporary folder still alive, and start() reads -n into the pair count pairedTimed() uses by
 * default. pairedTimed() alternates a program run and a plain run, each after an untimed prepare
 * step, and prints both medians with the range of per-pair ratios. DataFolder opens the app
 * database and a second libsqlite3 connection on its file, and Plain caches prepared statements
 * for such a connection. The rest times a panel's first page, copies query rows into a work table
 * and reads files and text.
 */
#include "harness/harness.h"

#include "data/app_database.h"
#include "ui/lists/work_grid.h"
#include "ui/lists/work_list.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace bench {

namespace {

// The fewest pairs a figure takes: start() raises the default to it and countOption() raises a
// smaller -n to it.
constexpr int kLeastPairs = 5;
int defaultPairs = kLeastPairs;

// The temporary folders alive, removed by fail().
std::vector<QTemporaryDir*>& liveFolders() {
    // TempFolder adds itself here on construction and removes itself on destruction. fail() clears
    // these folders because std::exit does not run the destructors of local objects.
    static std::vector<QTemporaryDir*> folders;
    return folders;
}

} // namespace

void fail(const QString& text) {
    // Flushes the printed rows first so they appear before the failure on the terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "bench: FAILED: %s\n", qPrintable(text));
    for (QTemporaryDir* folder : liveFolders())
        folder->remove();
    std::exit(1);
}

void require(bool ok, const QString& text) {
    if (!ok) fail(text);
}

// Registers before the validity check so fail(), if it fires here, sees this folder too.
TempFolder::TempFolder() {
    liveFolders().push_back(this);
    if (!isValid()) fail(QStringLiteral("no temporary folder"));
}

TempFolder::~TempFolder() {
    std::erase(liveFolders(), this);
}

// -n must be followed by a whole number from 1 to 1,000,000; a missing value leaves `end` null and
// is rejected. An accepted value is raised to `least`, so -n 2 with least 5 gives 5. Up to `words`
// arguments not starting with '-' go into `rest`. Anything else exits with code 2.
int countOption(int argc, char** argv, int fallback, int least, const char* usage, QStringList* rest,
                int words) {
    int n = fallback;
    int taken = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0) {
            char* end = nullptr;
            const long value = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (!end || *end != '\0' || end == argv[i + 1] || value < 1 || value > 1000000) {
                std::fprintf(stderr, "-n takes a count of 1 or more\nusage: %s\n", usage);
                std::exit(2);
            }
            n = std::max(least, int(value));
            ++i;
        } else if (argv[i][0] != '-' && taken < words) {
            if (rest) rest->append(QString::fromLocal8Bit(argv[i]));
            ++taken;
        } else {
            std::fprintf(stderr, "unknown argument %s\nusage: %s\n", argv[i], usage);
            std::exit(2);
        }
    }
    return n;
}

void start(int argc, char** argv, const char* title, int pairs) {
    const QByteArray usage = QByteArray(argv[0]) + " [-n pairs]";
    // The default is the benchmark's own count raised to at least 5, unless -n overrides it.
    defaultPairs = countOption(argc, argv, std::max(pairs, kLeastPairs), kLeastPairs, usage.constData());
    std::printf("%s\n", title);
    // The column widths match the row format printed by pairedTimed().
    std::printf("%-52s %11s %11s %7s %15s\n", "", "program ms", "plain ms", "ratio", "pair ratios");
    std::fflush(stdout);
}

int pairCount() {
    return defaultPairs;
}

// Takes a copy so the sort leaves the caller's order alone: {3, 1, 2, 4} sorts to 1, 2, 3, 4 and
// gives (2 + 3) / 2 = 2.5. An empty list gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double timeMs(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

Figures paired(const QString& what, const std::function<void()>& program, const std::function<void()>& plain,
               const std::function<void()>& prepare, int pairs) {
    return pairedTimed(
        what, [&] { return timeMs(program); }, [&] { return timeMs(plain); }, prepare, pairs);
}

// A positive `pairs` overrides the default, which is at least 5, so the loop always runs and the
// ratios are never empty. prepare runs before each of the two calls, outside their timing. The
// program call always goes first in a pair.
Figures pairedTimed(const QString& what, const TimedRun& program, const TimedRun& plain,
                    const std::function<void()>& prepare, int pairs) {
    std::vector<double> ours, bare, ratios;
    for (int i = 0; i < (pairs > 0 ? pairs : defaultPairs); ++i) {
        if (prepare) prepare();
        ours.push_back(program());
        if (prepare) prepare();
        bare.push_back(plain());
        // A plain run measured at 0 ms gives a pair ratio of 0 instead of dividing by zero.
        ratios.push_back(bare.back() > 0 ? ours.back() / bare.back() : 0);
    }
    const Figures f{median(ours), median(bare)};
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-52s %11.3f %11.3f %6.2fx %6.2f-%-6.2f\n", qPrintable(what), f.programMs, f.plainMs,
                f.ratio(), *low, *high);
    std::fflush(stdout);
    return f;
}

// The pause a user's calls leave between writes: 3 ms.
void betweenCalls() {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

// Each call follows its own untimed pause; the result holds one time per call, in order.
std::vector<double> pacedCalls(int count, const std::function<void(int)>& call) {
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        betweenCalls();
        ms.push_back(timeMs([&] { call(i); }));
    }
    return ms;
}

// The check runs after the clock stops. run and check are captured by copy so the returned run
// outlives its arguments.
TimedRun checkedRun(const std::function<void()>& run, const std::function<void()>& check) {
    return [run, check] {
        const double ms = timeMs(run);
        check();
        return ms;
    };
}

void note(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

DataFolder::DataFolder() {
    QString message;
    // On failure, openDataFolder leaves its reason in `message`, which fail() prints.
    db_ = db::openDataFolder(dir_.path(), message);
    if (!db_) fail(message);
    db::setAppDb(db_.get());
    const QByteArray path = db::dataFilePath(dir_.path()).toUtf8();
    if (sqlite3_open_v2(path.constData(), &plain_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot open the plain connection"));
    // The plain connection waits up to 5 s for a lock the app's connection holds, instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(plain_, 5000);
}

DataFolder::~DataFolder() {
    // The app database pointer is cleared before that database is released, and the plain
    // connection is closed first.
    db::setAppDb(nullptr);
    sqlite3_close_v2(plain_);
    db_.reset();
}

void DataFolder::exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(plain_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : "?");
        sqlite3_free(error);
        fail(text);
    }
}

// Returns the first column of the first row, or 0 when there is no row. Any step result other than
// a row or done ends the program.
qint64 DataFolder::count(const char* sql) const {
    sqlite3_stmt* st = nullptr;
    check(plain_, sqlite3_prepare_v2(plain_, sql, -1, &st, nullptr), SQLITE_OK, sql);
    const int rc = sqlite3_step(st);
    const qint64 value = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) check(plain_, rc, SQLITE_ROW, sql);
    return value;
}

Plain::~Plain() {
    for (auto& [sql, st] : statements_)
        sqlite3_finalize(st);
}

// One statement is prepared per SQL text and kept until ~Plain(). Each hand-out resets it and
// clears its bindings, which sets every parameter to NULL.
sqlite3_stmt* Plain::operator()(const char* sql) {
    sqlite3_stmt*& st = statements_[sql];
    if (!st)
        check(handle_, sqlite3_prepare_v3(handle_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr),
              SQLITE_OK, sql);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return st;
}

// Steps through all rows so the statement runs to its end, then requires SQLITE_DONE.
void Plain::exec(const char* sql) {
    sqlite3_stmt* st = (*this)(sql);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    check(handle_, rc, SQLITE_DONE, sql);
    sqlite3_reset(st);
}

namespace {
// Binds from ?1 upward in list order. Text is bound SQLITE_STATIC, so the viewed characters must
// stay alive until the statement has been stepped.
void bindValues(sqlite3_stmt* st, std::initializer_list<Plain::Value> values) {
    int at = 1;
    for (const Plain::Value& v : values) {
        if (const qint64* number = std::get_if<qint64>(&v)) {
            sqlite3_bind_int64(st, at++, *number);
        } else {
            const std::string_view text = std::get<std::string_view>(v);
            sqlite3_bind_text(st, at++, text.data(), int(text.size()), SQLITE_STATIC);
        }
    }
}
} // namespace

// Returns the first column of the first row, or 0 when there are none; the remaining rows are
// still stepped.
qint64 Plain::run(const char* sql, std::initializer_list<Value> values) {
    qint64 first = 0;
    bool any = false;
    rows(sql, values, [&](sqlite3_stmt* st) {
        if (!any) first = sqlite3_column_int64(st, 0);
        any = true;
    });
    return first;
}

// Calls `row` for each result row and returns how many there were; an error during stepping ends
// the program.
int Plain::rows(const char* sql, std::initializer_list<Value> values,
                const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = (*this)(sql);
    bindValues(st, values);
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        row(st);
        ++count;
    }
    check(handle_, rc, SQLITE_DONE, sql);
    sqlite3_reset(st);
    return count;
}

void check(sqlite3* handle, int rc, int expected, const char* what) {
    if (rc != expected) fail(QStringLiteral("%1: %2").arg(QString::fromUtf8(what), sqlite3_errmsg(handle)));
}

// One main window for the whole process; openMainWindow() creates it once and finish() destroys
// it.
std::unique_ptr<MainForm>& mainWindow() {
    static std::unique_ptr<MainForm> main;
    return main;
}

void openMainWindow() {
    std::unique_ptr<MainForm>& main = mainWindow();
    if (main) return;
    main = std::make_unique<MainForm>();
    QZ_DISP_MOD::setShutdownPause(0);
    QZ_DISP_MOD::setEndAction([] {});
    QZ_DISP_MOD::AddOpenPanel(+1); // the main menu stays open
    main->resize(1000, 700);
    main->show();
}

// The deferred deletes are delivered so objects released with the window go before the benchmark
// returns.
int finish() {
    mainWindow().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

// Returns the milliseconds from open() until the panel's first page is painted, or ends the
// program if the panel never shows. A modal open() blocks, so the zero-delay timer runs `show`
// from inside its event loop; otherwise `show` runs once open() returns. `rows` gets the grid's
// row count, or -1 without a grid.
double firstPageMs(const QString& panel, const std::function<void()>& open, int* rows, const QString& grid,
                   double* wholeMs) {
    openMainWindow();
    QElapsedTimer t;
    double ms = -1;
    const auto show = [&] {
        QzPanel* p = QzPanel::loadedPanel(panel);
        // ms >= 0 means the timer or the direct call already measured, so a second call does
        // nothing.
        if (ms >= 0 || !p) return;
        auto* g = grid.isEmpty() ? p->findChild<WorkGrid*>() : p->findChild<WorkGrid*>(grid);
        // The first page as the screen shows it: the window's painting that the opening
        // asked for, the whole panel with its list in it.
        if (g) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
            QCoreApplication::sendPostedEvents(g->window(), QEvent::UpdateRequest);
        }
        ms = double(t.nsecsElapsed()) / 1e6;
        if (wholeMs) {
            // Only a list that loads the rest by itself gets to its end without the user.
            while (g && g->list() && g->list()->loadsTheRest() && !g->list()->endOfBase())
                QCoreApplication::processEvents();
            *wholeMs = double(t.nsecsElapsed()) / 1e6;
        }
        if (rows) *rows = g && g->list() ? int(g->list()->rowCount()) : -1;
        // Closing the panel ends a modal open()'s wait, so open() can return.
        p->unloadWithoutQuestion(CloseReason::User);
    };
    QObject context; // the timer ends with this call
    // A modal panel's call waits: the page is painted from its wait.
    QTimer::singleShot(0, &context, show);
    // What the last run left to paint is painted before the clock starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    t.start();
    open();
    show(); // a panel that does not wait is open now
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (ms < 0) fail(QStringLiteral("the panel %1 did not open").arg(panel));
    return ms;
}

// `kinds` gives one column per character: 't' makes TEXT, 'd' makes REAL and any other character
// makes INTEGER, after a leading `line` column. For example, "td" gives w (line INTEGER, f0 TEXT,
// f1 REAL) and the insert VALUES (?1, ?2, ?3).
PlainWorkTable::PlainWorkTable(const char* kinds) : kinds_(kinds) {
    const QByteArray path = dir_.filePath(QStringLiteral("work.db")).toUtf8();
    check(nullptr,
          sqlite3_open_v2(path.constData(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
          SQLITE_OK, "work database");
    plain_ = std::make_unique<Plain>(handle_);
    for (const char* pragma :
         {"PRAGMA encoding='UTF-16le'", "PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF",
          "PRAGMA locking_mode=EXCLUSIVE", "PRAGMA temp_store=MEMORY"})
        check(handle_, sqlite3_exec(handle_, pragma, nullptr, nullptr, nullptr), SQLITE_OK, pragma);
    QByteArray create = "CREATE TABLE w (line INTEGER";
    for (int i = 0; i < kinds_.size(); ++i)
        create += QByteArray(", f") + QByteArray::number(i) +
                  (kinds_[i] == 't'   ? " TEXT"
                   : kinds_[i] == 'd' ? " REAL"
                                      : " INTEGER");
    create += ")";
    check(handle_, sqlite3_exec(handle_, create.constData(), nullptr, nullptr, nullptr), SQLITE_OK,
          "work table");
    check(handle_, sqlite3_exec(handle_, "CREATE INDEX wl ON w (line)", nullptr, nullptr, nullptr), SQLITE_OK,
          "work index");
    insertSql_ = "INSERT INTO w VALUES (?1";
    for (int i = 0; i < kinds_.size(); ++i)
        insertSql_ += ", ?" + QByteArray::number(i + 2);
    insertSql_ += ")";
}

PlainWorkTable::~PlainWorkTable() {
    // The cached statements are finalized before their connection is closed.
    plain_.reset();
    sqlite3_close_v2(handle_);
}

int PlainWorkTable::load(sqlite3_stmt* select) {
    Plain& p = *plain_;
    p.exec("BEGIN");
    p.exec("DELETE FROM w");
    sqlite3_stmt* insert = p(insertSql_.constData());
    int line = 0;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        sqlite3_bind_int64(insert, 1, line++);
        for (int i = 0; i < kinds_.size(); ++i) {
            if (kinds_[i] == 'd')
                sqlite3_bind_double(
                    insert, i + 2,
                    daySerial(sqlite3_column_text(select, i), sqlite3_column_bytes(select, i)));
            else
                sqlite3_bind_value(insert, i + 2, sqlite3_column_value(select, i));
        }
        check(handle_, sqlite3_step(insert), SQLITE_DONE, "work insert");
        sqlite3_reset(insert);
    }
    check(sqlite3_db_handle(select), rc, SQLITE_DONE, "plain select");
    sqlite3_reset(select);
    p.exec("COMMIT");
    // The first page as the grid reads it: every value of its 100 lines.
    sqlite3_stmt* page = p("SELECT * FROM w WHERE line >= 0 AND line < 100 ORDER BY line");
    qint64 sink = 0;
    // Column 0 is `line` and columns 1..n are f0..; text columns are read as UTF-16 bytes,
    // matching the database encoding, and other columns as integers.
    while (sqlite3_step(page) == SQLITE_ROW)
        for (int i = 0; i <= kinds_.size(); ++i)
            sink += i > 0 && kinds_[i - 1] == 't' ? sqlite3_column_bytes16(page, i)
                                                  : sqlite3_column_int64(page, i);
    sqlite3_reset(page);
    return sink == -1 ? 0 : line;
}

// Returns the largest /Count found in a /Type /Pages dictionary, which is the root's total, or -1
// when the file does not start with %PDF- or has no count.
int pdfPageCount(const QString& path) {
    // The root of the page tree, as the PDF writer leaves it: "/Type /Pages ... /Count N".
    const std::string bytes = readFile(path);
    if (bytes.compare(0, 5, "%PDF-") != 0) return -1;
    int pages = -1;
    for (size_t at = bytes.find("/Type /Pages"); at != std::string::npos;
         at = bytes.find("/Type /Pages", at + 1)) {
        const size_t end = bytes.find(">>", at);
        const size_t count = bytes.find("/Count", at);
        // Skips a /Count that lies past the dictionary's closing ">>", since it belongs to another
        // object.
        if (count == std::string::npos || count > end) continue;
        pages = std::max(pages, std::atoi(bytes.c_str() + count + 6));
    }
    return pages;
}

// Reads the whole file in 64 KiB chunks and returns an empty string when it cannot be opened.
std::string readFile(const QString& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb")) {
        char buffer[1 << 16];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// The views point into `bytes`, which must outlive them. A trailing '\r' is dropped and empty
// lines are skipped, so "a\r\n\r\nb" gives "a" and "b".
std::vector<std::string_view> linesOf(const std::string& bytes) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Appends each byte as UTF-8, up to `limit` input bytes when `limit` is positive. Bytes outside
// 0x80..0x9F keep their own value as the code point: 0xE9 becomes C3 A9. A table entry of 0 is
// written as a NUL byte.
void appendWindows1252(std::string& out, const char* text, size_t size, int limit) {
    // U+20AC and the other characters Windows-1252 puts at 0x80..0x9F (0 where it has none).
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    int count = 0;
    for (size_t i = 0; i < size && (limit <= 0 || count < limit); ++i, ++count) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const unsigned u = c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
}

// Parses a decimal number into ten-thousandths, accepting leading spaces, one sign and '.' or ','
// as the point. Decimals past the fourth are dropped, so "-12,3456789" gives -123456 and "1.5"
// gives 15000. Parsing stops at the next space and ignores what follows. Any other character
// returns false. Text with no digits returns true with 0 only when it runs to the end, as "  " or
// "-" do.
bool tenThousandths(const char* text, size_t size, long long& out) {
    size_t i = 0;
    while (i < size && text[i] == ' ')
        ++i;
    const bool negative = i < size && text[i] == '-';
    if (negative || (i < size && text[i] == '+')) ++i;
    long long whole = 0, part = 0;
    int decimals = 0;
    bool point = false, digits = false;
    for (; i < size && text[i] != ' '; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (!point)
                whole = whole * 10 + (c - '0');
            else if (decimals < 4)
                part = part * 10 + (c - '0'), ++decimals;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    while (decimals++ < 4)
        part *= 10;
    out = (whole * 10000 + part) * (negative ? -1 : 1);
    return digits || size == 0 || i == size;
}

// Reads the date as "YYYY-MM-DD" by position without checking the separators and returns the day
// count from 1899-12-30. For example, 2023-05-10 gives day 19,487 since 1970-01-01, plus 25,569,
// which is 45,056.
double daySerial(const unsigned char* text, int size) {
    if (size < 10) return -657434; // the empty date
    const auto number = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    int y = number(0, 4), m = number(5, 2);
    const int d = number(8, 2);
    // Days from civil (proleptic Gregorian), then from 1899-12-30.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Traced for 2023-05-10: era 5, year of era 23, day of year 70 and day of era 8,470, so 5 ×
    // 146,097 + 8,470 − 719,468 = 19,487.
    const long days = long(era) * 146097 + doe - 719468; // since 1970-01-01
    return double(days + 25569);
}

} // namespace bench
