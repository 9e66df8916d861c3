#pragma once
// The columns of the agents and taxpayer registers, the catalogue, the deed register, its
// operation lines and the collection certificates, named once: the layout builds those
// tables from these names, and each table's store hands them out as its `field` names
// (`namespace field = db::deed_fields;`). Only the layout and the owning store use them,
// but for the catalogue's real-estate flag, which the parcels' confirmation reads.

#include "data/layout_keys.h"

#include <QString>

namespace db::agent_fields {

// MAESTRO after its key (kAgent) and the deed numbers of protocol "B".
inline const QString kCuit = QStringLiteral("MaeCuit");
inline const QString kGroup = QStringLiteral("MaeGrupo");
inline const QString kName = QStringLiteral("MaeNombre");
inline const QString kHolderMark = QStringLiteral("MaeTit_ads");
inline const QString kRegistry = QStringLiteral("MaeNroReg");
inline const QString kLetter = QStringLiteral("MaeLet");
inline const QString kCollection = QStringLiteral("MaeRec");
inline const QString kEnrolment = QStringLiteral("MaeReg");
inline const QString kStreet = QStringLiteral("MaeCalle");
inline const QString kDoor = QStringLiteral("MaePuerta");
inline const QString kFloor = QStringLiteral("MaePiso");
inline const QString kFlat = QStringLiteral("MaeDpto");
inline const QString kOffice = QStringLiteral("MaeOfic");
inline const QString kPhone = QStringLiteral("MaeTel");
inline const QString kMail = QStringLiteral("MaeMail");
inline const QString kLocality = QStringLiteral("LocCod");
inline const QString kStartDate = QStringLiteral("MaeFecIni");
inline const QString kOtherRole = QStringLiteral("MaeTipo");
inline const QString kOtherName = QStringLiteral("MaeTNom");
inline const QString kOtherCuit = QStringLiteral("MaeTCuit");
inline const QString kOtherAgent = QStringLiteral("MaeTAgente");
inline const QString kDueDay = QStringLiteral("MaeDia");
inline const QString kFirstVoucher = QStringLiteral("MaeBolPago");
inline const QString kCertificateYear = QStringLiteral("MaeConsAno");
inline const QString kCertificateNumber = QStringLiteral("MaeConsNro");
inline const QString kDeedYearA = QStringLiteral("MaeEscAno");
inline const QString kDeedNumberA = QStringLiteral("MaeEscNro");

} // namespace db::agent_fields

namespace db::taxpayer_fields {

// PADRON: the taxpayer number, the agent that entered it, the taxpayer and its address.
inline const QString kNumber = QStringLiteral("PadronNro");
inline const QString& kAgent = agent_fields::kAgent;
inline const QString kName = QStringLiteral("PadronNomCont");
inline const QString kType = QStringLiteral("PadronTipo");
inline const QString kCuit = QStringLiteral("PadronCuitCont");
inline const QString kStreet = QStringLiteral("PadronCalleCont");
inline const QString kDoor = QStringLiteral("PadronPuertaCont");
inline const QString kFloor = QStringLiteral("PadronPisoCont");
inline const QString kFlat = QStringLiteral("PadronDptoCont");
inline const QString kOffice = QStringLiteral("PadronOficCont");
inline const QString kLocality = QStringLiteral("PadronLocCod");

} // namespace db::taxpayer_fields

namespace db::catalogue_fields {

// OPERA but its yearly rates (the catalogue's aliquotColumn() & co.).
inline const QString kCode = QStringLiteral("OperaNro");
inline const QString kConcept = QStringLiteral("OperaConcepto");
inline const QString kDescription = QStringLiteral("OperaDescrip");
inline const QString kNorm1 = QStringLiteral("OperaNorma1");
inline const QString kNorm2 = QStringLiteral("OperaNorma2");
inline const QString kCalculation = QStringLiteral("OperaCalculo");
inline const QString kBaseShare = QStringLiteral("OperaBaseImp");
inline const QString kType = QStringLiteral("OperaTipo");
inline const QString kAliquot = QStringLiteral("OperaAlic");
inline const QString kMinimum = QStringLiteral("OperaMinimo");
inline const QString kFixedAmount = QStringLiteral("OperaImpFijo");
inline const QString kRealEstate = QStringLiteral("OperaInmue");

} // namespace db::catalogue_fields

