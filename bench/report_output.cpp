// Printed documents: recording, PDF writing and preview rendering of a long listing
// (80 pages of 60 lines, a logo on every page), as a report of many deeds would draw.

#include "drawing/qzrview.h"
#include "ui/report/preview_window.h"
#include "ui/report/report_devices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int kPages = 80;
constexpr int kLines = 60;

void draw(QZRView& v, int dest) {
    int px = 0, py = 0;
    Report::openA4Document(v, dest, px, py);
    v.QZSetDocName(QStringLiteral("Detalle de Operaciones"));
    for (int p = 0; p < kPages; ++p) {
        v.QZNewPage();
        v.QzDrawBitmap(QStringLiteral(".\\logo.png"), 0, 0, 120, 40);
        v.QZAttris(QStringLiteral("Calibri"), 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
        for (int l = 0; l < kLines; ++l) {
            const int y = 60 + l * 16;
            v.QZDrawText(QStringLiteral("A-%1-2023-0").arg(p * kLines + l), 0, y, 200, y + 15, 256);
            v.QZDrawText(QStringLiteral("CONTRIBUYENTE DE PRUEBA %1").arg(l), 210, y, 560, y + 15, 256);
            v.QZDrawText(QStringLiteral("%1.50").arg(1000 + l), 570, y, 724, y + 15, 258);
            v.QzDrawLine(0, y + 15, 724, y + 15, 1, 0, 0, 0);
        }
    }
    v.QZEndPage();
    v.QZEndDocument();
    v.QZEndPrinter();
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    logo.save(dir.filePath("logo.png"));

    Report::RecordingOutput rec;
    QZRView v;
    v.setPictureFolder(dir.path());
    v.setOutput(Report::File, &rec);
    QElapsedTimer t;
    t.start();
    draw(v, Report::File);
    std::printf("record %d pages: %lld ms\n", kPages, t.elapsed());

    const QString pdf = dir.filePath("listing.pdf");
    t.restart();
    Report::PdfFileOutput::write(rec.last(), pdf);
    std::printf("write PDF: %lld ms, %lld KB\n", t.elapsed(), QFileInfo(pdf).size() / 1024);

    t.restart();
    for (int p = 0; p < 10; ++p)
        Report::PreviewWindow::render(rec.last(), p, 1.0);
    std::printf("preview: %.1f ms per page at 100 %%\n", t.elapsed() / 10.0);
    return 0;
}
