/*
 * Formats, builds, parses and compares QzDate values, serial day counts whose fraction is the time
 * of day. Formatting turns a dynamic value into a date through dateOf and writes it through
 * formatPicture's letter runs; building goes through buildDateTime, which applies the two-digit
 * year rule and carries surplus seconds into days. Parsing runs TextToDate, which pads parts and
 * widens a two-digit year picture, then ParseDateTime, which strips separators and reads each part
 * at its letters' position. Today and NowText read Clock, so fixing the clock fixes them too.
 */
#include "core/dates.h"

#include "core/clock.h"
#include "core/numbers.h"
#include "core/texts.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

constexpr qint64 kDaySeconds = 86400;

// Two-digit years pivot at 40: 25 becomes 2025 and 75 becomes 1975; negative years and years from
// 100 up pass unchanged.
int fullYear(int y) {
    if (y < 0 || y > 99) return y;
    return y < 40 ? 2000 + y : 1900 + y;
}

// The day `day` (a whole-day value) at `secs` seconds after midnight: before
// 30 December 1899 the time runs forward while the day counts backwards.
QzDate atTime(QzDate day, qint64 secs) {
    // A negative serial keeps its day in the integer part and subtracts the time: serial -1 at
    // 12:00 becomes -1.5, not -0.5.
    if (secs == 0) return day;
    const double f = double(secs) / kDaySeconds;
    return QzDate::fromSerial(day.serial() >= 0 ? day.serial() + f : day.serial() - f);
}

// The whole days in `secs`, rounded down: what is left over is a time of day.
qint64 wholeDays(qint64 secs) {
    // Floor division, so negative seconds borrow a day: -1 second gives -1 day and leaves 86399
    // seconds, 23:59:59 of the day before.
    return secs >= 0 ? secs / kDaySeconds : -((-secs + kDaySeconds - 1) / kDaySeconds);
}

QzDate fromDayAndSeconds(const QDate& d, qint64 secs) {
    const qint64 carry = wholeDays(secs);
    return atTime(QzDate::fromQDate(d.addDays(carry)), secs - carry * kDaySeconds);
}

// The date and time of YmdhmsToDate: an impossible day or month is the empty date, which
// the time is added to; surplus seconds, minutes and hours carry into the next days.
// Nothing when the year stays outside 100 to 9999 after the two-digit rule or the time
// carries the result outside 1 January 100 to 31 December 9999: such a date cannot be built.
std::optional<QzDate> buildDateTime(int year, int month, int day, qint64 secs) {
    QDate base(100, 1, 1);
    // The check knows month lengths only, not leap years: 31 April fails here, while 29 February
    // always passes.
    const bool impossible = day <= 0 || day > 31 || month <= 0 || month > 12 || (month == 2 && day > 29) ||
                            ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30);
    if (!impossible) {
        year = fullYear(year);
        // The range is checked after the two-digit rule, so year 5 becomes 2005 and passes, 150
        // passes as it is, and 10000 fails.
        if (year < 100 || year > 9999) return std::nullopt;
        base = QDate(year, month, 1).addDays(day - 1); // 29 February of a common year: 1 March
    }
    const qint64 carry = wholeDays(secs);
    const QDate d = base.addDays(carry);
    // A carry can still leave the range, as 31 December 9999 plus 86400 seconds; that gives
    // nothing rather than year 10000.
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) return std::nullopt;
    return atTime(QzDate::fromQDate(d), secs - carry * kDaySeconds);
}

qint64 secondsOf(QzDate v) {
    return v.time().msecsSinceStartOfDay() / 1000;
}

// A dynamically typed value as a date; nothing for null, empty or a text that is no date.
std::optional<QzDate> dateOf(const QzValue& v) {
    if (v.isDate()) return v.date();
    if (v.isNumber()) return QzDate::fromSerial(v.number());
    if (v.isText()) {
        qint16 error = 0;
        const QzDate d = qz_stdfu_mod::TextToDate(v.text(), QStringLiteral("yyyy-mm-dd hh:nn:ss"), error);
        // A text must be in the picture's form; a blank text is refused even though the parse
        // reports no error for it.
        if (error == 0 && !v.text().trimmed().isEmpty()) return d;
    }
    return std::nullopt;
}

