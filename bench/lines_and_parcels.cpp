// Operation line and parcel figures on a register of 5000 deeds (4 lines each,
// a parcel block of 3 lines on every fifth deed): storing and deleting lines,
// storing parcel lines, loading and saving a parcel list of 150 lines, and the
// confirmation of a deed's blocks, one call at a time as the panels make them.

#include "core/messages.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "operations/operation_lines.h"
#include "parcels/parcel_list.h"
#include "parcels/parcel_store.h"
#include "perceptions/line_deletion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const QString kAgent = QStringLiteral("S-0001");

DeedKey deed(int number) {
    return DeedKey::inTableOrder(kAgent, "A", number, 2023, 0, 0);
}

void setKey(db::Cursor& c, int number) {
    c.set("MaeAgente", kAgent);
    c.set("PCabEsPro", "A");
    c.set("PCabEsNro", number);
    c.set("PCabEsAno", 2023);
    c.set("PCabEsBis", 0);
    c.set("PCabEsSec", 0);
}

void fill(db::Database& d, int deeds) {
    db::Transaction tx(d);
    db::Cursor opera(d, "OPERA", "IOPERA");
    opera.addNew();
    opera.set("OperaNro", 13);
    opera.set("OperaInmue", 1);
    opera.update();
    db::Cursor l(d, "PERDETA", "IPERDETA");
    db::Cursor b(d, "PERPADRON", "IPERPADRON");
    db::Cursor p(d, "PERPADRON1", "IPERPADRON11");
    for (int n = 1; n <= deeds; ++n) {
        for (int line = 1; line <= 4; ++line) {
            l.addNew();
            setKey(l, n);
            l.set("PDetNro", line);
            l.set("PDetOperaNro", 13);
            l.update();
        }
        if (n % 5 != 0) continue;
        b.addNew();
        setKey(b, n);
        b.set("PPadNro", 1);
        b.set("PPadOperaNro", 13);
        b.update();
        for (int line = 1; line <= 3; ++line) {
            p.addNew();
            setKey(p, n);
            p.set("PPadNro", 1);
            p.set("PPadLin", line);
            p.set("PPadImporte", Money::fromInt(1000));
            p.update();
        }
    }
    tx.commit();
}

void report(const char* what, int calls, const std::function<void(int)>& call) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i)
        call(i);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("%-44s %6d calls  %9.3f ms/call\n", what, calls, ms / calls);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Msg::Scripted quiet;
    QTemporaryDir dir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    if (!d) {
        std::printf("no database: %s\n", qPrintable(message));
        return 0;
    }
    db::setAppDb(d.get());
    fill(*d, 5000);
    std::printf("register: 5000 deeds, 20000 lines, 1000 parcel blocks\n");

    operation_model::OperationLine line;
    line.PDetOperaNro = 13;
    line.PDetImpSel = Money::fromInt(100);
    report("PGRABADETALLE_MOD (store a line)", 200, [&](int i) {
        line.deed = deed(1 + i);
        PGRABADETALLE_MOD::Execute(line);
    });
    report("PTRAEPERCEDETA_MOD (read a line)", 200, [&](int i) {
        operation_model::OperationLine read;
        PTRAEPERCEDETA_MOD::Execute(deed(1 + i), 2, read);
    });
    report("PELIMINADETALLE_MOD (line with parcels)", 200,
           [&](int i) { PELIMINADETALLE_MOD::Execute(deed(5 * (i + 1)), 1); });

    parcels::ParcelLine parcel;
    parcel.amount = Money::fromInt(10);
    const DeedKey big = deed(6001);
    qint16 block = 0;
    report("PGRABADATOSPADRON_MOD (150 lines, one block)", 150, [&](int) {
        qint16 lineNumber = 0;
        PGRABADATOSPADRON_MOD::Execute(big, block, lineNumber, parcel, 13);
    });
    report("parcels::loadList (150 lines)", 50, [&](int) { parcels::loadList(big, 13); });
    report("ParcelEntry::save (150 lines)", 50, [&](int) {
        Money total;
        parcels::ParcelEntry(big, 13, Money(), Money()).save(total);
    });
    report("PGRABAINMUE_MOD confirm (mode 1)", 200,
           [&](int i) { PGRABAINMUE_MOD::Execute(deed(5 * (i + 201)), 0, 13, Money(), 1); });

    db::setAppDb(nullptr);
    return 0;
}
