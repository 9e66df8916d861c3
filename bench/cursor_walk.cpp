// Table cursor figures: inserting deed lines one by one, walking them by key, and
// keyed lookups, on a database in a temporary folder.

#include "data/app_database.h"
#include "data/cursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    if (!d) {
        std::printf("cannot open: %s\n", qPrintable(message));
        return 0;
    }
    const int rows = 20000;
    QElapsedTimer t;
    t.start();
    {
        db::Transaction tx(*d);
        db::Cursor c(*d, "PERDETA", "IPERDETA");
        for (int i = 0; i < rows; ++i) {
            c.addNew();
            c.set("MaeAgente", "S-0001");
            c.set("PCabEsPro", "A");
            c.set("PCabEsNro", i / 5);
            c.set("PCabEsAno", 2023);
            c.set("PDetNro", i % 5 + 1);
            c.set("PDetImpSel", Money::fromInt(i));
            c.update();
        }
        tx.commit();
    }
    std::printf("insert %d lines (one transaction): %lld ms\n", rows, qint64(t.restart()));
    int n = 0;
    Money total;
    db::Cursor c(*d, "PERDETA", "IPERDETA1");
    for (c.moveFirst(); !c.eof(); c.moveNext()) {
        if (!addInto(total, c.money("PDetImpSel"))) return 1;
        ++n;
    }
    std::printf("walk %d lines by IPERDETA1: %lld ms (total %s)\n", n, qint64(t.restart()),
                qPrintable(total.toString()));
    int found = 0;
    for (int i = 0; i < 2000; ++i)
        found += c.find({"S-0001", "A", i, 2023, 0, 0}) ? 1 : 0;
    std::printf("2000 keyed lookups: %lld ms (%d found)\n", qint64(t.restart()), found);
    return 0;
}
