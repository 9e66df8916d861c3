// Deed register figures on a register of 5000 deeds (4 lines each, a certificate
// each, parcel blocks on every fifth deed): numbering, numbered inserts, saves,
// annul and re-activate, and deletions, one call at a time as the panels make them.

#include "data/app_database.h"
#include "data/cursor.h"
#include "deeds/deed_annulment.h"
#include "deeds/deed_deletion.h"
#include "deeds/deed_header.h"
#include "deeds/deed_numbering.h"
#include "framework/base/messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kAgent = QStringLiteral("S-0001");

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
    db::Cursor h(d, "PERCABE", "IPERCABE");
    db::Cursor l(d, "PERDETA", "IPERDETA");
    db::Cursor c(d, "CONSTANCIA", "ICONSTANCIA");
    db::Cursor b(d, "PERPADRON", "IPERPADRON");
    db::Cursor p(d, "PERPADRON1", "IPERPADRON11");
    for (int n = 1; n <= deeds; ++n) {
        h.addNew();
        setKey(h, n);
        h.set("DecAno", 2023);
        h.set("DecMes", 5);
        h.update();
        for (int line = 1; line <= 4; ++line) {
            l.addNew();
            setKey(l, n);
            l.set("PDetNro", line);
            l.update();
        }
        c.addNew();
        setKey(c, n);
        c.set("ConstaAno", 2023);
        c.set("ConstaNro", n);
        c.update();
        if (n % 5 != 0) continue;
        b.addNew();
        setKey(b, n);
        b.set("PPadNro", 1);
        b.update();
        for (int line = 1; line <= 3; ++line) {
            p.addNew();
            setKey(p, n);
            p.set("PPadNro", 1);
            p.set("PPadLin", line);
            p.update();
        }
    }
    tx.commit();
}

DeedKey deed(int number) {
    return DeedKey::inTableOrder(kAgent, "A", number, 2023, 0, 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Msg::Scripted quiet; // "No tiene Operaciones Grabadas!" is not shown here
    QTemporaryDir dir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    if (!d) {
        std::printf("cannot open: %s\n", qPrintable(message));
        return 0;
    }
    db::setAppDb(d.get());
    const int deeds = 5000, calls = 200;
    QElapsedTimer t;
    t.start();
    fill(*d, deeds);
    std::printf("fill %d deeds: %lld ms\n", deeds, qint64(t.restart()));

    qint32 number = 0;
    for (int i = 0; i < calls; ++i)
        PTRAEULTNROESCRITURA_MOD::nextNumber(kAgent, 2023, "A", number);
    std::printf("%d next numbers: %lld ms (next %d)\n", calls, qint64(t.restart()), number);

    for (int i = 0; i < calls; ++i) {
        DeedKey k = deed(0);
        PGRABACABECERA_MOD::ExecuteNumbered(k, 2023, 5, 0);
    }
    std::printf("%d numbered inserts: %lld ms\n", calls, qint64(t.restart()));

    const PACTUALCABECERA_MOD::SaveData data{QzDate::fromYmd(2023, 5, 10), Money(), "PEREZ", 1,
                                             Money::fromInt(10)};
    for (int i = 1; i <= calls; ++i)
        PACTUALCABECERA_MOD::Execute(deed(i), data, 0);
    std::printf("%d saves: %lld ms\n", calls, qint64(t.restart()));

    for (int i = 1; i <= calls; ++i) {
        PANULAESCRITURA_MOD::Execute(deed(i));
        PACTIVAESCRITURA_MOD::Execute(deed(i));
    }
    std::printf("%d annul + re-activate: %lld ms\n", calls, qint64(t.restart()));

    for (int i = 1; i <= calls; ++i)
        PELIMINAESCRITURA_MOD::Execute(deed(i));
    std::printf("%d deletions (parcel blocks by a pass over PERPADRON): %lld ms\n", calls,
                qint64(t.restart()));
    db::setAppDb(nullptr);
    return 0;
}
