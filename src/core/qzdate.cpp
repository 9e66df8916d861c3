#include "core/qzdate.h"

#include <cmath>
#include <iterator>

namespace {
// 30 December 1899 by its Julian day: a constant made at compile time, so a QzDate
// built while another file's statics are being initialised already has its epoch.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);

// Whole day and forward-running fraction of a serial: before the epoch the day
// counts backwards while the fraction runs forward (noon of day -2 is -2.5).
void split(double serial, qint64& day, double& fraction) {
    const double whole = std::trunc(serial);
    day = qint64(whole);
    fraction = std::fabs(serial - whole);
}
} // namespace

QzDate QzDate::fromSerial(double serial) {
    return QzDate(serial);
}

QzDate QzDate::fromYmd(int year, int month, int day) {
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day)) return QzDate();
    return QzDate(double(kEpoch.daysTo(QDate(year, month, day))));
}

QzDate QzDate::fromQDate(const QDate& d) {
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) return QzDate();
    return QzDate(double(kEpoch.daysTo(d)));
}

QzDate QzDate::fromQDateTime(const QDateTime& dt) {
    if (!dt.isValid()) return QzDate();
    return fromParts(dt.date(), dt.time());
}

// Serial of a day and a time of day, without any time-zone lookup: serial dates carry
// no zone, and a local midnight that a daylight-saving change skips must not move.
QzDate QzDate::fromParts(const QDate& day, const QTime& time) {
    const QzDate d = fromQDate(day);
    if (d.isEmpty() && day != QDate(100, 1, 1)) return QzDate();
    const double f = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    if (f == 0) return d;
    return QzDate(d.serial_ >= 0 ? d.serial_ + f : d.serial_ - f);
}

// The day of a storage text "yyyy-MM-dd" read by its digits, as QDate::fromString reads
// it but without its parser, which costs more than the rest of reading a stored row.
static QDate storedDay(QStringView t) {
    const auto number = [&](int from, int to, bool& ok) {
        int v = 0;
        for (int i = from; i < to; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9') ok = false;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    bool ok = t.size() == 10 && t[4] == u'-' && t[7] == u'-';
    const int year = ok ? number(0, 4, ok) : 0;
    const int month = ok ? number(5, 7, ok) : 0;
    const int day = ok ? number(8, 10, ok) : 0;
    if (ok) return QDate(year, month, day);
    return QDate::fromString(t.toString(), u"yyyy-MM-dd");
}

QzDate QzDate::fromStorage(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() == 10) return fromQDate(storedDay(t));
    if (t.size() == 19 && t[10] == u' ') {
        const QDate day = storedDay(QStringView(t).left(10));
        const QTime time = QTime::fromString(t.mid(11), u"HH:mm:ss");
        if (day.isValid() && time.isValid()) return fromParts(day, time);
    }
    return QzDate();
}

bool QzDate::hasTime() const {
    qint64 day;
    double f;
    split(serial_, day, f);
    return f != 0;
}

QDate QzDate::date() const {
    qint64 day;
    double f;
    split(serial_, day, f);
    return kEpoch.addDays(day);
}

QTime QzDate::time() const {
    qint64 day;
    double f;
    split(serial_, day, f);
    const qint64 ms = std::llround(f * 86400000.0);
    // Rounded to whole seconds: serials carry binary error in the fraction.
    return QTime(0, 0).addSecs(int((ms + 500) / 1000 % 86400));
}

QDateTime QzDate::dateTime() const {
    // Zone-free: a day whose local midnight a daylight-saving change skips keeps its time.
    return QDateTime(date(), time(), Qt::UTC);
}

QzDate QzDate::dateOnly() const {
    qint64 day;
    double f;
    split(serial_, day, f);
    return QzDate(double(day));
}

QzDate QzDate::addDays(int days) const {
    return fromParts(date().addDays(days), time());
}

QString QzDate::toStorage() const {
    const QDate d = date();
    const int year = d.year(), month = d.month(), day = d.day();
    // Every stored date has a year of four digits: written by hand (a row of an import or
    // a list writes one or more); any other year through the general formatter.
    const auto digit = [](int n) { return QChar(char16_t(u'0' + n % 10)); };
    const QChar text[] = {digit(year / 1000), digit(year / 100), digit(year / 10), digit(year),
                          QChar(u'-'),        digit(month / 10), digit(month),     QChar(u'-'),
                          digit(day / 10),    digit(day)};
    QString s = year >= 0 && year <= 9999 ? QString(text, std::size(text))
                                          : QString::asprintf("%04d-%02d-%02d", year, month, day);
    if (hasTime()) s += u' ' + time().toString(u"HH:mm:ss");
    return s;
}
