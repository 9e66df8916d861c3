// Start-up time on a large database beside an empty one, in the same run: the program
// itself (build/noval, copied beside a noval.ini of its own that names the data folder)
// is started as a child process under the offscreen platform and told to end once its
// main menu is shown; the figure is the time from starting the process to that moment.
// The large data folder holds 60,000 deeds with 250,000 operation lines (about 100 MB),
// a certificate per deed, over 60 monthly declarations of one agent.
//
// A start checks what every start reads and leaves the whole file to a check that runs in
// the background from the open, on a thread of its own, and that the session's first write
// waits for. The start itself writes nothing, so the time to the main menu does not wait for
// it; the processor time of a run counts the part of it done before the run ends (the end
// interrupts it). Printed apart: how long a write made at once after the open waits for it.
//
// Also printed: the data layer's own opening of each file and the schema check of the
// start, in this process, which are the steps whose cost could grow with the file.
//
// Every start must reach its main menu and end well, and every check must pass, before a time
// is printed.
//
//   build/bench/bench_startup [-n starts] [path of the program, default ../noval]

#include "data/app_database.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "harness/harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kMonths = 60;
constexpr int kDeedsPerMonth = 1000; // 60,000 deeds
constexpr int kLines = 250000;       // 4 lines a deed, a fifth line on every sixth deed

const QString kAgent = QStringLiteral("S-0001");

// A text of `width` characters, as a notary's descriptions fill their fields.
QString filled(const QString& start, int width) {
    QString t = start;
    while (t.size() < width)
        t += QStringLiteral(" sobre el inmueble de la calle San Martín");
    return t.left(width);
}

bool fill(db::Database& d) {
    db::Transaction tx(d);
    bool ok = tx.ok() && d.exec(QStringLiteral("INSERT INTO MAESTRO (MaeAgente, MaeCuit, MaeNombre, LocCod) "
                                               "VALUES (?1, 20123456786, 'Escribanía de prueba', 1)"),
                                {kAgent});
    db::Statement dec(d, QStringLiteral("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecPeriodo, "
                                        "DecFecVenc, DecCantEsc) VALUES (?1, ?2, ?3, 0, ?4, ?5, ?6)"));
    db::Statement head(
        d, QStringLiteral("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                          "PCABESSEC, DecAno, DecMes, DecSec, PCabFecha, PCabMes, PCabAno, PCabTotalSel, "
                          "PCabCantOper, PCabAnula, PCabFecGraba, PCabImpreso, PCabNroCons, PCabAnoCons, "
                          "PCabPadNom) VALUES (?1, 'A', ?2, ?3, 0, 0, ?3, ?4, 0, ?5, ?4, ?3, ?6, ?7, "
                          "'N', ?5, 1, ?2, ?3, ?8)"));
    db::Statement line(
        d, QStringLiteral("INSERT INTO PERDETA (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                          "PCABESSEC, PDetNro, PDetOperaNro, PDetOperaDesc, PDETOPERACALC, PDetTipo, "
                          "PDetAlic, PDetSujeto, PDetProvin, PDetFecInst, PDetFecVen, PDetValFis, "
                          "PDetBImp, PDetImpCalc, PDetImpSel, PDetPercibe, PDetObs) VALUES (?1, 'A', ?2, "
                          "?3, 0, 0, ?4, ?5, ?6, ?7, 1, 120000, 1, 'CB', ?8, ?8, ?9, ?9, ?10, ?10, 'S', "
                          "?11)"));
    db::Statement cert(d,
                       QStringLiteral("INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro, ConstaAnu, "
                                      "PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC) "
                                      "VALUES (?1, ?2, ?3, 0, 'A', ?3, ?2, 0, 0)"));
    const QString description = filled(QStringLiteral("Compraventa de inmueble"), 100);
    // The calculation text is the typed one of a free operation (code 9999), one line in 25;
    // every other line stores a blank.
    const QString calculation = filled(QStringLiteral("Base imponible por alícuota del 1,2 %"), 255);
    const QString remark = filled(QStringLiteral("Observación"), 80);
    int number = 0, lines = 0;
    for (int m = 0; ok && m < kMonths; ++m) {
        const int year = 2020 + m / 12, month = m % 12 + 1;
        const QString date = QStringLiteral("%1-%2-15").arg(year).arg(month, 2, 10, QLatin1Char('0'));
        dec.bindAll(
            {kAgent, year, month, QStringLiteral("%1/%2").arg(month).arg(year), date, kDeedsPerMonth});
        ok = dec.exec();
        dec.reset();
        for (int i = 0; ok && i < kDeedsPerMonth; ++i) {
            ++number;
            const int count = number % 6 == 0 ? 5 : 4;
            head.bindAll({kAgent, number, year, month, date, qint64(count) * 1200000, count,
                          filled(QStringLiteral("Contribuyente %1").arg(number), 40)});
            ok = head.exec();
            head.reset();
            for (int n = 1; ok && n <= count && lines < kLines; ++n, ++lines) {
                const bool free = lines % 25 == 0;
                line.bindAll({kAgent, number, year, n, free ? 9999 : 13 + n, description,
                              free ? calculation : QStringLiteral(" "), date, qint64(100000 + number) * 10000,
                              qint64(1200000), remark});
                ok = line.exec();
                line.reset();
            }
            cert.bindAll({kAgent, year, number});
            ok = ok && cert.exec();
            cert.reset();
        }
    }
    return ok && tx.commit();
}

