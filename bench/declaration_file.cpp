// The declaration file (PGENERAARCHIVO_MOD: Prepare, then Write) of a declaration of 5,000
// deeds and 15,000 operation lines (a taxpayer on every deed, a parcel block of two lines on
// every fifth), beside a reference on libsqlite3 alone that does the same reads, renders the
// same lines with snprintf, stores them in ARCHIVO in one write transaction, reads them back
// and writes the same bytes to the file (a temporary file synced and renamed into place).
// The two files are compared byte for byte after every run.
//
//   build-rel/bench/bench_declaration_file [-n pairs]

#include "declarations/file/declaration_file.h"
#include "harness/harness.h"

#include <QCoreApplication>
#include <QFile>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Loads one declaration in a single transaction: agent S-0001, one locality, 100 taxpayers, 5000
// deeds with three lines each, and a block of two parcels on every fifth deed (5, 10, …, 5000).
void fill(bench::DataFolder& data) {
    data.exec("BEGIN");
    const char* const statements[] = {
        "INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeTit_ads, MaeDia, LocCod, MaeCalle) "
        "VALUES ('S-0001', 'ESCRIBANA PÉREZ', 201234568320000, 'T', 8, 1, 'SAN MARTIN')",
        "INSERT INTO LOCALIDAD (LocCod, LocDes, LocPos) VALUES (1, 'ROSARIO', '2000')",
        "INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec, DecFecVenc, DecCantEsc, DecTotalPercibido) "
        "VALUES ('S-0001', 2023, 5, 0, '2023-06-09', 5000, 150000000000)",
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
    // The statements run in order, and only after all of them succeed does the COMMIT follow.
    for (const char* sql : statements)
        data.exec(sql);
    data.exec("COMMIT");
}

// ---- The reference -------------------------------------------------------------------------

// How a field is written: 't' as stored, 'r' without outer blanks, 'n' a whole number, 'u' a
// fixed-point value in whole units, 'h' in whole hundredths, 'm' in whole thousandths, 'd'
// dd/mm/yy. Widths as the file gives them (the bench's values all fit).
struct Field {
    // The column as written in the SELECT list, with its table alias.
    const char* column;
    char kind;
    // The width passed to snprintf for the number kinds; 0 means no padding.
    int width;
};

// The three agent arrays sit side by side in one SELECT, at columns 0–8, 9–18 and 19–20, which are
// the offsets passed to `render`.
const Field kAgentIdentity[] = {{"m.MaeNombre", 't', 0}, {"m.MaeCuit", 'u', 11}, {"m.MaeTit_ads", 't', 0},
                                {"m.MaeNroReg", 'n', 3}, {"m.MaeDia", 'n', 2},   {"m.MaeFecIni", 'd', 0},
                                {"m.MaeLet", 't', 0},    {"m.MaeRec", 'n', 1},   {"m.MaeReg", 'n', 6}};
const Field kAgentAddress[] = {{"m.LocCod", 'n', 2},  {"m.MaeCalle", 't', 0},   {"m.MaePuerta", 'n', 5},
                               {"m.MaeDpto", 't', 0}, {"m.MaeOfic", 't', 0},    {"m.MaePiso", 't', 0},
                               {"m.MaeTipo", 't', 0}, {"m.MaeTAgente", 't', 0}, {"m.MaeTCuit", 'u', 11},
                               {"m.MaeTNom", 't', 0}};
const Field kAgentContact[] = {{"m.MaeTel", 't', 0}, {"m.MaeMail", 't', 0}};
// The columns of line type 5, the declaration totals, as written by storeTotals.
const Field kTotals[] = {
    {"DecCantEsc", 'n', 6},        {"DecCantEscAnu", 'n', 4},   {"DecEscNroP", 'n', 6},
    {"DecEscNroU", 'n', 6},        {"DecConsEmitidas", 'n', 4}, {"DecConsAnuladas", 'n', 4},
    {"DecNroConsP", 'n', 6},       {"DecNroConsU", 'n', 6},     {"DecCantPagosAdelan", 'n', 4},
    {"DecPagosAdelan", 'h', 10},   {"DecFecVenc", 'd', 0},      {"DecTotalPercibido", 'h', 10},
    {"DecMontoDepositar", 'h', 10}};
// Deed key fields begin both the deed line and each of the deed's operation lines.
const Field kDeedKey[] = {
    {"c.PCabEsPro", 't', 0}, {"c.PCabEsNro", 'n', 6}, {"c.PCabEsAno", 'n', 4}, {"c.PCabEsBis", 'n', 3}};
const Field kDeed[] = {{"c.PCabFecha", 'd', 0},   {"c.PCabTotalSel", 'h', 10}, {"c.PCabCantOper", 'n', 4},
                       {"c.PCabAnula", 't', 0},   {"c.PCabFecGraba", 'd', 0},  {"c.PCabImpreso", 'n', 1},
                       {"c.PCabBoleta", 'n', 6},  {"c.PCabBolFPago", 'd', 0},  {"c.PCabBolNLiq", 'n', 6},
                       {"c.PCabBolALiq", 'n', 4}, {"c.PCabNroCons", 'n', 6},   {"c.PCabAnoCons", 'n', 4},
                       {"c.PCabPadNro", 'n', 4}};
const Field kTaxpayer[] = {
    {"p.PadronNro", 'n', 4},       {"p.PadronNomCont", 't', 0},   {"p.PadronTipo", 'n', 1},
    {"p.PadronCuitCont", 'u', 11}, {"p.PadronCalleCont", 't', 0}, {"p.PadronPuertaCont", 'n', 5},
    {"p.PadronPisoCont", 't', 0},  {"p.PadronDptoCont", 't', 0},  {"p.PadronOficCont", 't', 0},
    {"l.LocPos", 't', 0},          {"l.LocDes", 't', 0}};
const Field kOperation[] = {{"d.PDetOperaNro", 'n', 4}, {"d.PDetTipo", 'n', 1},    {"d.PDetAlic", 'm', 10},
                            {"d.PDetSujeto", 'n', 1},   {"d.PDetProvin", 't', 0},  {"d.PDetFecInst", 'd', 0},
                            {"d.PDetFecVen", 'd', 0},   {"d.PDetValFis", 'h', 10}, {"d.PDetCantAno", 'n', 3},
                            {"d.PDetMasDe", 'n', 1},    {"d.PDetBImp", 'h', 10},   {"d.PDetImpCalc", 'h', 10},
                            {"d.PDetTipExe", 'n', 1},   {"d.PDetResNro", 'n', 6},  {"d.PDetResAno", 'n', 4},
                            {"d.PDetPorExe", 'h', 10},  {"d.PDetLiqNro", 'n', 6},  {"d.PDetLiqAno", 'n', 4},
                            {"d.PDetPlanNro", 'n', 6},  {"d.PDetPlanAno", 'n', 4}, {"d.PDetImpDeu", 'h', 10},
                            {"d.PDetImpSel", 'h', 10},  {"d.PDetAnula", 'n', 1},   {"d.PDetPercibe", 't', 0},
                            {"d.PDetNoPerc", 'n', 1},   {"d.PDetObs", 'r', 0},     {"d.PDetExCuil", 'u', 11}};
const Field kOperationTexts[] = {
    {"d.PDetOperaNro", 'n', 4}, {"d.PDetOperaDesc", 'r', 0}, {"d.PDETOPERACALC", 'r', 0}};
const Field kBlock[] = {{"b.PPadNro", 'n', 4}, {"b.PPadOperaNro", 'n', 4}, {"b.PPadTotal", 'h', 10}};
const Field kParcel[] = {{"b.PPadLin", 'n', 4},     {"b.PPadCert", 'n', 8},     {"b.PPadFecReg", 'd', 0},
                         {"b.PPadPadLet", 't', 0},  {"b.PPadPadReg", 'n', 1},   {"b.PPadPadPad", 'n', 6},
                         {"b.PPadPadPH", 'n', 3},   {"b.PPadTInmue", 't', 0},   {"b.PPadVIR", 'h', 10},
                         {"b.PPadValFis", 'h', 10}, {"b.PPadPrecCon", 'h', 10}, {"b.PPadParteInd", 'h', 10},
                         {"b.PPadImporte", 'h', 10}};

// Joins the columns with ", " to make a SELECT list.
template <size_t N> std::string columns(const Field (&fields)[N]) {
    std::string list;
    for (const Field& f : fields)
        list += (list.empty() ? "" : ", ") + std::string(f.column);
    return list;
}

// Right-aligns the value in `width` characters; with width 0 the number is written with no
// padding.
void number(std::string& line, long long value, int width) {
    char text[32];
    line.append(text, size_t(std::snprintf(text, sizeof text, "%*lld", width, value)));
}

// Appends the fields from column `first` of the statement's row, each after a "|" unless
// the line is `fresh` (its first field comes first).
template <size_t N>
void render(std::string& line, sqlite3_stmt* st, int first, const Field (&fields)[N], bool fresh = false) {
    for (const Field& f : fields) {
        const int c = first++;
        if (!fresh) line += '|';
        fresh = false;
        // Read once as an integer for the number kinds; the text kinds read the column again as
        // text.
        const long long v = sqlite3_column_int64(st, c);
        switch (f.kind) {
        case 't':
        case 'r': {
            std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                  size_t(sqlite3_column_bytes(st, c)));
            if (f.kind == 'r') {
                while (!text.empty() && text.front() == ' ')
                    text.remove_prefix(1);
                while (!text.empty() && text.back() == ' ')
                    text.remove_suffix(1);
            }
            line += text;
            break;
        }
        case 'n':
            number(line, v, f.width);
            break;
        case 'u':
            // Ten-thousandths rounded to whole units, half up for positive values: 201234568320000
            // becomes 20123456832, eleven digits.
            number(line, (v + 5000) / 10000, f.width);
            break;
        case 'h':
            // Ten-thousandths to hundredths: a total of 3000000 (300.00) is written as 30000.
            number(line, (v + 50) / 100, f.width);
            break;
        case 'm':
            // Ten-thousandths to thousandths: a rate of 12000 is written as 1200.
            number(line, (v + 5) / 10, f.width);
            break;
        case 'd': {
            const char* d = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            // A date stored as 'yyyy-mm-dd' is written as dd/mm/yy, so '2023-05-10' becomes
            // 10/05/23. A NULL, a text shorter than ten bytes or 0100-01-01 leaves the field
            // empty.
            if (d && sqlite3_column_bytes(st, c) >= 10 && std::string_view(d, 10) != "0100-01-01") {
                const char text[] = {d[8], d[9], '/', d[5], d[6], '/', d[2], d[3]};
                line.append(text, sizeof text);
            }
            break;
        }
        }
    }
}

