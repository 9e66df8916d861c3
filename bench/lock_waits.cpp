// Lock waits under sustained writes: four processes share one database and each takes
// 500 deed numbers (a numbered insert: the number read and the header stored in one
// write transaction), one after another with no pause. Checks that every number was taken
// and given once, then prints, per process and over all, the longest and the mean time one
// numbered insert took.
//
// Each process opens the database as the program's start does, so its first write waits for
// the whole check of the file that every session makes before its first write. That wait is
// a start's, not a lock's: each process passes it before taking numbers, untimed, and the
// processes begin to take numbers together once every one has passed it (a check still
// reading would otherwise hold back the others' writes). Its time is printed apart.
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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const QString kAgent = QStringLiteral("S-0001");

// One process: passes the check before the first write and says "ready" with its
// milliseconds; on the word "go" takes `count` numbers; prints "longest_ms mean_ms failures".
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
    const double checkMs = double(t.nsecsElapsed()) / 1e6;
    if (refused) {
        std::printf("failed %s\n", qPrintable(refused.text));
        return 1;
    }
    std::printf("ready %.1f\n", checkMs);
    std::fflush(stdout);
    char go[8] = {};
    if (!std::fgets(go, sizeof go, stdin) || std::strncmp(go, "go", 2) != 0) return 1;
    double longest = 0, total = 0;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        DeedKey key = DeedKey::inTableOrder(kAgent, "A", 0, 2023, 0, 0);
        t.start();
        const DeedWriteState state = PGRABACABECERA_MOD::ExecuteNumbered(key, 2023, 5, 0);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        total += ms;
        if (!state.ok()) ++failures;
    }
    db::closeAppDatabase();
    std::printf("%.1f %.2f %d\n", longest, total / count, failures);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("worker")) return worker(args[2], args[3].toInt());

    QStringList words;
    const int count =
        bench::countOption(argc, argv, 500, 1, "bench_lock_waits [-n numbers each] [processes]", &words, 1);
    bool read = true;
    const int processes = words.isEmpty() ? 4 : words.first().toInt(&read);
    bench::require(read && processes >= 1 && processes <= 64,
                   QStringLiteral("processes: a count from 1 to 64, not %1").arg(words.value(0)));
    bench::TempFolder dir;
    QString message;
    bench::require(db::openDataFolder(dir.path(), message) != nullptr, message);
    std::vector<QProcess*> running;
    for (int i = 0; i < processes; ++i) {
        auto* p = new QProcess(&app);
        p->start(app.applicationFilePath(), {QStringLiteral("worker"), dir.path(), QString::number(count)});
        running.push_back(p);
    }
    // Every process past its check before the first write; then all take numbers at once.
    double longestCheck = 0;
    for (int i = 0; i < processes; ++i) {
        QProcess* p = running[size_t(i)];
        while (!p->canReadLine() && p->waitForReadyRead(60000)) {
        }
        const QString line = QString::fromLocal8Bit(p->readLine()).trimmed();
        bench::require(line.startsWith(QLatin1String("ready ")),
                       QStringLiteral("process %1 did not start (%2)").arg(i + 1).arg(line));
        longestCheck = std::max(longestCheck, line.mid(6).toDouble());
    }
    QElapsedTimer all;
    all.start();
    for (QProcess* p : running) {
        p->write("go\n");
        p->closeWriteChannel();
    }
    // Every process's figures read and every number checked before any is printed.
    struct Figures {
        QString longest, mean;
        int notTaken = 0;
    };
    std::vector<Figures> figures;
    double longest = 0;
    int failures = 0;
    for (int i = 0; i < processes; ++i) {
        QProcess* p = running[size_t(i)];
        p->waitForFinished(-1);
        const QStringList f = QString::fromLatin1(p->readAllStandardOutput()).trimmed().split(u' ');
        bool counted = false;
        Figures one{f.value(0), f.value(1), f.value(2).toInt(&counted)};
        const bool ran =
            f.size() == 3 && counted && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        bench::require(ran, QStringLiteral("process %1 did not run (%2)").arg(i + 1).arg(f.join(u' ')));
        longest = std::max(longest, one.longest.toDouble());
        failures += one.notTaken;
        figures.push_back(one);
    }
    const double seconds = double(all.elapsed()) / 1e3;
    auto d = db::openDataFolder(dir.path(), message);
    bench::require(d != nullptr, message);
    const int rows = d->scalar(QStringLiteral("SELECT count(*) FROM PERCABE")).toInt();
    const int distinct = d->scalar(QStringLiteral("SELECT count(DISTINCT PCabEsNro) FROM PERCABE")).toInt();
    bench::require(
        failures == 0 && rows == processes * count && distinct == rows,
        QStringLiteral("%1 numbers not taken (the bound of a wait reached: a busy machine?), %2 rows "
                       "stored of %3, %4 distinct numbers; longest wait %5 ms")
            .arg(failures)
            .arg(rows)
            .arg(processes * count)
            .arg(distinct)
            .arg(longest));
    for (int i = 0; i < processes; ++i)
        std::printf("process %d: longest %s ms, mean %s ms\n", i + 1, qPrintable(figures[size_t(i)].longest),
                    qPrintable(figures[size_t(i)].mean));
    std::printf(
        "%d processes x %d numbers in %.1f s: longest wait %.1f ms; %d rows, every number given once\n",
        processes, count, seconds, longest, rows);
    std::printf("before taking numbers (untimed above): the check before the first write, longest %.1f ms\n",
                longestCheck);
    return 0;
}
