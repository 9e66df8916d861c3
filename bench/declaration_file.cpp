// The declaration file of a declaration of 5000 deeds and 15000 operation lines (a
// taxpayer on every deed, a parcel block of two lines on every fifth), timed beside a
// plain read of the same rows in the same run. Goal: the whole file within 1 s and
// within twice the plain read. Best of three runs each.

#include "declarations/file/declaration_file.h"
#include "data/app_database.h"
#include "data/database.h"
#include "data/layout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const int kDeeds = 5000;
const int kLinesPerDeed = 3;

// Every row through one statement each, values of every kind filled in.
bool fill(db::Database& d) {
    db::Transaction tx(d);
    const char* const statements[] = {
        "INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeTit_ads, MaeDia, LocCod, MaeCalle) "
        "VALUES ('S-0001', 'ESCRIBANA PÉREZ', 201234568320000, 'T', 8, 1, 'SAN MARTIN')",
        "INSERT INTO LOCALIDAD (LocCod, LocDes, LocPos) VALUES (1, 'ROSARIO', '2000')",
        "INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecFecVenc, DecCantEsc, DecTotalPercibido) "
        "VALUES ('S-0001', 2023, 5, 0, '2023-06-09', 5000, 1500000000000)",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
        "INSERT INTO PADRON (PadronNro, PadronNomCont, PadronTipo, PadronCuitCont, PadronCalleCont, "
        "PadronPuertaCont, PadronLocCod) SELECT i, 'CONTRIBUYENTE ' || i, 1, 207777777700000 + i, 'CORDOBA', "
        "i, 1 "
        "FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, DecAno, "
        "DecMes, "
        "DecSec, PCabFecha, PCabTotalSel, PCabCantOper, PCabAnula, PCabFecGraba, PCabNroCons, PCabAnoCons, "
        "PCabPadNro) SELECT 'S-0001', 'A', i, 2023, 0, 0, 2023, 5, 0, '2023-05-10', 3000000, 3, '', "
        "'2023-05-11', i, 2023, 1 + i % 100 FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15000) "
        "INSERT INTO PERDETA (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, PDetNro, "
        "PDetOperaNro, PDetOperaDesc, PDETOPERACALC, PDetTipo, PDetAlic, PDetProvin, PDetFecInst, "
        "PDetFecVen, "
        "PDetBImp, PDetImpCalc, PDetImpSel, PDetPercibe, PDetObs) "
        "SELECT 'S-0001', 'A', 1 + (i - 1) / 3, 2023, 0, 0, 1 + (i - 1) % 3, 100 + (i - 1) % 3, "
        "'COMPRAVENTA DE INMUEBLES', ' ', 1, 12000, 'S', '2023-05-10', '2023-05-25', 1000000000, 10000000, "
        "10000000, 'S', 'SIN OBSERVACIONES' FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 5 UNION ALL SELECT i + 5 FROM n WHERE i < 5000) "
        "INSERT INTO PERPADRON (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC, "
        "PPADOPERANRO, PPADTOTAL) SELECT 1, 'S-0001', 'A', i, 2023, 0, 0, 100, 1000000000 FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 5 UNION ALL SELECT i + 5 FROM n WHERE i < 5000), l(j) AS (VALUES "
        "(1), (2)) "
        "INSERT INTO PERPADRON1 (PPADNRO, MAEAGENTE, PCABESPRO, PCABESNRO, PCABESANO, PCABESBIS, PCABESSEC, "
        "PPADLIN, PPADCERT, PPADFECREG, PPADPADLET, PPADPADREG, PPADPADPAD, PPADTINMUE, PPADVALFIS, "
        "PPADIMPORTE) "
        "SELECT 1, 'S-0001', 'A', i, 2023, 0, 0, j, 1000 + i, '2023-04-03', 'A', 1, 100000 + i, 'U', "
        "500000000, 500000000 FROM n, l",
    };
    for (const char* sql : statements)
        if (!d.exec(QString::fromUtf8(sql))) {
            std::printf("fill failed: %s\n", qPrintable(d.lastError().text));
            return false;
        }
    return tx.commit();
}

