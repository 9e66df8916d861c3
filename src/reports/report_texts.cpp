/*
 * Turns numbers, amounts, dates, deed keys and certificate keys into the texts of the printed
 * forms, handing the picture formatting to the core number and date helpers.
 */
#include "reports/report_texts.h"

#include "core/dates.h"
#include "core/numbers.h"

namespace reports {

QString number(qint64 value, const QString& picture) {
    return qz_stdfu_mod::FormatNumber(double(value), picture);
}

QString amount(Money value, const QString& picture) {
    return qz_stdfu_mod::FormatNumber(value, picture);
}

QString date(const QzDate& value, const QString& picture) {
    return value.isEmpty() ? QString() : qzdtfun_mod::FormatDate(QzValue(value), picture);
}

QString upper(const QString& text) {
    return text.toUpper();
}

QString deedNumberText(const QString& protocol, qint32 number, qint16 year, qint16 bis) {
    using qz_stdfu_mod::Str;
    // Trimming drops any blanks in the width-6 and width-3 fields; the year keeps its width of 4.
    return upper(protocol + QLatin1Char('-') + Str(QzValue(number), 6, 0).trimmed() + QLatin1Char('-') +
                 Str(QzValue(int(year)), 4, 0) + QLatin1Char('-') + Str(QzValue(int(bis)), 3, 0).trimmed());
}

QString certificateNumberText(qint32 number, qint16 year) {
    using qz_stdfu_mod::Str;
    // Adding 1000000 and keeping characters 1 to 6 zero-pads the number: 123 gives 1000123, then
    // "000123".
    return Str(QzValue(qint64(number) + 1000000), 7, 0).mid(1, 6) + QLatin1Char('/') +
           Str(QzValue(int(year)), 4, 0);
}

QzDate printDate() {
    return qzdtfun_mod::Today();
}

} // namespace reports
