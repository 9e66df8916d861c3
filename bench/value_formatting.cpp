// Times the value routines that every grid cell and entry field goes through:
// number pictures, Str, entry conversion, date formatting and parsing, and reading
// a delimited file. Prints microseconds per call; each routine's answers are checked.
//
//   build/bench/bench_value_formatting [-n calls]

#include "core/dates.h"
#include "core/delimited_file.h"
#include "core/numbers.h"
#include "harness/harness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

// Calls timed for each routine and lines written to the delimited file; main replaces it with the
// -n option before any timing, so time() and the file loop both use that count.
int calls = 100000;

// `f` called `calls` times; it counts the calls whose answer was wrong in `wrong`.
template <typename F> void time(const char* what, F&& f) {
    int wrong = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i)
        f(i, wrong);
    // Microseconds per call: elapsed nanoseconds / 1000 / calls, e.g. 100000 calls in 50 ms give
    // 0.500 us/call; the time is printed only after require has found no wrong answer.
    const double us = double(t.nsecsElapsed()) / 1000.0 / calls;
    bench::require(wrong == 0, QStringLiteral("%1: %2 wrong answers").arg(QLatin1String(what)).arg(wrong));
    std::printf("%-40s %8.3f us/call\n", what, us);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    calls = bench::countOption(argc, argv, calls, 1, "bench_value_formatting [-n calls]");
    const QString picture = QStringLiteral("###########0.00;-##########0.00");
    // Every answer's length or day is added here, so each result is read; the exit code depends on
    // the total.
    qsizetype sink = 0;
    // The answers of the routines whose texts are not read back in the loop, checked once.
    bench::require(qz_stdfu_mod::FormatNumber(*Money::parse("-1234.5"), picture) ==
                           QLatin1String("-1234.50") &&
                       qz_stdfu_mod::FormatNumber(1234.5, picture) == QLatin1String("1234.50") &&
                       qz_stdfu_mod::Str(*Money::parse("12.567"), 6, 2) == QLatin1String(" 12.57") &&
                       qzdtfun_mod::FormatDate(QzDate::fromYmd(2023, 5, 1), QStringLiteral("dd/mm/yyyy")) ==
                           QLatin1String("01/05/2023"),
                   QStringLiteral("a number or a date is formatted wrong"));
    time("FormatNumber(Money)", [&](int i, int& wrong) {
        // Raw values run from -500000000 at i = 0 up through zero, so signed and unsigned numbers
        // both pass; only an empty text counts as wrong.
        const qsizetype n =
            qz_stdfu_mod::FormatNumber(Money::fromRaw(i * 12345LL - 500000000LL), picture).size();
        wrong += n == 0;
        sink += n;
    });
    time("FormatNumber(double)", [&](int i, int& wrong) {
        const qsizetype n = qz_stdfu_mod::FormatNumber(i * 1.2345, picture).size();
        wrong += n == 0;
        sink += n;
    });
    time("Str(Money, 15, 2)", [&](int i, int& wrong) {
        const qsizetype n = qz_stdfu_mod::Str(Money::fromRaw(i * 777LL), 15, 2).size();
        // Str pads to the given width, so every answer must be exactly 15 characters.
        wrong += n != 15;
        sink += n;
    });
    time("EditToDecimal(12 chars, 15, 2)", [&](int i, int& wrong) {
        const Money m = QZ_AXFUN::EditToDecimal(QString::number(i) + QStringLiteral(",56"), 15, 2);
        // The comma is the decimal separator and the raw value holds four decimals: i = 7 gives
        // "7,56", so the raw value must be 7*10000 + 5600 = 75600.
        wrong += m.raw() != i * 10000LL + 5600;
    });
    const QzDate day = QzDate::fromYmd(2023, 5, 1);
    time("FormatDate(dd/mm/yyyy)", [&](int i, int& wrong) {
        // i % 1000 keeps the dates within 1000 days after 1 May 2023; each must format to ten
        // characters.
        const qsizetype n =
            qzdtfun_mod::FormatDate(day.addDays(i % 1000), QStringLiteral("dd/mm/yyyy")).size();
        wrong += n != 10;
        sink += n;
    });
    time("ParseDateTime(dd/mm/yyyy)", [&](int i, int& wrong) {
        qint16 error = 0;
        // i % 28 + 1 is always a valid May day; i = 30 gives "03/05/2023", so day 3 is expected
        // with error 0.
        const QzDate d = qz_stdfu_mod::ParseDateTime(QStringLiteral("%1/05/2023").arg(i % 28 + 1),
                                                     QStringLiteral("dd/mm/yyyy"), QzDate(), error);
        wrong += error != 0 || d.day() != i % 28 + 1;
    });

    bench::TempFolder dir;
    const QString path = dir.filePath(QStringLiteral("feriados.txt"));
    {
        QFile f(path);
        bench::require(f.open(QIODevice::WriteOnly), QStringLiteral("the file was not written"));
        // Line i carries day i % 28 + 1, which the reader checks as records % 28 + 1 because
        // records counts lines in file order.
        for (int i = 0; i < calls; ++i)
            f.write(QStringLiteral("%1/05/23;Feriado %2\r\n").arg(i % 28 + 1).arg(i).toLatin1());
    }
    QElapsedTimer t;
    t.start();
    DelimitedReader r;
    r.open(path, u';');
    int records = 0, wrong = 0;
    while (r.next()) {
        const QzDate d = r.date(0);
        sink += d.day() + r.text(1, 40).size();
        wrong += !r.recordOk() || d.day() != records % 28 + 1;
        ++records;
    }
    // max(records, 1) keeps the division defined when nothing was read; require then rejects that
    // case.
    const double us = double(t.nsecsElapsed()) / 1000.0 / std::max(records, 1);
    bench::require(records == calls && wrong == 0,
                   QStringLiteral("the delimited file: %1 records read of %2, %3 wrong")
                       .arg(records)
                       .arg(calls)
                       .arg(wrong));
    std::printf("%-40s %8.3f us/record (%d records)\n", "DelimitedReader date+text", us, records);
    // Returns 1 only when the sink total happens to equal 42, and 0 otherwise.
    return sink == 42 ? 1 : 0;
}