QString two(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

QString formatPicture(QzDate v, const QString& picture) {
    const QDate d = v.date();
    const QTime t = v.time();
    QString out;
    // Set after an h run and kept across literal characters, so in hh:mm the mm reads minutes; any
    // other letter run or an escape clears it.
    bool afterHour = false;
    for (int i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == u'\\') {
            if (i + 1 < picture.size()) out += picture[i + 1];
            i += 2;
            afterHour = false;
            continue;
        }
        const QChar lc = c.toLower();
        if (!QStringView(u"dmyhns").contains(lc)) {
            out += c;
            ++i;
            continue;
        }
        // Letters match case-insensitively and a run is counted whole, so DD and dd both give a
        // zero-padded day.
        int run = 1;
        while (i + run < picture.size() && picture[i + run].toLower() == lc)
            ++run;
        i += run;
        const bool padded = run >= 2;
        switch (lc.unicode()) {
        case u'd':
            out += padded ? two(d.day()) : QString::number(d.day());
            break;
        case u'm': {
            const int n = afterHour ? t.minute() : d.month();
            out += padded ? two(n) : QString::number(n);
            break;
        }
        case u'y':
            // Three or more y give the full year, two give its last two digits, and a single y
            // gives the day of the year: 5 March 2024 prints 2024, 24 and 65.
            if (run >= 3)
                out += QString::number(d.year());
            else if (run == 2)
                out += two(d.year() % 100);
            else
                out += QString::number(d.dayOfYear());
            break;
        case u'h':
            out += padded ? two(t.hour()) : QString::number(t.hour());
            break;
        case u'n':
            out += padded ? two(t.minute()) : QString::number(t.minute());
            break;
        case u's':
            out += padded ? two(t.second()) : QString::number(t.second());
            break;
        }
        afterHour = lc == u'h';
    }
    return out;
}

} // namespace

