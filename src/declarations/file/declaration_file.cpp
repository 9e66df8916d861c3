#include "declarations/file/declaration_file.h"

#include "agents/agent_store.h"
#include "agents/taxpayer_store.h"
#include "core/file_errors.h"
#include "data/database.h"
#include "data/version.h"
#include "data/write_step.h"
#include "declarations/declaration_store.h"
#include "declarations/declaration_totals.h"
#include "declarations/file/file_fields.h"
#include "deeds/deed_key.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"
#include "parcels/parcel_store.h"
#include "reference/localities.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>

namespace PGENERAARCHIVO_MOD {

namespace {

using namespace declaration_file;
namespace declaration = declarations::store::field;

// ---- Record layouts ------------------------------------------------------------------
// Each record type is its fields in the order of the file: the column it is read from
// (the query selects them in this order), how it is written and its width, and the
// name the user sees when the value cannot be written as it is.

enum class Render {
    Text,        // as stored
    Trimmed,     // leading and trailing blanks removed
    Whole,       // a whole-number column, N(w)
    Cuit,        // a CUIT column (as stored, a fixed-point value) as a whole number, N(w)
    Hundredths,  // a money column in whole hundredths, C(w)
    Thousandths, // a percentage column in whole thousandths, M(w)
    Date,        // dd/mm/yy
};

struct Field {
    QString column; // with the alias of its table: m.MaeNombre
    Render render;
    int width;
    const char* label;
};

using Layout = std::span<const Field>;

using R = Render;

// A column of the deed headers, named c.
QString onDeed(const QString& column) {
    return QStringLiteral("c.") + column;
}

// A column of the agent's row, named m, and of the taxpayer's, named p.
QString onAgent(const QString& column) {
    return QStringLiteral("m.") + column;
}
QString onTaxpayer(const QString& column) {
    return QStringLiteral("p.") + column;
}

// A column of the operation lines, named d.
QString onLine(const QString& column) {
    return QStringLiteral("d.") + column;
}

// A column of the localities, named l.
QString onLocality(const QString& column) {
    return QStringLiteral("l.") + column;
}

// A column of the parcel blocks or lines, named b.
QString onBlock(const QString& column) {
    return QStringLiteral("b.") + column;
}

// Type 1: the declaration heading (from the caller and SISTEMA; the month is MM).
const Field kHeading[] = {
    {declaration::kAgent, R::Text, 0, "Agente"},
    {declaration::kYear, R::Whole, 4, "Año"},
    {declaration::kMonth, R::Whole, 2, "Mes"},
    {declaration::kSequence, R::Whole, 1, "Secuencia"},
    {declaration::kToDeposit, R::Hundredths, 10, "Monto a Depositar"},
    {db::system_table::field::kVersion, R::Hundredths, 10, "Versión"},
};

// Type 2: agent identity.
const Field kAgentIdentity[] = {
    {onAgent(agent_store::field::kName), R::Text, 0, "Nombre"},
    {onAgent(agent_store::field::kCuit), R::Cuit, 11, "CUIT"},
    {onAgent(agent_store::field::kHolderMark), R::Text, 0, "Titular/Adscripto"},
    {onAgent(agent_store::field::kRegistry), R::Whole, 3, "Nro Registro"},
    {onAgent(agent_store::field::kDueDay), R::Whole, 2, "Día Vencimiento"},
    {onAgent(agent_store::field::kStartDate), R::Date, 0, "Fecha Inicio"},
    {onAgent(agent_store::field::kLetter), R::Text, 0, "Letra Matrícula"},
    {onAgent(agent_store::field::kCollection), R::Whole, 1, "Recaudación Matrícula"},
    {onAgent(agent_store::field::kEnrolment), R::Whole, 6, "Nro Matrícula"},
};

// Type 3: agent address and the other notary of the register (flat, office, floor).
const Field kAgentAddress[] = {
    {onAgent(agent_store::field::kLocality), R::Whole, 2, "Localidad"},
    {onAgent(agent_store::field::kStreet), R::Text, 0, "Calle"},
    {onAgent(agent_store::field::kDoor), R::Whole, 5, "Puerta"},
    {onAgent(agent_store::field::kFlat), R::Text, 0, "Departamento"},
    {onAgent(agent_store::field::kOffice), R::Text, 0, "Oficina"},
    {onAgent(agent_store::field::kFloor), R::Text, 0, "Piso"},
    {onAgent(agent_store::field::kOtherRole), R::Text, 0, "Tipo"},
    {onAgent(agent_store::field::kOtherAgent), R::Text, 0, "Agente del Registro"},
    {onAgent(agent_store::field::kOtherCuit), R::Cuit, 11, "CUIT del Registro"},
    {onAgent(agent_store::field::kOtherName), R::Text, 0, "Nombre del Registro"},
};

// Type 4: agent contact.
const Field kAgentContact[] = {
    {onAgent(agent_store::field::kPhone), R::Text, 0, "Teléfono"},
    {onAgent(agent_store::field::kMail), R::Text, 0, "Correo"},
};

// Type 5: declaration totals, deeds, certificates, advance payments, due date, amounts.
const Field kTotals[] = {
    {declaration::kDeeds, R::Whole, 6, "Cantidad Escrituras"},
    {declaration::kAnnulledDeeds, R::Whole, 4, "Escrituras Anuladas"},
    {declaration::kFirstDeed, R::Whole, 6, "Primera Escritura"},
    {declaration::kLastDeed, R::Whole, 6, "Última Escritura"},
    {declaration::kCertificates, R::Whole, 4, "Constancias Emitidas"},
    {declaration::kAnnulledCertificates, R::Whole, 4, "Constancias Anuladas"},
    {declaration::kFirstCertificate, R::Whole, 6, "Primera Constancia"},
    {declaration::kLastCertificate, R::Whole, 6, "Última Constancia"},
    {declaration::kPaidVouchers, R::Whole, 4, "Cantidad Pagos Adelantados"},
    {declaration::kPaidInAdvance, R::Hundredths, 10, "Pagos Adelantados"},
    {declaration::kDueDate, R::Date, 0, "Vencimiento"},
    {declaration::kCollected, R::Hundredths, 10, "Total Percibido"},
    {declaration::kToDeposit, R::Hundredths, 10, "Monto a Depositar"},
};

// The deed key at the head of types 6, 8 and 9 (the sequence is not written).
const Field kDeedKey[] = {
    {onDeed(deed_store::field::kProtocol), R::Text, 0, "Protocolo"},
    {onDeed(deed_store::field::kNumber), R::Whole, 6, "Nro Escritura"},
    {onDeed(deed_store::field::kYear), R::Whole, 4, "Año Escritura"},
    {onDeed(deed_store::field::kBis), R::Whole, 3, "Bis"},
};

// Type 6 after the key.
const Field kDeed[] = {
    {onDeed(deed_store::field::kDate), R::Date, 0, "Fecha"},
    {onDeed(deed_store::field::kTotal), R::Hundredths, 10, "Total Sellos"},
    {onDeed(deed_store::field::kLineCount), R::Whole, 4, "Cantidad Operaciones"},
    {onDeed(deed_store::field::kAnnulled), R::Text, 0, "Anulada"},
    {onDeed(deed_store::field::kStoredOn), R::Date, 0, "Fecha Grabación"},
    {onDeed(deed_store::field::kPrinted), R::Whole, 1, "Impresa"},
    {onDeed(deed_store::field::kVoucher), R::Whole, 6, "Nro Boleta"},
    {onDeed(deed_store::field::kVoucherPaidOn), R::Date, 0, "Fecha Pago Boleta"},
    {onDeed(deed_store::field::kSettlementNumber), R::Whole, 6, "Nro Liquidación"},
    {onDeed(deed_store::field::kSettlementYear), R::Whole, 4, "Año Liquidación"},
    {onDeed(deed_store::field::kCertificateNumber), R::Whole, 6, "Nro Constancia"},
    {onDeed(deed_store::field::kCertificateYear), R::Whole, 4, "Año Constancia"},
    {onDeed(deed_store::field::kTaxpayer), R::Whole, 4, "Nro Contribuyente"},
};

// Type 7: the taxpayer and its locality (floor, flat, office).
const Field kTaxpayer[] = {
    {onTaxpayer(taxpayer_store::field::kNumber), R::Whole, 4, "Nro Contribuyente"},
    {onTaxpayer(taxpayer_store::field::kName), R::Text, 0, "Nombre Contribuyente"},
    {onTaxpayer(taxpayer_store::field::kType), R::Whole, 1, "Tipo Documento"},
    {onTaxpayer(taxpayer_store::field::kCuit), R::Cuit, 11, "CUIT Contribuyente"},
    {onTaxpayer(taxpayer_store::field::kStreet), R::Text, 0, "Calle Contribuyente"},
    {onTaxpayer(taxpayer_store::field::kDoor), R::Whole, 5, "Puerta Contribuyente"},
    {onTaxpayer(taxpayer_store::field::kFloor), R::Text, 0, "Piso Contribuyente"},
    {onTaxpayer(taxpayer_store::field::kFlat), R::Text, 0, "Departamento Contribuyente"},
    {onTaxpayer(taxpayer_store::field::kOffice), R::Text, 0, "Oficina Contribuyente"},
    {onLocality(reference::localities::field::kPostalCode), R::Text, 0, "Código Postal"},
    {onLocality(reference::localities::field::kName), R::Text, 0, "Localidad"},
};

// Type 8 after the key.
const Field kOperation[] = {
    {onLine(line_store::field::kOperationCode), R::Whole, 4, "Código Operación"},
    {onLine(line_store::field::kCalculationType), R::Whole, 1, "Tipo Cálculo"},
    {onLine(line_store::field::kAliquot), R::Thousandths, 10, "Alícuota"},
    {onLine(line_store::field::kSubject), R::Whole, 1, "Sujeto"},
    {onLine(line_store::field::kProvince), R::Text, 0, "Provincia"},
    {onLine(line_store::field::kInstrumentDate), R::Date, 0, "Fecha Instrumento"},
    {onLine(line_store::field::kDueDate), R::Date, 0, "Fecha Vencimiento"},
    {onLine(line_store::field::kFiscalValue), R::Hundredths, 10, "Valuación Fiscal"},
    {onLine(line_store::field::kYearCount), R::Whole, 3, "Cantidad Años"},
    {onLine(line_store::field::kMoreThan), R::Whole, 1, "Más De"},
    {onLine(line_store::field::kTaxBase), R::Hundredths, 10, "Base Imponible"},
    {onLine(line_store::field::kCalculatedTax), R::Hundredths, 10, "Impuesto Calculado"},
    {onLine(line_store::field::kExemptionType), R::Whole, 1, "Tipo Exención"},
    {onLine(line_store::field::kResolutionNumber), R::Whole, 6, "Nro Resolución"},
    {onLine(line_store::field::kResolutionYear), R::Whole, 4, "Año Resolución"},
    {onLine(line_store::field::kExemptPercent), R::Hundredths, 10, "Porcentaje Exención"},
    {onLine(line_store::field::kLiquidationNumber), R::Whole, 6, "Nro Liquidación"},
    {onLine(line_store::field::kLiquidationYear), R::Whole, 4, "Año Liquidación"},
    {onLine(line_store::field::kPlanNumber), R::Whole, 6, "Nro Plan"},
    {onLine(line_store::field::kPlanYear), R::Whole, 4, "Año Plan"},
    {onLine(line_store::field::kOwedTax), R::Hundredths, 10, "Impuesto Adeudado"},
    {onLine(line_store::field::kCollectedTax), R::Hundredths, 10, "Impuesto Percibido"},
    {onLine(line_store::field::kAnnulled), R::Whole, 1, "Anulada"},
    {onLine(line_store::field::kCollected), R::Text, 0, "Percibe"},
    {onLine(line_store::field::kNoCollectionReason), R::Whole, 1, "No Percibe"},
    {onLine(line_store::field::kRemark), R::Trimmed, 0, "Observación"},
    {onLine(line_store::field::kExemptCuil), R::Cuit, 11, "CUIL Exento"},
};

// Type 9 after the key.
const Field kOperationTexts[] = {
    {onLine(line_store::field::kOperationCode), R::Whole, 4, "Código Operación"},
    {onLine(line_store::field::kDescription), R::Trimmed, 0, "Descripción Operación"},
    {onLine(line_store::field::kCalculation), R::Trimmed, 0, "Cálculo Operación"},
};

// Type 10: a parcel block.
const Field kBlock[] = {
    {onBlock(parcels::field::kBlock), R::Whole, 4, "Nro Bloque"},
    {onBlock(parcels::field::kOperationCode), R::Whole, 4, "Código Operación del Bloque"},
    {onBlock(parcels::field::kTotal), R::Hundredths, 10, "Total del Bloque"},
};

// Type 11: a parcel line.
const Field kParcel[] = {
    {onBlock(parcels::field::kLine), R::Whole, 4, "Nro Partida"},
    {onBlock(parcels::field::kCertificate), R::Whole, 8, "Nro Certificado"},
    {onBlock(parcels::field::kCertificateDate), R::Date, 0, "Fecha Certificado"},
    {onBlock(parcels::field::kLetter), R::Text, 0, "Letra Partida"},
    {onBlock(parcels::field::kRegisterDigit), R::Whole, 1, "Registro Partida"},
    {onBlock(parcels::field::kParcelNumber), R::Whole, 6, "Nro Partida Inmobiliaria"},
    {onBlock(parcels::field::kUnit), R::Whole, 3, "Subpartida P.H."},
    {onBlock(parcels::field::kPropertyType), R::Text, 0, "Tipo Inmueble"},
    {onBlock(parcels::field::kVir), R::Hundredths, 10, "V.I.R."},
    {onBlock(parcels::field::kValuation), R::Hundredths, 10, "Valuación Fiscal Partida"},
    {onBlock(parcels::field::kPrice), R::Hundredths, 10, "Precio Convenido"},
    {onBlock(parcels::field::kShare), R::Hundredths, 10, "Parte Indivisa"},
    {onBlock(parcels::field::kAmount), R::Hundredths, 10, "Importe Partida"},
};

// ---- Reading ---------------------------------------------------------------------------

// The columns of the layouts for a SELECT, each name quoted after the alias of its table.
QString columnList(std::initializer_list<Layout> layouts) {
    QStringList columns;
    for (const Layout& layout : layouts)
        for (const Field& f : layout) {
            const qsizetype dot = f.column.indexOf(u'.');
            columns << f.column.left(dot + 1) + db::quoteName(f.column.mid(dot + 1));
        }
    return columns.join(QStringLiteral(", "));
}

// The PERCABE rows (c) of the declaration ?1..?4.
const QString kDeclarationDeeds =
    QStringLiteral(" WHERE ") + deed_store::declarationCondition(QStringLiteral("c"));
// The deeds in IPERCABE1 order.
const QString kDeedOrder =
    QStringLiteral(" ORDER BY ") + deed_store::keyOrder(QStringLiteral("c")) + QStringLiteral(", c.rowid");

// The rows of `table`, named `alias`, that carry the deed key of c. `walk` says how:
// " CROSS JOIN" from the declaration's deeds (c first, by IPERCABE1, then each deed's
// rows by the deed key), or " JOIN" where the table's index leads with another field
// (the parcel tables, by block number first) and the engine chooses.
QString joinOnDeed(const char* walk, const char* table, const char* alias) {
    const QString name = QString::fromLatin1(alias);
    return QStringLiteral("%3 %1 %2 ON %4")
        .arg(QString::fromLatin1(table), name, QString::fromLatin1(walk),
             deed_store::keyJoin(QStringLiteral("c"), name));
}

// A stored number in ten-thousandths of its value (whole-number columns hold the value,
// fixed-point ones their ten-thousandths); NULL reads as 0. Nothing for a stored number
// beyond the amounts the system holds: the file names it and is not generated.
std::optional<qint64> tenThousandths(const db::Statement& st, int column, bool fixedPoint) {
    switch (st.columnType(column)) {
    case db::Statement::ColumnType::Null:
        return 0;
    case db::Statement::ColumnType::Integer: {
        if (fixedPoint) return st.int64(column);
        const std::optional<Money> value = Money::fromRaw(st.int64(column)).times(Money::kScale);
        if (!value) return std::nullopt;
        return value->raw();
    }
    case db::Statement::ColumnType::Real: {
        const double scaled = st.real(column) * Money::kScale;
        // Strictly inside the 64-bit range (2^63 itself is no 64-bit number).
        if (!(std::fabs(scaled) < 9223372036854775807.0)) return std::nullopt;
        return std::llround(scaled);
    }
    default: {
        // A text that is no number reads as 0; one that is a number beyond the range does not.
        const QString text = st.text(column).trimmed();
        if (const std::optional<Money> value = Money::parse(text)) return value->raw();
        bool isNumber = false;
        text.toDouble(&isNumber);
        if (isNumber) return std::nullopt;
        return 0;
    }
    }
}

// ---- Rendering -------------------------------------------------------------------------

// One line being rendered, with what could not be written as it stands.
struct RenderedLine {
    int type = 0;
    QString text;
    std::vector<FieldOverflow> overflows;
    QStringList faults;
};

class LineRenderer {
public:
    LineRenderer(int type, const QString& owner) : owner_(owner) {
        line_.type = type;
        // About the record's length, so the line grows without copies.
        constexpr int kLength[] = {0, 40, 120, 100, 90, 120, 110, 160, 300, 120, 24, 110};
        line_.text.reserve(type > 0 && type <= 11 ? kLength[type] : 0);
    }

