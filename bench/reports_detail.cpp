// The operations detail of a declaration of 5,000 deeds and 15,000 operation lines (one
// deed in ten left without effect), printed to a PDF file through the program's own output:
// the time to read its figures (beside libsqlite3 alone doing the same reads with prepared
// statements, the two alternating), to draw its pages, and the whole print per page. Each run
// is checked: the lines listed, the pages drawn, the PDF written with those pages.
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
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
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

// The figures read on libsqlite3 alone: the declaration and the agent, the deeds in key
// order with the annulment of their certificates, then the lines of the live deeds and of the
// annulled ones, each line's texts and amounts kept, a grantor count on the lines of codes 20
// to 22 from the catalogue's fixed amount of the deed's year. The lines listed; `grantors`
// takes the lines that got a count.
int plainFigures(bench::Plain& p, int& grantors) {
    struct Deed {
        std::string protocol, date;
        qint64 number, year, bis, sequence, dateYear;
        bool annulled;
    };
    struct Line {
        std::string deed, description, perceived;
        qint64 tax, base, aliquot;
    };
    const auto text = [](sqlite3_stmt* st, int i) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return std::string(t ? t : "");
    };
    std::string agentName;
    qint64 deedCount = 0, toDeposit = 0;
    p.rows(
        "SELECT DecCantEsc, DecMontoDepositar FROM DECLARA WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = "
        "?3 AND DecSec = ?4",
        {"S-0001", 2023, 5, 0}, [&](sqlite3_stmt* st) {
            deedCount = sqlite3_column_int64(st, 0);
            toDeposit = sqlite3_column_int64(st, 1);
        });
    p.rows("SELECT MaeNombre FROM MAESTRO WHERE MaeAgente = ?1", {"S-0001"},
           [&](sqlite3_stmt* st) { agentName = text(st, 0); });
    std::vector<Deed> deeds;
    p.rows("SELECT h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, h.PCABESSEC, h.PCabFecha, h.PCabAno, "
           "h.PCabTotalSel, h.PCabAnula, h.PCabBoleta, h.PCabBolFPago, h.PCabBolNLiq, h.PCabBolALiq, "
           "h.PCabNroCons, IFNULL(c.ConstaAnu, 0) FROM PERCABE h LEFT JOIN CONSTANCIA c ON c.MaeAgente = "
           "h.MaeAgente AND c.ConstaAno = IFNULL(h.PCabAnoCons, 0) AND c.ConstaNro = h.PCabNroCons WHERE "
           "h.MaeAgente = ?1 AND h.DecAno = ?2 AND h.DecMes = ?3 AND h.DecSec = ?4 ORDER BY h.PCabEsPro, "
           "h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, h.PCABESSEC",
           {"S-0001", 2023, 5, 0}, [&](sqlite3_stmt* st) {
               std::string mark = text(st, 8);
               while (!mark.empty() && mark.back() == ' ')
                   mark.pop_back();
               if (!mark.empty() && mark != "S") return;
               deeds.push_back({text(st, 0), text(st, 5), sqlite3_column_int64(st, 1),
                                sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3),
                                sqlite3_column_int64(st, 4), sqlite3_column_int64(st, 6), !mark.empty()});
           });
    std::map<qint64, qint64> fixed; // by code: the fixed amount of 2023
    std::vector<Line> lines;
    grantors = 0;
    const auto readLines = [&](const Deed& d) {
        const std::string deedText = d.protocol + "-" + std::to_string(d.number) + "-" +
                                     std::to_string(d.year) + "-" + std::to_string(d.bis);
        p.rows("SELECT PDetOperaNro, PDetOperaDesc, PDetImpSel, PDetBImp, PDetAlic, PDetPercibe FROM PERDETA "
               "WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis "
               "= ?5 "
               "AND PCabEsSec = ?6 ORDER BY PDetNro",
               {"S-0001", d.protocol, d.number, d.year, d.bis, d.sequence}, [&](sqlite3_stmt* st) {
                   const qint64 code = sqlite3_column_int64(st, 0);
                   Line l{deedText,
                          text(st, 1).substr(0, 60),
                          text(st, 5),
                          sqlite3_column_int64(st, 2),
                          sqlite3_column_int64(st, 3),
                          sqlite3_column_int64(st, 4)};
                   if (code >= 20 && code <= 22) {
                       auto at = fixed.find(code);
                       if (at == fixed.end())
                           at =
                               fixed
                                   .emplace(code, p.run("SELECT OPERAFIJO2023 FROM OPERA WHERE OperaNro = ?1",
                                                        {code}))
                                   .first;
                       if (at->second != 0) {
                           l.description += '(';
                           l.description += std::to_string((l.tax + at->second / 2) / at->second);
                           l.description += " otorgantes)";
                           ++grantors;
                       }
                   }
                   lines.push_back(std::move(l));
               });
    };
    for (const Deed& d : deeds)
        if (!d.annulled) readLines(d);
    for (const Deed& d : deeds)
        if (d.annulled) readLines(d);
    return deedCount + toDeposit + qint64(agentName.size()) == -1 ? 0 : int(lines.size());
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
    // -n: the runs of each figure, the pairs of the paired one (at least five).
    const int runs = bench::countOption(argc, argv, 5, 1, "bench_reports_detail [-n runs]");
    bench::start(argc, argv, "Operations detail of 5,000 deeds, 15,000 lines", 5);
    Msg::Scripted quiet;
    Report::installProgramOutputs(); // the preview, the printer and the PDF file, as the program's start
    bench::DataFolder data;
    db::Database* d = &data.db();
    const double fillMs = bench::timeMs([&] { fill(*d); });
    bench::require(data.count("SELECT count(*) FROM PERDETA") == kDeeds * kLinesPerDeed,
                   QStringLiteral("the deeds were not stored"));
    bench::note(QStringLiteral("fill: %1 ms; medians of %2 runs").arg(fillMs, 0, 'f', 0).arg(runs));
    const declarations::DeclarationKey key{kAgent, 2023, 5, 0};

    RDETALLE_MOD::Figures figures;
    bench::Plain plain(data.plain());
    int plainLines = 0, plainGrantors = 0;
    // The lines the program listed with a grantor count.
    const auto grantorLines = [&] {
        int n = 0;
        for (const QList<RDETALLE_MOD::Line>* lines : {&figures.live, &figures.annulled})
            for (const RDETALLE_MOD::Line& l : *lines)
                n += l.description.contains(QLatin1String("otorgante"));
        return n;
    };
    bench::pairedTimed(
        QStringLiteral("figures, %1 lines listed").arg(kDeeds * kLinesPerDeed),
        bench::checkedRun([&] { figures = RDETALLE_MOD::ReadFigures(*d, key); },
                          [&] {
                              bench::require(
                                  figures.operationCount == kDeeds * kLinesPerDeed,
                                  QStringLiteral("the figures list %1 lines").arg(figures.operationCount));
                          }),
        bench::checkedRun([&] { plainLines = plainFigures(plain, plainGrantors); },
                          [&] {
                              bench::require(
                                  plainLines == kDeeds * kLinesPerDeed && plainGrantors == grantorLines(),
                                  QStringLiteral("plain: %1 lines listed, %2 with a grantor count, not %3")
                                      .arg(plainLines)
                                      .arg(plainGrantors)
                                      .arg(grantorLines()));
                          }));

    qz_askm_mod::Scripted ask;
    bool output = false;
    const auto print = [&] {
        ask.choose(2); // "Archivo"
        output = RDETALLE_MOD::Execute(key) == Report::Outcome::Output;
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
    const QString path = data.folder() + QStringLiteral("/detalle.pdf");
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
    return 0;
}
