#pragma once
// Serial dates: days from 30 December 1899 with the time of day as fraction.
// The empty date (1 January 100, serial -657434) stands for a missing date.

#include <QDate>
#include <QDateTime>
#include <QString>

class QzDate {
public:
    static constexpr double kEmptySerial = -657434.0;

    QzDate() = default; // the empty date
    static QzDate empty() { return QzDate(); }
    static QzDate fromSerial(double serial);
    // An impossible date gives the empty date.
    static QzDate fromYmd(int year, int month, int day);
    static QzDate fromQDate(const QDate& d);
    static QzDate fromQDateTime(const QDateTime& dt);
    // Storage text "YYYY-MM-DD" or "YYYY-MM-DD hh:mm:ss"; anything else (NULL, empty,
    // malformed) reads as the empty date.
    static QzDate fromStorage(const QString& text);

    double serial() const { return serial_; }
    bool isEmpty() const { return serial_ == kEmptySerial; }
    bool hasTime() const;

    QDate date() const;         // the day; 0100-01-01 for the empty date
    QTime time() const;         // the time of day (00:00:00 when none)
    QDateTime dateTime() const; // the date and time as held, in UTC (no zone shift)
    int year() const { return date().year(); }
    int month() const { return date().month(); }
    int day() const { return date().day(); }

    QzDate dateOnly() const;
    QzDate addDays(int days) const;
    // "YYYY-MM-DD", with " hh:mm:ss" when the value holds a time of day.
    QString toStorage() const;

    friend bool operator==(const QzDate& a, const QzDate& b) { return a.serial_ == b.serial_; }
    friend auto operator<=>(const QzDate& a, const QzDate& b) { return a.serial_ <=> b.serial_; }

private:
    explicit QzDate(double s) : serial_(s) {}
    static QzDate fromParts(const QDate& day, const QTime& time);
    double serial_ = kEmptySerial;
};
