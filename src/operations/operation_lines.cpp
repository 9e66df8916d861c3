#include "operations/operation_lines.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"

namespace {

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

void writeLine(db::Cursor& c, const DeedKey& key, qint32 lineNumber, const OperationLine& l) {
    c.set(QStringLiteral("MaeAgente"), key.agent);
    c.set(QStringLiteral("PCabEsPro"), key.protocol);
    c.set(QStringLiteral("PCabEsNro"), int(key.number));
    c.set(QStringLiteral("PCabEsAno"), int(key.year));
    c.set(QStringLiteral("PCabEsBis"), int(key.bis));
    c.set(QStringLiteral("PCabEsSec"), int(key.sequence));
    c.set(QStringLiteral("PDetNro"), int(lineNumber));
    c.set(QStringLiteral("PDetOperaNro"), int(l.pdetOperaNro));
    c.set(QStringLiteral("PDetOperaDesc"), l.pdetOperaDesc);
    c.set(QStringLiteral("PDetOperaCalc"), l.pdetOperaCalc);
    c.set(QStringLiteral("PDetTipo"), int(l.pdetTipo));
    c.set(QStringLiteral("PDetAlic"), l.pdetAlic);
    c.set(QStringLiteral("PDetSujeto"), int(l.pdetSujeto));
    c.set(QStringLiteral("PDetProvin"), l.pdetProvin);
    c.set(QStringLiteral("PDetFecInst"), l.pdetFecInst);
    c.set(QStringLiteral("PDetFecVen"), l.pdetFecVen);
    c.set(QStringLiteral("PDetValFis"), l.pdetValFis);
    c.set(QStringLiteral("PDetCantAno"), int(l.pdetCantAno));
    c.set(QStringLiteral("PDetMasDe"), int(l.pdetMasDe));
    c.set(QStringLiteral("PDetBImp"), l.pdetBImp);
    c.set(QStringLiteral("PDetImpCalc"), l.pdetImpCalc);
    c.set(QStringLiteral("PDetTipExe"), int(l.pdetTipExe));
    c.set(QStringLiteral("PDetPorExe"), l.pdetPorExe);
    c.set(QStringLiteral("PDetImpSel"), l.pdetImpSel);
    c.set(QStringLiteral("PDetPercibe"), l.pdetPercibe);
    c.set(QStringLiteral("PDetNoPerc"), int(l.pdetNoPerc));
    const bool plan = l.pdetNoPerc == kPaymentPlanReason;
    c.set(QStringLiteral("PDetLiqNro"), plan ? 0 : int(l.liqOrPlanNro));
    c.set(QStringLiteral("PDetLiqAno"), plan ? 0 : int(l.liqOrPlanAno));
    c.set(QStringLiteral("PDetPlanNro"), plan ? int(l.liqOrPlanNro) : 0);
    c.set(QStringLiteral("PDetPlanAno"), plan ? int(l.liqOrPlanAno) : 0);
    c.set(QStringLiteral("PDetImpDeu"), l.pdetImpDeu);
    c.set(QStringLiteral("PDetObs"), l.pdetObs);
    c.set(QStringLiteral("PDetExCuil"), l.pdetExCuil);
    c.set(QStringLiteral("PDetResNro"), int(l.pdetResNro));
    c.set(QStringLiteral("PDetResAno"), int(l.pdetResAno));
}

void readLine(const db::Cursor& c, OperationLine& l) {
    l.pdetOperaNro = c.int16(QStringLiteral("PDetOperaNro"));
    l.pdetOperaDesc = c.text(QStringLiteral("PDetOperaDesc"));
    l.pdetOperaCalc = c.text(QStringLiteral("PDetOperaCalc"));
    l.pdetTipo = c.int16(QStringLiteral("PDetTipo"));
    l.pdetAlic = c.money(QStringLiteral("PDetAlic"));
    l.pdetSujeto = c.int16(QStringLiteral("PDetSujeto"));
    l.pdetProvin = c.text(QStringLiteral("PDetProvin"));
    l.pdetFecInst = c.date(QStringLiteral("PDetFecInst"));
    l.pdetFecVen = c.date(QStringLiteral("PDetFecVen"));
    l.pdetValFis = c.money(QStringLiteral("PDetValFis"));
    l.pdetCantAno = c.int16(QStringLiteral("PDetCantAno"));
    l.pdetMasDe = c.int16(QStringLiteral("PDetMasDe"));
    l.pdetBImp = c.money(QStringLiteral("PDetBImp"));
    l.pdetImpCalc = c.money(QStringLiteral("PDetImpCalc"));
    l.pdetTipExe = c.int16(QStringLiteral("PDetTipExe"));
    l.pdetPorExe = c.money(QStringLiteral("PDetPorExe"));
    l.pdetImpSel = c.money(QStringLiteral("PDetImpSel"));
    l.pdetPercibe = c.text(QStringLiteral("PDetPercibe"));
    l.pdetNoPerc = c.int16(QStringLiteral("PDetNoPerc"));
    const bool plan = l.pdetNoPerc == kPaymentPlanReason;
    l.liqOrPlanNro = c.int32(plan ? QStringLiteral("PDetPlanNro") : QStringLiteral("PDetLiqNro"));
    l.liqOrPlanAno = c.int16(plan ? QStringLiteral("PDetPlanAno") : QStringLiteral("PDetLiqAno"));
    l.pdetImpDeu = c.money(QStringLiteral("PDetImpDeu"));
    l.pdetObs = c.text(QStringLiteral("PDetObs"));
    l.pdetExCuil = c.money(QStringLiteral("PDetExCuil"));
    l.pdetResNro = c.int32(QStringLiteral("PDetResNro"));
    l.pdetResAno = c.int16(QStringLiteral("PDetResAno"));
    l.pdetAnula = c.int16(QStringLiteral("PDetAnula"));
}

} // namespace

