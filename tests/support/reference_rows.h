#pragma once
// Rows of the reference tables for tests: non-working days, due dates and localities,
// written through table cursors; and the text files of the agency's imports.
//
//   support::insertHoliday(data.db(), {2023, 5, 25}, "Revolución de Mayo");
//   support::insertDueDate(data.db(), {2023, 5, 8, QzDate::fromYmd(2023, 6, 12), "MAYO 2023"});
//   support::insertLocality(data.db(), {3, 1, "ARROYO SECO", "4600"});
//   const QString path = support::writeTextFile(dir, "feriados.txt", {"25/05/2023;Revolución"});

#include "core/qzdate.h"
#include "data/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace support {

struct DueDate {
    int venAno = 2023;
    int venMes = 5;
    int venDia = 8;
    QzDate venFecha;
    QString venDesc;
};

struct Locality {
    int locCod = 1;
    int locProv = 1;
    QString locDes;
    QString locPos;
};

// Each returns true when the row was written (a failure is also logged as a warning).
bool insertHoliday(db::Database& db, const QDate& day, const QString& description = QString());
bool insertDueDate(db::Database& db, const DueDate& d);
bool insertLocality(db::Database& db, const Locality& l);

// Writes `lines` to `folder`/`name` as Windows-1252 text, each line ended by CR LF;
// returns the file's path.
QString writeTextFile(const QString& folder, const QString& name, const QStringList& lines);

} // namespace support
