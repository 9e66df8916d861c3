#pragma once
// The monthly declarations (DECLARA) and the lines of their files (ARCHIVO): their rows,
// reads and writes. Other parts of the program reach them through here and pass a
// DeclarationKey; none names a column of them.

#include "core/money.h"
#include "core/qzdate.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/layout_keys.h"
#include "data/row_columns.h"
#include "declarations/declaration_key.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace declarations::store {

// The declarations' table.
inline const QString kTable = QStringLiteral("DECLARA");

// The columns of DECLARA, for the lists that show its rows and the statements that read
// it beside other tables. The key's are the layout's, which ARCHIVO and the deed headers
// carry too; ARCHIVO's own follow.
namespace field {
inline const QString& kAgent = db::deed_fields::kAgent;
inline const QString& kYear = db::declaration_fields::kYear;
inline const QString& kMonth = db::declaration_fields::kMonth;
inline const QString& kSequence = db::declaration_fields::kSequence;
inline const QString kPeriod = QStringLiteral("DecPeriodo");
inline const QString kPeriodNumber = QStringLiteral("DecPeriNro");
inline const QString kDueDate = QStringLiteral("DecFecVenc");
inline const QString kPresented = QStringLiteral("DecPresentada");
inline const QString kCollected = QStringLiteral("DecTotalPercibido");
inline const QString kPaidInAdvance = QStringLiteral("DecPagosAdelan");
inline const QString kPaidVouchers = QStringLiteral("DecCantPagosAdelan");
inline const QString kToDeposit = QStringLiteral("DecMontoDepositar");
inline const QString kPaid = QStringLiteral("DecMontoPagado");
inline const QString kDeeds = QStringLiteral("DecCantEsc");
inline const QString kAnnulledDeeds = QStringLiteral("DecCantEscAnu");
inline const QString kCertificates = QStringLiteral("DecConsEmitidas");
inline const QString kAnnulledCertificates = QStringLiteral("DecConsAnuladas");
inline const QString kFirstCertificate = QStringLiteral("DecNroConsP");
inline const QString kLastCertificate = QStringLiteral("DecNroConsU");
inline const QString kFirstDeed = QStringLiteral("DecEscNroP");
inline const QString kLastDeed = QStringLiteral("DecEscNroU");
// ARCHIVO after the declaration's key.
inline const QString kFileLineNumber = QStringLiteral("ArchivoNro");
inline const QString kFileLineType = QStringLiteral("ArchivoLin");
inline const QString kFileLineText = QStringLiteral("ArchivoChar");
} // namespace field

// The condition that the rows named `alias` (DECLARA, ARCHIVO or the deed headers) carry
// the declaration key bound as ?1..?4 (DeclarationKey::values()): "c.MaeAgente = ?1 AND
// c.DecAno = ?2 AND c.DecMes = ?3 AND c.DecSec = ?4"; without an alias the bare columns.
QString keyCondition(const QString& alias = {});

// The totals of a declaration, recomputed from its deeds and their certificates.
struct DeclarationTotals {
    qint32 deeds = 0;                // DecCantEsc: every deed, annulled ones included
    qint32 annulledDeeds = 0;        // DecCantEscAnu: PCabAnula "S"
    qint32 paidVouchers = 0;         // DecCantPagosAdelan: deeds whose voucher has a payment date
    qint32 certificates = 0;         // DecConsEmitidas: deeds with a certificate number above 0
    qint32 annulledCertificates = 0; // DecConsAnuladas: of those, certificates annulled
    Money collected{};               // DecTotalPercibido: the totals of the live deeds
    Money paidInAdvance{};           // DecPagosAdelan: the totals of the deeds with a paid voucher
    Money toDeposit{};               // DecMontoDepositar: collected less paid in advance
    Money paid{};                    // DecMontoPagado: always 0
    qint32 firstCertificate = 0;     // DecNroConsP: the lowest certificate number, 0 when none
    qint32 lastCertificate = 0;      // DecNroConsU: the highest
    qint32 firstDeed = 0;            // DecEscNroP: the number of the first deed in IPERCABE order
    qint32 lastDeed = 0;             // DecEscNroU: the number of the last one

    friend bool operator==(const DeclarationTotals&, const DeclarationTotals&) = default;
};

// A declaration as stored.
struct DeclarationRow {
    DeclarationKey key;
    QString period;          // DecPeriodo: "2023/05-0"
    qint32 periodNumber = 0; // DecPeriNro
    QzDate dueDate;          // DecFecVenc
    qint16 presented = 0;    // DecPresentada: 1 once presented
    DeclarationTotals totals;
};

// The columns of the totals, read from and written to DECLARA.
const RowColumns<DeclarationTotals>& totalsColumns();

// A cursor on DECLARA by IDECLARA.
class DeclarationCursor : public db::Cursor {
public:
    explicit DeclarationCursor(db::Database& d);
};

// The declaration of `key`; nothing when there is none or, with `error` set, when it
// cannot be read.
std::optional<DeclarationRow> readDeclaration(db::Database& d, const DeclarationKey& key, db::Error& error);

// Hands the period number and text of each declaration of the agent (trailing blanks
// of the agent not counting) to `visit`, in IDECLARA order.
using PeriodVisit = std::function<void(qint32 periodNumber, const QString& period)>;
void forEachPeriodOf(db::Database& d, const QString& agent, const PeriodVisit& visit);
// The same, reading them all first: when DECLARA cannot be read, none is visited and false
// comes back with `error` set.
bool forEachPeriodOf(db::Database& d, const QString& agent, const PeriodVisit& visit, db::Error& error);

// The number of deeds of the declaration (annulled ones included); nothing, with
// `error` set, when PERCABE cannot be read.
std::optional<int> countDeeds(db::Database& d, const DeclarationKey& key, db::Error& error);

// The highest sequence of the agent's period (year, month); -1 when the period has no
// declaration; nothing, with `error` set, when DECLARA cannot be read.
std::optional<qint16> highestSequence(db::Database& d, const QString& agent, qint16 year, qint16 month,
                                      db::Error& error);

// Starts a new row on `row` with the key, its period text and number and the due date.
void addDeclaration(db::Cursor& row, const DeclarationKey& key, const QzDate& dueDate);
// Sets the presentation mark (1 presented, 0 not) on the row being written.
void setPresented(db::Cursor& row, bool presented);
// Whether the row the cursor stands on is marked presented (a mark of exactly 1).
bool isPresented(const db::Cursor& row);
// Sets the totals on the row being written.
void setTotals(db::Cursor& row, const DeclarationTotals& totals);

// The statement of the agent's declarations in key order: ?1 the agent, ?2 and ?3 the
// first and last year, ?4 1 when anything is listed. Its columns are the key's, the
// presentation mark's and the totals', by their names.
const QString& listQuery();

// One line of a declaration's file: its record type and its fields joined by "|".
struct FileLine {
    int type = 0;
    QString text;
    friend bool operator==(const FileLine&, const FileLine&) = default;
};
// Replaces the declaration's file lines (ARCHIVO) with `lines`, numbered from 1; the rows
// of other declarations stay. Runs in the caller's transaction; false, with `error` set,
// when a write fails.
bool replaceFileLines(db::Database& d, const DeclarationKey& key, const std::vector<FileLine>& lines,
                      db::Error& error);
// The declaration's file lines in number order; nothing, with `error` set, when they
// cannot be read.
std::optional<std::vector<FileLine>> readFileLines(db::Database& d, const DeclarationKey& key,
                                                   std::size_t expected, db::Error& error);

} // namespace declarations::store