// A data folder holding QZ_DATA.MDB, made by the data layer (and filled when `large`).
void makeDataFolder(const QString& folder, bool large) {
    QString message;
    auto d = db::openDataFolder(folder, message);
    bench::require(d != nullptr, message);
    if (large) bench::require(fill(*d), QStringLiteral("filling: %1").arg(d->lastError().text));
}

// The program copied into `home` with a noval.ini naming `dataFolder`.
QString installProgram(const QString& program, const QString& home, const QString& dataFolder) {
    const QString copy = QDir(home).filePath(QStringLiteral("noval"));
    QFile ini(QDir(home).filePath(QStringLiteral("noval.ini")));
    if (!QFile::copy(program, copy) || !ini.open(QIODevice::WriteOnly)) return QString();
    ini.write(QStringLiteral("[QZFiles]\r\nDataPath=%1\r\nGraphPath=%2\r\n").arg(dataFolder, home).toUtf8());
    return copy;
}

struct Start {
    double toMenuMs = -1; // from starting the program to its word that the main menu is shown
    double cpuMs = -1;    // the processor time of the whole run (user and system), start to end
};

// A start that did not reach its main menu, or did not end well, ends the benchmark.
Start checked(const Start& s, const QString& program) {
    bench::require(s.toMenuMs >= 0,
                   QStringLiteral("%1 did not show its main menu, or did not end well").arg(program));
    return s;
}

double cpuOfChildrenMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

