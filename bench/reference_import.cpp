// The imports of non-working days (reference::importHolidayFile) and due dates
// (reference::importDueDateFile) of files of 10,000 and 100,000 records, beside libsqlite3
// alone doing the same work: the whole file read and every record split and read (texts
// from Windows-1252, dates to 'YYYY-MM-DD'), then written in one transaction through one
// prepared statement with the same merge (a day the table holds keeps its row; a due date
// key it holds takes the record's date). Each run starts from an empty table and is checked:
// applied, every record stored.
//
//   build-rel/bench/bench_reference_import [-n pairs]

#include "core/messages.h"
#include "harness/harness.h"
#include "reference/due_date_import.h"
#include "reference/holiday_import.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QStringEncoder>
#include <sqlite3.h>

#include <string_view>
#include <vector>

namespace {

QString writeFile(const QString& path, int records, const std::function<QString(int)>& line) {
    QByteArray bytes;
    QStringEncoder encode("windows-1252");
    for (int i = 0; i < records; ++i)
        bytes += QByteArray(encode(line(i))) + "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    return path;
}

// Day i counts from 1 January 1900, so every record names a different day and even INSERT OR
// IGNORE stores all n rows; i = 31 gives "01/02/1900;Día no laborable número 31".
QString holiday(int i) {
    return QDate(1900, 1, 1).addDays(i).toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(";Día no laborable número %1").arg(i);
}

QString dueDate(int i) {
    // The year moves on every 36 records, the month every 3, and the day cycles 8, 9, 10, so every
    // (year, month, day) key is distinct and each record adds a row. For i = 40 this gives year
    // 1901, month 2, day 9, and the due date 1901-02-01 plus one month plus 10 days, so the line
    // is "1901;2;9;11/03/1901;02/1901".
    const int year = 1900 + i / 36, month = (i / 3) % 12 + 1, day = 8 + i % 3;
    const QDate due = QDate(year, month, 1).addMonths(1).addDays(day + 1);
    return QStringLiteral("%1;%2;%3;%4;%5/%6")
        .arg(year)
        .arg(month)
        .arg(day)
        .arg(due.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year);
}

// The ";"-separated fields of every line of a file.
std::vector<std::vector<std::string_view>> records(const std::string& bytes) {
    std::vector<std::vector<std::string_view>> out;
    for (const std::string_view line : bench::linesOf(bytes)) {
        std::vector<std::string_view> fields;
        // Empty fields are kept. A line with no ';' yields one field, and a trailing ';' yields a
        // final empty field.
        for (size_t from = 0;;) {
            const size_t semicolon = line.find(';', from);
            fields.push_back(line.substr(from, semicolon == std::string_view::npos ? std::string_view::npos
                                                                                   : semicolon - from));
            if (semicolon == std::string_view::npos) break;
            from = semicolon + 1;
        }
        // The views point into `bytes`, so the caller's string must outlive the returned records.
        out.push_back(std::move(fields));
    }
    return out;
}

// "dd/mm/yyyy" as 'yyyy-mm-dd'; empty when it does not read.
std::string storedDate(std::string_view d) {
    // Only the length and the two slashes are checked, and the digits are just moved, so
    // "11/03/1901" becomes "1901-03-11".
    if (d.size() != 10 || d[2] != '/' || d[5] != '/') return {};
    const char stored[] = {d[6], d[7], d[8], d[9], '-', d[3], d[4], '-', d[0], d[1]};
    return std::string(stored, sizeof stored);
}

int number(std::string_view text) {
    // Every character is taken as a decimal digit, with no sign and no check, and empty text gives
    // 0; "1901" gives 1901.
    int n = 0;
    for (char c : text)
        n = n * 10 + (c - '0');
    return n;
}

int plainHolidays(bench::Plain& p, const QString& path) {
    const std::string bytes = bench::readFile(path);
    struct Day {
        std::string date, text;
    };
    std::vector<Day> days;
    // The whole file is split and read before the transaction opens, so a record whose date does
    // not read returns -1 with nothing written.
    for (const auto& f : records(bytes)) {
        Day d{storedDate(f[0]), {}};
        if (d.date.empty()) return -1;
        // The text is taken from Windows-1252, with 40 as the last argument; a missing second
        // field leaves it empty.
        if (f.size() > 1) bench::appendWindows1252(d.text, f[1].data(), f[1].size(), 40);
        days.push_back(std::move(d));
    }
    // IMMEDIATE takes the write lock at the start, so every insert of the file commits together in
    // one transaction.
    p.exec("BEGIN IMMEDIATE");
    for (const Day& d : days) {
        // OR IGNORE gives the merge for days: a day already in the table keeps its row and its
        // description.
        sqlite3_stmt* st = p("INSERT OR IGNORE INTO FERIADO (FeriadoFecha, FeriadoDesc) VALUES (?1, ?2)");
        sqlite3_bind_text(st, 1, d.date.data(), int(d.date.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, d.text.data(), int(d.text.size()), SQLITE_STATIC);
        bench::check(p.handle(), sqlite3_step(st), SQLITE_DONE, "holiday insert");
    }
    p.exec("COMMIT");
    // This returns the number of records read, which main requires to equal the number written to
    // the file.
    return int(days.size());
}

int plainDueDates(bench::Plain& p, const QString& path) {
    const std::string bytes = bench::readFile(path);
    struct Due {
        int year, month, day;
        std::string date, text;
    };
    std::vector<Due> dues;
    for (const auto& f : records(bytes)) {
        // A due date needs year, month, day and date, so a record with fewer than four fields
        // stops the import with -1 before any write.
        if (f.size() < 4) return -1;
        Due d{number(f[0]), number(f[1]), number(f[2]), storedDate(f[3]), {}};
        if (d.date.empty()) return -1;
        // The fifth field, the text, is read from Windows-1252 with 16 as the last argument.
        if (f.size() > 4) bench::appendWindows1252(d.text, f[4].data(), f[4].size(), 16);
        dues.push_back(std::move(d));
    }
    p.exec("BEGIN IMMEDIATE");
    for (const Due& d : dues) {
        sqlite3_stmt* st =
            p("INSERT INTO VENAGENTE (VenAno, VenMes, VenDia, VenFecha, VenDesc) "
              "VALUES (?1, ?2, ?3, ?4, ?5) "
              "ON CONFLICT (VenAno, VenMes, VenDia) DO UPDATE SET VenFecha = excluded.VenFecha");
        sqlite3_bind_int(st, 1, d.year);
        sqlite3_bind_int(st, 2, d.month);
        sqlite3_bind_int(st, 3, d.day);
        sqlite3_bind_text(st, 4, d.date.data(), int(d.date.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 5, d.text.data(), int(d.text.size()), SQLITE_STATIC);
        bench::check(p.handle(), sqlite3_step(st), SQLITE_DONE, "due date insert");
    }
    p.exec("COMMIT");
    return int(dues.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Only `result.status` is read to judge an import, so its message is scripted away.
    Msg::Scripted quiet; // how the import ended is not shown here
    bench::start(argc, argv, "Imports of non-working days and due dates, beside libsqlite3 alone");
    bench::DataFolder data;
    bench::Plain p(data.plain());
    const auto count = [&](const char* table) {
        return int(data.count((QByteArray("SELECT count(*) FROM ") + table).constData()));
    };
    struct Import {
        const char* what;
        const char* file;
        const char* table;
        QString (*line)(int);
        reference::ImportResult (*program)(const QString&);
        int (*plain)(bench::Plain&, const QString&);
    };
    const Import imports[] = {
        {"non-working days", "feriados", "FERIADO", holiday, reference::importHolidayFile, plainHolidays},
        {"due dates", "vencimientos", "VENAGENTE", dueDate,
         [](const QString& path) { return reference::importDueDateFile(path); }, plainDueDates},
    };
    // Each import runs on two files, of 10,000 and of 100,000 records, written fresh into the data
    // folder.
    for (const Import& i : imports)
        for (int n : {10000, 100000}) {
            const QString path = writeFile(
                data.folder() + QStringLiteral("/%1-%2.txt").arg(QLatin1String(i.file)).arg(n), n, i.line);
            bench::require(!path.isEmpty(), QStringLiteral("the file %1 was not written").arg(path));
            // Every record a day or a key of its own: each stored once.
            const auto stored = [&](const QString& who) {
                const int rows = count(i.table);
                bench::require(rows == n,
                               QStringLiteral("%1 stored %2 rows of %3").arg(who).arg(rows).arg(n));
            };
            reference::ImportResult result;
            int plain = 0;
            // The last lambda empties the table after each run, so every run starts empty and
            // `stored` can require exactly n rows.
            bench::pairedTimed(
                QStringLiteral("%1, %2 records").arg(QLatin1String(i.what)).arg(n),
                bench::checkedRun([&] { result = i.program(path); },
                                  [&] {
                                      // A run counts only when the program reports the import
                                      // applied and every record is stored.
                                      bench::require(result.status ==
                                                         reference::ImportResult::Status::Applied,
                                                     QStringLiteral("the import was not applied"));
                                      stored(QStringLiteral("the import"));
                                  }),
                bench::checkedRun([&] { plain = i.plain(p, path); },
                                  [&] {
                                      bench::require(
                                          plain == n,
                                          QStringLiteral("the plain import read %1 records").arg(plain));
                                      stored(QStringLiteral("the plain import"));
                                  }),
                [&] { data.exec((QByteArray("DELETE FROM ") + i.table).constData()); });
        }
    return 0;
}
