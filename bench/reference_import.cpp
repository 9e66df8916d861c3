// Imports of 10,000 non-working days and 10,000 due dates, each timed beside plain
// SQLite loading the same rows into the same table (one transaction, one prepared
// insert) in the same run. The import reads and checks the whole file, then applies it
// in one transaction with a presence test per record.

#include "data/app_database.h"
#include "data/database.h"
#include "framework/base/messages.h"
#include "framework/base/qzdate.h"
#include "reference/due_date_import.h"
#include "reference/holiday_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRecords = 10000;
constexpr int kRuns = 7;

struct Data {
    QStringList lines;              // the file
    std::vector<QVariantList> rows; // the same rows as stored
};

Data holidays() {
    Data d;
    const QDate first(1990, 1, 1);
    for (int i = 0; i < kRecords; ++i) {
        const QDate day = first.addDays(i);
        const QString text = QStringLiteral("Día no laborable número %1").arg(i);
        d.lines << day.toString("dd/MM/yyyy") + ";" + text;
        d.rows.push_back({QzDate::fromQDate(day).toStorage(), text});
    }
    return d;
}

Data dueDates() {
    Data d;
    for (int i = 0; i < kRecords; ++i) {
        const int year = 1900 + i / 36, month = (i / 3) % 12 + 1, day = 8 + i % 3;
        const QDate due = QDate(year, month, 1).addMonths(1).addDays(day + 1);
        const QString text = QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(year);
        d.lines << QStringLiteral("%1;%2;%3;%4;%5")
                       .arg(year)
                       .arg(month)
                       .arg(day)
                       .arg(due.toString("dd/MM/yyyy"), text);
        d.rows.push_back({year, month, day, QzDate::fromQDate(due).toStorage(), text});
    }
    return d;
}

QString writeFile(const QString& path, const QStringList& lines) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(lines.join("\r\n").toLatin1());
    return path;
}

// The best of kRuns runs of `run` in milliseconds, each on a fresh database.
double best(const QString& folder, const std::function<void(db::Database&)>& run) {
    double fastest = 1e18;
    for (int i = 0; i < kRuns; ++i) {
        QTemporaryDir dir(folder + "/run-XXXXXX");
        QString message;
        auto d = db::openDataFolder(dir.path(), message);
        if (!d) {
            std::printf("cannot open: %s\n", qPrintable(message));
            return 0;
        }
        db::setAppDb(d.get());
        QElapsedTimer t;
        t.start();
        run(*d);
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
        db::setAppDb(nullptr);
    }
    return fastest;
}

void plainLoad(db::Database& d, const QString& sql, const std::vector<QVariantList>& rows) {
    db::Transaction tx(d);
    db::Statement st(d, sql);
    for (const QVariantList& r : rows) {
        st.reset();
        st.bindAll(r);
        st.exec();
    }
    tx.commit();
}

void report(const char* what, double import, double plain) {
    std::printf("%-16s import %8.1f ms   plain SQLite %8.1f ms   ratio %.2f\n", what, import, plain,
                plain > 0 ? import / plain : 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Msg::Scripted quiet; // "Proceso Terminado" is not shown here
    QTemporaryDir dir;

    const Data h = holidays();
    const QString hPath = writeFile(dir.filePath("feriados.txt"), h.lines);
    const double hImport = best(dir.path(), [&](db::Database&) { reference::importHolidayFile(hPath); });
    const double hPlain = best(dir.path(), [&](db::Database& d) {
        plainLoad(d, "INSERT INTO FERIADO (FeriadoFecha, FeriadoDesc) VALUES (?1, ?2)", h.rows);
    });

    const Data v = dueDates();
    const QString vPath = writeFile(dir.filePath("vencimientos.txt"), v.lines);
    const double vImport = best(dir.path(), [&](db::Database&) { reference::importDueDateFile(vPath); });
    const double vPlain = best(dir.path(), [&](db::Database& d) {
        plainLoad(
            d,
            "INSERT INTO VENAGENTE (VenAno, VenMes, VenDia, VenFecha, VenDesc) VALUES (?1, ?2, ?3, ?4, ?5)",
            v.rows);
    });

    std::printf("%d records, best of %d runs, each into an empty table\n", kRecords, kRuns);
    report("non-working days", hImport, hPlain);
    report("due dates", vImport, vPlain);
    return 0;
}