    // Fields rendered before (the deed key); what they could not hold was reported
    // where they were rendered.
    LineRenderer& rendered(const QString& fields) {
        separate();
        line_.text += fields;
        return *this;
    }

    // A part rendered apart, with what it could not hold.
    LineRenderer& include(RenderedLine part) {
        rendered(part.text);
        for (FieldOverflow& o : part.overflows)
            line_.overflows.push_back(std::move(o));
        line_.faults << part.faults;
        return *this;
    }

    LineRenderer& text(const QString& value, const Field& f) {
        const QStringView written = f.render == R::Trimmed ? outerBlanksCut(QStringView(value)) : value;
        if (!fitsInRecord(written)) fault(f);
        separate();
        line_.text += written;
        return *this;
    }

    // A text as stored (UTF-8), written without a QString of its own.
    LineRenderer& text(QByteArrayView value, const Field& f) {
        const QByteArrayView written = f.render == R::Trimmed ? outerBlanksCut(value) : value;
        if (!fitsInRecord(written)) fault(f);
        separate();
        appendUtf8(line_.text, written);
        return *this;
    }

    // A number by the field's rendering; when it does not fit, the value as held is
    // reported with what the field carries.
    LineRenderer& number(Money value, const Field& f) {
        const qint64 denominator = f.render == R::Hundredths    ? Money::kScale / 100
                                   : f.render == R::Thousandths ? Money::kScale / 1000
                                                                : Money::kScale;
        separate();
        if (!appendWholeNumber(line_.text, value.raw(), denominator, f.width))
            line_.overflows.push_back(
                {owner_, line_.type, nameOf(f), value.toPlainString(), line_.text.right(f.width)});
        return *this;
    }

