// Lock waits under sustained writes: four processes share one database and each takes
// 500 deed numbers (a numbered insert: the number read and the header stored in one
// write transaction), one after another with no pause. Checks that every number was taken
// and given once, then prints, per process and over all, the longest and the mean time one
// numbered insert took. Beside it, on a database of its own made the same way, the same
// processes do the same reads and writes on libsqlite3 alone (its own wait for the lock,
// without the program's step aside between two writes): the program's round first, then the
// plain one.
//
// Each process of the program's round opens the database as the program's start does, so
// its first write waits for the whole check of the file that every session makes before its
// first write. That wait is a start's, not a lock's: each process passes it before taking
// numbers, untimed, and the processes of a round begin to take numbers together once every
// one is ready (a check still reading would otherwise hold back the others' writes). Its
// time is printed apart.
//
//   bench_lock_waits [-n numbers each] [processes]

#include "core/messages.h"
#include "data/app_database.h"
#include "data/error_mapper.h"
#include "deeds/deed_header.h"
#include "harness/harness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kAgent = QStringLiteral("S-0001");
const char* const kUsage = "bench_lock_waits [-n numbers each] [processes]";

// Says "ready" with the milliseconds the process waited before it could write, and waits for
// the word "go".
bool readyAndWait(double waitedMs) {
    std::printf("ready %.1f\n", waitedMs);
    std::fflush(stdout);
    char go[8] = {};
    return std::fgets(go, sizeof go, stdin) && std::strncmp(go, "go", 2) == 0;
}

// Takes `count` numbers with `take` (true when taken), each timed; prints "longest_ms mean_ms
// failures".
void takeNumbers(int count, const std::function<bool()>& take) {
    double longest = 0, total = 0;
    int failures = 0;
    QElapsedTimer t;
    for (int i = 0; i < count; ++i) {
        t.start();
        const bool taken = take();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        total += ms;
        failures += !taken;
    }
    std::printf("%.1f %.2f %d\n", longest, total / count, failures);
}