namespace PGRABADETALLE_MOD {

DeedWriteState Execute(const DeedKey& key, OperationLine& line, qint32& lineNumber) {
    if (line.pdetOperaNro != kFreeOperationCode) line.pdetOperaCalc = QStringLiteral(" ");
    qint32 taken = 0;
    const DeedWriteState state = deed_store::runWriteStep([&](db::Database& d) {
        db::Error error;
        const auto highest = highestLine(d, key, error);
        if (!highest) return DeedWriteState::from(error);
        taken = *highest + 1;
        db::Cursor c(d, kTable, kPrimary);
        if (!c.isOpen()) return DeedWriteState::from(c.error());
        c.addNew();
        writeLine(c, key, taken, line);
        c.update();
        return DeedWriteState::from(c.error());
    });
    if (state.ok()) lineNumber = taken;
    return state;
}

DeedWriteState Execute(const DeedKey& key, OperationLine& line) {
    qint32 lineNumber = 0;
    return Execute(key, line, lineNumber);
}

DeedWriteState Execute(const QString& agent, const qint16& year, const qint16& bis, const qint32& number,
                       const QString& protocol, const qint16& sequence, OperationLine& line) {
    return Execute(DeedKey::inProcedureOrder(agent, year, bis, number, protocol, sequence), line);
}

} // namespace PGRABADETALLE_MOD

namespace PTRAEPERCEDETA_MOD {

bool Execute(const DeedKey& key, const qint32& lineNumber, OperationLine& line, db::Error* error) {
    db::Cursor c(deed_store::database(), kTable, kPrimary);
    const bool found = c.isOpen() && c.find(lineKey(key, lineNumber));
    if (found) {
        readLine(c, line);
    } else if (error) {
        *error = c.error(); // none when the line simply is not there
    }
    return found;
}

bool Execute(const QString& agent, const qint16& year, const qint16& bis, const qint32& number,
             const QString& protocol, const qint16& sequence, const qint32& lineNumber, OperationLine& line) {
    return Execute(DeedKey::inProcedureOrder(agent, year, bis, number, protocol, sequence), lineNumber, line);
}

} // namespace PTRAEPERCEDETA_MOD
