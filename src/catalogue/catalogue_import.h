#pragma once
// The catalogue import: the agency's "|"-separated file replaces the catalogue codes up
// to 9000, and the codes above 9000 that it carries.
//
// The file: one record a line, 39 fields in the order of catalogue::fields(), texts not
// quoted (taken as written, cut to their width), numbers with "." (or a lone ",") as
// decimal point, an empty number field read as 0; a trailing "|" is allowed.
//
// The whole file is read and checked before anything changes. A file with no record, of
// another kind, or with a record that cannot be read (fewer than 39 fields, a number that
// does not read, a whole number outside its 16-bit column, fields beyond the 39th) changes
// nothing, and the outcome names the lines at fault. A good file is applied in one write
// transaction: every code up to 9000 (0 and negative ones included) removed, the file's
// codes written (a code carried twice takes its later record), the codes above 9000 that
// the file does not carry left as they were. A failure or a crash half way leaves the
// catalogue exactly as it was.

#include "catalogue/catalogue_entry.h"
#include "core/procedure_host.h"
#include "data/database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace catalogue {

enum class ImportStatus {
    Imported,
    Cancelled,   // the user gave up the file dialog
    CannotOpen,  // the file cannot be opened
    NotText,     // the file is no text file
    NoRecords,   // not one record
    OtherKind,   // not one record of the catalogue's layout
    BadRecords,  // some records cannot be read
    WriteFailed, // the catalogue could not be written (nothing was)
};

struct ImportOutcome {
    ImportStatus status = ImportStatus::Imported;
    int records = 0;    // records of the file (all of them taken when imported)
    int repeated = 0;   // records whose code an earlier record of the file carried
    QStringList faults; // one text per record at fault, naming its line
    db::Error error;    // why the write failed
    // The write failed because another user held the data past the wait, and the user
    // was told so by the wait itself.
    bool userTold = false;

    bool ok() const { return status == ImportStatus::Imported; }
    // What the import tells the user: "Actualizado!", "Cancela", "Error de Apertura", or
    // "Error de Importación" with the reason and the lines at fault.
    QString message() const;
};

// The record an entry makes in the import file: its 39 fields separated by "|", numbers
// in point notation (what readCatalogueFile reads back as the same entry).
QString recordLine(const CatalogueEntry& e);

// Reads and checks the whole file into `entries` (one per code, in the order of their
// first record, with the values of their last); writes nothing. `status` is Imported
// when every record reads.
ImportOutcome readCatalogueFile(const QString& path, std::vector<CatalogueEntry>& entries);

// Called after each row written, with the rows written so far and the rows to write.
using ImportProgress = std::function<void(int written, int total)>;

// Imports the file into OPERA of the application database (see above). Shows no message.
ImportOutcome importCatalogueFile(const QString& path, const ImportProgress& progress = {});

// Writes checked entries into OPERA of `d` in one write transaction, as an import does.
ImportOutcome applyEntries(db::Database& d, const std::vector<CatalogueEntry>& entries,
                           const ImportProgress& progress = {});

} // namespace catalogue

namespace PIMPORTANOMEN_MOD {

// Asks `host` for the file (open dialog in "C:\NOVAL", extension "TXT", title "ACTUALIZACION
// DE NOMENCLADOR DE OPERACIONES"), imports it without an hourglass (the host only lets the
// windows repaint as rows are written), and tells the outcome in one information box with an
// OK button ("Cancela" when the dialog is cancelled; "Actualizado!" only after the commit).
void Execute(ProcedureHost& host);

} // namespace PIMPORTANOMEN_MOD
