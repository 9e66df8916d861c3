#include "operations/operation_lines.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"
#include "operations/model/code_rules.h"

namespace {

using operation_model::OperationLine;

// The reason for no collection that sends the liquidation number and year to the
// payment plan fields: "Fac. de Pago".
constexpr qint16 kPaymentPlanReason = 2;

const QString kTable = QStringLiteral("PERDETA");
const QString kPrimary = QStringLiteral("IPERDETA");

// The key of IPERDETA: the line number, then the deed key in table order.
QVariantList lineKey(const DeedKey& key, qint32 lineNumber) {
    return QVariantList{lineNumber} + key.values();
}

// The deed's highest line number (0 without lines); nothing, with `error` set,
// when it cannot be read.
std::optional<qint32> highestLine(db::Database& d, const DeedKey& key, db::Error& error) {
    db::Statement st(d,
                     QStringLiteral("SELECT MAX(PDetNro) FROM PERDETA WHERE ") + deed_store::kKeyCondition);
    st.bindAll(key.values());
    if (!st.next()) {
        error = st.error();
        return std::nullopt;
    }
    return qint32(st.int64(0)); // NULL (no line) reads as 0
}

void writeLine(db::Cursor& c, qint32 lineNumber, const OperationLine& l) {
    deed_store::setKey(c, l.deed);
    c.set(QStringLiteral("PDetNro"), int(lineNumber));
    c.set(QStringLiteral("PDetOperaNro"), int(l.PDetOperaNro));
    c.set(QStringLiteral("PDetOperaDesc"), l.PDetOperaDesc);
    c.set(QStringLiteral("PDetOperaCalc"), l.PDetOperaCalc);
    c.set(QStringLiteral("PDetTipo"), int(l.PDetTipo));
    c.set(QStringLiteral("PDetAlic"), l.PDetAlic);
    c.set(QStringLiteral("PDetSujeto"), int(l.PDetSujeto));
    c.set(QStringLiteral("PDetProvin"), l.PDetProvin);
    c.set(QStringLiteral("PDetFecInst"), l.PDetFecInst);
    c.set(QStringLiteral("PDetFecVen"), l.PDetFecVen);
    c.set(QStringLiteral("PDetValFis"), l.PDetValFis);
    c.set(QStringLiteral("PDetCantAno"), int(l.PDetCantAno));
    c.set(QStringLiteral("PDetMasDe"), int(l.PDetMasDe));
    c.set(QStringLiteral("PDetBImp"), l.PDetBImp);
    c.set(QStringLiteral("PDetImpCalc"), l.PDetImpCalc);
    c.set(QStringLiteral("PDetTipExe"), int(l.PDetTipExe));
    c.set(QStringLiteral("PDetPorExe"), l.PDetPorExe);
    c.set(QStringLiteral("PDetImpSel"), l.PDetImpSel);
    c.set(QStringLiteral("PDetPercibe"), l.PDetPercibe);
    c.set(QStringLiteral("PDetNoPerc"), int(l.PDetNoPerc));
    const bool plan = l.PDetNoPerc == kPaymentPlanReason;
    c.set(QStringLiteral("PDetLiqNro"), plan ? 0 : int(l.LiqOrPlanNro));
    c.set(QStringLiteral("PDetLiqAno"), plan ? 0 : int(l.LiqOrPlanAno));
    c.set(QStringLiteral("PDetPlanNro"), plan ? int(l.LiqOrPlanNro) : 0);
    c.set(QStringLiteral("PDetPlanAno"), plan ? int(l.LiqOrPlanAno) : 0);
    c.set(QStringLiteral("PDetImpDeu"), l.PDetImpDeu);
    c.set(QStringLiteral("PDetObs"), l.PDetObs);
    c.set(QStringLiteral("PDetExCuil"), l.PDetExCuil);
    c.set(QStringLiteral("PDetResNro"), int(l.PDetResNro));
    c.set(QStringLiteral("PDetResAno"), int(l.PDetResAno));
}

void readLine(const db::Cursor& c, const DeedKey& key, OperationLine& l) {
    l.deed = key;
    l.FreeFixedAmount = Money();
    l.PDetOperaNro = c.int16(QStringLiteral("PDetOperaNro"));
    l.PDetOperaDesc = c.text(QStringLiteral("PDetOperaDesc"));
    l.PDetOperaCalc = c.text(QStringLiteral("PDetOperaCalc"));
    l.PDetTipo = c.int16(QStringLiteral("PDetTipo"));
    l.PDetAlic = c.money(QStringLiteral("PDetAlic"));
    l.PDetSujeto = c.int16(QStringLiteral("PDetSujeto"));
    l.PDetProvin = c.text(QStringLiteral("PDetProvin"));
    l.PDetFecInst = c.date(QStringLiteral("PDetFecInst"));
    l.PDetFecVen = c.date(QStringLiteral("PDetFecVen"));
    l.PDetValFis = c.money(QStringLiteral("PDetValFis"));
    l.PDetCantAno = c.int16(QStringLiteral("PDetCantAno"));
    l.PDetMasDe = c.int16(QStringLiteral("PDetMasDe"));
    l.PDetBImp = c.money(QStringLiteral("PDetBImp"));
    l.PDetImpCalc = c.money(QStringLiteral("PDetImpCalc"));
    l.PDetTipExe = c.int16(QStringLiteral("PDetTipExe"));
    l.PDetPorExe = c.money(QStringLiteral("PDetPorExe"));
    l.PDetImpSel = c.money(QStringLiteral("PDetImpSel"));
    l.PDetPercibe = c.text(QStringLiteral("PDetPercibe"));
    l.PDetNoPerc = c.int16(QStringLiteral("PDetNoPerc"));
    const bool plan = l.PDetNoPerc == kPaymentPlanReason;
    l.LiqOrPlanNro = c.int32(plan ? QStringLiteral("PDetPlanNro") : QStringLiteral("PDetLiqNro"));
    l.LiqOrPlanAno = c.int16(plan ? QStringLiteral("PDetPlanAno") : QStringLiteral("PDetLiqAno"));
    l.PDetImpDeu = c.money(QStringLiteral("PDetImpDeu"));
    l.PDetObs = c.text(QStringLiteral("PDetObs"));
    l.PDetExCuil = c.money(QStringLiteral("PDetExCuil"));
    l.PDetResNro = c.int32(QStringLiteral("PDetResNro"));
    l.PDetResAno = c.int16(QStringLiteral("PDetResAno"));
}

} // namespace

