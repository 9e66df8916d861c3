#pragma once
// Reader of the agency's delimited text files (catalogue, non-working days, due
// dates): Windows-1252 text, one record a line, fields split by a one-character
// separator (";" or "|"), no quoting. The whole file is read at open, so an import
// can check every record before it changes anything.
//
//   DelimitedReader r;
//   if (!openForImport(r, path, u';')) return;       // messages shown
//   while (r.next()) {
//       const QzDate day = r.date(0);
//       const QString description = r.text(1, 40);
//       if (!r.recordOk()) { bad << r.lineNumber(); continue; }
//       ...
//   }
//
// Each record starts clean: a field the record lacks is an error of that record
// (its value comes back empty, 0 or the empty date), never a value of the record
// before.

#include "framework/base/money.h"
#include "framework/base/qzdate.h"

#include <QString>
#include <QStringList>

class DelimitedReader {
public:
    // Results of open().
    enum OpenStatus : int {
        Opened = 0,
        CannotOpen = -2, // missing or unreadable file
        NotText = -1,    // the file holds bytes no text file has (NUL)
    };

    int open(const QString& path, QChar separator);
    void close();
    bool isOpen() const { return open_; }

    // Moves to the next record; false at the end of the file. Blank lines are passed over.
    bool next();
    // Goes back before the first record, so a file checked whole can be read again to apply it.
    void rewind();
    // Line of the current record in the file, from 1.
    int lineNumber() const { return line_; }
    int fieldCount() const { return int(fields_.size()); }

    // Fields by index from 0.
    // The field as written, cut to `maxLength` characters when that is >= 0.
    QString text(int index, int maxLength = -1);
    // A number with "." (or a lone ",") as decimal point; an empty field is 0.
    double number(int index);
    // The same, exact to four decimals (more are rounded half away from zero).
    Money money(int index);
    // The nearest whole number (halves to even).
    qint64 integer(int index);
    // A date written in `order` ("dmy", "mdy" or "ymd") with `separator`, two-digit
    // years by the system's rule; an empty field is the empty date, an impossible
    // one the empty date and an error.
    QzDate date(int index, const QString& order = QStringLiteral("dmy"), QChar separator = u'/');

    // No field of the current record has failed so far.
    bool recordOk() const { return error_.isEmpty(); }
    // The first failure of the current record, naming line and field ("Línea 3, campo 2: ...").
    QString recordError() const { return error_; }

private:
    const QString* field(int index);
    void fail(int index, const QString& what);

    bool open_ = false;
    QChar separator_;
    QStringList lines_;
    int nextLine_ = 0;
    int line_ = 0;
    QStringList fields_;
    QString error_;
};

// Opens the file for an import. On failure shows "Error de Apertura" (the file
// cannot be opened) or "Error de Importación" (any other failure) in an
// information box and returns false.
bool openForImport(DelimitedReader& reader, const QString& path, QChar separator);