// A parcel block: `code` is the operation number it belongs with, `line` is its type-10 line and
// `parcels` are its type-11 lines.
struct Block {
    long long code = 0;
    std::string line;
    std::vector<std::string> parcels;
};
// `number` (PDetNro) orders a deed's operations, and `code` (PDetOperaNro) matches them with
// blocks; `line` is type 8 and `texts` is type 9.
struct Operation {
    long long number = 0, code = 0;
    std::string line, texts;
};
// `header` is type 6; `taxpayer` is type 7 and stays empty when the deed has no taxpayer.
struct Deed {
    std::string header, taxpayer;
    std::vector<Operation> operations;
    std::vector<Block> blocks;
};

// The filter names PERCABE as `c`, so every query that appends it must use that alias.
const std::string kDeclaration =
    " WHERE c.MaeAgente = 'S-0001' AND c.DecAno = 2023 AND c.DecMes = 5 AND c.DecSec = 0";
// Builds the join on the six deed key columns, for example " JOIN PERPADRON b ON b.MaeAgente =
// c.MaeAgente AND b.PCabEsPro = c.PCabEsPro …"; only the first condition has no " AND ".
std::string joinOn(const char* walk, const char* table, const std::string& a) {
    std::string sql = std::string(" ") + walk + " " + table + " " + a + " ON ";
    for (const char* field : {"MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCABESSEC"})
        sql.append(field == std::string_view("MaeAgente") ? "" : " AND ")
            .append(a)
            .append(".")
            .append(field)
            .append(" = c.")
            .append(field);
    return sql;
}