namespace qzdtfun_mod {

QzDate Today() {
    return QzDate::fromQDate(Clock::today());
}

QString FormatDate(const QzValue& value, const QString& picture) {
    if (value.isNull()) return {}; // a missing field shows nothing, time picture or not
    const auto d = dateOf(value);
    // Only a picture that starts with lower-case hh is formatted without a usable date, reading
    // the time of the value or of an empty date; any other picture gives an empty text.
    if (!picture.startsWith(u"hh") && (!d || d->isEmpty())) return {};
    return formatPicture(d.value_or(QzDate()), picture);
}

QString FormatDateBlank(const QzValue& value, const QString& picture) {
    const auto d = dateOf(value);
    if (!d || d->isEmpty()) return {};
    return formatPicture(*d, picture);
}

QString FormatDateOrFirst(const QzValue& value, const QString& picture) {
    const auto d = dateOf(value);
    // A missing or empty date shows this fixed text whatever the picture asks for.
    if (!d || d->isEmpty()) return QStringLiteral("01/01/100");
    return formatPicture(*d, picture);
}

QString FormatDateMask(const QzValue& value, const QString& picture) {
    const QString text = FormatDateBlank(value, picture);
    // A blank date keeps its picture's shape: dd/mm/yyyy becomes blanks with the slashes in place.
    return text.isEmpty() ? BlankDateLetters(picture) : text;
}

QString BlankDateLetters(const QString& picture) {
    QString out = picture;
    for (const char* letter : {"y", "m", "d"})
        out = qz_strf_mod::ReplaceChar(out, letter, QStringLiteral(" "));
    return out;
}

void SplitDateTimePicture(int& dateLength, int& timeLength, QString& picture, QString& datePicture,
                          QString& timePicture) {
    auto trimRight = [](QString s) {
        while (!s.isEmpty() && s.back() == u' ')
            s.chop(1);
        return s;
    };
    // The split is at the first lower-case hh, and both halves lose trailing blanks: dd/mm/yyyy
    // hh:nn gives dd/mm/yyyy and hh:nn.
    const int h = picture.indexOf(u"hh");
    const bool timeInPicture = h >= 0;
    timePicture = timeInPicture ? trimRight(picture.mid(h)) : QString();
    if (timeInPicture) picture = trimRight(picture.left(h));
    if (dateLength == 0 && timeLength == 0) {
        dateLength = 10;
        timeLength = 8;
    }
    // Lengths -1 and 8 keep the picture as given, 0 drops the date, and any other length means ten
    // characters.
    if (dateLength == -1 || dateLength == 8) {
        datePicture = picture;
    } else if (dateLength == 0) {
        datePicture.clear();
    } else {
        dateLength = 10;
        // Widened to a four-digit year (a picture that has one already stays).
        if (!picture.contains(u"yyyy", Qt::CaseInsensitive))
            picture = picture.startsWith(u"yy", Qt::CaseInsensitive) ? QStringLiteral("yy") + picture
                                                                     : picture + QStringLiteral("yy");
        datePicture = picture;
    }
    if (timeInPicture) return;
    switch (timeLength) {
    case -1:
    case 0:
        timePicture.clear();
        break;
    case 2:
        timePicture = QStringLiteral("hh");
        break;
    case 5:
        timePicture = QStringLiteral("hh:nn");
        break;
    // Any length other than -1, 0, 2 and 5 is taken as a full time and reported back as 8.
    default:
        timeLength = 8;
        timePicture = QStringLiteral("hh:nn:ss");
        break;
    }
}

QString FormatDateTime(const QzValue& value, int dateLength, int timeLength, const QString& picture) {
    QString pic = picture, datePic, timePic;
    SplitDateTimePicture(dateLength, timeLength, pic, datePic, timePic);
    const auto d = dateOf(value);
    if (!d || d->isEmpty()) return {};
    // Joined by a blank and trimmed, so a picture with only a date or only a time carries no stray
    // blank.
    return formatPicture(*d, (datePic + u' ' + timePic).trimmed());
}

QString FormatDateTimeEx(const QzValue& value, int dateLength, int timeLength, const QString& picture) {
    QString pic = picture, datePic, timePic;
    SplitDateTimePicture(dateLength, timeLength, pic, datePic, timePic);
    const auto d = dateOf(value);
    if (d && !d->isEmpty()) return formatPicture(*d, (datePic + u' ' + timePic).trimmed());
    // With no usable date the time is still formatted, after the date picture with its letters
    // blanked.
    const QString time = formatPicture(d.value_or(QzDate()), timePic);
    return datePic.isEmpty() ? time : BlankDateLetters(datePic) + u' ' + time;
}

QString DateToCompactText(QzDate date) {
    return FormatDate(date, QStringLiteral("yyyymmdd"));
}

QString DateTimeToCompactText(QzDate date) {
    return FormatDate(date, QStringLiteral("yyyymmddhhnnss"));
}

namespace {
int part(const QString& text, int from, int count) {
    return int(qz_stdfu_mod::LeadingNumber(text.mid(from - 1, count)));
}
QString emptyAsFirstYear(const QString& text) {
    // Year 1 would pass the two-digit rule as 2001, so the first day of year 1 is read as 1
    // January 100.
    return text.startsWith(u"0001-01-01") ? QStringLiteral("0100-01-01") + text.mid(10) : text;
}
// The date of a text form: a date that cannot be built gives the serial 0 (30 December 1899).
QzDate textFormDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    const qint64 secs = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    // Unlike YmdToDate, a text that cannot be built gives serial 0 rather than the empty date.
    return buildDateTime(year, month, day, secs).value_or(QzDate::fromSerial(0));
}
} // namespace

QzDate DateFromYmdText(const QString& text) {
    const QString t = text.left(8);
    // Fixed positions of the yyyymmdd form, counted from 1: 20240305 reads 2024, 3 and 5.
    return textFormDate(part(t, 1, 4), part(t, 5, 2), part(t, 7, 2));
}

QzDate DateFromIsoText(const QString& text) {
    const QString t = emptyAsFirstYear(text.left(10));
    return textFormDate(part(t, 1, 4), part(t, 6, 2), part(t, 9, 2));
}

QzDate DateTimeFromCompactText(const QString& text) {
    const QString t = text.left(20);
    // Fixed positions of the yyyymmddhhnnss form: 20240305143000 reads 14:30:00 on 5 March 2024.
    return textFormDate(part(t, 1, 4), part(t, 5, 2), part(t, 7, 2), part(t, 9, 2), part(t, 11, 2),
                        part(t, 13, 2));
}

QzDate DateTimeFromIsoText(const QString& text) {
    const QString t = emptyAsFirstYear(text.left(19));
    return textFormDate(part(t, 1, 4), part(t, 6, 2), part(t, 9, 2), part(t, 12, 2), part(t, 15, 2),
                        part(t, 18, 2));
}

QzDate YmdToDate(int year, int month, int day) {
    return buildDateTime(year, month, day, 0).value_or(QzDate());
}