    LineRenderer& month(int value) {
        separate();
        line_.text += twoDigitMonth(value);
        return *this;
    }

    // The fields of `layout` from the statement's columns `first`, first + 1, ... of
    // its current row; without a row (`hasRow` false) every field is empty.
    LineRenderer& fields(const db::Statement& st, int first, Layout layout, bool hasRow = true) {
        int column = first;
        for (const Field& f : layout) {
            const int c = column++;
            const bool null = !hasRow || st.isNull(c);
            switch (f.render) {
            case R::Text:
            case R::Trimmed:
                text(null ? QByteArrayView() : st.utf8(c), f);
                break;
            case R::Date:
                separate();
                if (!null) appendShortDate(line_.text, st.utf8(c));
                break;
            case R::Whole:
            case R::Cuit:
            case R::Hundredths:
            case R::Thousandths:
                if (const std::optional<qint64> value =
                        null ? 0 : tenThousandths(st, c, f.render != R::Whole)) {
                    number(Money::fromRaw(*value), f);
                } else {
                    line_.faults << owner_ + QStringLiteral(", ") + nameOf(f) + QStringLiteral(": ") +
                                        Money::outOfRangeMessage();
                    number(Money(), f);
                }
                break;
            }
        }
        return *this;
    }

    RenderedLine take() { return std::move(line_); }

private:
    void separate() {
        if (!first_) line_.text += u'|';
        first_ = false;
    }

