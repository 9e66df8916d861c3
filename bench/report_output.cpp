// Printed documents: recording, PDF writing and preview rendering of a long listing
// (80 pages of 60 lines, a logo on every page), as a report of many deeds would draw. Each
// run is checked: the pages recorded, the PDF written with them, the preview pages drawn.
//
//   build/bench/bench_report_output [-n runs]

#include "drawing/qzrview.h"
#include "harness/harness.h"
#include "ui/report/preview_window.h"
#include "ui/report/report_devices.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {
// 80 pages of 60 lines each make 4,800 text lines per document, and every page also carries a
// logo.
constexpr int kPages = 80;
constexpr int kLines = 60;

void draw(QZRView& v, int dest) {
    int px = 0, py = 0;
    // `px` and `py` are filled by the call and are not used after it.
    Report::openA4Document(v, dest, px, py);
    v.QZSetDocName(QStringLiteral("Detalle de Operaciones"));
    for (int p = 0; p < kPages; ++p) {
        v.QZNewPage();
        // main writes logo.png into the folder it passes to `setPictureFolder`.
        v.QzDrawBitmap(QStringLiteral(".\\logo.png"), 0, 0, 120, 40);
        v.QZAttris(QStringLiteral("Calibri"), 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
        for (int l = 0; l < kLines; ++l) {
            // Lines are 16 units apart and each is 15 high, so the last line (l = 59) spans y 1004
            // to 1019, and a rule is drawn at its bottom.
            const int y = 60 + l * 16;
            v.QZDrawText(QStringLiteral("A-%1-2023-0").arg(p * kLines + l), 0, y, 200, y + 15, 256);
            v.QZDrawText(QStringLiteral("CONTRIBUYENTE DE PRUEBA %1").arg(l), 210, y, 560, y + 15, 256);
            v.QZDrawText(QStringLiteral("%1.50").arg(1000 + l), 570, y, 724, y + 15, 258);
            v.QzDrawLine(0, y + 15, 724, y + 15, 1, 0, 0, 0);
        }
    }
    // These closing calls run once, after the last page, in the order page, document, printer.
    v.QZEndPage();
    v.QZEndDocument();
    v.QZEndPrinter();
}
} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform lets QApplication and the drawing run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = bench::countOption(argc, argv, 5, 1, "bench_report_output [-n runs]");
    bench::TempFolder dir;
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    bench::require(logo.save(dir.filePath("logo.png")), QStringLiteral("the logo was not written"));

    Report::RecordingOutput rec;
    QZRView v;
    v.setPictureFolder(dir.path());
    // Output to the File destination goes to `rec`, which keeps each drawn document for the PDF
    // and the preview steps.
    v.setOutput(Report::File, &rec);
    std::vector<double> recorded, written, previewed;
    const QString pdf = dir.filePath("listing.pdf");
    for (int i = 0; i < runs; ++i) {
        // Clearing the list makes `rec.last()` this run's document, and an empty list counts as 0
        // pages instead of being read.
        rec.documents.clear();
        recorded.push_back(bench::timeMs([&] { draw(v, Report::File); }));
        const int pages = rec.documents.isEmpty() ? 0 : int(rec.last().pages.size());
        bench::require(pages == kPages, QStringLiteral("%1 pages recorded, not %2").arg(pages).arg(kPages));

        // The old file is removed so the page count read back comes from this run's PDF alone.
        QFile::remove(pdf);
        bool ok = false;
        written.push_back(bench::timeMs([&] { ok = Report::PdfFileOutput::write(rec.last(), pdf); }));
        const int inFile = bench::pdfPageCount(pdf);
        bench::require(ok && inFile == kPages,
                       QStringLiteral("the PDF holds %1 pages, not %2").arg(inFile).arg(kPages));

        int blank = 0;
        // Only the first 10 pages are drawn, and the time is divided by 10 to give milliseconds
        // per page. A null image counts as a page not drawn.
        previewed.push_back(bench::timeMs([&] {
                                for (int p = 0; p < 10; ++p)
                                    blank += Report::PreviewWindow::render(rec.last(), p, 1.0).isNull();
                            }) /
                            10);
        bench::require(blank == 0, QStringLiteral("%1 pages of the preview not drawn").arg(blank));
    }
    std::printf("Printed listing of %d pages; medians of %d runs, each checked\n", kPages, runs);
    std::printf("record %d pages: %.1f ms\n", kPages, bench::median(recorded));
    std::printf("write PDF: %.1f ms, %lld KB\n", bench::median(written), QFileInfo(pdf).size() / 1024);
    std::printf("preview: %.1f ms per page at 100 %%\n", bench::median(previewed));
    return 0;
}
