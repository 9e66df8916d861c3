#pragma once
// The declaration file of one monthly declaration, the file the agent hands to the
// tax agency: its lines are built from the declaration, the agent, the deeds with
// their taxpayers, operation lines and parcels, stored as numbered rows of the
// scratch table ARCHIVO, and then written to a file in a folder the user chose.
//
// Two steps, with the user's say between them; no dialog inside but the error mapper's for
// a read of the database that failed:
//
//   auto prepared = PGENERAARCHIVO_MOD::Prepare(key, amount);
//   if (!prepared.ok())                       -> unless prepared.told, show prepared.refusal; no file
//   if (!prepared.overflows.empty())          -> ask prepared.overflowQuestion() (Yes/No);
//                                                No: show kCancelled
//   folder from QZCMDDLG_MOD::SelectFolder(folder, kInitialFolder, kFolderTitle);
//                                                cancelled: show kCancelled
//   auto written = PGENERAARCHIVO_MOD::Write(prepared, folder);
//   unless written.told: show written.message (Information when written.ok, else Exclamation)
//
// Cancelling after Prepare needs no call: the file is not touched, and the rows of
// ARCHIVO stay until the next generation of the declaration replaces them.
//
// File: "<agent as passed>_<year><MM><sequence in full>.dat", Windows-1252, every line
// "<record type>|<fields>" ended by CR LF, no byte-order mark; written to a temporary
// file in the folder and renamed into place, so an existing file is replaced whole or
// not at all.
// Order: types 1 to 5; then each deed of the declaration (protocol, number, year, bis,
// sequence order) with its type 6, its type 7 when its taxpayer is in PADRON, its
// operation lines (PDetNro order) as type 8, each followed by the parcel blocks
// (type 10, with their lines as type 11) of that line's operation code not yet written
// for the deed, in block-number order; then one type 9 per operation line. A block
// whose code no line of the deed carries is not written and is named in the warnings.

#include "core/money.h"
#include "declarations/declaration_store.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace PGENERAARCHIVO_MOD {

inline const QString kGenerated = QStringLiteral("Generado");
inline const QString kCancelled = QStringLiteral("Cancelado");
inline const QString kFolderTitle = QStringLiteral("Seleccione una Carpeta para GRABAR el Archivo");
inline const QString kInitialFolder = QStringLiteral("C:\\NOVAL");

// A value written by the overflow rule because it does not fit its field.
struct FieldOverflow {
    QString owner;      // "Escritura A-12-2023-0", "Agente S-0001", "Declaración 2023/05-0"
    int recordType = 0; // 1 to 11
    QString field;      // the caption and the column: Nro Registro (MaeNroReg)
    QString value;      // the value as held: "1234567"
    QString written;    // what the field carries, blanks included: "123457"

    // "<owner>, <field>: <value> se graba como "<written>"", the written value without its
    // blanks
    QString describe() const;
};

// One line of the file: its record type and its fields joined by "|".
using FileLine = declarations::store::FileLine;

struct Preparation {
    declarations::DeclarationKey key;
    Money amount;

    // Why the file cannot be written (the declaration is gone, a text would break a
    // record, ARCHIVO could not be stored...); empty when it can.
    QString refusal;
    // The user was told the refusal already (the wait for another user who held the data, a
    // failure of the database told through the error mapper).
    bool told = false;
    // Every value that does not fit its field, in the order of the file.
    std::vector<FieldOverflow> overflows;
    // Told together with "Generado": parcel blocks left out of the file.
    QStringList warnings;
    QString fileName;
    std::vector<FileLine> lines;

    bool ok() const { return refusal.isEmpty(); }
    // The Yes/No question that lists the overflows.
    QString overflowQuestion() const;
};

// Builds the lines of the declaration's file and stores them in ARCHIVO in place of
// that declaration's earlier ones (rows of other declarations stay), all in one write
// transaction that first recomputes the declaration's totals from its deeds and stores
// them in its row (PACTUALDECLARA_MOD), so every line of the file and the declaration
// agree. A refusal stores nothing. The amount is the one the caller shows for the
// declaration (its amount to deposit), written in the first line: when the deeds now
// give another amount (another user changed them since), the file is refused with a
// message that says so.
Preparation Prepare(const declarations::DeclarationKey& key, const Money& amount);

struct Writing {
    bool ok = false;
    QString path;      // the file written
    QString message;   // "Generado" with the warnings, or why nothing was written
    bool told = false; // the user was told why nothing was written already
};

// Writes the stored lines of a prepared declaration to its file in `folder` (blanks
// around it ignored). The lines are read back from ARCHIVO and must be the prepared
// ones. Nothing is written, and the reason comes back, for a refused preparation, a
// missing or unwritable folder, or lines replaced meanwhile by another generation. When
// the lines cannot be read back, nothing is written either: that failure of the database
// is told here, through the error mapper, and comes back told.
Writing Write(const Preparation& prepared, const QString& folder);

// The file's name: the agent as passed, "_", the year in four characters, the month in
// two digits, the sequence in full, ".dat"; empty when the agent number holds a path
// separator.
QString FileName(const QString& agent, qint16 year, qint16 month, qint16 sequence);

} // namespace PGENERAARCHIVO_MOD
