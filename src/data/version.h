#pragma once
// The version table SISTEMA: the row this version writes and the common reader.

#include "core/money.h"
#include "core/qzdate.h"
#include "data/database.h"

#include <QString>

#include <cstdint>

namespace db {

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
// version 0, the empty date and an empty description.
VersionRow readVersion(Database& db);

// Inserts row 11 stamped with today's date (Clock). When the row exists the table is
// left as it was and the error is 3022 "Ya existe el registro".
Error insertVersionRow(Database& db);

} // namespace db
