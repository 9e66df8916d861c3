// The operations detail of a declaration of 5,000 deeds and 15,000 operation lines (one
// deed in ten left without effect), printed to a PDF file through the program's own output:
// the time to read its figures, to draw its pages, and the whole print per page. Each run is
// checked: the lines listed, the pages drawn, the PDF written with those pages.
//
//   build/bench/bench_reports_detail [-n runs]

#include "core/messages.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/transaction.h"
#include "drawing/qz_askm_mod.h"
#include "drawing/qzrview.h"
#include "harness/harness.h"
#include "reports/operations_detail.h"
#include "ui/report/report_devices.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kAgent = QStringLiteral("S-0001");
constexpr int kDeeds = 5000;
constexpr int kLinesPerDeed = 3;

void setKey(db::Cursor& c, int number) {
    c.set("MaeAgente", kAgent);
    c.set("PCabEsPro", number % 7 == 0 ? "B" : "A");
    c.set("PCabEsNro", number);
    c.set("PCabEsAno", 2023);
    c.set("PCabEsBis", 0);
    c.set("PCabEsSec", 0);
}

void fill(db::Database& d) {
    db::Transaction tx(d);
    db::Cursor m(d, "MAESTRO", "IMAESTRO");
    m.addNew();
    m.set("MaeAgente", kAgent);
    m.set("MaeNombre", "ESCRIBANO DE PRUEBA");
    m.update();
    db::Cursor dec(d, "DECLARA", "IDECLARA");
    dec.addNew();
    dec.set("MaeAgente", kAgent);
    dec.set("DecAno", 2023);
    dec.set("DecMes", 5);
    dec.set("DecSec", 0);
    dec.set("DecCantEsc", kDeeds);
    dec.set("DecMontoDepositar", 1234567);
    dec.update();
    db::Cursor h(d, "PERCABE", "IPERCABE");
    db::Cursor l(d, "PERDETA", "IPERDETA");
    int lineNumber = 0;
    for (int n = 1; n <= kDeeds; ++n) {
        h.addNew();
        setKey(h, n);
        h.set("DecAno", 2023);
        h.set("DecMes", 5);
        h.set("DecSec", 0);
        h.set("PCabFecha", QzDate::fromYmd(2023, 5, 1 + n % 28));
        h.set("PCabAno", 2023);
        h.set("PCabAnula", n % 10 == 0 ? "S" : "");
        h.update();
        for (int i = 1; i <= kLinesPerDeed; ++i) {
            l.addNew();
            setKey(l, n);
            l.set("PDetNro", ++lineNumber);
            l.set("PDetOperaNro", i == 1 ? 21 : 100);
            l.set("PDetOperaDesc", "COMPRAVENTA DE INMUEBLES CON DESTINO A VIVIENDA UNICA FAMILIAR");
            l.set("PDetBImp", Money::fromInt(100000 + n));
            l.set("PDetAlic", Money::fromRaw(12000));
            l.set("PDetImpSel", Money::fromInt(i == 1 ? 4600 : 1200));
            l.set("PDetPercibe", "S");
            l.update();
        }
    }
    db::Cursor o(d, "OPERA", "IOPERA");
    o.addNew();
    o.set("OperaNro", 21);
    o.set("OPERAFIJO2023", Money::fromInt(2300));
    o.update();
    tx.commit();
}

// The median of `runs` runs of `run`, each checked by `check` (untimed) before any time is printed.
double medianOf(int runs, const std::function<void()>& run, const std::function<void()>& check) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        ms.push_back(bench::timeMs(run));
        check();
    }
    return bench::median(ms);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = bench::countOption(argc, argv, 5, 1, "bench_reports_detail [-n runs]");
    Msg::Scripted quiet;
    Report::installProgramOutputs(); // the preview, the printer and the PDF file, as the program's start
    bench::TempFolder dir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    bench::require(d != nullptr, message);
    db::setAppDb(d.get());
    const double fillMs = bench::timeMs([&] { fill(*d); });
    bench::require(d->scalar(QStringLiteral("SELECT count(*) FROM PERDETA")).toInt() ==
                       kDeeds * kLinesPerDeed,
                   QStringLiteral("the deeds were not stored"));
    std::printf("Operations detail of %d deeds, %d lines; medians of %d runs\n", kDeeds,
                kDeeds * kLinesPerDeed, runs);
    std::printf("fill: %.0f ms\n", fillMs);
    const declarations::DeclarationKey key{kAgent, 2023, 5, 0};

    RDETALLE_MOD::Figures figures;
    const double readMs = medianOf(
        runs, [&] { figures = RDETALLE_MOD::ReadFigures(*d, key); },
        [&] {
            bench::require(figures.operationCount == kDeeds * kLinesPerDeed,
                           QStringLiteral("the figures list %1 lines").arg(figures.operationCount));
        });
    std::printf("figures, %d lines listed: %.1f ms\n", figures.operationCount, readMs);

    qz_askm_mod::Scripted ask;
    bool output = false;
    const auto print = [&] {
        ask.choose(2); // "Archivo"
        output = RDETALLE_MOD::Execute(key);
    };
    // Drawn and recorded only.
    Report::RecordingOutput rec;
    QZRView::instance().setOutput(Report::File, &rec);
    int pages = 0;
    const double recordMs = medianOf(runs, print, [&] {
        const int drawn = rec.documents.isEmpty() ? 0 : int(rec.last().pages.size());
        bench::require(output && drawn > 0 && (pages == 0 || drawn == pages),
                       QStringLiteral("the detail drew %1 pages").arg(drawn));
        pages = drawn;
        rec.documents.clear();
    });
    QZRView::instance().setOutput(Report::File, nullptr);
    std::printf("read and draw %d pages: %.1f ms (%.2f ms a page)\n", pages, recordMs, recordMs / pages);

    // The whole print to a PDF file, through the program's own output.
    const QString path = dir.filePath("detalle.pdf");
    Report::PdfFileOutput::setPathChooser([&](const QString&) { return path; });
    const double pdfMs = medianOf(runs, print, [&] {
        const QString shown = quiet.shown.isEmpty() ? QString() : quiet.shown.last().text;
        bench::require(output, QStringLiteral("the print to a PDF file failed %1").arg(shown));
        const int written = bench::pdfPageCount(path);
        bench::require(written == pages,
                       QStringLiteral("the PDF holds %1 pages, not the %2 drawn").arg(written).arg(pages));
        QFile::remove(path); // no run finds the file of the one before
    });
    std::printf("to PDF (%d pages checked): %.1f ms, %.2f ms a page (goal: at most 50)\n", pages, pdfMs,
                pdfMs / pages);
    Report::PdfFileOutput::setPathChooser(nullptr);
    db::setAppDb(nullptr);
    return 0;
}
