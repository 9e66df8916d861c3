// The deed list WOPERACIONES, opened offscreen on a declaration as the declarations panel
// opens it, timed to its first page shown and to its last deed loaded (the list loads the
// rest of a long declaration after its first page, and shows the totals then); beside it, libsqlite3 alone
// reading the same deeds by the same index range, writing them into a work table kept as the lists keep
// theirs and reading its first page back.
//
// - a declaration of 50,000 deeds;
// - a month of 1,000 deeds of an agent that holds those 1,000 deeds only, and the same month
//   of an agent with 60,000 deeds of history (five years of such months): the list of the
//   month should cost the same;
// - that month's list reloaded in its open panel (F5), without the panel's own building.
//
//   build-rel/bench/bench_deed_list [-n pairs]

#include "declarations/panels/declarations_objects.h"
#include "deeds/panels/woperaciones.h"
#include "harness/harness.h"

#include "ui/lists/work_grid.h"
#include "ui/lists/work_list.h"
#include "ui/runtime/panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <sqlite3.h>

namespace {

// Deeds of one declaration: `count` deeds numbered from `first`, a fifth of them in
// protocol "B", one in ten annulled, one in seven with a voucher (half of those paid).
void fillDeclaration(bench::DataFolder& data, const char* agent, int first, int count, int year, int month) {
    bench::Plain p(data.plain());
    sqlite3_stmt* st =
        p("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?5) "
          "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, DecAno, "
          "DecMes, "
          "DecSec, PCabFecha, PCabMes, PCabAno, PCabTotalSel, PCabCantOper, PCabAnula, PCabFecGraba, "
          "PCabImpreso, "
          "PCabBoleta, PCabBolFPago, PCabBolNLiq, PCabBolALiq, PCabNroCons, PCabAnoCons, PCabPadNro, "
          "PCabPadCuit, "
          "PCabPadNom) "
          "SELECT ?1, CASE WHEN i % 5 = 4 THEN 'B' ELSE 'A' END, ?2 + i, ?3, 0, 0, ?3, ?4, 0, "
          "printf('%04d-%02d-%02d', ?3, ?4, 1 + i % 28), ?4, ?3, 10000 * (1000 + i % 9000), 1 + i % 4, "
          "CASE WHEN i % 10 = 9 THEN 'S' ELSE '' END, printf('%04d-%02d-%02d', ?3, ?4, 1 + i % 28), i % 2, "
          "CASE WHEN i % 7 = 3 THEN ?2 + i ELSE 0 END, "
          "CASE WHEN i % 14 = 3 THEN printf('%04d-%02d-15', ?3, ?4) ELSE '0100-01-01' END, 0, 0, ?2 + i, ?3, "
          "1 + i % 500, 203000000000000 + i, 'CONTRIBUYENTE DE PRUEBA ' || (?2 + i) FROM n");
    sqlite3_bind_text(st, 1, agent, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, first);
    sqlite3_bind_int(st, 3, year);
    sqlite3_bind_int(st, 4, month);
    sqlite3_bind_int(st, 5, count);
    bench::check(data.plain(), sqlite3_step(st), SQLITE_DONE, "deeds");
    st = p("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecPeriodo, DecPeriNro, DecFecVenc) "
           "VALUES (?1, ?2, ?3, 0, printf('%04d/%02d-0', ?2, ?3), ?2 * 1000 + ?3 * 10, "
           "printf('%04d-%02d-10', ?2, ?3))");
    sqlite3_bind_text(st, 1, agent, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, year);
    sqlite3_bind_int(st, 3, month);
    bench::check(data.plain(), sqlite3_step(st), SQLITE_DONE, "declaration");
}

void addAgent(bench::DataFolder& data, const char* agent) {
    bench::Plain p(data.plain());
    sqlite3_stmt* st = p("INSERT INTO MAESTRO (MaeAgente, MaeNombre) VALUES (?1, 'ESCRIBANO ' || ?1)");
    sqlite3_bind_text(st, 1, agent, -1, SQLITE_STATIC);
    bench::check(data.plain(), sqlite3_step(st), SQLITE_DONE, "agent");
}

// The panel's 27 columns, as the list shows them (the certificate mark loads as 0).
constexpr const char* kColumns = "ttiiiidiiitiiiiddiiitiiiiii";
constexpr const char* kPlainList =
    "SELECT MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, PCabFecha, PCabPadNro, "
    "PCabCantOper, PCabTotalSel, PCabPadNom, PCabPadCuit, PCabNroCons, PCabAnoCons, PCabBoleta, "
    "PCabBolFPago, "
    "PCabFecGraba, PCabMes, PCabAno, PCabImpreso, PCabAnula, DecAno, DecMes, DecSec, 0, PCabBolNLiq, "
    "PCabBolALiq FROM PERCABE WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 AND DecSec = ?4 "
    "ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC";

struct Case {
    QString what;
    QString agent;
    qint16 year;
    qint16 month;
    int deeds; // of the declaration
};

// The panel opened on the declaration of the case, to its first page; `wholeMs` takes the
// time to its last deed loaded (the totals shown) and `shown` the deeds then.
double openList(const Case& c, int* shown = nullptr, double* wholeMs = nullptr) {
    return bench::firstPageMs(
        QStringLiteral("WOPERACIONES"),
        [&] {
            qint16 form = 0, year = c.year, month = c.month, sequence = 0;
            QString agent = c.agent;
            WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);
        },
        shown, QString(), wholeMs);
}

