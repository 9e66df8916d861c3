// Lock waits under sustained writes: four processes share one database and each takes
// 500 deed numbers (a numbered insert: the number read and the header stored in one
// write transaction), one after another with no pause. Prints, per process and over
// all, the longest and the mean time one numbered insert took, and checks that every
// number was given once.
//
//   bench_lock_waits [processes] [numbers each]

#include "core/messages.h"
#include "data/app_database.h"
#include "data/error_mapper.h"
#include "deeds/deed_header.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kAgent = QStringLiteral("S-0001");

// One process: takes `count` numbers; prints "longest_ms mean_ms failures".
int worker(const QString& folder, int count) {
    Msg::Scripted quiet; // the message at the bound is counted, not shown
    QString message;
    if (!db::startAppDatabase(folder, message)) {
        std::printf("-1 -1 %d\n", count);
        return 1;
    }
    double longest = 0, total = 0;
    int failures = 0;
    QElapsedTimer t;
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

    const int processes = args.size() > 1 ? args[1].toInt() : 4;
    const int count = args.size() > 2 ? args[2].toInt() : 500;
    QTemporaryDir dir;
    QString message;
    {
        auto d = db::openDataFolder(dir.path(), message);
        if (!d) {
            std::printf("cannot open: %s\n", qPrintable(message));
            return 0;
        }
    }
    std::vector<QProcess*> running;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < processes; ++i) {
        auto* p = new QProcess(&app);
        p->start(app.applicationFilePath(), {QStringLiteral("worker"), dir.path(), QString::number(count)});
        running.push_back(p);
    }
    double longest = 0;
    int failures = 0;
    for (int i = 0; i < processes; ++i) {
        QProcess* p = running[size_t(i)];
        p->waitForFinished(-1);
        const QStringList f = QString::fromLatin1(p->readAllStandardOutput()).split(u' ');
        const double ms = f.value(0).toDouble();
        longest = std::max(longest, ms);
        failures += f.value(2).toInt();
        std::printf("process %d: longest %s ms, mean %s ms, not taken %s\n", i + 1, qPrintable(f.value(0)),
                    qPrintable(f.value(1)), qPrintable(f.value(2).trimmed()));
    }
    const double seconds = double(all.elapsed()) / 1e3;
    auto d = db::openDataFolder(dir.path(), message);
    const int rows = d ? d->scalar(QStringLiteral("SELECT count(*) FROM PERCABE")).toInt() : -1;
    const int distinct =
        d ? d->scalar(QStringLiteral("SELECT count(DISTINCT PCabEsNro) FROM PERCABE")).toInt() : -1;
    std::printf("%d processes x %d numbers in %.1f s: longest wait %.1f ms; %d rows, %d distinct numbers, "
                "%d not taken\n",
                processes, count, seconds, longest, rows, distinct, failures);
    return 0;
}
