#pragma once
// The version table SISTEMA: the row this version writes and the common reader.

#include "core/money.h"
#include "core/qzdate.h"
#include "data/database.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace db {

namespace system_table {
inline const QString kTable = QStringLiteral("SISTEMA");
inline const QString kIndex = QStringLiteral("ISISTEMA"); // the row number, unique
namespace field {
inline const QString kNumber = QStringLiteral("SistemaNro");
inline const QString kVersion = QStringLiteral("SistemaVs");
inline const QString kUpdatedOn = QStringLiteral("SistemaFecAct");
inline const QString kDescription = QStringLiteral("SistemaDescrip");
} // namespace field
} // namespace system_table

// The version row of this program.
inline constexpr int16_t kVersionRowNumber = 11;
Money versionNumber();        // 1.10
QString versionDescription(); // "Aplicativo NOVAL - Versión 1.10"

struct VersionRow {
    int16_t nro = 0;
    Money vs;
    QzDate fecAct;
    QString descrip;
};

// The last row, in ISISTEMA order, whose SistemaNro is above 0; with none, number 0,
// version 0, the empty date and an empty description. Nothing, with `error` set, when the
// table cannot be read.
std::optional<VersionRow> readVersion(Database& db, Error& error);

// Whether the file holds row 11 already; nothing, with `error` set, when the table cannot be
// read.
std::optional<bool> hasVersionRow(Database& db, Error& error);

// The statement of the version (SistemaVs) of that row: one row, or none.
const QString& lastVersionQuery();

// Inserts row 11 stamped with today's date (Clock). When the row exists the table is
// left as it was and the error is 3022 "Ya existe el registro".
Error insertVersionRow(Database& db);

} // namespace db
