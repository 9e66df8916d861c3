#pragma once
// Date and time services over serial dates (QzDate): formatting and parsing by
// date pictures, the empty date, the two-digit year rule (00-39 are 2000-2039,
// 40-99 are 1940-1999), calendar arithmetic and month and weekday names.
//
// Date pictures: "dd" day, "mm"/"MM" month (minutes when it follows an hour with
// only a separator between), "yy", "yyyy", "hh", "nn" minutes, "ss", "\" literal.

#include "core/qzdate.h"
#include "core/value.h"

#include <QString>

namespace qzdtfun_mod {

// Today's date from the clock (never through a two-digit year text).
QzDate Today();

// Null gives an empty text; so does the empty date unless the picture begins "hh".
QString FormatDate(const QzValue& value, const QString& picture);
// The empty date or null give an empty text whatever the picture.
QString FormatDateBlank(const QzValue& value, const QString& picture);
// The empty date or null give "01/01/100".
QString FormatDateOrFirst(const QzValue& value, const QString& picture);
// The empty date or null give the picture with its date letters blanked.
QString FormatDateMask(const QzValue& value, const QString& picture);
// Every lower-case "y", "m" and "d" replaced by a blank.
QString BlankDateLetters(const QString& picture);
// Splits a date-and-time picture by the wanted lengths (0 and 0 mean 10 and 8).
void SplitDateTimePicture(int& dateLength, int& timeLength, QString& picture, QString& datePicture,
                          QString& timePicture);
QString FormatDateTime(const QzValue& value, int dateLength, int timeLength, const QString& picture);
QString FormatDateTimeEx(const QzValue& value, int dateLength, int timeLength, const QString& picture);
QString DateToCompactText(QzDate date);     // yyyymmdd
QString DateTimeToCompactText(QzDate date); // yyyymmddhhnnss

// Text forms read by fixed positions.
QzDate DateFromYmdText(const QString& text);         // yyyymmdd
QzDate DateFromIsoText(const QString& text);         // yyyy-mm-dd; "0001-01-01" is the empty date
QzDate DateTimeFromCompactText(const QString& text); // yyyymmddhhnnss
QzDate DateTimeFromIsoText(const QString& text);     // yyyy-mm-dd hh:nn:ss

// The empty date for an impossible day or month; a two-digit year by the rule;
// 29 February of a common year is 1 March.
QzDate YmdToDate(int year, int month, int day);
// With the time added (surplus seconds, minutes and hours carried forward).
QzDate YmdhmsToDate(int year, int month, int day, int hour, int minute, int second);
QzDate DateOnly(QzDate value);
qint16 Month(QzDate date);
// Last day of the value's month at 23:59:59.
QzDate EndOfMonth(QzDate value);
// Interval codes: "yyyy", "q", "m" (clipped to the month's last day), "y", "d",
// "w", "ww", "h", "n", "s". The empty date or null stay empty.
QzDate AddInterval(const QString& code, double number, const QzValue& value);
QzDate DateAddOrEmpty(const QString& code, double number, const QzValue& value);
// ">", "<", "=", ">=", "<=", "<>"; any other operator is false.
bool CompareDates(QzDate a, const QString& op, QzDate b);
QzDate TimeOnEmptyDate(QzDate value);
QzDate TimeFromEmptyDate(QzDate value);

} // namespace qzdtfun_mod

namespace qz_stdfu_mod {

// Current date and time as "yyyy-MM-dd hh:nn:ss", from the clock.
QString NowText();
// flag 1: the weekday name, else the month name; languages "SPA", "ITA", "POR",
// "CHS"/"CHT", any other English. The empty date or null give an empty text.
QString MonthDayName(int flag, const QzValue& value, const QString& language);

// Reads a typed date and/or time by its picture. A blank text gives the empty
// date with error 0; an invalid one the empty date with error -1. A two-digit year
// that matches `reference` in day, month and last two digits takes its year.
QzDate ParseDateTime(const QString& text, const QString& picture, QzDate reference, qint16& error);
// As ParseDateTime, accepting a four-digit year for a two-digit picture, a time
// after the date and a time alone.
QzDate TextToDate(const QString& text, const QString& picture, qint16& error);
bool IsDateText(const QString& text, const QString& picture);
bool IsDateTimeText(const QString& text, const QString& picture);
void NormalizeDateText(QString& text, QString& picture);
double PicturePart(const QString& text, const QString& picture, const QString& token, bool& found);
QString TimePicture(const QString& text);
QString SkipSeparators(const QString& text);
// Whole years from first to second.
qint16 YearsBetween(QzDate first, QzDate second);

} // namespace qz_stdfu_mod