Start startOnce(const QString& program) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOVAL_EXIT_AT_MAIN_MENU"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setReadChannel(QProcess::StandardOutput);
    Start result;
    const double cpuBefore = cpuOfChildrenMs();
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    QByteArray out;
    while (p.waitForReadyRead(30000)) {
        out += p.readAllStandardOutput();
        if (out.contains("main menu shown")) {
            result.toMenuMs = double(t.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        result.toMenuMs = -1;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) result.toMenuMs = -1;
    result.cpuMs = cpuOfChildrenMs() - cpuBefore;
    return result;
}

// The data layer's opening of the file and the start's schema check, in this process.
double openAndCheck(const QString& folder) {
    QElapsedTimer t;
    t.start();
    QString message;
    auto d = db::openDataFolder(folder, message);
    bench::require(d != nullptr, message);
    PINICIO_MOD::Execute(*d);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    bench::require(!PINICIO_MOD::Failed(),
                   QStringLiteral("the schema check on %1: %2").arg(folder, PINICIO_MOD::FailureMessage()));
    return ms;
}

// The wait of a write made at once after the open as the program's start makes it: the
// whole check of the file that runs in the background from the open.
double firstWriteWait(const QString& folder) {
    QString message;
    bench::require(db::startAppDatabase(folder, message), message);
    QElapsedTimer t;
    t.start();
    const db::Error refused = db::appDb().admitWrite(false);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    db::closeAppDatabase();
    bench::require(!refused,
                   QStringLiteral("the first write on %1 was refused: %2").arg(folder, refused.text));
    return ms;
}

// The whole integrity check of the file, as the check before a session's first write, a
// backup, a restore and the start after a write cut short run it.
double wholeCheck(const QString& folder) {
    QElapsedTimer t;
    t.start();
    QString message;
    bench::require(db::checkIntegrity(db::dataFilePath(folder), message), message);
    return double(t.nsecsElapsed()) / 1e6;
}

// Beside it, SQLite's quick check of the same file (pages and records, no index against its
// table): what the full check adds.
double quickCheck(const QString& folder) {
    QElapsedTimer t;
    t.start();
    db::Database d;
    bench::require(d.open(db::dataFilePath(folder), db::Database::Mode::ReadOnly) &&
                       d.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok"),
                   QStringLiteral("the quick check of %1 failed").arg(folder));
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList words;
    const int runs = bench::countOption(argc, argv, 7, 1, "bench_startup [-n starts] [program]", &words, 1);
    const QString program =
        words.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath("../noval") : words.first();
    bench::require(QFileInfo(program).isExecutable(),
                   QStringLiteral("no program at %1 (build the noval target first)").arg(program));
    bench::TempFolder tmp;
    const QString emptyData = tmp.filePath("vacia/Datos"), largeData = tmp.filePath("grande/Datos");
    QElapsedTimer build;
    build.start();
    makeDataFolder(emptyData, false);
    makeDataFolder(largeData, true);
    const double buildS = double(build.elapsed()) / 1000;
    const QString emptyProgram = installProgram(program, tmp.filePath("vacia"), emptyData);
    const QString largeProgram = installProgram(program, tmp.filePath("grande"), largeData);
    bench::require(!emptyProgram.isEmpty() && !largeProgram.isEmpty(),
                   QStringLiteral("cannot copy the program into %1").arg(tmp.path()));
    const qint64 largeBytes = QFileInfo(db::dataFilePath(largeData)).size();
    std::printf("large database: %d deeds, %d lines, %.1f MB, built in %.1f s\n", kMonths * kDeedsPerMonth,
                kLines, double(largeBytes) / 1e6, buildS);

    // One start of each first (the file and the program into the system's cache), then
    // the two alternate, so that whatever else the machine does weighs on both alike.
    checked(startOnce(emptyProgram), emptyProgram);
    checked(startOnce(largeProgram), largeProgram);
    std::vector<double> empty, large, emptyCpu, largeCpu, emptyOpen, largeOpen, emptyWait, largeWait;
    for (int i = 0; i < runs; ++i) {
        const Start e = checked(startOnce(emptyProgram), emptyProgram);
        const Start l = checked(startOnce(largeProgram), largeProgram);
        empty.push_back(e.toMenuMs);
        emptyCpu.push_back(e.cpuMs);
        large.push_back(l.toMenuMs);
        largeCpu.push_back(l.cpuMs);
        emptyOpen.push_back(openAndCheck(emptyData));
        largeOpen.push_back(openAndCheck(largeData));
        emptyWait.push_back(firstWriteWait(emptyData));
        largeWait.push_back(firstWriteWait(largeData));
    }
    const double emptyWhole = wholeCheck(emptyData), largeWhole = wholeCheck(largeData);
    const double emptyQuick = quickCheck(emptyData), largeQuick = quickCheck(largeData);
    std::printf("medians of %d starts; a busy machine stretches the wall time, not the processor time\n",
                runs);
    std::printf("start to main menu shown (wall)            empty: %8.1f ms   large: %8.1f ms\n",
                bench::median(empty), bench::median(large));
    std::printf("processor time of a run, start to end      empty: %8.1f ms   large: %8.1f ms\n"
                "  (with the background check's work until the end interrupts it)\n",
                bench::median(emptyCpu), bench::median(largeCpu));
    std::printf("  of which open + schema check             empty: %8.1f ms   large: %8.1f ms\n",
                bench::median(emptyOpen), bench::median(largeOpen));
    std::printf("a write made at once after the open waits   empty: %8.1f ms   large: %8.1f ms\n",
                bench::median(emptyWait), bench::median(largeWait));
    std::printf("whole integrity check (before a session's first write, backup, restore,\n"
                "  start after a write cut short)\n"
                "                                           empty: %8.1f ms   large: %8.1f ms\n",
                emptyWhole, largeWhole);
    std::printf("  the quick check, for comparison          empty: %8.1f ms   large: %8.1f ms\n", emptyQuick,
                largeQuick);
    return 0;
}
