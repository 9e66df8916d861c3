// Declaration figures on an agent with 24 months of 400 deeds each (3 lines and a
// certificate each): the recomputation of one month's totals, the list of the agent's
// declarations, and the rectifying copy of a month with its lines.

#include "core/messages.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "declarations/declaration_creation.h"
#include "declarations/declaration_list.h"
#include "declarations/declaration_totals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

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
    Msg::Scripted quiet;
    QTemporaryDir dir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    if (!d) {
        std::printf("cannot open: %s\n", qPrintable(message));
        return 0;
    }
    db::setAppDb(d.get());
    const int months = 24, deeds = 400, calls = 50;
    QElapsedTimer t;
    t.start();
    fill(*d, months, deeds);
    std::printf("fill %d months of %d deeds: %lld ms\n", months, deeds, qint64(t.restart()));

    for (int i = 0; i < calls; ++i)
        PACTUALDECLARA_MOD::Execute({kAgent, 2023, 6, 0});
    std::printf("%d recomputations of a month of %d deeds: %lld ms\n", calls, deeds, qint64(t.restart()));

    for (int i = 0; i < calls; ++i)
        declaration_list::load({kAgent, false, 0});
    std::printf("%d loads of the agent's %d declarations: %lld ms\n", calls, months, qint64(t.restart()));

    const db::WriteState copied = PGENERARECTIF_MOD::Execute({kAgent, 2023, 6, 1}, QzDate());
    std::printf("rectifying copy of %d deeds with %d lines: %lld ms (%s)\n", deeds, deeds * 3,
                qint64(t.restart()), copied.ok() ? "done" : qPrintable(copied.text));
    db::setAppDb(nullptr);
    return 0;
}