    void fault(const Field& f) { line_.faults << owner_ + QStringLiteral(", ") + nameOf(f); }

    template <class View> static View outerBlanksCut(View v) {
        while (!v.isEmpty() && v.front() == u' ')
            v = v.sliced(1);
        while (!v.isEmpty() && v.back() == u' ')
            v.chop(1);
        return v;
    }

    // "Observación (PDetObs)".
    static QString nameOf(const Field& f) {
        return QString::fromUtf8(f.label) + QStringLiteral(" (") + f.column.mid(f.column.indexOf(u'.') + 1) +
               QStringLiteral(")");
    }

    RenderedLine line_;
    QString owner_;
    bool first_ = true;
};

QString deedLabel(const QString& protocol, qint64 number, qint64 year, qint64 bis) {
    return QStringLiteral("Escritura %1-%2-%3-%4")
        .arg(withoutTrailingBlanks(protocol))
        .arg(number)
        .arg(year)
        .arg(bis);
}

QString periodLabel(const declarations::DeclarationKey& key) {
    return QStringLiteral("Declaración %1/%2-%3")
        .arg(key.year)
        .arg(twoDigitMonth(key.month))
        .arg(key.sequence);
}

// ---- The lines of one declaration --------------------------------------------------------

struct OperationLine {
    // Its place in the deed: by PDetNro (NULL first), then as stored.
    std::tuple<bool, qint64, qint64> place;
    qint64 code = 0;
    RenderedLine withParcels; // type 8
    RenderedLine texts;       // type 9
};

struct Block {
    qint64 number = 0;
    qint64 code = 0;
    RenderedLine line; // type 10
    std::vector<RenderedLine> parcels;
};

struct Deed {
    QString label;
    QString key; // the rendered deed key
    RenderedLine header;
    std::optional<RenderedLine> taxpayer;
    std::vector<OperationLine> lines;
    std::vector<Block> blocks; // in block-number order
};

class FileBuilder {
public:
    explicit FileBuilder(Preparation& out) : out_(out) {}