namespace db::deed_fields {

// PERCABE after the deed key: the declaration the deed is entered in, then its own values.
inline const QString& kDeclarationYear = declaration_fields::kYear;
inline const QString& kDeclarationMonth = declaration_fields::kMonth;
inline const QString& kDeclarationSeq = declaration_fields::kSequence;
inline const QString kDate = QStringLiteral("PCabFecha");
inline const QString kDateMonth = QStringLiteral("PCabMes");
inline const QString kDateYear = QStringLiteral("PCabAno");
inline const QString kTotal = QStringLiteral("PCabTotalSel");
inline const QString kLineCount = QStringLiteral("PCabCantOper");
inline const QString kAnnulled = QStringLiteral("PCabAnula");
inline const QString kStoredOn = QStringLiteral("PCabFecGraba");
inline const QString kPrinted = QStringLiteral("PCabImpreso");
inline const QString kVoucher = QStringLiteral("PCabBoleta");
inline const QString kVoucherPaidOn = QStringLiteral("PCabBolFPago");
inline const QString kSettlementNumber = QStringLiteral("PCabBolNLiq");
inline const QString kSettlementYear = QStringLiteral("PCabBolALiq");
inline const QString kCertificateNumber = QStringLiteral("PCabNroCons");
inline const QString kCertificateYear = QStringLiteral("PCabAnoCons");
inline const QString kCuit = QStringLiteral("PCabPadCuit");
inline const QString kName = QStringLiteral("PCabPadNom");

} // namespace db::deed_fields

namespace db::line_fields {

// PERDETA after the line number and the deed key.
inline const QString kOperationCode = QStringLiteral("PDetOperaNro");
inline const QString kDescription = QStringLiteral("PDetOperaDesc");
inline const QString kCalculation = QStringLiteral("PDetOperaCalc");
inline const QString kCalculationType = QStringLiteral("PDetTipo");
inline const QString kAliquot = QStringLiteral("PDetAlic");
inline const QString kSubject = QStringLiteral("PDetSujeto");
inline const QString kProvince = QStringLiteral("PDetProvin");
inline const QString kInstrumentDate = QStringLiteral("PDetFecInst");
inline const QString kDueDate = QStringLiteral("PDetFecVen");
inline const QString kFiscalValue = QStringLiteral("PDetValFis");
inline const QString kYearCount = QStringLiteral("PDetCantAno");
inline const QString kMoreThan = QStringLiteral("PDetMasDe");
inline const QString kTaxBase = QStringLiteral("PDetBImp");
inline const QString kCalculatedTax = QStringLiteral("PDetImpCalc");
inline const QString kExemptionType = QStringLiteral("PDetTipExe");
inline const QString kExemptPercent = QStringLiteral("PDetPorExe");
inline const QString kCollectedTax = QStringLiteral("PDetImpSel");
inline const QString kCollected = QStringLiteral("PDetPercibe");
inline const QString kNoCollectionReason = QStringLiteral("PDetNoPerc");
inline const QString kLiquidationNumber = QStringLiteral("PDetLiqNro");
inline const QString kLiquidationYear = QStringLiteral("PDetLiqAno");
inline const QString kPlanNumber = QStringLiteral("PDetPlanNro");
inline const QString kPlanYear = QStringLiteral("PDetPlanAno");
inline const QString kOwedTax = QStringLiteral("PDetImpDeu");
inline const QString kRemark = QStringLiteral("PDetObs");
inline const QString kExemptCuil = QStringLiteral("PDetExCuil");
inline const QString kAnnulled = QStringLiteral("PDetAnula");
inline const QString kResolutionNumber = QStringLiteral("PDetResNro");
inline const QString kResolutionYear = QStringLiteral("PDetResAno");
inline const QString kResolutionDate = QStringLiteral("PDetFecRes");
inline const QString kPeriodFrom = QStringLiteral("PDetPerDes");
inline const QString kPeriodTo = QStringLiteral("PDetPerHas");

} // namespace db::line_fields

namespace db::certificate_fields {

// CONSTANCIA's own columns beside the agent and the deed key.
inline const QString kYear = QStringLiteral("ConstaAno");
inline const QString kNumber = QStringLiteral("ConstaNro");
inline const QString kAnnulled = QStringLiteral("ConstaAnu");

} // namespace db::certificate_fields