QzDate YmdhmsToDate(int year, int month, int day, int hour, int minute, int second) {
    const qint64 secs = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    // The time is summed to seconds first, so 25:00 on 31 December 2023 becomes 1:00 on 1 January
    // 2024.
    return buildDateTime(year, month, day, secs).value_or(QzDate());
}

QzDate DateOnly(QzDate value) {
    if (value.isEmpty()) return value;
    return YmdToDate(value.year(), value.month(), value.day());
}

qint16 Month(QzDate date) {
    return date.isEmpty() ? 0 : qint16(date.month());
}

QzDate EndOfMonth(QzDate value) {
    if (value.isEmpty()) return value;
    const QDate first(value.year(), value.month(), 1);
    // The last day at 86399 seconds: 10 February 2024 gives 29 February 2024 at 23:59:59.
    return fromDayAndSeconds(first.addMonths(1).addDays(-1), kDaySeconds - 1);
}

QzDate AddInterval(const QString& code, double number, const QzValue& value) {
    const auto v = dateOf(value);
    if (!v || v->isEmpty()) return QzDate();
    const QDate d = v->date();
    const qint64 secs = secondsOf(*v);
    // Calendar units use the number rounded to the nearest whole, so 2.5 months count as 3; h and
    // n use the exact fraction, so 1.5 h adds 5400 seconds.
    const qint64 n = std::llround(number);
    // QDate::addMonths clamps to the month's last day: 31 January 2024 plus one m is 29 February
    // 2024.
    if (code == u"yyyy") return fromDayAndSeconds(d.addMonths(int(12 * n)), secs);
    if (code == u"q") return fromDayAndSeconds(d.addMonths(int(3 * n)), secs);
    if (code == u"m") return fromDayAndSeconds(d.addMonths(int(n)), secs);
    if (code == u"y" || code == u"d" || code == u"w") return fromDayAndSeconds(d.addDays(n), secs);
    if (code == u"ww") return fromDayAndSeconds(d.addDays(7 * n), secs);
    if (code == u"h") return fromDayAndSeconds(d, secs + std::llround(number * 3600));
    if (code == u"n") return fromDayAndSeconds(d, secs + std::llround(number * 60));
    if (code == u"s") return fromDayAndSeconds(d, secs + n);
    return *v;
}

QzDate DateAddOrEmpty(const QString& code, double number, const QzValue& value) {
    return AddInterval(code, number, value);
}

bool CompareDates(QzDate a, const QString& op, QzDate b) {
    double x = a.serial(), y = b.serial();
    // Times on a day before 30 December 1899 run against the serial's sign.
    if (a.date() == b.date() && x < 0) std::swap(x, y);
    const QString o = op.trimmed();
    if (o == u">") return x > y;
    if (o == u"<") return x < y;
    if (o == u"=") return x == y;
    if (o == u">=") return x >= y;
    if (o == u"<=") return x <= y;
    if (o == u"<>") return x != y;
    return false;
}

QzDate TimeOnEmptyDate(QzDate value) {
    // From serial 1 on the value is kept; anything earlier, a time on 30 December 1899 included,
    // becomes its time on the empty date.
    if (value.serial() >= 1) return value;
    return atTime(QzDate(), secondsOf(value));
}

QzDate TimeFromEmptyDate(QzDate value) {
    if (value.serial() == 0 || value.isEmpty()) return QzDate::fromSerial(0);
    if (value.serial() >= 0) return value;
    // A negative serial keeps only its time as a day fraction: 18:00 becomes serial 0.75.
    return QzDate::fromSerial(double(secondsOf(value)) / kDaySeconds);
}

} // namespace qzdtfun_mod