// The declaration's amount to deposit: every deed's total of 300.00, none annulled or paid
// in advance.
constexpr long long kToDeposit = 5000LL * 300;

// The totals of declaration S-0001 2023/05-0 from its deeds, stored in its row.
void storeTotals(bench::Plain& p, sqlite3* h) {
    // Nine values: deeds, annulled deeds, deeds paid in advance, deeds with a certificate,
    // annulled certificates, the total collected outside annulled deeds, the advance payments, and
    // the lowest and highest certificate number.
    static const std::string sums =
        "SELECT COUNT(*), IFNULL(SUM(RTRIM(c.PCabAnula) = 'S'), 0), IFNULL(SUM(IFNULL(c.PCabBolFPago, "
        "'0100-01-01') <> '0100-01-01'), 0), IFNULL(SUM(c.PCabNroCons > 0), 0), IFNULL(SUM(c.PCabNroCons > 0 "
        "AND IFNULL(k.ConstaAnu, 0) = 1), 0), IFNULL(SUM(CASE WHEN RTRIM(c.PCabAnula) = 'S' THEN 0 ELSE "
        "c.PCabTotalSel END), 0), IFNULL(SUM(CASE WHEN IFNULL(c.PCabBolFPago, '0100-01-01') <> '0100-01-01' "
        "THEN c.PCabTotalSel END), 0), IFNULL(MIN(CASE WHEN c.PCabNroCons > 0 THEN c.PCabNroCons END), 0), "
        "IFNULL(MAX(CASE WHEN c.PCabNroCons > 0 THEN c.PCabNroCons END), 0) "
        "FROM PERCABE c LEFT JOIN CONSTANCIA k ON k.MaeAgente = c.MaeAgente AND k.ConstaAno = "
        "IFNULL(c.PCabAnoCons, 0) AND k.ConstaNro = c.PCabNroCons" +
        kDeclaration;
    // The first and the last deed in key order.
    static const std::string first =
        "SELECT c.PCabEsNro FROM PERCABE c" + kDeclaration +
        " ORDER BY c.PCabEsPro, c.PCabEsNro, c.PCabEsAno, c.PCabEsBis, c.PCABESSEC LIMIT 1";
    // The last deed is found by the same key order reversed.
    static const std::string last =
        "SELECT c.PCabEsNro FROM PERCABE c" + kDeclaration +
        " ORDER BY c.PCabEsPro DESC, c.PCabEsNro DESC, c.PCabEsAno DESC, c.PCabEsBis DESC, c.PCABESSEC DESC "
        "LIMIT 1";
    // The nine sums, then the first and last deed number.
    long long v[11] = {};
    sqlite3_stmt* st = p(sums.c_str());
    bench::check(h, sqlite3_step(st), SQLITE_ROW, "totals");
    for (int i = 0; i < 9; ++i)
        v[i] = sqlite3_column_int64(st, i);
    sqlite3_reset(st);
    for (int i = 0; i < 2; ++i) {
        st = p(i == 0 ? first.c_str() : last.c_str());
        // With no deed in the declaration, the first and last deed are 0.
        v[9 + i] = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_reset(st);
    }
    st = p("UPDATE DECLARA SET DecCantEsc = ?1, DecCantEscAnu = ?2, DecCantPagosAdelan = ?3, DecConsEmitidas "
           "= ?4, DecConsAnuladas = ?5, DecTotalPercibido = ?6, DecPagosAdelan = ?7, DecMontoDepositar = ?8, "
           "DecMontoPagado = 0, DecNroConsP = ?9, DecNroConsU = ?10, DecEscNroP = ?11, DecEscNroU = ?12 "
           "WHERE MaeAgente = 'S-0001' AND DecAno = 2023 AND DecMes = 5 AND DecSec = 0");
    // The amount to deposit (?8) is the amount collected minus the advance payments; ?9 and ?10
    // are the certificate range and ?11 and ?12 are the deed range.
    const long long values[] = {v[0], v[1],        v[2], v[3], v[4], v[5],
                                v[6], v[5] - v[6], v[7], v[8], v[9], v[10]};
    for (int i = 0; i < 12; ++i)
        sqlite3_bind_int64(st, i + 1, values[i]);
    bench::check(h, sqlite3_step(st), SQLITE_DONE, "DECLARA");
    sqlite3_reset(st);
    // Here 5000 deeds × 3000000 with no advance payments gives 15,000,000,000, which is kToDeposit
    // in ten-thousandths.
    bench::require(values[7] == kToDeposit * 10000,
                   QStringLiteral("the reference's amount to deposit differs"));
}