// The plain version: the case's deeds read by the same index range into the work table;
// the rows copied.
int plainRead(bench::Plain& p, bench::PlainWorkTable& work, const Case& c) {
    const QByteArray agent = c.agent.toUtf8();
    sqlite3_stmt* st = p(kPlainList);
    sqlite3_bind_text(st, 1, agent.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, c.year);
    sqlite3_bind_int(st, 3, c.month);
    sqlite3_bind_int(st, 4, 0);
    return work.load(st);
}

// The plain read of the case, timed, then checked: every deed of the declaration copied.
bench::TimedRun checkedPlainRead(bench::Plain& p, bench::PlainWorkTable& work, const Case& c) {
    return [&p, &work, &c] {
        int copied = 0;
        const double ms = bench::timeMs([&] { copied = plainRead(p, work, c); });
        bench::require(copied == c.deeds, QStringLiteral("%1: plain read %2 deeds").arg(c.what).arg(copied));
        return ms;
    };
}

bench::Figures measure(bench::DataFolder& data, bench::PlainWorkTable& work, const Case& c) {
    bench::Plain p(data.plain());
    int shown = 0;
    std::vector<double> whole;
    const bench::Figures f = bench::pairedTimed(
        c.what + QStringLiteral(", first page"),
        [&] {
            double wholeMs = 0;
            const double ms = openList(c, &shown, &wholeMs);
            whole.push_back(wholeMs);
            bench::require(shown == c.deeds,
                           QStringLiteral("%1: the panel shows %2 deeds").arg(c.what).arg(shown));
            return ms;
        },
        checkedPlainRead(p, work, c));
    const double wholeMs = bench::median(whole);
    bench::note(QStringLiteral("  every deed loaded, totals shown: %1 ms, %2x the plain read")
                    .arg(wholeMs, 0, 'f', 3)
                    .arg(f.plainMs > 0 ? wholeMs / f.plainMs : 0, 0, 'f', 2));
    return {wholeMs, f.plainMs};
}

