// Deed register figures on a register of 5000 deeds (4 lines each, a certificate
// each, parcel blocks on every fifth deed): numbering, numbered inserts, saves,
// annul and re-activate, and deletions, one call at a time as the panels make them.
//
// Beside each figure the same work done with plain prepared statements (the SQLite C
// interface, each statement prepared once) in the same run, and the ratio of the two:
// the price of the table cursors and the data layer over the bare engine.

#include "data/app_database.h"
#include "data/cursor.h"
#include "deeds/deed_annulment.h"
#include "deeds/deed_deletion.h"
#include "deeds/deed_header.h"
#include "deeds/deed_numbering.h"
#include "framework/base/clock.h"
#include "framework/base/messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace {

const QString kAgent = QStringLiteral("S-0001");
constexpr int kDeeds = 5000;
constexpr int kCalls = 200;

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

// --- the same work on the bare engine ------------------------------------------------

// Statements prepared once per SQL text, reset after each use.
class Plain {
public:
    explicit Plain(sqlite3* h) : h_(h) {}
    ~Plain() {
        for (auto& [sql, st] : stmts_)
            sqlite3_finalize(st);
    }
    // Runs `sql` with the deed key of `number` as ?1..?6 and `extra` from ?7 on; the
    // first column of the first row (0 without one).
    qint64 run(const char* sql, int number, std::initializer_list<qint64> extra = {},
               const char* text = nullptr) {
        sqlite3_stmt*& st = stmts_[sql];
        if (!st) sqlite3_prepare_v2(h_, sql, -1, &st, nullptr);
        int i = 1;
        if (number >= 0) {
            sqlite3_bind_text(st, i++, "S-0001", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, i++, "A", -1, SQLITE_STATIC);
            sqlite3_bind_int64(st, i++, number);
            sqlite3_bind_int64(st, i++, 2023);
            sqlite3_bind_int64(st, i++, 0);
            sqlite3_bind_int64(st, i++, 0);
        }
        for (qint64 v : extra)
            sqlite3_bind_int64(st, i++, v);
        if (text) sqlite3_bind_text(st, i++, text, -1, SQLITE_STATIC);
        qint64 out = 0;
        if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
        return out;
    }
    void exec(const char* sql) { run(sql, -1); }

private:
    sqlite3* h_;
    std::map<std::string, sqlite3_stmt*> stmts_;
};

#define KEY_COLS "MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC"
#define KEY_COND                                                                                             \
    "MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND "        \
    "PCABESSEC = ?6"

void plainFill(Plain& p, int deeds) {
    p.exec("BEGIN IMMEDIATE");
    for (int n = 1; n <= deeds; ++n) {
        p.run("INSERT INTO PERCABE (" KEY_COLS ", DecAno, DecMes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", n,
              {2023, 5});
        for (int line = 1; line <= 4; ++line)
            p.run("INSERT INTO PERDETA (" KEY_COLS ", PDetNro) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", n,
                  {line});
        p.run("INSERT INTO CONSTANCIA (" KEY_COLS
              ", ConstaAno, ConstaNro) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
              "?8)",
              n, {2023, n});
        if (n % 5 != 0) continue;
        p.run("INSERT INTO PERPADRON (" KEY_COLS ", PPadNro) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", n, {1});
        for (int line = 1; line <= 3; ++line)
            p.run("INSERT INTO PERPADRON1 (" KEY_COLS
                  ", PPadNro, PPadLin) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                  "?8)",
                  n, {1, line});
    }
    p.exec("COMMIT");
}

qint64 plainNextNumber(Plain& p) {
    p.run("SELECT MaeEscAno, MaeEscNro FROM MAESTRO WHERE MaeAgente = 'S-0001'", -1);
    return p.run("SELECT PCabEsNro FROM PERCABE WHERE MaeAgente = 'S-0001' AND PCabEsPro = 'A' AND "
                 "PCabEsAno = 2023 ORDER BY PCabEsNro DESC LIMIT 1",
                 -1) +
           1;
}

void plainNumberedInsert(Plain& p) {
    p.exec("BEGIN IMMEDIATE");
    const qint64 n = plainNextNumber(p);
    p.run("INSERT INTO PERCABE (" KEY_COLS
          ", DecAno, DecMes, DecSec) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
          "?9)",
          int(n), {2023, 5, 0});
    p.exec("COMMIT");
}

void plainSave(Plain& p, int number) {
    p.exec("BEGIN IMMEDIATE");
    const qint64 lines = p.run("SELECT COUNT(*) FROM PERDETA WHERE " KEY_COND " AND PDetNro > 0", number);
    p.run("SELECT 1 FROM PADRON WHERE PadronNro = ?1 LIMIT 1", -1, {1}); // the taxpayer is still there
    const qint64 row = p.run("SELECT rowid FROM PERCABE WHERE " KEY_COND, number);
    p.run("UPDATE PERCABE SET PCabMes = ?1, PCabAno = ?2, PCabCantOper = ?3, PCabPadCuit = ?4, PCabPadNro = "
          "?5, "
          "PCabTotalSel = ?6, PCabFecha = '2023-05-10', PCabFecGraba = '2024-03-15', PCabPadNom = ?8 "
          "WHERE rowid = ?7",
          -1, {5, 2023, lines, 0, 1, 100000, row}, "PEREZ");
    p.exec("COMMIT");
}

