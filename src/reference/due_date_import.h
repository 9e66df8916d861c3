#pragma once
// The import of due dates into VENAGENTE from the agency's ";"-separated file: one
// record a line with the year, the month and the due day of a period, its due date
// (day/month/year) and the period's text; further fields are not read. A record may be
// longer than the 37 characters the agency states (a four-digit year, two-digit month
// and due day, a ten-character date and a sixteen-character text make 38).
//
// Merge: a key the table holds gets the record's due date and keeps its text; a new key
// is added with its date and text (cut at 16 characters); when a key repeats in the
// file its last date wins and its first text stays. Nothing is ever deleted. Year,
// month and due day must be whole numbers of 16 bits; their values are not otherwise
// tested. A record without a due date, or with one that does not read, is at fault.

#include "reference/table_import.h"

#include <QString>

#include <functional>

namespace reference {

// Told "Texto " and the period text of each record as it is applied, for the status bar.
using RecordShown = std::function<void(const QString&)>;

// Imports the file at `path` (see table_import.h for the check of the whole file and
// its messages) and tells the user how it ended.
ImportResult importDueDateFile(const QString& path, const RecordShown& shown = {});

} // namespace reference

namespace PIMPORTAVENC_MOD {

// Asks `host` for the file ("ACTUALIZACION DE TABLAS DE VENCIMIENTOS") and imports it. `flag`
// becomes 0 when the file was applied, 1 otherwise (cancelled, not opened, refused or
// not written). `shown` is told each record's text as it is applied.
reference::ImportResult Execute(ProcedureHost& host, qint16& flag, const reference::RecordShown& shown = {});

} // namespace PIMPORTAVENC_MOD