// The same month's list reloaded in the open panel, as F5 reloads it, to its first page
// painted, beside the same plain read: what the list costs without building its panel.
bench::Figures reloadInOpenPanel(bench::DataFolder& data, bench::PlainWorkTable& work, const Case& c) {
    bench::Plain p(data.plain());
    bench::Figures f;
    bool done = false;
    QObject context; // the timer ends with this call
    QTimer::singleShot(0, &context, [&] {
        QzPanel* panel = QzPanel::loadedPanel(QStringLiteral("WOPERACIONES"));
        auto* grid = panel ? panel->findChild<WorkGrid*>() : nullptr;
        bench::require(grid != nullptr, QStringLiteral("the panel WOPERACIONES did not open"));
        f = bench::pairedTimed(
            c.what + QStringLiteral(", reloaded (F5)"),
            [&] {
                QElapsedTimer t;
                t.start();
                QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
                QApplication::sendEvent(grid, &f5);
                QCoreApplication::sendPostedEvents(grid->window(), QEvent::UpdateRequest);
                const double ms = double(t.nsecsElapsed()) / 1e6;
                // Then, untimed, the list to its last deed, which must be the declaration's.
                while (grid->list() && grid->list()->loadsTheRest() && !grid->list()->endOfBase())
                    QCoreApplication::processEvents();
                const int rows = grid->list() ? int(grid->list()->rowCount()) : -1;
                bench::require(
                    rows == c.deeds,
                    QStringLiteral("%1: reloaded, the panel shows %2 deeds").arg(c.what).arg(rows));
                return ms;
            },
            checkedPlainRead(p, work, c));
        panel->unloadWithoutQuestion(CloseReason::User);
        done = true;
    });
    qint16 form = 0, year = c.year, month = c.month, sequence = 0;
    QString agentName = c.agent;
    WOPERACIONES::QZObjDsp(form, agentName, year, month, sequence);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::start(argc, argv, "Deed list WOPERACIONES to its first page shown, beside libsqlite3 alone");
    // The list reads its declaration's due date as in the program.
    declarations::installDeedListReads();
    bench::DataFolder data;
    data.exec("BEGIN");
    for (const char* agent : {"S-0001", "S-0002", "S-0003"})
        addAgent(data, agent);
    fillDeclaration(data, "S-0001", 1, 50000, 2023, 5);
    fillDeclaration(data, "S-0002", 1, 1000, 2023, 5);
    for (int m = 0; m < 60; ++m)
        fillDeclaration(data, "S-0003", 1 + 1000 * m, 1000, 2019 + m / 12, 1 + m % 12);
    data.exec("COMMIT");

    bench::PlainWorkTable work(kColumns);
    measure(data, work,
            {QStringLiteral("declaration of 50,000 deeds"), QStringLiteral("S-0001"), 2023, 5, 50000});
    const bench::Figures alone = measure(
        data, work,
        {QStringLiteral("month of 1,000 deeds, 1,000 in all"), QStringLiteral("S-0002"), 2023, 5, 1000});
    const bench::Figures history = measure(
        data, work,
        {QStringLiteral("month of 1,000 deeds, 60,000 in all"), QStringLiteral("S-0003"), 2023, 5, 1000});
    bench::note(QStringLiteral("the month with 60,000 deeds of history / with 1,000: %1x")
                    .arg(alone.programMs > 0 ? history.programMs / alone.programMs : 0, 0, 'f', 2));
    reloadInOpenPanel(
        data, work,
        {QStringLiteral("month of 1,000 deeds, 60,000 in all"), QStringLiteral("S-0003"), 2023, 5, 1000});
    // What the panel costs of itself (its controls, combos and grid), with no deed to list.
    std::vector<double> empty;
    for (int i = 0; i < bench::pairCount(); ++i) {
        int shown = -1;
        empty.push_back(openList({QString(), QStringLiteral("S-0002"), 2023, 6, 0}, &shown));
        bench::require(shown == 0, QStringLiteral("the panel without deeds shows %1").arg(shown));
    }
    bench::note(QStringLiteral("the panel on a declaration without deeds: %1 ms (median)")
                    .arg(bench::median(empty), 0, 'f', 1));
    return bench::finish();
}
