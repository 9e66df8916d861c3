#pragma once
// What the imports of the agency's ";"-separated table files (non-working days, due
// dates) share: the file dialog, the whole-file check before anything changes, the
// messages, and the result handed back to the caller.
//
// An import reads and checks every record of the file first. A file that holds a record
// that cannot be read (a missing field, a date or number that does not read, a key out
// of range) is refused whole: nothing changes and the message names the lines at fault;
// a file none of whose records reads is told as a file of another kind, and a file
// without a record (empty, or blank lines only) as one that holds no record. A good file
// is applied in one transaction. Blank lines are passed over.

#include "core/delimited_file.h"
#include "core/procedure_host.h"
#include "data/write_step.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace reference {

struct ImportResult {
    enum class Status {
        Applied,   // the file was read whole and applied: "Proceso Terminado"
        Cancelled, // the file dialog was cancelled: "Cancela"
        NotOpened, // the file could not be opened or is no text: "Error de Apertura" / "Error de Importación"
        Refused,   // records that cannot be read: nothing changed, the lines were named
        NoRecords, // not one record in the file: nothing changed, told
        Failed,    // the table could not be written: nothing changed, the error was told
    };
    Status status = Status::Cancelled;
    int records = 0;        // records read from the file
    int added = 0;          // rows added to the table
    int updated = 0;        // rows of the table that changed
    QStringList lineErrors; // Refused: "Línea 3, campo 1: no es una fecha válida", one per line at fault

    bool applied() const { return status == Status::Applied; }
};

// "Proceso Terminado": the end of an applied file, with no count (the result holds the
// counts for the caller).
QString finishedMessage();

// The message of a file without a record.
QString noRecordsMessage();

// The message of a refused file. `kind` names the table's files ("días no
// laborables"); when no record at all could be read the file is told as one of
// another kind. The first lines at fault are listed with what is wrong in them.
QString refusedMessage(const QString& kind, const QStringList& lineErrors, int records);

// A failure of one field of the current record, in the reader's own form.
QString fieldError(const DelimitedReader& reader, int field, const QString& what);

// Asks `host` for the file of an import (the folder C:\NOVAL, files *.TXT or all files,
// `title`); the chosen file's name, or nothing after "Cancela".
std::optional<QString> chooseImportFile(ProcedureHost& host, const QString& title);

// Reads the whole file at `path` with `readRecord`, which reads the current record of
// the reader and either gives the record or leaves the reason in `error` (a record that
// the reader itself found at fault is taken as such). On an open failure the user is
// told ("Error de Apertura", "Error de Importación") and NotOpened comes back, as for a
// file that breaks off (a NUL) further on; with lines at fault, they are told under
// `kind` and Refused comes back; a file without a record is told and NoRecords comes
// back. Otherwise the result's status is Applied (still to be applied) and `records`
// holds the file's records in order.
template <class Record, class ReadRecord>
ImportResult readWholeFile(const QString& path, const QString& kind, ReadRecord readRecord,
                           std::vector<Record>& records);

// The message of the result (for Applied, Refused and NoRecords), shown through the
// message service; the other outcomes were told where they happened.
void tellOutcome(const ImportResult& result, const QString& kind);

// Writes the records of a file read whole (`result` Applied) in one write step: `write`
// stores them and counts the rows it added and updated. A failed step is told and the
// result comes back Failed, the table as it was; otherwise with the counts, and its end
// is told.
using ImportWrite = std::function<db::WriteState(db::Database& d, int& added, int& updated)>;
ImportResult applyInOneStep(ImportResult result, const QString& kind, const ImportWrite& write);

// --- implementation ------------------------------------------------------------------

template <class Record, class ReadRecord>
ImportResult readWholeFile(const QString& path, const QString& kind, ReadRecord readRecord,
                           std::vector<Record>& records) {
    ImportResult result;
    records.clear();
    DelimitedReader reader;
    if (!openForImport(reader, path.trimmed(), u';')) {
        result.status = ImportResult::Status::NotOpened;
        return result;
    }
    while (reader.next()) {
        ++result.records;
        QString error;
        std::optional<Record> record = readRecord(reader, error);
        if (!reader.recordOk())
            result.lineErrors << reader.recordError();
        else if (!record)
            result.lineErrors << error;
        else if (result.lineErrors.isEmpty())
            records.push_back(std::move(*record));
    }
    if (reader.status() != DelimitedReader::Opened) {
        records.clear();
        tellUnreadableFile(reader.status());
        result.status = ImportResult::Status::NotOpened;
        return result;
    }
    if (result.records == 0 || !result.lineErrors.isEmpty()) {
        records.clear();
        result.status = result.records == 0 ? ImportResult::Status::NoRecords : ImportResult::Status::Refused;
        tellOutcome(result, kind);
        return result;
    }
    result.status = ImportResult::Status::Applied;
    return result;
}

} // namespace reference
