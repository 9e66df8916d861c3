#include "data/layout.h"

#include "data/database.h"
#include "data/layout_keys.h"
#include "data/table_keys.h"

namespace db {

namespace {

using K = FieldKind;

FieldDef T(const char* n, int w) {
    return {QString::fromLatin1(n), K::Text, w};
}
FieldDef I(const char* n) {
    return {QString::fromLatin1(n), K::Int16, 0};
}
FieldDef L(const char* n) {
    return {QString::fromLatin1(n), K::Int32, 0};
}
FieldDef M(const char* n) {
    return {QString::fromLatin1(n), K::Money, 0};
}
FieldDef D(const char* n) {
    return {QString::fromLatin1(n), K::Date, 0};
}

// Index columns: a name, or a name with a leading '-' for a descending column.
IndexDef idx(const char* name, std::initializer_list<const char*> cols, bool unique = false,
             bool primary = false) {
    IndexDef d;
    d.name = QString::fromLatin1(name);
    for (const char* c : cols) {
        const bool desc = c[0] == '-';
        d.columns.push_back({QString::fromLatin1(desc ? c + 1 : c), desc});
    }
    d.unique = unique || primary;
    d.primary = primary;
    return d;
}
IndexDef primary(const char* name, std::initializer_list<const char*> cols) {
    return idx(name, cols, true, true);
}

// The deed key as the tables hold it (the sequence under the spelling the upgrade uses).
std::vector<FieldDef> deedKey(K numbers) {
    return {T("MaeAgente", 10),
            T("PCabEsPro", 1),
            {"PCabEsNro", numbers == K::Int16 ? K::Int32 : numbers, 0},
            {"PCabEsAno", numbers, 0},
            {"PCabEsBis", numbers, 0},
            {"PCABESSEC", numbers, 0}};
}

std::vector<FieldDef> join(std::vector<FieldDef> a, const std::vector<FieldDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

#define DEED_COLS "MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCABESSEC"

std::vector<TableDef> build() {
    std::vector<TableDef> t;

    t.push_back({"SISTEMA",
                 {I("SistemaNro"), M("SistemaVs"), D("SistemaFecAct"), T("SistemaDescrip", 50)},
                 {primary("ISISTEMA", {"SistemaNro"})}});

    t.push_back(
        {"MAESTRO",
         {T("MaeAgente", 10), M("MaeCuit"),        T("MaeGrupo", 10), T("MaeNombre", 40), T("MaeTit_ads", 2),
          I("MaeNroReg"),     T("MaeLet", 2),      I("MaeRec"),       L("MaeReg"),        T("MaeCalle", 30),
          L("MaePuerta"),     T("MaePiso", 3),     T("MaeDpto", 3),   T("MaeOfic", 3),    T("MaeTel", 15),
          T("MaeMail", 60),   I("LocCod"),         D("MaeFecIni"),    T("MaeTipo", 1),    T("MaeTNom", 40),
          M("MaeTCuit"),      T("MaeTAgente", 10), I("MaeDia"),       I("MaeBolPago"),    I("MaeConsAno"),
          L("MaeConsNro"),    I("MaeEscAno"),      L("MaeEscNro"),    L("MAEESCBNRO"),    I("MAEESCBANO")},
         {primary("IMAESTRO", {"MaeAgente"}), idx("IMAESTRO2", {"LocCod"})}});

    t.push_back({"PADRON",
                 {I("PadronNro"), T("MaeAgente", 10), T("PadronNomCont", 40), I("PadronTipo"),
                  M("PadronCuitCont"), T("PadronCalleCont", 30), L("PadronPuertaCont"),
                  T("PadronPisoCont", 3), T("PadronDptoCont", 3), T("PadronOficCont", 3), I("PadronLocCod")},
                 {primary("IPADRON", {"PadronNro"}), idx("IPADRON2", {"PadronLocCod"}),
                  idx("IPADRONUS1", {"PadronNomCont"})}});

    {
        TableDef opera{"OPERA",
                       {I("OperaNro"), T("OperaConcepto", 40), T("OperaDescrip", 100), T("OperaNorma1", 50),
                        T("OperaNorma2", 65), T("OperaCalculo", 200), M("OperaBaseImp"), I("OperaTipo"),
                        M("OperaAlic"), M("OperaMinimo"), M("OperaImpFijo")},
                       {primary("IOPERA", {"OperaNro"}), idx("IOPER1", {"OPERACONCEPTO"})}};
        for (int y = 2015; y <= 2023; ++y) {
            opera.fields.push_back({QStringLiteral("OPERAALIC%1").arg(y), K::Money, 0});
            opera.fields.push_back({QStringLiteral("OPERAMIN%1").arg(y), K::Money, 0});
            opera.fields.push_back({QStringLiteral("OPERAFIJO%1").arg(y), K::Money, 0});
            if (y == 2017) opera.fields.push_back(I("OPERAINMUE"));
        }
        t.push_back(opera);
    }

    t.push_back({"DECLARA",
                 {T("MaeAgente", 10),
                  I("DecAno"),
                  I("DecMes"),
                  I("DecSec"),
                  T("DecPeriodo", 9),
                  L("DecPeriNro"),
                  D("DecFecVenc"),
                  I("DecPresentada"),
                  M("DecTotalPercibido"),
                  M("DecPagosAdelan"),
                  I("DecCantPagosAdelan"),
                  M("DecMontoDepositar"),
                  M("DecMontoPagado"),
                  L("DecCantEsc"),
                  I("DecCantEscAnu"),
                  I("DecConsEmitidas"),
                  I("DecConsAnuladas"),
                  L("DecNroConsP"),
                  L("DecNroConsU"),
                  L("DecEscNroP"),
                  L("DecEscNroU")},
                 {primary("IDECLARA", {"MaeAgente", "DecAno", "DecMes", "DecSec"})}});

    t.push_back({"PERCABE",
                 join(deedKey(K::Int16),
                      {I("DecAno"),       I("DecMes"),       I("DecSec"),       D("PCabFecha"),
                       I("PCabMes"),      I("PCabAno"),      M("PCabTotalSel"), I("PCabCantOper"),
                       T("PCabAnula", 1), D("PCabFecGraba"), I("PCabImpreso"),  L("PCabBoleta"),
                       D("PCabBolFPago"), L("PCabBolNLiq"),  I("PCabBolALiq"),  L("PCabNroCons"),
                       I("PCabAnoCons"),  I("PCabPadNro"),   M("PCabPadCuit"),  T("PCabPadNom", 40)}),
                 {primary("IPERCABE", {DEED_COLS}),
                  idx("IPERCABE1", {"MaeAgente", "DecAno", "DecMes", "DecSec", "PCabEsPro", "PCabEsNro",
                                    "PCabEsAno", "PCabEsBis", "PCABESSEC"}),
                  idx("IPERCABUSU1", {"MaeAgente", "PCabEsPro", "PCabEsAno", "-PCabEsNro"}),
                  idx("IPERCABUSU2", {"MaeAgente", "-PCabBoleta"})}});

    t.push_back({"PERDETA",
                 join(deedKey(K::Int16),
                      {L("PDetNro"),     I("PDetOperaNro"), T("PDetOperaDesc", 100), T("PDETOPERACALC", 255),
                       I("PDetTipo"),    M("PDetAlic"),     I("PDetSujeto"),         T("PDetProvin", 2),
                       D("PDetFecInst"), D("PDetFecVen"),   M("PDetValFis"),         I("PDetCantAno"),
                       I("PDetMasDe"),   M("PDetBImp"),     M("PDetImpCalc"),        I("PDetTipExe"),
                       M("PDetPorExe"),  M("PDetImpSel"),   T("PDetPercibe", 1),     I("PDetNoPerc"),
                       L("PDetLiqNro"),  I("PDetLiqAno"),   L("PDetPlanNro"),        I("PDetPlanAno"),
                       M("PDetImpDeu"),  T("PDetObs", 80),  M("PDetExCuil"),         I("PDetAnula"),
                       L("PDetResNro"),  I("PDetResAno"),   D("PDetFecRes"),         I("PDetPerDes"),
                       I("PDetPerHas")}),
                 {primary("IPERDETA", {"PDetNro", DEED_COLS}), idx("IPERDETA1", {DEED_COLS})}});

    t.push_back({"PERPADRON",
                 {I("PPADNRO"), T("MAEAGENTE", 10), T("PCABESPRO", 1), L("PCABESNRO"), I("PCABESANO"),
                  I("PCABESBIS"), I("PCABESSEC"), I("PPADOPERANRO"), M("PPADTOTAL"), T("PPADCONFIR", 1)},
                 {primary("IPERPADRON", {"PPADNRO", "MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO",
                                         "PCABESBIS", "PCABESSEC"})}});

    t.push_back(
        {"PERPADRON1",
         {I("PPADNRO"),       T("MAEAGENTE", 10), T("PCABESPRO", 1), L("PCABESNRO"),    I("PCABESANO"),
          I("PCABESBIS"),     I("PCABESSEC"),     I("PPADLIN"),      L("PPADCERT"),     D("PPADFECREG"),
          T("PPADPADLET", 1), I("PPADPADREG"),    L("PPADPADPAD"),   I("PPADPADPH"),    T("PPADTINMUE", 1),
          M("PPADVIR"),       M("PPADVALFIS"),    M("PPADPRECCON"),  M("PPADPARTEIND"), M("PPADIMPORTE")},
         {primary("IPERPADRON11", {"PPADNRO", "MAEAGENTE", "PCABESPRO", "PCABESNRO", "PCABESANO", "PCABESBIS",
                                   "PCABESSEC", "PPADLIN"})}});

    t.push_back(
        {"CONSTANCIA",
         {T("MaeAgente", 10), I("ConstaAno"), L("ConstaNro"), I("ConstaAnu"), T("PCabEsPro", 1),
          L("PCabEsNro"), I("PCabEsAno"), I("PCabEsBis"), I("PCABESSEC")},
         {primary("ICONSTANCIA", {"MaeAgente", "ConstaAno", "ConstaNro"}), idx("ICONSTANCIA1", {DEED_COLS}),
          idx("ICONSTUS1", {"MaeAgente", "ConstaAno", "-ConstaNro"})}});

    t.push_back({"ARCHIVO",
                 {T("MaeAgente", 10), I("DecAno"), I("DecMes"), I("DecSec"), L("ArchivoNro"), I("ArchivoLin"),
                  T("ArchivoChar", 0)},
                 {primary("IARCHIVO", {"MaeAgente", "DecAno", "DecMes", "DecSec", "ArchivoNro"})}});

    t.push_back({"LOCALIDAD",
                 {I("LocCod"), I("LocProv"), T("LocDes", 30), T("LocPos", 10)},
                 {primary("ILOCALIDAD", {"LocCod"}), idx("ILOC1", {"LocDes"})}});

    t.push_back(
        {"FERIADO", {D("FeriadoFecha"), T("FeriadoDesc", 40)}, {primary("IFERIADO", {"FeriadoFecha"})}});

    t.push_back({"VENAGENTE",
                 {I("VenAno"), I("VenMes"), I("VenDia"), D("VenFecha"), T("VenDesc", 20)},
                 {primary("IVENAGENTE", {"VenAno", "VenMes", "VenDia"})}});
    return t;
}

} // namespace

const FieldDef* TableDef::field(const QString& n) const {
    for (const FieldDef& f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

const IndexDef* TableDef::index(const QString& n) const {
    for (const IndexDef& i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

bool inAnyIndex(const TableDef& table, const QString& field) {
    for (const IndexDef& i : table.indexes)
        for (const IndexColumn& c : i.columns)
            if (c.name.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

const std::vector<TableDef>& appLayout() {
    static const std::vector<TableDef> layout = build();
    return layout;
}

const TableDef* findTable(const QString& name) {
    for (const TableDef& t : appLayout())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const FieldDef* findField(const QString& table, const QString& field) {
    const TableDef* t = findTable(table);
    return t ? t->field(field) : nullptr;
}

QString sqlType(const FieldDef& f) {
    switch (f.kind) {
    case K::Text:
        return QStringLiteral("TEXT COLLATE RTRIM");
    case K::Date:
        return QStringLiteral("TEXT");
    case K::Double:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("INTEGER");
    }
}

QString emptyLiteral(FieldKind kind) {
    switch (kind) {
    case K::Text:
        return QStringLiteral("''");
    case K::Date:
        return QStringLiteral("'0100-01-01'");
    default:
        return QStringLiteral("0");
    }
}

QString columnSql(const FieldDef& f, const QString& defaultLiteral) {
    QString s = quoteName(f.name) + QLatin1Char(' ') + sqlType(f);
    if (!defaultLiteral.isEmpty()) s += QStringLiteral(" DEFAULT ") + defaultLiteral;
    return s;
}

QString createTableSql(const TableDef& t) {
    QStringList cols;
    // Key fields default to their empty value, so no key ever holds NULL.
    for (const FieldDef& f : t.fields)
        cols << columnSql(f, inAnyIndex(t, f.name) ? emptyLiteral(f.kind) : QString());
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(t.name), cols.join(QStringLiteral(", ")));
}

QString createIndexSql(const QString& table, const IndexDef& i) {
    QStringList cols;
    for (const IndexColumn& c : i.columns)
        cols << quoteName(c.name) + (c.descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(i.name), quoteName(table),
             cols.join(QStringLiteral(", ")));
}

std::vector<FieldGroup> appendedFieldGroups() {
    std::vector<FieldGroup> g;
    for (int y = 2015; y <= 2023; ++y) {
        QStringList f{QStringLiteral("OPERAALIC%1").arg(y), QStringLiteral("OPERAMIN%1").arg(y),
                      QStringLiteral("OPERAFIJO%1").arg(y)};
        if (y == 2017) f << QStringLiteral("OPERAINMUE");
        g.push_back({"OPERA", f});
    }
    g.push_back({"PERDETA", {QStringLiteral("PDETOPERACALC")}});
    g.push_back({"PERDETA", {QStringLiteral("PDetExCuil")}});
    g.push_back({"MAESTRO", {agent_fields::kDeedNumberB}});
    g.push_back({"MAESTRO", {agent_fields::kDeedYearB}});
    for (const char* t : {"PERCABE", "PERDETA", "CONSTANCIA"})
        g.push_back({t, {QStringLiteral("PCABESSEC")}, true});
    return g;
}

} // namespace db
