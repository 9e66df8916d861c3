/*
 * Implements the parts that the table imports share: their messages, the file choice, and the
 * write of a checked file in one step. readWholeFile in the header reads and checks the file;
 * applyInOneStep then writes the records and shows the end through tellOutcome.
 */
#include "reference/table_import.h"

#include "core/messages.h"

namespace reference {

namespace {
// How many lines at fault a message lists with their reason.
constexpr int kListedLines = 10;
} // namespace

QString finishedMessage() {
    return QStringLiteral("Proceso Terminado");
}

QString noRecordsMessage() {
    return QStringLiteral("El archivo no tiene ningún registro. No se realizaron cambios.");
}

// Each record adds at most one line error, so errors at least equal to records means that none was
// read: 5 records with 5 errors gives the "no es de" text, and 5 with 2 the general one.
QString refusedMessage(const QString& kind, const QStringList& lineErrors, int records) {
    QString text =
        lineErrors.size() >= records
            ? QStringLiteral("El archivo no es de %1: no se puede leer ninguno de sus registros.").arg(kind)
            : QStringLiteral("El archivo tiene registros que no se pueden leer.");
    text += QStringLiteral(" No se realizaron cambios.");
    // At most kListedLines lines are listed: with 13 errors the first 10 appear and the tail reads
    // "y 3 líneas más".
    for (int i = 0; i < lineErrors.size() && i < kListedLines; ++i)
        text += u'\n' + lineErrors[i];
    if (lineErrors.size() > kListedLines)
        text += QStringLiteral("\n(y %1 líneas más con errores)").arg(lineErrors.size() - kListedLines);
    return text;
}

QString fieldError(const DelimitedReader& reader, int field, const QString& what) {
    return QStringLiteral("Línea %1, campo %2: %3").arg(reader.lineNumber()).arg(field + 1).arg(what);
}

std::optional<QString> chooseImportFile(ProcedureHost& host, const QString& title) {
    const std::optional<QString> file =
        host.openFile({title, QStringLiteral("C:\\NOVAL"), QStringLiteral("TXT")});
    // A blank or whitespace-only name counts as a cancel.
    if (!file || file->trimmed().isEmpty()) {
        Msg::box(QStringLiteral("Cancela"), Msg::OkOnly | Msg::Information);
        return std::nullopt;
    }
    return file;
}

ImportResult applyInOneStep(ImportResult result, const QString& kind, const ImportWrite& write) {
    int added = 0, updated = 0;
    const db::WriteState outcome = db::runWriteStep([&](db::Database& d) {
        // The counters are reset inside the step, so each run of write starts from zero.
        added = updated = 0;
        return write(d, added, updated);
    });
    // On failure the counts are not copied and no end message shows; only the write failure is
    // reported.
    if (!outcome.ok()) {
        db::reportWriteFailure(outcome);
        result.status = ImportResult::Status::Failed;
        return result;
    }
    result.added = added;
    result.updated = updated;
    tellOutcome(result, kind);
    return result;
}

void tellOutcome(const ImportResult& result, const QString& kind) {
    // Cancelled, NotOpened and Failed show nothing here.
    if (result.status == ImportResult::Status::Applied)
        Msg::box(finishedMessage(), Msg::OkOnly | Msg::Information);
    else if (result.status == ImportResult::Status::Refused)
        Msg::box(refusedMessage(kind, result.lineErrors, result.records), Msg::OkOnly | Msg::Information);
    else if (result.status == ImportResult::Status::NoRecords)
        Msg::box(noRecordsMessage(), Msg::OkOnly | Msg::Exclamation);
}

} // namespace reference
