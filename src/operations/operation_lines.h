#pragma once
// The operation lines of a deed (PERDETA): the store of a new line and the read
// of one line. A line is keyed by its number within the deed and the deed key;
// no line is edited after it is stored (an operation is changed by deleting its
// line and adding a new one).

#include "data/database.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"
#include "framework/base/money.h"
#include "framework/base/qzdate.h"

#include <QString>
#include <QtGlobal>

// The free operation: its description and calculation text are typed by the user.
inline constexpr qint16 kFreeOperationCode = 9999;
// The reason for no collection ("REPUESTO POR:") that sends the liquidation
// number and year to the payment plan fields: "Fac. de Pago".
inline constexpr qint16 kPaymentPlanReason = 2;

// The values of one operation line besides its key and number, under the names of
// the fields that hold them.
struct OperationLine {
    qint16 pdetOperaNro = 0; // operation code
    QString pdetOperaDesc;   // description
    QString pdetOperaCalc;   // calculation text of the free operation; " " for every other code
    qint16 pdetTipo = 0;     // 1 "Gravada", 2 "No Gravada", 3 "Exenta"
    Money pdetAlic;          // aliquot in percent
    qint16 pdetSujeto = 0;   // 1 "Alcanzado", 2 "Exento Comprador", 3 "Exento Vendedor", 4 "Exento Ambos"
    QString pdetProvin;      // "S" or "N": provincial instrument
    QzDate pdetFecInst;      // instrument date
    QzDate pdetFecVen;       // due date of the instrument
    Money pdetValFis;        // fiscal valuation
    qint16 pdetCantAno = 0;  // years or quantity
    qint16 pdetMasDe = 0;    // "Más de", 0 or 1
    Money pdetBImp;          // taxable base
    Money pdetImpCalc;       // computed tax
    qint16 pdetTipExe = 0;   // exemption type: 1 "Por Resol Nro", 2 "Por Art 112 CF DecReg"
    Money pdetPorExe;        // exemption percentage
    Money pdetImpSel;        // stamp tax of the line
    QString pdetPercibe;     // "S" collected, "N" not
    qint16 pdetNoPerc = 0;   // reason when not collected (kPaymentPlanReason: payment plan)
    qint32 liqOrPlanNro = 0; // liquidation number, or payment plan number under reason 2
    qint16 liqOrPlanAno = 0; // liquidation year, or payment plan year under reason 2
    Money pdetImpDeu;        // amount paid ("Total Impuesto" under reason 2)
    QString pdetObs;         // notary of the other jurisdiction; empty on an own deed
    Money pdetExCuil;        // that notary's CUIT; 0 on an own deed
    qint32 pdetResNro = 0;   // resolution number of an exemption
    qint16 pdetResAno = 0;   // resolution year of an exemption
    qint16 pdetAnula = 0;    // read only: 1 when the deed was annulled (a new line is live)

    friend bool operator==(const OperationLine&, const OperationLine&) = default;
};

namespace PGRABADETALLE_MOD {

// Stores a new line of the deed. Its number is one above the deed's highest line
// number (1 for a deed without lines; a number freed below the highest is not
// used again), taken and stored in one write transaction, so two users adding
// lines to one deed never receive the same number. The liquidation number and
// year go to the payment plan fields under reason kPaymentPlanReason and to the
// liquidation fields otherwise (the other pair stored as 0). A code other than
// kFreeOperationCode gets the calculation text " " (also in `line`). The
// annulment mark and the resolution date and period fields stay empty.
// A store that fails is reported and nothing is written; `lineNumber` then keeps
// what it held, otherwise it receives the number stored.
DeedWriteState Execute(const DeedKey& key, OperationLine& line, qint32& lineNumber);
DeedWriteState Execute(const DeedKey& key, OperationLine& line);
DeedWriteState Execute(const QString& agent, const qint16& year, const qint16& bis, const qint32& number,
                       const QString& protocol, const qint16& sequence, OperationLine& line);

} // namespace PGRABADETALLE_MOD

namespace PTRAEPERCEDETA_MOD {

// Reads line `lineNumber` of the deed into `line` (every field; the liquidation
// or payment plan pair into liqOrPlanNro/liqOrPlanAno by the stored reason) and
// returns true. A line that does not exist, or a read that fails (`error` set when
// given), leaves `line` as passed and returns false.
bool Execute(const DeedKey& key, const qint32& lineNumber, OperationLine& line, db::Error* error = nullptr);
bool Execute(const QString& agent, const qint16& year, const qint16& bis, const qint32& number,
             const QString& protocol, const qint16& sequence, const qint32& lineNumber, OperationLine& line);

} // namespace PTRAEPERCEDETA_MOD