namespace qz_stdfu_mod {

QString NowText() {
    // Qt format letters, not this file's picture letters: MM is the month and mm the minute.
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString MonthDayName(int flag, const QzValue& value, const QString& language) {
    const auto d = dateOf(value);
    if (!d || d->isEmpty()) return {};
    static const char* const names[5][19] = {
        {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
         "November", "December", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
         "Saturday"},
        {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Setiembre", "Octubre",
         "Noviembre", "Diciembre", "Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"},
        {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro",
         "Novembro", "Dezembro", "Domingo", "Segunda feira", "Terça feira", "Quarta feira", "Quinta feira",
         "Sexta feira", "Sabado"},
        {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto", "Settembre",
         "Ottobre", "Novembre", "Dicembre", "Domenica", "Lunedí", "Martedí", "Mercoledí", "Giovedí",
         "Venerdí", "Sabato"},
        {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月",
         "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
    };
    const QString lang = language.toUpper();
    // Languages are matched by upper-cased code; any other code, empty included, falls back to
    // English.
    const int row = lang == u"SPA"                       ? 1
                    : lang == u"POR"                     ? 2
                    : lang == u"ITA"                     ? 3
                    : (lang == u"CHS" || lang == u"CHT") ? 4
                                                         : 0;
    const int weekday = d->date().dayOfWeek() % 7 + 1; // 1 Sunday ... 7 Saturday
    // Qt counts Monday 1 to Sunday 7, so % 7 + 1 makes Sunday 1 and index 12 the first weekday
    // name; any flag but 1 gives the month name.
    const int index = flag == 1 ? 11 + weekday : d->month() - 1;
    return QString::fromUtf8(names[row][index]);
}

QString SkipSeparators(const QString& text) {
    QString t = text.trimmed();
    while (!t.isEmpty() && QStringView(u"/-.: ").contains(t[0]))
        t = t.mid(1).trimmed();
    return t;
}

QString TimePicture(const QString& text) {
    static const QRegularExpression hms(QStringLiteral("^\\d.*:\\d.*:\\d"));
    static const QRegularExpression hm(QStringLiteral("^\\d.*:\\d"));
    static const QRegularExpression h(QStringLiteral("^\\d\\d( ?[AaPp].*)?$"));
    const QString t = text.trimmed();
    // Tried longest first: 12:30:00 is hh:nn:ss, 12:30 is hh:nn, and exactly two digits with an
    // optional AM or PM tail, as 09 PM, are hh.
    if (hms.match(t).hasMatch()) return QStringLiteral("hh:nn:ss");
    if (hm.match(t).hasMatch()) return QStringLiteral("hh:nn");
    if (h.match(t).hasMatch()) return QStringLiteral("hh");
    return {};
}

void NormalizeDateText(QString& text, QString& picture) {
    static const QString separators = QStringLiteral("/-.:");
    QString p;
    for (QChar c : picture)
        if (!separators.contains(c) && c != u' ') p += c;
    picture = p;
    QString t;
    for (QChar c : text)
        if (c != u' ') t += c;
    QString out, current;
    // A part shorter than two characters gets a leading zero, so 5/3/2024 becomes 05032024 to
    // match ddmmyyyy; an empty part becomes 0.
    auto flush = [&] {
        out += current.size() < 2 ? u'0' + current : current;
        current.clear();
    };
    for (QChar c : t) {
        if (separators.contains(c))
            flush();
        else
            current += c;
    }
    flush();
    text = out;
}

double PicturePart(const QString& text, const QString& picture, const QString& token, bool& found) {
    const int at = picture.indexOf(token);
    found = at >= 0;
    // The part is read at the token's position in the stripped picture and for its length:
    // DDMMYYYY on 05032024 reads MM as 03.
    return found ? LeadingNumber(text.mid(at, token.size())) : 0.0;
}

QzDate ParseDateTime(const QString& text, const QString& picture, QzDate reference, qint16& error) {
    if (text.trimmed().isEmpty() || SkipSeparators(text).isEmpty()) {
        error = 0;
        return QzDate();
    }
    QString t = text.trimmed().toUpper();
    QString p = picture.trimmed().toUpper();
    NormalizeDateText(t, p);
    // A text two characters longer than a two-digit-year picture holds a four-digit year and is
    // refused, as 05032024 against DDMMYY.
    if (t.size() == p.size() + 2 && p.contains(u"YY") && !p.contains(u"YYYY")) {
        error = -1;
        return QzDate();
    }
    bool fd = false, fm = false, fy = false;
    const double day = PicturePart(t, p, QStringLiteral("DD"), fd);
    const double month = PicturePart(t, p, QStringLiteral("MM"), fm);
    const double year =
        PicturePart(t, p, p.contains(u"YYYY") ? QStringLiteral("YYYY") : QStringLiteral("YY"), fy);
    QzDate date;
    bool haveDate = false;
    if (fd && fm && fy) {
        const int d = int(day), m = int(month);
        int y = int(year);
        const bool shortYear = y >= 0 && y <= 99;
        y = fullYear(y);
        // Day, month and year are checked together after the two-digit rule, so 29/02/23 fails
        // while 29/02/24 passes.
        if (d >= 32 || m > 12 || y < 100 || y > 9999 || !QDate::isValid(y, m, d)) {
            error = -1;
            return QzDate();
        }
        // A two-digit year matching the reference's day, month and last two digits takes the
        // reference's year: 05/03/25 against 5 March 1925 stays 1925.
        if (shortYear && !reference.isEmpty() && reference.day() == d && reference.month() == m &&
            reference.year() % 100 == y % 100)
            y = reference.year();
        date = QzDate::fromYmd(y, m, d);
        haveDate = true;
        error = 0;
    }
    bool fh = false, fn = false, fs = false;
    int hour = int(PicturePart(t, p, QStringLiteral("HH"), fh));
    const int minute = int(PicturePart(t, p, QStringLiteral("NN"), fn));
    const int second = int(PicturePart(t, p, QStringLiteral("SS"), fs));
    qint64 secs = 0;
    if (fh) {
        if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60) {
            // A P or A anywhere in the upper-cased text sets the half of the day: 02 PM becomes 14
            // and 12 AM becomes 0.
            if (hour < 12 && t.contains(u'P')) hour += 12;
            if (hour == 12 && t.contains(u'A')) hour = 0;
            secs = qint64(hour) * 3600 + minute * 60 + second;
            error = 0;
        } else {
            error = -1;
        }
    }
    if (error != 0 || (!haveDate && !fh)) return QzDate();
    // A time with no date part lands on the empty date.
    return atTime(date, secs);
}

QzDate TextToDate(const QString& text, const QString& picture, qint16& error) {
    QString t = text, p = picture;
    // When what follows the first blank of a longer text is no time, the picture is cut to the
    // width up to that blank.
    if (t.size() > 10) {
        t = t.trimmed();
        const int blank = t.indexOf(u' ');
        if (blank >= 0 && TimePicture(t.mid(blank + 1)).isEmpty()) p = p.left(blank + 1);
    } else {
        // A short text that is a time alone is parsed with its own time picture, the given one
        // ignored.
        const QString timePicture = TimePicture(t.trimmed());
        if (!timePicture.isEmpty()) return ParseDateTime(t, timePicture, QzDate(), error);
    }
    QChar sep;
    for (QChar s : {u'/', u'-', u'.'})
        if (t.contains(s)) {
            sep = s;
            break;
        }
    p = p.toUpper();
    const int d = p.indexOf(u"DD"), m = p.indexOf(u"MM"), y = p.indexOf(u"YY");
    auto yearAt = [&](int from, int count) {
        // The run of digits there (a blank ends it: it starts the time).
        QString digits;
        for (QChar c : t.mid(from, count)) {
            if (!c.isDigit()) break;
            digits += c;
        }
        return digits.toInt();
    };
    const bool shortYear = y >= 0 && !p.contains(u"YYYY");
    if (!sep.isNull()) {
        // A single-digit day or month is padded where the picture expects two: 5/03/2024 against
        // DD/MM/YYYY becomes 05/03/2024.
        if (d >= 0 && d + 1 < t.size() && t[d + 1] == sep) t.insert(d, u'0');
        if (m >= 0 && m + 1 < t.size() && t[m + 1] == sep) t.insert(m, u'0');
        // A two-digit year picture is widened when the text has three or more digits there:
        // 05/03/2024 against DD/MM/YY reads as DD/MM/YYYY.
        if (shortYear && yearAt(y, 5) >= 100) p.replace(y, 2, QStringLiteral("YYYY"));
    } else if (shortYear && yearAt(y == 6 ? 4 : y, 4) >= 100) {
        p.replace(y, 2, QStringLiteral("YYYY"));
    }
    return ParseDateTime(t, p, QzDate(), error);
}

bool IsDateText(const QString& text, const QString& picture) {
    qint16 error = 0;
    TextToDate(text, picture, error);
    // Only the error decides, so a blank text counts as a date.
    return error == 0;
}

bool IsDateTimeText(const QString& text, const QString& picture) {
    return IsDateText(text, picture);
}

qint16 YearsBetween(QzDate first, QzDate second) {
    int n = second.year() - first.year();
    const QDate moved = first.date().addYears(n);
    // One year less while the anniversary, time of day included, is still ahead: 10 March 2000 to
    // 9 March 2024 gives 23.
    if (moved > second.date() || (moved == second.date() && first.time() > second.time())) --n;
    return qint16(n);
}

} // namespace qz_stdfu_mod