namespace PGRABADETALLE_MOD {

DeedWriteState Execute(OperationLine& line, qint32& lineNumber) {
    const DeedKey& key = line.deed;
    if (line.PDetOperaNro != operation_model::kFreeOperation) line.PDetOperaCalc = QStringLiteral(" ");
    qint32 taken = 0;
    const DeedWriteState state = deed_store::runWriteStep([&](db::Database& d) {
        db::Error error;
        const auto highest = highestLine(d, key, error);
        if (!highest) return DeedWriteState::from(error);
        taken = *highest + 1;
        db::Cursor c(d, kTable, kPrimary);
        if (!c.isOpen()) return DeedWriteState::from(c.error());
        c.addNew();
        writeLine(c, taken, line);
        c.update();
        return DeedWriteState::from(c.error());
    });
    if (state.ok()) lineNumber = taken;
    return state;
}

DeedWriteState Execute(OperationLine& line) {
    qint32 lineNumber = 0;
    return Execute(line, lineNumber);
}

} // namespace PGRABADETALLE_MOD

namespace PTRAEPERCEDETA_MOD {

bool Execute(const DeedKey& key, const qint32& lineNumber, OperationLine& line, db::Error* error) {
    db::Cursor c(deed_store::database(), kTable, kPrimary);
    const bool found = c.isOpen() && c.find(lineKey(key, lineNumber));
    if (found) {
        readLine(c, key, line);
    } else if (error) {
        *error = c.error(); // none when the line simply is not there
    }
    return found;
}

} // namespace PTRAEPERCEDETA_MOD
