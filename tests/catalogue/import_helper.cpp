// A second process for the import tests: imports a catalogue file into a database and,
// once `rows` rows are written, says "halfway" on its output and waits to be killed.
//
//   catalogue_import_helper <database> <file> <rows>

#include "catalogue/catalogue_import.h"
#include "data/app_database.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    db::Database d;
    if (!d.open(args[1])) return 2;
    // A small page cache, so the rows written reach the file before the commit.
    d.exec(QStringLiteral("PRAGMA cache_size = 20"));
    db::setAppDb(&d);
    const int stopAt = args[3].toInt();
    catalogue::importCatalogueFile(args[2], [stopAt](int written, int) {
        if (written != stopAt) return;
        std::puts("halfway");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    });
    return 3; // never reached when the test kills it
}