    // Builds every line; false with `error` set when a table cannot be read, false with
    // the refusal set when the declaration cannot be written.
    bool build(db::Database& d, db::Error& error) {
        const QVariantList declaration = out_.key.values();
        if (!heading(d, error)) return false;
        if (!agent(d, error)) return false;
        if (!totals(d, declaration, error)) return false;
        if (!readDeeds(d, declaration, error) || !readOperationLines(d, declaration, error) ||
            !readParcels(d, declaration, error))
            return false;
        for (Deed& deed : deeds_)
            addDeed(deed);
        if (!faults_.isEmpty()) {
            out_.refusal =
                QStringLiteral("No se genera el archivo: estos datos contienen \"|\", un salto de línea, un "
                               "carácter que el archivo no admite o un importe fuera de rango:\n") +
                faults_.join(u'\n') + QStringLiteral("\nCorrija los datos y genere el archivo nuevamente.");
            return false;
        }
        return true;
    }

private:
    void addLine(RenderedLine line) {
        out_.lines.push_back({line.type, std::move(line.text)});
        for (FieldOverflow& o : line.overflows)
            out_.overflows.push_back(std::move(o));
        faults_ << line.faults;
    }

    bool heading(db::Database& d, db::Error& error) {
        db::Statement version(d, db::lastVersionQuery());
        Money vs;
        if (version.next()) vs = Money::fromRaw(tenThousandths(version, 0, true).value_or(0));
        if (!version.ok()) {
            error = version.error();
            return false;
        }
        LineRenderer line(1, periodLabel(out_.key));
        line.text(out_.key.agent, kHeading[0])
            .number(Money::fromInt(out_.key.year), kHeading[1])
            .month(out_.key.month)
            .number(Money::fromInt(out_.key.sequence), kHeading[3])
            .number(out_.amount, kHeading[4])
            .number(vs, kHeading[5]);
        addLine(line.take());
        return true;
    }

    // Types 2 to 4; an agent without a MAESTRO row gives them with empty values.
    bool agent(db::Database& d, db::Error& error) {
        db::Statement st(d, QStringLiteral("SELECT ") +
                                columnList({kAgentIdentity, kAgentAddress, kAgentContact}) +
                                QStringLiteral(" FROM %1 m WHERE %2 = ?1 ORDER BY rowid LIMIT 1")
                                    .arg(agent_store::kTable, onAgent(agent_store::field::kAgent)));
        st.bind(1, out_.key.agent);
        const bool found = st.next(); // no row: every field empty
        if (!st.ok()) {
            error = st.error();
            return false;
        }
        const QString owner = QStringLiteral("Agente ") + withoutTrailingBlanks(out_.key.agent);
        const Layout layouts[] = {kAgentIdentity, kAgentAddress, kAgentContact};
        int first = 0;
        int type = 2;
        for (const Layout& layout : layouts) {
            addLine(LineRenderer(type++, owner).fields(st, first, layout, found).take());
            first += int(layout.size());
        }
        return true;
    }

