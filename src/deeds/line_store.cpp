/*
 * Reads and writes one deed's operation lines in PERDETA in two ways. Single lines go through a
 * cursor on the IPERDETA index, found by lineKey. Counts, totals and bulk writes go through SQL
 * statements that bind the deed key as ?1..?6 through deed_store's key condition, with any further
 * values from ?7 on. addLine and readLine share one value table, so a column added to valueColumns
 * is both written and read without further change.
 */
#include "deeds/line_store.h"

#include "data/row_columns.h"
#include "deeds/deed_store.h"

namespace line_store {

namespace {

const QString kTable = QStringLiteral("PERDETA");
const QString kPrimary = QStringLiteral("IPERDETA");

// The key of IPERDETA: the line number, then the deed key in table order.
QVariantList lineKey(const DeedKey& key, qint32 number) {
    return QVariantList{number} + key.values();
}

// The values an add writes and a read reads: every stored value but the number, the key,
// the annulment mark, the resolution date and the periods (which an add leaves empty).
const RowColumns<OperationLine>& valueColumns() {
    using R = OperationLine;
    // Built once, on the first call, and shared by every add and read after it.
    static const RowColumns<R> columns{
        column(&R::PDetOperaNro, field::kOperationCode, "", 0),
        column(&R::PDetOperaDesc, field::kDescription, "", 0),
        column(&R::PDetOperaCalc, field::kCalculation, "", 0),
        column(&R::PDetTipo, field::kCalculationType, "", 0),
        column(&R::PDetAlic, field::kAliquot, "", 0),
        column(&R::PDetSujeto, field::kSubject, "", 0),
        column(&R::PDetProvin, field::kProvince, "", 0),
        column(&R::PDetFecInst, field::kInstrumentDate, "", 0),
        column(&R::PDetFecVen, field::kDueDate, "", 0),
        column(&R::PDetValFis, field::kFiscalValue, "", 0),
        column(&R::PDetCantAno, field::kYearCount, "", 0),
        column(&R::PDetMasDe, field::kMoreThan, "", 0),
        column(&R::PDetBImp, field::kTaxBase, "", 0),
        column(&R::PDetImpCalc, field::kCalculatedTax, "", 0),
        column(&R::PDetTipExe, field::kExemptionType, "", 0),
        column(&R::PDetPorExe, field::kExemptPercent, "", 0),
        column(&R::PDetImpSel, field::kCollectedTax, "", 0),
        column(&R::PDetPercibe, field::kCollected, "", 0),
        column(&R::PDetNoPerc, field::kNoCollectionReason, "", 0),
        column(&R::PDetLiqNro, field::kLiquidationNumber, "", 0),
        column(&R::PDetLiqAno, field::kLiquidationYear, "", 0),
        column(&R::PDetPlanNro, field::kPlanNumber, "", 0),
        column(&R::PDetPlanAno, field::kPlanYear, "", 0),
        column(&R::PDetImpDeu, field::kOwedTax, "", 0),
        column(&R::PDetObs, field::kRemark, "", 0),
        column(&R::PDetExCuil, field::kExemptCuil, "", 0),
        column(&R::PDetResNro, field::kResolutionNumber, "", 0),
        column(&R::PDetResAno, field::kResolutionYear, "", 0),
    };
    return columns;
}

// The condition of the deed's operation lines (number above 0), the key as ?1..?6.
QString operationLinesOfDeed() {
    // Lines numbered 0 or below fall outside every statement built on this condition; highestLine
    // and linesOfDeedQuery use the bare key condition instead and so see them.
    return deed_store::kKeyCondition + QStringLiteral(" AND %1 > 0").arg(field::kNumber);
}

// The single value a statement over one deed's lines reads, the key as ?1..?6 and
// `extra` from ?7 on; nothing, with `error` set, when it cannot be read.
std::optional<qint64> singleValue(db::Database& d, const QString& sql, const DeedKey& key, db::Error& error,
                                  const QVariantList& extra = {}) {
    // The key values go first so that they fill ?1..?6 and `extra` starts at ?7; putting `extra`
    // first would shift every placeholder.
    return db::singleNumber(d, sql, key.values() + extra, error); // NULL (no line) reads as 0
}

} // namespace

std::optional<qint32> highestLine(db::Database& d, const DeedKey& key, db::Error& error) {
    // Only the key condition applies here, so any row of the deed counts, whatever its number; a
    // deed without rows gives MAX as NULL, read as 0.
    static const QString sql =
        QStringLiteral("SELECT MAX(%1) FROM PERDETA WHERE ").arg(field::kNumber) + deed_store::kKeyCondition;
    const auto highest = singleValue(d, sql, key, error);
    // The 64-bit read is narrowed to qint32; a failed read stays nothing.
    return highest ? std::optional<qint32>(qint32(*highest)) : std::nullopt;
}

db::Error addLine(db::Database& d, qint32 number, const OperationLine& line) {
    db::Cursor c(d, kTable, kPrimary);
    // A cursor that does not open writes nothing and hands back its open error.
    if (!c.isOpen()) return c.error();
    // The new row gets the key, the number and the value columns; every other column keeps what
    // addNew gives it.
    c.addNew();
    deed_store::setKey(c, line.deed);
    c.set(field::kNumber, int(number));
    valueColumns().writeTo(c, line);
    c.update();
    // Whatever error the update left, or none when the row was written.
    return c.error();
}

bool readLine(db::Database& d, const DeedKey& key, qint32 number, OperationLine& line, db::Error* error) {
    db::Cursor c(d, kTable, kPrimary);
    // find runs only on an open cursor, so after an open failure c.error() holds that failure.
    const bool found = c.isOpen() && c.find(lineKey(key, number));
    if (!found) {
        if (error) *error = c.error(); // none when the line simply is not there
        return false;
    }
    // `line` is touched only past this point, which is what leaves it unchanged on a false return.
    line.deed = key;
    line.PDetNro = number;
    valueColumns().readFrom(c, line);
    // The annulment mark, resolution date and periods are outside valueColumns, so they are read
    // here by hand.
    line.PDetAnula = c.int16(field::kAnnulled);
    line.PDetFecRes = c.date(field::kResolutionDate);
    line.PDetPerDes = c.int16(field::kPeriodFrom);
    line.PDetPerHas = c.int16(field::kPeriodTo);
    return true;
}

std::optional<qint16> deleteLine(db::Database& d, const DeedKey& key, qint32 number, db::Error& error) {
    db::Cursor line(d, kTable, kPrimary);
    if (line.isOpen() && line.find(lineKey(key, number))) {
        // The code is read before the delete, while the row is still under the cursor.
        const qint16 code = line.int16(field::kOperationCode);
        if (line.deleteRow()) return code;
    }
    // Reached when the open, the find or the delete fails; `error` is overwritten with the
    // cursor's error in each case, even for a line that is simply not found.
    error = line.error();
    return std::nullopt;
}

std::optional<int> countLines(db::Database& d, const DeedKey& key, db::Error& error) {
    // Nothing filters on the annulment mark, so annulled lines are counted too.
    static const QString sql = QStringLiteral("SELECT COUNT(*) FROM PERDETA WHERE ") + operationLinesOfDeed();
    const auto count = singleValue(d, sql, key, error);
    return count ? std::optional<int>(int(*count)) : std::nullopt;
}

std::optional<bool> holdsLineOfCode(db::Database& d, const DeedKey& key, qint16 operationCode,
                                    db::Error& error) {
    // ?7 is the operation code; EXISTS gives 0 or 1, which singleValue reads as a number.
    static const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM PERDETA WHERE %1 AND %2 = ?7)")
                                   .arg(operationLinesOfDeed(), field::kOperationCode);
    const auto holds = singleValue(d, sql, key, error, {operationCode});
    return holds ? std::optional<bool>(*holds != 0) : std::nullopt;
}

