// The operations detail of a declaration of 5,000 deeds and 15,000 operation lines (one
// deed in ten left without effect), printed to a PDF file: the time to read its figures,
// to draw its pages, and the whole print per page.

#include "core/messages.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "drawing/qz_askm_mod.h"
#include "drawing/qzrview.h"
#include "reports/operations_detail.h"
#include "ui/report/report_devices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Msg::Scripted quiet;
    QTemporaryDir dir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    if (!d) {
        std::printf("cannot open: %s\n", qPrintable(message));
        return 0;
    }
    db::setAppDb(d.get());
    QElapsedTimer t;
    t.start();
    fill(*d);
    std::printf("fill %d deeds, %d lines: %lld ms\n", kDeeds, kDeeds * kLinesPerDeed, qint64(t.restart()));

    const auto figures = RDETALLE_MOD::ReadFigures(*d, {kAgent, 2023, 5, 0});
    const qint64 readMs = t.restart();
    std::printf("figures: %d lines listed, %lld ms\n", figures.operationCount, readMs);

    qz_askm_mod::Scripted ask; // "Archivo" every time
    ask.choose(2);
    ask.choose(2);
    // Drawn and recorded only.
    Report::RecordingOutput rec;
    QZRView::instance().setOutput(Report::File, &rec);
    t.restart();
    RDETALLE_MOD::Execute({kAgent, 2023, 5, 0});
    const qint64 recordMs = t.restart();
    const int pages = rec.documents.isEmpty() ? 0 : int(rec.last().pages.size());
    QZRView::instance().setOutput(Report::File, nullptr);
    std::printf("read and draw %d pages: %lld ms (%.2f ms a page)\n", pages, recordMs,
                pages ? double(recordMs) / pages : 0.0);

    // The whole print to a PDF file.
    const QString path = dir.filePath("detalle.pdf");
    Report::PdfFileOutput::setPathChooser([&](const QString&) { return path; });
    t.restart();
    const bool output = RDETALLE_MOD::Execute({kAgent, 2023, 5, 0});
    const qint64 pdfMs = t.restart();
    std::printf("to PDF (%s, %lld KB): %lld ms, %.2f ms a page (goal: at most 50)\n",
                output ? "written" : "FAILED", QFileInfo(path).size() / 1024, pdfMs,
                pages ? double(pdfMs) / pages : 0.0);
    db::setAppDb(nullptr);
    return 0;
}
