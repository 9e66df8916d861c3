#pragma once
// Reader of the agency's delimited text files (catalogue, non-working days, due
// dates): Windows-1252 text, one record a line, fields split by a one-character
// separator (";" or "|"), no quoting. The file is read in blocks as the records are
// asked for, each record decoded and split in place: the whole file is never held
// in memory, so an import checks every record as it reads and keeps only what it
// parsed.
//
//   DelimitedReader r;
//   if (!openForImport(r, path, u';')) return;       // messages shown
//   while (r.next()) {
//       const QzDate day = r.date(0);
//       const QString description = r.text(1, 40);
//       if (!r.recordOk()) { bad << r.lineNumber(); continue; }
//       ...
//   }
//   if (r.status() != DelimitedReader::Opened) ...   // the file broke off: not a text file
//
// Each record starts clean: a field the record lacks is an error of that record
// (its value comes back empty, 0 or the empty date), never a value of the record
// before.

#include "core/money.h"
#include "core/qzdate.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

class DelimitedReader {
public:
    // Results of open(), and status() of a file that could not be read to its end.
    enum OpenStatus : int {
        Opened = 0,
        CannotOpen = -2, // missing or unreadable file
        NotText = -1,    // the file holds bytes no text file has (NUL)
    };

    DelimitedReader();
    DelimitedReader(const DelimitedReader&) = delete;
    DelimitedReader& operator=(const DelimitedReader&) = delete;

    // Opens the file and reads its first block: a NUL there or a file that does not open
    // is told at once. A NUL further on ends the reading where it stands (see status()).
    int open(const QString& path, QChar separator);
    void close();
    bool isOpen() const { return open_; }

    // Moves to the next record; false at the end of the file, or where the file could not
    // be read further (status() tells which). Blank lines are passed over.
    bool next();
    // Opened while the file reads as text; NotText once a NUL was met, CannotOpen when the
    // file did not open or a read failed. A caller that read to the end checks it before
    // trusting the records.
    int status() const { return status_; }
    // Goes back before the first record, so a file checked whole can be read again to apply it.
    void rewind();
    // Line of the current record in the file, from 1.
    int lineNumber() const { return line_; }
    int fieldCount() const { return int(fields_.size()); }

    // Fields by index from 0.
    // The field as written, without any check (empty when the record lacks it).
    QStringView rawField(int index) const;
    // The field as written, cut to `maxLength` characters when that is >= 0. A field that
    // holds a control character (CR, tab, ...) or a byte Windows-1252 leaves undefined is
    // an error of the record: such a text would break the files written from it.
    QString text(int index, int maxLength = -1);
    // A number with "." (or a lone ",") as decimal point; an empty field is 0.
    double number(int index);
    // The same, exact to four decimals (more are rounded half away from zero).
    Money money(int index);
    // A whole number; a fraction ("12.5") is an error of the record, never rounded.
    qint64 integer(int index);
    // A date written in `order` ("dmy", "mdy" or "ymd") with `separator`: day and month
    // of one or two digits, the year of four (or two, completed by the system's rule);
    // a year of any other length, a cut date, is an error. An empty field is the empty
    // date, an impossible one the empty date and an error.
    QzDate date(int index, const QString& order = QStringLiteral("dmy"), QChar separator = u'/');

    // No field of the current record has failed so far.
    bool recordOk() const { return error_.isEmpty(); }
    // The first failure of the current record, naming line and field ("Línea 3, campo 2: ...").
    QString recordError() const { return error_; }

private:
    // Back before the first byte of the file, nothing of it taken (the status Opened);
    // the file itself is not moved.
    void startOver();
    bool readBlock();
    bool takeLine(QByteArrayView& line);
    const QStringView* field(int index);
    void fail(int index, const QString& what);

    bool open_ = false;
    int status_ = Opened;
    QChar separator_;
    QFile file_;
    QStringDecoder decoder_;
    QByteArray bytes_;       // bytes read from the file and not yet taken
    qsizetype taken_ = 0;    // bytes_ before this are taken
    qsizetype searched_ = 0; // bytes_ before this hold no line end after taken_
    bool endOfFile_ = false;
    int linesTaken_ = 0;
    int line_ = 0;
    QString record_;                          // the current record, decoded
    QVarLengthArray<QStringView, 48> fields_; // views into record_
    QString error_;
};

// Opens the file for an import. On failure shows "Error de Apertura" (the file
// cannot be opened) or "Error de Importación" (any other failure) in an
// information box and returns false.
bool openForImport(DelimitedReader& reader, const QString& path, QChar separator);
// The same box for a file that broke off while it was read (status() below Opened).
void tellUnreadableFile(int status);

// The writing side of the same files: one record a line (ended by CR LF), its fields joined
// by the separator, Windows-1252. A record is written whole when the next one begins (or
// the file is closed).
class DelimitedWriter {
public:
    enum Status : int {
        Written = 0,
        CannotOpen = -2,  // the file cannot be made or replaced
        NotOpen = -3,     // no output file is open
        BadPicture = -4,  // an order picture other than "dmy", "mdy", "ymd" and their like
        CannotWrite = -5, // a record could not be written whole
    };

    DelimitedWriter() = default;
    DelimitedWriter(const DelimitedWriter&) = delete;
    DelimitedWriter& operator=(const DelimitedWriter&) = delete;
    ~DelimitedWriter() { close(); }

    // Makes the file (an existing one is replaced); Written or CannotOpen.
    int open(const QString& path, QChar separator);
    bool isOpen() const { return file_.isOpen(); }
    // Adds a date field to the current record, written in `order` (a day, a month and a year
    // letter in any order, "dmy" as the imports read them) with `separator` between the
    // parts: day and month of two digits, the year of four. The empty date is an empty
    // field, which the reader takes back as the empty date.
    int putDate(const QzDate& date, const QString& order, const QString& separator);
    // Ends the current record and begins the next one.
    int next();
    // Writes the record begun, if any, and closes the file.
    int close();

private:
    QFile file_;
    QChar separator_;
    QStringList fields_; // of the record begun
};

namespace qzdfapi_mod {

// The program's one output file of delimited records.
DelimitedWriter& output();
// Writes `date` as the next field of the output file's record, in the order of `picture`
// with `separator` between its parts (DelimitedWriter::putDate); gives the writer's status.
int PutDate(const QzDate& date, const QString& picture, const QString& separator);

} // namespace qzdfapi_mod
