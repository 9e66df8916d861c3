#pragma once
// Small services of the runtime: words of a command text, blanks, text pictures,
// Base64, files, saving and reloading a list of values, random numbers and the
// user's and workstation's names. Texts become bytes through Windows-1252.

#include "core/value.h"

#include <QList>
#include <QString>

namespace qz_stdfu_mod {

// Takes the next word of a command text: up to the first blank, or a quoted word
// ("" inside stands for one quote). The command text keeps the rest, trimmed and
// followed by one blank. A text with no blank gives an empty word and stays as it is.
QString NextToken(QString& command);
// Every run of blanks becomes one blank.
QString CollapseBlanks(const QString& text);
// A text through a text picture: "@" a character or a blank, "&" a character or
// nothing, filled from the right ("!" fills from the left); "<" lower case, ">"
// upper case; other characters are written as they stand.
QString FormatText(const QString& text, const QString& picture);
// FormatText applied to pieces of 240 characters, joined.
QString FormatLongText(const QString& text, const QString& picture);

QString Base64Encode(const QString& text);
QString Base64Decode(const QString& text);

// Name (without folder) of the first normal file the path matches ("*" and "?" in
// its last part); hidden files and folders are not found. Empty when none.
QString FindFile(const QString& path);
qint16 FileExists(const QString& path);
qint16 FileExistsFlag(const QString& path);
// Deletes every file the path matches; false when none matched or one could not be deleted.
bool DeleteFile(const QString& path);
// The whole file as text; empty when there is no such file.
QString ReadFile(const QString& path);
QString ReadFileIfNamed(const QString& path);
// The program's folder (ends in '/'); the folder of the executable.
QString programFolder();
// Tests point the program folder somewhere else; an empty text goes back to the real one.
void setProgramFolder(const QString& folder);

// The folder of temporary files: TEMP, else TMP, else the system's temporary folder.
QString temporaryFolder();
// A random name "_qz" followed by five digits, the first of them 0.
QString TempName();
// The full name of a file that does not exist yet, for a temporary file: ten names drawn
// in `folder` when given, else in TEMP, TMP or the system's temporary folder; then ten in
// the program's folder. When none is free the user is told ("Error Cannot Open File in "
// and the program's folder) and the last name drawn is returned.
QString TempFileName(const QString& folder = QString());

// Writes the text into a new file named by TempFileName (in `folder` when it is not blank)
// and returns its full path; an empty text writes nothing. A name that is taken after all
// (none was free) is never written over: nothing is written and the path is empty.
QString WriteTempFile(const QString& text, const QString& folder = QString());

// One element of a list of saved values: a plain value or an array of one or two
// dimensions (values row by row, the first index outer).
struct SavedElement {
    QList<QzValue> values;
    int rows = 0; // 0: a plain value (values holds one)
    int columns = 0;

    static SavedElement plain(const QzValue& v) { return {{v}, 0, 0}; }
    static SavedElement array(const QList<QzValue>& v) { return {v, int(v.size()), 1}; }
    static SavedElement table(int rows, int columns, const QList<QzValue>& v) { return {v, rows, columns}; }
};
// Mode 0 saves the list, one value a line (a new file named by TempFileName when the
// path is empty and `create` is set; nothing when `create` is not set and there is no such
// file). Any other mode loads it back in the same order from the file, or from the
// words of the path's own text when it names no file, and deletes the file when
// `deleteAfter` is set. Any failure ends the member without a message.
void SaveValues(QString& path, int mode, bool deleteAfter, bool create, QList<SavedElement>& list);

// A number at least 0 and below 1; seeded from the clock on first use unless RandomSeed ran.
double Random();
// Makes the numbers that follow depend only on the seed; returns 0.
int RandomSeed(double seed);

// The machine's name, at most `bufferLength` characters.
QString WorkstationName(int bufferLength = 255);
// The user name from LOGNAME, "GUEST" when it is empty; at most `bufferLength` characters.
QString NetworkUserName(int bufferLength = 255);

} // namespace qz_stdfu_mod

namespace QZ_AXFUN {
// The name (without folder) of the first normal file the path matches ("*" and "?" in its
// last part), as FindFile finds it; empty when none matches or the folder cannot be read.
QString FirstMatchingFile(const QString& path);
} // namespace QZ_AXFUN
