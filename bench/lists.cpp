// The lists of agents (WAGENTES), taxpayers (WPADRON), an agent's declarations
// (WDECLARACIONMENSUAL) and the catalogue (WCONSULTANOMENCLADOR), each of 10,000 rows,
// opened offscreen and timed to their first page shown; beside each, libsqlite3 alone
// reading the same rows by the same index, writing them into a work table kept as the
// lists keep theirs and reading its first page back.
//
//   build-rel/bench/bench_lists [-n pairs]

#include "agents/panels/wagentes.h"
#include "agents/panels/wpadron.h"
#include "catalogue/catalogue_entry.h"
#include "catalogue/panels/wconsultanomenclador.h"
#include "declarations/panels/wdeclaracionmensual.h"
#include "harness/harness.h"

#include <QApplication>
#include <sqlite3.h>

#include <vector>

namespace {

constexpr int kRows = 10000;

// Each list on a data folder of its own: the agent of the declarations list and the 10,000
// rows of the list's table (agents: 10,000 agents).
const char* const kAgentRow = "INSERT INTO MAESTRO (MaeAgente, MaeNombre) VALUES ('S-00001', 'ESCRIBANO')";
// Every field of a row filled, as a notary fills the forms.
const char* const kAgents =
    "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO MAESTRO (MaeAgente, MaeCuit, MaeGrupo, MaeNombre, MaeTit_ads, MaeNroReg, MaeLet, MaeRec, "
    "MaeReg, MaeCalle, MaePuerta, MaePiso, MaeDpto, MaeOfic, MaeTel, MaeMail, LocCod, MaeFecIni, MaeTipo, "
    "MaeTNom, MaeTCuit, MaeTAgente, MaeDia, MaeBolPago, MaeConsAno, MaeConsNro, MaeEscAno, MaeEscNro, "
    "MAEESCBNRO, MAEESCBANO) "
    "SELECT printf('S-%05d', i), (20100000000 + i) * 10000, 'GRUPO 1', "
    "'ESCRIBANO DE REGISTRO NUMERO ' || (10000 - i), CASE WHEN i % 3 = 0 THEN 'A' ELSE 'T' END, i % 900, "
    "'A', 1, 1000 + i, 'AVENIDA PELLEGRINI', 1200 + i % 800, '3', 'B', '12', '0341-4401234', "
    "'escribania' || i || '@correo.com.ar', 1, '2001-03-01', 'T', 'ESCRIBANA ADSCRIPTA DEL REGISTRO', "
    "(27200000000 + i) * 10000, printf('S-%05d', 10000 + i), 8, 1, 2023, 150 + i % 50, 2023, 400 + i % 90, "
    "20, 2023 FROM n";
const char* const kTaxpayers =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO PADRON (PadronNro, MaeAgente, PadronNomCont, PadronTipo, PadronCuitCont, PadronCalleCont, "
    "PadronPuertaCont, PadronPisoCont, PadronDptoCont, PadronOficCont, PadronLocCod) "
    "SELECT i, 'S-00001', 'CONTRIBUYENTE ' || ((i * 7919) % 10007), 1 + i % 3, (20200000000 + i) * 10000, "
    "'BOULEVARD OROÑO', 100 + i % 3000, '1', 'A', '', 1 FROM n";
// One agent's declarations: three a month (the first and two rectifying ones).
const char* const kDeclarations =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 10000) "
    "INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecPeriodo, DecPeriNro, DecFecVenc, "
    "DecPresentada, DecTotalPercibido, DecMontoDepositar, DecCantEsc, DecEscNroP, DecEscNroU) "
    "SELECT 'S-00001', 1800 + i / 36, 1 + (i / 3) % 12, i % 3, "
    "printf('%04d/%02d-%d', 1800 + i / 36, 1 + (i / 3) % 12, i % 3), 0, '2000-01-10', i % 2, "
    "1000000 * i, 1000000 * i, 400, 1, 400 FROM n";
const char* const kCatalogue =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO OPERA (OperaNro, OperaConcepto, OperaDescrip, OperaNorma1, OperaNorma2, OperaCalculo, "
    "OperaBaseImp, OperaTipo, OperaAlic, OperaMinimo, OperaImpFijo, OPERAALIC2023, OPERAMIN2023, "
    "OPERAINMUE) "
    "SELECT i, 'OPERACION ' || ((i * 7919) % 10007), 'TRANSMISION DE DOMINIO A TITULO ONEROSO ' || i, "
    "'LEY IMPOSITIVA ART. ' || (i % 97), 'CODIGO FISCAL ART. ' || (i % 89), "
    "'VALOR MAYOR ENTRE PRECIO Y VALUACION FISCAL POR LA ALICUOTA DEL AÑO', 1000000, 1 + i % 3, 120, "
    "150000, 0, 120, 150000, i % 2 FROM n";

QByteArray catalogueSelect(QByteArray& kinds) {
    QByteArray sql = "SELECT ";
    for (const catalogue::FieldInfo& f : catalogue::fields()) {
        sql += (kinds.isEmpty() ? "" : ", ") + f.name.toUtf8();
        kinds += f.width > 0 ? 't' : 'i';
    }
    return sql + " FROM OPERA ORDER BY OperaConcepto";
}

struct List {
    QString what;
    QString panel;
    const char* rows; // the SQL that fills the list's table
    std::function<void()> open;
    QByteArray kinds; // of the plain work table
    QByteArray select;
    QByteArray agent = {}; // bound as ?1 when given
};

void measure(const List& l) {
    bench::DataFolder data;
    data.exec(kAgentRow);
    // What the panel costs of itself (its controls, combos and grid), with no row to list.
    std::vector<double> empty;
    int emptyShown = -1;
    for (int i = 0; i < bench::pairCount(); ++i)
        empty.push_back(bench::firstPageMs(l.panel, l.open, &emptyShown));
    data.exec("BEGIN");
    data.exec(l.rows);
    const int added = sqlite3_changes(data.plain());
    data.exec("COMMIT");
    // Without rows: the agent's row alone in the agents list.
    bench::require(emptyShown == kRows - added,
                   QStringLiteral("%1 without rows shows %2").arg(l.what).arg(emptyShown));
    bench::Plain p(data.plain());
    bench::PlainWorkTable work(l.kinds.constData());
    int shown = 0, copied = 0;
    bench::pairedTimed(
        l.what,
        [&] {
            const double ms = bench::firstPageMs(l.panel, l.open, &shown);
            bench::require(shown == kRows, QStringLiteral("%1 shows %2 rows").arg(l.what).arg(shown));
            return ms;
        },
        bench::checkedRun(
            [&] {
                sqlite3_stmt* st = p(l.select.constData());
                if (!l.agent.isEmpty()) sqlite3_bind_text(st, 1, l.agent.constData(), -1, SQLITE_STATIC);
                copied = work.load(st);
            },
            [&] {
                bench::require(copied == kRows,
                               QStringLiteral("%1: plain read %2 rows").arg(l.what).arg(copied));
            }));
    bench::note(
        QStringLiteral("  the panel without rows: %1 ms (median)").arg(bench::median(empty), 0, 'f', 1));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::start(argc, argv, "Lists of 10,000 rows to their first page shown, beside libsqlite3 alone");
    QByteArray catalogueKinds;
    const QByteArray catalogue = catalogueSelect(catalogueKinds);
    const List lists[] = {
        {QStringLiteral("agents (WAGENTES)"), QStringLiteral("WAGENTES"), kAgents,
         [] { WAGENTES::QZObjDsp(); }, "ttit",
         "SELECT MaeAgente, MaeNombre, MaeCuit, MaeTit_ads FROM MAESTRO ORDER BY MaeAgente"},
        {QStringLiteral("taxpayers (WPADRON)"), QStringLiteral("WPADRON"), kTaxpayers,
         [] {
             qint16 number = 0, option = 0;
             WPADRON::QZObjDsp(number, option);
         },
         "itii",
         "SELECT PadronNro, PadronNomCont, PadronCuitCont, PadronTipo FROM PADRON ORDER BY PadronNomCont"},
        {QStringLiteral("declarations of an agent (WDECLARACIONMENSUAL)"),
         QStringLiteral("WDECLARACIONMENSUAL"), kDeclarations,
         [] {
             qint16 form = 0;
             QString agent = QStringLiteral("S-00001");
             WDECLARACIONMENSUAL::QZObjDsp(form, agent);
         },
         "tiiiiiiiiiiiiiiiii",
         "SELECT MaeAgente, DecAno, DecMes, DecSec, DecPresentada, DecTotalPercibido, DecPagosAdelan, "
         "DecMontoPagado, DecMontoDepositar, DecCantEsc, DecCantEscAnu, DecConsEmitidas, DecConsAnuladas, "
         "DecCantPagosAdelan, DecEscNroP, DecEscNroU, DecNroConsP, DecNroConsU FROM DECLARA WHERE MaeAgente "
         "= ?1 "
         "ORDER BY DecAno, DecMes, DecSec",
         "S-00001"},
        {QStringLiteral("catalogue (WCONSULTANOMENCLADOR)"), QStringLiteral("WCONSULTANOMENCLADOR"),
         kCatalogue,
         [] {
             qint16 option = 1, code = 0;
             WCONSULTANOMENCLADOR::QZObjDsp(option, code);
         },
         catalogueKinds, catalogue},
    };
    for (const List& l : lists)
        measure(l);
    return bench::finish();
}