// Every column of the declaration's deeds, their lines, blocks and parcel lines, each
// read as what it holds (texts and dates as text, numbers as whole numbers); the rows
// reached the way the file reaches them.
qint64 plainRead(db::Database& d) {
    const QString deeds =
        QStringLiteral(" FROM PERCABE c%1 WHERE c.MaeAgente = 'S-0001' AND c.DecAno = 2023 AND "
                       "c.DecMes = 5 AND c.DecSec = 0");
    const QString join =
        QStringLiteral("%1 %2 x ON x.MaeAgente = c.MaeAgente AND x.PCabEsPro = c.PCabEsPro AND "
                       "x.PCabEsNro = c.PCabEsNro AND x.PCabEsAno = c.PCabEsAno AND x.PCabEsBis = "
                       "c.PCabEsBis AND x.PCABESSEC = c.PCABESSEC");
    const struct {
        QString table;
        QString sql;
    } queries[] = {
        {"PERCABE", QStringLiteral("SELECT c.*") + deeds.arg(QString())},
        {"PADRON", QStringLiteral("SELECT p.*") +
                       deeds.arg(QStringLiteral(" JOIN PADRON p ON p.PadronNro = c.PCabPadNro"))},
        {"PERDETA", QStringLiteral("SELECT x.*") + deeds.arg(join.arg(" CROSS JOIN", "PERDETA"))},
        {"PERPADRON", QStringLiteral("SELECT x.*") + deeds.arg(join.arg(" JOIN", "PERPADRON")) +
                          QStringLiteral(" ORDER BY x.PPadNro")},
        {"PERPADRON1", QStringLiteral("SELECT x.*") + deeds.arg(join.arg(" JOIN", "PERPADRON1")) +
                           QStringLiteral(" ORDER BY x.PPadNro, x.PPadLin")},
    };
    qint64 values = 0;
    for (const auto& q : queries) {
        db::Statement st(d, q.sql);
        std::vector<bool> isText;
        while (st.next()) {
            if (isText.empty())
                for (int c = 0; c < st.columnCount(); ++c) {
                    const db::FieldDef* f = db::findField(q.table, st.columnName(c));
                    isText.push_back(f && (f->kind == db::FieldKind::Text || f->kind == db::FieldKind::Date));
                }
            for (int c = 0; c < st.columnCount(); ++c)
                values += isText[c] ? st.text(c).size() : st.int64(c) != 0;
        }
    }
    return values;
}

qint64 bestOf(int runs, const std::function<void()>& work) {
    qint64 best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        const qint64 ns = t.nsecsElapsed();
        best = best < 0 ? ns : std::min(best, ns);
    }
    return best / 1000000;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir out;
    if (qEnvironmentVariableIsSet("BENCH_KEEP")) { // keeps the database for a look at the query plans
        dir.setAutoRemove(false);
        std::printf("data folder: %s\n", qPrintable(dir.path()));
    }
    QString message;
    auto d = db::openDataFolder(dir.path(), message);
    if (!d || !fill(*d)) {
        std::printf("cannot prepare the data: %s\n", qPrintable(message));
        return 0;
    }
    db::setAppDb(d.get());

    qint64 values = 0;
    const qint64 read = bestOf(3, [&] { values = plainRead(*d); });
    PGENERAARCHIVO_MOD::Preparation prepared;
    const qint64 prepare = bestOf(
        3, [&] { prepared = PGENERAARCHIVO_MOD::Prepare("S-0001", 2023, 5, 0, Money::fromInt(1000)); });
    PGENERAARCHIVO_MOD::Writing written;
    const qint64 write = bestOf(3, [&] { written = PGENERAARCHIVO_MOD::Write(prepared, out.path()); });
    const qint64 whole = bestOf(3, [&] {
        const auto p = PGENERAARCHIVO_MOD::Prepare("S-0001", 2023, 5, 0, Money::fromInt(1000));
        PGENERAARCHIVO_MOD::Write(p, out.path());
    });

    std::printf("declaration of %d deeds, %d operation lines\n", kDeeds, kDeeds * kLinesPerDeed);
    std::printf("plain read of the rows (checksum %lld): %lld ms\n", values, read);
    std::printf("prepare (read, build, store %zu lines in ARCHIVO): %lld ms\n", prepared.lines.size(),
                prepare);
    std::printf("write (read ARCHIVO back, encode, write %lld bytes): %lld ms%s\n",
                qint64(QFileInfo(written.path).size()), write, written.ok ? "" : " FAILED");
    std::printf("whole file: %lld ms, %.1f x the plain read (goal: 1000 ms and 2 x)\n", whole,
                read > 0 ? double(whole) / double(read) : 0.0);
    db::setAppDb(nullptr);
    return 0;
}
