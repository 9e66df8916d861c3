#pragma once
// The upgrade run at every start: brings a database made by an earlier version to the
// current layout. It stamps version row 11 of SISTEMA, appends the fields OPERA,
// PERDETA, MAESTRO, PERCABE and CONSTANCIA lack, creates IOPER1 when missing, makes
// the six rebuilt keys match their definitions and creates the parcel tables when
// PERPADRON is missing.
//
// A current file is only read. Otherwise the whole upgrade runs as one write
// transaction, after the check of the file that every first write waits for: a file is
// either as it was or upgraded, also when the program is stopped half way. A step that
// fails (the disk full, the file read-only or damaged) undoes the whole upgrade and leaves
// the file as it was: Failed() and FailureMessage() say so, and the start ends rather than
// run on a layout the program does not expect. So does a read of the file that fails (another
// user holding it while committing, a damaged file): what could not be read is not taken
// for something missing, and nothing is written. A key that duplicate rows keep from being
// made unique is the exception: that step alone is undone, the old key stays, the rest
// of the upgrade and the start go on, and the key is tried again at the next start. A key
// is only dropped and created again when its definition differs from the required one.

#include "data/database.h"
#include "data/version.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace PINICIO_MOD {

// Resets the module state (version row variables, error state).
void Initialize();
// Runs the upgrade on the application database.
void Execute();
// Runs the upgrade on `db` (tests; the start-up uses Execute()).
void Execute(db::Database& db);

// Error state of the version-row insert: 1 and "Ya existe el registro" when row 11
// was already there, else 0 and an empty text.
int ErrorFlag();
QString ErrorText();
// Whether the last run failed and was undone, and the Spanish message for the user: the
// file, the version, the step ("al actualizar IOPER1") or what could not be read ("al leer
// las tablas") and its cause ("el disco está lleno ..."). A key refused by
// duplicate rows alone is listed in Failures() but undoes nothing.
bool Failed();
QString FailureMessage();
// The version row written by the last run.
const db::VersionRow& VersionRow();
// What the last run changed ("OPERA.OPERAALIC2015", "IOPER1", "PERPADRON", ...) and what
// failed (each failure as "error: ..."); for diagnostics and tests.
const QStringList& Changes();
const QStringList& Failures();
// Called with each change as it is made, before the upgrade commits (tests stop the
// process there; nullptr: none). Kept across runs.
void setChangeObserver(std::function<void(const QString& change)> observer);

} // namespace PINICIO_MOD