void plainMarks(Plain& p, int number, int mark, const char* headerMark) {
    p.exec("BEGIN IMMEDIATE");
    p.run("UPDATE PERDETA SET PDetAnula = ?7 WHERE " KEY_COND " AND PDetNro > 0", number, {mark});
    p.run("UPDATE PERCABE SET PCabAnula = ?7 WHERE " KEY_COND, number, {}, headerMark);
    p.run("UPDATE CONSTANCIA SET ConstaAnu = ?7 WHERE " KEY_COND, number, {mark});
    p.exec("COMMIT");
}

void plainDelete(Plain& p, int number) {
    p.exec("BEGIN IMMEDIATE");
    p.run("DELETE FROM PERDETA WHERE " KEY_COND " AND PDetNro > 0", number);
    p.run("DELETE FROM PERCABE WHERE " KEY_COND, number);
    p.run("DELETE FROM PERPADRON1 WHERE " KEY_COND " AND PPadLin > 0 AND PPadNro IN (SELECT PPadNro FROM "
          "PERPADRON WHERE " KEY_COND ")",
          number);
    p.run("DELETE FROM PERPADRON WHERE " KEY_COND, number);
    p.exec("COMMIT");
}

// --- figures --------------------------------------------------------------------------

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

Cost measure(const std::function<void()>& work) {
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    work();
    return {double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu};
}

void report(const char* what, Cost program, Cost plain) {
    std::printf("%-28s %9.1f ms %9.1f ms %6.2fx   %9.1f ms %9.1f ms %6.2fx\n", what, program.wallMs,
                plain.wallMs, program.wallMs / plain.wallMs, program.cpuMs, plain.cpuMs,
                program.cpuMs / plain.cpuMs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Msg::Scripted quiet; // "No tiene Operaciones Grabadas!" is not shown here
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
    QTemporaryDir dir, plainDir;
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    auto other = db::openDataFolder(plainDir.path(), message);
    if (!d || !other) {
        std::printf("cannot open: %s\n", qPrintable(message));
        return 0;
    }
    db::setAppDb(d.get());
    Plain plain(d->handle());
    std::printf("%-28s %12s %12s %7s   %12s %12s %7s\n", "", "program", "plain", "ratio", "program cpu",
                "plain cpu", "ratio");

    {
        Plain fresh(other->handle());
        const Cost ours = measure([&] { fill(*d, kDeeds); });
        const Cost bare = measure([&] { plainFill(fresh, kDeeds); });
        report(qPrintable(QStringLiteral("fill %1 deeds").arg(kDeeds)), ours, bare);
    }

    qint32 number = 0;
    qint64 plainNumber = 0;
    const Cost nextOurs = measure([&] {
        for (int i = 0; i < kCalls; ++i)
            PTRAEULTNROESCRITURA_MOD::nextNumber(kAgent, 2023, "A", number);
    });
    const Cost nextBare = measure([&] {
        for (int i = 0; i < kCalls; ++i)
            plainNumber = plainNextNumber(plain);
    });
    if (number != plainNumber) std::printf("next numbers differ: %d and %lld\n", number, plainNumber);
    report(qPrintable(QStringLiteral("%1 next numbers").arg(kCalls)), nextOurs, nextBare);

    const Cost insertOurs = measure([&] {
        for (int i = 0; i < kCalls; ++i) {
            DeedKey k = deed(0);
            PGRABACABECERA_MOD::ExecuteNumbered(k, 2023, 5, 0);
        }
    });
    const Cost insertBare = measure([&] {
        for (int i = 0; i < kCalls; ++i)
            plainNumberedInsert(plain);
    });
    report(qPrintable(QStringLiteral("%1 numbered inserts").arg(kCalls)), insertOurs, insertBare);

    // The program works on deeds 1..200, the plain statements on 201..400; both name taxpayer 1.
    plain.exec("INSERT INTO PADRON (PadronNro, PadronNomCont) VALUES (1, 'PEREZ')");
    const PACTUALCABECERA_MOD::SaveData data{QzDate::fromYmd(2023, 5, 10), Money(), "PEREZ", 1,
                                             Money::fromInt(10)};
    const Cost saveOurs = measure([&] {
        for (int i = 1; i <= kCalls; ++i)
            PACTUALCABECERA_MOD::Execute(deed(i), data, 0);
    });
    const Cost saveBare = measure([&] {
        for (int i = 1; i <= kCalls; ++i)
            plainSave(plain, kCalls + i);
    });
    report(qPrintable(QStringLiteral("%1 saves").arg(kCalls)), saveOurs, saveBare);

    const Cost annulOurs = measure([&] {
        for (int i = 1; i <= kCalls; ++i) {
            PANULAESCRITURA_MOD::Execute(deed(i));
            PACTIVAESCRITURA_MOD::Execute(deed(i));
        }
    });
    const Cost annulBare = measure([&] {
        for (int i = 1; i <= kCalls; ++i) {
            plainMarks(plain, kCalls + i, 1, "S");
            plainMarks(plain, kCalls + i, 0, "");
        }
    });
    report(qPrintable(QStringLiteral("%1 annul + re-activate").arg(kCalls)), annulOurs, annulBare);

    const Cost deleteOurs = measure([&] {
        for (int i = 1; i <= kCalls; ++i)
            PELIMINAESCRITURA_MOD::Execute(deed(i));
    });
    const Cost deleteBare = measure([&] {
        for (int i = 1; i <= kCalls; ++i)
            plainDelete(plain, kCalls + i);
    });
    report(qPrintable(QStringLiteral("%1 deletions").arg(kCalls)), deleteOurs, deleteBare);
    db::setAppDb(nullptr);
    return 0;
}
