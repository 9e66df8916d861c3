// Declaration figures on an agent with 24 months of 400 deeds each (3 lines and a
// certificate each): the recomputation of one month's totals, the list of the agent's
// declarations, and the rectifying copy of a month with its lines. Each figure is the median
// of one call, each call checked; a call that writes follows the last by a pause
// (bench::betweenCalls).
//
//   build/bench/bench_declarations [-n calls]

#include "core/messages.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/transaction.h"
#include "declarations/declaration_creation.h"
#include "declarations/declaration_list.h"
#include "declarations/declaration_totals.h"
#include "harness/harness.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QString kAgent = QStringLiteral("S-0001");

void setKey(db::Cursor& c, int number, int year) {
    c.set("MaeAgente", kAgent);
    c.set("PCabEsPro", number % 3 == 0 ? "B" : "A");
    c.set("PCabEsNro", number);
    c.set("PCabEsAno", year);
    c.set("PCabEsBis", 0);
    c.set("PCabEsSec", 0);
}

void fill(db::Database& d, int months, int deedsPerMonth) {
    db::Transaction tx(d);
    db::Cursor dec(d, "DECLARA", "IDECLARA");
    db::Cursor h(d, "PERCABE", "IPERCABE");
    db::Cursor l(d, "PERDETA", "IPERDETA");
    db::Cursor c(d, "CONSTANCIA", "ICONSTANCIA");
    int number = 0;
    for (int m = 0; m < months; ++m) {
        const int year = 2022 + m / 12, month = m % 12 + 1;
        dec.addNew();
        dec.set("MaeAgente", kAgent);
        dec.set("DecAno", year);
        dec.set("DecMes", month);
        dec.set("DecSec", 0);
        dec.update();
        for (int i = 0; i < deedsPerMonth; ++i) {
            ++number;
            h.addNew();
            setKey(h, number, year);
            h.set("DecAno", year);
            h.set("DecMes", month);
            h.set("DecSec", 0);
            h.set("PCabTotalSel", Money::fromInt(100));
            h.set("PCabNroCons", number);
            h.set("PCabAnoCons", year);
            h.update();
            for (int line = 1; line <= 3; ++line) {
                l.addNew();
                setKey(l, number, year);
                l.set("PDetNro", line);
                l.update();
            }
            c.addNew();
            setKey(c, number, year);
            c.set("ConstaAno", year);
            c.set("ConstaNro", number);
            c.update();
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int calls = bench::countOption(argc, argv, 50, 1, "bench_declarations [-n calls]");
    Msg::Scripted quiet;
    bench::TempFolder dir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    bench::require(d != nullptr, message);
    db::setAppDb(d.get());
    const auto count = [&](const char* sql) { return d->scalar(QString::fromLatin1(sql)).toInt(); };
    const int months = 24, deeds = 400;
    const double fillMs = bench::timeMs([&] { fill(*d, months, deeds); });
    bench::require(count("SELECT count(*) FROM PERDETA") == months * deeds * 3,
                   QStringLiteral("the deeds were not stored"));
    std::printf("fill %d months of %d deeds: %.0f ms\n", months, deeds, fillMs);
    std::printf("medians of one call; each write call follows the last by 3 ms\n");

    const std::vector<double> totals = bench::pacedCalls(calls, [&](int) {
        const PACTUALDECLARA_MOD::Outcome outcome = PACTUALDECLARA_MOD::Execute({kAgent, 2023, 6, 0});
        bench::require(outcome.state.ok() && outcome.stored && outcome.totals.deeds == deeds,
                       QStringLiteral("the totals were not stored: %1").arg(outcome.state.text));
    });
    std::printf("recomputation of a month of %d deeds (%d calls): %.3f ms\n", deeds, calls,
                bench::median(totals));

    std::vector<double> lists;
    for (int i = 0; i < calls; ++i) {
        std::optional<declaration_list::Listing> listing;
        lists.push_back(bench::timeMs([&] { listing = declaration_list::load({kAgent, false, 0}); }));
        bench::require(listing && int(listing->rows.size()) == months,
                       QStringLiteral("the list of declarations was not read"));
    }
    std::printf("load of the agent's %d declarations (%d calls): %.3f ms\n", months, calls,
                bench::median(lists));

    // A rectifying copy of each month, the last first, up to every month.
    const int copies = std::min(calls, months);
    const std::vector<double> copied = bench::pacedCalls(copies, [&](int i) {
        const int m = months - 1 - i;
        const db::WriteState state =
            PGENERARECTIF_MOD::Execute({kAgent, qint16(2022 + m / 12), qint16(m % 12 + 1), 1}, QzDate());
        bench::require(state.ok(), QStringLiteral("the rectifying copy failed: %1").arg(state.text));
    });
    bench::require(count("SELECT count(*) FROM PERCABE WHERE DecSec = 1") == copies * deeds &&
                       count("SELECT count(*) FROM PERDETA WHERE PCabEsSec = 1") == copies * deeds * 3,
                   QStringLiteral("the rectifying copies did not store every deed and line"));
    std::printf("rectifying copy of %d deeds with %d lines (%d calls): %.3f ms\n", deeds, deeds * 3, copies,
                bench::median(copied));
    db::setAppDb(nullptr);
    return 0;
}
