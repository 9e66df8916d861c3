/*
 * Reads a whole file of non-working days and adds to FERIADO, in one write step, only the days it
 * does not already hold. readHoliday parses each line's date and optional description. The write
 * step loads the stored days first and uses that set, which grows as days are added, to skip both
 * stored days and repeats within the file.
 */
#include "reference/holiday_import.h"

#include "data/cursor.h"
#include "data/write_step.h"
#include "reference/calendar_store.h"

#include <QSet>

#include <vector>

namespace reference {

namespace {

const QString kKind = QStringLiteral("días no laborables");
constexpr int kDescriptionWidth = 40;

struct Holiday {
    QzDate date;
    QString description;
};

std::optional<Holiday> readHoliday(DelimitedReader& reader, QString& error) {
    Holiday h;
    h.date = reader.date(0, QStringLiteral("dmy"), u'/');
    // A date that fails to read is already a reader error; only a date that reads as empty gets
    // the missing-date message.
    if (reader.recordOk() && h.date.isEmpty()) {
        error = fieldError(reader, 0, QStringLiteral("falta la fecha"));
        return std::nullopt;
    }
    // A line holding only its date leaves the description empty.
    if (reader.fieldCount() > 1) h.description = reader.text(1, kDescriptionWidth);
    return h;
}

} // namespace

ImportResult importHolidayFile(const QString& path) {
    std::vector<Holiday> holidays;
    ImportResult result = readWholeFile<Holiday>(path, kKind, readHoliday, holidays);
    if (!result.applied()) return result;

    // Only additions are counted; the updated count is not touched.
    return applyInOneStep(result, kKind, [&](db::Database& d, int& added, int&) {
        // The stored days as stored (their day part), read once under the write lock.
        QSet<QString> stored;
        db::Statement days(d, storedHolidaysQuery());
        while (days.next())
            stored.insert(days.text(0));
        if (!days.ok()) {
            return db::WriteState::from(days.error());
        }
        db::Statement insert(d, insertHolidaySql());
        for (const Holiday& h : holidays) {
            // The storage text is the comparison key, so it must match the form the stored-days
            // query returns.
            const QString day = h.date.toStorage();
            // A stored day keeps its row; a day repeated in the file keeps its first description.
            if (stored.contains(day)) continue;
            insert.reset();
            insert.bind(1, day).bind(2, h.description);
            if (!insert.exec()) {
                return db::WriteState::from(insert.error());
            }
            // Adding the day to the set makes a later repeat in the file skip, so the first
            // description is kept.
            stored.insert(day);
            ++added;
        }
        return db::WriteState::done();
    });
}

} // namespace reference

namespace PIMPORTAFERIADOS_MOD {

reference::ImportResult Execute(ProcedureHost& host) {
    const auto file =
        reference::chooseImportFile(host, QStringLiteral("ACTUALIZACION DE TABLAS DE DIAS NO LABORABLES"));
    // When no file is chosen, a default result is returned without importing.
    if (!file) return {};
    return reference::importHolidayFile(*file);
}

} // namespace PIMPORTAFERIADOS_MOD
