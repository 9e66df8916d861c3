// Operation line and parcel figures on a register of 5000 deeds (4 lines each,
// a parcel block of 3 lines on every fifth deed): storing and deleting lines,
// storing parcel lines, loading and saving a parcel list of 150 lines, and the
// confirmation of a deed's blocks, one call at a time as the panels make them: the median of
// one call, each call checked; a call that writes follows the last by a pause
// (bench::betweenCalls).
//
//   build/bench/bench_lines_and_parcels [-n calls]

#include "core/messages.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/transaction.h"
#include "harness/harness.h"
#include "operations/operation_lines.h"
#include "parcels/parcel_list.h"
#include "parcels/parcel_store.h"
#include "perceptions/line_deletion.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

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

// Prints the median of `calls` calls of `call`, each checked by the call itself; a call that
// `writes` follows the last by a pause (bench::betweenCalls).
void report(const char* what, int calls, bool writes, const std::function<void(int)>& call) {
    std::vector<double> ms;
    if (writes) {
        ms = bench::pacedCalls(calls, call);
    } else {
        for (int i = 0; i < calls; ++i)
            ms.push_back(bench::timeMs([&] { call(i); }));
    }
    std::printf("%-44s %6d calls  %9.3f ms a call\n", what, calls, bench::median(ms));
}

void require(const DeedWriteState& state, const char* what) {
    bench::require(state.ok(), QStringLiteral("%1: %2").arg(QLatin1String(what), state.text));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The deletions take deeds 5, 10, ... and the confirmations the fifth deeds after them.
    const int calls =
        bench::countOption(argc, argv, 200, 1, "bench_lines_and_parcels [-n calls, at most 500]");
    bench::require(calls <= 500, QStringLiteral("-n: at most 500 calls (the register holds 5,000 deeds)"));
    Msg::Scripted quiet;
    bench::TempFolder dir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    bench::require(d != nullptr, message);
    db::setAppDb(d.get());
    const auto count = [&](const QString& sql) { return d->scalar(sql).toInt(); };
    fill(*d, 5000);
    bench::require(count(QStringLiteral("SELECT count(*) FROM PERDETA")) == 20000 &&
                       count(QStringLiteral("SELECT count(*) FROM PERPADRON1")) == 3000,
                   QStringLiteral("the register was not stored"));
    std::printf("register: 5000 deeds, 20000 lines, 1000 parcel blocks; medians of one call, each checked\n");

    operation_model::OperationLine line;
    line.PDetOperaNro = 13;
    line.PDetImpSel = Money::fromInt(100);
    report("PGRABADETALLE_MOD (store a line)", calls, true, [&](int i) {
        line.deed = deed(1 + i);
        qint32 number = 0;
        require(PGRABADETALLE_MOD::Execute(line, number), "store a line");
        bench::require(number == 5, QStringLiteral("the line stored took number %1").arg(number));
    });
    report("PTRAEPERCEDETA_MOD (read a line)", calls, false, [&](int i) {
        operation_model::OperationLine read;
        bench::require(PTRAEPERCEDETA_MOD::Execute(deed(1 + i), 2, read),
                       QStringLiteral("a line was not read"));
    });
    report("PELIMINADETALLE_MOD (line with parcels)", calls, true,
           [&](int i) { require(PELIMINADETALLE_MOD::Execute(deed(5 * (i + 1)), 1), "delete a line"); });
    bench::require(count(QStringLiteral("SELECT count(*) FROM PERDETA")) == 20000,
                   QStringLiteral("the lines stored and deleted do not add up"));

    parcels::ParcelLine parcel;
    parcel.amount = Money::fromInt(10);
    const DeedKey big = deed(6001);
    qint16 block = 0;
    report("PGRABADATOSPADRON_MOD (150 lines, one block)", 150, true, [&](int i) {
        qint16 lineNumber = 0;
        require(PGRABADATOSPADRON_MOD::Execute(big, block, lineNumber, parcel, 13), "store a parcel line");
        bench::require(lineNumber == i + 1, QStringLiteral("the parcel line took number %1").arg(lineNumber));
    });
    report("parcels::loadList (150 lines)", calls, false, [&](int) {
        const std::optional<parcels::ParcelList> list = parcels::loadList(big, 13);
        bench::require(list && list->rows.size() == 150,
                       QStringLiteral("the parcel list was not read whole"));
    });
    report("ParcelEntry::save (150 lines)", calls, true, [&](int) {
        Money total;
        require(parcels::ParcelEntry(big, 13, Money(), Money()).save(total), "save the parcel list");
        bench::require(total == Money::fromInt(1500),
                       QStringLiteral("the parcel total is %1").arg(total.toString()));
    });
    report("PGRABAINMUE_MOD confirm (mode 1)", calls, true, [&](int i) {
        require(PGRABAINMUE_MOD::Execute(deed(5 * (calls + 1 + i)), 0, 13, Money(), 1), "confirm the blocks");
    });
    bench::require(count(QStringLiteral("SELECT count(*) FROM PERPADRON WHERE PPadConfir = 'S'")) == calls,
                   QStringLiteral("the confirmations did not mark every block"));

    db::setAppDb(nullptr);
    return 0;
}
