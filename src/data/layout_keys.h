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

namespace db::line_fields {

// The number of an operation line within its deed (PERDETA), the first column of its key.
// The line store names the rest of its columns.
inline const QString kNumber = QStringLiteral("PDetNro");

} // namespace db::line_fields

namespace db::parcel_fields {

// The parcel block (PERPADRON, PERPADRON1) and parcel line (PERPADRON1) numbers, which key
// the parcel tables after or beside the deed key. The parcel store names the rest of their
// columns.
inline const QString kBlock = QStringLiteral("PPadNro");
inline const QString kLine = QStringLiteral("PPadLin");

} // namespace db::parcel_fields