    // Type 5; a declaration whose row is gone is refused.
    bool totals(db::Database& d, const QVariantList& declaration, db::Error& error) {
        db::Statement st(d, QStringLiteral("SELECT ") + columnList({kTotals}) +
                                QStringLiteral(" FROM DECLARA WHERE ") + declarations::store::keyCondition() +
                                QStringLiteral(" LIMIT 1"));
        st.bindAll(declaration);
        if (!st.next()) {
            if (!st.ok()) {
                error = st.error();
            } else {
                out_.refusal =
                    QStringLiteral(
                        "No existe la Declaración Jurada %1/%2-%3 del agente %4: no se genera el archivo.")
                        .arg(out_.key.year)
                        .arg(twoDigitMonth(out_.key.month))
                        .arg(out_.key.sequence)
                        .arg(withoutTrailingBlanks(out_.key.agent));
            }
            return false;
        }
        addLine(LineRenderer(5, periodLabel(out_.key)).fields(st, 0, kTotals).take());
        return true;
    }

    // The deeds in IPERCABE1 order, each with its header (type 6) and its taxpayer
    // (type 7) when PADRON has it.
    bool readDeeds(db::Database& d, const QVariantList& declaration, db::Error& error) {
        db::Statement st(
            d, QStringLiteral("SELECT c.rowid, p.rowid, ") + columnList({kDeedKey, kDeed, kTaxpayer}) +
                   QStringLiteral(" FROM PERCABE c LEFT JOIN %2 p ON %1 <> 0 AND "
                                  "%3 = %1 LEFT JOIN %5 l ON %6 = %4")
                       .arg(onDeed(deed_store::field::kTaxpayer), taxpayer_store::kTable,
                            onTaxpayer(taxpayer_store::field::kNumber),
                            onTaxpayer(taxpayer_store::field::kLocality), reference::localities::kTable,
                            onLocality(reference::localities::field::kCode)) +
                   kDeclarationDeeds + kDeedOrder);
        st.bindAll(declaration);
        const int keyColumn = 2;
        const int deedColumn = keyColumn + int(std::size(kDeedKey));
        const int taxpayerColumn = deedColumn + int(std::size(kDeed));
        while (st.next()) {
            Deed deed;
            deed.label = deedLabel(st.text(keyColumn), st.int64(keyColumn + 1), st.int64(keyColumn + 2),
                                   st.int64(keyColumn + 3));
            RenderedLine key = LineRenderer(6, deed.label).fields(st, keyColumn, kDeedKey).take();
            deed.key = key.text;
            deed.header =
                LineRenderer(6, deed.label).include(std::move(key)).fields(st, deedColumn, kDeed).take();
            if (!st.isNull(1))
                deed.taxpayer = LineRenderer(7, deed.label).fields(st, taxpayerColumn, kTaxpayer).take();
            deedAt_.insert(st.int64(0), deeds_.size());
            deeds_.push_back(std::move(deed));
        }
        error = st.error();
        return !error;
    }

    // Each deed's operation lines in PDetNro order: types 8 and 9. The rows are read
    // as the engine finds them and each deed's few lines put in order here, which
    // spares the engine sorting whole rows.
    bool readOperationLines(db::Database& d, const QVariantList& declaration, db::Error& error) {
        db::Statement st(d, QStringLiteral("SELECT c.rowid, ") + onLine(line_store::field::kNumber) +
                                QStringLiteral(", d.rowid, ") + columnList({kOperation, kOperationTexts}) +
                                QStringLiteral(" FROM PERCABE c") +
                                joinOnDeed(" CROSS JOIN", "PERDETA", "d") + kDeclarationDeeds);
        st.bindAll(declaration);
        const int operationColumn = 3;
        const int textsColumn = operationColumn + int(std::size(kOperation));
        while (st.next()) {
            Deed& deed = deeds_[deedAt_.value(st.int64(0))];
            OperationLine line;
            line.place = {!st.isNull(1), st.int64(1), st.int64(2)};
            line.code = st.int64(operationColumn);
            line.withParcels =
                LineRenderer(8, deed.label).rendered(deed.key).fields(st, operationColumn, kOperation).take();
            line.texts = LineRenderer(9, deed.label)
                             .rendered(deed.key)
                             .fields(st, textsColumn, kOperationTexts)
                             .take();
            deed.lines.push_back(std::move(line));
        }
        error = st.error();
        for (Deed& deed : deeds_)
            std::sort(deed.lines.begin(), deed.lines.end(),
                      [](const OperationLine& a, const OperationLine& b) { return a.place < b.place; });
        return !error;
    }

