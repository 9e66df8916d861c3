/*
 * Reads single digits of the whole number and formats the stored value, fraction included, through
 * the class's plain and dashed pictures.
 */
#include "core/cuit.h"

#include "core/numbers.h"

// Each place after `place` costs one division by 10: place 0 of 20123456786 is 2, place 10 is 6.
int Cuit::digit(int place) const {
    const qint64 whole = number();
    quint64 rest = whole < 0 ? 0 - quint64(whole) : quint64(whole);
    for (int i = kDigits - 1; i > place; --i)
        rest /= 10;
    return int(rest % 10);
}

QString Cuit::text() const {
    return qz_stdfu_mod::FormatNumber(stored_, kPicture);
}

QString Cuit::dashedText() const {
    return qz_stdfu_mod::FormatNumber(stored_, kDashedPicture);
}
