#pragma once
// Key columns that several tables carry under one name, named once for the layers below
// the stores that own those tables.

#include <QString>

namespace db::deed_fields {

// The deed key, which PERCABE and every table of a deed's rows (PERDETA, CONSTANCIA,
// PERPADRON, PERPADRON1) carry, in table order; and the taxpayer a deed header names.
// The deed register's store names the rest of its columns.
inline const QString kAgent = QStringLiteral("MaeAgente");
inline const QString kProtocol = QStringLiteral("PCabEsPro");
inline const QString kNumber = QStringLiteral("PCabEsNro");
inline const QString kYear = QStringLiteral("PCabEsAno");
inline const QString kBis = QStringLiteral("PCabEsBis");
inline const QString kSequence = QStringLiteral("PCabEsSec");
inline const QString kTaxpayer = QStringLiteral("PCabPadNro");

} // namespace db::deed_fields

namespace db::declaration_fields {

// The declaration's period and sequence after the agent, which DECLARA, the lines of its
// file (ARCHIVO) and the deed headers entered in it (PERCABE) carry under these names. The
// declarations' store names the rest of DECLARA's and ARCHIVO's columns.
inline const QString kYear = QStringLiteral("DecAno");
inline const QString kMonth = QStringLiteral("DecMes");
inline const QString kSequence = QStringLiteral("DecSec");

} // namespace db::declaration_fields