    // Each deed's parcel blocks in block-number order (type 10), each with its lines
    // whose number is above 0 in line order (type 11).
    bool readParcels(db::Database& d, const QVariantList& declaration, db::Error& error) {
        QHash<QPair<qint64, qint64>, std::pair<std::size_t, std::size_t>> blockAt; // (deed, block) -> place
        {
            db::Statement st(d, QStringLiteral("SELECT c.rowid, ") + columnList({kBlock}) +
                                    QStringLiteral(" FROM PERCABE c") +
                                    joinOnDeed(" JOIN", "PERPADRON", "b") + kDeclarationDeeds +
                                    QStringLiteral(" ORDER BY b.%1, b.rowid").arg(parcels::field::kBlock));
            st.bindAll(declaration);
            while (st.next()) {
                const std::size_t at = deedAt_.value(st.int64(0));
                Deed& deed = deeds_[at];
                Block block;
                block.number = st.int64(1);
                block.code = st.int64(2);
                block.line = LineRenderer(10, deed.label).fields(st, 1, kBlock).take();
                blockAt.insert({st.int64(0), block.number}, {at, deed.blocks.size()});
                deed.blocks.push_back(std::move(block));
            }
            if ((error = st.error())) return false;
        }
        db::Statement st(d, QStringLiteral("SELECT c.rowid, b.%1, ").arg(parcels::field::kBlock) +
                                columnList({kParcel}) + QStringLiteral(" FROM PERCABE c") +
                                joinOnDeed(" JOIN", "PERPADRON1", "b") + kDeclarationDeeds +
                                QStringLiteral(" AND b.%1 > 0 ORDER BY b.%2, b.%1, b.rowid")
                                    .arg(parcels::field::kLine, parcels::field::kBlock));
        st.bindAll(declaration);
        while (st.next()) {
            const auto place = blockAt.constFind({st.int64(0), st.int64(1)});
            if (place == blockAt.cend()) continue; // a line without its block is never written
            Deed& deed = deeds_[place->first];
            deed.blocks[place->second].parcels.push_back(
                LineRenderer(11, deed.label).fields(st, 2, kParcel).take());
        }
        error = st.error();
        return !error;
    }

    void addDeed(Deed& deed) {
        addLine(std::move(deed.header));
        if (deed.taxpayer) addLine(std::move(*deed.taxpayer));
        std::vector<bool> written(deed.blocks.size(), false);
        for (OperationLine& line : deed.lines) {
            addLine(std::move(line.withParcels));
            for (std::size_t i = 0; i < deed.blocks.size(); ++i) {
                Block& block = deed.blocks[i];
                if (written[i] || block.code != line.code) continue;
                written[i] = true;
                addLine(std::move(block.line));
                for (RenderedLine& parcel : block.parcels)
                    addLine(std::move(parcel));
            }
        }
        for (OperationLine& line : deed.lines)
            addLine(std::move(line.texts));
        for (std::size_t i = 0; i < deed.blocks.size(); ++i)
            if (!written[i])
                out_.warnings << QStringLiteral(
                                     "%1: el bloque de partidas %2 (operación %3) no corresponde a "
                                     "ninguna operación de la escritura y no se grabó en el archivo.")
                                     .arg(deed.label)
                                     .arg(deed.blocks[i].number)
                                     .arg(deed.blocks[i].code);
    }

    Preparation& out_;
    QStringList faults_;
    std::vector<Deed> deeds_;
    QHash<qint64, std::size_t> deedAt_; // PERCABE rowid -> place in deeds_
};

// Writes the text at the end of `bytes` as Latin-1 when Windows-1252 writes it the same
// way (they differ only where Latin-1 has the C1 controls, U+0080 to U+009F, and beyond
// U+00FF); false, and `bytes` as it was, when it does not.
bool appendLatin1Alike(QByteArray& bytes, QStringView text) {
    const qsizetype at = bytes.size();
    bytes.resize(at + text.size());
    char* out = bytes.data() + at;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() <= 0x9F)) {
            bytes.truncate(at);
            return false;
        }
        *out++ = char(c.unicode());
    }
    return true;
}

} // namespace

QString FieldOverflow::describe() const {
    return QStringLiteral("%1, %2: %3 se graba como \"%4\"").arg(owner, field, value, written.trimmed());
}

QString Preparation::overflowQuestion() const {
    QStringList list;
    for (const FieldOverflow& o : overflows)
        list << o.describe();
    return QStringLiteral("Estos valores no caben en su campo del archivo y se grabarán así:\n") +
           list.join(u'\n') + QStringLiteral("\n\n¿Confirma la generación del archivo?");
}

QString FileName(const QString& agent, qint16 year, qint16 month, qint16 sequence) {
    if (agent.contains(u'/') || agent.contains(u'\\') || agent.contains(QChar(0))) return QString();
    return agent + u'_' + wholeNumber(year, 4).text + twoDigitMonth(month) + QString::number(sequence) +
           QStringLiteral(".dat");
}

