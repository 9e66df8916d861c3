#pragma once
// Key columns that several tables carry under one name, named once for the layers below
// the stores that own those tables.

#include <QString>

namespace db::agent_fields {

// The agent number: the key of the agents register (MAESTRO), which the declarations, the
// deeds and their rows, the certificates, the declaration files and the taxpayer register
// carry too. The rest of its columns are in data/layout_columns.h.
inline const QString kAgent = QStringLiteral("MaeAgente");
// The last deed number of protocol "B" and its year, which a later version of the layout
// added to the register (the upgrade adds them to an older file).
inline const QString kDeedNumberB = QStringLiteral("MAEESCBNRO");
inline const QString kDeedYearB = QStringLiteral("MAEESCBANO");

} // namespace db::agent_fields

namespace db::deed_fields {

// The deed key, which PERCABE and every table of a deed's rows (PERDETA, CONSTANCIA,
// PERPADRON, PERPADRON1) carry, in table order; and the taxpayer a deed header names.
// The rest of the register's columns are in data/layout_columns.h.
inline const QString& kAgent = agent_fields::kAgent;
inline const QString kProtocol = QStringLiteral("PCabEsPro");
inline const QString kNumber = QStringLiteral("PCabEsNro");
inline const QString kYear = QStringLiteral("PCabEsAno");
inline const QString kBis = QStringLiteral("PCabEsBis");
inline const QString kSequence = QStringLiteral("PCabEsSec");
inline const QString kTaxpayer = QStringLiteral("PCabPadNro");

} // namespace db::deed_fields

namespace db::line_fields {

// The number of an operation line within its deed (PERDETA), the first column of its key.
// The rest of its columns are in data/layout_columns.h.
inline const QString kNumber = QStringLiteral("PDetNro");

} // namespace db::line_fields

namespace db::parcel_fields {

// The parcel block (PERPADRON, PERPADRON1) and parcel line (PERPADRON1) numbers, which key
// the parcel tables after or beside the deed key. The parcel store names the rest of their
// columns.
inline const QString kBlock = QStringLiteral("PPadNro");
inline const QString kLine = QStringLiteral("PPadLin");

} // namespace db::parcel_fields

namespace db::declaration_fields {

// The declaration's period and sequence after the agent, which DECLARA, the lines of its
// file (ARCHIVO) and the deed headers entered in it (PERCABE) carry under these names. The
// declarations' store names the rest of DECLARA's and ARCHIVO's columns.
inline const QString kYear = QStringLiteral("DecAno");
inline const QString kMonth = QStringLiteral("DecMes");
inline const QString kSequence = QStringLiteral("DecSec");

} // namespace db::declaration_fields
