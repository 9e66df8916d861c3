/*
 * Builds the program's table layout once (tables, their fields in column order, and their indexes)
 * and turns it into SQL. build() fills a vector that appLayout() keeps in a function-local static,
 * so every pointer the lookups return stays valid for the rest of the program. findTable,
 * findField, TableDef::field and TableDef::index all match names without regard to case and return
 * the first match, or nullptr. createTableSql and createIndexSql turn one definition into SQLite
 * statements, and appendedFieldGroups lists named groups of columns per table, repeating names
 * that build() also uses.
 */
#include "data/layout.h"

#include "data/database.h"
#include "data/layout_columns.h"
#include "data/table_keys.h"

namespace db {

namespace {

using K = FieldKind;

// T, I, L, M and D each make a field of one kind from its name. Only T carries a width (for
// example T("LocDes", 30)); the others pass a width of 0.
FieldDef T(QAnyStringView n, int w) {
    return {n.toString(), K::Text, w};
}
FieldDef I(QAnyStringView n) {
    return {n.toString(), K::Int16, 0};
}
FieldDef L(QAnyStringView n) {
    return {n.toString(), K::Int32, 0};
}
FieldDef M(QAnyStringView n) {
    return {n.toString(), K::Money, 0};
}
FieldDef D(QAnyStringView n) {
    return {n.toString(), K::Date, 0};
}

// An index column: a name, or a name with a leading '-' for a descending column; a
// column's constant, with desc() for a descending one.
struct Col {
    QString name;
    bool descending = false;
    // A leading '-' is removed from the name and marks the column descending: "-PCabEsNro" becomes
    // name "PCabEsNro", descending true; "PCabEsNro" stays ascending.
    Col(const char* c) : name(QString::fromLatin1(c[0] == '-' ? c + 1 : c)), descending(c[0] == '-') {}
    // Used for the field-name constants, which have no '-' form; desc() is the way to make them
    // descending.
    Col(const QString& n, bool d = false) : name(n), descending(d) {}
};
Col desc(const QString& n) {
    return {n, true};
}

// A primary index is always unique as well, whatever `unique` says. The columns keep the order of
// the list, and that order is the index's key order.
IndexDef idx(const char* name, std::initializer_list<Col> cols, bool unique = false, bool primary = false) {
    IndexDef d;
    d.name = QString::fromLatin1(name);
    for (const Col& c : cols)
        d.columns.push_back({c.name, c.descending});
    d.unique = unique || primary;
    d.primary = primary;
    return d;
}
IndexDef primary(const char* name, std::initializer_list<Col> cols) {
    return idx(name, cols, true, true);
}

// The deed key as the tables hold it (the sequence under the spelling the upgrade uses).
std::vector<FieldDef> deedKey(K numbers) {
    // The six deed-key fields in their table order. The number column is widened from Int16 to
    // Int32, and any other kind is kept as given. With K::Int16, as every call here passes,
    // PCabEsNro is Int32 and PCabEsAno, PCabEsBis and PCABESSEC are Int16.
    return {T("MaeAgente", 10),
            T("PCabEsPro", 1),
            {"PCabEsNro", numbers == K::Int16 ? K::Int32 : numbers, 0},
            {"PCabEsAno", numbers, 0},
            {"PCabEsBis", numbers, 0},
            {"PCABESSEC", numbers, 0}};
}

// `a` is taken by value and `b` is added after it, so the deed key comes first in the table's
// columns.
std::vector<FieldDef> join(std::vector<FieldDef> a, const std::vector<FieldDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The same six names, in the same order, as deedKey() gives its fields. Index lists that must
// match the deed key use this list.
#define DEED_COLS "MaeAgente", "PCabEsPro", "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCABESSEC"

// Tables are pushed in a fixed order, and appLayout() returns them in that order. Each field list
// is the column order that createTableSql writes.
std::vector<TableDef> build() {
    std::vector<TableDef> t;

    t.push_back({"SISTEMA",
                 {I("SistemaNro"), M("SistemaVs"), D("SistemaFecAct"), T("SistemaDescrip", 50)},
                 {primary("ISISTEMA", {"SistemaNro"})}});

    {
        using namespace agent_fields;
        t.push_back({"MAESTRO",
                     {T(kAgent, 10),
                      M(kCuit),
                      T(kGroup, 10),
                      T(kName, 40),
                      T(kHolderMark, 2),
                      I(kRegistry),
                      T(kLetter, 2),
                      I(kCollection),
                      L(kEnrolment),
                      T(kStreet, 30),
                      L(kDoor),
                      T(kFloor, 3),
                      T(kFlat, 3),
                      T(kOffice, 3),
                      T(kPhone, 15),
                      T(kMail, 60),
                      I(kLocality),
                      D(kStartDate),
                      T(kOtherRole, 1),
                      T(kOtherName, 40),
                      M(kOtherCuit),
                      T(kOtherAgent, 10),
                      I(kDueDay),
                      I(kFirstVoucher),
                      I(kCertificateYear),
                      L(kCertificateNumber),
                      I(kDeedYearA),
                      L(kDeedNumberA),
                      L(kDeedNumberB),
                      I(kDeedYearB)},
                     {primary("IMAESTRO", {kAgent}), idx("IMAESTRO2", {kLocality})}});
    }

    {
        using namespace taxpayer_fields;
        t.push_back(
            {"PADRON",
             {I(kNumber), T(kAgent, 10), T(kName, 40), I(kType), M(kCuit), T(kStreet, 30), L(kDoor),
              T(kFloor, 3), T(kFlat, 3), T(kOffice, 3), I(kLocality)},
             {primary("IPADRON", {kNumber}), idx("IPADRON2", {kLocality}), idx("IPADRONUS1", {kName})}});
    }

    {
        using namespace catalogue_fields;
        // OPERA is built as a variable first because its yearly columns are added after the eleven
        // base fields.
        TableDef opera{"OPERA",
                       {I(kCode), T(kConcept, 40), T(kDescription, 100), T(kNorm1, 50), T(kNorm2, 65),
                        T(kCalculation, 200), M(kBaseShare), I(kType), M(kAliquot), M(kMinimum),
                        M(kFixedAmount)},
                       {primary("IOPERA", {kCode}), idx("IOPER1", {"OPERACONCEPTO"})}};
        // Each year from 2015 to 2023 adds three money columns, which is 27 in all. OPERAINMUE
        // comes right after the 2017 trio, so the table ends up with 39 fields.
        // appendedFieldGroups repeats these names in the same order.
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

    {
        using namespace deed_fields;
        // IPERCABUSU1 keeps, for each agent, protocol and year, the highest deed number first.
        // IPERCABUSU2 does the same with the highest voucher first.
        t.push_back(
            {"PERCABE",
             join(deedKey(K::Int16),
                  {I(kDeclarationYear), I(kDeclarationMonth), I(kDeclarationSeq), D(kDate),
                   I(kDateMonth),       I(kDateYear),         M(kTotal),          I(kLineCount),
                   T(kAnnulled, 1),     D(kStoredOn),         I(kPrinted),        L(kVoucher),
                   D(kVoucherPaidOn),   L(kSettlementNumber), I(kSettlementYear), L(kCertificateNumber),
                   I(kCertificateYear), I(kTaxpayer),         M(kCuit),           T(kName, 40)}),
             {primary("IPERCABE", {DEED_COLS}),
              idx("IPERCABE1", {kAgent, kDeclarationYear, kDeclarationMonth, kDeclarationSeq, "PCabEsPro",
                                "PCabEsNro", "PCabEsAno", "PCabEsBis", "PCABESSEC"}),
              idx("IPERCABUSU1", {kAgent, kProtocol, kYear, desc(kNumber)}),
              idx("IPERCABUSU2", {kAgent, desc(kVoucher)})}});
    }

    {
        using namespace line_fields;
        // The primary key puts the line number ahead of the deed key. IPERDETA1 orders lines by
        // the deed key alone.
        t.push_back({"PERDETA",
                     join(deedKey(K::Int16), {L(kNumber),
                                              I(kOperationCode),
                                              T(kDescription, 100),
                                              T("PDETOPERACALC", 255),
                                              I(kCalculationType),
                                              M(kAliquot),
                                              I(kSubject),
                                              T(kProvince, 2),
                                              D(kInstrumentDate),
                                              D(kDueDate),
                                              M(kFiscalValue),
                                              I(kYearCount),
                                              I(kMoreThan),
                                              M(kTaxBase),
                                              M(kCalculatedTax),
                                              I(kExemptionType),
                                              M(kExemptPercent),
                                              M(kCollectedTax),
                                              T(kCollected, 1),
                                              I(kNoCollectionReason),
                                              L(kLiquidationNumber),
                                              I(kLiquidationYear),
                                              L(kPlanNumber),
                                              I(kPlanYear),
                                              M(kOwedTax),
                                              T(kRemark, 80),
                                              M(kExemptCuil),
                                              I(kAnnulled),
                                              L(kResolutionNumber),
                                              I(kResolutionYear),
                                              D(kResolutionDate),
                                              I(kPeriodFrom),
                                              I(kPeriodTo)}),
                     {primary("IPERDETA", {kNumber, DEED_COLS}), idx("IPERDETA1", {DEED_COLS})}});
    }

    // These tables write the deed-key names in capitals. The lookups here ignore case, so
    // findField("PERPADRON", "PCabEsNro") still finds the field.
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

    {
        using namespace certificate_fields;
        // The agent column takes its name from agent_fields, the same constant MAESTRO uses for
        // its key. ICONSTUS1 keeps the highest number first within each agent and year.
        t.push_back({"CONSTANCIA",
                     {T(agent_fields::kAgent, 10), I(kYear), L(kNumber), I(kAnnulled), T("PCabEsPro", 1),
                      L("PCabEsNro"), I("PCabEsAno"), I("PCabEsBis"), I("PCABESSEC")},
                     {primary("ICONSTANCIA", {agent_fields::kAgent, kYear, kNumber}),
                      idx("ICONSTANCIA1", {DEED_COLS}),
                      idx("ICONSTUS1", {agent_fields::kAgent, kYear, desc(kNumber)})}});
    }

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

// A linear search in column order that ignores case. The pointer refers into `fields` and is valid
// as long as that vector is left unchanged.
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

// True when `field` is a column of any index of the table, primary or not, with case ignored.
// createTableSql relies on this to decide which columns get a default.
bool inAnyIndex(const TableDef& table, const QString& field) {
    for (const IndexDef& i : table.indexes)
        for (const IndexColumn& c : i.columns)
            if (c.name.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The layout is built on the first call only. The C++ rules for local statics make that first
// build happen once even if threads race to it.
const std::vector<TableDef>& appLayout() {
    static const std::vector<TableDef> layout = build();
    return layout;
}

const TableDef* findTable(const QString& name) {
    for (const TableDef& t : appLayout())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// nullptr when either the table or the field is unknown.
const FieldDef* findField(const QString& table, const QString& field) {
    const TableDef* t = findTable(table);
    return t ? t->field(field) : nullptr;
}

// Text compares with RTRIM, so trailing blanks do not make two values differ. Dates are stored as
// text. Double is stored as REAL, and every other kind, money included, is stored as INTEGER.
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

// The value a key column takes when none is given. Text gets an empty string, Date gets the fixed
// date '0100-01-01', and every other kind gets 0.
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

// A counter column becomes the rowid alias and never gets a default. Otherwise an empty
// `defaultLiteral` leaves out the DEFAULT clause. For example, SistemaNro with "0" gives its
// quoted name followed by INTEGER DEFAULT 0.
QString columnSql(const FieldDef& f, const QString& defaultLiteral) {
    if (f.counter) return quoteName(f.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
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

// For example, IPERCABUSU2 gives CREATE INDEX on PERCABE over the agent column followed by the
// voucher column with DESC. A primary index comes out as a plain UNIQUE index, because only
// `unique` is read here.
QString createIndexSql(const QString& table, const IndexDef& i) {
    QStringList cols;
    for (const IndexColumn& c : i.columns)
        cols << quoteName(c.name) + (c.descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(i.name), quoteName(table),
             cols.join(QStringLiteral(", ")));
}

// Sixteen groups in all. The first nine are one per OPERA year (the 2017 group also holds
// OPERAINMUE), followed by two single PERDETA groups and two single MAESTRO groups.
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
    // PCABESSEC is listed once for each of these three tables, and only these groups set the third
    // member to true.
    for (const char* t : {"PERCABE", "PERDETA", "CONSTANCIA"})
        g.push_back({t, {QStringLiteral("PCABESSEC")}, true});
    return g;
}

} // namespace db
