#include "declarations/declaration_key.h"

#include "core/numbers.h"

namespace declarations {

namespace {

// The three parts of the period text: year (4), month (2 digits), sequence (1).
struct PeriodParts {
    QString year, month, sequence;
};

PeriodParts partsOf(qint16 year, qint16 month, qint16 sequence) {
    // Every period of the data: a year of up to four digits, a month of two, a sequence of
    // one are written as Str writes them, without its general rounding (a list of
    // declarations writes one period a row).
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && sequence >= 0 && sequence <= 9)
        return {QString::number(year).rightJustified(4, u' '), QString::number(month).rightJustified(2, u'0'),
                QString::number(sequence)};
    // The month plus 100 in three characters gives the month's two digits as its last two.
    return {qz_stdfu_mod::Str(int(year), 4, 0), qz_stdfu_mod::Str(int(month) + 100, 3, 0).mid(1, 2),
            qz_stdfu_mod::Str(int(sequence), 1, 0)};
}

} // namespace

QString periodText(qint16 year, qint16 month, qint16 sequence) {
    const PeriodParts p = partsOf(year, month, sequence);
    return p.year + QLatin1Char('/') + p.month + QLatin1Char('-') + p.sequence;
}

qint32 periodNumber(qint16 year, qint16 month, qint16 sequence) {
    const PeriodParts p = partsOf(year, month, sequence);
    return (p.year + p.month + p.sequence).trimmed().toInt();
}

QString periodOfMonth(qint16 year, qint16 month) {
    return periodText(year, month, 0).chopped(2);
}

std::optional<db::WriteState> refusalOfSequence(qint16 sequence) {
    if (sequence < 0 || sequence > kHighestSequence)
        return db::WriteState::refused(
            kPeriodRefused,
            QStringLiteral("El Periodo admite hasta %1 Rectificativas. No Graba!").arg(kHighestSequence));
    return std::nullopt;
}

} // namespace declarations
