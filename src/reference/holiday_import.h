#pragma once
// The import of non-working days into FERIADO from the agency's ";"-separated file:
// one day a line, its date (day/month/year) and its description; further fields are
// not read. A line holding only its date is a day without description.
//
// Merge: a date the table holds keeps its row, description included; a date that
// occurs twice in the file is added once, with its first description; descriptions are
// cut at 40 characters. Nothing is ever changed or deleted.

#include "reference/table_import.h"

#include <QString>

namespace reference {

// Imports the file at `path` (see table_import.h for the check of the whole file and
// its messages) and tells the user how it ended.
ImportResult importHolidayFile(const QString& path);

} // namespace reference

namespace PIMPORTAFERIADOS_MOD {

// Asks `host` for the file ("ACTUALIZACION DE TABLAS DE DIAS NO LABORABLES") and imports it.
reference::ImportResult Execute(ProcedureHost& host);

} // namespace PIMPORTAFERIADOS_MOD
