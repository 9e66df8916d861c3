#pragma once
// The operation lines of a deed (PERDETA): their columns, the line as stored, its reads
// and writes, and the statements other parts build on the lines. A line is keyed by its
// number within the deed and the deed key; the rest of the program reaches the lines
// through here and names none of their columns.

#include "core/cuit.h"
#include "core/money.h"
#include "core/qzdate.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/layout_columns.h"
#include "deeds/deed_key.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace line_store {

// The columns of a line after the deed key (which is the layout's, db::deed_fields).
namespace field = db::line_fields;

// The reason for no collection that sends the liquidation number and year to the
// payment plan fields: "Fac. de Pago".
inline constexpr qint16 kPaymentPlanReason = 2;

// One operation line of a deed (PERDETA) under the names of its columns: the deed key, the
// line's number within the deed and every stored value. The store reads and writes it, the
// operation entry's model extends it with what the entry holds beside the line, the view of
// one line shows it and the deed panels' line grid holds it in each row.
struct OperationLine {
    DeedKey deed;       // MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec
    qint32 PDetNro = 0; // the line number; the add gives it
    qint16 PDetOperaNro = 0;
    QString PDetOperaDesc; // the catalogue description; the typed one for code 9999
    QString PDetOperaCalc; // the typed calculation text of code 9999; " " stored for any other
    qint16 PDetTipo = 0;   // the catalogue's calculation type; the typed one for code 9999
    Money PDetAlic;        // aliquot in percent; the typed one for code 9999
    qint16 PDetSujeto = 0;
    QString PDetProvin;
    QzDate PDetFecInst;
    QzDate PDetFecVen;
    Money PDetValFis;
    qint16 PDetCantAno = 0;
    qint16 PDetMasDe = 0;
    Money PDetBImp;
    Money PDetImpCalc;
    qint16 PDetTipExe = 0;
    Money PDetPorExe;
    Money PDetImpSel;
    QString PDetPercibe; // "S" or "N"
    qint16 PDetNoPerc = 0;
    qint32 PDetLiqNro = 0; // the liquidation, under any reason but kPaymentPlanReason
    qint16 PDetLiqAno = 0;
    qint32 PDetPlanNro = 0; // the payment plan, under kPaymentPlanReason
    qint16 PDetPlanAno = 0;
    Money PDetImpDeu;
    QString PDetObs;       // notary of another jurisdiction; empty on an own deed
    Cuit PDetExCuil;       // that notary's CUIT; 0 on an own deed
    qint16 PDetAnula = 0;  // 1 while the deed is annulled
    qint32 PDetResNro = 0; // resolution of the exemption
    qint16 PDetResAno = 0;
    QzDate PDetFecRes; // kept with the line, as are the two periods
    qint16 PDetPerDes = 0;
    qint16 PDetPerHas = 0;

    // The liquidation or payment plan number and year of the collection answer: the pair
    // the reason (PDetNoPerc) names receives them, the other pair becomes 0.
    void setLiquidationOrPlan(qint32 number, qint16 year) {
        const bool plan = PDetNoPerc == kPaymentPlanReason;
        PDetLiqNro = plan ? 0 : number;
        PDetLiqAno = plan ? qint16(0) : year;
        PDetPlanNro = plan ? number : 0;
        PDetPlanAno = plan ? year : qint16(0);
    }
    // The number and year of the pair the reason names.
    qint32 liquidationOrPlanNumber() const {
        return PDetNoPerc == kPaymentPlanReason ? PDetPlanNro : PDetLiqNro;
    }
    qint16 liquidationOrPlanYear() const {
        return PDetNoPerc == kPaymentPlanReason ? PDetPlanAno : PDetLiqAno;
    }
};

// The deed's highest line number (0 without lines); nothing, with `error` set, when it
// cannot be read.
std::optional<qint32> highestLine(db::Database& d, const DeedKey& key, db::Error& error);
// Adds line `number` of the deed `line.deed` with the line's values; the annulment mark
// and the resolution date and period fields are not written and stay empty. Runs in the
// caller's transaction; the error of a failed write.
db::Error addLine(db::Database& d, qint32 number, const OperationLine& line);
// Reads line `number` of the deed into `line` (the deed key, the number and every stored
// value) and returns true. A line that is not there, or a read that fails (`error` set
// when given), leaves `line` as it was and returns false.
bool readLine(db::Database& d, const DeedKey& key, qint32 number, OperationLine& line,
              db::Error* error = nullptr);
// Deletes line `number` of the deed and hands back its operation code; nothing when the
// line is not there or, with `error` set, when it cannot be read or deleted. Runs in the
// caller's transaction.
std::optional<qint16> deleteLine(db::Database& d, const DeedKey& key, qint32 number, db::Error& error);

// The deed's operation lines (line number above 0, annulled ones included); nothing,
// with `error` set, when the count fails.
std::optional<int> countLines(db::Database& d, const DeedKey& key, db::Error& error);
// Whether the deed holds an operation line (number above 0) of `operationCode`; nothing,
// with `error` set, when it cannot be read.
std::optional<bool> holdsLineOfCode(db::Database& d, const DeedKey& key, qint16 operationCode,
                                    db::Error& error);
// The tax collected on the deed's lines (number above 0, marked "S"); nothing, with
// `error` set, when it cannot be read.
std::optional<Money> collectedTotal(db::Database& d, const DeedKey& key, db::Error& error);
// Deletes the deed's operation lines (number above 0); false, with `error` set, on
// failure. Runs in the caller's transaction.
bool deleteLines(db::Database& d, const DeedKey& key, db::Error& error);
// Sets the annulment mark of the deed's operation lines (number above 0); false, with
// `error` set, on failure. Runs in the caller's transaction.
bool setAnnulmentMark(db::Database& d, const DeedKey& key, int mark, db::Error& error);

// The statement of one deed's lines by line number, with `columns` (field:: names):
// the deed key bound as ?1..?6 (DeedKey::values()).
QString linesOfDeedQuery(const QStringList& columns);
// The lines of one deed (every column, `d`) with the declaration of its header
// (DecAno, DecMes, DecSec), by line number: the deed key as ?1..?6.
const QString& linesWithDeclarationQuery();

} // namespace line_store