std::optional<Money> collectedTotal(db::Database& d, const DeedKey& key, db::Error& error) {
    // COALESCE turns a deed with no matching lines into 0 instead of NULL; RTRIM lets a
    // blank-padded "S " match.
    static const QString sql =
        QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM PERDETA WHERE %2 AND RTRIM(%3) = 'S'")
            .arg(field::kCollectedTax, operationLinesOfDeed(), field::kCollected);
    const auto total = singleValue(d, sql, key, error);
    // The sum comes back in Money's raw units and is wrapped without conversion.
    return total ? std::optional<Money>(Money::fromRaw(*total)) : std::nullopt;
}

bool deleteLines(db::Database& d, const DeedKey& key, db::Error& error) {
    static const QString sql = QStringLiteral("DELETE FROM PERDETA WHERE ") + operationLinesOfDeed();
    return deed_store::execForKey(d, sql, key, error);
}

bool setAnnulmentMark(db::Database& d, const DeedKey& key, int mark, db::Error& error) {
    static const QString sql =
        QStringLiteral("UPDATE PERDETA SET %1 = ?7 WHERE %2").arg(field::kAnnulled, operationLinesOfDeed());
    // The mark is bound as ?7, after the six key values.
    return deed_store::execForKey(d, sql, key, error, {mark});
}

QString linesOfDeedQuery(const QStringList& columns) {
    return QStringLiteral("SELECT %1 FROM PERDETA WHERE %2 ORDER BY %3")
        .arg(columns.join(QStringLiteral(", ")), deed_store::kKeyCondition, field::kNumber);
}

const QString& linesWithDeclarationQuery() {
    using namespace deed_store::field;
    // The LEFT JOIN keeps a line whose header is missing, with its three declaration columns NULL;
    // the key condition is qualified with `d` so that it names the line's columns.
    static const QString sql = QStringLiteral("SELECT d.*, c.%1 AS %1, c.%2 AS %2, c.%3 AS %3 FROM PERDETA d "
                                              "LEFT JOIN PERCABE c ON %4 WHERE %5 ORDER BY d.%6")
                                   .arg(kDeclarationYear, kDeclarationMonth, kDeclarationSeq,
                                        deed_store::keyJoin(QStringLiteral("d"), QStringLiteral("c")),
                                        deed_store::keyCondition(QStringLiteral("d")), field::kNumber);
    return sql;
}

} // namespace line_store
