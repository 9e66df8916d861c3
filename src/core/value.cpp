/*
 * Converts a value to its general text according to the kind it holds; empty and null reach the
 * final empty text.
 */
#include "core/value.h"

#include "core/decimal_text.h"

QString QzValue::toText() const {
    if (isNumber()) {
        const auto d = qz_decimal::Decimal::fromDouble(number());
        // When the decimal conversion gives nothing, Qt's default format (six significant digits)
        // is used instead.
        return d ? d->toPlainText() : QString::number(number());
    }
    if (isMoney()) return qz_decimal::Decimal::fromMoney(money()).toPlainText();
    if (isText()) return text();
    if (isDate()) return date().toStorage();
    if (isBool()) return boolean() ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}