// One process of the program's round: passes the check before the first write, then takes
// `count` numbers through the program's numbered insert.
int worker(const QString& folder, int count) {
    Msg::Scripted quiet; // the message at the bound is counted, not shown
    QString message;
    if (!db::startAppDatabase(folder, message)) {
        std::printf("failed %s\n", qPrintable(message));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    const db::Error refused = db::appDb().admitWrite(false);
    if (refused) {
        std::printf("failed %s\n", qPrintable(refused.text));
        return 1;
    }
    if (!readyAndWait(double(t.nsecsElapsed()) / 1e6)) return 1;
    takeNumbers(count, [] {
        DeedKey key = DeedKey::inTableOrder(kAgent, "A", 0, 2023, 0, 0);
        return PGRABACABECERA_MOD::ExecuteNumbered(key, 2023, 5, 0).ok();
    });
    db::closeAppDatabase();
    return 0;
}

// One process of the plain round: the same reads and writes on libsqlite3 alone, waiting
// for the lock as long as the program's bound of a wait.
int plainWorker(const QString& folder, int count) {
    sqlite3* h = nullptr;
    const QByteArray path = db::dataFilePath(folder).toUtf8();
    if (sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("failed %s\n", sqlite3_errmsg(h));
        return 1;
    }
    sqlite3_busy_timeout(h, 30000);
    {
        bench::Plain p(h);
        if (!readyAndWait(0)) return 1;
        takeNumbers(count, [&] {
            if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
            qint64 floorYear = 0, floorNumber = 0;
            p.rows("SELECT MaeEscAno, MaeEscNro FROM MAESTRO WHERE MaeAgente = ?1", {"S-0001"},
                   [&](sqlite3_stmt* st) {
                       floorYear = sqlite3_column_int64(st, 0);
                       floorNumber = sqlite3_column_int64(st, 1);
                   });
            const qint64 highest =
                p.run("SELECT PCabEsNro FROM PERCABE WHERE MaeAgente = ?1 AND PCabEsPro = 'A' "
                      "AND PCabEsAno = 2023 ORDER BY PCabEsNro DESC LIMIT 1",
                      {"S-0001"});
            const qint64 number = (floorYear == 2023 && highest < floorNumber ? floorNumber : highest) + 1;
            p.run("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, "
                  "DecAno, "
                  "DecMes, DecSec) VALUES (?1, 'A', ?2, 2023, 0, 0, 2023, 5, 0)",
                  {"S-0001", number});
            return sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        });
    }
    sqlite3_close_v2(h);
    return 0;
}

struct Round {
    struct Process {
        QString longest, mean;
    };
    std::vector<Process> processes;
    double longest = 0, meanOfMeans = 0, seconds = 0, longestReady = 0;
    int rows = 0;
};

// The processes of one round (`kind`: "worker" or "plain") on a fresh database made as the
// program makes it; every process's figures read and every number checked before any is
// printed.
Round runRound(QCoreApplication& app, const char* kind, int processes, int count) {
    bench::TempFolder dir;
    QString message;
    bench::require(db::openDataFolder(dir.path(), message) != nullptr, message);
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < processes; ++i) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(app.applicationFilePath(),
                              {QString::fromLatin1(kind), dir.path(), QString::number(count)});
    }
    Round r;
    // Every process ready to write; then all take numbers at once.
    for (int i = 0; i < processes; ++i) {
        QProcess* p = running[size_t(i)].get();
        while (!p->canReadLine() && p->waitForReadyRead(60000)) {
        }
        const QString line = QString::fromLocal8Bit(p->readLine()).trimmed();
        bench::require(
            line.startsWith(QLatin1String("ready ")),
            QStringLiteral("%1 %2 did not start (%3)").arg(QLatin1String(kind)).arg(i + 1).arg(line));
        r.longestReady = std::max(r.longestReady, line.mid(6).toDouble());
    }
    QElapsedTimer all;
    all.start();
    for (const auto& p : running) {
        p->write("go\n");
        p->closeWriteChannel();
    }
    int failures = 0;
    for (int i = 0; i < processes; ++i) {
        QProcess* p = running[size_t(i)].get();
        p->waitForFinished(-1);
        const QStringList f = QString::fromLatin1(p->readAllStandardOutput()).trimmed().split(u' ');
        bool counted = false;
        const int notTaken = f.value(2).toInt(&counted);
        const bool ran =
            f.size() == 3 && counted && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        bench::require(
            ran,
            QStringLiteral("%1 %2 did not run (%3)").arg(QLatin1String(kind)).arg(i + 1).arg(f.join(u' ')));
        r.longest = std::max(r.longest, f.value(0).toDouble());
        r.meanOfMeans += f.value(1).toDouble() / processes;
        failures += notTaken;
        r.processes.push_back({f.value(0), f.value(1)});
    }
    r.seconds = double(all.elapsed()) / 1e3;
    auto d = db::openDataFolder(dir.path(), message);
    bench::require(d != nullptr, message);
    r.rows = d->scalar(QStringLiteral("SELECT count(*) FROM PERCABE")).toInt();
    const int distinct = d->scalar(QStringLiteral("SELECT count(DISTINCT PCabEsNro) FROM PERCABE")).toInt();
    bench::require(
        failures == 0 && r.rows == processes * count && distinct == r.rows,
        QStringLiteral("%1: %2 numbers not taken (the bound of a wait reached: a busy machine?), %3 rows "
                       "stored of %4, %5 distinct numbers; longest wait %6 ms")
            .arg(QLatin1String(kind))
            .arg(failures)
            .arg(r.rows)
            .arg(processes * count)
            .arg(distinct)
            .arg(r.longest));
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("worker")) return worker(args[2], args[3].toInt());
    if (args.size() == 4 && args[1] == QLatin1String("plain")) return plainWorker(args[2], args[3].toInt());

    QStringList words;
    const int count = bench::countOption(argc, argv, 500, 1, kUsage, &words, 1);
    bool read = true;
    const int processes = words.isEmpty() ? 4 : words.first().toInt(&read);
    if (!read || processes < 1 || processes > 64) {
        std::fprintf(stderr, "processes: a count from 1 to 64, not %s\nusage: %s\n",
                     qPrintable(words.value(0)), kUsage);
        return 2;
    }
    const Round ours = runRound(app, "worker", processes, count);
    const Round bare = runRound(app, "plain", processes, count);
    std::printf("%d processes x %d numbers each, every number given once (ms of one numbered insert)\n",
                processes, count);
    for (int i = 0; i < processes; ++i)
        std::printf("process %d: program longest %s, mean %s; plain longest %s, mean %s\n", i + 1,
                    qPrintable(ours.processes[size_t(i)].longest), qPrintable(ours.processes[size_t(i)].mean),
                    qPrintable(bare.processes[size_t(i)].longest),
                    qPrintable(bare.processes[size_t(i)].mean));
    std::printf(
        "all: program longest %.1f, mean %.2f (%.1f s); plain longest %.1f, mean %.2f (%.1f s); means "
        "%.2fx\n",
        ours.longest, ours.meanOfMeans, ours.seconds, bare.longest, bare.meanOfMeans, bare.seconds,
        bare.meanOfMeans > 0 ? ours.meanOfMeans / bare.meanOfMeans : 0);
    std::printf("before taking numbers (untimed above): the check before the first write, longest %.1f ms\n",
                ours.longestReady);
    return 0;
}