// The file of declaration S-0001 2023/05-0, written into `folder`.
void reference(sqlite3* h, const QString& folder) {
    bench::Plain p(h);
    std::vector<std::string> lines;
    std::vector<int> types;
    // `types` runs parallel to `lines`; each type becomes the line's ArchivoLin and begins its
    // line in the file.
    const auto add = [&](int type, std::string line) {
        types.push_back(type);
        lines.push_back(std::move(line));
    };
    const auto query = [&](const std::string& sql) { return p(sql.c_str()); };
    // Updating the totals, reading the lines and rewriting ARCHIVO all happen in one write
    // transaction.
    p.exec("BEGIN IMMEDIATE");
    storeTotals(p, h);
    {
        sqlite3_stmt* st = p("SELECT SistemaVs FROM SISTEMA WHERE SistemaNro > 0 ORDER BY SistemaNro DESC, "
                             "rowid DESC LIMIT 1");
        // The SistemaVs of the highest positive SistemaNro, or 0 if there is none.
        const long long vs = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        std::string line = "S-0001|2023|05|0";
        line += '|';
        // Line type 1: the key, the amount to deposit in hundredths (150,000,000) and the version
        // rounded to hundredths.
        number(line, kToDeposit * 100, 10);
        line += '|';
        number(line, (vs + 50) / 100, 10);
        add(1, line);
    }
    {
        // One MAESTRO row supplies line types 2, 3 and 4.
        static const std::string sql = "SELECT " + columns(kAgentIdentity) + ", " + columns(kAgentAddress) +
                                       ", " + columns(kAgentContact) +
                                       " FROM MAESTRO m WHERE m.MaeAgente = 'S-0001' ORDER BY rowid LIMIT 1";
        sqlite3_stmt* st = query(sql);
        bench::check(h, sqlite3_step(st), SQLITE_ROW, "agent");
        std::string line;
        render(line, st, 0, kAgentIdentity, true);
        // std::exchange hands the line over and leaves `line` empty for the next render.
        add(2, std::exchange(line, {}));
        render(line, st, 9, kAgentAddress, true);
        add(3, std::exchange(line, {}));
        render(line, st, 19, kAgentContact, true);
        add(4, std::exchange(line, {}));
    }
    {
        static const std::string sql = "SELECT " + columns(kTotals) +
                                       " FROM DECLARA WHERE MaeAgente = 'S-0001' AND DecAno = 2023 AND "
                                       "DecMes = 5 AND DecSec = 0 LIMIT 1";
        sqlite3_stmt* st = query(sql);
        bench::check(h, sqlite3_step(st), SQLITE_ROW, "declaration");
        std::string line;
        render(line, st, 0, kTotals, true);
        add(5, std::move(line));
    }
    std::vector<Deed> deeds;
    std::vector<std::string> keys;
    // Maps a PERCABE rowid to its index in `deeds`; `keys` keeps each deed's rendered key, which
    // starts its operation lines.
    std::unordered_map<long long, size_t> deedAt;
    {
        // A LEFT JOIN keeps the deeds with no taxpayer, and they get no type-7 line.
        static const std::string sql =
            "SELECT c.rowid, p.rowid, " + columns(kDeedKey) + ", " + columns(kDeed) + ", " +
            columns(kTaxpayer) +
            " FROM PERCABE c LEFT JOIN PADRON p ON c.PCabPadNro <> 0 AND p.PadronNro = c.PCabPadNro LEFT "
            "JOIN "
            "LOCALIDAD l ON l.LocCod = p.PadronLocCod" +
            kDeclaration +
            " ORDER BY c.PCabEsPro, c.PCabEsNro, c.PCabEsAno, c.PCabEsBis, c.PCABESSEC, c.rowid";
        sqlite3_stmt* st = query(sql);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Deed d;
            std::string key;
            render(key, st, 2, kDeedKey, true);
            d.header = key;
            render(d.header, st, 6, kDeed);
            // Column 1 is the taxpayer's rowid; NULL means no PADRON row matched.
            if (sqlite3_column_type(st, 1) != SQLITE_NULL) render(d.taxpayer, st, 19, kTaxpayer, true);
            deedAt[sqlite3_column_int64(st, 0)] = deeds.size();
            deeds.push_back(std::move(d));
            keys.push_back(std::move(key));
        }
    }
    {
        // The query has no ORDER BY; rows are grouped by deed through deedAt and sorted by PDetNro
        // below. The deed filter matches the deed query's, so every rowid here was entered there.
        static const std::string sql = "SELECT c.rowid, d.PDetNro, " + columns(kOperation) + ", " +
                                       columns(kOperationTexts) + " FROM PERCABE c" +
                                       joinOn("CROSS JOIN", "PERDETA", "d") + kDeclaration;
        sqlite3_stmt* st = query(sql);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const size_t at = deedAt[sqlite3_column_int64(st, 0)];
            Operation o;
            o.number = sqlite3_column_int64(st, 1);
            o.code = sqlite3_column_int64(st, 2);
            o.line = keys[at];
            render(o.line, st, 2, kOperation);
            o.texts = keys[at];
            // Column 29 follows the 27 operation fields that start at column 2.
            render(o.texts, st, 29, kOperationTexts);
            deeds[at].operations.push_back(std::move(o));
        }
        for (Deed& d : deeds)
            std::sort(d.operations.begin(), d.operations.end(),
                      [](const Operation& a, const Operation& b) { return a.number < b.number; });
    }
    {
        // An inner join, so only deeds with a block appear; column 2 is PPadOperaNro.
        static const std::string sql = "SELECT c.rowid, " + columns(kBlock) + " FROM PERCABE c" +
                                       joinOn("JOIN", "PERPADRON", "b") + kDeclaration +
                                       " ORDER BY b.PPadNro, b.rowid";
        sqlite3_stmt* st = query(sql);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Block b;
            b.code = sqlite3_column_int64(st, 2);
            render(b.line, st, 1, kBlock, true);
            deeds[deedAt[sqlite3_column_int64(st, 0)]].blocks.push_back(std::move(b));
        }
        static const std::string parcels = "SELECT c.rowid, b.PPadNro, " + columns(kParcel) +
                                           " FROM PERCABE c" + joinOn("JOIN", "PERPADRON1", "b") +
                                           kDeclaration +
                                           " AND b.PPadLin > 0 ORDER BY b.PPadNro, b.PPadLin, b.rowid";
        st = query(parcels);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string line;
            render(line, st, 2, kParcel, true);
            // Each parcel line goes to the first block of its deed.
            deeds[deedAt[sqlite3_column_int64(st, 0)]].blocks.front().parcels.push_back(std::move(line));
        }
    }
    // For each deed, in key order: its header, its taxpayer, and then each operation line followed
    // by each block not yet written whose code matches it, with that block's parcels. The type-9
    // texts come after all of the deed's operations. Deed 5 gives 6, 7, 8, 10, 11, 11, 8, 8, 9, 9,
    // 9.
    for (Deed& d : deeds) {
        add(6, std::move(d.header));
        if (!d.taxpayer.empty()) add(7, std::move(d.taxpayer));
        std::vector<bool> written(d.blocks.size());
        for (Operation& o : d.operations) {
            add(8, std::move(o.line));
            for (size_t i = 0; i < d.blocks.size(); ++i) {
                if (written[i] || d.blocks[i].code != o.code) continue;
                written[i] = true;
                add(10, std::move(d.blocks[i].line));
                for (std::string& parcel : d.blocks[i].parcels)
                    add(11, std::move(parcel));
            }
        }
        for (Operation& o : d.operations)
            add(9, std::move(o.texts));
    }
    // The declaration's old lines are removed, and the new ones are numbered from 1 in file order.
    p.exec("DELETE FROM ARCHIVO WHERE MaeAgente = 'S-0001' AND DecAno = 2023 AND DecMes = 5 AND DecSec = 0");
    for (size_t i = 0; i < lines.size(); ++i) {
        sqlite3_stmt* st =
            p("INSERT INTO ARCHIVO (MaeAgente, DecAno, DecMes, DecSec, ArchivoNro, ArchivoLin, "
              "ArchivoChar) VALUES ('S-0001', 2023, 5, 0, ?1, ?2, ?3)");
        sqlite3_bind_int64(st, 1, qint64(i) + 1);
        sqlite3_bind_int(st, 2, types[i]);
        // SQLITE_STATIC is enough because `lines` outlives each step.
        sqlite3_bind_text(st, 3, lines[i].data(), int(lines[i].size()), SQLITE_STATIC);
        bench::check(h, sqlite3_step(st), SQLITE_DONE, "ARCHIVO");
    }
    p.exec("COMMIT");

    // The lines read back and written as Windows-1252 (the bench's texts are Latin-1).
    std::string bytes;
    // Each row becomes "type|text\r\n", in ArchivoNro order.
    sqlite3_stmt* st =
        p("SELECT ArchivoLin, ArchivoChar FROM ARCHIVO WHERE MaeAgente = 'S-0001' AND DecAno = 2023 "
          "AND DecMes = 5 AND DecSec = 0 ORDER BY ArchivoNro");
    while (sqlite3_step(st) == SQLITE_ROW) {
        number(bytes, sqlite3_column_int64(st, 0), 0);
        bytes += '|';
        const auto* t = sqlite3_column_text(st, 1);
        for (int i = 0, n = sqlite3_column_bytes(st, 1); i < n; ++i) {
            if (t[i] < 0x80) {
                bytes += char(t[i]);
            } else { // two bytes of UTF-8 for a Latin-1 letter
                // For code points below 0x100 the two UTF-8 bytes fold into one: É, stored as C3
                // 89, becomes (0x03 << 6) | 0x09 = 0xC9.
                bytes += char(((t[i] & 0x03) << 6) | (t[i + 1] & 0x3F));
                ++i;
            }
        }
        bytes += "\r\n";
    }
    sqlite3_reset(st);
    const std::string path = (folder + QStringLiteral("/S-0001_2023050.dat")).toStdString();
    const std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    // The bytes are flushed and synced before the rename, so the named file only ever appears
    // complete. A failure at any step ends the benchmark.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0 ||
        fsync(fileno(f)) != 0 || std::fclose(f) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
        bench::fail(QStringLiteral("the reference could not write its file"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::start(argc, argv, "Declaration file of 5,000 deeds, beside a reference on libsqlite3 alone");
    bench::DataFolder data;
    // Filled once; both sides recompute the totals and rewrite ARCHIVO themselves, so the runs
    // need no reset between them.
    fill(data);
    bench::TempFolder ours, plain;
    const QString name = QStringLiteral("/S-0001_2023050.dat");
    // Each run's file is read back, compared with the other's of the run before (the first
    // with none) and removed: the two files are the same byte for byte in every run.
    QByteArray last;
    // Returns the check for one side. `last` is shared by both sides' checks, so each file is
    // compared with the file of whichever run came before.
    const auto sameFile = [&](const QString& folder, const QString& who) {
        return [&, folder, who] {
            QFile f(folder + name);
            bench::require(f.open(QIODevice::ReadOnly), QStringLiteral("%1 wrote no file").arg(who));
            const QByteArray bytes = f.readAll();
            f.close();
            f.remove();
            if (!last.isEmpty() && bytes != last && qEnvironmentVariableIsSet("BENCH_KEEP")) {
                QFile::copy(ours.path() + name, QStringLiteral("/tmp/declaration-program.dat"));
                QFile::copy(plain.path() + name, QStringLiteral("/tmp/declaration-reference.dat"));
            }
            bench::require(
                !bytes.isEmpty() && (last.isEmpty() || bytes == last),
                QStringLiteral("the files differ: %1 and %2 bytes").arg(bytes.size()).arg(last.size()));
            // Every line ends in "\r\n", so the file's newline count must equal the rows stored in
            // ARCHIVO.
            bench::require(data.count("SELECT count(*) FROM ARCHIVO") == bytes.count('\n'),
                           QStringLiteral("%1 did not store the file's lines in ARCHIVO").arg(who));
            last = bytes;
        };
    };
    // Kept outside the run so that the check lambda can read the result.
    PGENERAARCHIVO_MOD::Writing written;
    bench::pairedTimed(
        QStringLiteral("declaration file, 5,000 deeds, 15,000 lines"),
        bench::checkedRun(
            [&] {
                const auto prepared =
                    PGENERAARCHIVO_MOD::Prepare({"S-0001", 2023, 5, 0}, Money::fromInt(kToDeposit));
                // A refused Prepare becomes an unwritten Writing that carries the refusal as its
                // message.
                written = prepared.ok() ? PGENERAARCHIVO_MOD::Write(prepared, ours.path())
                                        : PGENERAARCHIVO_MOD::Writing{false, {}, prepared.refusal};
            },
            [&, check = sameFile(ours.path(), QStringLiteral("the program"))] {
                bench::require(written.ok, QStringLiteral("not written: %1").arg(written.message));
                check();
            }),
        bench::checkedRun([&] { reference(data.plain(), plain.path()); },
                          sameFile(plain.path(), QStringLiteral("the reference"))));
    // `last` holds the final run's file, so its size is the size of every file written.
    bench::note(QStringLiteral("the two files are the same in every run (%1 bytes)").arg(last.size()));
    return 0;
}
