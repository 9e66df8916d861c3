// Times the value routines that every grid cell and entry field goes through:
// number pictures, Str, entry conversion, date formatting and parsing, and reading
// a delimited file. Prints microseconds per call.

#include "core/dates.h"
#include "core/delimited_file.h"
#include "core/numbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kCalls = 100000;

template <typename F> void time(const char* what, F&& f) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kCalls; ++i)
        f(i);
    std::printf("%-40s %8.3f us/call\n", what, double(t.nsecsElapsed()) / 1000.0 / kCalls);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString picture = QStringLiteral("###########0.00;-##########0.00");
    qsizetype sink = 0;
    time("FormatNumber(Money)", [&](int i) {
        sink += qz_stdfu_mod::FormatNumber(Money::fromRaw(i * 12345LL - 500000000LL), picture).size();
    });
    time("FormatNumber(double)",
         [&](int i) { sink += qz_stdfu_mod::FormatNumber(i * 1.2345, picture).size(); });
    time("Str(Money, 15, 2)",
         [&](int i) { sink += qz_stdfu_mod::Str(Money::fromRaw(i * 777LL), 15, 2).size(); });
    time("EditToDecimal(12 chars, 15, 2)", [&](int i) {
        sink += QZ_AXFUN::EditToDecimal(QString::number(i) + QStringLiteral(",56"), 15, 2).raw() & 1;
    });
    const QzDate day = QzDate::fromYmd(2023, 5, 1);
    time("FormatDate(dd/mm/yyyy)", [&](int i) {
        sink += qzdtfun_mod::FormatDate(day.addDays(i % 1000), QStringLiteral("dd/mm/yyyy")).size();
    });
    time("ParseDateTime(dd/mm/yyyy)", [&](int i) {
        qint16 error = 0;
        sink += qz_stdfu_mod::ParseDateTime(QStringLiteral("%1/05/2023").arg(i % 28 + 1),
                                            QStringLiteral("dd/mm/yyyy"), QzDate(), error)
                    .day();
    });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("feriados.txt"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < kCalls; ++i)
            f.write(QStringLiteral("%1/05/23;Feriado %2\r\n").arg(i % 28 + 1).arg(i).toLatin1());
    }
    QElapsedTimer t;
    t.start();
    DelimitedReader r;
    r.open(path, u';');
    int records = 0;
    while (r.next()) {
        sink += r.date(0).day() + r.text(1, 40).size();
        ++records;
    }
    std::printf("%-40s %8.3f us/record (%d records)\n", "DelimitedReader date+text",
                double(t.nsecsElapsed()) / 1000.0 / records, records);
    return sink == 42 ? 1 : 0;
}
