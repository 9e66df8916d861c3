#pragma once
// The values of one operation line as the save hands them to the line store
// (PERDETA). The store numbers the line within its deed.

#include "core/money.h"
#include "core/qzdate.h"
#include "deeds/deed_key.h"

#include <QString>
#include <QtGlobal>

namespace operation_model {

struct OperationLine {
    DeedKey deed; // MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCabEsSec
    qint16 PDetOperaNro = 0;
    QString PDetOperaDesc; // the catalogue description; the typed one for code 9999
    Money PDetAlic;        // aliquot in percent; the typed one for code 9999
    Money PDetBImp;
    qint16 PDetCantAno = 0;
    QzDate PDetFecInst;
    QzDate PDetFecVen;
    Money PDetImpCalc;
    Money PDetImpDeu;
    Money PDetImpSel;
    qint16 LiqOrPlanAno = 0; // liquidation year, or payment-plan year when PDetNoPerc is 2
    qint32 LiqOrPlanNro = 0; // liquidation number, or payment-plan number when PDetNoPerc is 2
    qint16 PDetMasDe = 0;
    qint16 PDetNoPerc = 0;
    QString PDetPercibe; // "S" or "N"
    Money PDetPorExe;
    qint16 PDetSujeto = 0;
    qint16 PDetTipExe = 0;
    qint16 PDetTipo = 0; // OperaTipo; the typed calculation type for code 9999
    Money PDetValFis;
    QString PDetProvin;
    Money FreeFixedAmount; // handed over, not stored
    QString PDetOperaCalc; // the typed calculation text of code 9999
    QString PDetObs;       // notary of another jurisdiction; empty on an own deed
    Money PDetExCuil;      // that notary's CUIT; 0 on an own deed
    qint32 PDetResNro = 0; // resolution of the exemption
    qint16 PDetResAno = 0;
};

} // namespace operation_model