Preparation Prepare(const declarations::DeclarationKey& key, const Money& amount) {
    Preparation p;
    p.key = key;
    p.amount = amount;
    p.fileName = FileName(key.agent, key.year, key.month, key.sequence);
    if (p.fileName.isEmpty()) {
        p.refusal =
            QStringLiteral("El número de agente \"%1\" contiene una barra y no puede formar el nombre "
                           "del archivo: no se genera el archivo.")
                .arg(key.agent);
        return p;
    }
    const DeedWriteState state = db::runWriteStep([&](db::Database& d) {
        db::Error error;
        // The declaration's totals from its deeds as they stand, stored in its row in this
        // same step, so the heading, the totals and the deeds' records agree; an amount to
        // deposit that moved since the caller's recomputation writes no file. The two are
        // compared as the file writes them, in whole hundredths: a change the file does not
        // show refuses nothing, and a refusal names two different figures.
        PACTUALDECLARA_MOD::Outcome totals;
        const DeedWriteState recomputed = PACTUALDECLARA_MOD::recompute(d, p.key, totals);
        const qint64 nowWritten = wholeHundredths(totals.totals.toDeposit);
        const qint64 givenWritten = wholeHundredths(amount);
        if (recomputed.ok() && totals.stored && nowWritten != givenWritten) {
            p.refusal =
                QStringLiteral("Las escrituras de la Declaración Jurada cambiaron desde que se generó: "
                               "el Monto a Pagar es ahora %1 y no %2. No se genera el archivo: genere "
                               "la DDJJ nuevamente.")
                    .arg(hundredthsText(nowWritten), hundredthsText(givenWritten));
            return DeedWriteState{1, db::ErrEngine, p.refusal};
        }
        FileBuilder builder(p);
        if (!builder.build(d, error)) {
            if (error) return DeedWriteState::from(error);
            return DeedWriteState{1, db::ErrEngine, p.refusal};
        }
        // A value that cannot be written was named above; a sum beyond the range only here.
        if (!recomputed.ok()) return recomputed;
        if (!declarations::store::replaceFileLines(d, p.key, p.lines, error)) {
            const DeedWriteState failed = DeedWriteState::from(error);
            p.refusal = QStringLiteral("No se pudieron grabar las líneas del archivo: ") + failed.text;
            return failed;
        }
        return DeedWriteState::done();
    });
    p.told = state.told;
    if (!state.ok() && p.refusal.isEmpty()) {
        // A failure of the database (a read of the declaration's rows, the step itself): told
        // through the error mapper as every other, unless the wait for another user told it.
        db::reportWriteFailure(state);
        p.refusal = db::failureText(state);
        p.told = true;
    }
    if (!p.ok()) {
        p.lines.clear();
        p.overflows.clear();
        p.warnings.clear();
    }
    return p;
}

Writing Write(const Preparation& prepared, const QString& folder) {
    Writing w;
    if (!prepared.ok()) {
        w.message = prepared.refusal;
        return w;
    }
    const QString dir = folder.trimmed();
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        w.message = QStringLiteral("No existe la carpeta \"%1\": no se grabó el archivo.").arg(dir);
        return w;
    }

    // The lines as stored, which must still be the prepared ones.
    db::Error error;
    const auto read = declarations::store::readFileLines(deed_store::database(), prepared.key,
                                                         prepared.lines.size(), error);
    if (!read) {
        db::tellError(error);
        w.told = true;
        w.message = QStringLiteral("No se pudieron leer las líneas del archivo: ") + error.text;
        return w;
    }
    const std::vector<FileLine>& stored = *read;
    if (stored != prepared.lines) {
        w.message =
            QStringLiteral("Otra generación de esta Declaración Jurada reemplazó las líneas del archivo "
                           "mientras tanto: genere el archivo nuevamente.");
        return w;
    }

    // Windows-1252 gives each character one byte: the lines are encoded one by one.
    qsizetype length = 0;
    for (const FileLine& line : stored)
        length += line.text.size() + 5; // type, "|", the text, CR LF
    QByteArray bytes;
    bytes.reserve(length);
    QStringEncoder encode("windows-1252");
    for (const FileLine& line : stored) {
        char type[12];
        bytes.append(type, std::snprintf(type, sizeof type, "%d|", line.type));
        if (!appendLatin1Alike(bytes, line.text)) bytes += QByteArray(encode(line.text));
        bytes += "\r\n";
    }
    if (encode.hasError()) {
        w.message =
            QStringLiteral("Las líneas del archivo tienen caracteres que Windows-1252 no admite: no se "
                           "grabó el archivo.");
        return w;
    }

    const QString path = QDir(dir).filePath(prepared.fileName);
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk) shows in write() itself: a buffered one is
    // written at the commit, which keeps a file cut short as if it were whole. The system's
    // reason is noted right after the call that failed (Qt has none for a short write).
    int err = 0;
    using file_errors::attempt;
    if (!attempt(err, [&] { return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }) ||
        !attempt(err, [&] { return file.write(bytes) == bytes.size(); }) ||
        !attempt(err, [&] { return file.commit(); })) {
        w.message = QStringLiteral("No se pudo grabar el archivo \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(path), file_errors::reason(file, err));
        return w;
    }
    w.ok = true;
    w.path = path;
    w.message = kGenerated;
    if (!prepared.warnings.isEmpty()) w.message += QStringLiteral("\n\n") + prepared.warnings.join(u'\n');
    return w;
}

} // namespace PGENERAARCHIVO_MOD
