// Loads 50,000 rows into a list's work table and shows the first page of its grid.
// Prints the time to the first page and the process's peak memory. Runs offscreen.

#include "framework/lists/work_database.h"
#include "framework/lists/work_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kRows = 50000;

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long currentKb() {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2) kb = resident * 4;
        std::fclose(f);
    }
    return kb;
}

// A base table of generated deeds-like rows. The year's days are made once: a base
// table hands over dates already made, and the time measured is the list's.
class GeneratedSource : public WorkListSource {
public:
    GeneratedSource() {
        for (int d = 0; d < 365; ++d)
            days_.push_back(QzDate::fromYmd(2024, 1, 1).addDays(d));
    }
    bool rewind() override {
        at_ = 0;
        return true;
    }
    bool step(WorkList& list) override {
        list.addRow({QStringLiteral("S-%1").arg(at_ % 97), qint64(at_), Money::fromRaw(qint64(at_) * 12345),
                     days_[size_t(at_ % 365)], QStringLiteral("Contribuyente número %1").arg(at_)});
        return ++at_ < kRows;
    }

private:
    int at_ = 0;
    std::vector<QzDate> days_;
};

QList<WorkColumn> columns() {
    return {WorkColumn(QStringLiteral("MaeAgente"), WorkType::Text, 10, QStringLiteral("Agente"), 900),
            WorkColumn(QStringLiteral("PCabEsNro"), WorkType::Int32, 6, QStringLiteral("Nro"), 800),
            WorkColumn(QStringLiteral("PCabTotalSel"), WorkType::Money, 15, QStringLiteral("Total"), 1200, 2),
            WorkColumn(QStringLiteral("PCabFecha"), WorkType::Date, 10, QStringLiteral("Fecha"), 1100),
            WorkColumn(QStringLiteral("PCabPadNom"), WorkType::Text, 40, QStringLiteral("Nombre"), 3000)};
}

// Loads the list (whole or paged) and paints the grid's first page; returns the times.
void run(bool paged) {
    GeneratedSource source;
    WorkList list(columns());
    list.setSource(&source, paged);
    if (!list.open()) return;
    WorkGrid grid;
    grid.setList(&list);
    grid.resize(900, 600);
    const long before = currentKb();
    QElapsedTimer timer;
    timer.start();
    list.load(1, -1);
    const double loadMs = timer.nsecsElapsed() / 1e6;
    grid.show();
    grid.grab(); // paints the first page
    const double firstPageMs = timer.nsecsElapsed() / 1e6;
    const int visible = grid.rowAt(grid.viewport()->height() - 1) - grid.rowAt(0) + 1;
    std::printf("%-6s list: %6lld rows in the work table, load %8.1f ms, first page shown at %8.1f ms\n",
                paged ? "paged" : "whole", static_cast<long long>(list.rowCount()), loadMs, firstPageMs);
    std::printf("        visible lines %d, rows held by the model %d (%.1f per visible line), "
                "resident memory +%ld KiB over the load\n",
                visible, grid.workModel()->cachedRows(), double(grid.workModel()->cachedRows()) / visible,
                currentKb() - before);
    if (!paged) {
        // A header click on the name column, then on the amount column: the whole list
        // renumbered in the new order and the first page shown again.
        for (int column : {4, 2}) {
            timer.restart();
            list.sortByColumn(column);
            grid.grab();
            std::printf("        sorted by %s in %.1f ms\n", qPrintable(list.columns()[column].field),
                        timer.nsecsElapsed() / 1e6);
        }
    }
    list.close();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    qputenv("TEMP", temp.path().toUtf8());
    std::printf("list_first_page: %d rows, goal first page within 200 ms\n", kRows);
    run(false);
    run(true);
    WorkDatabase::instance().close();
    std::printf("peak resident memory of the process: %ld KiB\n", peakKb());
    return 0;
}
